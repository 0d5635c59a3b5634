#include "families/common/TouTexts.h"

#include "families/common/cstCommon.h"
#include "framework/SettingValues.h"
#include "platform/SysUtils.h"
#include "platform/cstSysUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

bool IsFieldSeparator(QChar C) {
  return C == QLatin1Char(' ') || C == QLatin1Char('-') || C == QLatin1Char('/') || C == QLatin1Char(':');
}

bool IsDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }

// The characters of a date's year ("07/04/2013").
constexpr int kYearChars = 4;

// A field of fewer than two characters (blanks aside) gets a leading "0";
// one of more than two is refused, unless it is a date's year.
QString PaddedField(const QString &Text, const QString &Field, bool Year) {
  const qsizetype size = Field.trimmed().size();
  if (size > 2 && !(Year && size == kYearChars)) throw EConvertError(SFieldTooLong.arg(Text, Field));
  return size < 2 ? QLatin1Char('0') + Field : Field;
}

// Digits must be exactly Count decimal digits.
void CheckDigits(const QString &Digits, int Count) {
  if (Digits.size() != Count || !std::all_of(Digits.cbegin(), Digits.cend(), IsDigit))
    throw EConvertError(SDigitsExpected.arg(Digits, QString::number(Count)));
}

// The two digits from character Position (counted from 1) as a number.
int PairAt(const QString &Digits, int Position) { return Digits.mid(Position - 1, 2).toInt(); }

bool IsDigits(const QString &Text) { return !Text.isEmpty() && std::all_of(Text.cbegin(), Text.cend(), IsDigit); }

const QRegularExpression &FieldSeparator() {
  static const QRegularExpression separator(QStringLiteral("[ /:-]"));
  return separator;
}

uint8_t High(uint16_t Word) { return uint8_t(Word >> 8); }
uint8_t Low(uint16_t Word) { return uint8_t(Word & 0xFF); }

// A holiday rule's year is held as its offset from 2000 in one byte.
constexpr int kRuleYearBase = 2000;
constexpr int kRuleDayDigits = 3; // a byte: 0 to 255

// A rule date's byte from Value, or ERangeError naming Caption's Part.
QString RuleDateByte(const QString &Caption, const char *Part, int Value, int Base) {
  CheckSettingRange(Caption + QLatin1Char(' ') + QLatin1String(Part), Value, Base, Base + 0xFF);
  return ByteToHexText(Value - Base);
}

// A rule date's field of up to MaxDigits decimal digits as a number.
int RuleDateField(const QString &Field, int MaxDigits) {
  if (Field.isEmpty() || Field.size() > MaxDigits || !std::all_of(Field.cbegin(), Field.cend(), IsDigit))
    throw EConvertError(SInvalidInteger.arg(Field));
  return Field.toInt();
}

} // namespace

QVector<uint16_t> FieldsToWords(const QString &Text, int Count) {
  const QStringList fields = Text.trimmed().split(FieldSeparator());
  if (fields.size() != Count) throw EConvertError(SFieldsExpected.arg(Text).arg(Count));
  QVector<uint16_t> words;
  for (const QString &field : fields) {
    bool number = false;
    const uint value = field.toUInt(&number);
    if (!IsDigits(field) || !number || value > 0xFFFF) throw EConvertError(SFieldNotWord.arg(Text, field));
    words << uint16_t(value);
  }
  return words;
}

QString PackRuleDateFields(const QString &Text) {
  // Trimmed before the scan: the walk from the end must start at the text's
  // last character, or leading blanks would cut fields short.
  const QString text = Text.trimmed();
  QString rest = text;
  QString packed;
  for (qsizetype i = rest.size() - 1; i >= 0; --i) {
    if (!IsFieldSeparator(rest[i])) continue;
    packed.prepend(PaddedField(text, rest.mid(i + 1), packed.isEmpty()));
    rest.truncate(i);
  }
  return PaddedField(text, rest.trimmed(), false) + packed;
}

QString RuleDateToHexBytes(const QString &Text, const QString &Caption) {
  const QStringList fields = Text.trimmed().split(FieldSeparator());
  int month = 0, day = 0, year = 0;
  if (fields.size() == 3 && fields[2].size() == kYearChars) {
    // Month and day as a meter's bytes show them ("255/255/2255" of an erased table).
    month = RuleDateField(fields[0], kRuleDayDigits);
    day = RuleDateField(fields[1], kRuleDayDigits);
    year = RuleDateField(fields[2], kYearChars);
  } else {
    const QString digits = PackRuleDateFields(Text);
    CheckDigits(digits, 8);
    month = PairAt(digits, 1);
    day = PairAt(digits, 3);
    year = digits.mid(4, kYearChars).toInt();
  }
  return RuleDateByte(Caption, "month", month, 0) + RuleDateByte(Caption, "day", day, 0) +
         RuleDateByte(Caption, "year", year, kRuleYearBase);
}

QString ByteToHexText(qint64 Value) {
  if (Value < 0 || Value > 0xFFFF) throw ERangeError(SValueNotSixteenBits.arg(Value));
  return QLatin1Char(',') + QStringLiteral("%1").arg(Value, 2, 16, QLatin1Char('0')).toUpper();
}

QString HexAddressToRequestBytes(const QString &Address) {
  const bool hex = Address.size() == 4 && std::all_of(Address.cbegin(), Address.cend(), [](QChar c) {
                     return IsDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
                   });
  if (!hex) throw EConvertError(SHexAddressExpected.arg(Address));
  const QString upper = Address.toUpper();
  return QLatin1Char(',') + upper.left(2) + QLatin1Char(',') + upper.mid(2);
}

QString TwoDigitText(qint64 N) {
  const QString text = QString::number(N);
  return text.size() < 2 ? QLatin1Char('0') + text : text;
}

QString FormatSeasonText(qint64 Month, qint64 Day, qint64 Schedule) {
  return TwoDigitText(Month) + QLatin1Char('-') + TwoDigitText(Day) + QLatin1Char(' ') + TwoDigitText(Schedule);
}

QString FormatSegmentText(qint64 Hour, qint64 Minute, qint64 Tariff) {
  return TwoDigitText(Hour) + QLatin1Char(':') + TwoDigitText(Minute) + QLatin1Char(' ') + TwoDigitText(Tariff);
}

QString FormatRuleDate(uint16_t W1, uint16_t W2) {
  return TwoDigitText(High(W1)) + QLatin1Char('/') + TwoDigitText(Low(W1)) + QLatin1Char('/') +
         QString::number(2000 + High(W2));
}

QString FormatPackedDate(uint16_t W1, uint16_t W2) {
  return QString::number(2000 + High(W1)) + QLatin1Char('-') + TwoDigitText(Low(W1)) + QLatin1Char('-') +
         TwoDigitText(High(W2));
}

QString FormatPackedTime(uint16_t W1, uint16_t W2) {
  return TwoDigitText(Low(W1)) + QLatin1Char(':') + TwoDigitText(High(W2)) + QLatin1Char(':') + TwoDigitText(Low(W2));
}

QString FormatPackedDateTime(uint16_t W1, uint16_t W2, uint16_t W3) {
  return FormatDeviceDateTime(2000 + High(W1), Low(W1), High(W2), Low(W2), High(W3), Low(W3));
}

QDate DateWordsToDate(uint16_t W1, uint16_t W2) {
  // The meter writes the year of the century; a byte of 100 or more is none.
  if (High(W1) >= 100) return {};
  const QDate date(2000 + High(W1), Low(W1), High(W2));
  return date.isValid() ? date : QDate();
}

QString DateToDateText(const QDate &Date) {
  if (!Date.isValid()) return {};
  return TwoDigitText(Date.month()) + QLatin1Char('/') + TwoDigitText(Date.day()) + QLatin1Char('/') +
         QString::number(Date.year());
}
