// Records a section holds more than once, declared once over the record's
// own struct and placed in the section: the words, keys and captions each
// placed row takes, flags of several records sharing a word, consecutive
// blocks, rows a firmware leaves out, a refusal naming the placed record,
// and parameter keys put in the order of the fields they hold. Expected
// words are written out by hand.
#include "framework/SettingsTable.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace SettingsRecordTest {
namespace {

// A module: two input types as bits 0 and 1 of its first word, a count in its second.
struct TModule {
  std::array<int, 2> Types{};
  QString Count;
};
struct TModules {
  TModule Left;
  TModule Right;
};
using SModule = TSettingRow<TModule>;

const std::vector<SModule> kModuleRows{
    SModule::List(0, "In1Type", ElementField(&TModule::Types, 0), "M%1 In1 Type", {"State", "Counter"}).Bits(0),
    SModule::List(0, "In2Type", ElementField(&TModule::Types, 1), "M%1 In2 Type", {"State", "Counter"}).Bits(1),
    SModule::Integer(1, "Count", &TModule::Count, "M%1 Count", {0, 100})};

const TSettingsTable<TModules> &ModulesTable() {
  static const TSettingsTable<TModules> table{
      5, JoinRows<TModules>({PlacedRows(kModuleRows, &TModules::Left, {0, "ML_", "L"}),
                             PlacedRows(kModuleRows, &TModules::Right, {3, "MR_", "R"})})};
  return table;
}

TEST(SettingsRecord, PlacedRowsTakeTheRecordsWordsKeysAndCaptions) {
  QStringList keys;
  for (const auto &row : ModulesTable().Rows) keys << row.Key + "@" + QString::number(row.Word) + " " + row.Caption;
  EXPECT_EQ(keys, (QStringList{"ML_In1Type@0 ML In1 Type", "ML_In2Type@0 ML In2 Type", "ML_Count@1 ML Count",
                               "MR_In1Type@3 MR In1 Type", "MR_In2Type@3 MR In2 Type", "MR_Count@4 MR Count"}));

  TModules modules;
  modules.Left = {{1, 0}, "7"};
  modules.Right = {{0, 1}, "100"};
  EXPECT_EQ(SettingsToWords(ModulesTable(), modules), (QVector<uint16_t>{0x0001, 7, 0, 0x0002, 100}));

  TModules read;
  WordsToSettings(ModulesTable(), {0x0003, 12, 0, 0x0000, 9}, read);
  EXPECT_EQ(read.Left.Types, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(read.Left.Count, "12");
  EXPECT_EQ(read.Right.Types, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(read.Right.Count, "9");

  // A refusal names the placed record.
  modules.Right.Count = "101";
  try {
    SettingsToWords(ModulesTable(), modules);
    FAIL() << "a count above 100 is refused";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("MR Count")) << e.Message().toStdString();
  }
}

// Rules: each rule's switch is bit n of word 0, which the rules share; its delay is word 1 + 2n.
struct TRule {
  bool On = false;
  QString Delay;
};
struct TRules {
  bool Alarm = false;
  std::array<TRule, 3> Rules;
};

TEST(SettingsRecord, ArrayRowsShareAWordForTheirFlags) {
  using SRule = TSettingRow<TRule>;
  const TSettingsTable<TRules> table{
      7, JoinRows<TRules>({{TSettingRow<TRules>::Flag(6, "Alarm", &TRules::Alarm, "Alarm")},
                           ArrayRows<TRules, TRule>({SRule::Flag(0, "On", &TRule::On, "Rule %1").Bits(0),
                                                     SRule::Integer(1, "Delay", &TRule::Delay, "Rule %1 Delay", {0, 9})},
                                                    &TRules::Rules, {.Words = 2, .Bits = 1, .KeyPrefix = "Rule%1"})})};
  QStringList keys;
  for (const auto &row : table.Rows) keys << row.Key;
  EXPECT_EQ(keys, (QStringList{"Alarm", "Rule1On", "Rule1Delay", "Rule2On", "Rule2Delay", "Rule3On", "Rule3Delay"}));

  TRules rules;
  rules.Alarm = true;
  rules.Rules = {TRule{true, "1"}, TRule{false, "2"}, TRule{true, "3"}};
  EXPECT_EQ(SettingsToWords(table, rules), (QVector<uint16_t>{0x0005, 1, 0, 2, 0, 3, 1}));

  rules.Rules[1].Delay = "10";
  try {
    SettingsToWords(table, rules);
    FAIL() << "a delay above 9 is refused";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("Rule 2 Delay")) << e.Message().toStdString();
  }
}

TEST(SettingsRecord, ConsecutiveTablesAndRowsLeftOut) {
  const TSettingsTable<TModule> first{1, {SModule::Integer(0, "Count", &TModule::Count, "Count", {0, 100})}};
  const TSettingsTable<TModule> second{2, {kModuleRows[0], kModuleRows[1]}};
  const TSettingsTable<TModule> joined = ConsecutiveTables<TModule>({first, second});
  EXPECT_EQ(joined.Count, 3);
  TModule module{{0, 1}, "42"};
  EXPECT_EQ(SettingsToWords(joined, module), (QVector<uint16_t>{42, 0x0002, 0}));

  const TSettingsTable<TModule> without = TableWithoutKeys(joined, {"In1Type"});
  EXPECT_EQ(without.Count, 3);
  ASSERT_EQ(without.Rows.size(), 2u);
  EXPECT_EQ(without.Rows[1].Key, "In2Type");
}

// A log's start: a date whose refusal names its caption, one table per log.
struct TLog {
  QDate Start;
  QString Count;
};
using TLogs = std::array<TLog, 2>;

TEST(SettingsRecord, RecordTablesNameTheirRefusalsAfterTheirRecord) {
  const TSettingsTable<TLog> record{
      3,
      {TSettingRow<TLog>::Integer(0, "Count", &TLog::Count, "Log %1 Count", {0, 100}),
       TSettingRow<TLog>::CustomWordsNamed<QDate>(
           1, "Start", &TLog::Start, "Log %1 Start", 2,
           [](const TLog &, const QDate &Date, const QString &Caption) {
             CheckSettingRange(Caption, Date.year(), 2000, 2099);
             return QVector<uint16_t>{uint16_t(Date.year()), uint16_t(Date.month() << 8 | Date.day())};
           },
           [](const TLog &, const QVector<uint16_t> &Words) {
             return QDate(Words[0], Words[1] >> 8, Words[1] & 0xFF);
           })}};
  const std::array<TSettingsTable<TLogs>, 2> tables = RecordTables<TLog, 2>(record, {.KeyPrefix = "Log%1_"});
  EXPECT_EQ(tables[1].Rows[1].Key, "Log2_Start");
  EXPECT_EQ(tables[1].Count, 3);

  TLogs logs{TLog{QDate(2024, 3, 9), "5"}, TLog{QDate(2031, 12, 24), "6"}};
  EXPECT_EQ(SettingsToWords(tables[1], logs), (QVector<uint16_t>{6, 2031, 0x0C18}));
  WordsToSettings(tables[0], {9, 2025, 0x0102}, logs);
  EXPECT_EQ(logs[0].Start, QDate(2025, 1, 2));
  EXPECT_EQ(logs[0].Count, "9");

  logs[1].Start = QDate(2100, 1, 1);
  try {
    SettingsToWords(tables[1], logs);
    FAIL() << "a year past 2099 is refused";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("Log 2 Start")) << e.Message().toStdString();
  }
}

TEST(SettingsRecord, KeysTakeTheOrderOfTheirFields) {
  // The table says the delays; the switches are keys of their own, put in at their fields' places.
  const TSettingsTable<TRules> table{
      6, ArrayRows<TRules, TRule>({TSettingRow<TRule>::Integer(0, "Delay", &TRule::Delay, "Rule %1 Delay", {0, 9})},
                                  &TRules::Rules, {.Words = 2, .KeyPrefix = "Rule%1"})};
  const TParameterKeys<TRules> keys = KeysInFieldOrder(JoinKeys<TRules>(
      {SettingParameterKeys(table), RecordKeys<TRules>("Rule%1", &TRules::Rules, {{"On", &TRule::On}}),
       {{"Alarm", &TRules::Alarm}}}));
  QStringList names;
  for (const auto &key : keys) names << key.Key;
  EXPECT_EQ(names, (QStringList{"Alarm", "Rule1On", "Rule1Delay", "Rule2On", "Rule2Delay", "Rule3On", "Rule3Delay"}));
  // The table's key keeps its check: a delay above 9 is no value of it.
  EXPECT_FALSE(keys[2].Check("10").isEmpty());
  EXPECT_TRUE(keys[2].Check("9").isEmpty());
}

TEST(SettingsRecord, FieldKeysRunFieldByField) {
  struct TInputs {
    std::array<TRule, 2> Inputs;
  };
  const TParameterKeys<TInputs> keys =
      FieldKeys(QStringList{"DI11", "DI12"}, &TInputs::Inputs,
                {{"_On", &TRule::On}, {"_Delay", &TRule::Delay, QString("5"), NumberParameterCheck()}});
  QStringList names;
  for (const auto &key : keys) names << key.Key;
  EXPECT_EQ(names, (QStringList{"DI11_On", "DI12_On", "DI11_Delay", "DI12_Delay"}));
  EXPECT_EQ(std::get<QString>(keys[3].Default), "5");
  EXPECT_FALSE(keys[3].Check("five").isEmpty());
  TInputs inputs;
  *std::get<QString *>(keys[3].Field(inputs)) = "8";
  EXPECT_EQ(inputs.Inputs[1].Delay, "8");
}

} // namespace
} // namespace SettingsRecordTest
