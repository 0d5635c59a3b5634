// The shared quantity table's formatter: magnitude decimals, signed powers,
// exactly 100 as "100 %", angles with the degree sign, ties rounded to even,
// units switched to the unit of a thousand, float readings, and setpoints
// both ways.
#include "families/common/QuantityKind.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using K = TQuantityKind;

// Raw has 32 bits because the energy rows fill two registers, up to 0xFFFFFFFF; the other rows
// stay within 16 bits.
struct QuantityTextCase {
  K Kind;
  uint32_t Raw;
  double Pt;
  double Ct;
  const char *Text;
};

// Decimals shrink as the number grows: 5.000 A, 12.35 A, 100.0 A, 2621 A (65.535 * 40 = 2621.4).
// The same word 0xFF38 is -0.200 kW as signed active power and 65.34 kVA as unsigned apparent
// power. Power factor and energy ignore the ratios, which is why their rows carry 7 and 9 or 100
// and 100 without any effect on the text.
TEST(QuantityText, RegisterTextsByKind) {
  const QuantityTextCase cases[] = {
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
  for (const QuantityTextCase &c : cases) {
    SCOPED_TRACE(c.Text);
    const TMeterRatios ratios{c.Pt, c.Ct};
    const QString text = QuantityText(c.Kind, c.Raw, ratios);
    // The expected texts hold a degree sign, which takes two bytes in UTF-8, so reading them as
    // Latin-1 would give a wrong character.
    EXPECT_EQ(text, QString::fromUtf8(c.Text));
    // A load type shows as a letter, which cannot be read back as a number, so it has no logged
    // value to compare.
    if (c.Kind != K::LoadType) {
      // A logged value is the shown text read back.
      EXPECT_EQ(QuantityLoggedValue(c.Kind, c.Raw, ratios), TextToFloat(QuantityText(c.Kind, c.Raw, ratios, TQuantityUnit::None)));
    }
  }
  EXPECT_EQ(QuantityLoggedValue(K::Voltage, 12345, {}), 1234.0) << "the log keeps the rounding shown";
  // Unlike the logged value, this one is not rounded to the shown decimals: 1234 hundredths stay
  // 12.34.
  EXPECT_EQ(QuantityValue(K::HarmonicPercent, 1234, {}), 12.34);
}

// The switch goes by the scaled magnitude, not by the raw word. 9999 tenths are 999.9 V and stay
// volts, 10000 are 1000 V and become 1.000 kV. The sign does not matter: 0xFC18 is -1000, with a
// CT ratio of 1000 it is -1000 kvar and shows as -1.000 Mvar.
TEST(QuantityText, SwitchedUnitsFromAThousandOfTheSmaller) {
  struct Case {
    K Kind;
    uint16_t Raw;
    double Pt, Ct;
    const char *Text;
  } const cases[] = {
      {K::Voltage, 9999, 1, 1, "999.9 V"},
      {K::Voltage, 10000, 1, 1, "1.000 kV"},
      {K::Voltage, 2301, 100, 1, "23.01 kV"},
      {K::ActivePower, 1000, 1, 1, "1.000 kW"},
      {K::ActivePower, 1000, 1, 1000, "1.000 MW"},
      {K::ReactivePower, 0xFC18, 1, 1000, "-1.000 Mvar"},
      {K::ApparentPower, 50000, 1, 100, "5.000 MVA"},
      {K::Current, 50000, 1, 100, "5000 A"}, // amperes never switch
      {K::Frequency, 5000, 1, 1, "50.00 Hz"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    const TMeterRatios ratios{c.Pt, c.Ct};
    EXPECT_EQ(QuantityText(c.Kind, c.Raw, ratios, TQuantityUnit::Switched), QString::fromUtf8(c.Text));
    // The log keeps the number shown, in the unit shown.
    EXPECT_EQ(QuantityLoggedValue(c.Kind, c.Raw, ratios, TQuantityUnit::Switched), TextToFloat(QString::fromUtf8(c.Text)));
  }
}

// Each text has to lead back to the raw word it came from. With the CT ratio of 20 the current
// word 120 shows as 0.120 * 20 = 2.400, and 2.400 parses to 2400 / 20 = 120. A load type is edited
// as its code, 76, and not as the letter.
TEST(QuantityText, SetpointsShowAndParseBack) {
  struct Case {
    K Kind;
    uint16_t Raw;
    const char *Text;
  } const cases[] = {
      {K::Voltage, 2530, "253.0"},  {K::Current, 120, "2.400"},    {K::ActivePower, 0xFFF4, "-0.240"},
      {K::PowerFactor, 0xFC18, "-1.000"}, {K::Frequency, 4950, "49.50"}, {K::Unbalance, 1000, "100"},
      {K::LoadType, 76, "76"},      {K::HarmonicPercent, 235, "2.35"}, {K::AnalogInput, 1234, "1234"},
  };
  const TMeterRatios ratios{1, 20};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(QuantitySetpointText(c.Kind, c.Raw, ratios), QString::fromUtf8(c.Text));
    // The parser returns a signed number for signed kinds, so the word must be sign-extended
    // before comparing: 0xFFF4 is -12 there, not 65524. Unsigned kinds are widened as they are.
    const qint64 raw = QuantityIsSigned(c.Kind) ? qint64(int16_t(c.Raw)) : qint64(c.Raw);
    EXPECT_EQ(ParseQuantity(c.Kind, QString::fromUtf8(c.Text), ratios), raw);
  }
  // A reading compared by an alarm shows the letter, where the setpoint text above shows the code
  // 76.
  EXPECT_EQ(QuantityAlarmRules().OwnReadingText(K::LoadType, 'L', ratios), QStringLiteral("L"));
  EXPECT_THROW(ParseQuantity(K::Voltage, "230", TMeterRatios{0, 1}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::Current, "5", TMeterRatios{1, 0}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::Frequency, "x", ratios), EConvertError);
  // In hundredths this is 1e16, which a qint64 could still hold, so the accepted range is narrower
  // than the return type.
  EXPECT_THROW(ParseQuantity(K::Frequency, "1e14", ratios), ERangeError);
}

// Float readings arrive in their unit already, so no ratios are passed. The decimals differ from
// those of the register texts: 230.125 V keeps two and, being an exact tie, goes to the even
// 230.12, while -2.5 kW shows five.
TEST(QuantityText, FloatReadings) {
  struct Case {
    K Kind;
    double Value;
    const char *Text;
  } const cases[] = {
      {K::Voltage, 230.125, "230.12 V"}, {K::Voltage, 12345.6, "12346 V"}, {K::Current, 5.12344, "5.1234 A"},
      {K::ActivePower, -2.5, "-2.50000 kW"}, {K::ApparentPower, 12.5, "12.5000 kVA"}, {K::PowerFactor, 0.9876, "0.988"},
      {K::Frequency, 50.004, "50.00 Hz"}, {K::Unbalance, 100.0, "100 %"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FloatQuantityText(c.Kind, c.Value), QString::fromUtf8(c.Text));
  }
  // NaN and infinity give an empty text instead of a number with a unit. QString compares null and
  // empty as equal, so this does not tell the two apart.
  EXPECT_EQ(FloatQuantityText(K::Voltage, std::numeric_limits<double>::quiet_NaN()), QString());
  EXPECT_EQ(FloatQuantityText(K::Current, std::numeric_limits<double>::infinity()), QString());
}

} // namespace
