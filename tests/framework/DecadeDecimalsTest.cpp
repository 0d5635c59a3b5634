// The decimals rules of voltages and of readings held as IEEE singles: a
// decimal less per tenfold, bounds tested strictly on the unrounded value,
// and ties of the shown digits rounded to the even neighbour.
#include "framework/ValueText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RuleCase {
  const char *Rule;
  std::function<QString(double)> Text;
  double Value;
  const char *Expected;
};

TEST(DecadeDecimals, EachRuleDropsADecimalPerTenfoldAtItsBounds) {
  const auto voltage = [](double v) { return VoltageText(v); };
  const auto floatVoltage = [](double v) { return FloatVoltageText(v); };
  const auto floatCurrent = [](double v) { return FloatCurrentText(v); };
  const auto floatPower = [](double v) { return FloatPowerText(v); };
  const RuleCase cases[] = {
      {"voltage", voltage, 999.94, "999.9"},
      // Below the bound unrounded: one decimal, which carries the text over it.
      {"voltage", voltage, 999.96, "1000.0"},
      {"voltage", voltage, 1000, "1000"},
      {"voltage", voltage, -1000, "-1000"},
      {"voltage", voltage, -999.9, "-999.9"},
      // Exact halves go to the even neighbour.
      {"voltage", voltage, 1000.5, "1000"},
      {"voltage", voltage, 1001.5, "1002"},
      {"voltage", voltage, 0.25, "0.2"},
      {"float voltage", floatVoltage, 999.99, "999.99"},
      {"float voltage", floatVoltage, 1000, "1000.0"},
      {"float voltage", floatVoltage, 9999.9, "9999.9"},
      {"float voltage", floatVoltage, 10000, "10000"},
      {"float voltage", floatVoltage, 230.125, "230.12"},
      {"float voltage", floatVoltage, 230.375, "230.38"},
      {"float current", floatCurrent, 9.9999, "9.9999"},
      {"float current", floatCurrent, 10, "10.000"},
      {"float current", floatCurrent, -99.999, "-99.999"},
      {"float current", floatCurrent, 100, "100.00"},
      {"float current", floatCurrent, 1000, "1000.0"},
      {"float current", floatCurrent, 9999.95, "10000.0"},
      {"float current", floatCurrent, 10000, "10000"},
      {"float current", floatCurrent, 0.03125, "0.0312"},
      {"float power", floatPower, 9.99999, "9.99999"},
      {"float power", floatPower, 10, "10.0000"},
      {"float power", floatPower, 100, "100.000"},
      {"float power", floatPower, 1000, "1000.00"},
      {"float power", floatPower, 10000, "10000.0"},
      {"float power", floatPower, 99999.9, "99999.9"},
      {"float power", floatPower, 100000, "100000"},
      {"float power", floatPower, -0.5, "-0.50000"},
  };
  for (const RuleCase &c : cases) EXPECT_EQ(c.Text(c.Value), QString::fromLatin1(c.Expected)) << c.Rule << " " << c.Value;
}

TEST(DecadeDecimals, CountsTheDecimalsOfAnyRule) {
  EXPECT_EQ(DecadeDecimals(9.999, 10, 3), 3);
  EXPECT_EQ(DecadeDecimals(10, 10, 3), 2);
  EXPECT_EQ(DecadeDecimals(1e12, 10, 3), 0);
  EXPECT_EQ(DecadeDecimals(-5, 10, 0), 0);
}

} // namespace
