#pragma once
// A time-of-use programme every writer accepts: counts 0, every season,
// holiday and segment "00"-filled, the DST fields 0, the holiday years 2013
// to 2022 with their year texts, every rule dated 01/01/2013.
#include "families/tou/TouSettings.h"
#include "families/tou/TouWriters.h"

#include <vector>

inline TTouSettings TouFilledSettings() {
  TTouSettings t;
  for (QString *count : {&t.YearTimeZoneNo, &t.TariffNo, &t.DailyNo, &t.DailyMeterNo, &t.Weekend, &t.WeekendNo,
                         &t.SpecialDayNo})
    *count = QStringLiteral("0");
  t.BalanceTime = QStringLiteral("01 00:00:00");
  for (QString &season : t.TimeZone) season = QStringLiteral("00-00 00");
  for (QString &holiday : t.OfficialHoliday) holiday = QStringLiteral("00-00 00");
  for (auto &day : t.DayTime)
    for (QString &segment : day) segment = QStringLiteral("00:00 00");
  for (QString *dst : {&t.DSTStartDay1, &t.DSTStartHour1, &t.EditDSTStartMinute1, &t.DSTStartAjTime1, &t.DSTEndDay1,
                       &t.DSTEndHour1, &t.DSTEndMinute1, &t.DSTEndAjTime1, &t.DSTStartHour2, &t.DSTStartMinute2,
                       &t.DSTStartAjTime2, &t.DSTEndHour2, &t.DSTEndMinute2, &t.DSTEndAjTime2})
    *dst = QStringLiteral("0");
  t.HolidayStartYear = QStringLiteral("2013");
  t.HolidayEndYear = QStringLiteral("2022");
  for (int k = 0; k < kTouHolidayYears; ++k) {
    TTouYearHolidays &year = t.YearHolidays[size_t(k)];
    for (QString &holiday : year.Hiliday) holiday = QStringLiteral("00-00 00");
    year.YearSettings = QString::number(2013 + k);
    year.HolidayNum = QStringLiteral("0");
  }
  for (TTouHolidayRule &rule : t.HolidayRules) rule.ActualDate = QStringLiteral("01/01/2013");
  return t;
}

// The words each write of both writers sends of Tou, in order: two
// programmes the meter is given alike give the same.
inline std::vector<QVector<uint16_t>> TouWriterWords(const TTouSettings &Tou) {
  std::vector<QVector<uint16_t>> words;
  for (const TTouWrite &write : TouProgrammeWrites() + TouHolidayWrites()) words.push_back(TouWriteWords(write, Tou));
  return words;
}
