#include "core/ProfileKelvroVQParts.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

QList<quint16> Singles(std::initializer_list<float> values) {
  QList<quint16> words;
  for (const float v : values)
    words += Single(v);
  return words;
}

QList<quint16> DWords(std::initializer_list<quint32> values) {
  QList<quint16> words;
  for (const quint32 v : values)
    words += DWord(v);
  return words;
}

} // namespace

void LoadKelvroVQReadings(RegisterStore &store, KelvroVQModel model) {
  // Secondary values (0x101D holds 0): volts, amperes, watts, vars, VA.
  QList<quint16> realTime = Singles({50.02f,                                            // frequency
                                     230.1f, 230.4f, 229.8f, 230.1f,                    // V AN, BN, CN, LN average
                                     398.6f, 399.0f, 398.2f, 398.6f,                    // V AB, BC, CA, LL average
                                     2.501f, 2.402f, 2.603f, 2.502f,                    // I A, B, C, average
                                     0.105f,                                            // I N
                                     546.2f, 525.8f, 570.1f, 1642.1f,                   // W A, B, C, total
                                     180.3f, 172.9f, 187.0f, 540.2f,                    // VAR
                                     575.5f, 553.4f, 600.0f, 1728.9f,                   // VA
                                     0.949f, 0.950f, 0.950f, 0.950f,                    // power factors
                                     0.0123f, 0.0456f,                                  // unbalance V, I
                                     76.0f,                                             // load type
                                     1600.5f, 530.25f, 1700.75f});                      // demand P, Q, S
  store.write(H, 0x4000, realTime);
  // Ep_imp, Ep_exp, Eq_imp, Eq_exp, Ep_total, Ep_net, Eq_total, Eq_net, Es.
  store.write(H, 0x4048, DWords({123456, 789, 45678, 321, 124245, 122667, 45999, 45357, 140001}));
  store.write(H, 0x405A, {215, 230, 198, 214, 812, 790, 845, 816});
  QList<quint16> voltage, current;
  for (int phase = 0; phase < 3; ++phase) {
    voltage += Spectrum(30, phase, 200);
    voltage += {quint16(205 + phase), quint16(40 + phase), quint16(1414 + phase), quint16(102 + phase)};
    current += Spectrum(30, phase, 800);
    current += {quint16(780 + phase), quint16(95 + phase), quint16(23 + phase)};
  }
  store.write(H, 0x4062, voltage);
  store.write(H, 0x40C8, current);
  store.write(H, 0x4294, {2301, 12, 3, 1, 0, 0, 250, 10, 4, 2, 1, 0});
  // V BN, V CN, I A, I B, I C against V AN; V BC, I A, I B, I C against V AB.
  store.write(H, 0x42A0, {Signed(-1200), Signed(1200), Signed(-183), Signed(-1383), Signed(1017), Signed(-1200),
                          Signed(-483), Signed(-1683), Signed(717)});
  QList<quint16> counters;
  for (quint32 k = 0; k < 28; ++k)
    counters += DWord(1000 * k + k);
  store.write(H, 0x4349, counters);
  // AO 211, 212, 221, 222 and AI 311, 312, 321, 322 raw, then as singles.
  QList<quint16> analog{1200, 0, 0, 0, 10, 2000, 0, 0};
  analog += Singles({12.0f, 0.0f, 0.0f, 0.0f, 0.1f, 20.0f, 0.0f, 0.0f});
  store.write(H, 0x4381, analog);
  // Relays (coils) in the module order 11, 31, 12, 32, two each: 11's relay 1 on.
  store.write(Table::Coils, 0, {1, 0, 0, 0, 0, 0, 0, 0});
  // Digital inputs: 11 DI1-6, 21 DI1-4, 31 DI1-4, then 12, 22, 32 alike.
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0,
                                         0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
  QList<quint16> voltage32, current32;
  for (int phase = 0; phase < 3; ++phase) {
    voltage32 += Spectrum(62, phase, 200).mid(30);
    current32 += Spectrum(62, phase, 800).mid(30);
  }
  store.write(H, 0x4500, voltage32);
  store.write(H, 0x4560, current32);
  store.write(H, 0x4600, Singles({2.45f, 2.38f, 2.57f}));
  if (model == KelvroVQModel::VQT) {
    QList<quint16> tariffs;
    for (quint32 t = 0; t < 5; ++t)
      tariffs += DWords({10000 * t + 1234, 10 * t + 5, 4000 * t + 567, t, 11000 * t + 1400});
    store.write(H, 0x7200, tariffs);
    // The prior month: a tenth of each value.
    QList<quint16> priorTariffs;
    for (quint32 t = 0; t < 5; ++t)
      priorTariffs += DWords({1000 * t + 123, t, 400 * t + 56, 0, 1100 * t + 140});
    store.write(H, 0x7232, priorTariffs);
    // Maximum demand per tariff (0x7500 to 0x759F, 32 words a tariff):
    // Watt imp, Watt exp, var L, var C, VA, I A, I B, I C, each its value
    // and its stamp, 2026-11-(tariff + 1) at hour (quantity + 8).
    QList<quint16> demands;
    for (quint16 t = 0; t < 5; ++t)
      for (quint16 r = 0; r < 8; ++r)
        demands += {quint16(1000 + 100 * t + 10 * r), quint16(26 << 8 | 11), quint16((t + 1) << 8 | (r + 8)),
                    quint16(15 << 8 | 30)};
    store.write(H, 0x7500, demands);
  }
}
