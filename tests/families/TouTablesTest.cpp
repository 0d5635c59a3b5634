// The time-of-use, daylight-saving and holiday blocks as the shared tables
// decode them, at the VQT's registers and at the SJ meters' (0x7000 lower,
// rules at 0xF600), the words the tables build from the texts again, and
// the VQT window's decoding of its replies.
#include "families/sj/KelvroSJRegisters.h"
#include "families/tou/TouParameterKeys.h"
#include "families/tou/TouTables.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

using TouTablesK = TTouBlockKind;

// A family with tariffs as its map and decoder see a time-of-use block.
struct Family {
  // Goes into failure messages, and the test of foreign replies compares it with "VQT" to choose
  // the register map, so renaming it there changes which map is asked.
  const char *Name;
  // The read of Block on the family's time-of-use model.
  std::function<std::optional<TRegisterRead>(TTouBlock)> Read;
  // The time-of-use block the family's map names a reply of Count words at Start, if any.
  std::function<std::optional<TTouBlock>(uint16_t Start, int Count)> BlockAt;
  // What the window's decoding makes of a reply of Values at Start: false for no time-of-use block.
  std::function<bool(uint16_t Start, const QVector<uint16_t> &Values, TTouSettings &, QString &, bool &)> Decode;
};
// Map and Places are captured by reference in functions that outlive this call, so both must live
// as long as the Family; a temporary passed here would dangle. Model is copied.
template <typename TMap, typename TBlock>
Family FamilyOf(const char *Name, const TMap &Map, const TTouPlaces<TBlock> &Places, int Model) {
  // Looks a reply up by start, count and model, and keeps just the family's own block value. The
  // lambdas below hold copies of this one, since it is a local.
  const auto match = [&Map, Model](uint16_t Start, int Count) {
    const auto found = Map.Match(kReadHoldingRegisters, Start, Count, Model);
    return found ? std::optional<TBlock>(found->Block) : std::nullopt;
  };
  // Aggregate initialisation goes by position, so the functions must stay in the order Read,
  // BlockAt, Decode.
  return {Name, [&Map, &Places, Model](TTouBlock Block) { return Map.Read(Places.Of(Block), Model); },
          [&Places, match](uint16_t Start, int Count) {
            // The map also holds blocks that have nothing to do with time of use, such as
            // Identity, so a match still has to be translated by KindOf.
            const auto block = match(Start, Count);
            return block ? Places.KindOf(*block) : std::nullopt;
          },
          [&Places, match](uint16_t Start, const QVector<uint16_t> &Values, TTouSettings &Tou, QString &Fault,
                           bool &Rules) {
            // The count is the size of the reply itself. Without a match the && stops before
            // DecodeTouBlockOf, and the settings, the fault text and the rules flag stay as they
            // were.
            const auto block = match(Start, int(Values.size()));
            return block && DecodeTouBlockOf(Places, *block, Values, Tou, Fault, Rules);
          }};
}
// Built on first use: the maps are built on first use too, after the gates their rows copy.
const std::array<Family, 2> &Families() {
  // The order matters: the tests take index 0 for the VQT and index 1 for the SJ meters.
  static const std::array<Family, 2> families{FamilyOf("VQT", KelvroVQMap(), kKelvroVQTou, vqVQT),
                                              FamilyOf("SJ", KelvroSJMap(), kKelvroSJTou, sjKelvroSJ)};
  return families;
}

// A reply of Block where the family reads it, with Words put at its start, the rest 0, as its window decodes it.
TTouSettings Decoded(const Family &F, TTouBlock Block, const QVector<uint16_t> &Words) {
  // Start and count come from the family's own read, so one list of words serves both families and
  // the reply has the count the map expects.
  const std::optional<TRegisterRead> read = F.Read(Block);
  TTouSettings tou;
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and empty settings go back.
  if (!read) {
    ADD_FAILURE() << "no read of " << int(Block.Kind);
    return tou;
  }
  // Words may be shorter than the block but not longer, as the copy does not check the end. Three
  // season words, for instance, leave the other 33 at 0.
  QVector<uint16_t> values(read->Count, 0);
  std::copy(Words.begin(), Words.end(), values.begin());
  QString fault;
  bool rules = false;
  if (!F.Decode(read->Start, values, tou, fault, rules)) ADD_FAILURE() << "no block at " << read->Start;
  return tou;
}

TEST(TouBlocks, WhereEachFamilysBlocksLie) {
  struct At {
    uint16_t Start, Count;
  };
  struct Case {
    TTouBlock Block;
    At VQT, SJ;
  };
  // The first block of a series is one word longer than the step to the next. Day schedules lie 42
  // words apart, so the 43 words from 0x7844 end on 0x786E, where the second schedule starts, and
  // the last starts at 0x7844 + 13 * 42 = 0x7A66. Holiday years step by 92 in the same way: 0x7B00
  // + 9 * 92 = 0x7E3C.
  const Case cases[] = {
      {{TouTablesK::DaylightSaving}, {0x7700, 24}, {0x0700, 24}},  {{TouTablesK::Parameters}, {0x7800, 15}, {0x0800, 15}},
      {{TouTablesK::Seasons}, {0x7820, 36}, {0x0820, 36}},         {{TouTablesK::DaySchedule, 0}, {0x7844, 43}, {0x0844, 43}},
      {{TouTablesK::DaySchedule, 1}, {0x786E, 42}, {0x086E, 42}},  {{TouTablesK::DaySchedule, 13}, {0x7A66, 42}, {0x0A66, 42}},
      {{TouTablesK::Holidays1}, {0x7A90, 46}, {0x0A90, 46}},       {{TouTablesK::Holidays2}, {0x7ABD, 45}, {0x0ABD, 45}},
      {{TouTablesK::TenYearHolidays}, {0x7AEA, 3}, {0x0AEA, 3}},   {{TouTablesK::HolidayYear, 0}, {0x7B00, 93}, {0x0B00, 93}},
      {{TouTablesK::HolidayYear, 9}, {0x7E3C, 92}, {0x0E3C, 92}},  {{TouTablesK::RuleDates}, {0xF700, 100}, {0xF600, 100}},
      {{TouTablesK::RuleSchedules}, {0xF764, 50}, {0xF664, 50}},
  };
  for (const Case &c : cases) {
    // Same order as Families(), so k picks the family and its expected place together.
    const At at[] = {c.VQT, c.SJ};
    for (int k = 0; k < 2; ++k) {
      const Family &f = Families()[size_t(k)];
      SCOPED_TRACE(testing::Message() << f.Name << " " << int(c.Block.Kind) << " " << c.Block.Index);
      const std::optional<TRegisterRead> read = f.Read(c.Block);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->Start, at[k].Start);
      EXPECT_EQ(read->Count, at[k].Count);
      EXPECT_EQ(f.BlockAt(at[k].Start, at[k].Count), c.Block);
    }
  }
  // Every block is read where it lies and known again by the block its map names.
  for (const Family &f : Families())
    for (const TTouBlock block : TouBlocks()) {
      const std::optional<TRegisterRead> read = f.Read(block);
      ASSERT_TRUE(read) << f.Name;
      EXPECT_EQ(f.BlockAt(read->Start, read->Count), block) << f.Name << " " << int(block.Kind) << " " << block.Index;
    }
}

TEST(TouBlocks, AReplyOfAnotherCountIsNoBlock) {
  for (const Family &f : Families()) {
    // Index 1 is the second of its series. The counts tried below, 43 and 93, are right for the
    // first schedule and the first year, so a check by kind alone would let them through.
    const uint16_t day2 = f.Read({TouTablesK::DaySchedule, 1})->Start, year2 = f.Read({TouTablesK::HolidayYear, 1})->Start;
    const uint16_t seasons = f.Read({TouTablesK::Seasons})->Start;
    EXPECT_EQ(f.BlockAt(day2, 43), std::nullopt) << f.Name << ": the second day schedule has 42 words";
    EXPECT_EQ(f.BlockAt(year2, 93), std::nullopt) << f.Name;
    EXPECT_EQ(f.BlockAt(seasons, 35), std::nullopt) << f.Name;
    // Three words is one season further on: the address lies inside the table but no read starts
    // there.
    EXPECT_EQ(f.BlockAt(seasons + 3, 36), std::nullopt) << f.Name;
  }
  EXPECT_EQ(Families()[1].BlockAt(0x7820, 36), std::nullopt) << "the VQT's seasons are no SJ block";
}

TEST(TouBlocks, AReplyOfATouReadFillsTheMirrorAndNoOtherChangesIt) {
  for (const Family &f : Families()) {
    TTouSettings tou;
    // A marker text, so the expected "002A" can only come from the decoding.
    QString fault = "old";
    bool rules = false;
    const auto start = [&](TTouBlock Block) { return f.Read(Block)->Start; };
    QVector<uint16_t> parameters(15, 0);
    parameters[kTouFaultWord] = 0x2A;
    EXPECT_TRUE(f.Decode(start({TouTablesK::Parameters}), parameters, tou, fault, rules)) << f.Name;
    EXPECT_EQ(fault, "002A") << f.Name;
    EXPECT_TRUE(f.Decode(start({TouTablesK::TenYearHolidays}), {1, 2020, 2029}, tou, fault, rules));
    EXPECT_TRUE(rules) << f.Name << ": follows the enable word";
    EXPECT_TRUE(tou.HoliSetEnable);
    // A block of another kind, a count that is no block: nothing changes.
    const std::optional<TRegisterRead> identity = f.Name == std::string("VQT") ? KelvroVQMap().Read(TKelvroVQBlock::Identity, vqVQT)
                                                                                : KelvroSJMap().Read(TKelvroSJBlock::Identity, sjKelvroSJ);
    ASSERT_TRUE(identity);
    // This reply is a real block of the map and holds zeros. Were it taken for a time-of-use
    // block, it could clear the values set above.
    EXPECT_FALSE(f.Decode(identity->Start, QVector<uint16_t>(identity->Count, 0), tou, fault, rules)) << f.Name;
    // The enable word here is 0, so accepting this reply of two words instead of three would
    // switch the rules off, which the next line would show.
    EXPECT_FALSE(f.Decode(start({TouTablesK::TenYearHolidays}), {0, 0}, tou, fault, rules));
    EXPECT_TRUE(rules && tou.HoliSetEnable && fault == "002A") << f.Name;
  }
}

TEST(TouTables, PackedTextsCountsAndSwitches) {
  for (const Family &f : Families()) {
    SCOPED_TRACE(f.Name);
    // Word 7 is the enable switch, word 8 the reset switch and word 9 the billing mode. Words 10
    // to 13 make the billing time "01 00:00:00", and word 14 is the fault word.
    TTouSettings t = Decoded(f, {TouTablesK::Parameters}, {12, 14, 8, 3, 65, 2, 30, 1, 0, 0xFFFF, 1, 0, 0, 0, 0x002A});
    EXPECT_EQ(t.YearTimeZoneNo, "12");
    EXPECT_EQ(t.DailyMeterNo, "14");
    EXPECT_EQ(t.DailyNo, "8");
    EXPECT_EQ(t.TariffNo, "3");
    EXPECT_EQ(t.Weekend, "65");
    EXPECT_EQ(t.WeekendNo, "2");
    EXPECT_EQ(t.SpecialDayNo, "30");
    EXPECT_TRUE(t.TOUEnable);
    EXPECT_FALSE(t.ResetInitialization);
    EXPECT_EQ(t.BalanceType, -1) << "0xFFFF: neither mode chosen";
    EXPECT_EQ(t.BalanceTime, "01 00:00:00");

    // A season takes three words, so the second one starts at word 3 and the twelfth ends at word
    // 35.
    t = Decoded(f, {TouTablesK::Seasons}, {3, 21, 2, 12, 1, 14});
    EXPECT_EQ(t.TimeZone[0], "03-21 02");
    EXPECT_EQ(t.TimeZone[1], "12-01 14");
    EXPECT_EQ(t.TimeZone[11], "00-00 00") << "a month of 0 gives two zeros";

    t = Decoded(f, {TouTablesK::DaySchedule, 1}, {7, 30, 1, 23, 59, 4});
    EXPECT_EQ(t.DayTime[1][0], "07:30 01");
    EXPECT_EQ(t.DayTime[1][1], "23:59 04");
    EXPECT_EQ(t.DayTime[0][0], "") << "another schedule's texts stay";

    QVector<uint16_t> holidays(45, 0);
    // Word 42 starts the fifteenth entry of this block. The block begins with holiday 16, so the
    // entry is holiday 30, index 29.
    holidays[42] = 12, holidays[43] = 25, holidays[44] = 3;
    t = Decoded(f, {TouTablesK::Holidays2}, holidays);
    EXPECT_EQ(t.OfficialHoliday[29], "12-25 03");
    EXPECT_EQ(t.OfficialHoliday[14], "") << "holidays 1 to 15 come from the first block";

    QVector<uint16_t> year(92, 0);
    // Thirty holidays of three words fill words 0 to 89; the year and the number of holidays
    // follow at 90 and 91.
    year[0] = 1, year[1] = 1, year[2] = 5, year[90] = 2031, year[91] = 1;
    t = Decoded(f, {TouTablesK::HolidayYear, 3}, year);
    EXPECT_EQ(t.YearHolidays[3].Hiliday[0], "01-01 05");
    EXPECT_EQ(t.YearHolidays[3].YearSettings, "2031");
    EXPECT_EQ(t.YearHolidays[3].HolidayNum, "1");

    t = Decoded(f, {TouTablesK::TenYearHolidays}, {1, 2025, 2034});
    EXPECT_TRUE(t.HoliSetEnable);
    EXPECT_EQ(t.HolidayStartYear, "2025");
    EXPECT_EQ(t.HolidayEndYear, "2034");
  }
}

TEST(TouTables, MonthsAndWeeksCountFromOneAtTheMeter) {
  struct Case {
    uint16_t Month1, Month2, Weekday, WeekNum;
    int StartMonth1, StartMonth2, StartWeek2, StartWeekNum2;
  };
  // Months and week numbers lose one on the way in, so 12 becomes index 11 and 0 becomes -1, no
  // choice. The weekday is taken unchanged, which is why its 0 stays 0.
  const Case cases[] = {
      {0, 0, 0, 0, -1, -1, 0, -1}, // nothing chosen on the page
      {1, 3, 0, 1, 0, 2, 0, 0},
      {12, 11, 6, 5, 11, 10, 6, 4},
  };
  for (const Family &f : Families())
    for (const Case &c : cases) {
      QVector<uint16_t> w(24, 0);
      w[0] = 1, w[1] = 1, w[2] = c.Month1, w[3] = 31, w[4] = 2, w[5] = 30, w[6] = 60, w[7] = c.Month1;
      // Month1 goes into both the start and the end word, as do Month2 and WeekNum on the next
      // line, so one expected value checks both ends.
      w[12] = c.Month2, w[13] = c.Weekday, w[14] = c.WeekNum, w[18] = c.Month2, w[20] = c.WeekNum;
      const TTouSettings t = Decoded(f, {TouTablesK::DaylightSaving}, w);
      EXPECT_TRUE(t.DSTEnable);
      EXPECT_EQ(t.DSTFormat, 1);
      EXPECT_EQ(t.DSTStartMonth1, c.StartMonth1) << f.Name << " " << c.Month1;
      EXPECT_EQ(t.DSTEndMonth1, c.StartMonth1);
      EXPECT_EQ(t.DSTStartDay1, "31");
      EXPECT_EQ(t.DSTStartHour1, "2");
      EXPECT_EQ(t.EditDSTStartMinute1, "30");
      EXPECT_EQ(t.DSTStartAjTime1, "60");
      EXPECT_EQ(t.DSTStartMonth2, c.StartMonth2);
      EXPECT_EQ(t.DSTEndMonth2, c.StartMonth2);
      EXPECT_EQ(t.DSTStartWeek2, c.StartWeek2);
      EXPECT_EQ(t.DSTStartWeekNum2, c.StartWeekNum2);
      EXPECT_EQ(t.DSTEndWeekNum2, c.StartWeekNum2);
    }
}

TEST(TouTables, HolidayCodeRules) {
  for (const Family &f : Families()) {
    SCOPED_TRACE(f.Name);
    QVector<uint16_t> dates(100, 0);
    // 0x0C19 is month 12 and day 25. In 0x1003 the high byte 0x10 is 16, the year 2016, and the
    // low byte is code 3. Rule 50 has words 98 and 99, where 0x63 gives 2099.
    dates[0] = 0x0C19, dates[1] = 0x1003, dates[98] = 0x0101, dates[99] = 0x6306;
    TTouSettings t = Decoded(f, {TouTablesK::RuleDates}, dates);
    EXPECT_EQ(t.HolidayRules[0].ActualDate, "12/25/2016");
    EXPECT_EQ(t.HolidayRules[0].HolidayCode, 3);
    EXPECT_EQ(t.HolidayRules[49].ActualDate, "01/01/2099");
    EXPECT_EQ(t.HolidayRules[49].HolidayCode, 6);
    // Written back: the date's words with the code in the low byte.
    EXPECT_EQ(SettingsToWords(TouRuleDateSettings(), t).mid(0, 2), (QVector<uint16_t>{0x0C19, 0x1003}));
    EXPECT_EQ(SettingsToWords(TouRuleDateSettings(), t).mid(98, 2), (QVector<uint16_t>{0x0101, 0x6306}));

    QVector<uint16_t> schedules(50, 0);
    // The schedule is kept as the index the meter sends, with no shift by one as for the months.
    schedules[0] = 13, schedules[49] = 2;
    t = Decoded(f, {TouTablesK::RuleSchedules}, schedules);
    EXPECT_EQ(t.HolidayRules[0].Sched, 13);
    EXPECT_EQ(t.HolidayRules[49].Sched, 2);
  }
}

TEST(TouTables, TheTextsGiveTheirWordsBack) {
  // The last word has to be 0 here: the fault word is not among the settings, so building the
  // words again leaves 0 in its place.
  const QVector<uint16_t> parameters{12, 14, 8, 3, 65, 2, 30, 1, 1, 0xFFFF, 28, 23, 59, 58, 0};
  TTouSettings t;
  WordsToSettings(TouParametersSettings(), parameters, t);
  EXPECT_EQ(SettingsToWords(TouParametersSettings(), t), parameters) << "the fault word is not written";

  QVector<uint16_t> seasons(36, 0);
  // The numbers run from 1 to 12 and start over, so the three fields of a season differ and a swap
  // between them would show.
  for (int i = 0; i < 36; ++i) seasons[i] = uint16_t(1 + i % 12);
  WordsToSettings(TouSeasonSettings(), seasons, t);
  EXPECT_EQ(SettingsToWords(TouSeasonSettings(), t), seasons);

  t.TimeZone[0] = "3-5 1";
  EXPECT_EQ(SettingsToWords(TouSeasonSettings(), t).mid(0, 3), (QVector<uint16_t>{3, 5, 1}));
  t.TimeZone[0] = "3-5";
  EXPECT_THROW(SettingsToWords(TouSeasonSettings(), t), EConvertError) << "a missing field";
  // A billing mode past the radio pair is the meter's own: any word goes, nothing wider.
  for (const int mode : {2, 40000, 65535}) {
    t.BalanceType = mode;
    // value(9) gives 0 when the list is too short, so a missing word fails the comparison instead
    // of reading past the end.
    EXPECT_EQ(SettingsToWords(TouParametersSettings(), t).value(9), mode);
  }
  // The nearest numbers outside the range on both sides: -1 is still allowed as no choice and
  // 65535 is the largest word.
  for (const int mode : {-2, 65536}) {
    t.BalanceType = mode;
    EXPECT_THROW(SettingsToWords(TouParametersSettings(), t), ERangeError) << mode;
  }
}

// Every word of a season, holiday, segment and the billing time is shown as
// its number and goes back as read: an erased table (all ones), words of
// 100 and more, and the parameter file takes the texts as they are shown.
TEST(TouTables, EveryWordOfATimeTextGoesBackAsRead) {
  const struct {
    TTouBlock Block;
    int Written; // the words the block's writer sends
    const char *Key; // a key of a text the block holds
  } blocks[] = {
      {{TouTablesK::Parameters}, TouWrittenWords::Parameters, "BalanceTime"},
      {{TouTablesK::Seasons}, TouWrittenWords::Seasons, "TimeZone1"},
      {{TouTablesK::DaySchedule, 0}, TouWrittenWords::DaySchedule, "DayTime1_14"},
      {{TouTablesK::DaySchedule, 13}, TouWrittenWords::DaySchedule, "DayTime14_1"},
      {{TouTablesK::Holidays1}, TouWrittenWords::Holidays, "OfficialHoliday1"},
      {{TouTablesK::Holidays2}, TouWrittenWords::Holidays, "OfficialHoliday30"},
      {{TouTablesK::HolidayYear, 9}, TouWrittenWords::Year, "Year9Hiliday30"},
  };
  const auto &keys = TouParameterKeys();
  for (const Family &f : Families())
    for (const auto &b : blocks)
      for (const uint16_t fill : {uint16_t(0xFFFF), uint16_t(100), uint16_t(255), uint16_t(9999)}) {
        SCOPED_TRACE(std::string(f.Name) + " " + b.Key + " " + std::to_string(fill));
        QVector<uint16_t> words(b.Written, fill);
        // Entries of three words meet a step of four, so the short number moves through the
        // fields: word 0 is the first field of entry 1, word 4 the second of entry 2, word 8 the
        // third of entry 3.
        for (int i = 0; i < b.Written; i += 4) words[i] = uint16_t(1 + i); // words of fewer digits among them
        TTouSettings t = Decoded(f, b.Block, words);
        // Compares as many words as the writer sends; a block may be read with words after these
        // that are not written back.
        EXPECT_EQ(SettingsToWords(TouTable(b.Block), t).mid(0, b.Written), words);
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.Key == b.Key; });
        ASSERT_NE(key, keys.end());
        // std::get throws if the key's field is of another type, so a key added to the table above
        // must be one that holds a text.
        const QString text = *std::get<QString *>(key->Field(t));
        // Check answers with the refusal message, and an empty text means the value is accepted.
        EXPECT_EQ(key->Check(text).toStdString(), "") << text.toStdString();
      }
}

TEST(TouTables, ABillingModeWordGoesBackAsItCame) {
  for (const Family &f : Families())
    for (const uint16_t word : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0x8000), uint16_t(0xFFFF)}) {
      QVector<uint16_t> parameters(15, 0);
      parameters[9] = word;
      const TTouSettings t = Decoded(f, {TouTablesK::Parameters}, parameters);
      // 0xFFFF stands for no choice. 0x8000 must come out as 32768, which shows that the word is
      // not read as a signed number.
      EXPECT_EQ(t.BalanceType, word == 0xFFFF ? -1 : int(word)) << f.Name;
      EXPECT_EQ(SettingsToWords(TouParametersSettings(), t).value(9), word) << f.Name;
    }
}

// A refusal names the count the page's edit holds: "Schedule Setting" is the
// number of day schedules, "Segment Setting" the segments of each.
TEST(TouTables, CountRefusalsNameTheirCounts) {
  const struct {
    QString TTouSettings::*Field;
    const char *Caption;
  } cases[] = {{&TTouSettings::DailyMeterNo, "Daily Schedules"}, {&TTouSettings::DailyNo, "Daily Segments"}};
  for (const auto &c : cases) {
    TTouSettings t;
    // Zeros give the other counts valid texts first, so the refusal can be put down to the 70000
    // set next.
    WordsToSettings(TouParametersSettings(), QVector<uint16_t>(15, 0), t);
    t.*c.Field = "70000";
    try {
      SettingsToWords(TouParametersSettings(), t);
      // Reached when nothing was thrown, so a count that is wrongly accepted fails the test
      // instead of passing unnoticed.
      ADD_FAILURE() << c.Caption;
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("%1 must be from 0 to 65535.").arg(QString::fromLatin1(c.Caption)));
    }
  }
}

// A rule date is month byte, day byte and year - 2000: an erased table and
// years past 2099 go back as their words, a text's century reaches the meter.
TEST(TouTables, RuleDatesGoBackAsTheirWords) {
  for (const Family &f : Families()) {
    SCOPED_TRACE(f.Name);
    QVector<uint16_t> dates(100, 0xFFFF);
    // Rule 2 has the year byte 0x64, 100, so its date reads 2100; rule 3 has 0xFF, 255, the last
    // year the byte can hold. The words left at 0xFFFF also carry code 255, which has to survive
    // the way back.
    dates[2] = 0x0C19, dates[3] = 0x6401, dates[4] = 0x0704, dates[5] = 0xFF03;
    TTouSettings t = Decoded(f, {TouTablesK::RuleDates}, dates);
    EXPECT_EQ(t.HolidayRules[0].ActualDate, "255/255/2255");
    EXPECT_EQ(t.HolidayRules[1].ActualDate, "12/25/2100");
    EXPECT_EQ(t.HolidayRules[2].ActualDate, "07/04/2255");
    EXPECT_EQ(SettingsToWords(TouRuleDateSettings(), t), dates);
    // 2130 - 2000 is 130, 0x82, and the rule's code 1 stays in the low byte, so the second word
    // becomes 0x8201.
    t.HolidayRules[1].ActualDate = "12/25/2130";
    EXPECT_EQ(SettingsToWords(TouRuleDateSettings(), t).mid(2, 2), (QVector<uint16_t>{0x0C19, 0x8201}));
    // What the file holds is checked as the writer converts it.
    const TParameterKeys<TTouSettings> keys = SettingParameterKeys(TouRuleDateSettings());
    // Keys count from 1 as the messages do, so ActualDate3 is refused as "Rule 3 Date".
    const auto key = std::find_if(keys.begin(), keys.end(), [](const auto &k) { return k.Key == "ActualDate3"; });
    ASSERT_NE(key, keys.end());
    EXPECT_EQ(key->Check("255/255/2255"), "");
    EXPECT_EQ(key->Check("07-04-2013"), "");
    // One year below the range: 1999 would need the byte -1.
    EXPECT_EQ(key->Check("12/25/1999"), "Rule 3 Date year must be from 2000 to 2255.");
  }
}

TEST(TouTables, TheVQTWindowDecodesItsBlocks) {
  auto window = NewFamilyWindow<TFormKelvroVQForm>(vqVQT);
  QVector<uint16_t> seasons(36, 0);
  seasons[0] = 3, seasons[1] = 21, seasons[2] = 2;
  window->DecodeRegisters(0x7820, seasons);
  EXPECT_EQ(window->Tou.TimeZone[0], "03-21 02");

  QVector<uint16_t> parameters(15, 0);
  parameters[14] = 0x002A;
  window->DecodeRegisters(0x7800, parameters);
  EXPECT_EQ(window->TouFaultWord, "002A");

  // One word too many for the second schedule, though the first has this count. The window must
  // leave its text empty until removeLast makes it 42 words.
  QVector<uint16_t> day2(43, 0);
  day2[0] = 7, day2[1] = 30, day2[2] = 1;
  window->DecodeRegisters(0x786E, day2);
  EXPECT_EQ(window->Tou.DayTime[1][0], "") << "a 43-word reply at 0x786E is not decoded";
  day2.removeLast();
  window->DecodeRegisters(0x786E, day2);
  EXPECT_EQ(window->Tou.DayTime[1][0], "07:30 01");

  QVector<uint16_t> dst(24, 0);
  dst[2] = 0;
  // Set to another month first, so the -1 below has to come from the decoded 0 and cannot be a
  // starting value.
  window->Tou.DSTStartMonth1 = 5;
  window->DecodeRegisters(0x7700, dst);
  EXPECT_EQ(window->Tou.DSTStartMonth1, -1);

  window->DecodeRegisters(0x7AEA, {1, 2025, 2034});
  EXPECT_TRUE(window->HolidayRulesEnabled);
  QVector<uint16_t> rules(100, 0);
  rules[0] = 0x0C19, rules[1] = 0x1003;
  window->DecodeRegisters(0xF700, rules);
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "12/25/2016");
  EXPECT_EQ(window->Tou.HolidayRules[0].HolidayCode, 3);
}

} // namespace
