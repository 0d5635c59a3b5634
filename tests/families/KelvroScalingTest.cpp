// The classic family's alarm items: setpoints both ways with their refusals.
#include "families/small/kelvro/KelvroScaling.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(KelvroAlarmItems, ThirtyFiveItemsWithTheirUnits) {
  const QStringList texts = KelvroAlarmItemListTexts();
  ASSERT_EQ(texts.size(), kKelvroAlarmItemCount);
  ASSERT_EQ(KelvroAlarmItems().Count(), kKelvroAlarmItemCount);
  EXPECT_EQ(texts[0], "Frequency (Hz)");
  EXPECT_EQ(texts[8], "Volts LL Average (V)");
  EXPECT_EQ(texts[13], "I N (A)");
  EXPECT_EQ(texts[29], "Pwr Factor Total");
  EXPECT_EQ(texts[30], "Unbalance V (%)");
  EXPECT_EQ(texts[34], "VA Demand (kVA)");
}

struct SetpointCase {
  int Item;
  uint16_t Raw;
  const char *Setpoint; // AlarmItemToText
  const char *Value;    // FormatItemValue
};

TEST(KelvroAlarmItems, SetpointsShowAndParseBack) {
  const TMeterRatios ratios{1, 20};
  const SetpointCase cases[] = {
      {0, 4950, "49.50", "49.50 Hz"},
      {1, 2530, "253.0", "253.0 V"},
      {13, 120, "2.400", "2.400 A"},
      {17, 3500, "70.00", "70.00 kW"},
      {21, 0xFFF4, "-0.240", "-0.240 kvar"}, // negative: two's complement
      {25, 3455, "69.10", "69.10 kVA"},
      {29, 0xFC18, "-1.000", "-1.000"},
      {30, 1000, "100", "100 %"},
      {32, 3230, "64.60", "64.60 kW"},
  };
  for (const SetpointCase &c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(KelvroAlarmItems().AlarmItemToText(c.Item, c.Raw, ratios), QString::fromUtf8(c.Setpoint));
    EXPECT_EQ(KelvroAlarmItems().FormatItemValue(c.Item, c.Raw, ratios), QString::fromUtf8(c.Value));
    EXPECT_EQ(KelvroAlarmItems().ParseAlarmItem(c.Item, QString::fromUtf8(c.Setpoint), ratios), c.Raw);
    // A setpoint text with its unit parses as the number.
    EXPECT_EQ(KelvroAlarmItems().ParseAlarmItem(c.Item, QString::fromUtf8(c.Value), ratios), c.Raw);
  }
}

TEST(KelvroAlarmItems, EdgesAndRefusals) {
  const TMeterRatios ratios{1, 20};
  const TKelvroAlarmItems &items = KelvroAlarmItems();
  // The setpoint of an item outside 0 to 34 (a code the meter held) is its
  // word, both ways; an empty setpoint is 0.
  EXPECT_EQ(items.AlarmItemToText(35, 1234, ratios), "1234");
  EXPECT_EQ(items.FormatItemValue(-1, 1234, ratios), QString());
  EXPECT_EQ(items.ParseAlarmItem(35, "1234", ratios), 1234);
  EXPECT_THROW(items.ParseAlarmItem(35, "12.5", ratios), EConvertError);
  EXPECT_EQ(items.ParseAlarmItem(1, "", ratios), 0);
  EXPECT_EQ(items.ParseAlarmItem(17, "  ", ratios), 0);
  // -1.5 kW through CT 20 is -75 raw: the word 0xFFB5.
  EXPECT_EQ(items.ParseAlarmItem(17, "-1.5", ratios), 0xFFB5);
  // Exact ties go to the even neighbour: 0.25 V is 2.5 raw, 0.75 V 7.5.
  EXPECT_EQ(items.ParseAlarmItem(1, "0.25", ratios), 2);
  EXPECT_EQ(items.ParseAlarmItem(1, "0.75", ratios), 8);
  // What does not fit the register is refused, never wrapped.
  EXPECT_THROW(items.ParseAlarmItem(17, "700", ratios), ERangeError);  // 35000 > 32767
  EXPECT_THROW(items.ParseAlarmItem(1, "-1", ratios), ERangeError);    // unsigned
  EXPECT_THROW(items.ParseAlarmItem(1, "6553.6", ratios), ERangeError);
  EXPECT_THROW(items.ParseAlarmItem(1, "abc", ratios), EConvertError);
  // A zero ratio is never divided by.
  EXPECT_THROW(items.ParseAlarmItem(1, "230", TMeterRatios{0, 20}), EConvertError);
  EXPECT_THROW(items.ParseAlarmItem(9, "5", TMeterRatios{1, 0}), EConvertError);
  EXPECT_THROW(items.ParseAlarmItem(22, "5", TMeterRatios{0, 1}), EConvertError);
  EXPECT_EQ(items.ParseAlarmItem(0, "50", TMeterRatios{0, 0}), 5000) << "frequency needs no ratio";
}

} // namespace
