#include "families/small/kelvrol/KelvroLScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

// How a kind's raw value becomes its shown value, and the text's format.
enum class TTextRule {
  Voltage,   // "%.0f" from 1000 up, else "%.1f"
  Magnitude, // decimals by magnitude
  Fixed,     // Decimals decimals
  Percent,   // Decimals decimals, exactly 100 as "100"
  Character, // the character of the low byte
};

struct TKindRule {
  double Divisor;
  bool UsesPt;
  bool UsesCt;
  bool Signed;
  TTextRule Rule;
  int Decimals;
  const char *Unit;
};

const TKindRule &RuleOf(TKelvroLKind Kind) {
  static const std::array<TKindRule, 13> rules{{
      {10, true, false, false, TTextRule::Voltage, 1, " V"},      // Voltage
      {1000, false, true, false, TTextRule::Magnitude, 0, " A"},  // Current
      {1000, true, true, true, TTextRule::Magnitude, 0, " kW"},   // ActivePower
      {1000, true, true, true, TTextRule::Magnitude, 0, " kvar"}, // ReactivePower
      {1000, true, true, false, TTextRule::Magnitude, 0, " kVA"}, // ApparentPower
      {1000, false, false, true, TTextRule::Fixed, 3, ""},        // PowerFactor
      {100, false, false, false, TTextRule::Fixed, 2, " Hz"},     // Frequency
      {10, false, false, false, TTextRule::Percent, 1, " %"},     // Unbalance
      {100, false, false, false, TTextRule::Percent, 2, " %"},    // Thd
      {10, false, false, false, TTextRule::Fixed, 1, " kWh"},     // ActiveEnergy
      {10, false, false, false, TTextRule::Fixed, 1, " kvarh"},   // ReactiveEnergy
      {10, false, false, false, TTextRule::Fixed, 1, " kVAh"},    // ApparentEnergy
      {1, false, false, false, TTextRule::Character, 0, ""},      // LoadType
  }};
  return rules[static_cast<size_t>(Kind)];
}

QString ValueOnlyText(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios) {
  const TKindRule &rule = RuleOf(Kind);
  const double value = KelvroLValue(Kind, Raw, Ratios);
  switch (rule.Rule) {
  case TTextRule::Voltage: return FixedText(value, std::fabs(value) >= 1000 ? 0 : 1);
  case TTextRule::Magnitude: return MagnitudeText(value);
  case TTextRule::Fixed: return FixedText(value, rule.Decimals);
  case TTextRule::Percent: return PercentText(value, rule.Decimals);
  case TTextRule::Character: return QString(QChar(Raw & 0xFF));
  }
  return QString();
}

using K = TKelvroLKind;

constexpr std::array<TAlarmItem<TKelvroLKind>, kKelvroLAlarmItemCount> kAlarmItems =
    DigitalOutputAlarmItems<TKelvroLKind>({K::Frequency, K::Voltage, K::Current, K::ActivePower, K::ReactivePower,
                                           K::ApparentPower, K::PowerFactor, K::Unbalance});

// The setpoint rules of the alarm items: a setpoint is the kind's value
// without its unit, and a text goes back through the ratios and divisor.
QString SetpointText(TKelvroLKind Kind, uint16_t Raw, const TKelvroLRatios &Ratios) {
  return KelvroLValueText(Kind, Raw, Ratios, false);
}

// A text that is no number is refused first; then a ratio of 0, which comes
// only from a meter set up with a PT1 or CT1 of 0: no register value gives
// back a setpoint then.
void CheckSetpointText(const TAlarmItem<TKelvroLKind> &Item, const QString &Text, const TKelvroLRatios &Ratios) {
  TextToFloat(Text);
  const TKindRule &rule = RuleOf(Item.Kind);
  const QString item = QString::fromLatin1(Item.Text);
  if (rule.UsesPt && Ratios.PtRatio == 0) throw EConvertError(SZeroPtRatio.arg(item));
  if (rule.UsesCt && Ratios.CtRatio == 0) throw EConvertError(SZeroCtRatio.arg(item));
}

qint64 ParseSetpoint(TKelvroLKind Kind, const QString &Text, const TKelvroLRatios &Ratios) {
  const TKindRule &rule = RuleOf(Kind);
  double raw = TextToFloat(Text);
  if (rule.UsesPt) raw /= Ratios.PtRatio;
  if (rule.UsesCt) raw /= Ratios.CtRatio;
  raw *= rule.Divisor;
  // A value far out of range never reaches the integer conversion: the
  // table refuses anything past 65535.
  return std::isfinite(raw) && std::fabs(raw) < 1e15 ? RoundHalfEven(raw) : std::numeric_limits<qint64>::max();
}

double SetpointValue(TKelvroLKind Kind, qint64 Raw, const TKelvroLRatios &Ratios) {
  return KelvroLValue(Kind, uint16_t(Raw), Ratios);
}

} // namespace

bool KelvroLKindIsSigned(TKelvroLKind Kind) { return RuleOf(Kind).Signed; }

double KelvroLValue(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios) {
  const TKindRule &rule = RuleOf(Kind);
  const double raw = rule.Signed ? double(SignedWord(uint16_t(Raw))) : double(Raw);
  return raw * (rule.UsesPt ? Ratios.PtRatio : 1.0) * (rule.UsesCt ? Ratios.CtRatio : 1.0) / rule.Divisor;
}

QString KelvroLValueText(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios, bool WithUnit) {
  const QString text = ValueOnlyText(Kind, Raw, Ratios);
  return WithUnit ? text + QLatin1String(RuleOf(Kind).Unit) : text;
}

const TAlarmItemTable<TKelvroLKind, TKelvroLRatios> &KelvroLAlarmItems() {
  static const TAlarmItemTable<TKelvroLKind, TKelvroLRatios> table(
      kAlarmItems, {.SetpointText = SetpointText, .Parse = ParseSetpoint, .Value = SetpointValue,
                    .IsSigned = KelvroLKindIsSigned});
  return table;
}

QStringList KelvroLAlarmItemTexts() { return KelvroLAlarmItems().Texts(); }

QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroLRatios &Ratios) {
  return KelvroLAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroLRatios &Ratios) {
  if (const auto *item = KelvroLAlarmItems().At(Item)) CheckSetpointText(*item, Text, Ratios);
  return KelvroLAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}
