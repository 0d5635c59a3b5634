// A settings section declared as rows: the words every kind of row writes,
// the mirror texts a reply decodes into, the refusals that name the setting
// before anything is written, the parameter keys in row order and the range
// hints a page shows. Expected words are written out by hand.
#include "framework/SettingsTable.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace {

struct TSettingsTableMirror {
  QString Password;
  QString Baudrate;
  int Wiring = 0;
  QString PT1;
  QString CT1;
  QString CT2;
  QString Width;
  QString Delay;
  QString Name;
  bool Beep = false;
  int Item = 0;
  QString Setpoint;
  QString Shown; // what a page shows instead of Password
  std::optional<uint16_t> PasswordRead;
};

using M = TSettingsTableMirror;
using S = TSettingRow<M>;
const QList<int> kBauds{4800, 9600, 19200};
const QList<int> kSecondaries{1, 5};

// Words: 0 password, 1 baud, 2 wiring, 3-4 PT1, 5 CT1, 6 CT2, 7 width,
// 8 delay, 9-10 name, 11 beep, 12 item, 13 setpoint; word 14 is unused.
const TSettingsTable<M> &Table() {
  static const TSettingsTable<M> table{
      15,
      {S::Integer(0, "Password", &M::Password, "Password", {0, 9999}).ZeroPadded(4),
       S::Choice(1, "Baudrate", &M::Baudrate, "Baud Rate", kBauds),
       S::List(2, "Wiring", &M::Wiring, "Wiring", {"3LN", "2LN", "2LL"}),
       S::Scaled(3, "PT1", &M::PT1, "PT1 (V)", 10, {50, 1000000}, 1).DWord(),
       S::Integer(5, "CT1", &M::CT1, "CT1 (A)", {1, 50000}).OfferingOneOf({{1, 10000}, {5, 50000}}),
       S::Choice(6, "CT2", &M::CT2, "CT2 (A)", kSecondaries),
       S::Integer(7, "Width", &M::Width, "Pulse Width (ms)", {20, 1000}).Per(20, true),
       S::Integer(8, "Delay", &M::Delay, "Delay (ms)", {0, 75000}).Per(300),
       S::Text(9, "Name", &M::Name, "Name", 2),
       S::Flag(11, "Beep", &M::Beep, "Beep"),
       S::List(12, "Item", &M::Item, "Alarm Channel", {"Frequency", "Volts AN"}),
       S::Custom(13, "Setpoint", &M::Setpoint, "Setpoint",
                 [](const M &m, const QString &Text) { return uint16_t(TextToInt(Text) * (m.Item + 1)); },
                 [](const M &m, uint16_t Raw) { return QString::number(Raw / (m.Item + 1)); })}};
  return table;
}

TSettingsTableMirror SettingsTableFilled() {
  TSettingsTableMirror m;
  m.Password = "0042";
  m.Baudrate = "9600";
  m.Wiring = 2;
  m.PT1 = "1000.05"; // 10000.5 rounds to the even 10000
  m.CT1 = "50000";
  m.CT2 = "5";
  m.Width = "39";  // 1.95 steps: the remainder dropped
  m.Delay = "450"; // 1.5 steps: halves to even
  m.Name = "AB1";
  m.Beep = true;
  m.Item = 1;
  m.Setpoint = "21";
  return m;
}

const QVector<uint16_t> kFilledWords{0x002A, 0x2580, 0x0002, 0x0000, 0x2710, 0xC350, 0x0005, 0x0001,
                                     0x0002, 0x4142, 0x3100, 0x0001, 0x0001, 0x002A, 0x0000};

TEST(SettingsTable, EveryKindOfRowWritesItsWords) {
  EXPECT_EQ(SettingsToWords(Table(), SettingsTableFilled()), kFilledWords);
}

TEST(SettingsTable, AnOverrideReplacesTheMirrorText) {
  TSettingsTableMirror m = SettingsTableFilled();
  m.Password.clear();
  const QVector<uint16_t> words = SettingsToWords(Table(), m, {{&M::Password, QStringLiteral("0123")}});
  EXPECT_EQ(words[0], 0x007B);
  EXPECT_THROW(SettingsToWords(Table(), m), EConvertError);
}

TEST(SettingsTable, RepliesDecodeIntoTheMirrorTexts) {
  TSettingsTableMirror m;
  WordsToSettings(Table(), kFilledWords, m);
  EXPECT_EQ(m.Password, "0042");
  EXPECT_EQ(m.Baudrate, "9600");
  EXPECT_EQ(m.Wiring, 2);
  EXPECT_EQ(m.PT1, "1000.0");
  EXPECT_EQ(m.CT1, "50000");
  EXPECT_EQ(m.CT2, "5");
  EXPECT_EQ(m.Width, "20");
  EXPECT_EQ(m.Delay, "600");
  EXPECT_EQ(m.Name, "AB1");
  EXPECT_TRUE(m.Beep);
  EXPECT_EQ(m.Item, 1);
  EXPECT_EQ(m.Setpoint, "21") << "decoded after the item it depends on";

  TSettingsTableMirror partial;
  WordsToSettings(Table(), kFilledWords.mid(0, 4), partial);
  EXPECT_EQ(partial.Wiring, 2);
  EXPECT_EQ(partial.PT1, "") << "a reply that ends inside a row leaves it";
}

// A mirror changed by Change is refused with Message, naming the setting.
struct RefusalCase {
  const char *Name;
  std::function<void(TSettingsTableMirror &)> Change;
  const char *Message; // nullptr: a conversion error
};

class SettingsTableRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SettingsTableRefusal, NamesTheSetting) {
  const RefusalCase &c = GetParam();
  TSettingsTableMirror m = SettingsTableFilled();
  c.Change(m);
  if (!c.Message) {
    EXPECT_THROW(SettingsToWords(Table(), m), EConvertError);
    return;
  }
  try {
    SettingsToWords(Table(), m);
    FAIL() << "not refused";
  } catch (const ERangeError &e) {
    EXPECT_STREQ(e.what(), c.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsTableRefusal,
    testing::Values(
        RefusalCase{"NoItemChosen", [](M &m) { m.Wiring = -1; }, "Wiring: no item is chosen."},
        RefusalCase{"IndexPastItsRegister", [](M &m) { m.Item = 65536; }, "Alarm Channel must be from 0 to 65535."},
        RefusalCase{"IntegerAbove", [](M &m) { m.Password = "10000"; }, "Password must be from 0 to 9999."},
        RefusalCase{"NotOneOf", [](M &m) { m.Baudrate = "38400"; }, "Baud Rate must be one of 4800, 9600, 19200."},
        RefusalCase{"ScaledBelow", [](M &m) { m.PT1 = "49.9"; }, "PT1 (V) must be from 50 to 1000000."},
        RefusalCase{"OtherSettingRefusedFirst", [](M &m) { m.CT2 = "2"; }, "CT2 (A) must be one of 1, 5."},
        RefusalCase{"UnitsBelow", [](M &m) { m.Width = "19"; }, "Pulse Width (ms) must be from 20 to 1000."},
        RefusalCase{"TextTooLong", [](M &m) { m.Name = "ABCDE"; }, "Name must be at most 4 characters."},
        RefusalCase{"TextNotPlain", [](M &m) { m.Name = QString::fromUtf8("\xC3\xA9"); },
                    "Name may hold only the characters from \" \" to \"~\"."},
        RefusalCase{"NotANumber", [](M &m) { m.Delay = "soon"; }, nullptr}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(SettingsTable, ParameterKeysFollowTheRows) {
  QStringList keys;
  for (const TParameterKey<M> &key : SettingParameterKeys(Table())) keys << key.Key;
  EXPECT_EQ(keys, (QStringList{"Password", "Baudrate", "Wiring", "PT1", "CT1", "CT2", "Width", "Delay", "Name", "Beep",
                               "Item", "Setpoint"}));
}

// A file that lists other keys between parts of a section takes each part
// as a run of rows, with the checks of the rows.
TEST(SettingsTable, ARunOfRowsGivesItsKeysWithTheirChecks) {
  QStringList keys;
  const TParameterKeys<M> run = SettingParameterKeys(Table(), &M::Wiring, &M::CT1);
  for (const TParameterKey<M> &key : run) keys << key.Key;
  EXPECT_EQ(keys, (QStringList{"Wiring", "PT1", "CT1"}));
  EXPECT_TRUE(run[0].Check(QStringLiteral("3")).isEmpty()) << "a code past the list";
  EXPECT_FALSE(run[0].Check(QStringLiteral("65536")).isEmpty()) << "past its register";
  EXPECT_TRUE(run[0].Check(QStringLiteral("2")).isEmpty());
  EXPECT_EQ(run[2].Check(QStringLiteral("0")), "CT1 (A) must be from 1 to 50000.") << "what the writer takes";
  keys.clear();
  for (const TParameterKey<M> &key : SettingParameterKeys(Table(), &M::Setpoint, &M::Setpoint)) keys << key.Key;
  EXPECT_EQ(keys, QStringList{"Setpoint"});
}

TEST(SettingsTable, PagesTakeTheirHintsRangesAndListsFromTheRows) {
  EXPECT_EQ(SettingHint(Table(), &M::Password), "Range: 0~9999");
  EXPECT_EQ(SettingHint(Table(), &M::PT1), "Range: 50.0~1000000.0");
  EXPECT_EQ(SettingHint(Table(), &M::CT1), "Range: 1~10000 or 5~50000");
  EXPECT_EQ(SettingHint(Table(), &M::CT2), "Range: 1 or 5");
  EXPECT_EQ(SettingHint(Table(), &M::Width), "Range: 20~1000");
  EXPECT_EQ(SettingHint(Table(), &M::Name), "");
  EXPECT_EQ(SettingHint(Table(), &M::Shown), "") << "no row";
  EXPECT_EQ(SettingRange(Table(), &M::Delay).Max, 75000);
  EXPECT_EQ(SettingItems(Table(), &M::Wiring), (QStringList{"3LN", "2LN", "2LL"}));
}

// What a page offers can be narrower than what the writer takes: the page
// states and keeps to the offer, the writer still sends what the word holds.
TEST(SettingsTable, APageKeepsToWhatARowOffersWhileTheWriterTakesTheWholeWord) {
  static const TSettingsTable<M> offered{
      2,
      {S::Integer(0, "Baudrate", &M::Baudrate, "Baud Rate", {0, 65535}).OfferingValues({4800, 9600}),
       S::Integer(1, "Width", &M::Width, "Pulse Width (ms)", {0, 65535}).Offering({50, 3000})}};
  EXPECT_EQ(SettingItems(offered, &M::Baudrate), (QStringList{"4800", "9600"}));
  EXPECT_EQ(SettingHint(offered, &M::Width), "Range: 50~3000");
  static const TSettingsTable<M> single{
      1, {S::Integer(0, "Width", &M::Width, "Output (V)", {0, 65535}).Offering({5, 5})}};
  EXPECT_EQ(SettingHint(single, &M::Width), "Range: 5") << "a range of one value";
  EXPECT_EQ(SettingRange(offered, &M::Width).Min, 50);
  EXPECT_EQ(SettingRange(offered, &M::Width).Max, 3000);
  TSettingsTableMirror m;
  m.Baudrate = "600";
  m.Width = "60000";
  EXPECT_EQ(SettingsToWords(offered, m), (QVector<uint16_t>{600, 60000}));
}

// A password a user gives is held to what the password box takes again (0
// to 9999, as the Change Password dialog); the word read from the meter
// goes back as read while the field shows it, also as an override's text
// (the password a network connection does not show) and in a record placed
// in a section.
TEST(SettingsTable, ATypedPasswordKeepsToFourDigitsWhileTheWordReadGoesBack) {
  const std::vector<S> rows{S::Integer(0, "Password", &M::Password, "Password", kWord)
                                .ZeroPadded(4)
                                .Digits()
                                .TypedWithin({0, 9999}, &M::PasswordRead)};
  struct TPlaced {
    M Record;
  };
  const TSettingsTable<M> own{1, rows};
  const TSettingsTable<TPlaced> placed{1, PlacedRows(rows, &TPlaced::Record, {})};
  struct Case {
    std::optional<uint16_t> Read;
    const char *Text;
    int Word; // -1: refused
  } cases[] = {
      {{}, "9999", 9999},     {{}, "0042", 42},         {{}, "10000", -1},        {{}, "65535", -1},
      {12345, "12345", 12345}, {12345, "12346", -1},    {65535, "65535", 65535}, {65535, "0007", 7},
      {42, "10000", -1},       {42, "0042", 42},
  };
  for (const Case &c : cases) {
    TPlaced mirror;
    if (c.Read) {
      WordsToSettings(own, {*c.Read}, mirror.Record);
      EXPECT_EQ(mirror.Record.PasswordRead, c.Read);
      TPlaced other;
      WordsToSettings(placed, {*c.Read}, other);
      EXPECT_EQ(other.Record.PasswordRead, c.Read) << "placed";
    }
    mirror.Record.Password = QString::fromLatin1(c.Text);
    if (c.Word < 0) {
      EXPECT_THROW(SettingsToWords(own, mirror.Record), ERangeError) << c.Text;
      EXPECT_THROW(SettingsToWords(placed, mirror), ERangeError) << c.Text;
    } else {
      EXPECT_EQ(SettingsToWords(own, mirror.Record), QVector<uint16_t>{uint16_t(c.Word)}) << c.Text;
      EXPECT_EQ(SettingsToWords(placed, mirror), QVector<uint16_t>{uint16_t(c.Word)}) << c.Text;
    }
  }
  M network;
  WordsToSettings(own, {12345}, network);
  EXPECT_EQ(network.Password, "12345");
  network.Password.clear();
  EXPECT_EQ(SettingsToWords(own, network, {{&M::Password, QStringLiteral("12345")}}), QVector<uint16_t>{12345});
  try {
    network.Password = QStringLiteral("20000");
    SettingsToWords(own, network);
    ADD_FAILURE() << "not refused";
  } catch (const ERangeError &e) {
    EXPECT_STREQ(e.what(), "Password must be from 0 to 9999.");
  }
  EXPECT_EQ(SettingHint(own, &M::Password), "Range: 0~9999");
}

// An array of records in the block: two alarm rules of three words each
// after a word of their own.
struct TSettingsTableRule {
  bool Enabled = false;
  int Items = 0;
  QString TargetValue;
};
struct TRules {
  QString Delay;
  std::array<TSettingsTableRule, 2> Rules;
};

const TSettingsTable<TRules> &RuleTable() {
  using R = TSettingRow<TRules>;
  static const TSettingsTable<TRules> table{
      7, JoinRows<TRules>({{R::Integer(0, "AlarmDelay", &TRules::Delay, "Delay", {0, 100})},
                           RecordRows<TRules>(2, [](int n) {
                             const QString key = QStringLiteral("AlarmRule%1").arg(n + 1);
                             const int word = 1 + 3 * n;
                             return std::vector<R>{
                                 R::Flag(word, key + "Enabled", [n](TRules &r) -> bool & { return r.Rules[n].Enabled; },
                                         "Enabled"),
                                 R::List(word + 1, key + "Items", [n](TRules &r) -> int & { return r.Rules[n].Items; },
                                         "Alarm Channel", {"Frequency", "Volts AN", "I A"}),
                                 R::Custom(
                                     word + 2, key + "TargetValue",
                                     [n](TRules &r) -> QString & { return r.Rules[n].TargetValue; }, "Setpoint",
                                     [n](const TRules &r, const QString &Text) {
                                       return uint16_t(TextToInt(Text) * (r.Rules[n].Items + 1));
                                     },
                                     [n](const TRules &r, uint16_t Raw) {
                                       return QString::number(Raw / (r.Rules[n].Items + 1));
                                     })};
                           })})};
  return table;
}

TEST(SettingsTable, RecordsOfAnArrayHaveTheirOwnWordsAndKeys) {
  TRules rules;
  rules.Delay = "7";
  rules.Rules[0] = {true, 2, "5"};
  rules.Rules[1] = {false, 1, "30"};
  const QVector<uint16_t> words{7, 1, 2, 15, 0, 1, 60};
  EXPECT_EQ(SettingsToWords(RuleTable(), rules), words);

  TRules decoded;
  WordsToSettings(RuleTable(), words, decoded);
  EXPECT_EQ(decoded.Delay, "7");
  EXPECT_TRUE(decoded.Rules[0].Enabled);
  EXPECT_EQ(decoded.Rules[0].Items, 2);
  EXPECT_EQ(decoded.Rules[0].TargetValue, "5");
  EXPECT_FALSE(decoded.Rules[1].Enabled);
  EXPECT_EQ(decoded.Rules[1].TargetValue, "30");

  QStringList keys;
  for (const TParameterKey<TRules> &key : SettingParameterKeys(RuleTable())) keys << key.Key;
  EXPECT_EQ(keys, (QStringList{"AlarmDelay", "AlarmRule1Enabled", "AlarmRule1Items", "AlarmRule1TargetValue",
                               "AlarmRule2Enabled", "AlarmRule2Items", "AlarmRule2TargetValue"}));

  rules.Rules[1].Items = 70000;
  try {
    SettingsToWords(RuleTable(), rules);
    FAIL() << "not refused";
  } catch (const ERangeError &e) {
    EXPECT_STREQ(e.what(), "Alarm Channel must be from 0 to 65535.");
  }
}

// Rows that share one word, each holding a few of its bits: word 0 holds
// a flag at bit 0, a two-bit list at bits 1-2, flags at bits 3 and 15, a
// three-item list at bits 4-5 and a one-bit list at bit 8; word 1 is a
// two-bit list of five items at bits 14-15 beside nothing.
struct TBitMirror {
  bool Enabled = false;
  int Mode = 0;
  bool And = false;
  bool Last = false;
  int Range = 0;
  int Type = 0;
  int Wide = 0;
};

const TSettingsTable<TBitMirror> &BitTable() {
  using B = TBitMirror;
  using R = TSettingRow<B>;
  static const TSettingsTable<B> table{
      2,
      {R::Flag(0, "Enabled", &B::Enabled, "Enabled").Bits(0),
       R::List(0, "Mode", &B::Mode, "Mode", {"a", "b", "c", "d"}).Bits(1, 2),
       R::Flag(0, "And", &B::And, "And").Bits(3),
       R::Flag(0, "Last", &B::Last, "Last").Bits(15),
       R::List(0, "Range", &B::Range, "Range", {"0~20mA", "4~20mA", "0~5V"}).Bits(4, 2),
       R::List(0, "Type", &B::Type, "DI Type", {"State", "Counter"}).Bits(8),
       R::List(1, "Wide", &B::Wide, "Trigger", {"None", "On", "Off", "Both", "Either"}).Bits(14, 2)}};
  return table;
}

TEST(SettingsTable, BitFieldRowsShareAWordBothWays) {
  struct Case {
    const char *Name;
    TBitMirror Mirror;
    QVector<uint16_t> Words;
  };
  const Case cases[] = {
      {"nothing set", {}, {0x0000, 0x0000}},
      {"one bit", {.Enabled = true}, {0x0001, 0x0000}},
      {"the top bit", {.Last = true}, {0x8000, 0x0000}},
      {"two bits", {.Mode = 3}, {0x0006, 0x0000}},
      {"two bits, the high one", {.Mode = 2}, {0x0004, 0x0000}},
      {"a one-bit list", {.Type = 1}, {0x0100, 0x0000}},
      {"the top two bits of a word", {.Wide = 3}, {0x0000, 0xC000}},
      {"six rows in one word",
       {.Enabled = true, .Mode = 1, .And = true, .Last = true, .Range = 2, .Type = 1},
       {0x812B, 0x0000}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SettingsToWords(BitTable(), c.Mirror), c.Words) << c.Name;
    TBitMirror decoded;
    decoded.Mode = 7; // every row is set from its bits, none kept
    WordsToSettings(BitTable(), c.Words, decoded);
    EXPECT_EQ(SettingsToWords(BitTable(), decoded), c.Words) << c.Name;
    EXPECT_EQ(decoded.Enabled, c.Mirror.Enabled) << c.Name;
    EXPECT_EQ(decoded.Mode, c.Mirror.Mode) << c.Name;
    EXPECT_EQ(decoded.Range, c.Mirror.Range) << c.Name;
    EXPECT_EQ(decoded.Type, c.Mirror.Type) << c.Name;
    EXPECT_EQ(decoded.Wide, c.Mirror.Wide) << c.Name;
  }
  // Bits no row names are left out of the mirror: 0xFFFF decodes as every row at its widest.
  TBitMirror all;
  WordsToSettings(BitTable(), {0xFFFF, 0xFFFF}, all);
  EXPECT_EQ(all.Mode, 3);
  EXPECT_EQ(all.Range, 3);
  EXPECT_EQ(all.Wide, 3);
}

TEST(SettingsTable, ABitFieldRefusesAValueWiderThanItsBitsByItsCaption) {
  struct Case {
    std::function<void(TBitMirror &)> Change;
    const char *Refusal;
  };
  const Case cases[] = {
      {[](TBitMirror &m) { m.Wide = 4; }, "Trigger must be from 0 to 3."},
      {[](TBitMirror &m) { m.Range = 4; }, "Range must be from 0 to 3."},
      {[](TBitMirror &m) { m.Mode = -1; }, "Mode: no item is chosen."},
      {[](TBitMirror &m) { m.Mode = -2; }, "Mode must be from 0 to 3."},
  };
  for (const Case &c : cases) {
    TBitMirror m;
    m.Enabled = true;
    c.Change(m);
    QVector<uint16_t> words;
    try {
      words = SettingsToWords(BitTable(), m);
      ADD_FAILURE() << "not refused: " << c.Refusal;
    } catch (const ERangeError &e) {
      EXPECT_STREQ(e.what(), c.Refusal);
    }
    EXPECT_TRUE(words.isEmpty()) << "nothing written";
  }
}

// Times and dates as three words, list indexes counted from 1 or carried
// as a one-bit mask: words 0-2 a time, 3-5 a date, 6 a month carried as
// index + 1, 7 a method carried as 2 to the power of its index.
struct TClockMirror {
  QString At = kSettingTimeDefault;
  QString On = kSettingDateDefault;
  int Month = 0;
  int Method = 0;
};

const TSettingsTable<TClockMirror> &ClockTable() {
  using C = TClockMirror;
  using R = TSettingRow<C>;
  static const TSettingsTable<C> table{
      8,
      {R::Time(0, "At", &C::At, "Time"), R::Date(3, "On", &C::On, "Date"),
       R::List(6, "Month", &C::Month, "Month", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                                "Nov", "Dec"})
           .ItemsFrom(1),
       R::List(7, "Method", &C::Method, "Method", {"Sliding", "Fixed", "Rolling", "Thermal", "Other"})
           .AsOneBitMask()}};
  return table;
}

TEST(SettingsTable, TimesDatesOffsetIndexesAndMasksBothWays) {
  struct Case {
    const char *Name;
    TClockMirror Mirror;
    QVector<uint16_t> Words;
  };
  const Case cases[] = {
      {"the empty record", {}, {0, 0, 0, 2000, 1, 1, 1, 1}},
      {"the last second of a leap day",
       {"23:59:59", "2024-02-29", 11, 4},
       {23, 59, 59, 2024, 2, 29, 12, 16}},
      {"thermal demand as 8", {"12:00:01", "1999-12-31", 5, 3}, {12, 0, 1, 1999, 12, 31, 6, 8}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SettingsToWords(ClockTable(), c.Mirror), c.Words) << c.Name;
    TClockMirror decoded{"01:02:03", "2010-05-06", 7, 2};
    WordsToSettings(ClockTable(), c.Words, decoded);
    EXPECT_EQ(decoded.At, c.Mirror.At) << c.Name;
    EXPECT_EQ(decoded.On, c.Mirror.On) << c.Name;
    EXPECT_EQ(decoded.Month, c.Mirror.Month) << c.Name;
    EXPECT_EQ(decoded.Method, c.Mirror.Method) << c.Name;
  }
}

TEST(SettingsTable, AMaskWithOtherThanOneBitLeavesTheIndex) {
  for (const uint16_t word : {uint16_t(0), uint16_t(3), uint16_t(0x8001), uint16_t(0xFFFF)}) {
    TClockMirror m;
    m.Method = 2;
    WordsToSettings(ClockTable(), {0, 0, 0, 2000, 1, 1, 1, word}, m);
    EXPECT_EQ(m.Method, 2) << word;
  }
  TClockMirror m;
  WordsToSettings(ClockTable(), {0, 0, 0, 2000, 1, 1, 1, 0x8000}, m);
  EXPECT_EQ(m.Method, 15) << "one bit is an index, stored as it comes";
}

// Three words that are no time of day or no date are what the meter holds:
// the field keeps their numbers, the rows after it are decoded, and the
// words go back as they came.
TEST(SettingsTable, ATimeOrDateThatIsNoneKeepsItsNumbers) {
  struct Case {
    const char *Name;
    QVector<uint16_t> Words;
    const char *At;
    const char *On;
  };
  const Case cases[] = {
      {"hour 24", {24, 0, 0, 2001, 2, 3, 2, 2}, "24:00:00", "2001-02-03"},
      {"minute 60", {1, 60, 0, 2001, 2, 3, 2, 2}, "01:60:00", "2001-02-03"},
      {"second 60", {1, 0, 60, 2001, 2, 3, 2, 2}, "01:00:60", "2001-02-03"},
      {"year 0", {1, 2, 3, 0, 2, 3, 2, 2}, "01:02:03", "0000-02-03"},
      {"month 13", {1, 2, 3, 2001, 13, 3, 2, 2}, "01:02:03", "2001-13-03"},
      {"31 April", {1, 2, 3, 2001, 4, 31, 2, 2}, "01:02:03", "2001-04-31"},
      {"29 February of a common year", {1, 2, 3, 2001, 2, 29, 2, 2}, "01:02:03", "2001-02-29"},
      {"all 0", {0, 0, 0, 0, 0, 0, 2, 2}, "00:00:00", "0000-00-00"},
      {"all ones", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 2, 2}, "65535:65535:65535", "65535-65535-65535"},
  };
  for (const Case &c : cases) {
    TClockMirror m;
    WordsToSettings(ClockTable(), c.Words, m);
    EXPECT_EQ(m.At, c.At) << c.Name;
    EXPECT_EQ(m.On, c.On) << c.Name;
    EXPECT_EQ(m.Month, 1) << c.Name << ": the rows after it are decoded";
    EXPECT_EQ(SettingsToWords(ClockTable(), m), c.Words) << c.Name;
  }
  // Typed: three numbers of a word each, whatever they say; nothing else.
  TClockMirror typed;
  typed.At = "7:8:9";
  typed.On = " 2024-2-3 ";
  EXPECT_EQ(SettingsToWords(ClockTable(), typed).mid(0, 6), (QVector<uint16_t>{7, 8, 9, 2024, 2, 3}));
  for (const char *text : {"", "12:00", "12:00:00 PM", "1:2:65536", "1:+2:3", "1-2-3"}) {
    typed.At = text;
    try {
      SettingsToWords(ClockTable(), typed);
      ADD_FAILURE() << "not refused: " << text;
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Time: '%1' is not a valid time").arg(QString(text).trimmed())) << text;
    }
  }
}

// A time or date key: midnight and 2000-01-01 where the file has none, any
// three numbers of a word each, or a time (date) in a form the file reads,
// taken as the row holds it; a date of the zero day older files hold for
// no date is 2000-01-01.
TEST(SettingsTable, TimeAndDateRowsTakeTheirKeysAsTheirTexts) {
  const TParameterKeys<TClockMirror> keys = SettingParameterKeys(ClockTable());
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].Default, TParameterValue(QStringLiteral("00:00:00")));
  EXPECT_EQ(keys[1].Default, TParameterValue(QStringLiteral("2000-01-01")));
  EXPECT_FALSE(keys[0].Check(QStringLiteral("noon")).isEmpty());
  EXPECT_FALSE(keys[0].Check(QString()).isEmpty());
  EXPECT_FALSE(keys[0].Check(QStringLiteral("1:2:65536")).isEmpty());
  EXPECT_FALSE(keys[1].Check(QStringLiteral("soon")).isEmpty());
  EXPECT_FALSE(keys[2].Check(QStringLiteral("65535")).isEmpty()) << "the index, not the word, is kept";
  EXPECT_TRUE(keys[2].Check(QStringLiteral("11")).isEmpty());
  EXPECT_TRUE(keys[3].Check(QStringLiteral("4")).isEmpty());
  const std::pair<const char *, const char *> times[] = {
      {"24:00:00", "24:00:00"}, {"65535:65535:65535", "65535:65535:65535"}, {"7:8:9", "07:08:09"},
      {"23:59:59", "23:59:59"}, {"7:08:09 PM", "19:08:09"}};
  for (const auto &[text, held] : times) {
    EXPECT_EQ(keys[0].Check(QString::fromLatin1(text)), QString()) << text;
    EXPECT_EQ(keys[0].FileText(QString::fromLatin1(text)), std::optional<QString>(QString::fromLatin1(held))) << text;
  }
  const std::pair<const char *, const char *> dates[] = {
      {"0000-00-00", "0000-00-00"}, {"2024-02-30", "2024-02-30"}, {"2026-1-2", "2026-01-02"},
      {"12/30/1899", "2000-01-01"}, {"2/3/2024", "2024-02-03"}};
  for (const auto &[text, held] : dates) {
    EXPECT_EQ(keys[1].Check(QString::fromLatin1(text)), QString()) << text;
    EXPECT_EQ(keys[1].FileText(QString::fromLatin1(text)), std::optional<QString>(QString::fromLatin1(held))) << text;
  }
  EXPECT_EQ(keys[0].FileText(QStringLiteral("noon")), std::nullopt);
}

// A code the mirror holds as a number, and a list the register counts from 1.
struct TCodeMirror {
  int Object = 0;
  int Method = 0;
};

TEST(SettingsTable, CodesAndListsCountedFromOne) {
  using C = TCodeMirror;
  using R = TSettingRow<C>;
  const TSettingsTable<C> table{
      2, {R::Code(0, "Object", &C::Object, "AO Object", {0, 40}),
          R::List(1, "Method", &C::Method, "Demand Method", {"Sliding", "Thermal"}).ItemsFrom(1)}};
  EXPECT_EQ(SettingsToWords(table, C{7, 0}), (QVector<uint16_t>{7, 1}));
  EXPECT_EQ(SettingsToWords(table, C{40, 1}), (QVector<uint16_t>{40, 2}));
  C decoded;
  WordsToSettings(table, {12, 2}, decoded);
  EXPECT_EQ(decoded.Object, 12);
  EXPECT_EQ(decoded.Method, 1);
  struct Case {
    C Mirror;
    const char *Refusal;
  };
  for (const Case &c : {Case{{41, 0}, "AO Object must be from 0 to 40."}, Case{{0, 65535}, "Demand Method must be from -1 to 65534."}}) {
    try {
      SettingsToWords(table, c.Mirror);
      ADD_FAILURE() << "not refused: " << c.Refusal;
    } catch (const ERangeError &e) {
      EXPECT_STREQ(e.what(), c.Refusal);
    }
  }
}

// What the meter held goes back as the word it came from: a code past a
// list's items, no item (-1) of a list counted from 1 as 0, a bit field's
// code past its items, a one-bit mask of the lowest bits; a word that is no
// mask of them leaves the field as it was.
TEST(SettingsTable, CodesPastTheListsGoBackAsTheirWords) {
  using C = TClockMirror;
  const QVector<uint16_t> words{0, 0, 0, 2000, 1, 1, 0, 0x8000};
  C decoded;
  decoded.Method = 3;
  WordsToSettings(ClockTable(), words, decoded);
  EXPECT_EQ(decoded.Month, -1) << "month 0: none chosen";
  EXPECT_EQ(decoded.Method, 15) << "the sixteenth bit";
  EXPECT_EQ(SettingsToWords(ClockTable(), decoded), words);
  for (const uint16_t mask : {uint16_t(0), uint16_t(3)}) {
    WordsToSettings(ClockTable(), {0, 0, 0, 2000, 1, 1, 13, mask}, decoded);
    EXPECT_EQ(decoded.Method, 15) << mask << " is no mask of one bit";
    EXPECT_EQ(decoded.Month, 12) << "month 13, past December";
  }

  TBitMirror bits;
  WordsToSettings(BitTable(), {0x0030, 0xFFFF}, bits);
  EXPECT_EQ(bits.Range, 3) << "a code past the three items";
  EXPECT_EQ(SettingsToWords(BitTable(), bits)[0], 0x0030);

  using R = TSettingRow<TCodeMirror>;
  const TSettingsTable<TCodeMirror> masks{
      1, {R::List(0, "Method", &TCodeMirror::Method, "Demand Method", {"Sliding", "Fixed", "Rolling", "Thermal"})
              .AsOneBitMask(5)}};
  TCodeMirror method{0, 2};
  WordsToSettings(masks, {16}, method);
  EXPECT_EQ(method.Method, 4);
  EXPECT_EQ(SettingsToWords(masks, method), QVector<uint16_t>{16});
  WordsToSettings(masks, {32}, method);
  EXPECT_EQ(method.Method, 4) << "32 is past the five bits: the field stays";
  method.Method = 5;
  EXPECT_THROW(SettingsToWords(masks, method), ERangeError);
  method.Method = -1;
  try {
    SettingsToWords(masks, method);
    ADD_FAILURE() << "no item sent";
  } catch (const ERangeError &e) {
    EXPECT_STREQ(e.what(), "Demand Method: no item is chosen.");
  }
}

// A file's value of a list: a code past its items and -1 pass; a value
// its register cannot hold does not.
TEST(SettingsTable, AListKeyTakesCodesItsRegisterHolds) {
  const TParameterKeys<TClockMirror> keys = SettingParameterKeys(ClockTable());
  const auto check = [&](const char *Key, const QString &Text) {
    for (const auto &key : keys)
      if (key.Key == QLatin1String(Key)) return key.Check(Text);
    return QStringLiteral("no key");
  };
  EXPECT_EQ(check("Month", "12"), QString());
  EXPECT_EQ(check("Month", "-1"), QString());
  EXPECT_EQ(check("Month", "65534"), QString());
  EXPECT_EQ(check("Month", "65535"), "Month must be from -1 to 65534.");
  EXPECT_EQ(check("Method", "15"), QString());
  EXPECT_EQ(check("Method", "16"), "Method must be from 0 to 15.");
  EXPECT_EQ(check("Method", "x"), "Not an integer.");
}

} // namespace
