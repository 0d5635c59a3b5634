#include "platform/NumberText.h"

#include "platform/NumberSigns.h"

#include <cstdio>

QString NumberText(double Value, char Format, int Precision, const QLocale &Locale) {
  QString text;
  if (Precision == QLocale::FloatingPointShortest) {
    text = QString::number(Value, Format, Precision);
  } else {
    const char pattern[] = {'%', '.', '*', Format, '\0'};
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
