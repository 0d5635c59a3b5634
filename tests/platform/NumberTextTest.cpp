// The general form of a real: up to 15 significant digits, no trailing
// zeros, never an exponent, the locale's decimal separator.
#include "platform/NumberText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

namespace NumberTextTest {
namespace {

// The value is rounded to 15 digits and zeros fill the places up to the decimal point:
// 123456789012345678 keeps 123456789012346 and gets 000 behind it. 999999999999999.5 has 16
// digits, so rounding carries over to 1000000000000000. Negative zero loses its sign.
TEST(GeneralNumberText, FifteenDigitsAtMostAndNoExponent) {
  const struct {
    double Value;
    const char *English;
    const char *German;
  } cases[] = {
      {0, "0", "0"},
      {-0.0, "0", "0"},
      {100000, "100000", "100000"},
      {1e6, "1000000", "1000000"},
      {-2.5e7, "-25000000", "-25000000"},
      {1e20, "100000000000000000000", "100000000000000000000"},
      {123456789012345678.0, "123456789012346000", "123456789012346000"},
      {230.5, "230.5", "230,5"},
      {0.1 + 0.2, "0.3", "0,3"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {0.00001, "0.00001", "0,00001"},
      {-0.000123, "-0.000123", "-0,000123"},
      {1.5e-10, "0.00000000015", "0,00000000015"},
      {2369167792756.125, "2369167792756.12", "2369167792756,12"}, // the exact half rounds to even
      {2369167792756.375, "2369167792756.38", "2369167792756,38"},
      {999999999999999.5, "1000000000000000", "1000000000000000"},
  };
  // The locales are passed in, so the application's default locale has no part in the results.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  for (const auto &c : cases) {
    EXPECT_EQ(GeneralNumberText(c.Value, english), c.English) << c.English;
    EXPECT_EQ(GeneralNumberText(c.Value, german), c.German) << c.German;
  }
  // Infinity has no digits to round and comes out as a word.
  EXPECT_EQ(GeneralNumberText(std::numeric_limits<double>::infinity(), english), "inf");
}

} // namespace
} // namespace NumberTextTest
