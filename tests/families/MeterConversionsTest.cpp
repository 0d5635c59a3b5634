// The parsers and setpoint texts the VQ and SJ families share: the examples
// of their documentation, halves to even, whole integers returned for the
// writers to check, and ratios of 0 refused before any division.
#include "families/common/MeterConversions.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TParser = std::function<qint64(const QString &, const TMeterRatios &)>;

// One row of the parser table. Raw is 64 bits wide because results outgrow a register and even an
// int: "7000" volts give 70000, and "429496729.5" kWh give 4294967295.
struct MeterConversionsParseCase {
  const char *Name;
  TParser Parse;
  const char *Text;
  TMeterRatios Ratios;
  qint64 Raw;
};

const TParser kVoltage = ParseVoltage;
const TParser kCurrent = ParseCurrent;
const TParser kPower = ParsePower;
// Gives a parser that takes a text alone the signature of TParser, so one table can hold both
// sorts. The function pointer is captured by value, which keeps the returned function valid after
// this call. The ratios handed to it are dropped, so rows built this way leave them as {}.
TParser Unscaled(qint64 (*Parse)(const QString &)) {
  return [Parse](const QString &Text, const TMeterRatios &) { return Parse(Text); };
}

// The raw value is the number times the register's steps per unit, divided by the ratios its
// quantity uses. Volts count in tenths: 230.0 at a PT ratio of 100 is 2300 / 100 = 23. Amperes
// count in thousandths: 5 at a CT ratio of 200 is 5000 / 200 = 25. Power divides by both: 1.5 at
// 10 and 5 is 1500 / 50 = 30.
TEST(MeterConversions, ParsersScaleRoundHalvesToEvenAndKeepTheWholeValue) {
  const MeterConversionsParseCase cases[] = {
      {"ParseVoltage", kVoltage, "230.0 V", {1, 1}, 2300},
      {"ParseVoltage", kVoltage, "230.0 V", {100, 1}, 23},
      {"ParseVoltage", kVoltage, " 0.25", {1, 1}, 2}, // 2.5 to the even 2
      // Not cut to a register: the writer refuses what does not fit.
      {"ParseVoltage", kVoltage, "7000", {1, 1}, 70000},
      {"ParseCurrent", kCurrent, "5", {1, 200}, 25},
      {"ParseCurrent", kCurrent, "12.35 A", {1, 1}, 12350},
      {"ParsePower", kPower, "1.5 kW", {10, 5}, 30},
      {"ParsePower", kPower, "-0.001", {1, 1}, -1},
      {"ParsePowerFactor", Unscaled(ParsePowerFactor), "-0.5", {}, -500},
      {"ParseFrequency", Unscaled(ParseFrequency), "50.125", {}, 5012},
      {"ParseFrequency", Unscaled(ParseFrequency), "50.135", {}, 5014},
      {"ParseUnbalance", Unscaled(ParseUnbalance), "99.9 %", {}, 999},
      {"ParseEnergy", Unscaled(ParseEnergy), "123.46 kWh", {}, 1235},
      {"ParseEnergy", Unscaled(ParseEnergy), "429496729.5", {}, 4294967295},
      {"ParseEnergyFine", Unscaled(ParseEnergyFine), "1.5", {}, 1500},
      {"ParseHarmonicPercent", Unscaled(ParseHarmonicPercent), "2.35 %", {}, 235},
      {"ParseLoadType", Unscaled(ParseLoadType), "76", {}, 76},
      {"ParseAnalogInput", Unscaled(ParseAnalogInput), "12.5", {}, 12},
      {"ParseAnalogInput", Unscaled(ParseAnalogInput), "-13.5", {}, -14},
  };
  for (const MeterConversionsParseCase &c : cases)
    EXPECT_EQ(c.Parse(QString::fromLatin1(c.Text), c.Ratios), c.Raw) << c.Name << " '" << c.Text << "'";
}

// Two kinds of refusal are kept apart: EConvertError for a text that is no number and for a ratio
// of 0, ERangeError for a readable number whose scaled value is out of range.
TEST(MeterConversions, ParsersRefuseTextsRatiosOfZeroAndValuesNoRegisterHolds) {
  // PT1 or CT1 read as 0 gives a ratio of 0: refused, never divided by.
  EXPECT_THROW(ParseVoltage("230", {0, 1}), EConvertError);
  EXPECT_THROW(ParseCurrent("5", {1, 0}), EConvertError);
  EXPECT_THROW(ParsePower("1", {0, 1}), EConvertError);
  EXPECT_THROW(ParsePower("1", {1, 0}), EConvertError);
  EXPECT_NO_THROW(ParseCurrent("5", {0, 1})) << "a current does not use the PT ratio";
  EXPECT_THROW(ParseVoltage("abc", {1, 1}), EConvertError);
  EXPECT_THROW(ParseFrequency(""), EConvertError);
  // In tenths this is 4294967296, one more than 32 unsigned bits hold. The -214748364.9 below is
  // -2147483649, one less than the lowest signed 32-bit value, while -214748364.8 just fits.
  EXPECT_THROW(ParseEnergy("429496729.6"), ERangeError);
  EXPECT_THROW(ParseEnergy("-214748364.9"), ERangeError);
  EXPECT_EQ(ParseEnergy("-214748364.8"), -2147483648LL);
  EXPECT_THROW(ParseVoltage("1e300", {1, 1}), ERangeError);
  // This ratio is tiny but not 0, so a check for 0 lets it pass. The quotient 10 / 1e-320 is
  // beyond a double, so the refusal has to come from the range of the result.
  EXPECT_THROW(ParseVoltage("1", {1e-320, 1}), ERangeError);
}

// QuantitySetpointsTest.cpp has a PlainCase with other members. The unnamed namespaces keep the
// two types apart, so neither can move to a shared header under this name.
struct PlainCase {
  const char *Name;
  std::function<QString(uint16_t, const TMeterRatios &)> Format;
  uint16_t Raw;
  TMeterRatios Ratios;
  const char *Text;
};

// The quantity decides how the word is read: 0x8000 is -32.77 as active power and 32.77 as
// apparent power. 0xFF38 is -200, so with ratios 2 and 10 it shows -0.200 * 20 = -4.000.
TEST(MeterConversions, SetpointTextsWithoutUnit) {
  // The counterpart of Unscaled for formatters: it captures the pointer by value and ignores the
  // ratios.
  const auto unscaled = [](QString (*Format)(uint16_t)) {
    return [Format](uint16_t Raw, const TMeterRatios &) { return Format(Raw); };
  };
  const PlainCase cases[] = {
      {"FormatVoltagePlain", FormatVoltagePlain, 2200, {1, 1}, "220.0"},
      {"FormatVoltagePlain", FormatVoltagePlain, 2200, {100, 1}, "22000"},
      {"FormatVoltagePlain", FormatVoltagePlain, 9999, {1, 1}, "999.9"},
      {"FormatVoltagePlain", FormatVoltagePlain, 10005, {1, 1}, "1000"}, // 1000.5 to the even 1000
      {"FormatVoltagePlain", FormatVoltagePlain, 10015, {1, 1}, "1002"},
      {"FormatCurrentPlain", FormatCurrentPlain, 9999, {1, 1}, "9.999"},
      {"FormatCurrentPlain", FormatCurrentPlain, 10000, {1, 1}, "10.00"},
      {"FormatCurrentPlain", FormatCurrentPlain, 12346, {1, 1}, "12.35"},
      {"FormatCurrentPlain", FormatCurrentPlain, 5000, {1, 20}, "100.0"},
      {"FormatActivePowerPlain", FormatActivePowerPlain, 0xFFFF, {1, 1}, "-0.001"},
      {"FormatActivePowerPlain", FormatActivePowerPlain, 0x8000, {1, 1}, "-32.77"},
      {"FormatReactivePowerPlain", FormatReactivePowerPlain, 0xFF38, {2, 10}, "-4.000"},
      {"FormatApparentPowerPlain", FormatApparentPowerPlain, 0x8000, {1, 1}, "32.77"},
      {"FormatApparentPowerPlain", FormatApparentPowerPlain, 0xFFFF, {1, 1}, "65.53"},
      {"FormatPowerFactorPlain", unscaled(FormatPowerFactorPlain), 0xFC18, {}, "-1.000"},
      {"FormatFrequencyPlain", unscaled(FormatFrequencyPlain), 5002, {}, "50.02"},
      {"FormatUnbalancePlain", unscaled(FormatUnbalancePlain), 1000, {}, "100"},
      {"FormatUnbalancePlain", unscaled(FormatUnbalancePlain), 999, {}, "99.9"},
      {"FormatUnbalancePlain", unscaled(FormatUnbalancePlain), 1001, {}, "100.1"},
  };
  for (const PlainCase &c : cases)
    EXPECT_EQ(c.Format(c.Raw, c.Ratios), QString::fromLatin1(c.Text)) << c.Name << " " << c.Raw;
  // A setpoint shown with fewer decimals than the register holds parses back rounded.
  EXPECT_EQ(ParseCurrent(FormatCurrentPlain(12346, {1, 1}), {1, 1}), 12350);
}

} // namespace
