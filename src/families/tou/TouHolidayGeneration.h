#pragma once
// The ten-year holiday tables made from the 50 holiday-code rules: for each
// year from the start year to the end year, the rules' holidays in rule
// order as "MM-DD S" (S the day schedule, 1 to 14). A rule counts from its
// own year: code 0 gives one holiday in that year, codes 1 to 6 one in that
// year and in each following year, moved by the code (2 the first Sunday on
// or after the date, 3 the first Monday, 4 the first Thursday, 5 a Sunday to
// Monday, 6 a Saturday to Friday and a Sunday to Monday). A year holds 30
// holidays: a rule that reaches a full year stops there, and the full years
// are named. The run stops at its first failure, the tables it had made
// then unused: a year or date that is no integer, a moved date that does
// not exist, a span of more than ten years (ten slots hold ten years) or a
// rule without a code or schedule.
#include "families/tou/TouSettings.h"

#include <QString>
#include <QStringList>

#include <array>

inline const QString STouInvalidDateEncode = QStringLiteral("Invalid argument to date encode");
// The full years' message of each family (%1: the years joined by ", ").
inline const QString STouFullYearsVQT = QStringLiteral("In %1, the extra holiday schedules is invalid");
inline const QString STouFullYearsSJ = QStringLiteral("In %1,the extra holiday schedules is invalid");

struct TTouHolidayGeneration {
  enum class TFailure {
    None,
    Error,       // a conversion or date error: an "Error" box with Message
    SpanTooLong, // "The scope of Holiday-setting is more than 10!" under "Confirm"
    RuleWithoutCode, // "The HolidayCode and SchedNum should not be null, please set the code." under "Confirm"
  };
  std::array<QString, kTouHolidayYears> YearTexts;  // "0" for a slot outside the span
  std::array<int, kTouHolidayYears> HolidayCounts{};
  std::array<std::array<QString, kTouHolidays>, kTouHolidayYears> HolidayEntries; // "00-00 00" when unused
  // The years whose table became full, in the order they filled.
  QStringList FullYears;
  TFailure Failure = TFailure::None;
  QString Message; // the failure's text

  TTouHolidayGeneration();
};

// The tables of Rules from StartYear to EndYear (decimal texts; the end year is read first).
TTouHolidayGeneration GenerateTouHolidays(const std::array<TTouHolidayRule, kTouHolidayRules> &Rules,
                                          const QString &StartYear, const QString &EndYear);
