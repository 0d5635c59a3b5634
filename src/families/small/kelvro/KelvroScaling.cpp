#include "families/small/kelvro/KelvroScaling.h"

#include "families/common/ThreePhaseAlarmItems.h"

#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>

namespace {

using K = TKelvroKind;

struct TKindRule {
  K Kind;
  const char *Unit;
};

// In the order of TKelvroKind.
constexpr std::array<TKindRule, 15> kRules{{
    {K::Voltage, " V"},
    {K::Current, " A"},
    {K::ActivePower, " kW"},
    {K::ReactivePower, " kvar"},
    {K::ApparentPower, " kVA"},
    {K::PowerFactor, ""},
    {K::Frequency, " Hz"},
    {K::Unbalance, " %"},
    {K::LoadType, ""},
    {K::ActiveEnergy, " kWh"},
    {K::ReactiveEnergy, " kvarh"},
    {K::HarmonicPercent, " %"},
    {K::CrestFactor, ""},
    {K::KFactor, ""},
    {K::Angle, ""}, // the degree sign follows the number; see ValueOnlyText
}};

QString ValueOnlyText(K Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  const uint16_t word = uint16_t(Raw);
  switch (Kind) {
  case K::Voltage: return FormatVoltagePlain(word, Ratios);
  case K::Current: return FormatCurrentPlain(word, Ratios);
  case K::ActivePower: return FormatActivePowerPlain(word, Ratios);
  case K::ReactivePower: return FormatReactivePowerPlain(word, Ratios);
  case K::ApparentPower: return FormatApparentPowerPlain(word, Ratios);
  case K::PowerFactor: return FormatPowerFactorPlain(word);
  case K::Frequency: return FormatFrequencyPlain(word);
  case K::Unbalance: return FormatUnbalancePlain(word);
  case K::LoadType: return QString(QChar(word & 0xFF));
  case K::ActiveEnergy:
  case K::ReactiveEnergy: return FixedText(Raw / 10.0, 1);
  case K::HarmonicPercent: return PercentText(word / 100.0, 2);
  case K::CrestFactor: return FixedText(word / 1000.0, 3);
  case K::KFactor: return FixedText(word / 10.0, 1);
  case K::Angle: return FixedText(SignedWord(word) / 10.0, 1);
  }
  return {};
}

// ---- Alarm items ----------------------------------------------------------------

QString SetpointText(K Kind, uint16_t Raw, const TMeterRatios &Ratios) { return ValueOnlyText(Kind, Raw, Ratios); }

qint64 ParseSetpoint(K Kind, const QString &Text, const TMeterRatios &Ratios) {
  // An empty setpoint (a rule never filled in) is written as 0.
  if (Text.trimmed().isEmpty()) return 0;
  switch (Kind) {
  case K::Voltage: return ParseVoltage(Text, Ratios);
  case K::Current: return ParseCurrent(Text, Ratios);
  case K::ActivePower:
  case K::ReactivePower:
  case K::ApparentPower: return ParsePower(Text, Ratios);
  case K::PowerFactor: return ParsePowerFactor(Text);
  case K::Frequency: return ParseFrequency(Text);
  case K::Unbalance: return ParseUnbalance(Text);
  default: return 0;
  }
}

double SetpointValue(K Kind, qint64 Raw, const TMeterRatios &Ratios) {
  switch (Kind) {
  case K::Voltage: return ScaledVoltage(Raw, Ratios);
  case K::Current: return ScaledCurrent(Raw, Ratios);
  case K::ActivePower:
  case K::ReactivePower:
  case K::ApparentPower: return ScaledPower(Raw, Ratios);
  case K::PowerFactor: return Raw / 1000.0;
  case K::Frequency: return Raw / 100.0;
  case K::Unbalance: return Raw / 10.0;
  default: return double(Raw);
  }
}

bool SetpointIsSigned(K Kind) {
  return Kind == K::ActivePower || Kind == K::ReactivePower || Kind == K::PowerFactor;
}

// The kinds of the shared quantities, in their order.
constexpr std::array<K, kThreePhaseQuantityCount> kQuantityKinds{
    K::Frequency, K::Voltage, K::Current, K::ActivePower, K::ReactivePower, K::ApparentPower, K::PowerFactor,
    K::Unbalance};

// The shared three-phase items, then the three demands.
constexpr auto kAlarmItems = ThreePhaseAlarmItems(kQuantityKinds, std::array<TAlarmItem<K>, 3>{{
    {"Watt Demand", " kW", K::ActivePower},
    {"VAR Demand", " kvar", K::ReactivePower},
    {"VA Demand", " kVA", K::ApparentPower},
}});
static_assert(kAlarmItems.size() == kKelvroAlarmItemCount);

} // namespace

QString KelvroValueText(TKelvroKind Kind, uint32_t Raw, const TMeterRatios &Ratios, bool WithUnit) {
  const QString text = ValueOnlyText(Kind, Raw, Ratios);
  if (!WithUnit) return text;
  if (Kind == K::Angle) return text + QLatin1Char(' ') + DegreeSignText();
  return text + QLatin1String(kRules[size_t(Kind)].Unit);
}

double KelvroLoggedValue(TKelvroKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  return TextToFloat(ValueOnlyText(Kind, Raw, Ratios));
}

double KelvroHarmonicRatio(uint16_t Raw) { return Raw / 100.0; }

QStringList KelvroAlarmItemListTexts() {
  QStringList texts;
  for (const TAlarmItem<K> &item : kAlarmItems) {
    const QString unit = QString::fromUtf8(item.Unit).trimmed();
    texts << QString::fromUtf8(item.Text) + (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit));
  }
  return texts;
}

const TKelvroAlarmItems &KelvroAlarmItems() {
  static const TKelvroAlarmItems items(
      kAlarmItems, TKelvroAlarmItems::Rules{SetpointText, ParseSetpoint, SetpointValue, SetpointIsSigned, nullptr});
  return items;
}

QString KelvroAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelvroAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t KelvroParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return KelvroAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}
