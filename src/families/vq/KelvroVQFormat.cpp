#include "families/vq/KelvroVQFormat.h"

#include "families/common/ThreePhaseAlarmItems.h"

#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace KelvroVQ {

namespace {

// The demand currents joined the alarm items with this firmware.
const QString kDemandCurrentFirmware = QStringLiteral("1.40");

uint32_t DWord(uint16_t High, uint16_t Low) { return uint32_t(High) << 16 | Low; }

QString WithUnit(const QString &Text, const char *Unit) { return Text + QLatin1String(Unit); }

// A float register's value, or nullopt when it is not a finite number.
std::optional<double> FiniteFloat(uint16_t High, uint16_t Low) {
  const double value = WordsToFloat(High, Low);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Formats a finite float register with Text, else gives the empty text.
template <typename TText> QString FloatText(uint16_t High, uint16_t Low, TText Text) {
  const std::optional<double> value = FiniteFloat(High, Low);
  return value ? Text(*value) : QString();
}

// ---- Alarm items -----------------------------------------------------------
enum class TAlarmKind {
  Frequency,
  Voltage,
  Current,
  ActivePower,
  ReactivePower,
  ApparentPower,
  PowerFactor,
  Unbalance,
  LoadType,
  HarmonicPercent,
  AnalogInput,   // the raw value as it stands
  DemandCurrent, // a current the meter knows from firmware "1.40" on
};

bool KindKnown(TAlarmKind Kind, const TKelvroVQContext &Context) {
  return Kind != TAlarmKind::DemandCurrent || FirmwareAtLeast(Context, kDemandCurrentFirmware);
}

QString SetpointText(TAlarmKind Kind, uint16_t Raw, const TKelvroVQContext &Context) {
  switch (Kind) {
  case TAlarmKind::Frequency: return FormatFrequencyPlain(Raw);
  case TAlarmKind::Voltage: return FormatVoltagePlain(Raw, Context.Ratios);
  case TAlarmKind::Current: return FormatCurrentPlain(Raw, Context.Ratios);
  case TAlarmKind::ActivePower: return FormatActivePowerPlain(Raw, Context.Ratios);
  case TAlarmKind::ReactivePower: return FormatReactivePowerPlain(Raw, Context.Ratios);
  case TAlarmKind::ApparentPower: return FormatApparentPowerPlain(Raw, Context.Ratios);
  case TAlarmKind::PowerFactor: return FormatPowerFactorPlain(Raw);
  case TAlarmKind::Unbalance: return FormatUnbalancePlain(Raw);
  case TAlarmKind::LoadType: return FormatLoadTypePlain(Raw);
  case TAlarmKind::HarmonicPercent: return FormatHarmonicPercentPlain(Raw);
  case TAlarmKind::AnalogInput: return QString::number(Raw);
  case TAlarmKind::DemandCurrent:
    return KindKnown(Kind, Context) ? FormatCurrentPlain(Raw, Context.Ratios) : QString();
  }
  return {};
}

qint64 ParseSetpoint(TAlarmKind Kind, const QString &Text, const TKelvroVQContext &Context) {
  switch (Kind) {
  case TAlarmKind::Frequency: return ParseFrequency(Text);
  case TAlarmKind::Voltage: return ParseVoltage(Text, Context.Ratios);
  case TAlarmKind::Current: return ParseCurrent(Text, Context.Ratios);
  case TAlarmKind::ActivePower:
  case TAlarmKind::ReactivePower:
  case TAlarmKind::ApparentPower: return ParsePower(Text, Context.Ratios);
  case TAlarmKind::PowerFactor: return ParsePowerFactor(Text);
  case TAlarmKind::Unbalance: return ParseUnbalance(Text);
  case TAlarmKind::LoadType: return ParseLoadType(Text);
  case TAlarmKind::HarmonicPercent: return ParseHarmonicPercent(Text);
  case TAlarmKind::AnalogInput: return ParseAnalogInput(Text);
  case TAlarmKind::DemandCurrent: return KindKnown(Kind, Context) ? ParseCurrent(Text, Context.Ratios) : 0;
  }
  return 0;
}

double SetpointValue(TAlarmKind Kind, qint64 Raw, const TKelvroVQContext &Context) {
  switch (Kind) {
  case TAlarmKind::Frequency: return Raw / 100.0;
  case TAlarmKind::Voltage: return ScaledVoltage(Raw, Context.Ratios);
  case TAlarmKind::Current:
  case TAlarmKind::DemandCurrent: return ScaledCurrent(Raw, Context.Ratios);
  case TAlarmKind::ActivePower:
  case TAlarmKind::ReactivePower:
  case TAlarmKind::ApparentPower: return ScaledPower(Raw, Context.Ratios);
  case TAlarmKind::PowerFactor: return Raw / 1000.0;
  case TAlarmKind::Unbalance: return Raw / 10.0;
  case TAlarmKind::HarmonicPercent: return Raw / 100.0;
  case TAlarmKind::LoadType:
  case TAlarmKind::AnalogInput: return double(Raw);
  }
  return 0;
}

bool SetpointSigned(TAlarmKind Kind) {
  return Kind == TAlarmKind::ActivePower || Kind == TAlarmKind::ReactivePower || Kind == TAlarmKind::PowerFactor;
}

// A load type's reading is its letter, its setpoint the number.
std::optional<QString> OwnReadingText(TAlarmKind Kind, uint16_t Raw, const TKelvroVQContext &) {
  if (Kind == TAlarmKind::LoadType) return FormatLoadType(Raw);
  return std::nullopt;
}

using K = TAlarmKind;
// The kinds of the shared quantities, in their order.
constexpr std::array<K, kThreePhaseQuantityCount> kQuantityKinds{
    K::Frequency, K::Voltage, K::Current, K::ActivePower, K::ReactivePower, K::ApparentPower, K::PowerFactor,
    K::Unbalance};

// The shared three-phase items, then the load type, THDs, analog inputs and demands.
constexpr auto kAlarmItems =
    ThreePhaseAlarmItems(kQuantityKinds, std::array<TAlarmItem<K>, kAlarmItemCount - kThreePhaseAlarmItemCount>{{
    {"Load Type", "", K::LoadType},
    {"THD Volts AN/AB", " %", K::HarmonicPercent},
    {"THD Volts BN/CA", " %", K::HarmonicPercent},
    {"THD Volts CN/BC", " %", K::HarmonicPercent},
    {"THD Volts Average", " %", K::HarmonicPercent},
    {"THD I A", " %", K::HarmonicPercent},
    {"THD I B", " %", K::HarmonicPercent},
    {"THD I C", " %", K::HarmonicPercent},
    {"THD I Average", " %", K::HarmonicPercent},
    {"AI 311", "", K::AnalogInput},
    {"AI 312", "", K::AnalogInput},
    {"AI 321", "", K::AnalogInput},
    {"AI 322", "", K::AnalogInput},
    {"Watt Demand", " kW", K::ActivePower},
    {"VAR Demand", " kvar", K::ReactivePower},
    {"VA Demand", " kVA", K::ApparentPower},
    {"Dmd I A", " A", K::DemandCurrent},
    {"Dmd I B", " A", K::DemandCurrent},
    {"Dmd I C", " A", K::DemandCurrent},
}});

const TAlarmItemTable<TAlarmKind, TKelvroVQContext> &AlarmItems() {
  static const TAlarmItemTable<TAlarmKind, TKelvroVQContext> table(
      kAlarmItems, {.SetpointText = SetpointText,
                    .Parse = ParseSetpoint,
                    .Value = SetpointValue,
                    .IsSigned = SetpointSigned,
                    .OwnReadingText = OwnReadingText});
  return table;
}

} // namespace

bool FirmwareAtLeast(const TKelvroVQContext &Context, const QString &Version) {
  return Context.FirmwareVersion >= Version;
}

// ---- Integer registers -------------------------------------------------------
QString FormatVoltage(uint16_t Raw, const TKelvroVQContext &Context) {
  return WithUnit(FormatVoltagePlain(Raw, Context.Ratios), " V");
}

QString FormatCurrent(uint16_t Raw, const TKelvroVQContext &Context) {
  return WithUnit(FormatCurrentPlain(Raw, Context.Ratios), " A");
}

QString FormatActivePower(uint16_t Raw, const TKelvroVQContext &Context) {
  return WithUnit(FormatActivePowerPlain(Raw, Context.Ratios), " kW");
}

QString FormatReactivePower(uint16_t Raw, const TKelvroVQContext &Context) {
  return WithUnit(FormatReactivePowerPlain(Raw, Context.Ratios), " kvar");
}

QString FormatApparentPower(uint16_t Raw, const TKelvroVQContext &Context) {
  return WithUnit(FormatApparentPowerPlain(Raw, Context.Ratios), " kVA");
}

QString FormatPowerFactor(uint16_t Raw) { return FormatPowerFactorPlain(Raw); }

QString FormatFrequency(uint16_t Raw) { return WithUnit(FormatFrequencyPlain(Raw), " Hz"); }

QString FormatUnbalance(uint16_t Raw) { return WithUnit(FormatUnbalancePlain(Raw), " %"); }

QString FormatLoadType(uint16_t Raw) { return QString(QChar(Raw & 0xFF)); }

QString FormatHarmonicPercent(uint16_t Raw) { return WithUnit(FormatHarmonicPercentPlain(Raw), " %"); }

QString FormatCrestFactor(uint16_t Raw) { return FixedText(Raw / 1000.0, 3); }

QString FormatKFactor(uint16_t Raw) { return FixedText(Raw / 10.0, 1); }

QString FormatAngle(int Raw) { return FixedText(Raw / 10.0, 1) + QLatin1Char(' ') + DegreeSignText(); }

QString FormatActiveEnergy(uint16_t High, uint16_t Low) { return WithUnit(FixedText(DWord(High, Low) / 10.0, 1), " kWh"); }

QString FormatReactiveEnergy(uint16_t High, uint16_t Low) {
  return WithUnit(FixedText(DWord(High, Low) / 10.0, 1), " kvarh");
}

QString FormatApparentEnergy(uint16_t High, uint16_t Low) {
  return WithUnit(FixedText(DWord(High, Low) / 10.0, 1), " kVAh");
}

QString FormatActiveEnergyFine(uint16_t High, uint16_t Low) {
  return WithUnit(FixedText(DWord(High, Low) / 1000.0, 3), " kWh");
}

QString FormatReactiveEnergyFine(uint16_t High, uint16_t Low) {
  return WithUnit(FixedText(DWord(High, Low) / 1000.0, 3), " kvarh");
}

QString FormatApparentEnergyFine(uint16_t High, uint16_t Low) {
  return WithUnit(FixedText(DWord(High, Low) / 1000.0, 3), " kVAh");
}

QString FormatCounter(uint16_t High, uint16_t Low) { return QString::number(DWord(High, Low)); }

QString FormatMeterEnergy(TEnergyKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  const bool fine = Context.MeterEnergyReadingType == 1;
  switch (Kind) {
  case TEnergyKind::Active: return fine ? FormatActiveEnergyFine(High, Low) : FormatActiveEnergy(High, Low);
  case TEnergyKind::Reactive: return fine ? FormatReactiveEnergyFine(High, Low) : FormatReactiveEnergy(High, Low);
  case TEnergyKind::Apparent: return fine ? FormatApparentEnergyFine(High, Low) : FormatApparentEnergy(High, Low);
  }
  return {};
}

// ---- Float registers ---------------------------------------------------------
float WordsToFloat(uint16_t High, uint16_t Low) { return std::bit_cast<float>(DWord(High, Low)); }

namespace {

// A float reading times Ratio (1 for a primary reading) by the float voltage,
// current or power rule; powers arrive in watts, var or VA.
QString FloatVoltage(uint16_t High, uint16_t Low, double Ratio) {
  return FloatText(High, Low, [Ratio](double v) { return WithUnit(FloatVoltageText(v * Ratio), " V"); });
}

QString FloatCurrent(uint16_t High, uint16_t Low, double Ratio) {
  return FloatText(High, Low, [Ratio](double v) { return WithUnit(FloatCurrentText(v * Ratio), " A"); });
}

QString FloatPower(uint16_t High, uint16_t Low, double Ratio, const char *Unit) {
  return FloatText(High, Low, [Ratio, Unit](double v) { return WithUnit(FloatPowerText(v * Ratio / 1000), Unit); });
}

double PowerRatio(const TKelvroVQContext &Context) { return Context.Ratios.PtRatio * Context.Ratios.CtRatio; }

} // namespace

QString FormatFloatVoltageScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FloatVoltage(High, Low, Context.Ratios.PtRatio);
}

QString FormatFloatCurrentScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FloatCurrent(High, Low, Context.Ratios.CtRatio);
}

QString FormatFloatActivePowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FloatPower(High, Low, PowerRatio(Context), " kW");
}

QString FormatFloatReactivePowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FloatPower(High, Low, PowerRatio(Context), " kvar");
}

QString FormatFloatApparentPowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FloatPower(High, Low, PowerRatio(Context), " kVA");
}

QString FormatFloatVoltage(uint16_t High, uint16_t Low) { return FloatVoltage(High, Low, 1); }

QString FormatFloatCurrent(uint16_t High, uint16_t Low) { return FloatCurrent(High, Low, 1); }

QString FormatFloatActivePower(uint16_t High, uint16_t Low) { return FloatPower(High, Low, 1, " kW"); }

QString FormatFloatReactivePower(uint16_t High, uint16_t Low) { return FloatPower(High, Low, 1, " kvar"); }

QString FormatFloatApparentPower(uint16_t High, uint16_t Low) { return FloatPower(High, Low, 1, " kVA"); }

QString FormatFloatPowerFactor(uint16_t High, uint16_t Low) {
  return FloatText(High, Low, [](double v) { return FixedText(v, 3); });
}

QString FormatFloatFrequency(uint16_t High, uint16_t Low) {
  return FloatText(High, Low, [](double v) { return WithUnit(FixedText(v, 2), " Hz"); });
}

QString FormatFloatUnbalance(uint16_t High, uint16_t Low) {
  return FloatText(High, Low, [](double v) { return WithUnit(PercentText(v * 100, 1), " %"); });
}

QString FormatFloatQuantity(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext *Context) {
  using K = TQuantityKind;
  switch (Kind) {
  case K::Voltage: return Context ? FormatFloatVoltageScaled(High, Low, *Context) : FormatFloatVoltage(High, Low);
  case K::Current: return Context ? FormatFloatCurrentScaled(High, Low, *Context) : FormatFloatCurrent(High, Low);
  case K::ActivePower:
    return Context ? FormatFloatActivePowerScaled(High, Low, *Context) : FormatFloatActivePower(High, Low);
  case K::ReactivePower:
    return Context ? FormatFloatReactivePowerScaled(High, Low, *Context) : FormatFloatReactivePower(High, Low);
  case K::ApparentPower:
    return Context ? FormatFloatApparentPowerScaled(High, Low, *Context) : FormatFloatApparentPower(High, Low);
  case K::PowerFactor: return FormatFloatPowerFactor(High, Low);
  case K::Frequency: return FormatFloatFrequency(High, Low);
  case K::Unbalance: return FormatFloatUnbalance(High, Low);
  case K::LoadType: return FormatFloatLoadType(High, Low);
  }
  return {};
}

QString FormatFloatLoadType(uint16_t High, uint16_t Low) {
  return FloatText(High, Low, [](double v) {
    // The value rounded as "%.0f" rounds it; a value that is no character
    // code of the load type's byte shows as nothing.
    const double code = std::nearbyint(v);
    return code >= 0 && code <= 0xFF ? QString(QChar(int(code))) : QString();
  });
}

QString FormatFloatAnalogValue(uint16_t High, uint16_t Low, bool CurrentOutput) {
  return FloatText(High, Low, [CurrentOutput](double v) { return WithUnit(FixedText(v, 3), CurrentOutput ? " mA" : " V"); });
}

// ---- Setpoints ---------------------------------------------------------------
QString FormatLoadTypePlain(uint16_t Raw) { return QString::number(Raw); }

QString FormatHarmonicPercentPlain(uint16_t Raw) { return PercentText(Raw / 100.0, 2); }

// ---- Alarm items -------------------------------------------------------------
QStringList AlarmItemTexts() { return AlarmItems().Texts(); }

QStringList AlarmItemListTexts(const TKelvroVQContext &Context) {
  QStringList texts;
  for (const TAlarmItem<K> &item : kAlarmItems) {
    if (!KindKnown(item.Kind, Context)) continue;
    // Whole-number items show the word "Integer" where the others show their unit.
    const bool whole = item.Kind == K::LoadType || item.Kind == K::AnalogInput;
    const QString unit = whole ? QStringLiteral("Integer") : QString::fromUtf8(item.Unit).trimmed();
    texts << QString::fromUtf8(item.Text) + (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit));
  }
  return texts;
}

QString FormatItemValue(int Item, uint16_t Raw, const TKelvroVQContext &Context) {
  return AlarmItems().FormatItemValue(Item, Raw, Context);
}

QString AlarmItemName(int Item, const TKelvroVQContext &Context) {
  const auto *item = AlarmItems().At(Item);
  return item && KindKnown(item->Kind, Context) ? QString::fromUtf8(item->Text) : QString();
}

QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroVQContext &Context) {
  return AlarmItems().AlarmItemToText(Item, Raw, Context);
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroVQContext &Context) {
  return AlarmItems().ParseAlarmItem(Item, Text, Context);
}

} // namespace KelvroVQ
