// The classic family's value texts and alarm items: magnitude decimals,
// signed powers, exactly 100 as "100 %", angles with the degree sign, ties
// rounded to even, and setpoints both ways with their refusals.
#include "families/small/kelvro/KelvroScaling.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using K = TKelvroKind;

struct KelvroScalingTextCase {
  K Kind;
  uint32_t Raw;
  double Pt;
  double Ct;
  const char *Text;
};

TEST(KelvroScaling, ValueTextsByKind) {
  const KelvroScalingTextCase cases[] = {
      {K::Voltage, 2301, 1, 1, "230.1 V"},
      {K::Voltage, 9999, 1, 1, "999.9 V"},
      {K::Voltage, 10000, 1, 1, "1000 V"},
      {K::Voltage, 2301, 100, 1, "23010 V"},
      // 1234.5 and 1235.5 are exact ties: to the even neighbour.
      {K::Voltage, 12345, 1, 1, "1234 V"},
      {K::Voltage, 12355, 1, 1, "1236 V"},
      {K::Current, 5000, 1, 1, "5.000 A"},
      {K::Current, 5000, 1, 20, "100.0 A"},
      {K::Current, 12345, 1, 1, "12.35 A"},
      {K::Current, 65535, 1, 40, "2621 A"},
      {K::ActivePower, 1093, 1, 20, "21.86 kW"},
      {K::ActivePower, 0xFF38, 1, 1, "-0.200 kW"},
      {K::ReactivePower, 0xFFF4, 1, 20, "-0.240 kvar"},
      {K::ApparentPower, 0xFF38, 1, 1, "65.34 kVA"},
      {K::ApparentPower, 3455, 2, 20, "138.2 kVA"},
      {K::PowerFactor, 0xFC19, 1, 1, "-0.999"},
      {K::PowerFactor, 950, 7, 9, "0.950"},
      {K::Frequency, 5002, 1, 1, "50.02 Hz"},
      {K::Unbalance, 1000, 1, 1, "100 %"},
      {K::Unbalance, 999, 1, 1, "99.9 %"},
      {K::Unbalance, 12, 1, 1, "1.2 %"},
      {K::LoadType, 'L', 1, 1, "L"},
      {K::ActiveEnergy, 12345678, 100, 100, "1234567.8 kWh"},
      {K::ReactiveEnergy, 0xFFFFFFFF, 1, 1, "429496729.5 kvarh"},
      {K::HarmonicPercent, 10000, 1, 1, "100 %"},
      {K::HarmonicPercent, 235, 1, 1, "2.35 %"},
      {K::HarmonicPercent, 10001, 1, 1, "100.01 %"},
      {K::CrestFactor, 1414, 1, 1, "1.414"},
      {K::KFactor, 15, 1, 1, "1.5"},
      {K::Angle, 0xFB50, 1, 1, "-120.0 \u00B0"},
      {K::Angle, 718, 1, 1, "71.8 \u00B0"},
  };
  for (const KelvroScalingTextCase &c : cases) {
    SCOPED_TRACE(c.Text);
    const TMeterRatios ratios{c.Pt, c.Ct};
    const QString text = KelvroValueText(c.Kind, c.Raw, ratios);
    EXPECT_EQ(text, QString::fromUtf8(c.Text));
    if (c.Kind != K::LoadType) {
      // A logged value is the shown text read back.
      EXPECT_EQ(KelvroLoggedValue(c.Kind, c.Raw, ratios), TextToFloat(KelvroValueText(c.Kind, c.Raw, ratios, false)));
    }
  }
  EXPECT_EQ(KelvroLoggedValue(K::Voltage, 12345, {}), 1234.0) << "the log keeps the rounding shown";
  EXPECT_EQ(KelvroHarmonicRatio(1234), 12.34);
}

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
