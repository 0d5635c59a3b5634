/*
 * Turns day-count values into calendar dates and times and back, and writes them as text.
 * FormatDateTime decodes its value once, then walks the pattern from left to right, hands each
 * token it finds to TokenText and copies the other characters. Decoding and encoding share the
 * day-zero constant and kMSecsPerDay, so a change to one direction must be made to both.
 */
#include "trend/VxTrendTime.h"

#include "platform/SysUtils.h"

#include <cmath>

namespace {

// 30 December 1899, day zero, as a Julian day number: a constant, so that
// times can be encoded while other constants are still being initialised.
constexpr qint64 kDayZeroJulianDay = 2415019;

// The pattern tokens, longest first so that "zzz" wins over "z".
const char *const kTokens[] = {"dddddd", "yyyy", "zzz", "yy", "mm", "dd", "hh", "nn", "ss", "tt",
                               "m",      "d",    "h",   "n",  "s",  "z"};

QString Padded(int Value, int Digits) { return QStringLiteral("%1").arg(Value, Digits, 10, QLatin1Char('0')); }

// Expects a token as spelt in kTokens, in lower case. The last return stands for "z", so a token
// added to the table without a line here would come out as milliseconds.
QString TokenText(const QString &Token, const TDecodedDateTime &Value) {
  const QDate &date = Value.Date;
  const QTime &time = Value.Time;
  if (Token == QLatin1String("dddddd")) return SystemLocale().toString(date, QLocale::LongFormat);
  if (Token == QLatin1String("tt")) return SystemLocale().toString(time, LongTimeFormat());
  if (Token == QLatin1String("yyyy")) return Padded(date.year(), 4);
  if (Token == QLatin1String("yy")) return Padded(date.year() % 100, 2);
  if (Token == QLatin1String("mm")) return Padded(date.month(), 2);
  if (Token == QLatin1String("m")) return QString::number(date.month());
  if (Token == QLatin1String("dd")) return Padded(date.day(), 2);
  if (Token == QLatin1String("d")) return QString::number(date.day());
  if (Token == QLatin1String("hh")) return Padded(time.hour(), 2);
  if (Token == QLatin1String("h")) return QString::number(time.hour());
  if (Token == QLatin1String("nn")) return Padded(time.minute(), 2);
  if (Token == QLatin1String("n")) return QString::number(time.minute());
  if (Token == QLatin1String("ss")) return Padded(time.second(), 2);
  if (Token == QLatin1String("s")) return QString::number(time.second());
  if (Token == QLatin1String("zzz")) return Padded(time.msec(), 3);
  return QString::number(time.msec());
}

} // namespace

TDecodedDateTime DecodeDateTime(TDateTime Value) {
  // Checked before the rounding, because llround has no defined result for NaN or infinity. The
  // limit keeps the product below about 2.6e14 milliseconds, well inside 64 bits.
  if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6) return {QDate(), QTime(0, 0)};
  // Rounding comes before the split so that it can carry into the day: 0.999999999 gives 86400000,
  // which is day 1 at 0:00.
  const auto msecs = static_cast<qint64>(std::llround(Value * kMSecsPerDay));
  // Floor division, so that times before day zero still have a time of day
  // between 0:00 and 24:00.
  qint64 days = msecs / qint64(kMSecsPerDay);
  qint64 rest = msecs % qint64(kMSecsPerDay);
  // For -0.25 the division gives day 0 and rest -21600000; the correction makes that day -1 and
  // 64800000, 18:00 on 29 December 1899.
  if (rest < 0) {
    rest += qint64(kMSecsPerDay);
    --days;
  }
  return {QDate::fromJulianDay(kDayZeroJulianDay + days), QTime::fromMSecsSinceStartOfDay(int(rest))};
}

// The time is added forwards before day zero too: 29 December 1899 18:00 gives -1 + 0.75 = -0.25,
// which DecodeDateTime reverses.
TDateTime EncodeDateTime(const QDate &Date, const QTime &Time) {
  return double(Date.toJulianDay() - kDayZeroJulianDay) + Time.msecsSinceStartOfDay() / kMSecsPerDay;
}

QString FormatDateTime(const QString &Pattern, TDateTime Value) {
  const TDecodedDateTime decoded = DecodeDateTime(Value);
  if (Pattern.isEmpty()) {
    QString text = SystemLocale().toString(decoded.Date, ShortDateFormat());
    if (decoded.Time.msecsSinceStartOfDay() != 0)
      text += QLatin1Char(' ') + SystemLocale().toString(decoded.Time, LongTimeFormat());
    return text;
  }
  QString text;
  for (qsizetype i = 0; i < Pattern.size();) {
    bool matched = false;
    for (const char *token : kTokens) {
      const QLatin1String candidate(token);
      if (Pattern.mid(i, candidate.size()).compare(candidate, Qt::CaseInsensitive) != 0) continue;
      // Passes the table's lower-case spelling, since the pattern may hold "HH" and TokenText
      // compares case.
      text += TokenText(QString(candidate), decoded);
      i += candidate.size();
      matched = true;
      break;
    }
    if (!matched) text += Pattern[i++];
  }
  return text;
}

TTimePatterns TimePatterns(int TimeFormat) {
  static const TTimePatterns patterns[8] = {
      {QString(), QString(), QStringLiteral(" ")},
      {QStringLiteral(" z"), QStringLiteral("z "), QStringLiteral(" z ")},
      {QStringLiteral(" h:nn:ss"), QStringLiteral("h:nn:ss "), QStringLiteral(" h:nn:ss ")},
      {QStringLiteral(" h:nn:ss.zzz"), QStringLiteral("h:nn:ss.zzz "), QStringLiteral(" h:nn:ss.zzz ")},
      {QStringLiteral(" yy-m-d"), QStringLiteral("yy-m-d "), QStringLiteral(" yy-m-d ")},
      // Date with milliseconds but no time: the milliseconds alone would
      // read as part of the day, so the date stands alone.
      {QStringLiteral(" yy-m-d"), QStringLiteral("yy-m-d "), QStringLiteral(" yy-m-d ")},
      {QStringLiteral(" yy-m-d h:nn:ss"), QStringLiteral("yy-m-d h:nn:ss "), QStringLiteral(" yy-m-d h:nn:ss ")},
      {QStringLiteral(" yy-m-d h:nn:ss.zzz"), QStringLiteral("yy-m-d h:nn:ss.zzz "),
       QStringLiteral(" yy-m-d h:nn:ss.zzz ")},
  };
  // The mask keeps the index inside the table: 6 is date and time, 8 wraps to 0. Entry 0 has empty
  // Right and Left patterns, which FormatDateTime would write as the short date, not as nothing.
  return patterns[TimeFormat & 7];
}
