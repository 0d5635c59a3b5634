#include "framework/RegisterWords.h"

#include "platform/SysUtils.h"

QString TRegisterRead::RequestText() const {
  return QStringLiteral("01") + QStringLiteral(",%1").arg(uint(Function), 2, 16, QLatin1Char('0')).toUpper() +
         WordToHexText(Start) + WordToHexText(Count);
}

QString WriteRegistersHead(uint16_t Start, uint16_t Count) {
  // The byte count is a single byte: 2 x Count for the at most 123 words of a write.
  return QStringLiteral("01,10") + WordToHexText(Start) + WordToHexText(Count) +
         QStringLiteral(",%1").arg(uint(Count * 2) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

uint32_t DWordAt(const QVector<uint16_t> &Values, int Index) {
  return (uint32_t(Values.at(Index)) << 16) | Values.at(Index + 1);
}

QString RegisterCharacters(const QVector<uint16_t> &Values, int First, int Count) {
  QString text;
  for (int c = First; c < First + Count && c / 2 < Values.size(); ++c) {
    const uint16_t word = Values.at(c / 2);
    text += QChar(c % 2 == 0 ? word >> 8 : word & 0xFF);
  }
  return text;
}

QString PrintableText(const QString &Text) {
  QString result = Text;
  result.removeIf([](QChar c) { return c < QLatin1Char(' ') || c > QLatin1Char('~'); });
  return result;
}
