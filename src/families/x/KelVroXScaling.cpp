#include "families/x/KelVroXScaling.h"

#include "families/common/ThreePhaseAlarmItems.h"
#include "families/x/KelVroXSettings.h"
#include "families/x/cstKelVroX.h"
#include "framework/AlarmItemTable.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QByteArray>
#include <QTime>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace KelVroX {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

double Signed(uint16_t Raw) { return double(int16_t(Raw)); }

QString WithUnit(const QString &Number, const char *Unit) { return Number + QLatin1String(Unit); }

// The text of a finite float only: NaN and infinity show as nothing.
template <class F> QString FloatText(const QVector<uint16_t> &Values, int Index, F Text) {
  const double value = SingleAt(Values, Index);
  return std::isfinite(value) ? Text(value) : QString();
}

QString PowerFactorText(double Value) { return FixedText(Value, 3); }
QString FrequencyText(double Value) { return FixedText(Value, 2); }
QString UnbalanceText(double Value) { return PercentText(Value, 1); }
QString HarmonicText(double Value) { return PercentText(Value, 2); }
QString EnergyText(double Value) { return FixedText(Value, 1); }

// "hh:mm:ss" of Milliseconds within one day.
QString TimeOfDayText(double Milliseconds) {
  const qint64 ms = std::min<qint64>(RoundHalfEven(Milliseconds), qint64(kMillisecondsPerDay) - 1);
  return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

QString LoadTypeCharText(double Value) {
  const qint64 code = RoundHalfEven(Value);
  if (code < 0x20 || code > 0x7E) return {};
  return QString(QChar(char16_t(code)));
}

QString FormatVoltage(uint16_t Raw, const TMeterRatios &Ratios) {
  return WithUnit(VoltageText(ScaledVoltage(Raw, Ratios)), " V");
}
QString FormatCurrent(uint16_t Raw, const TMeterRatios &Ratios) {
  return WithUnit(MagnitudeText(ScaledCurrent(Raw, Ratios)), " A");
}
QString FormatActivePower(uint16_t Raw, const TMeterRatios &Ratios) {
  return WithUnit(MagnitudeText(ScaledPower(int16_t(Raw), Ratios)), " kW");
}
QString FormatReactivePower(uint16_t Raw, const TMeterRatios &Ratios) {
  return WithUnit(MagnitudeText(ScaledPower(int16_t(Raw), Ratios)), " kvar");
}
QString FormatApparentPower(uint16_t Raw, const TMeterRatios &Ratios) {
  return WithUnit(MagnitudeText(ScaledPower(Raw, Ratios)), " kVA");
}
QString FormatPowerFactor(uint16_t Raw) { return PowerFactorText(Signed(Raw) / 1000); }
QString FormatFrequency(uint16_t Raw) { return WithUnit(FrequencyText(Raw / 100.0), " Hz"); }
QString FormatUnbalance(uint16_t Raw) { return WithUnit(UnbalanceText(Raw / 10.0), " %"); }
QString FormatLoadType(uint16_t Raw) { return LoadTypeCharText(Raw); }
QString FormatHarmonicPercent(uint16_t Raw) { return WithUnit(HarmonicText(Raw / 100.0), " %"); }
QString FormatCrestFactor(uint16_t Raw) { return FixedText(Raw / 1000.0, 3); }
QString FormatKFactor(uint16_t Raw) { return FixedText(Raw / 10.0, 1); }

QString FormatActiveEnergy(const QVector<uint16_t> &Values, int Index) {
  return WithUnit(EnergyText(DWordAt(Values, Index) / 10.0), " kWh");
}
QString FormatReactiveEnergy(const QVector<uint16_t> &Values, int Index) {
  return WithUnit(EnergyText(DWordAt(Values, Index) / 10.0), " kvarh");
}
QString FormatApparentEnergy(const QVector<uint16_t> &Values, int Index) {
  return WithUnit(EnergyText(DWordAt(Values, Index) / 10.0), " kVAh");
}

QString FormatFloatVoltageScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  return FloatText(Values, Index, [&](double v) { return WithUnit(FloatVoltageText(v * Ratios.PtRatio), " V"); });
}
QString FormatFloatCurrentScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  return FloatText(Values, Index, [&](double v) { return WithUnit(FloatCurrentText(v * Ratios.CtRatio), " A"); });
}
namespace {
QString FloatPower(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios, const char *Unit) {
  return FloatText(Values, Index, [&](double v) {
    return WithUnit(FloatPowerText(v * Ratios.PtRatio * Ratios.CtRatio / 1000), Unit);
  });
}
} // namespace
QString FormatFloatActivePowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  return FloatPower(Values, Index, Ratios, " kW");
}
QString FormatFloatReactivePowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  return FloatPower(Values, Index, Ratios, " kvar");
}
QString FormatFloatApparentPowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios) {
  return FloatPower(Values, Index, Ratios, " kVA");
}
QString FormatFloatPowerFactor(const QVector<uint16_t> &Values, int Index) {
  return FloatText(Values, Index, PowerFactorText);
}
QString FormatFloatFrequency(const QVector<uint16_t> &Values, int Index) {
  return FloatText(Values, Index, [](double v) { return WithUnit(FrequencyText(v), " Hz"); });
}
QString FormatFloatUnbalance(const QVector<uint16_t> &Values, int Index) {
  return FloatText(Values, Index, [](double v) { return WithUnit(UnbalanceText(v * 100), " %"); });
}
QString FormatFloatLoadType(const QVector<uint16_t> &Values, int Index) {
  return FloatText(Values, Index, LoadTypeCharText);
}

QString FormatLoadTypePlain(uint16_t Raw) { return QString::number(Raw); }
QString FormatHarmonicPercentPlain(uint16_t Raw) { return HarmonicText(Raw / 100.0); }

// The shared parsers of the same factors, with their refusal of a value beyond 32 bits.
qint64 ParseCrestFactor(const QString &Text) { return ParsePowerFactor(Text); }
qint64 ParseKFactor(const QString &Text) { return ParseUnbalance(Text); }

QString FormatAngle(int Raw) { return FixedText(Raw / 10.0, 1) + QLatin1Char(' ') + DegreeSignText(); }

QString FormatDuration(const QVector<uint16_t> &Values, int Index, bool DayMode) {
  const double ms = SingleAt(Values, Index);
  if (!std::isfinite(ms) || ms < 0) return {};
  const double days = ms / kMillisecondsPerDay;
  if (DayMode) return days >= 1 ? QStringLiteral("24:00:00") : TimeOfDayText(ms);
  const double whole = std::floor(days);
  return FixedText(whole, 0) + QLatin1Char(' ') + SKelVroXDays + QLatin1Char(' ') +
         TimeOfDayText(ms - whole * kMillisecondsPerDay);
}

QString FormatEligibilityRatio(const QVector<uint16_t> &Values, int Index) {
  const qint32 raw = Int32At(Values, Index);
  if (raw == 1000000000) return QStringLiteral("100 %");
  return FixedText(raw / 10000000.0, 7) + QStringLiteral(" %");
}

// ---- Alarm items ------------------------------------------------------------------
namespace {

enum class TItemKind {
  Frequency,
  Voltage,
  Current,
  ActivePower,
  ReactivePower,
  ApparentPower,
  PowerFactor,
  Unbalance,
  LoadType,
  Harmonic,    // THD, harmonic ratios, odd and even THD
  Thff,        // scaled as a harmonic ratio; listed without unit
  CrestFactor,
  KFactor,
};
using K = TItemKind;

QString SetpointText(TItemKind Kind, uint16_t Raw, const TMeterRatios &Ratios) {
  switch (Kind) {
  case K::Frequency: return FormatFrequencyPlain(Raw);
  case K::Voltage: return FormatVoltagePlain(Raw, Ratios);
  case K::Current: return FormatCurrentPlain(Raw, Ratios);
  case K::ActivePower: return FormatActivePowerPlain(Raw, Ratios);
  case K::ReactivePower: return FormatReactivePowerPlain(Raw, Ratios);
  case K::ApparentPower: return FormatApparentPowerPlain(Raw, Ratios);
  case K::PowerFactor: return FormatPowerFactorPlain(Raw);
  case K::Unbalance: return FormatUnbalancePlain(Raw);
  case K::LoadType: return FormatLoadTypePlain(Raw);
  case K::Harmonic:
  case K::Thff: return FormatHarmonicPercentPlain(Raw);
  case K::CrestFactor: return FormatCrestFactor(Raw);
  case K::KFactor: return FormatKFactor(Raw);
  }
  return {};
}

qint64 Parse(TItemKind Kind, const QString &Text, const TMeterRatios &Ratios) {
  switch (Kind) {
  case K::Frequency: return ParseFrequency(Text);
  case K::Voltage: return ParseVoltage(Text, Ratios);
  case K::Current: return ParseCurrent(Text, Ratios);
  case K::ActivePower:
  case K::ReactivePower:
  case K::ApparentPower: return ParsePower(Text, Ratios);
  case K::PowerFactor: return ParsePowerFactor(Text);
  case K::Unbalance: return ParseUnbalance(Text);
  case K::LoadType: return ParseLoadType(Text);
  case K::Harmonic:
  case K::Thff: return ParseHarmonicPercent(Text);
  case K::CrestFactor: return ParseCrestFactor(Text);
  case K::KFactor: return ParseKFactor(Text);
  }
  return 0;
}

double Value(TItemKind Kind, qint64 Raw, const TMeterRatios &Ratios) {
  switch (Kind) {
  case K::Voltage: return ScaledVoltage(Raw, Ratios);
  case K::Current: return ScaledCurrent(Raw, Ratios);
  case K::ActivePower:
  case K::ReactivePower:
  case K::ApparentPower: return ScaledPower(Raw, Ratios);
  case K::Frequency:
  case K::Harmonic:
  case K::Thff: return Raw / 100.0;
  case K::PowerFactor:
  case K::CrestFactor: return Raw / 1000.0;
  case K::Unbalance:
  case K::KFactor: return Raw / 10.0;
  case K::LoadType: return double(Raw);
  }
  return double(Raw);
}

bool IsSigned(TItemKind Kind) { return Kind == K::ActivePower || Kind == K::ReactivePower || Kind == K::PowerFactor; }

std::optional<QString> OwnReadingText(TItemKind Kind, uint16_t Raw, const TMeterRatios &) {
  if (Kind == K::LoadType) return FormatLoadType(Raw);
  return std::nullopt;
}

// The unit a class shows in brackets in the item list.
const char *ListUnit(TItemKind Kind) {
  switch (Kind) {
  case K::Frequency: return " (Hz)";
  case K::Voltage: return " (V)";
  case K::Current: return " (A)";
  case K::ActivePower: return " (kW)";
  case K::ReactivePower: return " (kvar)";
  case K::ApparentPower: return " (kVA)";
  case K::LoadType: return " (Integer)";
  case K::Unbalance:
  case K::Harmonic: return " (%)";
  default: return "";
  }
}

QByteArray Ordinal(int Order) {
  const int tens = Order % 100 / 10, ones = Order % 10;
  const char *suffix = tens == 1 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return QByteArray::number(Order) + suffix;
}

using TItem = TAlarmItem<TItemKind>;

// The family's items after the shared 32: load type, THD, then per voltage
// phase its harmonics 2 to 31, odd and even THD, crest factor and THFF, per
// current phase its harmonics, odd and even THD and K factor, then the
// predicted demands.
const std::vector<TItem> &Items() {
  static std::vector<QByteArray> names; // the texts the items point into
  static const std::vector<TItem> items = [] {
    std::vector<std::pair<QByteArray, std::pair<const char *, TItemKind>>> own;
    own.push_back({"Load Type", {"", K::LoadType}});
    for (const char *name : {"THD Volts AN/AB", "THD Volts BN/CA", "THD Volts CN/BC", "THD Volts Average", "THD I A",
                             "THD I B", "THD I C", "THD I Average"})
      own.push_back({name, {" %", K::Harmonic}});
    for (const char *phase : {"V A", "V B", "V C", "I A", "I B", "I C"}) {
      const bool voltage = phase[0] == 'V';
      for (int order = 2; order <= 31; ++order) own.push_back({Ordinal(order) + " Harmonic " + phase, {" %", K::Harmonic}});
      own.push_back({QByteArray("Odd THD ") + phase, {" %", K::Harmonic}});
      own.push_back({QByteArray("Even THD ") + phase, {" %", K::Harmonic}});
      if (voltage) {
        own.push_back({QByteArray("Crest Factor ") + phase, {"", K::CrestFactor}});
        own.push_back({QByteArray("THFF ") + phase, {" %", K::Thff}});
      } else {
        own.push_back({QByteArray("K Factor ") + phase, {"", K::KFactor}});
      }
    }
    own.push_back({"Pred. Del. Watt Total", {" kW", K::ActivePower}});
    own.push_back({"Pred. Rec. Watt Total", {" kW", K::ActivePower}});
    own.push_back({"Pred. Del. VAR Total", {" kvar", K::ReactivePower}});
    own.push_back({"Pred. Rec. VAR Total", {" kvar", K::ReactivePower}});
    own.push_back({"Pred. VA Total", {" kVA", K::ApparentPower}});

    names.reserve(own.size());
    for (const auto &item : own) names.push_back(item.first);
    const std::array<TItemKind, kThreePhaseQuantityCount> kindOf{
        K::Frequency, K::Voltage, K::Current, K::ActivePower, K::ReactivePower, K::ApparentPower, K::PowerFactor,
        K::Unbalance};
    const auto shared = ThreePhaseAlarmItems(kindOf, std::array<TItem, 0>{});
    std::vector<TItem> all(shared.begin(), shared.end());
    for (size_t i = 0; i < own.size(); ++i) all.push_back({names[i].constData(), own[i].second.first, own[i].second.second});
    return all;
  }();
  return items;
}

const TAlarmItemTable<TItemKind, TMeterRatios> &Table() {
  static const TAlarmItemTable<TItemKind, TMeterRatios> table(
      Items(), {.SetpointText = SetpointText, .Parse = Parse, .Value = Value, .IsSigned = IsSigned,
                .OwnReadingText = OwnReadingText});
  return table;
}

} // namespace

QStringList AlarmItemTexts() {
  QStringList texts;
  for (const TItem &item : Items()) texts << QString::fromUtf8(item.Text) + QLatin1String(ListUnit(item.Kind));
  return texts;
}

QString AlarmItemName(int Item) {
  return Item >= 0 && Item < kAlarmItemCount ? QString::fromUtf8(Items()[size_t(Item)].Text) : QString();
}

QString FormatItemValue(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return Table().FormatItemValue(Item, Raw, Ratios);
}

QString AlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return Table().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return Table().ParseAlarmItem(Item, Text, Ratios);
}

uint16_t EligibilityLimitWord(const QString &Caption, const QString &Text, const TMeterRatios &Ratios) {
  const qint64 raw = ParseVoltage(Text, Ratios);
  CheckSettingRange(Caption, double(raw), 0, std::numeric_limits<uint16_t>::max());
  return uint16_t(raw);
}

} // namespace KelVroX

void HoldAlarmSetpoints(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  for (int n = 0; n < int(Record.AlarmRules.size()) && kKelVroXAlarmRuleWords * n + 2 < Values.size(); ++n) {
    TKelVroXAlarmRule &rule = Record.AlarmRules[size_t(n)];
    rule.HeldItems = Values.at(kKelVroXAlarmRuleWords * n);
    rule.HeldTarget = Values.at(kKelVroXAlarmRuleWords * n + 2);
  }
}

uint16_t AlarmSetpointWord(const TKelVroXSettingsRecord &Record, int Rule, const QString &Text) {
  const TKelVroXAlarmRule &held = Record.AlarmRules[size_t(Rule)];
  if (held.HeldItems >= 0 && held.HeldItems == held.Items &&
      KelVroX::AlarmItemToText(held.Items, held.HeldTarget, Record.Ratios()) == Text)
    return held.HeldTarget;
  return KelVroX::ParseAlarmItem(held.Items, Text, Record.Ratios());
}

QString AlarmSetpointText(const TKelVroXSettingsRecord &Record, int Rule, uint16_t Raw) {
  return KelVroX::AlarmItemToText(Record.AlarmRules[size_t(Rule)].Items, Raw, Record.Ratios());
}

namespace {
// The demand method's word in the demand block.
constexpr int kDemandMethodWord = 5;
bool NamesNoMethod(uint16_t Word) { return !std::has_single_bit(Word); }
} // namespace

void HoldDemandMethod(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  if (Values.size() <= kDemandMethodWord) return;
  Record.HeldDemandMethodWord = Values.at(kDemandMethodWord);
  if (NamesNoMethod(Values.at(kDemandMethodWord))) Record.DemandCalculationMethod = -1;
}

QVector<uint16_t> DemandSettingsWords(const TKelVroXSettingsRecord &Record) {
  const std::optional<uint16_t> &held = Record.HeldDemandMethodWord;
  if (Record.DemandCalculationMethod != -1 || !held || !NamesNoMethod(*held))
    return SettingsToWords(KelVroXDemandSettings(), Record);
  TKelVroXSettingsRecord named = Record;
  named.DemandCalculationMethod = 0;
  QVector<uint16_t> words = SettingsToWords(KelVroXDemandSettings(), named);
  words[kDemandMethodWord] = *held;
  return words;
}

void HoldEligibilityLimits(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  Record.HeldEligibilityLimits = Values.mid(0, kKelVroXEligibilityLimits);
}

uint16_t EligibilityLimitWord(const TKelVroXSettingsRecord &Record, int Limit, const QString &Caption,
                              const QString &Text) {
  const QVector<uint16_t> &held = Record.HeldEligibilityLimits;
  if (Limit < held.size() && FormatVoltagePlain(held[Limit], Record.Ratios()) == Text) return held[Limit];
  return KelVroX::EligibilityLimitWord(Caption, Text, Record.Ratios());
}

void MendZeroEligibilityDates(TKelVroXSettingsRecord &Record) {
  // Day 0 of the date type the parameter files count from.
  static const QDate zeroDate(1899, 12, 30);
  for (QDate *date : {&Record.VoltageEligibilityClearAssignedDate, &Record.VoltageEligibilityFreezeAssignedDate})
    if (!date->isValid() || *date == zeroDate) *date = QDate(2000, 1, 1);
}

void DeriveGeneralValues(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  Record.LineLineWiring = Values.at(3) == 2;
  Record.PtSecondary = Values.at(7) / 10.0;
  if (Record.PtSecondary != 0) Record.PtRatio = Int32At(Values, 5) / 10.0 / Record.PtSecondary;
  if (Record.RatedCurrent != 0) Record.CtRatio = Values.at(8) / Record.RatedCurrent;
}

double RatedCurrentOf(const QString &Identity) {
  static const QStringList kModels{"BA", "BB", "BC", "BD"};
  if (Identity.size() >= 4 && kModels.contains(Identity.left(2)) && (Identity[3] == u'2' || Identity[3] == u'4'))
    return 1.0;
  return 5.0;
}
