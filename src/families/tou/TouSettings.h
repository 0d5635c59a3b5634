#pragma once
// The time-of-use settings of a meter with tariffs (the VQT edition of the
// VQ family and the SJ family), as the time-of-use and holiday pages show
// and edit them: counts and switches, seasons, holidays, day schedules,
// daylight saving in its two formats, the ten-year holiday tables and the
// 50 holiday-code rules they are made from. Texts hold what a page shows
// ("MM-DD ID", "HH:MM ID", "DD HH:MM:SS", "MM/DD/YYYY"), codes and choices
// are item indexes, switches Booleans. Fields follow the keys of the
// parameter file in order, a key's final point dropped (YearTimeZoneNo).
#include <QString>

#include <array>

inline constexpr int kTouSeasons = 12;
inline constexpr int kTouHolidays = 30;
inline constexpr int kTouDaySchedules = 14;
inline constexpr int kTouDaySegments = 14;
inline constexpr int kTouHolidayYears = 10;
inline constexpr int kTouHolidayRules = 50;

// One table of the ten-year holidays: its holidays, its year and how many it holds.
struct TTouYearHolidays {
  std::array<QString, kTouHolidays> Hiliday; // "MM-DD ID"
  QString YearSettings;
  QString HolidayNum;
};

// One holiday-code rule: its date, its code (0 to 6) and the day schedule
// (0 to 13; -1 for none) of the holidays it makes.
struct TTouHolidayRule {
  QString ActualDate; // "MM/DD/YYYY"
  int HolidayCode = 0;
  int Sched = 0;
};

struct TTouSettings {
  QString YearTimeZoneNo;
  QString TariffNo;
  QString DailyNo;
  QString DailyMeterNo;
  QString Weekend;
  QString WeekendNo;
  QString SpecialDayNo;
  int TOUEnable = 0; // a flag word, kept as read
  int ResetInitialization = 0; // a flag word, kept as read
  int BalanceType = 0; // 0 end of month, 1 assigned; -1 neither chosen; another word as the meter held it
  QString BalanceTime; // "DD HH:MM:SS"
  std::array<QString, kTouSeasons> TimeZone;         // "MM-DD ID"
  std::array<QString, kTouHolidays> OfficialHoliday; // "MM-DD ID"
  // DayTime[s][k]: segment k of day schedule s, "HH:MM ID".
  std::array<std::array<QString, kTouDaySegments>, kTouDaySchedules> DayTime;

  // Daylight saving: format 1 by dates, format 2 by a weekday of a week of the month.
  int DSTEnable = 0; // a flag word, kept as read
  int DSTFormat = 0;
  int DSTStartMonth1 = 0; // 0 January to 11 December
  QString DSTStartDay1;
  QString DSTStartHour1;
  QString EditDSTStartMinute1;
  QString DSTStartAjTime1;
  int DSTEndMonth1 = 0;
  QString DSTEndDay1;
  QString DSTEndHour1;
  QString DSTEndMinute1;
  QString DSTEndAjTime1;
  int DSTStartMonth2 = 0;
  int DSTStartWeek2 = 0;    // 0 Sunday to 6 Saturday
  int DSTStartWeekNum2 = 0; // 0 first to 4 fifth
  QString DSTStartHour2;
  QString DSTStartMinute2;
  QString DSTStartAjTime2;
  int DSTEndMonth2 = 0;
  int DSTEndWeek2 = 0;
  int DSTEndWeekNum2 = 0;
  QString DSTEndHour2;
  QString DSTEndMinute2;
  QString DSTEndAjTime2;

  // The ten-year holidays.
  int HoliSetEnable = 0; // a flag word, kept as read
  QString HolidayStartYear;
  QString HolidayEndYear;
  std::array<TTouYearHolidays, kTouHolidayYears> YearHolidays;

  // The holiday-code rules the ten-year tables are generated from.
  std::array<TTouHolidayRule, kTouHolidayRules> HolidayRules;
};
