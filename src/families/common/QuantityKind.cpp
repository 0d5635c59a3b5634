/*
 * Converts meter readings between register words, numbers and display texts, each conversion
 * steered by the kind's row in one constant table. A register word goes through QuantityValue,
 * which settles its sign, and QuantitySetpointValue, which scales it; NumberText then picks the
 * digits and the unit comes last. Logged values are parsed back from that finished text, so a
 * change to the formatting also changes what is logged. Float readings skip the divisor and use
 * the row's FloatRule instead. Apart from the constant tables no state is kept, so calls may come
 * in any order.
 */
#include "families/common/QuantityKind.h"

#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

using K = TQuantityKind;
using R = TNumberRule;
using U = TRatioUse;

// In the order of TQuantityKind.
constexpr std::array<TQuantityRule, 17> kRules{{
    {K::Voltage, U::Pt, 10, false, R::Voltage, R::FloatVoltage, 0, " V", " kV"},
    {K::Current, U::Ct, 1000, false, R::Magnitude, R::FloatCurrent, 0, " A", nullptr},
    {K::ActivePower, U::PtCt, 1000, true, R::Magnitude, R::FloatPower, 0, " kW", " MW"},
    {K::ReactivePower, U::PtCt, 1000, true, R::Magnitude, R::FloatPower, 0, " kvar", " Mvar"},
    {K::ApparentPower, U::PtCt, 1000, false, R::Magnitude, R::FloatPower, 0, " kVA", " MVA"},
    {K::PowerFactor, U::None, 1000, true, R::Fixed, R::Fixed, 3, "", nullptr},
    {K::Frequency, U::None, 100, false, R::Fixed, R::Fixed, 2, " Hz", nullptr},
    {K::Unbalance, U::None, 10, false, R::Percent, R::Percent, 1, " %", nullptr},
    {K::LoadType, U::None, 1, false, R::Character, R::Character, 0, "", nullptr},
    {K::ActiveEnergy, U::None, 10, false, R::Fixed, R::Fixed, 1, " kWh", nullptr},
    {K::ReactiveEnergy, U::None, 10, false, R::Fixed, R::Fixed, 1, " kvarh", nullptr},
    {K::ApparentEnergy, U::None, 10, false, R::Fixed, R::Fixed, 1, " kVAh", nullptr},
    {K::HarmonicPercent, U::None, 100, false, R::Percent, R::Percent, 2, " %", nullptr},
    {K::CrestFactor, U::None, 1000, false, R::Fixed, R::Fixed, 3, "", nullptr},
    {K::KFactor, U::None, 10, false, R::Fixed, R::Fixed, 1, "", nullptr},
    {K::Angle, U::None, 10, true, R::Fixed, R::Fixed, 1, "", nullptr}, // the unit is the degree sign: UnitText
    {K::AnalogInput, U::None, 1, false, R::Fixed, R::Fixed, 0, "", nullptr},
}};

// Number is passed apart from Rule because a row carries two rules, one for register values and
// one for float readings; Decimals serves both.
QString NumberText(const TQuantityRule &Rule, TNumberRule Number, double Value) {
  switch (Number) {
  case R::Voltage: return VoltageText(Value);
  case R::Magnitude: return MagnitudeText(Value);
  case R::Fixed: return FixedText(Value, Rule.Decimals);
  case R::Percent: return PercentText(Value, Rule.Decimals);
  case R::Character: return {};
  case R::FloatVoltage: return FloatVoltageText(Value);
  case R::FloatCurrent: return FloatCurrentText(Value);
  case R::FloatPower: return FloatPowerText(Value);
  }
  return {};
}

QString UnitText(const TQuantityRule &Rule) {
  if (Rule.Kind == K::Angle) return QLatin1Char(' ') + DegreeSignText();
  return QLatin1String(Rule.Unit);
}

// Raw's text without unit, or nothing for the load type, whose text is its character.
QString PlainText(const TQuantityRule &Rule, uint32_t Raw, const TMeterRatios &Ratios) {
  if (Rule.Rule == R::Character) return QString(QChar(Raw & 0xFF));
  return NumberText(Rule, Rule.Rule, QuantityValue(Rule.Kind, Raw, Ratios));
}

} // namespace

// The enumerator itself is the index, so a kind added to the enum needs its row at the same
// position.
const TQuantityRule &QuantityRule(TQuantityKind Kind) { return kRules[size_t(Kind)]; }

double QuantitySetpointValue(TQuantityKind Kind, qint64 Raw, const TMeterRatios &Ratios) {
  const TQuantityRule &rule = QuantityRule(Kind);
  double value = double(Raw);
  // Both ratios apply to a power: raw 500 with PT 10 and CT 20 gives 100000, over 1000 is 100 kW.
  if (rule.UsesPt()) value *= Ratios.PtRatio;
  if (rule.UsesCt()) value *= Ratios.CtRatio;
  return value / rule.Divisor;
}

double QuantityValue(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  // A signed kind keeps just the low 16 bits: 0xFE0C is -500, a power factor of -0.5. Unsigned
  // kinds keep all 32 bits, which the energies need.
  const qint64 raw = QuantityRule(Kind).Signed ? qint64(SignedWord(uint16_t(Raw))) : qint64(Raw);
  return QuantitySetpointValue(Kind, raw, Ratios);
}

QString QuantityText(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios, TQuantityUnit Unit) {
  const TQuantityRule &rule = QuantityRule(Kind);
  // A kind without a LargeUnit falls through to its ordinary unit even when Switched is asked for.
  if (Unit == TQuantityUnit::Switched && rule.LargeUnit) {
    const double value = QuantityValue(Kind, Raw, Ratios);
    // The absolute value is tested so that negative powers switch too: -1250 kW becomes -1.25 MW.
    // A switched voltage takes its digits from MagnitudeText, not from the voltage rule.
    if (std::fabs(value) >= 1000) return MagnitudeText(value / 1000) + QLatin1String(rule.LargeUnit);
  }
  const QString text = PlainText(rule, Raw, Ratios);
  return Unit == TQuantityUnit::None ? text : text + UnitText(rule);
}

// With Switched the logged number is in whichever unit the text chose: 1250 kW is logged as 1.25,
// 900 kW as 900.
double QuantityLoggedValue(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios, TQuantityUnit Unit) {
  // Only a switched unit changes the number; the others are read without one.
  return TextToFloat(QuantityText(Kind, Raw, Ratios, Unit == TQuantityUnit::Switched ? Unit : TQuantityUnit::None));
}

QString QuantitySetpointText(TQuantityKind Kind, uint16_t Raw, const TMeterRatios &Ratios) {
  const TQuantityRule &rule = QuantityRule(Kind);
  // Character code 67 is edited as "67", not "C", so that ParseQuantity can read it back as a
  // number.
  if (rule.Rule == R::Character) return QString::number(Raw);
  return PlainText(rule, Raw, Ratios);
}

qint64 ParseQuantity(TQuantityKind Kind, const QString &Text, const TMeterRatios &Ratios) {
  const TQuantityRule &rule = QuantityRule(Kind);
  return ParseRegisterValue(Text, Ratios, rule.UsesPt(), rule.UsesCt(), rule.Divisor);
}

QString FloatQuantityText(TQuantityKind Kind, double Value) {
  const TQuantityRule &rule = QuantityRule(Kind);
  // Stops before UnitText, which would otherwise put a unit behind a value that has no number.
  if (!std::isfinite(Value) || rule.FloatRule == R::Character) return {};
  return NumberText(rule, rule.FloatRule, Value) + UnitText(rule);
}

QString FloatReadingText(TQuantityKind Kind, double Value, const TMeterRatios *Ratios, TRatioOrder Order) {
  const TQuantityRule &rule = QuantityRule(Kind);
  // A ratio the kind doesn't use, or a null Ratios, counts as 1 and leaves the value unchanged.
  const double pt = Ratios && rule.UsesPt() ? Ratios->PtRatio : 1, ct = Ratios && rule.UsesCt() ? Ratios->CtRatio : 1;
  double value = Order == TRatioOrder::Product ? Value * (pt * ct) : Value * pt * ct;
  // The row's Divisor belongs to register words, so the scaling to kilo is done here: 1500 W with
  // a CT of 2 gives 3 kW.
  if (rule.Ratios == TRatioUse::PtCt) value /= 1000; // watts, var or VA to kilo
  if (Kind == K::Unbalance) value *= 100;           // a fraction to percent
  return FloatQuantityText(Kind, value);
}

namespace {
std::optional<QString> LoadTypeReading(TQuantityKind Kind, uint16_t Raw, const TMeterRatios &Ratios) {
  // nullopt means the kind has no reading text of its own, which differs from an empty text.
  if (Kind != K::LoadType) return std::nullopt;
  return QuantityText(Kind, Raw, Ratios);
}
} // namespace

const TAlarmKindRules<TQuantityKind, TMeterRatios> &QuantityAlarmRules() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const TAlarmKindRules<TQuantityKind, TMeterRatios> rules{
      .SetpointText = QuantitySetpointText,
      .Parse = ParseQuantity,
      .Value = QuantitySetpointValue,
      .IsSigned = QuantityIsSigned,
      .OwnReadingText = LoadTypeReading,
  };
  return rules;
}
