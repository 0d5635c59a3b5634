#pragma once
// Times of the trend view: date-time values counted in days (with the time
// of day as the fraction) from 30 December 1899, the form the meters' time
// stamps are converted to and the trend frame computes ages and spans in,
// and the texts written from them with the patterns of the time labels.
#include <QDate>
#include <QString>
#include <QTime>

using TDateTime = double;

inline constexpr double kMSecsPerDay = 86400000.0;

// A date-time split into calendar date and time of day, rounded to the
// millisecond. A value outside the calendar gives an invalid date.
struct TDecodedDateTime {
  QDate Date;
  QTime Time;
};
TDecodedDateTime DecodeDateTime(TDateTime Value);
TDateTime EncodeDateTime(const QDate &Date, const QTime &Time);

// Writes Value with Pattern, whose letters mean: yyyy or yy the year in four
// or two digits, mm or m the month, dd or d the day, hh or h the hour, nn or
// n the minute, ss or s the second (the doubled forms with a leading zero),
// zzz the milliseconds in three digits, z without leading zeros, dddddd the
// long date and tt the long time of SystemLocale(); any other character is
// copied. An empty pattern gives the short date and, unless the time is
// exactly midnight, a blank and the long time.
QString FormatDateTime(const QString &Pattern, TDateTime Value);

// The patterns of the right and left time labels and of the tag and cursor
// texts for a time format (bit 0 milliseconds, bit 1 time, bit 2 date).
struct TTimePatterns {
  QString Right;
  QString Left;
  QString Tag;
};
TTimePatterns TimePatterns(int TimeFormat);
