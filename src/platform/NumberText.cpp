/*
 * Writes doubles with a plain "." first and then puts the locale's decimal separator in its place.
 * NumberText leaves rounding and layout to the library formatters. GeneralNumberText takes only
 * the rounded digits and the exponent from the library and places the point itself, turning to
 * NumberText for infinity and NaN.
 */
#include "platform/NumberText.h"

#include "platform/NumberSigns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

QString NumberText(double Value, char Format, int Precision, const QLocale &Locale) {
  QString text;
  if (Precision == QLocale::FloatingPointShortest) {
    text = QString::number(Value, Format, Precision);
  } else {
    // For 'f' this gives "%.*f", where the star takes Precision from the arguments.
    const char pattern[] = {'%', '.', '*', Format, '\0'};
    // The largest double has 309 digits before the point in 'f', so a sign, the point and 88
    // decimals still fit; snprintf cuts anything longer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, pattern, Precision, Value);
    text = QString::fromLatin1(buffer);
  }
  // The exponent keeps the locale's letter where it is a Latin one ("E" in
  // most locales); any other sign would not read back.
  const TNumberSigns signs = NumberSigns(Locale);
  if (signs.Exponential == QLatin1String("E")) text.replace(QLatin1Char('e'), QLatin1Char('E'));
  return text.replace(QLatin1Char('.'), signs.Decimal);
}

namespace {
// The significant digits of the general form.
constexpr int kGeneralDigits = 15;
} // namespace

QString GeneralNumberText(double Value, const QLocale &Locale) {
  if (!std::isfinite(Value)) return NumberText(Value, 'g', kGeneralDigits, Locale);
  // "-d.dddddddddddddde+XX": the 15 digits rounded once, then placed.
  char scientific[40];
  const auto [end, error] =
      std::to_chars(scientific, scientific + sizeof scientific, Value, std::chars_format::scientific, kGeneralDigits - 1);
  if (error != std::errc()) return NumberText(Value, 'g', kGeneralDigits, Locale);
  const char *mark = std::find(scientific, end, 'e');
  QByteArray digits;
  bool negative = false;
  // The scan stops at the mark, so the minus of an exponent does not make the number negative.
  for (const char *c = scientific; c != mark; ++c) {
    if (*c == '-') negative = true;
    else if (*c != '.') digits += *c;
  }
  // to_chars writes no terminating zero, which atoi needs, hence the string.
  const int exponent = std::atoi(std::string(mark + 1, static_cast<const char *>(end)).c_str());
  while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
  // Returning before the sign is added turns -0.0 into "0".
  if (digits == "0") return QStringLiteral("0");
  QByteArray text = negative ? QByteArray("-") : QByteArray();
  // The exponent is the place of the first digit. 0.00012 has digits "12" and exponent -4, so
  // three zeros follow "0."; 1200 has "12" and 3, so two zeros are appended; 123.45 has "12345"
  // and 2, so the point follows the third digit.
  if (exponent < 0) {
    text += "0." + QByteArray(-exponent - 1, '0') + digits;
  } else if (digits.size() <= exponent + 1) {
    text += digits + QByteArray(exponent + 1 - digits.size(), '0');
  } else {
    text += digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
  }
  return QString::fromLatin1(text).replace(QLatin1Char('.'), NumberSigns(Locale).Decimal);
}
