// The -X meters' stored and derived readings that their readings pages show:
// tariff energies, frozen copies and their time stamps, voltage eligibility
// times and ratios, demand groups with stamps, maximum and minimum rows,
// phase angles, sequence components, the default frequency and the system
// status words. Written from the meters' register tables.
#include "core/ProfileKelvroX.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

// A time stamp: year, month, day, hour, minute, second.
QList<quint16> TimeStampWords(int year, int month, int day, int hour, int minute, int second) {
  return {quint16(year), quint16(month), quint16(day), quint16(hour), quint16(minute), quint16(second)};
}

// Pairs of unsigned tenths, value n = first + 11 n.
QList<quint16> Counters(int count, quint32 first) {
  QList<quint16> words;
  for (int n = 0; n < count; ++n)
    words += DWord(first + 11 * quint32(n));
  return words;
}

void LoadEnergies(RegisterStore &store) {
  store.write(H, 0x12EE, Counters(9, 110000));
  // Tariff totals (25 pairs: five tariffs of Ep_imp, Ep_exp, Eq_imp, Eq_exp,
  // Es) and the three phases' tariffs (16 pairs: four tariffs without Es).
  struct TTariffBlocks {
    quint16 totals, phaseA, phaseB, phaseC;
    quint32 first;
  };
  const TTariffBlocks blocks[] = {{0x13F8, 0x1398, 0x13B8, 0x13D8, 200000},  // current month
                                  {0x1366, 0x1306, 0x1326, 0x1346, 300000},  // prior month
                                  {0x148A, 0x142A, 0x144A, 0x146A, 400000},  // cumulative
                                  {0x12BC, 0x125C, 0x127C, 0x129C, 500000},  // frozen current month
                                  {0x122A, 0x11CA, 0x11EA, 0x120A, 600000}}; // frozen cumulative
  for (const TTariffBlocks &b : blocks) {
    store.write(H, b.totals, Counters(25, b.first));
    store.write(H, b.phaseA, Counters(16, b.first + 10000));
    store.write(H, b.phaseB, Counters(16, b.first + 20000));
    store.write(H, b.phaseC, Counters(16, b.first + 30000));
  }
  store.write(H, 0x1300, TimeStampWords(2026, 2, 28, 23, 59, 59)); // the prior month's copy
  store.write(H, 0x11C4, TimeStampWords(2026, 3, 13, 12, 30, 0));  // the frozen copy
}

// Run time and the four eligible times in milliseconds (floats that hold them exactly).
QList<quint16> EligibilityTimes(float runTime) {
  QList<quint16> words = Single(runTime);
  for (int k = 1; k <= 4; ++k)
    words += Single(runTime - 16000.0f * float(k));
  return words;
}

void LoadEligibility(RegisterStore &store) {
  const float day = 45296000.0f;                     // 12:34:56
  const float longer = 3 * 86400000.0f + 3728000.0f; // 3 days 01:02:08
  // Ratios in 10^-7 %: 99.5, 100, 98.7654321 and 95 %.
  QList<quint16> ratios = DWord(995000000);
  ratios += DWord(1000000000);
  ratios += DWord(987654321);
  ratios += DWord(950000000);
  for (const quint16 start : {0x32CE, 0x335E, 0x3316})
    store.write(H, start, EligibilityTimes(day));
  for (const quint16 start : {0x32D8, 0x32E2, 0x32EC, 0x3368, 0x3372, 0x3320, 0x332A, 0x3334})
    store.write(H, start, EligibilityTimes(longer));
  for (const quint16 start : {0x32F6, 0x32FE, 0x3306, 0x330E, 0x337C, 0x3384, 0x338C, 0x333E, 0x3346, 0x334E, 0x3356})
    store.write(H, start, ratios);
  store.write(H, 0x3394, TimeStampWords(2026, 3, 13, 23, 59, 59));
  store.write(H, 0x339A, TimeStampWords(2026, 2, 28, 23, 59, 59));
  store.write(H, 0x33A0, TimeStampWords(2025, 12, 31, 23, 59, 59));
  store.write(H, 0x33AC, TimeStampWords(2026, 3, 1, 0, 0, 0));
}

// A demand group: prior period, current and peak demand, the peak's stamp.
QList<quint16> DemandGroup(int current, int minute) {
  return QList<quint16>{Signed(current - 5), Signed(current), Signed(current + 20)} +
         TimeStampWords(2026, 3, 14, 8, minute, 0);
}

void LoadDemands(RegisterStore &store) {
  store.write(H, 0x411E, TimeStampWords(2026, 3, 14, 9, 15, 0));
  // 0x4124: delivered watt A, B, C; received watt; delivered VAR; received VAR.
  QList<quint16> phases;
  for (int r = 0; r < 12; ++r)
    phases += DemandGroup(r < 6 ? 130 + r : -(40 + r), r);
  store.write(H, 0x4124, phases);
  // 0x4190: the five totals, the four currents (mA), then the five predicted totals.
  QList<quint16> totals;
  for (const int total : {412, 3, 135, -2, 434})
    totals += DemandGroup(total, 30);
  for (const int current : {2500, 2400, 2600, 2500})
    totals += DemandGroup(current, 40);
  totals += {420, 4, 138, Signed(-3), 441};
  store.write(H, 0x4190, totals);
}

// Rows of a max/min block: the value, then its stamp on day Day.
QList<quint16> Extremes(const QList<int> &values, int day) {
  QList<quint16> words;
  int minute = 0;
  for (const int value : values)
    words += QList<quint16>{Signed(value)} + TimeStampWords(2026, 3, day, 10, minute++, 30);
  return words;
}

void LoadMaxMin(RegisterStore &store) {
  // Rows 0-12: volts AN, BN, CN, AB, BC, CA (0.1 V), I A, B, C (mA), watt,
  // VAR, VA total (W), power factor total (0.001); rows 13-24: frequency
  // (0.01 Hz), the three demands, unbalance V and I (0.1 %), THD of the
  // three voltages and currents (0.01 %).
  const QList<int> maxima1{590, 591, 592, 1010, 1011, 1012, 2700, 2710, 2720, 450, 150, 470, 990};
  const QList<int> maxima2{5010, 420, 140, 440, 25, 40, 300, 310, 320, 1400, 1410, 1420};
  const QList<int> minima1{560, 561, 562, 980, 981, 982, 2300, 2310, 2320, -10, -5, 20, -900};
  const QList<int> minima2{4990, 10, -3, 12, 2, 5, 150, 160, 170, 900, 910, 920};
  store.write(H, 0x41E6, Extremes(maxima1, 10));
  store.write(H, 0x4241, Extremes(maxima2, 11));
  store.write(H, 0x4295, Extremes(minima1, 12));
  store.write(H, 0x42F0, Extremes(minima2, 13));
  store.write(H, 0x4344, TimeStampWords(2026, 3, 1, 0, 0, 0)); // the prior values' copy
  store.write(H, 0x434A, Extremes(maxima1, 20));
  store.write(H, 0x43A5, Extremes(maxima2, 21));
  store.write(H, 0x43F9, Extremes(minima1, 22));
  store.write(H, 0x4454, Extremes(minima2, 23));
}

} // namespace

void LoadKelvroXDisplays(RegisterStore &store) {
  LoadEnergies(store);
  LoadEligibility(store);
  LoadDemands(store);
  LoadMaxMin(store);
  // Phase angles 0x44B4 (0.1 degree, signed): V BN, V CN, I A, I B, I C
  // against V AN, then V BC, I A, I B, I C against V AB; the currents lag
  // their voltages by 15 degrees.
  store.write(H, 0x44B4, {Signed(-1200), 1200, Signed(-150), Signed(-1350), 1050, Signed(-1200), Signed(-450),
                          Signed(-1650), 750});
  // Sequence components 0x44A8: positive, negative, zero voltage (0.1 V),
  // then current (0.001 A), real and imaginary parts; 57.7 V and 2.5 A
  // positive sequence on the 100 V and 5 A secondaries, no zero sequence.
  store.write(H, 0x44A8, {577, 0, 12, Signed(-9), 0, 0, 2415, Signed(-647), 40, 25, 0, 0});
  store.write(H, 0x052D, {0, 0, 0}); // 50 Hz
  // System status: new SOE and alarm records; newest SOE record 7, waveform
  // 0 (the fifth), alarm 3, trending 0 (the 336th); TOU schedules right; run
  // time 1234.56 hours.
  store.write(H, 0x1046, {5});
  store.write(H, 0x1078, {7, 0, 3, 0, 0, 0x0001, 0xE240});
}
