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

qint64 ParseRegisterValue(const QString &Text, const TMeterRatios &Ratios, bool OverPt, bool OverCt, double Factor) {
  double value = TextToFloat(Text);
  if (OverPt) value /= PtRatioOf(Text, Ratios);
  if (OverCt) value /= CtRatioOf(Text, Ratios);
  return RegisterInteger(Text, value * Factor);
}


TMeterRatios RatiosOf(const QVector<uint16_t> &General, const TRatioWords &Words, double CtSecondary,
                      TMeterRatios Held) {
  const double pt1 = Words.SignedPT1 ? double(Int32At(General, Words.PT1High)) : double(DWordAt(General, Words.PT1High));
  if (const double pt2 = General[Words.PT2] / Words.PtUnits; pt2 != 0) Held.PtRatio = pt1 / Words.PtUnits / pt2;
  if (const double ct2 = Words.CT2 >= 0 ? General[Words.CT2] : CtSecondary; ct2 != 0)
    Held.CtRatio = General[Words.CT1] / ct2;
  return Held;
}
