// The texts and names of log files: categories chosen by the items, time
// stamps and numbers in the user's locale, CSV quoting, channel headers, set
// and template names, and where a set's duration ends.
#include "support/LogPrinters.h"
#include "logging/LogCategories.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "shell/glbMain.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Pins another locale for the life of the object.
class LocaleScope {
public:
  // previous_ is initialised before the body runs, and a default-constructed QLocale copies the
  // default then in force, so the destructor puts back the locale that was active before this
  // object. Nested scopes unwind correctly because locals are destroyed in reverse order.
  explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

private:
  QLocale previous_;
};

// The empty braces set every item to false first, so a case lists just the items it switches on.
TLogItems Items(std::initializer_list<int> set) {
  TLogItems items{};
  for (const int item : set) items[item] = true;
  return items;
}

TEST(LogCategories, ItemsChooseTheCategoriesInTheirFixedOrder) {
  struct Case {
    const char *name;
    TLogItems items;
    QList<int> categories;
  };
  const Case cases[] = {
      {"none", Items({}), {}},
      {"real-time and energy", Items({liRealTime, liEnergy}), {lcRealTime, lcEnergy}},
      {"spectrum without 32nd order", Items({liSpectrum}), {lcVHS, lcIHS}},
      {"32nd order alone writes nothing", Items({liSpectrum32}), {}},
      {"both spectrum items", Items({liSpectrum, liSpectrum32}), {lcVHS, lcIHS, lcVHS32, lcIHS32}},
      {"inputs and phase angles", Items({liPulseInput, liCounter, liAnalogInput, liPhaseAngle}),
       {lcPulseInput, lcCounter, lcAnalogInput, lcPhaseAngle}},
  };
  for (const Case &c : cases) {
    const TLogCategorySet set = EnabledCategories(c.items);
    QList<int> categories;
    // Walks the category indices upward, so a case must list its expected categories in ascending
    // order of their constants, whatever order its items are given in.
    for (int i = 0; i < kLogCategoryCount; ++i)
      if (set[i]) categories << i;
    EXPECT_EQ(categories, c.categories) << c.name;
  }
  EXPECT_EQ(LogCategory(lcEnergyTou), "Energy(TOU)");
  EXPECT_EQ(LogCategory(lcIHS32), "IHS32");
}

// Only an exact 0:00:00 loses its time part; one second later the text is back to "12:00:01 AM".
// The expected texts need a US English default locale when the test begins.
TEST(LogText, TimeStampsInTheUsersFormatsMidnightAsDateAlone) {
  EXPECT_EQ(LogTimeText(QDateTime(QDate(2024, 1, 5), QTime(13, 4, 5))), "1/5/2024 1:04:05 PM");
  EXPECT_EQ(LogTimeText(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), "1/5/2024");
  EXPECT_EQ(LogTimeText(QDateTime(QDate(2024, 1, 5), QTime(0, 0, 1))), "1/5/2024 12:00:01 AM");
}

// Numbers keep at most 15 significant digits: 0.1 + 0.2, stored as 0.30000000000000004, becomes
// "0.3", and 123456789012345678 rounds to 1.23456789012346E+17. 1234567 shows that no group
// separators are inserted in either locale.
TEST(LogText, NumbersInGeneralFormatWithTheUsersDecimalSeparator) {
  const struct {
    double value;
    const char *english;
    const char *german;
  } cases[] = {
      {230.5, "230.5", "230,5"},         {1234567, "1234567", "1234567"}, {0.1 + 0.2, "0.3", "0,3"},
      {-0.001, "-0.001", "-0,001"},      {123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17"},
      {0, "0", "0"},
  };
  for (const auto &c : cases) EXPECT_EQ(LogNumberText(c.value), c.english) << c.english;
  // Stays in force to the end of the test, so the English expectations have to be checked before
  // it.
  const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
  for (const auto &c : cases) EXPECT_EQ(LogNumberText(c.value), c.german) << c.german;
}

// A quote inside a field is doubled and the whole field wrapped, so 12" pipe becomes "12"" pipe".
// An empty text stays empty rather than turning into a pair of quotes.
TEST(LogText, CsvFieldsWithSeparatorQuoteOrLineBreakAreQuoted) {
  const struct {
    const char *text;
    const char *quoted;
  } cases[] = {
      {"230.5", "230.5"},
      {"230,5", "\"230,5\""},
      {"Water, cold", "\"Water, cold\""},
      {"12\" pipe", "\"12\"\" pipe\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(CsvQuote(c.text), c.quoted) << c.text;
  EXPECT_EQ(LogField("230,5", lfText), "230,5") << "Text files quote nothing";
}

// With false as the second argument the values are left out but their separators stay: two values
// give two tabs or two commas after the time, so the columns still line up with the header.
TEST(LogText, RecordLinesKeepOneFieldPerValueInBothFormats) {
  const QDateTime time(QDate(2024, 3, 1), QTime(8, 15, 0));
  const QVector<double> values{230.5, 1.25};
  EXPECT_EQ(TLogRecordFormat(time, lfText).Line(values, true), "3/1/2024 8:15:00 AM\t230.5\t1.25");
  EXPECT_EQ(TLogRecordFormat(time, lfText).Line(values, false), "3/1/2024 8:15:00 AM\t\t");
  EXPECT_EQ(TLogRecordFormat(time, lfCsv).Line(values, false), "3/1/2024 8:15:00 AM,,");
  const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TLogRecordFormat(time, lfCsv).Line(values, true), "01.03.2024 08:15:00,\"230,5\",\"1,25\"")
      << "a comma decimal separator never splits a CSV field";
  EXPECT_EQ(TLogRecordFormat(time, lfText).Line(values, true), "01.03.2024 08:15:00\t230,5\t1,25");
}

// Choice 0 writes the bare name and 1 adds the unit in brackets, without brackets when the unit is
// empty. Any other tested choice leaves "Time" alone. A channel with an empty name is headed
// "Unused" even if it has a unit, as "m3" shows, and so keeps its column.
TEST(LogText, ChannelHeadersByColumnNameChoice) {
  const QVector<TLogChannel> channels{{"Energy", "kWh"}, {"Water, cold", ""}, {"", "m3"}};
  const struct {
    int columnName;
    int format;
    const char *header;
  } cases[] = {
      {0, lfText, "Time\tEnergy\tWater, cold\tUnused"},
      {1, lfText, "Time\tEnergy(kWh)\tWater, cold\tUnused"},
      {0, lfCsv, "Time,Energy,\"Water, cold\",Unused"},
      {1, lfCsv, "Time,Energy(kWh),\"Water, cold\",Unused"},
      {2, lfCsv, "Time"},
      {-1, lfText, "Time"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(LogChannelHeader(channels, c.columnName, c.format), c.header) << c.columnName << " " << c.format;
  EXPECT_EQ(LogChannelHeader({{"Flow, hot", "m3/h"}}, 1, lfCsv), "Time,\"Flow, hot(m3/h)\"")
      << "quoted together with its unit";
}

TEST(LogFileNames, SetAndTemplateNames) {
  SetAppDirForTests(TestDir());
  const TLogSetName set = LogSetName("/logs", "Boiler (Test meter,COM4,1)", "20240105");
  EXPECT_EQ(set.File(lcRealTime, LogFileExtension(lfText)), "/logs/Boiler (Test meter,COM4,1).20240105.Real-Time.txt");
  EXPECT_EQ(set.File(lcEnergyTou, LogFileExtension(lfCsv)), "/logs/Boiler (Test meter,COM4,1).20240105.Energy(TOU).csv");
  // Templates are looked up in TMPL under the application folder, and their extension is that of
  // the log format with a "t" appended.
  EXPECT_EQ(LogTemplateFile("Mon_Kelvro", lcVHS32, lfCsv), TestDir() + "/TMPL/Mon_Kelvro.VHS32.csvt");
  EXPECT_EQ(LogTemplateFile("Mon_Kelvro", lcPhaseAngle, lfText), TestDir() + "/TMPL/Mon_Kelvro.PhaseAngle.txtt");
  EXPECT_EQ(LogFileDate(QDateTime(QDate(2024, 1, 5), QTime(23, 59))), "20240105");
}

TEST(LogFileNames, NoLogNameLeadsOutOfItsFolder) {
  const QString folder = TestDir() + "/logs";
  for (const QString name : {"../../escape", "..\\..\\escape", "/etc/passwd", "a:b|c\x01", "..", "sub/dir"}) {
    const QString file = LogSetName(folder, name, "20240105").File(lcRealTime, ".txt");
    // Compares the folder part of the finished path, so a separator surviving from the name would
    // show: "sub/dir" taken as it stands would end in logs/sub. The files need not exist for this.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(folder).absolutePath()) << name.toStdString();
  }
}

// Choice 0 ends at the next Monday and 1 at the first of the next month. From 2 to 46 the end is
// the start date plus the choice less one day, at midnight: 3 from 28 February 2024 adds two days
// and, over the leap day, gives 1 March. The start day counts as a whole day however late logging
// began.
TEST(LogFileNames, DurationEndsAtMidnightOfItsLastDay) {
  const struct {
    int monDays;
    QDateTime start;
    QDateTime end;
  } cases[] = {
      {0, {QDate(2024, 1, 7), QTime(22, 0)}, {QDate(2024, 1, 8), QTime(0, 0)}},  // Sunday: the next day
      {0, {QDate(2024, 1, 8), QTime(0, 0)}, {QDate(2024, 1, 15), QTime(0, 0)}}, // Monday: the next Monday
      {0, {QDate(2024, 1, 8), QTime(23, 59)}, {QDate(2024, 1, 15), QTime(0, 0)}},
      {0, {QDate(2024, 1, 10), QTime(12, 0)}, {QDate(2024, 1, 15), QTime(0, 0)}},
      {1, {QDate(2024, 1, 31), QTime(12, 0)}, {QDate(2024, 2, 1), QTime(0, 0)}},
      {1, {QDate(2024, 12, 1), QTime(0, 0)}, {QDate(2025, 1, 1), QTime(0, 0)}},
      {2, {QDate(2024, 2, 28), QTime(18, 0)}, {QDate(2024, 2, 29), QTime(0, 0)}}, // "1 Day"
      {3, {QDate(2024, 2, 28), QTime(18, 0)}, {QDate(2024, 3, 1), QTime(0, 0)}},  // "2 Days"
      {46, {QDate(2024, 1, 1), QTime(9, 0)}, {QDate(2024, 2, 15), QTime(0, 0)}},  // "45 Days"
  };
  for (const auto &c : cases) {
    EXPECT_EQ(LogPeriodEnd(c.monDays, c.start), c.end) << c.monDays << " " << c.start.toString().toStdString();
    // The end itself is already outside the period: one second earlier it still runs, at the exact
    // midnight it is over.
    EXPECT_FALSE(LogPeriodEnded(c.monDays, c.start, c.end.addSecs(-1)));
    EXPECT_TRUE(LogPeriodEnded(c.monDays, c.start, c.end));
  }
  // Values just outside 0 to 46 on both sides mean no end at all, so even 75 years later the
  // period has not ended.
  for (const int never : {-1, 47, 100})
    EXPECT_FALSE(LogPeriodEnded(never, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 1, 1), QTime(0, 0))));
}

} // namespace
