/*
 * Expands the holiday-code rules into one table of dated entries per year. GenerateTouHolidays
 * packs the rule dates, checks the span, names the years and then walks rule by rule over the year
 * slots; TouHolidayDay makes each entry's date with the move TouDaysMoved gives. An exception on
 * the way is caught there and becomes the result's Error failure.
 */
#include "families/tou/TouHolidayGeneration.h"

#include "families/common/TouTexts.h"
#include "families/tou/cstTou.h"
#include "platform/SysUtils.h"

#include <QDate>

#include <stdexcept>

namespace {

const QString kTouEmptyEntry = QStringLiteral("00-00 00");

enum TTouHolidayCode { OnceOnly = 0, SameDate = 1, NextSunday = 2, NextMonday = 3, NextThursday = 4,
                       SundayToMonday = 5, WeekendToWeekday = 6 };

// The days Code moves a date that falls on Weekday (Monday 1 to Sunday 7).
int TouDaysMoved(int Code, int Weekday) {
  switch (Code) {
  // Sunday is 7, so a Wednesday (3) moves 7 - 3 = 4 days and a Sunday stays.
  case NextSunday: return 7 - Weekday;
  case NextMonday: return Weekday == 1 ? 0 : 8 - Weekday;
  // A Friday (5) is past its week's Thursday, so it moves 11 - 5 = 6 days to the next one.
  case NextThursday: return Weekday <= 4 ? 4 - Weekday : 11 - Weekday;
  case SundayToMonday: return Weekday == 7 ? 1 : 0;
  case WeekendToWeekday: return Weekday == 6 ? -1 : Weekday == 7 ? 1 : 0;
  default: return 0;
  }
}

// "MM-DD" of a rule's packed date ("MMDDYYYY") in Year under Code.
QString TouHolidayDay(const QString &Packed, int Code, int Year) {
  if (Code == OnceOnly || Code == SameDate) return Packed.mid(0, 2) + QLatin1Char('-') + Packed.mid(2, 2);
  // The moving codes need a real date for its weekday, so 29 February fails here in a year without
  // one; codes 0 and 1 copied the digits above with no such check.
  const QDate date(Year, TextToInt(Packed.mid(0, 2)), TextToInt(Packed.mid(2, 2)));
  if (!date.isValid()) throw EConvertError(STouInvalidDateEncode);
  const QString text = DateToDateText(date.addDays(TouDaysMoved(Code, date.dayOfWeek())));
  return text.mid(0, 2) + QLatin1Char('-') + text.mid(3, 2);
}

} // namespace

TTouHolidayGeneration::TTouHolidayGeneration() {
  YearTexts.fill(QStringLiteral("0"));
  for (auto &year : HolidayEntries) year.fill(kTouEmptyEntry);
}

TTouHolidayGeneration GenerateTouHolidays(const std::array<TTouHolidayRule, kTouHolidayRules> &Rules,
                                          const QString &StartYear, const QString &EndYear) {
  using F = TTouHolidayGeneration::TFailure;
  TTouHolidayGeneration made;
  try {
    std::array<QString, kTouHolidayRules> packed;
    for (int r = 0; r < kTouHolidayRules; ++r) packed[size_t(r)] = PackRuleDateFields(Rules[size_t(r)].ActualDate);
    const int end = TextToInt(EndYear);
    const int start = TextToInt(StartYear);
    if (end - start + 1 > kTouHolidayYears) {
      made.Failure = F::SpanTooLong;
      made.Message = STouHolidaySpanTooLong;
      return made;
    }
    // An end year before the start year gives no slots: the tables stay empty and the span is no
    // failure.
    const int years = std::max(0, end - start + 1);
    for (int c = 0; c < years; ++c) made.YearTexts[size_t(c)] = QString::number(start + c);
    for (int r = 0; r < kTouHolidayRules; ++r) {
      const TTouHolidayRule &rule = Rules[size_t(r)];
      int year = TextToInt(packed[size_t(r)].mid(4, 4));
      // Only the slots of the span hold a year a rule can meet.
      for (int slot = 0; slot < years; ++slot) {
        int &count = made.HolidayCounts[size_t(slot)];
        if (year != start + slot || count >= kTouHolidays || rule.HolidayCode < 0) continue;
        made.HolidayEntries[size_t(slot)][size_t(count)] =
            TouHolidayDay(packed[size_t(r)], rule.HolidayCode, year) + QLatin1Char(' ') + QString::number(rule.Sched + 1);
        if (++count == kTouHolidays) made.FullYears << made.YearTexts[size_t(slot)];
        // The rule's year advances only after an entry: a rule of 2026 in a span from 2025 skips
        // slot 0 and starts at slot 1. At a full year it stays behind, so no later slot matches
        // it.
        if (rule.HolidayCode != OnceOnly) ++year;
      }
    }
    // Checked last, so a date that cannot be converted is reported before a missing code.
    for (const TTouHolidayRule &rule : Rules)
      if (rule.HolidayCode < 0 || rule.Sched < 0) {
        made.Failure = F::RuleWithoutCode;
        made.Message = STouHolidayCodeMissing;
        return made;
      }
  } catch (const std::exception &e) {
    made.Failure = F::Error;
    made.Message = QString::fromUtf8(e.what());
  }
  return made;
}
