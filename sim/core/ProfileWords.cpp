#include "core/ProfileWords.h"

#include <bit>

QList<quint16> Characters(const QByteArray &text, int words) {
  QByteArray padded = text.leftJustified(words * 2, ' ', true);
  QList<quint16> values;
  for (int i = 0; i < words; ++i)
    values.append(static_cast<quint16>((quint8(padded.at(2 * i)) << 8) | quint8(padded.at(2 * i + 1))));
  return values;
}

QList<quint16> DWord(quint32 value) { return {quint16(value >> 16), quint16(value & 0xFFFF)}; }

quint16 Signed(int value) { return static_cast<quint16>(value & 0xFFFF); }

QList<quint16> Spectrum(int orders, int phase, int thirdHarmonic) {
  QList<quint16> values;
  for (int order = 2; order < orders + 2; ++order) {
    const int base = order % 2 == 1 ? thirdHarmonic * 3 / order : 12;
    values.append(static_cast<quint16>(base + 3 * phase + order % 5));
  }
  return values;
}

QList<quint16> LowByteCharacters(const QByteArray &text) {
  QList<quint16> values;
  for (char c : text)
    values.append(quint8(c));
  return values;
}

QList<quint16> Single(float value) { return DWord(std::bit_cast<quint32>(value)); }

QList<quint16> ThreePhaseRealTimeSample() {
  return {5002,                               // frequency 50.02 Hz
          2301, 2298, 2305,                   // Volts AN, BN, CN (0.1 V)
          3985, 3990, 3979,                   // Volts AB, BC, CA
          5000, 4980, 5020,                   // I A, B, C (mA)
          120,                                // I N
          1093, 1090, 1100, 3283,             // Watt A, B, C, Total (W)
          359, 357, Signed(-12), 704,         // VAR A, B, C, Total
          3455,                               // VA Total
          950, 951, Signed(-999), 950,        // PF A, B, C, Total (0.001)
          12, 25,                             // unbalance V, I (0.1 %)
          'L',                                // load type
          1150, 1145, 1160,                   // VA A, B, C
          0,                                  // not used
          3400, 3230, 1060,                   // demand VA, Watt, VAR Total
          4900, 4890, 4950};                  // demand I A, B, C
}
