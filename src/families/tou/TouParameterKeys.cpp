/*
 * Builds the two lists of parameter-file keys and ties each key to its settings field and to the
 * check its value must pass. The lists are put together in file order from member pointers and
 * numbered groups of keys; CheckedAsTables then takes each key's check from the table rows of the
 * blocks the writers send. Both lists are built once, at their first call, and serve whichever
 * TTouSettings they are given.
 */
#include "families/tou/TouParameterKeys.h"

#include "families/tou/TouTables.h"
#include "families/tou/TouWriters.h"

#include <QHash>

namespace {

using T = TTouSettings;
using K = TParameterKeys<T>;
using S = TSettingRow<T>;

// A text key whose field Field reaches.
TParameterKey<T> TextKey(const QString &Key, std::function<QString &(T &)> Field) {
  // The address is taken from the settings handed in at each call, so the key holds no pointer
  // into one particular TTouSettings.
  return {Key, [Field = std::move(Field)](T &t) { return TParameterRef(&Field(t)); }, QString()};
}

// DayTime1_1 ... DayTime1_14, DayTime2_1 ... DayTime14_14: schedules outer, segments inner.
K DayTimeKeys() {
  K keys;
  // 14 schedules of 14 segments make 196 keys. The indexes are copied into each key's function,
  // which outlives the loop.
  for (size_t s = 0; s < kTouDaySchedules; ++s)
    for (size_t g = 0; g < kTouDaySegments; ++g)
      keys.push_back(TextKey(QStringLiteral("DayTime%1_%2").arg(s + 1).arg(g + 1),
                             [s, g](T &t) -> QString & { return t.DayTime[s][g]; }));
  return keys;
}

// Per table j: Year<j>Hiliday1 ... 30 numbered from 0, then YearSettings<j+1> and HolidayNum<j+1>.
K YearHolidayKeys() {
  K keys;
  // The number after "Year" starts at 0, the other two at 1: YearHolidays[0] is stored under
  // Year0Hiliday1 to Year0Hiliday30, YearSettings1 and HolidayNum1. TouHolidayYearSettings names
  // its rows the same way.
  for (size_t j = 0; j < kTouHolidayYears; ++j) {
    for (size_t h = 0; h < kTouHolidays; ++h)
      keys.push_back(TextKey(QStringLiteral("Year%1Hiliday%2").arg(j).arg(h + 1),
                             [j, h](T &t) -> QString & { return t.YearHolidays[j].Hiliday[h]; }));
    keys.push_back(TextKey(QStringLiteral("YearSettings%1").arg(j + 1),
                           [j](T &t) -> QString & { return t.YearHolidays[j].YearSettings; }));
    keys.push_back(TextKey(QStringLiteral("HolidayNum%1").arg(j + 1),
                           [j](T &t) -> QString & { return t.YearHolidays[j].HolidayNum; }));
  }
  return keys;
}

// Keys checked as the tables' rows convert them: a count within its
// register, an item of its list (or a code the meter held), a text of
// fields of a word each, a rule date.
K CheckedAsTables(K Keys) {
  // Gathered by key text from the rows, so that how a value converts is stated in one place, the
  // tables, and a file's value is held to the same limits as a written one.
  QHash<QString, TParameterCheck> checks;
  for (const QVector<TTouWrite> *writes : {&TouProgrammeWrites(), &TouHolidayWrites()})
    for (const TTouWrite &write : *writes)
      for (const S &row : TouTable(write.Block).Rows) checks.insert(row.Key, SettingParameterKey(row).Check);
  for (TParameterKey<T> &key : Keys) {
    // The key must match a row's key letter for letter, the final point of "YearTimeZoneNo."
    // included; a key added or renamed here needs the same change in TouTables.cpp.
    const auto check = checks.constFind(key.Key);
    Q_ASSERT(check != checks.constEnd());
    key.Check = *check;
  }
  return Keys;
}

} // namespace

const K &TouParameterKeys() {
  // The order of the groups is the order in the file; they add up to 11 + 12 + 30 + 196 + 27 + 320
  // = 596 keys.
  static const K keys = CheckedAsTables(JoinKeys<T>({
      {{"YearTimeZoneNo.", &T::YearTimeZoneNo},
       {"TariffNo.", &T::TariffNo},
       {"DailyNo.", &T::DailyNo},
       {"DailyMeterNo.", &T::DailyMeterNo},
       {"Weekend", &T::Weekend},
       {"WeekendNo.", &T::WeekendNo},
       {"SpecialDayNo.", &T::SpecialDayNo},
       {"TOUEnable", &T::TOUEnable},
       {"ResetInitialization", &T::ResetInitialization},
       {"BalanceType", &T::BalanceType},
       {"BalanceTime", &T::BalanceTime}},
      ElementKeys("TimeZone%1", &T::TimeZone),
      ElementKeys("OfficialHoliday%1", &T::OfficialHoliday),
      DayTimeKeys(),
      {{"DSTEnable", &T::DSTEnable},
       {"DSTFormat", &T::DSTFormat},
       {"DSTStartMonth1", &T::DSTStartMonth1},
       {"DSTStartDay1", &T::DSTStartDay1},
       {"DSTStartHour1", &T::DSTStartHour1},
       {"EditDSTStartMinute1", &T::EditDSTStartMinute1},
       {"DSTStartAjTime1", &T::DSTStartAjTime1},
       {"DSTEndMonth1", &T::DSTEndMonth1},
       {"DSTEndDay1", &T::DSTEndDay1},
       {"DSTEndHour1", &T::DSTEndHour1},
       {"DSTEndMinute1", &T::DSTEndMinute1},
       {"DSTEndAjTime1", &T::DSTEndAjTime1},
       {"DSTStartMonth2", &T::DSTStartMonth2},
       {"DSTStartWeek2", &T::DSTStartWeek2},
       {"DSTStartWeekNum2", &T::DSTStartWeekNum2},
       {"DSTStartHour2", &T::DSTStartHour2},
       {"DSTStartMinute2", &T::DSTStartMinute2},
       {"DSTStartAjTime2", &T::DSTStartAjTime2},
       {"DSTEndMonth2", &T::DSTEndMonth2},
       {"DSTEndWeek2", &T::DSTEndWeek2},
       {"DSTEndWeekNum2", &T::DSTEndWeekNum2},
       {"DSTEndHour2", &T::DSTEndHour2},
       {"DSTEndMinute2", &T::DSTEndMinute2},
       {"DSTEndAjTime2", &T::DSTEndAjTime2},
       {"HoliSetEnable", &T::HoliSetEnable},
       {"HolidayStartYear", &T::HolidayStartYear},
       {"HolidayEndYear", &T::HolidayEndYear}},
      YearHolidayKeys(),
  }));
  return keys;
}

// One rule's fields lie 50 keys apart: HolidayRules[0] is reached by the 1st, the 51st and the
// 101st key.
const K &TouHolidayRuleKeys() {
  using R = TTouHolidayRule;
  // Flat: all the dates, then all the codes, then all the schedules.
  static const K keys =
      CheckedAsTables(JoinKeys<T>({RecordKeys<T>("ActualDate%1", &T::HolidayRules, {{"", &R::ActualDate}}),
                                   RecordKeys<T>("HolidayCode%1", &T::HolidayRules, {{"", &R::HolidayCode}}),
                                   RecordKeys<T>("Sched%1", &T::HolidayRules, {{"", &R::Sched}})}));
  return keys;
}
