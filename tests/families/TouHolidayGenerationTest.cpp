// The ten-year holiday tables made from holiday-code rules, one table of
// cases: each code's move over the years, rules outside the span, a full
// year, and each failure with the tables left unused.
#include "families/tou/TouHolidayGeneration.h"
#include "families/tou/cstTou.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TGenFailure = TTouHolidayGeneration::TFailure;

// The size of Years is also the number of slots expected to be in use, so a year without holidays
// needs an empty list of its own. For a case with a Failure only Failure and Message are compared,
// and Years is left empty.
struct TGenerationCase {
  const char *Name;
  std::vector<TTouHolidayRule> Rules; // rows 1 on; the other rows are dated before any span
  const char *Start;
  const char *End;
  std::vector<QStringList> Years;     // the entries of slots 1 on; the slots after them empty
  QStringList FullYears = {};
  TGenFailure Failure = TGenFailure::None;
  QString Message = {};
};

// The schedule is counted from 0 here and from 1 in the generated entry, so the default 2 appears
// as "3" and 13 as "14".
TTouHolidayRule GenRule(const char *Date, int Code, int Sched = 2) { return {QString::fromLatin1(Date), Code, Sched}; }

// Makes 32 rules of which 2014 can take thirty. The yearly rule comes last: it gets its place in
// 2013, finds 2014 full, and is not expected in 2015 either.
std::vector<TTouHolidayRule> ThirtyOneIn2014() {
  std::vector<TTouHolidayRule> rules;
  for (int day = 1; day <= 31; ++day) rules.push_back(GenRule(qPrintable(QString::asprintf("01/%02d/2014", day)), 0));
  rules.push_back(GenRule("12/25/2013", 1, 0));
  return rules;
}
// The thirty-first of January is the first entry that no longer fits.
QStringList FirstThirtyOf2014() {
  QStringList entries;
  for (int day = 1; day <= 30; ++day) entries << QString::asprintf("01-%02d 3", day);
  return entries;
}

// Codes 2, 3 and 4 move to the Sunday, Monday or Thursday on or after the date: July 4, 2016 is a
// Monday, so code 3 keeps it and code 2 gives 07-10. Code 5 moves a Sunday to Monday, code 6 a
// Saturday to Friday. A moved entry stays in its rule's year, even as 01-05 or 12-31. Code 1
// repeats the text unchecked, so February 29 passes in 2013, where code 5 needs a real date and
// fails. Both end years count: 2000 to 2009 is ten, 2000 to 2010 too long.
const TGenerationCase kGenerationCases[] = {
    {"FirstSunday", {GenRule("07/04/2013", 2)}, "2013", "2016", {{"07-07 3"}, {"07-06 3"}, {"07-05 3"}, {"07-10 3"}}},
    {"FirstMonday", {GenRule("07/04/2013", 3)}, "2013", "2016", {{"07-08 3"}, {"07-07 3"}, {"07-06 3"}, {"07-04 3"}}},
    {"FirstThursday", {GenRule("07/04/2013", 4)}, "2013", "2016", {{"07-04 3"}, {"07-10 3"}, {"07-09 3"}, {"07-07 3"}}},
    {"SaturdayToFriday", {GenRule("07/04/2015", 6)}, "2015", "2015", {{"07-03 3"}}},
    {"SundayToMonday", {GenRule("07/04/2021", 5)}, "2021", "2021", {{"07-05 3"}}},
    {"OnceOnly", {GenRule("07/04/2013", 0)}, "2013", "2015", {{"07-04 3"}, {}, {}}},
    {"EveryYear", {GenRule("7/4/2013", 1, 13)}, "2013", "2015", {{"07-04 14"}, {"07-04 14"}, {"07-04 14"}}},
    // The dialog's other separators before the four-digit year.
    {"DashesBeforeTheYear", {GenRule("07-04-2013", 1)}, "2013", "2014", {{"07-04 3"}, {"07-04 3"}}},
    {"ColonsBeforeTheYear", {GenRule("7:4:2013", 2)}, "2013", "2013", {{"07-07 3"}}},
    {"BlanksBeforeTheYear", {GenRule("07 04 2013", 0)}, "2013", "2014", {{"07-04 3"}, {}}},
    {"IntoNextJanuary", {GenRule("12/31/2013", 2)}, "2013", "2013", {{"01-05 3"}}},
    {"BackIntoDecember", {GenRule("01/01/2011", 6)}, "2011", "2011", {{"12-31 3"}}},
    {"LeapDayMovedInAPlainYear", {GenRule("02/29/2012", 5)}, "2012", "2014", {}, {}, TGenFailure::Error,
     STouInvalidDateEncode},
    {"LeapDayKeptAsText", {GenRule("02/29/2012", 1)}, "2012", "2014", {{"02-29 3"}, {"02-29 3"}, {"02-29 3"}}},
    {"BeforeTheStartYear", {GenRule("12/25/2010", 1)}, "2013", "2022", {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
    {"FromItsOwnYear", {GenRule("12/25/2016", 1, 0)}, "2013", "2022",
     {{}, {}, {}, {"12-25 1"}, {"12-25 1"}, {"12-25 1"}, {"12-25 1"}, {"12-25 1"}, {"12-25 1"}, {"12-25 1"}}},
    {"TwoDigitYear", {GenRule("07/04/13", 1)}, "2013", "2014", {{}, {}}},
    {"ThirtyOneRulesInOneYear", ThirtyOneIn2014(), "2013", "2015", {{"12-25 1"}, FirstThirtyOf2014(), {}}, {"2014"}},
    {"EndBeforeStart", {GenRule("07/04/2013", 1)}, "2014", "2013", {}},
    {"EmptyDate", {GenRule("", 1)}, "2013", "2014", {}, {}, TGenFailure::Error, "'' is not a valid integer value"},
    {"EmptyYear", {GenRule("07/04/2013", 1)}, "", "2014", {}, {}, TGenFailure::Error,
     "'' is not a valid integer value"},
    {"RuleWithoutCode", {GenRule("07/04/2013", 1), GenRule("01/01/1999", -1)}, "2013", "2014", {}, {},
     TGenFailure::RuleWithoutCode, STouHolidayCodeMissing},
    {"RuleWithoutSchedule", {GenRule("07/04/2013", 1, -1)}, "2013", "2014", {}, {}, TGenFailure::RuleWithoutCode,
     STouHolidayCodeMissing},
    {"ElevenYears", {GenRule("07/04/2013", 1)}, "2000", "2010", {}, {}, TGenFailure::SpanTooLong,
     STouHolidaySpanTooLong},
    {"TenYears", {GenRule("07/04/2000", 0)}, "2000", "2009", {{"07-04 3"}, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
};

class TouHolidayGeneration : public testing::TestWithParam<TGenerationCase> {};

TEST_P(TouHolidayGeneration, MakesTheYearsTablesOrStopsAtTheFirstFailure) {
  const TGenerationCase &c = GetParam();
  std::array<TTouHolidayRule, kTouHolidayRules> rules;
  // The filler rows carry code 0 and schedule 0 because -1 in either one stops the generation,
  // even for a rule dated before the span.
  rules.fill(GenRule("01/01/1999", 0, 0));
  for (size_t r = 0; r < c.Rules.size(); ++r) rules[r] = c.Rules[r];
  const TTouHolidayGeneration made = GenerateTouHolidays(rules, c.Start, c.End);
  EXPECT_EQ(made.Failure, c.Failure);
  EXPECT_EQ(made.Message, c.Message);
  // After a failure the tables hold nothing to rely on, so they are not compared.
  if (c.Failure != TGenFailure::None) return;
  EXPECT_EQ(made.FullYears, c.FullYears);
  for (int slot = 0; slot < kTouHolidayYears; ++slot) {
    // Slots past the last year must read "0" with no holidays. When the end year lies before the
    // start year, that holds for every slot, and it is not a failure.
    const bool used = slot < int(c.Years.size());
    const QStringList expected = used ? c.Years[size_t(slot)] : QStringList();
    EXPECT_EQ(made.YearTexts[size_t(slot)], used ? QString::number(QString(c.Start).toInt() + slot) : "0") << slot;
    EXPECT_EQ(made.HolidayCounts[size_t(slot)], expected.size()) << slot;
    for (int k = 0; k < kTouHolidays; ++k)
      EXPECT_EQ(made.HolidayEntries[size_t(slot)][size_t(k)], k < expected.size() ? expected[k] : "00-00 00")
          << slot << " " << k;
  }
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TouHolidayGeneration, testing::ValuesIn(kGenerationCases),
                         [](const testing::TestParamInfo<TGenerationCase> &Info) { return Info.param.Name; });

} // namespace
