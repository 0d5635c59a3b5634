// Setpoint texts both ways through the quantity table, as the families'
// settings edit them: the examples of their documentation, halves to even,
// whole integers returned for the writers to check, and ratios of 0 refused
// before any division.
#include "families/common/QuantityKind.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

namespace {

using K = TQuantityKind;

struct QuantityParseCase {
  K Kind;
  const char *Text;
  TMeterRatios Ratios;
  qint64 Raw;
};

TEST(QuantitySetpoints, ParsersScaleRoundHalvesToEvenAndKeepTheWholeValue) {
  const QuantityParseCase cases[] = {
      {K::Voltage, "230.0 V", {1, 1}, 2300},
      {K::Voltage, "230.0 V", {100, 1}, 23},
      {K::Voltage, " 0.25", {1, 1}, 2}, // 2.5 to the even 2
      // Not cut to a register: the writer refuses what does not fit.
      {K::Voltage, "7000", {1, 1}, 70000},
      {K::Current, "5", {1, 200}, 25},
      {K::Current, "12.35 A", {1, 1}, 12350},
      {K::ActivePower, "1.5 kW", {10, 5}, 30},
      {K::ActivePower, "-0.001", {1, 1}, -1},
      {K::PowerFactor, "-0.5", {}, -500},
      {K::Frequency, "50.125", {}, 5012},
      {K::Frequency, "50.135", {}, 5014},
      {K::Unbalance, "99.9 %", {}, 999},
      {K::ActiveEnergy, "123.46 kWh", {}, 1235},
      {K::ActiveEnergy, "429496729.5", {}, 4294967295},
      {K::HarmonicPercent, "2.35 %", {}, 235},
      {K::LoadType, "76", {}, 76},
      {K::AnalogInput, "12.5", {}, 12},
      {K::AnalogInput, "-13.5", {}, -14},
  };
  for (const QuantityParseCase &c : cases)
    EXPECT_EQ(ParseQuantity(c.Kind, QString::fromLatin1(c.Text), c.Ratios), c.Raw) << int(c.Kind) << " '" << c.Text << "'";
  // Energies in thousandths (the VQ's energy reading type 1): the same parser, another factor.
  EXPECT_EQ(ParseRegisterValue(QStringLiteral("1.5"), {}, false, false, 1000), 1500);
}

TEST(QuantitySetpoints, ParsersRefuseTextsRatiosOfZeroAndValuesNoRegisterHolds) {
  // PT1 or CT1 read as 0 gives a ratio of 0: refused, never divided by.
  EXPECT_THROW(ParseQuantity(K::Voltage, "230", {0, 1}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::Current, "5", {1, 0}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::ActivePower, "1", {0, 1}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::ActivePower, "1", {1, 0}), EConvertError);
  EXPECT_NO_THROW(ParseQuantity(K::Current, "5", {0, 1})) << "a current does not use the PT ratio";
  EXPECT_THROW(ParseQuantity(K::Voltage, "abc", {1, 1}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::Frequency, "", {}), EConvertError);
  EXPECT_THROW(ParseQuantity(K::ActiveEnergy, "429496729.6", {}), ERangeError);
  EXPECT_THROW(ParseQuantity(K::ActiveEnergy, "-214748364.9", {}), ERangeError);
  EXPECT_EQ(ParseQuantity(K::ActiveEnergy, "-214748364.8", {}), -2147483648LL);
  EXPECT_THROW(ParseQuantity(K::Voltage, "1e300", {1, 1}), ERangeError);
  EXPECT_THROW(ParseQuantity(K::Voltage, "1", {1e-320, 1}), ERangeError);
}

struct PlainCase {
  K Kind;
  uint16_t Raw;
  TMeterRatios Ratios;
  const char *Text;
};

TEST(QuantitySetpoints, SetpointTextsWithoutUnit) {
  const PlainCase cases[] = {
      {K::Voltage, 2200, {1, 1}, "220.0"},
      {K::Voltage, 2200, {100, 1}, "22000"},
      {K::Voltage, 9999, {1, 1}, "999.9"},
      {K::Voltage, 10005, {1, 1}, "1000"}, // 1000.5 to the even 1000
      {K::Voltage, 10015, {1, 1}, "1002"},
      {K::Current, 9999, {1, 1}, "9.999"},
      {K::Current, 10000, {1, 1}, "10.00"},
      {K::Current, 12346, {1, 1}, "12.35"},
      {K::Current, 5000, {1, 20}, "100.0"},
      {K::ActivePower, 0xFFFF, {1, 1}, "-0.001"},
      {K::ActivePower, 0x8000, {1, 1}, "-32.77"},
      {K::ReactivePower, 0xFF38, {2, 10}, "-4.000"},
      {K::ApparentPower, 0x8000, {1, 1}, "32.77"},
      {K::ApparentPower, 0xFFFF, {1, 1}, "65.53"},
      {K::PowerFactor, 0xFC18, {}, "-1.000"},
      {K::Frequency, 5002, {}, "50.02"},
      {K::Unbalance, 1000, {}, "100"},
      {K::Unbalance, 999, {}, "99.9"},
      {K::Unbalance, 1001, {}, "100.1"},
  };
  for (const PlainCase &c : cases)
    EXPECT_EQ(QuantitySetpointText(c.Kind, c.Raw, c.Ratios), QString::fromLatin1(c.Text)) << int(c.Kind) << " " << c.Raw;
  // A setpoint shown with fewer decimals than the register holds parses back rounded.
  EXPECT_EQ(ParseQuantity(K::Current, QuantitySetpointText(K::Current, 12346, {1, 1}), {1, 1}), 12350);
}

} // namespace
