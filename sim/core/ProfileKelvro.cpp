#include "core/ProfileKelvro.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

constexpr quint16 kMaxMinReset = 0x0114;
constexpr quint16 kClearMaxMin = 0x000A;
constexpr quint16 kMaxima = 0x0239, kMinima = 0x02B0;
constexpr int kMaxMinRecords = 17, kMaxMinRecordWords = 7;

// 17 records of a value and its time stamp (year, month, day, hour, minute,
// second), in the order Volts AN, BN, CN, AB, BC, CA, I A, B, C, Watt, VAR,
// VA, PF Total, frequency, then the Watt, VAR and VA demands.
QList<quint16> MaxMinRecords(const QList<quint16> &values, quint16 day) {
  QList<quint16> records;
  for (int i = 0; i < values.size(); ++i)
    records += {values[i], 2026, 11, day, quint16(i % 24), quint16(5 + i), quint16(i * 3)};
  return records;
}

// An alarm log record: status bit 15 (In) with the item, the value as the
// item's raw register, then the time stamp.
QList<quint16> AlarmRecord(bool in, quint16 item, quint16 raw, quint16 day, quint16 hour) {
  return {quint16((in ? 0x8000 : 0) | item), raw, 2026, 12, day, hour, 15, 42};
}

} // namespace

void LoadKelvroProfile(RegisterStore &store, KelvroModel model, int slave) {
  // General block: password, address, baud rate, voltage wiring (3LN),
  // current wiring (3CT), PT1 (two words, volts), PT2, CT1, DO type (energy
  // pulse), DO1 Ep_imp, DO2 Eq_imp, pulse width 5 x 20 ms, pulse constant,
  // relay 1 momentary 500 ms, relay 2 latch (on time 1000 ms), backlight
  // minutes; then the demand window (0x0113) and the max/min reset register.
  store.write(H, 0x0100, {0, quint16(slave), 9600, 0, 0, 0, 400, 400, 100, 0, 1, 3, 5, 10, 1, 500, 0, 1000, 5, 15, 0});
  // Real-time block; currents and powers are secondary values (x CT ratio 20).
  store.write(H, 0x0130,
              {5002,                               // frequency 50.02 Hz
               2301, 2298, 2305, 2301,             // Volts AN, BN, CN, LN average (0.1 V)
               3985, 3990, 3979, 3985,             // Volts AB, BC, CA, LL average
               5000, 4980, 5020, 5000,             // I A, B, C, average (mA)
               120,                                // I N
               1093, 1090, 1100, 3283,             // Watt A, B, C, Total (W)
               359, 357, Signed(-12), 704,         // VAR A, B, C, Total
               1150, 1145, 1160, 3455,             // VA A, B, C, Total
               950, 952, Signed(-999), 950,        // PF A, B, C, Total (0.001)
               12, 25,                             // unbalance V, I (0.1 %)
               'L',                                // load type
               3230, Signed(-1060), 3400});        // demand Watt, VAR, VA
  // Eight counters in 0.1 kWh or kvarh: Ep_imp, Ep_exp, Eq_imp, Eq_exp,
  // Ep_total, Ep_net, Eq_total, Eq_net.
  QList<quint16> energy;
  for (quint32 counter : {12345678u, 1234u, 456789u, 2345u, 12346912u, 12344444u, 459134u, 454444u})
    energy += DWord(counter);
  store.write(H, 0x0156, energy);
  store.write(H, 0x0168, {235, 241, 228, 235, 1250, 1310, 1190, 1250}); // THD V, I (0.01 %)
  // Per phase: 30 harmonic ratios (2nd to 31st), odd THD, even THD, then
  // crest factor (0.001) and THFF (0.01 %) for the voltages, K factor (0.1)
  // for the currents.
  QList<quint16> voltage, current;
  for (int phase = 0; phase < 3; ++phase) {
    voltage += Spectrum(30, phase, 180);
    voltage += {quint16(230 + phase), quint16(40 + phase), quint16(1414 + phase), quint16(310 + phase)};
    current += Spectrum(30, phase, 900);
    current += {quint16(1240 + phase), quint16(90 + phase), quint16(15 + phase)};
  }
  store.write(H, 0x0170, voltage);
  store.write(H, 0x01D6, current);
  store.write(H, kMaxima,
              MaxMinRecords({2450, 2440, 2460, 4240, 4230, 4250, 5600, 5550, 5650, 3500, 1200, 3700, 999, 5010,
                             3400, 1150, 3600},
                            3));
  store.write(H, kMinima,
              MaxMinRecords({2200, 2210, 2190, 3810, 3820, 3800, 100, 110, 90, 20, Signed(-300), 40, 850, 4990, 0,
                             Signed(-400), 0},
                            4));
  store.write(H, 0x032A, {2026, 12, 15, 9, 30, 0}); // clock
  // Alarm settings: rules 1 to 3 enabled, delay 10 x 300 ms, rule 1 drives
  // DO1, rule 2 DO2; rule 1 Volts AN > 253.0 V, rule 2 Watt Total > 70 kW
  // (3500 secondary W), rule 3 Frequency < 49.50 Hz; rules 4 to 9 empty.
  QList<quint16> alarm{0x0007, 10, 0x0001, 0x0002, 1, 1, 2530, 17, 1, 3500, 0, 0, 4950};
  while (alarm.size() < 31)
    alarm.append(0);
  store.write(H, 0x0330, alarm);
  QList<quint16> log{0}; // word 0 is not used
  log += AlarmRecord(true, 1, 2541, 14, 8);
  log += AlarmRecord(false, 1, 2498, 14, 9);
  log += AlarmRecord(true, 17, 3620, 15, 7);
  for (int record = 3; record < 9; ++record)
    log += QList<quint16>(8, 0);
  store.write(H, 0x0354, log);
  // Angles in 0.1 degree: V B, V C, I A, I B, I C against V A; V BC, I A,
  // I C against V AB.
  store.write(H, 0x039D, {Signed(-1200), 1200, Signed(-182), Signed(-1382), 1018, Signed(-1200), Signed(-482), 718});
  // Identity: software version, model code ("AB" Kelvro, "AA" Kelvro+), a
  // spare character and the current rating ("1" 5 A); then the temperature.
  QList<quint16> identity = LowByteCharacters(model == KelvroModel::KelvroPlus ? "V1.2AA01" : "V1.2AB01");
  identity.append(312); // 31.2 degrees
  store.write(H, 0x0510, identity);
  store.write(H, 0x052D, {0, 0, 0}); // default frequency 50 Hz
  store.write(Table::Coils, 0, {1, 0});
  store.write(Table::DiscreteInputs, 0, {1, 0, 0, 1});
}

void KelvroWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  if (table != H || kMaxMinReset < start || kMaxMinReset >= start + count)
    return;
  if (store.read(H, kMaxMinReset, 1).value(0) != kClearMaxMin)
    return;
  // The cleared records start again from zero; the command register reads 0 once done.
  store.write(H, kMaxima, QList<quint16>(kMaxMinRecords * kMaxMinRecordWords, 0));
  store.write(H, kMinima, QList<quint16>(kMaxMinRecords * kMaxMinRecordWords, 0));
  store.write(H, kMaxMinReset, {0});
}
