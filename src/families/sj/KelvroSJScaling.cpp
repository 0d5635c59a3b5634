#include "families/sj/KelvroSJScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/sj/KelvroSJRegisters.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>
#include <cmath>

namespace {

using K = TKelvroSJKind;

// A value in the smaller unit, or in the unit a thousand times larger from
// 1000 on (the unrounded value decides): the smaller by Small, the larger by
// decimals by magnitude.
QString SwitchedText(double Value, QString (*Small)(double), const char *SmallUnit, const char *LargeUnit) {
  if (std::fabs(Value) < 1000) return Small(Value) + QLatin1String(SmallUnit);
  return MagnitudeText(Value / 1000) + QLatin1String(LargeUnit);
}

QString PlainText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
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
  case K::LoadType: return QString(QChar(word));
  case K::ActiveEnergy:
  case K::ReactiveEnergy:
  case K::ApparentEnergy: return FixedText(Raw / 10.0, 1);
  }
  return {};
}

QString UnitText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  const uint16_t word = uint16_t(Raw);
  switch (Kind) {
  case K::Voltage: return SwitchedText(ScaledVoltage(word, Ratios), VoltageText, " V", " kV");
  case K::ActivePower: return SwitchedText(ScaledPower(SignedWord(word), Ratios), MagnitudeText, " kW", " MW");
  case K::ReactivePower: return SwitchedText(ScaledPower(SignedWord(word), Ratios), MagnitudeText, " kvar", " Mvar");
  case K::ApparentPower: return SwitchedText(ScaledPower(word, Ratios), MagnitudeText, " kVA", " MVA");
  case K::Current: return PlainText(Kind, Raw, Ratios) + QLatin1String(" A");
  case K::Frequency: return PlainText(Kind, Raw, Ratios) + QLatin1String(" Hz");
  case K::Unbalance: return PlainText(Kind, Raw, Ratios) + QLatin1String(" %");
  case K::ActiveEnergy: return PlainText(Kind, Raw, Ratios) + QLatin1String(" kWh");
  case K::ReactiveEnergy: return PlainText(Kind, Raw, Ratios) + QLatin1String(" kvarh");
  case K::ApparentEnergy: return PlainText(Kind, Raw, Ratios) + QLatin1String(" kVAh");
  case K::PowerFactor:
  case K::LoadType: return PlainText(Kind, Raw, Ratios);
  }
  return {};
}

// ---- The alarm channels' setpoint rules ----
QString SetpointText(TKelvroSJKind Kind, uint16_t Raw, const TMeterRatios &Ratios) {
  return PlainText(Kind, Raw, Ratios);
}

qint64 ParseSetpoint(TKelvroSJKind Kind, const QString &Text, const TMeterRatios &Ratios) {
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

double SetpointValue(TKelvroSJKind Kind, qint64 Raw, const TMeterRatios &Ratios) {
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

bool IsSigned(TKelvroSJKind Kind) {
  return Kind == K::ActivePower || Kind == K::ReactivePower || Kind == K::PowerFactor;
}

constexpr std::array<TAlarmItem<TKelvroSJKind>, kDigitalOutputAlarmItemCount> kSJAlarmItems =
    DigitalOutputAlarmItems<TKelvroSJKind>({K::Frequency, K::Voltage, K::Current, K::ActivePower, K::ReactivePower,
                                            K::ApparentPower, K::PowerFactor, K::Unbalance});

} // namespace

QString KelvroSJValueText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios, bool WithUnit) {
  return WithUnit ? UnitText(Kind, Raw, Ratios) : PlainText(Kind, Raw, Ratios);
}

double KelvroSJLoggedValue(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios) {
  return TextToFloat(KelvroSJValueText(Kind, Raw, Ratios));
}

const TAlarmItemTable<TKelvroSJKind, TMeterRatios> &KelvroSJAlarmItems() {
  static const TAlarmItemTable<TKelvroSJKind, TMeterRatios> table(
      kSJAlarmItems,
      {.SetpointText = SetpointText, .Parse = ParseSetpoint, .Value = SetpointValue, .IsSigned = IsSigned});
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

QString DatePickerToHexWords(const QDate &Date) { return DateToHexText(Date); }

QString TimePickerToHexWords(const QTime &Time) { return TimeToHexText(Time); }

QString WeekdayToHexWord(const QDate &Date) { return WordToHexText(Date.dayOfWeek() % 7); }
