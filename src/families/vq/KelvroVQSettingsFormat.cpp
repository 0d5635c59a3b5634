#include "families/vq/KelvroVQSettingsFormat.h"

#include "families/vq/KelvroVQSections.h"
#include "families/vq/cstKelvroVQ.h"

#include "families/common/TouTexts.h"
#include "families/common/cstCommon.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/SettingsTable.h"
#include "platform/SysUtils.h"
#include "platform/cstSysUtils.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kVQAddressGroups = 4;
constexpr int kVQRatedIScale = 1000; // the register counts mA
constexpr int kVQLogYearBase = 2000;
constexpr int kVQLogYears = 100; // the year is a byte from 2000: 2000 to 2099

// A character a text of one byte a character takes: a printable Latin-1
// character, " " to "~" or 0xA0 to 0xFF.
bool IsSingleBytePrintable(char16_t C) { return (C >= 0x20 && C <= 0x7E) || (C >= 0xA0 && C <= 0xFF); }
// What such a text shows for a byte that is no printable character.
constexpr QChar kNotPrintable = u'?';

// The year-and-month and day bytes of a date; the zero date (or none) is
// 2000-01-01.
bool IsZeroLogDate(const QDate &Date) {
  return !Date.isValid() || Date == kKelvroVQNoDate || Date == kKelvroVQFirstLogDate;
}

std::array<int, 3> LogDateBytes(const QString &Caption, const QDate &Date) {
  if (IsZeroLogDate(Date)) return {0, 1, 1};
  CheckSettingRange(Caption, Date.year(), kVQLogYearBase, kVQLogYearBase + kVQLogYears - 1);
  return {Date.year() - kVQLogYearBase, Date.month(), Date.day()};
}
// The hour, minute and second bytes of a time's text: any three numbers of
// a byte each, whether or not they are a time of day (the meter judges them).
std::array<int, 3> LogTimeBytes(const QString &Caption, const QString &Time) {
  const QVector<uint16_t> numbers = SettingWords(TSettingSpec{.Kind = TSettingKind::Time, .Caption = Caption}, Time);
  for (const uint16_t number : numbers) CheckSettingRange(Caption, number, 0, 0xFF);
  return {numbers[0], numbers[1], numbers[2]};
}
uint16_t BytePair(int High, int Low) { return uint16_t(High << 8 | Low); }

} // namespace

QString KelvroVQAddressText(const QVector<uint16_t> &Words) {
  QStringList groups;
  for (int b = 0; b < kVQAddressGroups; ++b) {
    const uint16_t word = Words[b / 2];
    groups << QStringLiteral("%1").arg(b % 2 == 0 ? word >> 8 : word & 0xFF, 3);
  }
  return groups.join(QLatin1Char('.'));
}

QVector<uint16_t> KelvroVQAddressWords(const QString &Text, int, const QString &Caption) {
  const QStringList groups = Text.split(QLatin1Char('.'));
  if (groups.size() != kVQAddressGroups) throw EConvertError(SInvalidInteger.arg(Text));
  QVector<uint16_t> words(2, 0);
  for (int b = 0; b < kVQAddressGroups; ++b) {
    const int value = SettingInteger(Caption, QString(groups[b]).remove(QLatin1Char(' ')), 0, 255);
    words[b / 2] |= b % 2 == 0 ? uint16_t(value << 8) : uint16_t(value);
  }
  return words;
}

QString KelvroVQSingleByteText(const QVector<uint16_t> &Words) {
  QString text = RegisterCharacters(Words, 0, 2 * int(Words.size()));
  const qsizetype end = text.indexOf(QChar(u'\0'));
  if (end >= 0) text.truncate(end);
  for (QChar &c : text)
    if (!IsSingleBytePrintable(c.unicode())) c = kNotPrintable;
  // A parameter file's reader drops the blanks at a value's ends.
  return text.trimmed();
}

QVector<uint16_t> KelvroVQSingleByteWords(const QString &Text, int Words, const QString &Caption) {
  if (Text.size() > 2 * Words) throw ERangeError(SKelvroVQTextTooLong.arg(Caption).arg(2 * Words));
  QVector<uint16_t> words(Words, 0);
  for (qsizetype c = 0; c < Text.size(); ++c) {
    const char16_t ch = Text.at(c).unicode();
    if (!IsSingleBytePrintable(ch)) throw ERangeError(SKelvroVQTextNotSingleByte.arg(Caption));
    words[c / 2] |= c % 2 == 0 ? uint16_t(ch << 8) : uint16_t(ch);
  }
  return words;
}

QString KelvroVQRatedIText(uint16_t Raw) {
  return SystemLocale().toString(double(Raw) / kVQRatedIScale, 'g', QLocale::FloatingPointShortest);
}

uint16_t KelvroVQRatedIWord(const QString &Text) {
  const double value = std::nearbyint(TextToFloat(Text) * kVQRatedIScale);
  if (value < 0 || value > std::numeric_limits<uint16_t>::max())
    throw ERangeError(SValueNotSixteenBits.arg(value));
  return uint16_t(value);
}

QDate KelvroVQLogDate(const QVector<uint16_t> &Words) {
  // Year 2000 + hi(A), month lo(A), day hi(B).
  const QDate date = DateWordsToDate(Words[0], Words[1]);
  return date.isValid() ? date : kKelvroVQFirstLogDate;
}

QString KelvroVQLogTime(const QVector<uint16_t> &Words) {
  // Hour lo(A), minute hi(B), second lo(B).
  return SettingClockText(TSettingKind::Time,
                          {uint16_t(Words[0] & 0xFF), uint16_t(Words[1] >> 8), uint16_t(Words[1] & 0xFF)}, 0);
}

TKelvroVQUnsetPoint KelvroVQUnsetPoint(const QVector<uint16_t> &Words) {
  if (DateWordsToDate(Words[0], Words[1]).isValid()) return {};
  return {true, {Words[0], Words[1], Words[2]}};
}

QString KelvroVQUnsetTime(const TKelvroVQUnsetPoint &Unset) {
  const uint16_t dayHour = Unset.Words[1], minuteSecond = Unset.Words[2];
  if (!QTime::isValid(dayHour & 0xFF, minuteSecond >> 8, minuteSecond & 0xFF)) return kSettingTimeDefault;
  return KelvroVQLogTime({dayHour, minuteSecond});
}

QVector<uint16_t> KelvroVQLogPointWords(const QString &Caption, const QDate &Date, const QString &Time,
                                        const TKelvroVQUnsetPoint &Unset) {
  if (Unset.Held && IsZeroLogDate(Date) && Time == KelvroVQUnsetTime(Unset))
    return {Unset.Words[0], Unset.Words[1], Unset.Words[2]};
  const auto [year, month, day] = LogDateBytes(Caption, Date);
  const auto [hour, minute, second] = LogTimeBytes(Caption, Time);
  return {BytePair(year, month), BytePair(day, hour), BytePair(minute, second)};
}
