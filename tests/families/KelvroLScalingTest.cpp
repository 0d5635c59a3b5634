// The -L family's value texts and alarm items: the examples the family's
// documentation gives, rounding of ties to even, and the refusals of
// setpoints that do not fit their register.
#include "families/small/kelvrol/KelvroLScaling.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

namespace {

using KelvroLScalingK = TQuantityKind;

// A row pairs a raw register value and the PT and CT ratios with the exact text expected. Raw is
// 32 bits wide because the energy rows run up to 0xFFFFFFFF; signed 16-bit kinds carry their bit
// pattern, as 0xFF38 for -200.
struct TextCase {
  KelvroLScalingK Kind;
  uint32_t Raw;
  double Pt;
  double Ct;
  const char *Text;
};

class KelvroLTextTable : public testing::TestWithParam<TextCase> {};

// The text is checked with its unit, then parsed back and compared with the parsed unitless text,
// so a unit suffix must not change the number read.
TEST_P(KelvroLTextTable, ScalesFormatsAndParsesBack) {
  const TextCase &c = GetParam();
  const QString text = QuantityText(c.Kind, c.Raw, {c.Pt, c.Ct});
  EXPECT_EQ(text, QString::fromUtf8(c.Text));
  // Load type is left out because its text is a letter, which has no number to compare.
  if (c.Kind != KelvroLScalingK::LoadType) {
    // A logged value is the text parsed back: it must read as what the page shows.
    EXPECT_EQ(TextToFloat(text), TextToFloat(QuantityText(c.Kind, c.Raw, {c.Pt, c.Ct}, TQuantityUnit::None)));
  }
}

// Decimals shrink as the scaled value grows: current 9999 gives 9.999, 10000 gives 10.00, and 5000
// at CT 20 gives 100.0. Power takes PT times CT, so reactive 0xFF38 is -200 x 0.001 x 20 = -4.000,
// while apparent power reads the same word unsigned as 65336 and gives 65.34. Power factor and
// energy ignore the ratios. Load type uses the low byte, so 0x1243 reads as 0x43, "C".
INSTANTIATE_TEST_SUITE_P(
    Kinds, KelvroLTextTable,
    testing::Values(TextCase{KelvroLScalingK::Voltage, 2301, 1, 1, "230.1 V"}, TextCase{KelvroLScalingK::Voltage, 2301, 100, 1, "23010 V"},
                    TextCase{KelvroLScalingK::Voltage, 9999, 1, 1, "999.9 V"}, TextCase{KelvroLScalingK::Voltage, 10000, 1, 1, "1000 V"},
                    // 1000.5 and 1002.5 are exact ties: to the even neighbour.
                    TextCase{KelvroLScalingK::Voltage, 10005, 1, 1, "1000 V"}, TextCase{KelvroLScalingK::Voltage, 10025, 1, 1, "1002 V"},
                    TextCase{KelvroLScalingK::Voltage, 10015, 1, 1, "1002 V"}, TextCase{KelvroLScalingK::Current, 5000, 1, 1, "5.000 A"},
                    TextCase{KelvroLScalingK::Current, 65535, 1, 40, "2621 A"}, TextCase{KelvroLScalingK::Current, 65525, 1, 100, "6552 A"},
                    TextCase{KelvroLScalingK::Current, 9999, 1, 1, "9.999 A"}, TextCase{KelvroLScalingK::Current, 10000, 1, 1, "10.00 A"},
                    TextCase{KelvroLScalingK::Current, 5000, 1, 20, "100.0 A"}, TextCase{KelvroLScalingK::ActivePower, 0xFF38, 1, 1, "-0.200 kW"},
                    TextCase{KelvroLScalingK::ActivePower, 1093, 1, 20, "21.86 kW"},
                    TextCase{KelvroLScalingK::ReactivePower, 0xFF38, 2, 10, "-4.000 kvar"},
                    TextCase{KelvroLScalingK::ApparentPower, 0xFF38, 1, 1, "65.34 kVA"},
                    TextCase{KelvroLScalingK::PowerFactor, 0xFC18, 1, 1, "-1.000"}, TextCase{KelvroLScalingK::PowerFactor, 950, 7, 9, "0.950"},
                    TextCase{KelvroLScalingK::Frequency, 5002, 1, 1, "50.02 Hz"}, TextCase{KelvroLScalingK::Unbalance, 1000, 1, 1, "100 %"},
                    TextCase{KelvroLScalingK::Unbalance, 999, 1, 1, "99.9 %"}, TextCase{KelvroLScalingK::HarmonicPercent, 10000, 1, 1, "100 %"},
                    TextCase{KelvroLScalingK::HarmonicPercent, 235, 1, 1, "2.35 %"}, TextCase{KelvroLScalingK::HarmonicPercent, 10001, 1, 1, "100.01 %"},
                    TextCase{KelvroLScalingK::ActiveEnergy, 123456789, 100, 100, "12345678.9 kWh"},
                    TextCase{KelvroLScalingK::ReactiveEnergy, 0xFFFFFFFF, 1, 1, "429496729.5 kvarh"},
                    TextCase{KelvroLScalingK::ApparentEnergy, 0, 1, 1, "0.0 kVAh"}, TextCase{KelvroLScalingK::LoadType, 0x4C, 1, 1, "L"},
                    TextCase{KelvroLScalingK::LoadType, 0x1243, 1, 1, "C"}));

// The position in this list is the item number that the setpoint conversions take, so an inserted
// or moved entry would change the scaling of a stored item.
TEST(KelvroLAlarmItems, TableHasTheThirtyFiveItemsInComboOrder) {
  const QStringList texts = KelvroLAlarmItemTexts();
  ASSERT_EQ(texts.size(), 35);
  EXPECT_EQ(texts.first(), "Frequency (Hz)");
  EXPECT_EQ(texts[7], "I A (A)");
  EXPECT_EQ(texts[14], "Watt Total (kW)");
  EXPECT_EQ(texts[23], "Pwr Factor Total");
  EXPECT_EQ(texts[26], "Dmd Watt Total (kW)");
  EXPECT_EQ(texts.last(), "Dmd VA Total (kVA)");
}

struct AlarmTextCase {
  int Item;
  uint16_t Raw;
  double Pt;
  double Ct;
  const char *Text;
};

TEST(KelvroLAlarmItems, SetpointRegisterToText) {
  const AlarmTextCase cases[] = {
      {7, 5000, 1, 1, "5.000"},   {14, 1500, 1, 1, "1.500"}, {1, 2530, 1, 1, "253.0"}, {1, 2530, 100, 1, "25300"},
      {0, 5000, 1, 1, "50.00"},   {20, 0xFE0C, 1, 1, "-0.500"}, {24, 1000, 1, 1, "100"}, {26, 0xFFFF, 1, 20, "-0.020"},
      {35, 1, 1, 1, "1"},         {-1, 1, 1, 1, "1"},
  };
  for (const AlarmTextCase &c : cases)
    EXPECT_EQ(AlarmItemToText(c.Item, c.Raw, {c.Pt, c.Ct}), QString::fromUtf8(c.Text)) << "item " << c.Item;
}

// Raw is the register word expected; the refusal table leaves it at 0 because no word comes back
// there.
struct ParseCase {
  int Item;
  const char *Text;
  double Pt;
  double Ct;
  uint16_t Raw;
};

TEST(KelvroLAlarmItems, SetpointTextToRegisterRoundsHalvesToEven) {
  const ParseCase cases[] = {
      {7, "5", 1, 1, 5000},         {20, "-0.5", 1, 1, 0xFE0C},   {0, "50", 1, 1, 5000},
      {1, "23010", 100, 1, 2301},   {14, "-1.5", 1, 1, 0xFA24},   {19, "30", 2, 5, 3000},
      {24, "0.25", 1, 1, 2},        {24, "0.75", 1, 1, 8},        {0, "0.125", 1, 1, 12},
      {25, "100 %", 1, 1, 1000},    {14, "-32.768", 1, 1, 0x8000}, {7, "65.535", 1, 1, 0xFFFF},
      {35, "123", 1, 1, 123},         {20, "0.5", 0, 0, 500},
  };
  for (const ParseCase &c : cases)
    EXPECT_EQ(ParseAlarmItem(c.Item, QString::fromUtf8(c.Text), {c.Pt, c.Ct}), c.Raw)
        << "item " << c.Item << " text " << c.Text;
}

TEST(KelvroLAlarmItems, SetpointThatDoesNotFitItsRegisterIsRefused) {
  const ParseCase cases[] = {
      {1, "7000", 1, 1, 0},   // 70000 does not fit 16 bits
      {7, "-1", 1, 1, 0},     // a current register is unsigned
      {14, "40", 1, 1, 0},    // 40000 does not fit a signed register
      {14, "-33", 1, 1, 0},   // nor does -33000
      {20, "1e300", 1, 1, 0}, // far out of range never reaches the integer conversion
  };
  for (const ParseCase &c : cases)
    EXPECT_THROW(ParseAlarmItem(c.Item, QString::fromUtf8(c.Text), {c.Pt, c.Ct}), ERangeError) << c.Text;
  // The loop has already shown that this input throws, so this block is about the message alone.
  // Its limits are in the unit of the item: 65535 x 0.1 = 6553.5 V.
  try {
    ParseAlarmItem(1, QStringLiteral("7000"), {1, 1});
  } catch (const ERangeError &e) {
    EXPECT_EQ(e.Message().toStdString(), "The setpoint of 'Volts AN (V)' must be from 0 to 6553.5.");
  }
}

// A zero ratio would be a division by zero, and it is reported with the same exception as
// unreadable text, apart from the range error. Only ratios the item really uses count.
TEST(KelvroLAlarmItems, TextThatIsNoNumberOrZeroRatioIsAConversionError) {
  EXPECT_THROW(ParseAlarmItem(7, QStringLiteral("abc"), {1, 1}), EConvertError);
  EXPECT_THROW(ParseAlarmItem(7, QString(), {1, 1}), EConvertError);
  EXPECT_THROW(ParseAlarmItem(1, QStringLiteral("230"), {0, 1}), EConvertError) << "voltage / PT ratio 0";
  EXPECT_THROW(ParseAlarmItem(7, QStringLiteral("5"), {1, 0}), EConvertError) << "current / CT ratio 0";
  EXPECT_THROW(ParseAlarmItem(19, QStringLiteral("5"), {1, 0}), EConvertError) << "power / CT ratio 0";
  EXPECT_NO_THROW(ParseAlarmItem(7, QStringLiteral("5"), {0, 1})) << "a current does not use the PT ratio";
}

} // namespace
