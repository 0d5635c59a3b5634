/*
 * Writes requests as comma-separated hex bytes and takes reply words apart into numbers and text.
 * The write builders all get their head from the WriteRegistersHead that takes a function, so its
 * checks cover each of them. The signed and float readers go through DWordAt, which alone settles
 * the word order.
 */
#include "framework/RegisterWords.h"

#include "platform/SysUtils.h"

#include <bit>

QString TRegisterRead::RequestText() const {
  // HexByteText starts with a comma, which the first byte of a request must not have, so mid(1)
  // drops it.
  const QString unit = Unit == 0x01 ? QStringLiteral("01") : HexByteText(Unit).mid(1);
  return unit + HexByteText(Function.Code()) + WordToHexText(Start) + WordToHexText(Count);
}

QString WriteRegistersHead(uint16_t Start, uint16_t Count) {
  return WriteRegistersHead(kWriteMultipleRegisters, Start, Count);
}

QString WriteRegistersHead(uint8_t Function, uint16_t Start, uint16_t Count) {
  if (Function != kWriteMultipleRegisters && Function != kWriteRegisters6A && Function != kWriteRegistersB0)
    throw ERangeError(QStringLiteral("Function %1 is not a register write.").arg(HexByteText(Function).mid(1)));
  // The byte count is a single byte: 2 x Count, so the count is limited
  // rather than wrapped.
  if (Count < 1 || Count > kMaxWriteRegisters)
    throw ERangeError(QStringLiteral("A write carries 1 to %1 registers, not %2.").arg(kMaxWriteRegisters).arg(Count));
  // 13 registers give a byte count of 0x1A; the limit of 123 gives 246, which still fits.
  return QStringLiteral("01") + HexByteText(Function) + WordToHexText(Start) + WordToHexText(Count) +
         HexByteText(quint8(Count * 2));
}

QString WriteRegistersText(uint16_t Start, const QVector<uint16_t> &Words) {
  return WriteRegistersText(kWriteMultipleRegisters, Start, Words);
}

QString WriteRegistersText(uint8_t Function, uint16_t Start, const QVector<uint16_t> &Words) {
  // An empty Words raises ERangeError here, as its count is 0.
  QString text = WriteRegistersHead(Function, Start, uint16_t(Words.size()));
  for (const uint16_t word : Words) text += WordToHexText(word);
  return text;
}

QString WriteCoilText(uint16_t Coil, bool On) {
  return QStringLiteral("01,05") + WordToHexText(Coil) + WordToHexText(On ? 0xFF00 : 0x0000);
}

TWordPair SplitDWord(uint32_t Value, TWordOrder Order) {
  const auto high = uint16_t(Value >> 16), low = uint16_t(Value & 0xFFFF);
  return Order == TWordOrder::HighFirst ? TWordPair{high, low} : TWordPair{low, high};
}

uint32_t DWordAt(const QVector<uint16_t> &Values, int Index, TWordOrder Order) {
  // Widened to 32 bits before the shift, so the high word is not lost. Index + 1 must lie within
  // Values, since at() does not tolerate an index past the end.
  const uint32_t first = Values.at(Index), second = Values.at(Index + 1);
  return Order == TWordOrder::HighFirst ? (first << 16) | second : (second << 16) | first;
}

int32_t Int32At(const QVector<uint16_t> &Values, int Index, TWordOrder Order) {
  return std::bit_cast<int32_t>(DWordAt(Values, Index, Order));
}

float SingleAt(const QVector<uint16_t> &Values, int Index, TWordOrder Order) {
  // Reinterprets the bits; a plain conversion would turn 0x3FC00000 into a number near a billion
  // instead of 1.5.
  return std::bit_cast<float>(DWordAt(Values, Index, Order));
}

QString RegisterCharacters(const QVector<uint16_t> &Values, int First, int Count) {
  QString text;
  // Characters are counted across words: First 3 and Count 2 take the low byte of word 1, then the
  // high byte of word 2.
  for (int c = First; c < First + Count && c / 2 < Values.size(); ++c) {
    const uint16_t word = Values.at(c / 2);
    text += QChar(c % 2 == 0 ? word >> 8 : word & 0xFF);
  }
  return text;
}

QString LowByteCharacters(const QVector<uint16_t> &Values, int First, int Count) {
  QString text;
  for (int w = First; w < First + Count && w < Values.size(); ++w) text += QChar(Values.at(w) & 0xFF);
  return text;
}

QString PrintableText(const QString &Text) {
  QString result = Text;
  // Characters are removed, not replaced, so zero padding vanishes and later characters move up.
  result.removeIf([](QChar c) { return c < QLatin1Char(' ') || c > QLatin1Char('~'); });
  return result;
}
