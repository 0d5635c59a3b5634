#include "framework/ValueText.h"

#include "platform/SysUtils.h"

#include <cmath>
#include <cstdio>

qint64 RoundHalfEven(double Value) {
  // The default floating-point rounding mode rounds to nearest, ties to even.
  return static_cast<qint64>(std::nearbyint(Value));
}

QString FixedText(double Value, int Decimals) {
  // printf rounds the exact binary value, ties to even, where Qt's own
  // formatting rounds ties away from zero.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", Decimals, Value);
  QString text = QString::fromLatin1(buffer);
  const QLocale locale = SystemLocale();
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  if (text.startsWith(QLatin1Char('-'))) text.replace(0, 1, locale.negativeSign());
  return text;
}

int MagnitudeDecimals(double Value) {
  const double magnitude = std::fabs(Value);
  if (magnitude < 10) return 3;
  if (magnitude < 100) return 2;
  if (magnitude < 1000) return 1;
  return 0;
}

QString MagnitudeText(double Value) { return FixedText(Value, MagnitudeDecimals(Value)); }

QString PercentText(double Value, int Decimals) {
  return Value == 100.0 ? QStringLiteral("100") : FixedText(Value, Decimals);
}
