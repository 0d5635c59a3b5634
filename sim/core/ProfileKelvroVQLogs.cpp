#include "core/ProfileKelvroVQParts.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

constexpr quint16 kMaxima1 = 0x4136, kMaxima2 = 0x4191, kMinima1 = 0x41E5, kMinima2 = 0x4240;
constexpr quint16 kDemandExtremes = 0x4606;
constexpr int kMaxMinWords = 91 + 84 + 91 + 84, kDemandExtremesWords = 21;
constexpr quint16 kMaxMinCommand = 0x1010, kVQClearMaxMin = 0x000A;
constexpr quint16 kAlarmFlags = 0x101E;
constexpr int kAlarmFlagCount = 16;
constexpr quint16 kStatus = 0x102E;
constexpr quint16 kNewAlarmBit = 0x0001;

// Records of a value and its time stamp (year, month, day, hour, minute,
// second) on 2026-12-`day`, one hour apart from `hour`.
QList<quint16> MaxMinRecords(std::initializer_list<quint16> values, quint16 day, quint16 hour) {
  QList<quint16> records;
  for (const quint16 v : values) {
    records += {v, 2026, 12, day, quint16(hour % 24), 15, 30};
    ++hour;
  }
  return records;
}

// An SOE record: time stamp, milliseconds, the states of DI 1 to DI 6 (bit i: DI i + 1).
QList<quint16> SoeRecord(quint16 hour, quint16 minute, quint16 ms, quint16 states) {
  return {2026, 12, 14, hour, minute, 5, ms, states};
}

// An alarm record: flags (bit 0 out of limit, bit 1 AND, high byte the
// rule), item, reading as the item's register, time stamp, milliseconds.
QList<quint16> VQAlarmRecord(quint16 flags, quint16 item, quint16 value, quint16 hour, quint16 ms) {
  return {flags, item, value, 2026, 12, 13, hour, 20, 10, ms};
}

bool VQLogsCovers(quint16 start, int count, quint16 reg) { return reg >= start && reg < start + count; }

} // namespace

void LoadKelvroVQLogs(RegisterStore &store) {
  // Maxima: volts AN, BN, CN, AB, BC, CA (0.1 V), I A, B, C (mA), Watt,
  // VAR, VA total (PT x CT x 1000 / 1000 units), PF total (0.001); then the
  // frequency (0.01 Hz), the three demands, unbalance V and I (0.1 %) and
  // the THDs of the voltages and currents (0.01 %).
  store.write(H, kMaxima1, MaxMinRecords({2450, 2440, 2460, 4240, 4230, 4250, 2600, 2500, 2700, 1800, 600, 1900, 999},
                                         14, 0));
  store.write(H, kMaxima2, MaxMinRecords({5010, 1700, 560, 1750, 15, 48, 230, 240, 250, 820, 830, 840}, 14, 13));
  store.write(H, kMinima1, MaxMinRecords({2200, 2210, 2190, 3810, 3820, 3800, 100, 110, 90, 20, quint16(-300), 40, 850},
                                         15, 0));
  store.write(H, kMinima2, MaxMinRecords({4990, 0, 0, 0, 2, 5, 110, 120, 130, 300, 310, 320}, 15, 13));
  // The demand currents' maxima (firmware "1.40"), mA.
  store.write(H, kDemandExtremes, MaxMinRecords({2550, 2480, 2610}, 13, 8));

  // SOE log of module 11 (code 1): 20 records, the newest number 12.
  QList<quint16> soe;
  for (quint16 r = 0; r < 20; ++r)
    soe += SoeRecord(quint16(8 + r / 4), quint16(r * 2), quint16(r * 37 % 1000), quint16(r % 2 ? 0x0001 : 0x0022));
  store.write(H, 0x4399, soe.mid(0, 80));
  store.write(H, 0x43E9, soe.mid(80) + QList<quint16>{1});

  // Alarm log: 16 records, the newest number 3. Rule 1: Volts AN (item 1)
  // over its limit and back; rule 5 joined by AND: frequency (item 0) out;
  // rule 2: I A demand (item 48); a record past the item table.
  QList<quint16> alarm = VQAlarmRecord(0x0101, 1, 2512, 9, 120) + VQAlarmRecord(0x0100, 1, 2300, 10, 340) +
                        VQAlarmRecord(0x0503, 0, 4950, 11, 560) + VQAlarmRecord(0x0201, 48, 2550, 12, 780) +
                        VQAlarmRecord(0x0200, 48, 2400, 13, 0) + VQAlarmRecord(0x0301, 60, 1234, 14, 5);
  while (alarm.size() < 16 * 10)
    alarm += VQAlarmRecord(0x0000, 0, 5000, 0, 0);
  store.write(H, 0x42A9, alarm.mid(0, 80) + QList<quint16>{0});
  store.write(H, 0x42F9, alarm.mid(80));
  // Records 1 to 3 are new: their flags are set, and so is the status's new-record bit.
  QList<quint16> flags(kAlarmFlagCount, 0);
  flags[0] = flags[1] = flags[2] = 1;
  store.write(H, kAlarmFlags, flags);
  // Status words 0 (new alarm record), 4 (newest alarm record) and 5 (newest SOE record).
  store.write(H, kStatus, {kNewAlarmBit});
  store.write(H, kStatus + 4, {3, 12});
}

void KelvroVQLogsWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  if (table != H)
    return;
  if (VQLogsCovers(start, count, kMaxMinCommand) && store.read(H, kMaxMinCommand, 1).value(0) == kVQClearMaxMin) {
    // The records start again from zero; the command register reads 0 once done.
    store.write(H, kMaxima1, QList<quint16>(kMaxMinWords, 0));
    store.write(H, kDemandExtremes, QList<quint16>(kDemandExtremesWords, 0));
    store.write(H, kMaxMinCommand, {0});
  }
  if (start < kAlarmFlags + kAlarmFlagCount && start + count > kAlarmFlags) {
    // The new-record bit is set while any record's flag is.
    bool anyNew = false;
    for (const quint16 flag : store.read(H, kAlarmFlags, kAlarmFlagCount))
      anyNew = anyNew || flag != 0;
    const quint16 word0 = store.read(H, kStatus, 1).value(0);
    store.write(H, kStatus, {quint16(anyNew ? word0 | kNewAlarmBit : word0 & ~kNewAlarmBit)});
  }
}
