// Records inside records and arrays of plain values as settings rows: a
// season's sectors placed in the season and each season as its own table
// (NestedArrayRows, RecordTables over an array of the mirror), a row per
// element of an array field (ElementRows), and rows made in pieces put
// back in word order (InWordOrder). Expected words, keys and captions are
// written out by hand.
#include "framework/SettingsTable.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace SettingsNestedRecordTest {
namespace {

struct TSlot {
  bool On = false;
  QString Level;
};
struct TPeriod {
  QString Day;
  std::array<TSlot, 2> Slots;
};
struct TPlan {
  std::array<TPeriod, 2> Periods;
  std::array<int, 3> Triggers{};
  std::array<TSlot, 2> Rules;
  int Scale = 1;
};
using SSlot = TSettingRow<TSlot>;
using SPeriod = TSettingRow<TPeriod>;

// A period's block: its day in word 0, then two slots of two words from word 1.
const TSettingsTable<TPeriod> &PeriodTable() {
  static const std::vector<SSlot> slot{SSlot::Flag(1, "On", &TSlot::On, "%1 On"),
                                       SSlot::Integer(2, "Level", &TSlot::Level, "%1 Level", {0, 10})};
  static const TSettingsTable<TPeriod> table{
      5, JoinRows<TPeriod>({{SPeriod::Integer(0, "Day", &TPeriod::Day, "%1 Day", {1, 31})},
                            NestedArrayRows(slot, &TPeriod::Slots, {.Words = 2, .KeyPrefix = "Slot%1", .Name = "Slot%1"})})};
  return table;
}

TEST(SettingsNestedRecord, NestedRowsTakeTheOuterRecordsKeyAndNameInFront) {
  const auto tables = RecordTables(PeriodTable(), &TPlan::Periods, {.KeyPrefix = "Period%1", .Name = "Period%1"});
  QStringList rows;
  for (const auto &row : tables[1].Rows) rows << row.Key + "@" + QString::number(row.Word) + " " + row.Caption;
  EXPECT_EQ(rows, (QStringList{"Period2Day@0 Period2 Day", "Period2Slot1On@1 Period2Slot1 On",
                               "Period2Slot1Level@2 Period2Slot1 Level", "Period2Slot2On@3 Period2Slot2 On",
                               "Period2Slot2Level@4 Period2Slot2 Level"}));
  EXPECT_EQ(tables[0].Count, 5);

  TPlan plan;
  plan.Periods[1] = {"12", {{{true, "3"}, {false, "10"}}}};
  EXPECT_EQ(SettingsToWords(tables[1], plan), (QVector<uint16_t>{12, 1, 3, 0, 10}));
  TPlan read;
  WordsToSettings(tables[0], {7, 0, 4, 1, 9}, read);
  EXPECT_EQ(read.Periods[0].Day, "7");
  EXPECT_FALSE(read.Periods[0].Slots[0].On);
  EXPECT_EQ(read.Periods[0].Slots[1].Level, "9");
  EXPECT_TRUE(read.Periods[0].Slots[1].On);
  EXPECT_EQ(read.Periods[1].Day, QString()) << "the other period's table leaves it";

  plan.Periods[1].Slots[1].Level = "11";
  try {
    SettingsToWords(tables[1], plan);
    ADD_FAILURE() << "11 is past the level's range";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("Period2Slot2 Level")) << e.Message().toStdString();
  }
}

TEST(SettingsNestedRecord, ElementRowsShareAWordOrTakeTheirOwn) {
  using SPlan = TSettingRow<TPlan>;
  const TSettingsTable<TPlan> table{
      1, ElementRows(SPlan::List(0, "Trigger", ElementField(&TPlan::Triggers, 0), "Input %1", {"Off", "Rise", "Fall", "Any"})
                         .Bits(0, 2),
                     &TPlan::Triggers, {.Bits = 2, .KeyPrefix = "In%1"})};
  QStringList keys;
  for (const auto &row : table.Rows) keys << row.Key + " " + row.Caption;
  EXPECT_EQ(keys, (QStringList{"In1Trigger Input 1", "In2Trigger Input 2", "In3Trigger Input 3"}));

  TPlan plan;
  plan.Triggers = {1, 3, 2};
  EXPECT_EQ(SettingsToWords(table, plan), QVector<uint16_t>{0b10'11'01});
  TPlan read;
  WordsToSettings(table, {0b11'00'10}, read);
  EXPECT_EQ(read.Triggers, (std::array<int, 3>{2, 0, 3}));

  // Without Bits each element takes words of its own.
  const TSettingsTable<TPlan> words{
      6, ElementRows(SPlan::Code(1, "Trigger", ElementField(&TPlan::Triggers, 0), "Input %1", {0, 3}), &TPlan::Triggers,
                     {.Words = 2, .KeyPrefix = "In%1"})};
  EXPECT_EQ(SettingsToWords(words, plan), (QVector<uint16_t>{0, 1, 0, 3, 0, 2}));
  plan.Triggers[2] = 4;
  try {
    SettingsToWords(words, plan);
    ADD_FAILURE() << "4 is past the trigger's range";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("Input 3")) << e.Message().toStdString();
  }
}

TEST(SettingsNestedRecord, RowsInWordOrderRefuseTheLowestWordFirst) {
  // Each rule holds its flag and level in two words; the plan's scale, a
  // row over the whole plan per rule, goes in the rule's third word.
  using SPlan = TSettingRow<TPlan>;
  const std::vector<SSlot> rule{SSlot::Flag(0, "On", &TSlot::On, "Rule %1 On"),
                                SSlot::Integer(1, "Level", &TSlot::Level, "Rule %1 Level", {0, 10})};
  const TSettingsTable<TPlan> table{
      6, InWordOrder(JoinRows<TPlan>(
             {ArrayRows(rule, &TPlan::Rules, {.Words = 3, .KeyPrefix = "Rule%1"}),
              RecordRows<TPlan>(2, [](int n) -> std::vector<SPlan> {
                return {SPlan::Code(3 * n + 2, QStringLiteral("Rule%1Scale").arg(n + 1), &TPlan::Scale,
                                    QStringLiteral("Rule %1 Scale").arg(n + 1), {0, 5})};
              })}))};
  QStringList keys;
  for (const auto &row : table.Rows) keys << row.Key;
  EXPECT_EQ(keys, (QStringList{"Rule1On", "Rule1Level", "Rule1Scale", "Rule2On", "Rule2Level", "Rule2Scale"}));

  TPlan plan;
  plan.Rules = {{{true, "2"}, {false, "11"}}};
  plan.Scale = 6;
  try {
    SettingsToWords(table, plan);
    ADD_FAILURE() << "the scale and rule 2's level are past their ranges";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains("Rule 1 Scale")) << e.Message().toStdString();
  }
  plan.Scale = 4;
  plan.Rules[1].Level = "10";
  EXPECT_EQ(SettingsToWords(table, plan), (QVector<uint16_t>{1, 2, 4, 0, 10, 4}));
}

} // namespace
} // namespace SettingsNestedRecordTest
