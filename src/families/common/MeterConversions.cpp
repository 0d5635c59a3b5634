#include "families/common/MeterConversions.h"

#include "families/common/cstCommon.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

// Value rounded, halves to even, as a register value; refused when no
// register of a meter (at most 32 bits, signed or not) can hold it.
qint64 RegisterInteger(const QString &Text, double Value) {
  // Compared before rounding too, so a huge value never reaches the integer conversion.
  if (!(std::fabs(Value) < 1e15)) throw ERangeError(SValueTooLarge.arg(Text.trimmed()));
  const qint64 rounded = RoundHalfEven(Value);
  if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<quint32>::max())
    throw ERangeError(SValueTooLarge.arg(Text.trimmed()));
  return rounded;
}

double PtRatioOf(const QString &Text, const TMeterRatios &Ratios) {
  if (Ratios.PtRatio == 0) throw EConvertError(SZeroPtRatioValue.arg(Text.trimmed()));
  return Ratios.PtRatio;
}

double CtRatioOf(const QString &Text, const TMeterRatios &Ratios) {
  if (Ratios.CtRatio == 0) throw EConvertError(SZeroCtRatioValue.arg(Text.trimmed()));
  return Ratios.CtRatio;
}

} // namespace

double ScaledVoltage(qint64 Raw, const TMeterRatios &Ratios) { return double(Raw) * Ratios.PtRatio / 10; }

double ScaledCurrent(qint64 Raw, const TMeterRatios &Ratios) { return double(Raw) * Ratios.CtRatio / 1000; }

double ScaledPower(qint64 Raw, const TMeterRatios &Ratios) {
  return double(Raw) * Ratios.PtRatio * Ratios.CtRatio / 1000;
}

qint64 ParseRegisterValue(const QString &Text, const TMeterRatios &Ratios, bool OverPt, bool OverCt, double Factor) {
  double value = TextToFloat(Text);
  if (OverPt) value /= PtRatioOf(Text, Ratios);
  if (OverCt) value /= CtRatioOf(Text, Ratios);
  return RegisterInteger(Text, value * Factor);
}

namespace {
qint64 ParseScaled(const QString &Text, double Factor) { return ParseRegisterValue(Text, {}, false, false, Factor); }
} // namespace

qint64 ParseVoltage(const QString &Text, const TMeterRatios &Ratios) { return ParseRegisterValue(Text, Ratios, true, false, 10); }
qint64 ParseCurrent(const QString &Text, const TMeterRatios &Ratios) {
  return ParseRegisterValue(Text, Ratios, false, true, 1000);
}
qint64 ParsePower(const QString &Text, const TMeterRatios &Ratios) { return ParseRegisterValue(Text, Ratios, true, true, 1000); }

qint64 ParsePowerFactor(const QString &Text) { return ParseScaled(Text, 1000); }
qint64 ParseFrequency(const QString &Text) { return ParseScaled(Text, 100); }
qint64 ParseUnbalance(const QString &Text) { return ParseScaled(Text, 10); }
qint64 ParseEnergy(const QString &Text) { return ParseScaled(Text, 10); }
qint64 ParseEnergyFine(const QString &Text) { return ParseScaled(Text, 1000); }
qint64 ParseHarmonicPercent(const QString &Text) { return ParseScaled(Text, 100); }
qint64 ParseLoadType(const QString &Text) { return ParseScaled(Text, 1); }
qint64 ParseAnalogInput(const QString &Text) { return ParseScaled(Text, 1); }

QString FormatVoltagePlain(uint16_t Raw, const TMeterRatios &Ratios) { return VoltageText(ScaledVoltage(Raw, Ratios)); }

QString FormatCurrentPlain(uint16_t Raw, const TMeterRatios &Ratios) { return MagnitudeText(ScaledCurrent(Raw, Ratios)); }

QString FormatActivePowerPlain(uint16_t Raw, const TMeterRatios &Ratios) {
  return MagnitudeText(ScaledPower(SignedWord(Raw), Ratios));
}

QString FormatReactivePowerPlain(uint16_t Raw, const TMeterRatios &Ratios) { return FormatActivePowerPlain(Raw, Ratios); }

QString FormatApparentPowerPlain(uint16_t Raw, const TMeterRatios &Ratios) {
  return MagnitudeText(ScaledPower(Raw, Ratios));
}

QString FormatPowerFactorPlain(uint16_t Raw) { return FixedText(SignedWord(Raw) / 1000.0, 3); }

QString FormatFrequencyPlain(uint16_t Raw) { return FixedText(Raw / 100.0, 2); }

QString FormatUnbalancePlain(uint16_t Raw) { return PercentText(Raw / 10.0, 1); }
