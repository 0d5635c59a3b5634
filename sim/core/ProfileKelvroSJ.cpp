#include "core/ProfileKelvroSJ.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

#include <array>
#include <initializer_list>

namespace {

using TableNames::H;

constexpr quint16 kSJCommandValue = 0x000A;
constexpr quint16 kSJResetMaxMin = 0x010D, kSJResetEnergy = 0x010E, kSJResetDeviceRunTime = 0x0110,
                  kSJResetLoadRunTime = 0x0111, kSJClearDICounters = 0x03D2;
constexpr quint16 kSJMaxMin = 0x1000, kSJEnergyTotals = 0x0156, kSJEnergyPhases = 0x0160, kSJRunTimes = 0x0180,
                  kSJDICounters = 0x03A0;
constexpr int kSJMaxMinWords = 96;
// The tariff demand records, Sharp to Total, and their reset registers, one a tariff.
constexpr quint16 kSJTariffDemands = 0x0500, kSJResetTariffDemand = 0x0114;
constexpr int kSJTariffDemandWords = 24;

// A time stamp's three words.
QList<quint16> SJStamp(int year, int month, int day, int hour, int minute, int second) {
  return {quint16((year - 2000) << 8 | month), quint16(day << 8 | hour), quint16(minute << 8 | second)};
}

// 24 records: the maxima of Volts AN to CA and I A to C, the demand maxima
// (Watt, VAR, I A, I B, I C, VA), the minima of Volts AN to CA and I A to C.
QList<quint16> SJMaxMinRecords() {
  const QList<quint16> values{2352, 2361, 2349, 4071, 4080, 4066, 5120, 5003, 4987, 3650, 1210,
                              5010, 4950, 4930, 3870, 2201, 2210, 2195, 3810, 3822, 3805, 312, 305, 298};
  QList<quint16> words;
  for (int record = 0; record < int(values.size()); ++record)
    words << values[record] << SJStamp(2026, 3, 1 + record % 14, record % 24, 5 * (record % 12), record);
  return words;
}

// Ten SOE records of a block from First: DI1 and DI3 going on and off in turn.
QList<quint16> SJSoeRecords(int first) {
  QList<quint16> words;
  for (int i = 0; i < 10; ++i) {
    const int record = first + i;
    words << SJStamp(2026, 3, 14, 8 + record / 4, 3 * record, 7 + record) << quint16(10 * record + 5)
          << quint16(record % 2 ? 0x0005 : 0x0004);
  }
  return words;
}

// Whether the write of [start, start + count) covered Register and left Value there.
bool SJCommandWritten(RegisterStore &store, quint16 start, int count, quint16 registerAddress, quint16 value) {
  return registerAddress >= start && registerAddress < start + count &&
         store.read(H, registerAddress, 1).value(0) == value;
}

void LoadSJCommon(RegisterStore &store, int slave) {
  // General block: password, address, baud rate, voltage wiring (3LN),
  // current wiring (3CT), PT1 x 10 (two words), PT2 x 10, CT1, CT2, VAR
  // method, backlight minutes, demand minutes, five unused words, parity
  // (3: None 1), VAR/PF convention (0: IEC).
  store.write(H, 0x0100, {0, quint16(slave), 9600, 0, 0, 0, 4000, 4000, 100, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 0});
  // Real-time block; currents and powers are secondary values (x CT ratio 20).
  store.write(H, 0x0130, ThreePhaseRealTimeSample());
  QList<quint16> energy;
  for (quint32 counter : {12345678u, 1234u, 456789u, 2345u, 13000000u}) energy += DWord(counter); // 0.1 kWh...
  store.write(H, 0x0156, energy);
  store.write(H, 0x0180, DWord(100000) + DWord(50000)); // device, load run time (0.1 h)
  store.write(H, 0xF040, Characters("SJ26031500012345", 16));
  store.write(H, 0xF100, {0, 0, 0}); // system frequency 50 Hz
}

// Words, then zeros up to Count.
QList<quint16> SJZeroPadded(QList<quint16> Words, int Count) {
  while (Words.size() < Count) Words << 0;
  return Words;
}

// Three-word entries (month, day, schedule or hour, minute, tariff), then zeros up to Count words.
QList<quint16> SJEntries(std::initializer_list<std::array<quint16, 3>> Entries, int Count) {
  QList<quint16> words;
  for (const auto &entry : Entries) words << entry[0] << entry[1] << entry[2];
  return SJZeroPadded(words, Count);
}

// The time-of-use programme, ten-year holidays and holiday-code rules.
void LoadSJTou(RegisterStore &store) {
  // Three seasons, three day schedules of three segments, three tariffs,
  // weekend Sunday (bit 0) on schedule 3, one holiday, TOU on, billing on
  // the 5th at 12:30:00 on the assigned day, fault word 0 at 0x080E: a
  // clean programme (a register file or a test sets fault bits).
  store.write(H, 0x0800, {3, 3, 3, 3, 0x01, 3, 1, 1, 0, 1, 5, 12, 30, 0, 0});
  store.write(H, 0x0820, SJEntries({{1, 1, 1}, {5, 1, 2}, {10, 1, 3}}, 36));
  for (int day = 0; day < 14; ++day) {
    const QList<quint16> segments =
        day < 3 ? SJEntries({{0, 0, quint16(day + 1)}, {8, 0, 2}, {20, 0, 3}}, 42) : SJZeroPadded({}, 42);
    store.write(H, quint16(0x0844 + 0x2A * day), segments);
  }
  store.write(H, 0x0A90, SJEntries({{12, 25, 3}}, 90));
  // Format 1: March 31st 02:00 to October 27th 03:00, 60 minutes; format 2:
  // last (5th) Sunday of March 01:00 to the 5th Sunday of October 01:00.
  store.write(H, 0x0700, {1, 1, 3, 31, 2, 0, 60, 10, 27, 3, 0, 60, 3, 0, 5, 1, 0, 60, 10, 0, 5, 1, 0, 60});
  store.write(H, 0x0AEA, {1, 2027, 2036});
  for (int year = 0; year < 10; ++year) {
    QList<quint16> holidays = SJEntries({{1, 1, 3}, {12, 25, 3}}, 90);
    holidays << quint16(2027 + year) << 2;
    store.write(H, quint16(0x0B00 + 0x5C * year), holidays);
  }
  // Rule 1: 01/01/2027, code 1, schedule 3 (index 2); rule 2: 12/25/2027, code 1.
  store.write(H, 0xF600, SJZeroPadded({0x0101, 0x1B01, 0x0C19, 0x1B01}, 100));
  store.write(H, 0xF664, SJZeroPadded({2, 2}, 50));
}

void LoadSJOnly(RegisterStore &store) {
  // Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es of phases A, B, C in turn.
  QList<quint16> phases;
  for (quint32 counter : {4115226u, 4115226u, 4115226u, 411u, 411u, 412u, 152263u, 152263u, 152263u, 781u, 782u,
                          782u, 4333333u, 4333333u, 4333334u})
    phases += DWord(counter);
  store.write(H, 0x0160, phases);
  store.write(H, 0x0184, {2026, 3, 15, 9, 5, 30, 0}); // clock, Sunday
  // Current-month energies per tariff (Sharp, Peak, Valley, Normal, Total),
  // five dwords each; the prior month's a tenth of them.
  QList<quint16> month, lastMonth;
  for (quint32 tariff = 1; tariff <= 5; ++tariff)
    for (quint32 energyKind = 0; energyKind < 5; ++energyKind) {
      month += DWord(1000 * tariff + energyKind);
      lastMonth += DWord(100 * tariff + energyKind);
    }
  store.write(H, 0x0200, month);
  store.write(H, 0x0232, lastMonth);
  // Maximum demand per tariff (0x0500 to 0x0577, 24 words a tariff): Watt,
  // var, VA, I A, I B, I C, each its value and its stamp, 2026-10-(tariff)
  // at hour (quantity + 8).
  QList<quint16> demands;
  for (quint16 tariff = 1; tariff <= 5; ++tariff)
    for (quint16 r = 0; r < 6; ++r)
      demands += {quint16(100 * tariff + r), quint16(26 << 8 | 10), quint16(tariff << 8 | (r + 8)),
                  quint16(45 << 8 | 5)};
  store.write(H, kSJTariffDemands, demands);
  // DI counters, signed dwords: 1000, 250, -1, 42.
  store.write(H, 0x03A0, DWord(1000) + DWord(250) + DWord(0xFFFFFFFFu) + DWord(42));
  // DO block: DO1 energy pulse of Ep_imp, DO2 alarm; 1 pulse = 10 x 0.1 kWh,
  // 100 ms pulses (5 x 20 ms), 3000 ms alarm delay (10 x 300 ms); DO1
  // alarm I A > 5.000 A secondary, DO2 alarm Watt Total > 1.500 kW secondary.
  store.write(H, 0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 5000, 14, 1, 1500});
  // Module port 9600 bit/s, parity None 1, alarm backlight on.
  store.write(H, 0x03CD, {9600, 3, 0});
  // DI1, DI3 and DI4 count pulses (bits 0, 2, 3); DI pulse constant 1.
  store.write(H, 0x03D0, {0x000D, 1});
  store.write(H, 0xF000, Characters("FE01V1.02V1.05SJ26", 9));
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 1});
  store.write(H, 0x0300, SJSoeRecords(0) + QList<quint16>{0});
  store.write(H, 0x0332, SJSoeRecords(10));
  store.write(H, 0x0385, {20});
  store.write(H, kSJMaxMin, SJMaxMinRecords());
  LoadSJTou(store);
}

} // namespace

void LoadKelvroSJProfile(RegisterStore &store, KelvroSJModel model, int slave) {
  LoadSJCommon(store, slave);
  if (model == KelvroSJModel::SJ)
    LoadSJOnly(store);
  else
    store.write(H, 0xF000, Characters("FL01V1.02V1.05SG26", 9));
}

void KelvroSJWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  if (table != H) return;
  const auto act = [&](quint16 command, quint16 cleared, int words) {
    if (!SJCommandWritten(store, start, count, command, kSJCommandValue)) return;
    store.write(H, cleared, QList<quint16>(words, 0));
    store.write(H, command, {0});
  };
  act(kSJResetMaxMin, kSJMaxMin, kSJMaxMinWords);
  act(kSJResetDeviceRunTime, kSJRunTimes, 2);
  act(kSJResetLoadRunTime, kSJRunTimes + 2, 2);
  act(kSJClearDICounters, kSJDICounters, 8);
  for (quint16 t = 0; t < 5; ++t)
    act(quint16(kSJResetTariffDemand + t), quint16(kSJTariffDemands + kSJTariffDemandWords * t), kSJTariffDemandWords);
  // The energy reset is two words: 0x0001, then the command value.
  if (SJCommandWritten(store, start, count, kSJResetEnergy + 1, kSJCommandValue) &&
      store.read(H, kSJResetEnergy, 1).value(0) == 0x0001) {
    store.write(H, kSJEnergyTotals, QList<quint16>(10, 0));
    store.write(H, kSJEnergyPhases, QList<quint16>(30, 0));
    store.write(H, kSJResetEnergy, {0, 0});
  }
}
