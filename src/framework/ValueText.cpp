#include "framework/ValueText.h"

#include "platform/NumberText.h"
#include "platform/SysUtils.h"

#include <cmath>

qint64 RoundHalfEven(double Value) {
  // The default floating-point rounding mode rounds to nearest, ties to even.
  return static_cast<qint64>(std::nearbyint(Value));
}

QString FixedText(double Value, int Decimals) {
  // printf rounds the exact binary value, ties to even, where Qt's own
  // formatting rounds ties away from zero.
  return NumberText(Value, 'f', Decimals, SystemLocale());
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

int DecadeDecimals(double Value, double FirstBound, int Most) {
  const double magnitude = std::fabs(Value);
  int decimals = Most;
  for (double bound = FirstBound; decimals > 0 && !(magnitude < bound); bound *= 10) --decimals;
  return decimals;
}

QString VoltageText(double Volts) { return FixedText(Volts, DecadeDecimals(Volts, 1000, 1)); }

QString FloatVoltageText(double Volts) { return FixedText(Volts, DecadeDecimals(Volts, 1000, 2)); }

QString FloatCurrentText(double Amperes) { return FixedText(Amperes, DecadeDecimals(Amperes, 10, 4)); }

QString FloatPowerText(double Kilo) { return FixedText(Kilo, DecadeDecimals(Kilo, 10, 5)); }
