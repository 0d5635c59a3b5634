// The -X settings blocks as tables, against words written out by hand from
// the register map: the general block and its derived ratios, the masks and
// bit fields of the alarm control and DI trigger words, months carried as
// index + 1, the demand method as a one-bit mask, times and dates in three
// words, the alarm rules' setpoints by their item and the eligibility limits
// by the PT ratio.
#include "families/x/KelVroXSettings.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using R = TKelVroXSettingsRecord;

// Builds a block of Count words from the few that matter; the rest are 0. An index must be below
// Count, and if one is given twice the later value stays.
QVector<uint16_t> Words(int Count, std::initializer_list<std::pair<int, uint16_t>> Set) {
  QVector<uint16_t> words(Count, 0);
  for (const auto &[index, value] : Set) words[index] = value;
  return words;
}

// The PT1 value is a pair, high word first, at words 5 and 6, in tenths like PT2 at word 7: 4000
// and 1000 give 400.0 and 100.0 and the ratio 4. The password word 42 is padded to four digits.
TEST(KelVroXSettings, GeneralBlockAndItsRatios) {
  R r;
  // Set before the ratios are derived, since the block does not carry it: CT1 of 200 over 5 A
  // gives the CT ratio 40.
  r.RatedCurrent = 5.0;
  const QVector<uint16_t> words =
      Words(19, {{0, 42}, {1, 7}, {2, 9600}, {3, 2}, {4, 1}, {5, 0}, {6, 4000}, {7, 1000}, {8, 200}, {18, 60}});
  WordsToSettings(KelVroXTable<XGeneral>(), words, r);
  // A separate step after the table decode. It takes its numbers from the words themselves and not
  // from the decoded texts, which is why later tests can call it alone.
  DeriveGeneralValues(words, r);
  EXPECT_EQ(r.Password, "0042");
  EXPECT_EQ(r.Address, "7");
  EXPECT_EQ(r.Baudrate, "9600");
  EXPECT_EQ(r.VoltageWiring, 2);
  EXPECT_EQ(r.CurrentWiring, 1);
  EXPECT_EQ(r.PT1, "400.0");
  EXPECT_EQ(r.PT2, "100.0");
  EXPECT_EQ(r.CT1, "200");
  EXPECT_EQ(r.BacklightTime, "60");
  EXPECT_TRUE(r.LineLineWiring);
  EXPECT_DOUBLE_EQ(r.PtSecondary, 100.0);
  EXPECT_DOUBLE_EQ(r.PtRatio, 4.0);
  EXPECT_DOUBLE_EQ(r.CtRatio, 40.0);
  EXPECT_EQ(SettingsToWords(KelVroXTable<XGeneral>(), r, r.Ratios()), words) << "the block written back";
  EXPECT_EQ(SettingHint(KelVroXTable<XGeneral>(), &R::PT1), "Range: 50.0~500000.0");
}

// A ratio that cannot be formed is left as it stands, here at the record's initial 1, so nothing
// is divided by zero.
TEST(KelVroXSettings, RatiosKeepTheirValueWithoutASecondaryOrARatedCurrent) {
  R r;
  DeriveGeneralValues(Words(19, {{6, 4000}, {7, 0}, {8, 200}}), r);
  EXPECT_DOUBLE_EQ(r.PtRatio, 1.0) << "PT2 of 0";
  EXPECT_DOUBLE_EQ(r.CtRatio, 1.0) << "identity not read";
  // The pair 0xFFFF, 0xFFF6 is -10 as a signed 32-bit number; over a PT2 word of 10 that is -1.
  DeriveGeneralValues(Words(19, {{5, 0xFFFF}, {6, 0xFFF6}, {7, 10}}), r);
  EXPECT_DOUBLE_EQ(r.PtRatio, -1.0) << "PT1 taken as signed";
}

// The last digits alone do not decide: BB12 and BE12 end alike but give 1 A and 5 A. An identity
// as short as BA gives 5 A. With CT1 at 200 the ratio is then 200 or 40.
TEST(KelVroXSettings, RatedCurrentFromTheIdentity) {
  struct Case {
    const char *Identity;
    double Rated;
    double CtRatio; // with CT1 200
  };
  const Case cases[] = {{"BB12", 1.0, 200.0}, {"BB15", 5.0, 40.0}, {"BD04", 1.0, 200.0},
                        {"BE12", 5.0, 40.0},  {"AB14", 5.0, 40.0}, {"BA", 5.0, 40.0}};
  for (const Case &c : cases) {
    // A fresh record for each case, because a ratio that cannot be derived would otherwise keep
    // the value of the case before.
    R r;
    r.RatedCurrent = RatedCurrentOf(QString::fromLatin1(c.Identity));
    DeriveGeneralValues(Words(19, {{8, 200}}), r);
    EXPECT_DOUBLE_EQ(r.RatedCurrent, c.Rated) << c.Identity;
    EXPECT_DOUBLE_EQ(r.CtRatio, c.CtRatio) << c.Identity;
  }
}

// The pulse width is held in steps of 20 ms, so word 3 with 5 reads as 100. The demand method is
// the number of the single bit set in word 5: 8 is bit 3 and gives method 3.
TEST(KelVroXSettings, OutputAndDemandBlocks) {
  R r;
  const QVector<uint16_t> output = Words(22, {{0, 1}, {1, 4}, {2, 2}, {3, 5}, {4, 6000}, {5, 1}, {6, 50}, {8, 3000}, {21, 1}});
  WordsToSettings(KelVroXTable<XOutput>(), output, r);
  EXPECT_EQ(r.DOPulseWidth, "100");
  EXPECT_EQ(r.DO1Output, 4);
  EXPECT_EQ(r.ROType, 1);
  EXPECT_EQ(SettingsToWords(KelVroXTable<XOutput>(), r, r.Ratios()), output);

  struct Case {
    uint16_t Word;
    int Method; // starting from 1
  };
  // A word of one bit past the methods is a code the meter held (32: 5);
  // a word of no bit or of several leaves the field.
  const Case cases[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {0x8000, 15}, {3, 1}, {0, 1}, {6, 1}};
  for (const Case &c : cases) {
    R d;
    // A starting value that shows whether the decode wrote the field: the words 3, 0 and 6 must
    // leave this 1 in place.
    d.DemandCalculationMethod = 1;
    WordsToSettings(KelVroXTable<XDemand>(), Words(7, {{5, c.Word}}), d);
    EXPECT_EQ(d.DemandCalculationMethod, c.Method) << c.Word;
  }
  R d;
  d.DemandPeriod = "15";
  d.DemandSubperiod = "1";
  d.DemandCalculationMethod = 3;
  // The way back sets one bit: method 3 becomes 1 shifted left by 3, or 8, and in the next check
  // method 5 becomes 32.
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDemand>(), d, d.Ratios()), Words(7, {{0, 15}, {5, 8}, {6, 1}}));
  d.DemandCalculationMethod = 5;
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDemand>(), d, d.Ratios()), Words(7, {{0, 15}, {5, 32}, {6, 1}})) << "the code goes back";

  R s;
  // The condition is carried as index + 1 but the selection as it is: the words 2 and 3 both
  // decode to 2.
  WordsToSettings(KelVroXTable<XDemandSync>(), {2, 3}, s);
  EXPECT_EQ(s.DISyncDemandSelect, 2);
  EXPECT_EQ(s.DISyncDemandCondition, 2) << "Any Change carried as 3";
  s.DISyncDemandCondition = 0;
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDemandSync>(), s, s.Ratios()), (QVector<uint16_t>{2, 1}));
}

// Words 2, 3 and 6 are masks over the 16 rules with rule index k at bit k, so rules 0 and 15 give
// 0x8001. The last word has one bit for each of the eight rule pairs, so pairs 0 and 7 give
// 0x0081.
TEST(KelVroXSettings, AlarmMasksAndPairsAreBitsOfTheirWords) {
  R r;
  r.AlarmEnabled = true;
  r.AlarmRules[0].Enabled = r.AlarmRules[15].Enabled = true;
  r.AlarmRules[2].ToDO1 = true;
  r.AlarmRules[15].ToRO2 = true;
  r.AlarmRuleAnd[0] = r.AlarmRuleAnd[7] = true;
  const QVector<uint16_t> words{1, 0, 0x8001, 0x0004, 0, 0, 0x8000, 0x0081};
  EXPECT_EQ(SettingsToWords(KelVroXTable<XAlarmControl>(), r, r.Ratios()), words);
  R decoded;
  // Word 1 and the upper byte of word 7 are filled with ones to see what becomes of bits that
  // belong to no field. The check further down expects word 1 to go back as 0 and the upper byte
  // of word 7 to be kept.
  WordsToSettings(KelVroXTable<XAlarmControl>(), {1, 0xFFFF, 0x8001, 0x0004, 0, 0, 0x8000, 0xFF81}, decoded);
  EXPECT_TRUE(decoded.AlarmEnabled);
  EXPECT_TRUE(decoded.AlarmRules[0].Enabled);
  EXPECT_TRUE(decoded.AlarmRules[15].Enabled);
  EXPECT_FALSE(decoded.AlarmRules[1].Enabled);
  EXPECT_TRUE(decoded.AlarmRules[2].ToDO1);
  EXPECT_TRUE(decoded.AlarmRules[15].ToRO2);
  EXPECT_TRUE(decoded.AlarmRuleAnd[0]);
  EXPECT_TRUE(decoded.AlarmRuleAnd[7]);
  EXPECT_FALSE(decoded.AlarmRuleAnd[1]);
  QVector<uint16_t> held = words;
  held[7] = 0xFF81;
  EXPECT_EQ(SettingsToWords(KelVroXTable<XAlarmControl>(), decoded, decoded.Ratios()), held) << "bits 8 to 15 of the AND word as read";
  decoded.AlarmRuleAnd[7] = false;
  EXPECT_EQ(SettingsToWords(KelVroXTable<XAlarmControl>(), decoded, decoded.Ratios())[7], 0xFF01) << "a pair's bit replaced";

  // Keys count rules from 1 while the arrays count from 0: index 15 is AlarmRule16, and pair index
  // 7 joins rules 15 and 16.
  QStringList keys;
  for (const auto &key : SettingParameterKeys(KelVroXTable<XAlarmControl>())) keys << key.Key;
  EXPECT_TRUE(keys.contains("AlarmRule16ToRO2"));
  EXPECT_TRUE(keys.contains("AlarmRule15And16"));
}

// Each input has two bits, the first input lowest: 0xE4 is 11 10 01 00 in binary and decodes to 0,
// 1, 2, 3. Changing one input must replace its two bits alone, so clearing the first turns 0xFF1B
// into 0xFF18.
TEST(KelVroXSettings, DITriggersShareOneWord) {
  R r;
  WordsToSettings(KelVroXTable<XDITrigger>(), {0x00E4}, r);
  EXPECT_EQ(r.DITriggerWaveformCapture, (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDITrigger>(), r, r.Ratios()), QVector<uint16_t>{0x00E4});
  WordsToSettings(KelVroXTable<XDITrigger>(), {0xFF1B}, r);
  EXPECT_EQ(r.DITriggerWaveformCapture, (std::array<int, 4>{3, 2, 1, 0}));
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDITrigger>(), r, r.Ratios()), QVector<uint16_t>{0xFF1B}) << "bits 8 to 15 as read";
  r.DITriggerWaveformCapture[0] = 0;
  EXPECT_EQ(SettingsToWords(KelVroXTable<XDITrigger>(), r, r.Ratios()), QVector<uint16_t>{0xFF18});
}

// Times fill three words, hour first: words 5 to 7 are the balance time, 10 to 12 the freeze time,
// 17 to 19 the clear time. The clear month in word 15 is index + 1, so 12 becomes 11.
TEST(KelVroXSettings, EnergyModesWithTimesAndAMonth) {
  R r;
  const QVector<uint16_t> words = Words(20, {{0, 1}, {3, 1}, {4, 28}, {5, 23}, {6, 59}, {7, 58}, {8, 1}, {10, 12},
                                             {13, 1}, {15, 12}, {16, 31}, {17, 0}, {18, 30}});
  WordsToSettings(KelVroXTable<XEnergy>(), words, r);
  EXPECT_TRUE(r.EnabledTOU);
  EXPECT_EQ(r.TOUMonthlyBalanceAssignedTime, "23:59:58");
  EXPECT_EQ(r.EnergyFreezeAssignedTime, "12:00:00");
  EXPECT_EQ(r.TOUClearAssignedMonth, 11) << "December carried as 12";
  EXPECT_EQ(r.TOUClearAssignedTime, "00:30:00");
  EXPECT_EQ(SettingsToWords(KelVroXTable<XEnergy>(), r, r.Ratios()), words);
}

// A season block has 11 words of its own (enabled, then month, day and three time words for each
// end), followed by eight sectors of 8 words: 11 + 64 = 75.
QVector<uint16_t> SeasonWords() {
  QVector<uint16_t> w(75, 0);
  w[0] = 1, w[1] = 3, w[2] = 15, w[3] = 6, w[6] = 10, w[7] = 14, w[8] = 22;
  for (int k = 0; k < 8; ++k) {
    // Sector k starts here with its enabled word, then three words each for start and end, then
    // the tariff. For k = 7 this is word 67, the times are 21:00:00 and 23:59:00, and the tariff
    // at word 74 is 3.
    const int b = 11 + 8 * k;
    w[b] = 1, w[b + 1] = uint16_t(k * 3), w[b + 4] = uint16_t(k * 3 + 2), w[b + 5] = 59, w[b + 7] = uint16_t(k % 4);
  }
  return w;
}

TEST(KelVroXSettings, SeasonsAndTheirSectors) {
  R r;
  // The table, not the words, decides which season is filled: XSeason2 writes to Seasons[1], and
  // the same 75 words would serve another season's table.
  WordsToSettings(KelVroXTable<XSeason2>(), SeasonWords(), r);
  const TKelVroXSeason &s = r.Seasons[1];
  EXPECT_TRUE(s.Enabled);
  EXPECT_EQ(s.FromMonth, 2) << "March carried as 3";
  EXPECT_EQ(s.FromDay, "15");
  EXPECT_EQ(s.FromTime, "06:00:00");
  EXPECT_EQ(s.ToMonth, 9);
  EXPECT_EQ(s.ToTime, "22:00:00");
  EXPECT_EQ(s.Sectors[7].FromTime, "21:00:00");
  EXPECT_EQ(s.Sectors[7].ToTime, "23:59:00");
  EXPECT_EQ(s.Sectors[7].Tariff, 3);
  EXPECT_FALSE(r.Seasons[0].Enabled) << "another season's fields untouched";
  EXPECT_EQ(SettingsToWords(KelVroXTable<XSeason2>(), r, r.Ratios()), SeasonWords());
  // The last row of a season table is the tariff of its eighth sector, so this key checks the
  // numbering from 1 of both season and sector.
  EXPECT_EQ(SettingParameterKeys(KelVroXTable<XSeason4>()).back().Key, "TOUSeason4Sector8Tariff");
}

// A time the meter holds that is no time of day (a start hour of 24, an
// erased season of all ones) is the text of its numbers; every later row is
// decoded all the same, and the words go back as they came.
TEST(KelVroXSettings, ATimeThatIsNoTimeKeepsItsNumbersAndTheSeasonDecodesOn) {
  QVector<uint16_t> words = SeasonWords();
  words[3] = 24; // the season from 24:00:00
  words[11 + 16 + 1] = 24; // sector 3 from 24:00:00
  words[11 + 16 + 7] = 2;
  words[11 + 24 + 4] = 0xFFFF, words[11 + 24 + 5] = 0xFFFF, words[11 + 24 + 6] = 0xFFFF; // sector 4 to all ones
  R r;
  // Differs from the 2 in the words, so the check below proves that the row after the odd start
  // time was decoded.
  r.Seasons[0].Sectors[2].Tariff = 1;
  WordsToSettings(KelVroXTable<XSeason1>(), words, r);
  const TKelVroXSeason &s = r.Seasons[0];
  EXPECT_EQ(s.FromTime, "24:00:00");
  EXPECT_EQ(s.ToMonth, 9) << "the rows after it decoded";
  EXPECT_EQ(s.Sectors[2].FromTime, "24:00:00");
  EXPECT_EQ(s.Sectors[2].Tariff, 2);
  EXPECT_EQ(s.Sectors[3].ToTime, "65535:65535:65535");
  EXPECT_EQ(s.Sectors[7].Tariff, 3);
  EXPECT_EQ(SettingsToWords(KelVroXTable<XSeason1>(), r, r.Ratios()), words);

  R typed = r;
  // None of these is three numbers of 16 bits: two parts only, text after the seconds, nothing at
  // all, an hour of 65536, a minus sign. Leading zeros are not required, as 7:8:9 below shows.
  for (const char *text : {"25:00", "12:00:00 PM", "", "65536:00:00", "1:-2:3"}) {
    typed.Seasons[0].FromTime = text;
    EXPECT_THROW(SettingsToWords(KelVroXTable<XSeason1>(), typed, typed.Ratios()), EConvertError) << text;
  }
  typed.Seasons[0].FromTime = "7:8:9";
  EXPECT_EQ(SettingsToWords(KelVroXTable<XSeason1>(), typed, typed.Ratios()).mid(3, 3), (QVector<uint16_t>{7, 8, 9}));
}

// A rule takes five words: item, operator as index + 1, setpoint, delay in steps of 10 ms,
// waveform capture. Rule 16 therefore starts at word 75.
TEST(KelVroXSettings, AlarmRulesBySetpointItemAndDelay) {
  R r;
  // Set before the decode, since setpoint texts include the ratio: 2200 tenths of a volt times 100
  // is 22000 V, and the word 0xFFFF, -0.001 kW, becomes -0.100.
  r.PtRatio = 100;
  QVector<uint16_t> words(80, 0);
  for (int k = 0; k < 16; ++k) words[5 * k + 1] = 1; // ">": a month or operator of 0 would read as no choice
  words[0] = 1, words[1] = 3, words[2] = 2200, words[3] = 3000, words[4] = 1;       // rule 1: Volts AN < 22000
  words[75] = 14, words[76] = 1, words[77] = 0xFFFF, words[78] = 122, words[79] = 0; // rule 16: Watt A > -0.1
  WordsToSettings(KelVroXTable<XAlarmRules>(), words, r);
  EXPECT_EQ(r.AlarmRules[0].Items, 1);
  EXPECT_EQ(r.AlarmRules[0].Operator, 2);
  EXPECT_EQ(r.AlarmRules[0].TargetValue, "22000");
  EXPECT_EQ(r.AlarmRules[0].Delay, "30000");
  EXPECT_TRUE(r.AlarmRules[0].CaptureWaveform);
  EXPECT_EQ(r.AlarmRules[15].TargetValue, "-0.100");
  EXPECT_EQ(r.AlarmRules[15].Delay, "1220");
  EXPECT_EQ(SettingsToWords(KelVroXTable<XAlarmRules>(), r, r.Ratios()), words);
  // 1225 ms is 122.5 steps of 10 ms, a tie between 122 and 123.
  r.AlarmRules[15].Delay = "1225";
  EXPECT_EQ(SettingsToWords(KelVroXTable<XAlarmRules>(), r, r.Ratios())[78], 122) << "halves to even";
  // A field that has no row in the table has no hint, and asking for one is no error.
  EXPECT_EQ(SettingHint(KelVroXTable<XAlarmRules>(), &R::DevicePassword), "");
  // An item the meter held past the list goes back, its setpoint as the word.
  r.AlarmRules[15].Items = 300;
  EXPECT_THROW(SettingsToWords(KelVroXTable<XAlarmRules>(), r, r.Ratios()), EConvertError) << "-0.100 is no word";
  // For an item past the list the text is taken as the plain word, without the PT ratio of 100
  // being divided out.
  r.AlarmRules[15].TargetValue = "1234";
  const QVector<uint16_t> held = SettingsToWords(KelVroXTable<XAlarmRules>(), r, r.Ratios());
  EXPECT_EQ(held[75], 300);
  EXPECT_EQ(held[77], 1234);
}

// Limits are words in tenths of a volt before the PT ratio: 2420 times 4 is 9680 tenths, or 968.0.
// Each date takes three words, year first, with its time in the next three: words 8 to 13 and 16
// to 21.
TEST(KelVroXSettings, EligibilityLimitsDatesAndTimes) {
  R r;
  r.PtRatio = 4;
  const QVector<uint16_t> words =
      Words(22, {{0, 2420}, {1, 1980}, {6, 1}, {8, 2026}, {9, 12}, {10, 31}, {11, 23}, {12, 59}, {13, 59},
                 {14, 1}, {16, 2000}, {17, 1}, {18, 1}});
  WordsToSettings(KelVroXTable<XEligibility>(), words, r);
  EXPECT_EQ(r.UaEligibleUpperLimit, "968.0");
  EXPECT_EQ(r.UaEligibleLowerLimit, "792.0");
  EXPECT_EQ(r.VoltageEligibilityClearAssignedDate, "2026-12-31");
  EXPECT_EQ(r.VoltageEligibilityClearAssignedTime, "23:59:59");
  EXPECT_EQ(r.VoltageEligibilityFreezeAssignedDate, "2000-01-01");
  EXPECT_EQ(SettingsToWords(KelVroXTable<XEligibility>(), r, r.Ratios()), words);
  r.PtRatio = 0;
  EXPECT_THROW(SettingsToWords(KelVroXTable<XEligibility>(), r, r.Ratios()), EConvertError) << "a PT ratio of 0 divides nothing";
  // Dates that are none (February 30th, no date at all) keep their numbers and go back as read.
  const QVector<uint16_t> none = Words(22, {{8, 2026}, {9, 2}, {10, 30}, {19, 24}});
  R kept;
  kept.PtRatio = 4;
  WordsToSettings(KelVroXTable<XEligibility>(), none, kept);
  EXPECT_EQ(kept.VoltageEligibilityClearAssignedDate, "2026-02-30");
  EXPECT_EQ(kept.VoltageEligibilityFreezeAssignedDate, "0000-00-00");
  EXPECT_EQ(kept.VoltageEligibilityFreezeAssignedTime, "24:00:00");
  EXPECT_EQ(SettingsToWords(KelVroXTable<XEligibility>(), kept, kept.Ratios()), none);
}

// From 1000 V on a limit's text has no tenths: while the text is as the
// meter's block gave it the word read goes back, an edited text is parsed.
// A demand method word of no bit or of several names no method: the field
// shows none (-1) and the word goes back as read, until a method is chosen.
TEST(KelVroXSettings, ADemandMethodWordOfNoMethodGoesBackAsRead) {
  // No bit, two bits and all bits: none of them names a single method.
  for (const uint16_t word : {uint16_t(0), uint16_t(3), uint16_t(0xFFFF)}) {
    R r;
    r.DemandCalculationMethod = 2;
    const QVector<uint16_t> words = Words(7, {{0, 15}, {5, word}, {6, 1}});
    WordsToSettings(KelVroXTable<XDemand>(), words, r);
    // Runs after the decode, which leaves the earlier 2 in the field for such a word. This step
    // sets the field to -1 and keeps the word in the record for DemandSettingsWords to send.
    HoldDemandMethod(words, r);
    EXPECT_EQ(r.DemandCalculationMethod, -1) << word;
    EXPECT_EQ(DemandSettingsWords(r, r.Ratios()), words) << word;
    r.DemandCalculationMethod = 1;
    EXPECT_EQ(DemandSettingsWords(r, r.Ratios())[5], 2) << "a chosen method is sent";
  }
  R method;
  const QVector<uint16_t> words = Words(7, {{0, 15}, {5, 32}, {6, 1}});
  WordsToSettings(KelVroXTable<XDemand>(), words, method);
  HoldDemandMethod(words, method);
  EXPECT_EQ(method.DemandCalculationMethod, 5) << "a code past the list";
  EXPECT_EQ(DemandSettingsWords(method, method.Ratios()), words);
  // A record that never saw a block has no word to fall back on. The period and subperiod are
  // filled in so that the missing method is what makes the call throw.
  R never;
  never.DemandPeriod = "15";
  never.DemandSubperiod = "1";
  never.DemandCalculationMethod = -1;
  EXPECT_THROW(DemandSettingsWords(never, never.Ratios()), ERangeError) << "no word read, none chosen";
}

// The word 65534 is 6553.4 V but shows as 6553, which alone would parse to 65530. The kept word
// avoids that loss for as long as the text is unchanged.
TEST(KelVroXSettings, AnEligibilityLimitWhoseTextIsAsReadGoesBackAsItsWord) {
  R r;
  const QVector<uint16_t> words =
      Words(22, {{0, 65534}, {1, 10005}, {2, 2305}, {8, 2000}, {9, 1}, {10, 1}, {16, 2000}, {17, 1}, {18, 1}});
  WordsToSettings(KelVroXTable<XEligibility>(), words, r);
  // Needs the texts of the decode just before it, because a limit counts as unedited when its text
  // is still the one made from its word.
  HoldEligibilityLimits(words, r);
  EXPECT_EQ(r.UaEligibleUpperLimit, "6553");
  EXPECT_EQ(r.UaEligibleLowerLimit, "1000");
  EXPECT_EQ(SettingsToWords(KelVroXTable<XEligibility>(), r, r.Ratios()), words);
  r.UaEligibleUpperLimit = "6000";
  // The text differs from the 1000 that was shown, so it is parsed to 10000 and the word read,
  // 10005, is given up.
  r.UaEligibleLowerLimit = "1000.0";
  const QVector<uint16_t> edited = SettingsToWords(KelVroXTable<XEligibility>(), r, r.Ratios());
  EXPECT_EQ(edited[0], 60000);
  EXPECT_EQ(edited[1], 10000) << "another text for the same value is the user's";
  EXPECT_EQ(edited[2], 2305);
}

} // namespace
