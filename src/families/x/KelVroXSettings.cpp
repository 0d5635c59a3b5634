#include "families/x/KelVroXSettings.h"

#include "families/x/KelVroXScaling.h"
#include "framework/RegisterWords.h"
#include "framework/SettingRecords.h"
#include "framework/SettingValues.h"

#include <limits>

namespace {

using R = TKelVroXSettingsRecord;
using XRow = TSettingRow<R>;

// A register holds 0 to 65535, a pair 0 to 4294967295; what a page offers
// is narrower (its hint), but a value the register holds is the meter's to
// judge.
constexpr TSettingRange kWord{0, std::numeric_limits<uint16_t>::max()};
constexpr double kPairMax = std::numeric_limits<uint32_t>::max();
constexpr int kPulseWidthUnitMs = 20;
constexpr int kAlarmDelayUnitMs = 10;
// The demand method's register holds 1, 2, 4, 8 or 16; any other word
// leaves the field as it was.
constexpr int kDemandMethodMasks = 5;

const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QStringList kEnergyOutputs{"None", "Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp"};
const QStringList kRelayModes{"Latch", "Momentary"};
const QStringList kAtOnceOrAssign{"At Once", "Assign"};
const QStringList kDirections{"Positive", "Negative"};
const QStringList kTariffs{"Sharp", "Peak", "Valley", "Normal"};
const QStringList kTriggers{"Disabled", "From OFF to ON", "From ON to OFF", "Any Change"};
constexpr TSettingRange kDay{1, 31};

// An eligibility limit in primary volts: the register is volts x 10 / PT.
XRow EligibilityLimit(int Word, const char *Key, QString R::*Field, const char *Caption) {
  return XRow::Custom(
      Word, Key, Field, Caption,
      [Caption](const R &Record, const QString &Text) {
        const qint64 raw = ParseVoltage(Text, Record.Ratios());
        CheckSettingRange(Caption, double(raw), kWord.Min, kWord.Max);
        return uint16_t(raw);
      },
      [](const R &Record, uint16_t Raw) { return FormatVoltagePlain(Raw, Record.Ratios()); });
}

} // namespace

const TKelVroXSettingsTable &KelVroXGeneralSettings() {
  static const TKelVroXSettingsTable table{
      19,
      // The meters' passwords are four digits, which the Change Password
      // dialog keeps to; one the meter holds goes back as it was.
      {XRow::Integer(0, "Password", &R::Password, "Password", kWord).ZeroPadded(4).Offering({0, 9999}),
       XRow::Integer(1, "Address", &R::Address, "Address", {1, 247}),
       XRow::Integer(2, "Baudrate", &R::Baudrate, "Baud Rate", kWord)
           .OfferingValues({600, 1200, 2400, 4800, 9600, 19200, 38400}),
       XRow::List(3, "VoltageWiring", &R::VoltageWiring, "Voltage Wiring", {"3LN", "2LN", "2LL"}),
       XRow::List(4, "CurrentWiring", &R::CurrentWiring, "Current Wiring", {"3CT", "1CT", "2CT"}),
       XRow::Scaled(5, "PT1", &R::PT1, "PT1 (V)", 10, {0, kPairMax / 10}, 1).DWord().Offering({50, 500000}),
       XRow::Scaled(7, "PT2", &R::PT2, "PT2 (V)", 10, {0, kWord.Max / 10}, 1).Offering({50, 400}),
       XRow::Integer(8, "CT1", &R::CT1, "CT1 (A)", kWord),
       XRow::Integer(18, "BacklightTime", &R::BacklightTime, "Backlight Time (min)", kWord).Offering({0, 120})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXOutputSettings() {
  static const TKelVroXSettingsTable table{
      22,
      {XRow::List(0, "DOType", &R::DOType, "DO Type", {"Energy Pulse", "Alarm"}),
       XRow::List(1, "DO1Output", &R::DO1Output, "DO1 Output", kEnergyOutputs),
       XRow::List(2, "DO2Output", &R::DO2Output, "DO2 Output", kEnergyOutputs),
       XRow::Integer(3, "DOPulseWidth", &R::DOPulseWidth, "Pulse Width (ms)",
                  {0, kWord.Max * kPulseWidthUnitMs + (kPulseWidthUnitMs - 1)})
           .Per(kPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       XRow::Integer(4, "DOPulseConst", &R::DOPulseConst, "Pulse Constant", kWord).Offering({1, 6000}),
       XRow::List(5, "RO1Output", &R::RO1Output, "RO1 Output", kRelayModes),
       XRow::Integer(6, "RO1MomentaryOnTime", &R::RO1MomentaryOnTime, "RO1 On Time (ms)", kWord).Offering({50, 3000}),
       XRow::List(7, "RO2Output", &R::RO2Output, "RO2 Output", kRelayModes),
       XRow::Integer(8, "RO2MomentaryOnTime", &R::RO2MomentaryOnTime, "RO2 On Time (ms)", kWord).Offering({50, 3000}),
       XRow::List(21, "ROType", &R::ROType, "RO Type", {"Relay Control", "Alarm"})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXDemandSettings() {
  static const TKelVroXSettingsTable table{
      7,
      {XRow::Integer(0, "DemandPeriod", &R::DemandPeriod, "Averaging Interval Window", kWord).Offering({1, 60}),
       XRow::List(5, "DemandCalculationMethod", &R::DemandCalculationMethod, "Demand Calculation Method",
               {"Sliding Window Demand", "Fixed Window Demand", "Rolling Window Demand", "Thermal Demand"})
           .AsOneBitMask(kDemandMethodMasks),
       XRow::Integer(6, "DemandSubperiod", &R::DemandSubperiod, "Sub-Intervals", kWord).Offering({1, 60})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXStatisticSettings() {
  static const TKelVroXSettingsTable table{
      1, {XRow::List(0, "MaxMinStatisticMode", &R::MaxMinStatisticMode, "Max/Min Statistic Mode", {"Monthly", "Daily"})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXDirectionSettings() {
  static const TKelVroXSettingsTable table{
      3,
      {XRow::List(0, "IaDirection", &R::IaDirection, "I A Direction", kDirections),
       XRow::List(1, "IbDirection", &R::IbDirection, "I B Direction", kDirections),
       XRow::List(2, "IcDirection", &R::IcDirection, "I C Direction", kDirections)}};
  return table;
}

namespace {
// The rule flags of word Word of the alarm control block, rule k at bit k - 1.
std::vector<XRow> RuleMask(int Word, const char *Suffix, bool TKelVroXAlarmRule::*Flag) {
  return BitRows<R>(16, 1, [=](int n) {
    const QString key = QStringLiteral("AlarmRule%1%2").arg(n + 1).arg(QLatin1String(Suffix));
    return XRow::Flag(Word, key, RecordOf(&R::AlarmRules, n)(Flag), key);
  });
}
} // namespace

const TKelVroXSettingsTable &KelVroXAlarmControlSettings() {
  static const TKelVroXSettingsTable table{
      8, JoinRows<R>({{XRow::Flag(0, "AlarmEnabled", &R::AlarmEnabled, "Enable Alarm")},
                      RuleMask(2, "Enabled", &TKelVroXAlarmRule::Enabled),
                      RuleMask(3, "ToDO1", &TKelVroXAlarmRule::ToDO1),
                      RuleMask(4, "ToDO2", &TKelVroXAlarmRule::ToDO2),
                      RuleMask(5, "ToRO1", &TKelVroXAlarmRule::ToRO1),
                      RuleMask(6, "ToRO2", &TKelVroXAlarmRule::ToRO2),
                      BitRows<R>(8, 1, [](int n) {
                        const QString key = QStringLiteral("AlarmRule%1And%2").arg(2 * n + 1).arg(2 * n + 2);
                        return XRow::Flag(7, key, ElementField(&R::AlarmRuleAnd, size_t(n)), key);
                      })})};
  return table;
}

const TKelVroXSettingsTable &KelVroXDITriggerSettings() {
  static const TKelVroXSettingsTable table{
      1, BitRows<R>(4, 2, [](int n) {
        const QString key = QStringLiteral("DI%1TriggerWaveformCapture").arg(n + 1);
        return XRow::List(0, key, ElementField(&R::DITriggerWaveformCapture, size_t(n)), QStringLiteral("DI %1").arg(n + 1),
                          kTriggers);
      })};
  return table;
}

const TKelVroXSettingsTable &KelVroXTrendSettings() {
  static const TKelVroXSettingsTable table{
      2, {XRow::Integer(0, "TrendRecordTimeInterval", &R::TrendRecordTimeInterval, "Trend Record Interval (min)", kWord)
              .Offering({1, 60})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXEnergySettings() {
  static const TKelVroXSettingsTable table{
      20,
      {XRow::Flag(0, "EnabledTOU", &R::EnabledTOU, "Enable TOU"),
       XRow::List(3, "TOUMonthlyBalanceMode", &R::TOUMonthlyBalanceMode, "Monthly Billing", {"End of Month", "Assign"}),
       XRow::Integer(4, "TOUMonthlyBalanceAssignedDay", &R::TOUMonthlyBalanceAssignedDay, "Billing Day", kWord)
           .Offering(kDay),
       XRow::Time(5, "TOUMonthlyBalanceAssignedTime", &R::TOUMonthlyBalanceAssignedTime, "Billing Time"),
       XRow::List(8, "EnergyFreezeMode", &R::EnergyFreezeMode, "Energy Freeze", kAtOnceOrAssign),
       XRow::Time(10, "EnergyFreezeAssignedTime", &R::EnergyFreezeAssignedTime, "Freeze Time"),
       XRow::List(13, "TOUClearMode", &R::TOUClearMode, "TOU Reset", kAtOnceOrAssign),
       XRow::List(15, "TOUClearAssignedMonth", &R::TOUClearAssignedMonth, "Reset Month", kMonths).ItemsFrom(1),
       XRow::Integer(16, "TOUClearAssignedDay", &R::TOUClearAssignedDay, "Reset Day", kWord).Offering(kDay),
       XRow::Time(17, "TOUClearAssignedTime", &R::TOUClearAssignedTime, "Reset Time")}};
  return table;
}

const TKelVroXSettingsTable &KelVroXBacklightSettings() {
  static const TKelVroXSettingsTable table{
      1, {XRow::Flag(0, "BacklightFlickerEnabled", &R::BacklightFlickerEnabled, "Enable Backlight Flashing")}};
  return table;
}

const TKelVroXSettingsTable &KelVroXEnergyModeSettings() {
  static const TKelVroXSettingsTable table{
      2,
      {XRow::List(0, "EnergyMode", &R::EnergyMode, "Energy Type", {"Fundamental", "Fund. + Harm."}),
       XRow::List(1, "PowerSCalculationMethod", &R::PowerSCalculationMethod, "Apparent Power Method",
               {"Method 1 (Power)", "Method 2 (Volts, I)"})}};
  return table;
}

const TKelVroXSettingsTable &KelVroXDemandSyncSettings() {
  static const TKelVroXSettingsTable table{
      2,
      {XRow::List(0, "DISyncDemandSelect", &R::DISyncDemandSelect, "DI Sync Demand",
               {"Disabled", "DI 1", "DI 2", "DI 3", "DI 4"}),
       XRow::List(1, "DISyncDemandCondition", &R::DISyncDemandCondition, "DI Sync Condition",
               {"From OFF to ON", "From ON to OFF", "Any Change"})
           .ItemsFrom(1)}};
  return table;
}

namespace {
std::vector<XRow> SeasonRows(int s) {
  using TSeason = TKelVroXSeason;
  using TSector = TKelVroXSector;
  const QString p = QStringLiteral("TOUSeason%1").arg(s + 1);
  const auto season = RecordOf(&R::Seasons, s);
  std::vector<XRow> rows{
      XRow::Flag(0, p + "Enabled", season(&TSeason::Enabled), p + " Enabled"),
      XRow::List(1, p + "FromMonth", season(&TSeason::FromMonth), p + " From Month", kMonths).ItemsFrom(1),
      XRow::Integer(2, p + "FromDay", season(&TSeason::FromDay), p + " From Day", kWord).Offering(kDay),
      XRow::Time(3, p + "FromTime", season(&TSeason::FromTime), p + " From Time"),
      XRow::List(6, p + "ToMonth", season(&TSeason::ToMonth), p + " To Month", kMonths).ItemsFrom(1),
      XRow::Integer(7, p + "ToDay", season(&TSeason::ToDay), p + " To Day", kWord).Offering(kDay),
      XRow::Time(8, p + "ToTime", season(&TSeason::ToTime), p + " To Time")};
  const std::vector<XRow> sectors = RecordRows<R>(8, [&](int k) {
    const QString q = p + QStringLiteral("Sector%1").arg(k + 1);
    const auto sector = season.Record(&TSeason::Sectors, k);
    const int w = 11 + 8 * k;
    return std::vector<XRow>{XRow::Flag(w, q + "Enabled", sector(&TSector::Enabled), q + " Enabled"),
                             XRow::Time(w + 1, q + "FromTime", sector(&TSector::FromTime), q + " From Time"),
                             XRow::Time(w + 4, q + "ToTime", sector(&TSector::ToTime), q + " To Time"),
                             XRow::List(w + 7, q + "Tariff", sector(&TSector::Tariff), q + " Tariff", kTariffs)};
  });
  rows.insert(rows.end(), sectors.begin(), sectors.end());
  return rows;
}
} // namespace

const TKelVroXSettingsTable &KelVroXSeasonSettings(int Season) {
  static const std::array<TKelVroXSettingsTable, 4> tables{
      TKelVroXSettingsTable{75, SeasonRows(0)}, TKelVroXSettingsTable{75, SeasonRows(1)},
      TKelVroXSettingsTable{75, SeasonRows(2)}, TKelVroXSettingsTable{75, SeasonRows(3)}};
  return tables.at(size_t(Season));
}

const TKelVroXSettingsTable &KelVroXSeason1Settings() { return KelVroXSeasonSettings(0); }
const TKelVroXSettingsTable &KelVroXSeason2Settings() { return KelVroXSeasonSettings(1); }
const TKelVroXSettingsTable &KelVroXSeason3Settings() { return KelVroXSeasonSettings(2); }
const TKelVroXSettingsTable &KelVroXSeason4Settings() { return KelVroXSeasonSettings(3); }

const TKelVroXSettingsTable &KelVroXAlarmRuleSettings() {
  static const TKelVroXSettingsTable table{
      80, RecordRows<R>(16, [](int n) {
        const QString p = QStringLiteral("AlarmRule%1").arg(n + 1);
        const QString caption = QStringLiteral("Alarm #%1").arg(n + 1);
        using TRule = TKelVroXAlarmRule;
        const auto rule = RecordOf(&R::AlarmRules, n);
        const int w = 5 * n;
        return std::vector<XRow>{
            XRow::List(w, p + "Items", rule(&TRule::Items), caption + " Alarm Channel", KelVroX::AlarmItemTexts()),
            XRow::List(w + 1, p + "Operator", rule(&TRule::Operator), caption + " Setting", {">", "=", "<"})
                .ItemsFrom(1),
            XRow::Custom(
                w + 2, p + "TargetValue", rule(&TRule::TargetValue), caption + " Setpoint",
                [n](const R &r, const QString &Text) {
                  const TKelVroXAlarmRule &held = r.AlarmRules[size_t(n)];
                  if (held.HeldItems >= 0 && held.HeldItems == held.Items &&
                      KelVroX::AlarmItemToText(held.Items, held.HeldTarget, r.Ratios()) == Text)
                    return held.HeldTarget;
                  return KelVroX::ParseAlarmItem(held.Items, Text, r.Ratios());
                },
                [n](const R &r, uint16_t Raw) {
                  return KelVroX::AlarmItemToText(r.AlarmRules[size_t(n)].Items, Raw, r.Ratios());
                }),
            // FormatAlarmDelay and ParseAlarmDelay as a row: tens of milliseconds, halves to even.
            XRow::Integer(w + 3, p + "Delay", rule(&TRule::Delay), caption + " Delay (ms)",
                          {0, kWord.Max * kAlarmDelayUnitMs})
                .Per(kAlarmDelayUnitMs)
                .Offering({0, 30000}),
            XRow::Flag(w + 4, p + "CaptureWaveform", rule(&TRule::CaptureWaveform), caption + " Waveform")};
      })};
  return table;
}

const TKelVroXSettingsTable &KelVroXEligibilitySettings() {
  static const TKelVroXSettingsTable table{
      22,
      {EligibilityLimit(0, "UaEligibleUpperLimit", &R::UaEligibleUpperLimit, "High Limit V A"),
       EligibilityLimit(1, "UaEligibleLowerLimit", &R::UaEligibleLowerLimit, "Low Limit V A"),
       EligibilityLimit(2, "UbEligibleUpperLimit", &R::UbEligibleUpperLimit, "High Limit V B"),
       EligibilityLimit(3, "UbEligibleLowerLimit", &R::UbEligibleLowerLimit, "Low Limit V B"),
       EligibilityLimit(4, "UcEligibleUpperLimit", &R::UcEligibleUpperLimit, "High Limit V C"),
       EligibilityLimit(5, "UcEligibleLowerLimit", &R::UcEligibleLowerLimit, "Low Limit V C"),
       XRow::List(6, "VoltageEligibilityClearMode", &R::VoltageEligibilityClearMode, "Reset Mode", kAtOnceOrAssign),
       XRow::Date(8, "VoltageEligibilityClearAssignedDate", &R::VoltageEligibilityClearAssignedDate, "Reset Date"),
       XRow::Time(11, "VoltageEligibilityClearAssignedTime", &R::VoltageEligibilityClearAssignedTime, "Reset Time"),
       XRow::List(14, "VoltageEligibilityFreezeMode", &R::VoltageEligibilityFreezeMode, "Freeze Mode", kAtOnceOrAssign),
       XRow::Date(16, "VoltageEligibilityFreezeAssignedDate", &R::VoltageEligibilityFreezeAssignedDate, "Freeze Date"),
       XRow::Time(19, "VoltageEligibilityFreezeAssignedTime", &R::VoltageEligibilityFreezeAssignedTime, "Freeze Time")}};
  return table;
}

void HoldAlarmSetpoints(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  constexpr int kRuleWords = 5;
  for (int n = 0; n < int(Record.AlarmRules.size()) && kRuleWords * n + 2 < Values.size(); ++n) {
    TKelVroXAlarmRule &rule = Record.AlarmRules[size_t(n)];
    rule.HeldItems = Values.at(kRuleWords * n);
    rule.HeldTarget = Values.at(kRuleWords * n + 2);
  }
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
