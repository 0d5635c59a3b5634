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
