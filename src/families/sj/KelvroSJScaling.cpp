#include "families/sj/KelvroSJScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/sj/KelvroSJRegisters.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>
#include <cmath>

namespace {

using SJK = TKelvroSJKind;

// A value in the smaller unit, or in the unit a thousand times larger from
// 1000 on (the unrounded value decides): the smaller by Small, the larger by
// decimals by magnitude.
QString SJSwitchedText(double Value, QString (*Small)(double), const char *SmallUnit, const char *LargeUnit) {
  if (std::fabs(Value) < 1000) return Small(Value) + QLatin1String(SmallUnit);
  return MagnitudeText(Value / 1000) + QLatin1String(LargeUnit);
}

QString SJPlainText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  const uint16_t word = uint16_t(Raw);
  switch (Kind) {
  case SJK::Voltage: return FormatVoltagePlain(word, Ratios);
  case SJK::Current: return FormatCurrentPlain(word, Ratios);
  case SJK::ActivePower: return FormatActivePowerPlain(word, Ratios);
  case SJK::ReactivePower: return FormatReactivePowerPlain(word, Ratios);
  case SJK::ApparentPower: return FormatApparentPowerPlain(word, Ratios);
  case SJK::PowerFactor: return FormatPowerFactorPlain(word);
  case SJK::Frequency: return FormatFrequencyPlain(word);
  case SJK::Unbalance: return FormatUnbalancePlain(word);
  case SJK::LoadType: return QString(QChar(word));
  case SJK::ActiveEnergy:
  case SJK::ReactiveEnergy:
  case SJK::ApparentEnergy: return FixedText(Raw / 10.0, 1);
  }
  return {};
}

QString SJUnitText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  const uint16_t word = uint16_t(Raw);
  switch (Kind) {
  case SJK::Voltage: return SJSwitchedText(ScaledVoltage(word, Ratios), VoltageText, " V", " kV");
  case SJK::ActivePower: return SJSwitchedText(ScaledPower(SignedWord(word), Ratios), MagnitudeText, " kW", " MW");
  case SJK::ReactivePower: return SJSwitchedText(ScaledPower(SignedWord(word), Ratios), MagnitudeText, " kvar", " Mvar");
  case SJK::ApparentPower: return SJSwitchedText(ScaledPower(word, Ratios), MagnitudeText, " kVA", " MVA");
  case SJK::Current: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" A");
  case SJK::Frequency: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" Hz");
  case SJK::Unbalance: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" %");
  case SJK::ActiveEnergy: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" kWh");
  case SJK::ReactiveEnergy: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" kvarh");
  case SJK::ApparentEnergy: return SJPlainText(Kind, Raw, Ratios) + QLatin1String(" kVAh");
  case SJK::PowerFactor:
  case SJK::LoadType: return SJPlainText(Kind, Raw, Ratios);
  }
  return {};
}

// ---- The alarm channels' setpoint rules ----
QString SJSetpointText(TKelvroSJKind Kind, uint16_t Raw, const TMeterRatios &Ratios) {
  return SJPlainText(Kind, Raw, Ratios);
}

qint64 SJParseSetpoint(TKelvroSJKind Kind, const QString &Text, const TMeterRatios &Ratios) {
  switch (Kind) {
  case SJK::Voltage: return ParseVoltage(Text, Ratios);
  case SJK::Current: return ParseCurrent(Text, Ratios);
  case SJK::ActivePower:
  case SJK::ReactivePower:
  case SJK::ApparentPower: return ParsePower(Text, Ratios);
  case SJK::PowerFactor: return ParsePowerFactor(Text);
  case SJK::Frequency: return ParseFrequency(Text);
  case SJK::Unbalance: return ParseUnbalance(Text);
  default: return 0;
  }
}

double SJSetpointValue(TKelvroSJKind Kind, qint64 Raw, const TMeterRatios &Ratios) {
  switch (Kind) {
  case SJK::Voltage: return ScaledVoltage(Raw, Ratios);
  case SJK::Current: return ScaledCurrent(Raw, Ratios);
  case SJK::ActivePower:
  case SJK::ReactivePower:
  case SJK::ApparentPower: return ScaledPower(Raw, Ratios);
  case SJK::PowerFactor: return Raw / 1000.0;
  case SJK::Frequency: return Raw / 100.0;
  case SJK::Unbalance: return Raw / 10.0;
  default: return double(Raw);
  }
}

bool SJIsSigned(TKelvroSJKind Kind) {
  return Kind == SJK::ActivePower || Kind == SJK::ReactivePower || Kind == SJK::PowerFactor;
}

constexpr std::array<TAlarmItem<TKelvroSJKind>, kDigitalOutputAlarmItemCount> kSJAlarmItems =
    DigitalOutputAlarmItems<TKelvroSJKind>({SJK::Frequency, SJK::Voltage, SJK::Current, SJK::ActivePower, SJK::ReactivePower,
                                            SJK::ApparentPower, SJK::PowerFactor, SJK::Unbalance});

} // namespace

QString KelvroSJValueText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios, bool WithUnit) {
  return WithUnit ? SJUnitText(Kind, Raw, Ratios) : SJPlainText(Kind, Raw, Ratios);
}

double KelvroSJLoggedValue(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  return TextToFloat(KelvroSJValueText(Kind, Raw, Ratios));
}

const TAlarmItemTable<TKelvroSJKind, TMeterRatios> &KelvroSJAlarmItems() {
  static const TAlarmItemTable<TKelvroSJKind, TMeterRatios> table(
      kSJAlarmItems,
      {.SetpointText = SJSetpointText, .Parse = SJParseSetpoint, .Value = SJSetpointValue, .IsSigned = SJIsSigned});
  return table;
}

QStringList KelvroSJAlarmItemTexts() { return KelvroSJAlarmItems().Texts(); }

QString KelvroSJAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t KelvroSJParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return KelvroSJAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}

QString KelvroSJFormatAlarmDelay(uint16_t Raw) { return QString::number(qint64(Raw) * kKelvroSJAlarmDelayUnitMs); }
