#include "core/ProfileKelvroSJ.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

#include <array>
#include <initializer_list>

namespace {

using TableNames::H;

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
  // the 5th at 12:30:00 on the assigned day, fault word 0x0001 at 0x080E
  // (a register file or a test sets another).
  store.write(H, 0x0800, {3, 3, 3, 3, 0x01, 3, 1, 1, 0, 1, 5, 12, 30, 0, 0x0001});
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
