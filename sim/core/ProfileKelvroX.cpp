#include "core/ProfileKelvroX.h"

#include "core/ProfileKelvroXTrend.h"
#include "core/ProfileKelvroXWave.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

#include <limits>

namespace {

using TableNames::H;

constexpr quint16 kIdentityStart = 0x0400;
constexpr int kIdentityWords = 10;

QByteArray CodeOf(KelvroXModel model) {
  switch (model) {
  case KelvroXModel::KelvroHU: return "BA";
  case KelvroXModel::KelvroHV: return "BB";
  case KelvroXModel::KelvroHW: return "BC";
  case KelvroXModel::KelvroHZ: break;
  }
  return "BD";
}

// The settings blocks beside the general one, every time and date valid.
void LoadKelvroXSettings(RegisterStore &store) {
  store.write(H, 0x1015, {1});        // max/min statistics daily
  store.write(H, 0x101A, {0, 1, 0});  // I B reversed
  // Alarm control 0x101D: enabled; 0x101E RO type alarm; rules 1 and 2
  // enabled, rule 1 to DO1, rule 2 to RO2; rules 1 and 2 ANDed.
  store.write(H, 0x101D, {1, 1, 0x0003, 0x0001, 0, 0, 0x0002, 0x0001});
  store.write(H, 0x1025, {0x00E4}); // DI1 off, DI2 OFF to ON, DI3 ON to OFF, DI4 any change
  // Energy and TOU modes 0x1028: TOU on, billing on day 28 at 23:59:00,
  // freeze daily at 12:30:00, TOU reset on 31 December 23:00:00.
  store.write(H, 0x1028, {1, 0, 0, 1, 28, 23, 59, 0, 1, 0, 12, 30, 0, 1, 0, 12, 31, 23, 0, 0});
  store.write(H, 0x103D, {1});
  store.write(H, 0x103E, {0, 1});
  // Four seasons of three months, each with four sectors of three hours.
  const quint16 seasonStarts[] = {0x1086, 0x10D1, 0x111C, 0x1167};
  for (int s = 0; s < 4; ++s) {
    QList<quint16> season{1, quint16(3 * s + 1), 1, 0, 0, 0, quint16(3 * s + 3), 30, 23, 59, 59};
    for (int k = 0; k < 8; ++k)
      season += {quint16(k < 4 ? 1 : 0), quint16(3 * k), 0, 0, quint16(3 * k + 2), 59, 59, quint16(k % 4)};
    store.write(H, seasonStarts[s], season);
  }
  // Alarm rules 0x14F0: rule 1 Volts AN > 242.0 V (secondary tenths) after
  // 1000 ms, with a waveform; rule 2 Watt Total < -0.100 kW after 500 ms;
  // the others Frequency > 45.00 Hz, no delay.
  QList<quint16> rules{1, 1, 2420, 100, 1, 17, 3, Signed(-100), 50, 0};
  for (int k = 2; k < 16; ++k) rules += {0, 1, 4500, 0, 0};
  store.write(H, 0x14F0, rules);
  // Voltage eligibility 0x32A8: limits 242.0 and 198.0 V per phase, reset
  // assigned on 2026-01-01 00:00:00, freeze assigned on 2026-06-30 23:59:59.
  store.write(H, 0x32A8, {2420, 1980, 2420, 1980, 2420, 1980, 1, 0, 2026, 1, 1, 0, 0, 0, 1, 0, 2026, 6, 30, 23, 59, 59});
}

// Readings of a balanced load at 57.7 V / 2.5 A secondary, PF 0.95.
void LoadKelvroXReadings(RegisterStore &store) {
  // 0x4000: 33 floats: frequency, 8 voltages, 4 currents, I N, powers in
  // watts per phase and total (active, reactive, apparent), power factors,
  // unbalances as fractions, the load type's character code.
  QList<quint16> realTime = Single(50.0f);
  for (const float v : {57.7f, 57.8f, 57.6f, 57.7f, 100.0f, 100.1f, 99.9f, 100.0f}) realTime += Single(v);
  for (const float i : {2.5f, 2.4f, 2.6f, 2.5f, 0.1f}) realTime += Single(i);
  for (const float w : {137.0f, 133.2f, 142.3f, 412.5f, 45.0f, 43.8f, 46.8f, 135.6f, 144.3f, 140.3f, 149.8f, 434.4f})
    realTime += Single(w);
  for (const float pf : {0.95f, 0.95f, 0.95f, 0.95f, 0.012f, 0.034f, 76.0f}) realTime += Single(pf);
  store.write(H, 0x4000, realTime);
  // 0x4042: THD of the voltages and currents in 0.01 %.
  store.write(H, 0x4042, {250, 260, 240, 250, 1200, 1100, 1300, 1200});
  // 0x404A: per voltage phase 30 harmonic ratios, odd THD, even THD, crest
  // factor (0.001), THFF; 0x40B0: per current phase 30 ratios, odd THD,
  // even THD, K factor (0.1).
  QList<quint16> voltage, current;
  for (int p = 0; p < 3; ++p) {
    voltage += Spectrum(30, p, 200);
    voltage += {quint16(240 + p), quint16(30 + p), 1414, quint16(300 + p)};
    current += Spectrum(30, p, 800);
    current += {quint16(1150 + p), quint16(120 + p), 25};
  }
  voltage[0] = 25; // order 2 of phase A: 0.25 %
  store.write(H, 0x404A, voltage);
  store.write(H, 0x40B0, current);
  // 0x11B2: nine energy counters in 0.1 kWh (kvarh, kVAh).
  QList<quint16> energy;
  for (const quint32 e : {123456u, 789u, 45678u, 1234u, 124245u, 122667u, 44444u, 42444u, 131000u}) energy += DWord(e);
  store.write(H, 0x11B2, energy);
}

// The on-device logs, every record with a valid time stamp (March 2026).
// Alarm log 0x1540: 16 records of flags (bit 0 out of limit, bit 1 AND
// rule, high byte the rule), item, value, year, month, day, hour, minute,
// second, ms. Record 0: Volts AN out of rule 3 (AND); record 1: I A back in
// from rule 10; the others alternate on Frequency, Watt Total and 2nd
// Harmonic V A. SOE log 0x15E0: 20 records of the four inputs' states
// after the event (bit n: DI n + 1), year ... second, ms; record 0 holds
// DI 1 and DI 3 on.
void LoadKelvroXLogs(RegisterStore &store) {
  QList<quint16> alarms{0x0303, 1, 2420, 2026, 3, 1, 8, 15, 30, 120, 0x0A00, 9, 2500, 2026, 3, 1, 8, 16, 2, 340};
  for (int k = 2; k < 16; ++k) {
    const quint16 items[] = {0, 17, 41};
    alarms += {quint16((k % 16) << 8 | (k % 2)), items[k % 3], quint16(k % 3 == 1 ? 412 : 5010 + k), 2026, 3,
               quint16(2 + k), quint16(k), quint16(3 * k), quint16(59 - k), quint16(10 * k)};
  }
  store.write(H, 0x1540, alarms);
  QList<quint16> soe;
  for (int k = 0; k < 20; ++k)
    soe += {quint16(k == 0 ? 0x0005 : k % 16), 2026, 3, quint16(1 + k % 28), quint16(k % 24), quint16(2 * k), 7,
            quint16(25 * k)};
  store.write(H, 0x15E0, soe);
}

// Max/min 0x41E6 (four blocks, 350 words), demand 0x4124 (108) and peak
// demand 0x4190 (86).
constexpr quint16 kXMaxMinStart = 0x41E6, kXDemandStart = 0x4124, kXPeakDemandStart = 0x4190;
constexpr int kXMaxMinWords = 350, kXDemandWords = 108, kXPeakDemandWords = 86;
// The command registers: demand reset 0x1016, peak demand reset 0x1017,
// max/min reset 0x1014.
constexpr quint16 kXMaxMinReset = 0x1014, kXDemandReset = 0x1016, kXPeakDemandReset = 0x1017;

bool WroteXRegister(quint16 Register, quint16 start, int count) { return start <= Register && Register < start + count; }

} // namespace

void KelvroXCommandWrite(RegisterStore &store, Table table, quint16 start, int count) {
  KelvroXWaveWriteHook(store, table, start, count);
  if (table != Table::HoldingRegisters) return;
  const auto zero = [&](quint16 Start, int Words) { store.write(H, Start, QList<quint16>(Words, 0)); };
  if (WroteXRegister(kXMaxMinReset, start, count)) zero(kXMaxMinStart, kXMaxMinWords);
  if (WroteXRegister(kXDemandReset, start, count)) {
    zero(kXDemandStart, kXDemandWords);
    zero(kXPeakDemandStart, kXPeakDemandWords);
  }
  if (WroteXRegister(kXPeakDemandReset, start, count)) zero(kXPeakDemandStart, kXPeakDemandWords);
}

void SetKelvroXIdentity(RegisterStore &store, const QByteArray &Code, char Fourth) {
  // Model code, a series digit, the rated-current character, then the
  // hardware and software versions, three digits each ("101": 1.01).
  store.write(H, kIdentityStart, Characters(Code.left(2) + '1' + Fourth + "101210", kIdentityWords));
}

void LoadKelvroXProfile(RegisterStore &store, KelvroXModel model, int slave) {
  SetKelvroXIdentity(store, CodeOf(model), '1');
  // General block 0x1000: password, address, baud rate, voltage wiring 3LN,
  // current wiring 3CT, PT primary 4000.0 V (tenths, 32 bits), PT secondary
  // 100.0 V (tenths), CT primary 100 A; outputs 0x1009..0x1011: energy
  // pulses Ep_imp and Eq_imp, 20 ms (1 x 20), 1 pulse = 0.1 kWh, relays
  // latched and momentary 500 ms; backlight 5 min at 0x1012.
  QList<quint16> general{0, quint16(slave), 9600, 0, 0};
  general += DWord(40000);
  general += {1000, 100};
  general += {0, 1, 3, 1, 1, 0, 0, 1, 500};
  general += 5;
  store.write(H, 0x1000, general);
  // Demand 0x1013: 15 min window, words 1-4 unused, sliding (1), 1 min sub-interval.
  store.write(H, 0x1013, {15, 0, 0, 0, 0, 1, 1});
  store.write(H, 0x1027, {15, 0});
  store.write(H, 0x1040, {0, 1});
  // Clock 0x1080: year, month, day, hour, minute, second.
  store.write(H, 0x1080, {2026, 3, 14, 9, 26, 53});
  LoadKelvroXSettings(store);
  LoadKelvroXReadings(store);
  LoadKelvroXTrendLog(store);
  LoadKelvroXWaveLog(store);
  LoadKelvroXDisplays(store);
  LoadKelvroXLogs(store);
  store.write(Table::Coils, 0, {1, 0});
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 0});
}

void SetKelvroXFaults(RegisterStore &store) {
  store.write(H, 0x4012, Single(std::numeric_limits<float>::quiet_NaN()));
  store.write(H, 0x1086 + 11 + 2 * 8 + 1, {24});
}
