// The data-log window of the simulator's VQD, VQT and VQF profile, at the
// register store: the status blocks of the three logs, and the window the
// written log and first record select, with the records' numbers, stamps
// and values laid out as the set-up's list and widths say, erased cells
// (0xFFFF) past the used records. The expected words come from the meter's
// register tables.
#include "core/ProfileKelvroVQ.h"
#include "core/ProfileKelvroVQParts.h"
#include "core/RegisterStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KelvroVQDataLogProfileTest {
namespace {

constexpr Table kHeld = Table::HoldingRegisters;

QList<quint16> FloatWords(float Value) {
  quint32 bits = 0;
  std::memcpy(&bits, &Value, sizeof bits);
  return {quint16(bits >> 16), quint16(bits & 0xFFFF)};
}

TEST(KelvroVQDataLogProfile, StatusBlocksAndTheWindowFollowTheLogsSetUp) {
  RegisterStore store;
  LoadKelvroVQProfile(store, KelvroVQModel::VQD, 1);
  // Log 1: 10000 records, 120 used, 12 + 2 x 3 registers a record, first
  // record 2026-01-01 00:00:00, last (119) 15 minutes apart: 2026-01-02 05:45.
  EXPECT_EQ(store.read(kHeld, 0x6100, 12),
            (QList<quint16>{0, 10000, 0, 120, 18, 0, 0x1A01, 0x0100, 0x0000, 0x1A01, 0x0205, 0x2D00}));
  EXPECT_EQ(store.read(kHeld, 0x6304, 1), QList<quint16>{14});

  // Log 1 from record 118, 13 to a window: records 118 and 119, then erased cells.
  store.write(kHeld, 0x6000, {0x0000, 0x0D00, 0, 118});
  KelvroVQWriteHook(store, kHeld, 0x6000, 4);
  const QList<quint16> window = store.read(kHeld, 0x6000, 124);
  EXPECT_EQ(window.mid(0, 4), (QList<quint16>{0x0000, 0x0D00, 0, 118}));
  const QList<quint16> volts118 = FloatWords(221.8f);
  EXPECT_EQ(window.mid(4, 9), (QList<quint16>{0, 118, 0x1A01, 0x0205, 0x1E00, volts118[0], volts118[1],
                                              quint16((7 * 118 + 0x405A) % 1000), 0}));
  EXPECT_EQ(window.mid(13, 2), (QList<quint16>{0, 119}));
  EXPECT_EQ(window.mid(22), QList<quint16>(102, 0xFFFF));

  // Log 3 (one one-word register) from record 0, the window size left to the meter: 17.
  store.write(kHeld, 0x6000, {0x0200, 0x0000, 0, 0});
  KelvroVQWriteHook(store, kHeld, 0x6000, 4);
  EXPECT_EQ(store.read(kHeld, 0x6001, 1), QList<quint16>{0x1100});
  EXPECT_EQ(store.read(kHeld, 0x6004 + 16 * 7, 2), (QList<quint16>{0, 16}));
  EXPECT_EQ(store.read(kHeld, 0x6004 + 17 * 7, 1), QList<quint16>{0xFFFF});
}

} // namespace
} // namespace KelvroVQDataLogProfileTest
