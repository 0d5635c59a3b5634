/*
 * Converts raw meter register values to shown values and texts, and an alarm setpoint's text back
 * to a register word. One rule table drives both directions: RuleOf gives a kind's divisor,
 * ratios, sign and format, KelvroLValue applies them, and the text functions format the result.
 * ParseAlarmItem runs the same arithmetic backwards and calls KelvroLValue again to word its range
 * error, so a changed rule moves display, parsing and limits together. A second table ties an
 * alarm item number to its kind. The PT and CT ratios come in with each call.
 */
#include "families/small/KelvroLScaling.h"

#include "families/small/cstKelvroL.h"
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
  // Raw counts per shown unit, applied after the ratios: 2200 at a divisor of 10 and a PT ratio of
  // 1 is 220.0 V.
  double Divisor;
  bool UsesPt;
  bool UsesCt;
  // The raw value is a 16-bit two's complement word. This also sets the setpoint range: -32768 to
  // 32767 if signed, else 0 to 65535.
  bool Signed;
  TTextRule Rule;
  // Read for Fixed and Percent only; the other rules choose their own format, so their entry has
  // no effect.
  int Decimals;
  const char *Unit;
};

// The kind's enum value is the row index and is not checked, so the rows must stay in enum order.
// A new kind needs its row at the matching position and a larger array size.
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
  // Works on the raw word, not the scaled value: 0x4C gives "L", and higher bits are dropped.
  case TTextRule::Character: return QString(QChar(Raw & 0xFF));
  }
  return QString();
}

bool ValidItem(int Item) { return Item >= 0 && Item < kKelvroLAlarmItemCount; }

} // namespace

bool KelvroLKindIsSigned(TKelvroLKind Kind) { return RuleOf(Kind).Signed; }

// A signed kind keeps only the low 16 bits of Raw, while an unsigned one uses all 32, as an energy
// count needs. Example: active power 0xFF38 is -200, which with Pt 10 and Ct 20 gives -200 * 10 *
// 20 / 1000 = -40 kW.
double KelvroLValue(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios) {
  const TKindRule &rule = RuleOf(Kind);
  const double raw = rule.Signed ? double(SignedWord(uint16_t(Raw))) : double(Raw);
  return raw * (rule.UsesPt ? Ratios.Pt : 1.0) * (rule.UsesCt ? Ratios.Ct : 1.0) / rule.Divisor;
}

QString KelvroLValueText(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios, bool WithUnit) {
  const QString text = ValueOnlyText(Kind, Raw, Ratios);
  return WithUnit ? text + QLatin1String(RuleOf(Kind).Unit) : text;
}

// The position of a row is its item number, which AlarmItemToText and ParseAlarmItem use as index;
// reordering rows changes what a stored number means.
const std::array<TKelvroLAlarmItem, kKelvroLAlarmItemCount> KelvroLAlarmItems{{
    {"Frequency (Hz)", TKelvroLKind::Frequency},
    {"Volts AN (V)", TKelvroLKind::Voltage},
    {"Volts BN (V)", TKelvroLKind::Voltage},
    {"Volts CN (V)", TKelvroLKind::Voltage},
    {"Volts AB (V)", TKelvroLKind::Voltage},
    {"Volts BC (V)", TKelvroLKind::Voltage},
    {"Volts CA (V)", TKelvroLKind::Voltage},
    {"I A (A)", TKelvroLKind::Current},
    {"I B (A)", TKelvroLKind::Current},
    {"I C (A)", TKelvroLKind::Current},
    {"I N (A)", TKelvroLKind::Current},
    {"Watt A (kW)", TKelvroLKind::ActivePower},
    {"Watt B (kW)", TKelvroLKind::ActivePower},
    {"Watt C (kW)", TKelvroLKind::ActivePower},
    {"Watt Total (kW)", TKelvroLKind::ActivePower},
    {"VAR A (kvar)", TKelvroLKind::ReactivePower},
    {"VAR B (kvar)", TKelvroLKind::ReactivePower},
    {"VAR C (kvar)", TKelvroLKind::ReactivePower},
    {"VAR Total (kvar)", TKelvroLKind::ReactivePower},
    {"VA Total (kVA)", TKelvroLKind::ApparentPower},
    {"Pwr Factor A", TKelvroLKind::PowerFactor},
    {"Pwr Factor B", TKelvroLKind::PowerFactor},
    {"Pwr Factor C", TKelvroLKind::PowerFactor},
    {"Pwr Factor Total", TKelvroLKind::PowerFactor},
    {"Unbalance V (%)", TKelvroLKind::Unbalance},
    {"Unbalance I (%)", TKelvroLKind::Unbalance},
    {"Dmd Watt Total (kW)", TKelvroLKind::ActivePower},
    {"Dmd VAR Total (kvar)", TKelvroLKind::ReactivePower},
    {"Dmd I A (A)", TKelvroLKind::Current},
    {"Dmd I B (A)", TKelvroLKind::Current},
    {"Dmd I C (A)", TKelvroLKind::Current},
    {"VA A (kVA)", TKelvroLKind::ApparentPower},
    {"VA B (kVA)", TKelvroLKind::ApparentPower},
    {"VA C (kVA)", TKelvroLKind::ApparentPower},
    {"Dmd VA Total (kVA)", TKelvroLKind::ApparentPower},
}};

QStringList KelvroLAlarmItemTexts() {
  QStringList texts;
  for (const TKelvroLAlarmItem &item : KelvroLAlarmItems) texts << QString::fromLatin1(item.Text);
  return texts;
}

// Leaves the unit off, since the item's own text already names it. An item number outside the
// table gives an empty text.
QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroLRatios &Ratios) {
  if (!ValidItem(Item)) return QString();
  return KelvroLValueText(KelvroLAlarmItems[size_t(Item)].Kind, Raw, Ratios, false);
}

// Inverse of AlarmItemToText. Example: "460" for a voltage with Pt 2 becomes 460 / 2 * 10 = 2300.
uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroLRatios &Ratios) {
  // Returns before the text is parsed, so an unknown item never throws. The 0 is also an ordinary
  // register value and does not mark an error by itself.
  if (!ValidItem(Item)) return 0;
  const TKelvroLAlarmItem &item = KelvroLAlarmItems[size_t(Item)];
  const TKindRule &rule = RuleOf(item.Kind);
  const QString itemText = QString::fromLatin1(item.Text);
  const double value = TextToFloat(Text);
  // A ratio of 0 comes only from a meter set up with a PT1 or CT1 of 0; no
  // register value gives back a setpoint then.
  if (rule.UsesPt && Ratios.Pt == 0) throw EConvertError(SZeroPtRatio.arg(itemText));
  if (rule.UsesCt && Ratios.Ct == 0) throw EConvertError(SZeroCtRatio.arg(itemText));
  double raw = value;
  if (rule.UsesPt) raw /= Ratios.Pt;
  if (rule.UsesCt) raw /= Ratios.Ct;
  raw *= rule.Divisor;
  const qint64 low = rule.Signed ? std::numeric_limits<int16_t>::min() : 0;
  const qint64 high = rule.Signed ? std::numeric_limits<int16_t>::max() : std::numeric_limits<uint16_t>::max();
  // Compared before rounding too, so a value far out of range never reaches the integer conversion.
  const qint64 rounded = std::isfinite(raw) && std::fabs(raw) < 1e15 ? RoundHalfEven(raw) : high + 1;
  // A raw value that is not finite or is too large arrives as high + 1 and so fails this same
  // test. The limits in the message are scaled back to shown units: a voltage with Pt 1 has 0 to
  // 6553.5.
  if (rounded < low || rounded > high)
    throw ERangeError(SSettingOutOfRange.arg(SAlarmSetpointCaption.arg(itemText),
                                             RangeNumberText(KelvroLValue(item.Kind, uint16_t(low), Ratios)),
                                             RangeNumberText(KelvroLValue(item.Kind, uint16_t(high), Ratios))));
  // Masking keeps the two's complement bits of a negative setpoint: -200 goes out as 0xFF38.
  return uint16_t(rounded & 0xFFFF);
}
