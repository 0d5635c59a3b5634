// The -L settings pages take their range hints, spin ranges and lists from
// the family's settings tables: each editor shows the hint, range and
// items it has always shown.
#include "families/small/kelvrol/frmYL_BaseSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Searches the groups in order and returns the first field of that name, or nullptr. The pointer
// leads into the table itself, so it is valid only as long as the table is.
const TPageField *FieldOf(const TPageTable &Table, const QString &Name) {
  for (const TPageGroup &group : Table.Groups)
    for (const TPageField &field : group.Fields)
      if (field.Name == Name) return &field;
  return nullptr;
}

TEST(KelvroLSettingsPages, EditorsShowTheHintsRangesAndItemsOfTheirSettings) {
  // The table is part of the case because a name can occur on both pages, as ComboDevBaud does. An
  // empty Range demands that the field has no range at all.
  struct Case {
    const TPageTable &Table;
    const char *Name;
    const char *Hint;
    std::optional<TFieldRange> Range;
    QStringList Items;
  };
  const TPageTable &general = TFrameYL_BaseSettings::Table();
  const TPageTable &dio = TFrameYL_OutputSettings::Table();
  const QStringList bauds{"1200", "2400", "4800", "9600", "19200", "38400"};
  // A range hint does not imply an enforced range: EditPT1 shows one but must have no ValueRange,
  // while EditDevAddr has both and they must agree on 1 to 247.
  const Case cases[] = {
      {general, "EditPT1", "Range: 50.0~1000000.0", {}, {}},
      {general, "EditPT2", "Range: 50.0~400.0", {}, {}},
      {general, "EditCT1", "Range: 1~10000 or 5~50000", {}, {}},
      {general, "EditCT2", "Range: 1 or 5", {}, {}},
      {general, "EditDevAddr", "Range: 1~247", TFieldRange{1, 247}, {}},
      {general, "EditPassword", "Range: 0~9999", {}, {}},
      {general, "EditLightTime", "Range: 0~120", TFieldRange{0, 120}, {}},
      {general, "EditDemandTime", "Range: 1~30", TFieldRange{1, 30}, {}},
      {general, "ComboVWire", "", {}, {"3LN", "2LN", "2LL", "3LL"}},
      {general, "ComboIWire", "", {}, {"3CT", "1CT", "2CT"}},
      {general, "ComboDevBaud", "", {}, bauds},
      {general, "RadioGroupQMode", "", {}, {"Method 1 (True)", "Method 2 (Generalized)"}},
      {dio, "RadioGroupDO1Type", "", {}, {"Energy Pulse", "Alarm"}},
      {dio, "ComboDO2Output", "", {}, {"None", "Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp"}},
      {dio, "EditDOPulseWidth", "Range: 20~1000", {}, {}},
      {dio, "EditDOPulseConst", "Range: 1~6000", {}, {}},
      {dio, "ComboDO1AlarmOperator", "", {}, {"  <", "  >"}},
      {dio, "EditDOAlarmDelay", "Range: 0~75000", {}, {}},
      {dio, "ComboDevBaud", "", {}, bauds},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    const TPageField *field = FieldOf(c.Table, QString::fromLatin1(c.Name));
    // The fatal check keeps a missing field from being dereferenced below; it also ends the test,
    // so later cases are not looked at.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->HintText, c.Hint);
    EXPECT_EQ(field->ItemTexts, c.Items);
    // Equal presence is settled first, which makes reading the field's range below valid whenever
    // the case has one.
    ASSERT_EQ(field->ValueRange.has_value(), c.Range.has_value());
    if (c.Range) {
      EXPECT_EQ(field->ValueRange->Min, c.Range->Min);
      EXPECT_EQ(field->ValueRange->Max, c.Range->Max);
    }
  }
  const TPageField *alarm = FieldOf(dio, QStringLiteral("ComboDO2AlarmVar"));
  ASSERT_NE(alarm, nullptr);
  // The length must equal that of the alarm item table, 35, because the list index is the item
  // number written to the meter.
  ASSERT_EQ(alarm->ItemTexts.size(), 35);
  EXPECT_EQ(alarm->HintText, "Channel name and unit");
}

} // namespace
