#pragma once
// The settings record of an -X meter (Kelvro-HU, -HV, -HW, -HZ) and its
// settings blocks as tables. The device window holds the record as data
// (its member Settings; the fields are named after their parameter-file
// keys); the decoder, the section writers, the parameter file and the
// settings pages walk the same rows, so no field is mapped twice. Times and
// dates are the texts of their three words, "HH:mm:ss" and "yyyy-MM-dd":
// words that are no time or date keep their numbers ("24:00:00").
#include "families/common/MeterConversions.h"
#include "framework/SettingsTable.h"

#include <QString>

#include <array>
#include <optional>

// One time-of-use sector of a season: "TOUSeason<s>Sector<k>…".
struct TKelVroXSector {
  int Enabled = 0; // a flag word, kept as read
  QString FromTime = kSettingTimeDefault;
  QString ToTime = kSettingTimeDefault;
  int Tariff = 0; // 0 "Sharp", 1 "Peak", 2 "Valley", 3 "Normal"
};

// One time-of-use season: "TOUSeason<s>…".
struct TKelVroXSeason {
  int Enabled = 0; // a flag word, kept as read
  int FromMonth = 0; // 0 "Jan" to 11 "Dec"; the register holds the month number
  QString FromDay;
  QString FromTime = kSettingTimeDefault;
  int ToMonth = 0;
  QString ToDay;
  QString ToTime = kSettingTimeDefault;
  std::array<TKelVroXSector, 8> Sectors;
};

// One alarm rule: "AlarmRule<k>…".
struct TKelVroXAlarmRule {
  bool Enabled = false;
  int Items = 0;    // alarm item 0 to 246
  int Operator = 0; // 0 ">", 1 "=", 2 "<"; the register holds it + 1
  QString TargetValue;
  QString Delay; // milliseconds
  bool ToDO1 = false;
  bool ToDO2 = false;
  bool ToRO1 = false;
  bool ToRO2 = false;
  int CaptureWaveform = 0; // a flag word, kept as read
  // The item and setpoint word of the meter's last alarm block (HeldItems
  // -1 before one was read). The setpoint's text has fewer digits than its
  // register, so a rule whose item and text are still as read goes back as
  // that word, not as the text parsed again.
  int HeldItems = -1;
  uint16_t HeldTarget = 0;
};

struct TKelVroXSettingsRecord {
  // General block 0x1000.
  QString Password;
  QString Address;
  QString Baudrate;
  int VoltageWiring = 0;
  int CurrentWiring = 0;
  QString PT1;
  QString PT2;
  QString CT1;
  QString BacklightTime;
  // Output block 0x1009.
  int DOType = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString DOPulseWidth;
  QString DOPulseConst;
  int RO1Output = 0;
  QString RO1MomentaryOnTime;
  int RO2Output = 0;
  QString RO2MomentaryOnTime;
  int ROType = 0;
  // Demand 0x1013 and 0x1040.
  QString DemandPeriod;
  int DemandCalculationMethod = 0;
  // The method word of the meter's last demand block (none before one was
  // read). A word of no bit or of several is no method: the field is then
  // -1 and the word goes back as read (DemandSettingsWords).
  std::optional<uint16_t> HeldDemandMethodWord;
  QString DemandSubperiod;
  int DISyncDemandSelect = 0;
  int DISyncDemandCondition = 0;
  // Single registers.
  int MaxMinStatisticMode = 0;
  int IaDirection = 0;
  int IbDirection = 0;
  int IcDirection = 0;
  QString TrendRecordTimeInterval;
  int BacklightFlickerEnabled = 0; // a flag word, kept as read
  int EnergyMode = 0;
  int PowerSCalculationMethod = 0;
  // Energy and TOU modes 0x1028.
  int EnabledTOU = 0; // a flag word, kept as read
  int TOUMonthlyBalanceMode = 0;
  QString TOUMonthlyBalanceAssignedDay;
  QString TOUMonthlyBalanceAssignedTime = kSettingTimeDefault;
  int EnergyFreezeMode = 0;
  QString EnergyFreezeAssignedTime = kSettingTimeDefault;
  int TOUClearMode = 0;
  int TOUClearAssignedMonth = 0;
  QString TOUClearAssignedDay;
  QString TOUClearAssignedTime = kSettingTimeDefault;
  // TOU seasons 0x1086, 0x10D1, 0x111C, 0x1167.
  std::array<TKelVroXSeason, 4> Seasons;
  // Alarm control 0x101D, DI waveform triggers 0x1025, alarm rules 0x14F0.
  int AlarmEnabled = 0; // a flag word, kept as read
  std::array<TKelVroXAlarmRule, 16> AlarmRules;
  std::array<bool, 8> AlarmRuleAnd{}; // AlarmRule1And2 … AlarmRule15And16
  std::array<int, 4> DITriggerWaveformCapture{}; // 0 "Disabled" to 3 "Any Change"
  // The AND word and the DI trigger word as read: their bits 8 to 15 belong
  // to no setting and go back as they came (no key of the file).
  int HeldAlarmRuleAndWord = 0;
  int HeldDITriggerWord = 0;
  // Voltage eligibility 0x32A8.
  QString UaEligibleUpperLimit;
  QString UaEligibleLowerLimit;
  QString UbEligibleUpperLimit;
  QString UbEligibleLowerLimit;
  QString UcEligibleUpperLimit;
  QString UcEligibleLowerLimit;
  int VoltageEligibilityClearMode = 0;
  QString VoltageEligibilityClearAssignedDate = kSettingDateDefault;
  QString VoltageEligibilityClearAssignedTime = kSettingTimeDefault;
  int VoltageEligibilityFreezeMode = 0;
  QString VoltageEligibilityFreezeAssignedDate = kSettingDateDefault;
  QString VoltageEligibilityFreezeAssignedTime = kSettingTimeDefault;
  // The six limit words of the meter's last eligibility block (empty before
  // one was read). A limit's text drops the tenths from 1000 V on, so a
  // limit whose text is still as read goes back as that word, not as the
  // text parsed again.
  QVector<uint16_t> HeldEligibilityLimits;

  // Derived values, not in the parameter file.
  double PtRatio = 1.0;
  double CtRatio = 1.0;
  double PtSecondary = 0;
  double RatedCurrent = 0;
  bool LineLineWiring = false;
  QString DevicePassword; // the password as read, before a network connection blanks it
  int TrendIntervalMinutes = 0;

  // The ratios the meter holds (the alarm setpoints and eligibility limits
  // convert by the ratios a write gives, TSettingRow::Setpoint).
  TMeterRatios Ratios() const { return {PtRatio, CtRatio}; }
};

using TKelVroXSettingsTable = TSettingsTable<TKelVroXSettingsRecord>;

// The settings blocks, each at its start with the count of its read:
// 0x1000 (19 words), 0x1009 (22), 0x1013 (7), 0x1015 (1), 0x101A (3),
// 0x101D (8), 0x1025 (1), 0x1027 (2), 0x1028 (20), 0x103D (1), 0x103E (2),
// 0x1040 (2), seasons 1 to 4 (75 words; the read of seasons 2 and 4 asks
// for 76), 0x14F0 (80) and 0x32A8 (22).
enum TKelVroXTable : size_t { XGeneral, XOutput, XDemand, XStatistic, XDirection, XAlarmControl, XDITrigger, XTrend,
                              XEnergy, XBacklight, XEnergyMode, XDemandSync, XSeason1, XSeason2, XSeason3, XSeason4,
                              XAlarmRules, XEligibility, XTables };
// All of them, built once; season s (0-based) at XSeason1 + s.
const std::array<TKelVroXSettingsTable, XTables> &KelVroXSettingsTables();
// One of them as a getter, for the rows that take one (TableRows, TableWords).
template <TKelVroXTable Table> const TKelVroXSettingsTable &KelVroXTable() { return KelVroXSettingsTables()[Table]; }

// The getters' names the decoder and the parameter keys use.
inline constexpr auto &KelVroXGeneralSettings = KelVroXTable<XGeneral>;
inline constexpr auto &KelVroXOutputSettings = KelVroXTable<XOutput>;
inline constexpr auto &KelVroXDemandSettings = KelVroXTable<XDemand>;
inline constexpr auto &KelVroXStatisticSettings = KelVroXTable<XStatistic>;
inline constexpr auto &KelVroXDirectionSettings = KelVroXTable<XDirection>;
inline constexpr auto &KelVroXAlarmControlSettings = KelVroXTable<XAlarmControl>;
inline constexpr auto &KelVroXDITriggerSettings = KelVroXTable<XDITrigger>;
inline constexpr auto &KelVroXTrendSettings = KelVroXTable<XTrend>;
inline constexpr auto &KelVroXEnergySettings = KelVroXTable<XEnergy>;
inline constexpr auto &KelVroXBacklightSettings = KelVroXTable<XBacklight>;
inline constexpr auto &KelVroXEnergyModeSettings = KelVroXTable<XEnergyMode>;
inline constexpr auto &KelVroXDemandSyncSettings = KelVroXTable<XDemandSync>;
inline constexpr auto &KelVroXSeason1Settings = KelVroXTable<XSeason1>;
inline constexpr auto &KelVroXSeason2Settings = KelVroXTable<XSeason2>;
inline constexpr auto &KelVroXSeason3Settings = KelVroXTable<XSeason3>;
inline constexpr auto &KelVroXSeason4Settings = KelVroXTable<XSeason4>;
inline constexpr auto &KelVroXAlarmRuleSettings = KelVroXTable<XAlarmRules>;
inline constexpr auto &KelVroXEligibilitySettings = KelVroXTable<XEligibility>;

// The value rules of these blocks (KelVroXSettingsFormat.cpp).
// The words of a rule in the alarm block (80 words).
inline constexpr int kKelVroXAlarmRuleWords = 5;
// The limit words at the eligibility block's start (high and low, phases A to C).
inline constexpr int kKelVroXEligibilityLimits = 6;
// The alarm block's items and setpoint words, kept per rule.
void HoldAlarmSetpoints(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// Rule's setpoint word from its text at Ratios (those the write gives): while
// the rule's item and text are as the meter's last alarm block held them,
// the word it held, else the text parsed for the item.
uint16_t AlarmSetpointWord(const TKelVroXSettingsRecord &Record, int Rule, const QString &Text,
                           const TMeterRatios &Ratios);
// Rule's setpoint text from its word at Ratios, for the rule's item.
QString AlarmSetpointText(const TKelVroXSettingsRecord &Record, int Rule, uint16_t Raw, const TMeterRatios &Ratios);
// The demand block's method word, kept; a word that names no method (no
// bit, or several) leaves the field at -1, no method chosen.
void HoldDemandMethod(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// The demand block's words (7): the table's (converted at Ratios, as every
// table of the record is), with the method word read where it named no
// method and the field is still -1.
QVector<uint16_t> DemandSettingsWords(const TKelVroXSettingsRecord &Record, const TMeterRatios &Ratios);
// The eligibility block's limit words, kept.
void HoldEligibilityLimits(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// Limit's word (0 to 5, the block's order) from its text at Ratios (those
// the write gives): while the text is as the meter's last eligibility block
// gave it, the word it held, else KelVroX::EligibilityLimitWord of the text.
uint16_t EligibilityLimitWord(const TKelVroXSettingsRecord &Record, int Limit, const QString &Caption,
                              const QString &Text, const TMeterRatios &Ratios);

// Where the general block holds the ratios: PT1 (tenths, two words, read
// signed), PT2 (tenths) and CT1; the CT secondary is the rated current.
inline constexpr TRatioWords kKelVroXRatioWords{5, 7, 8, -1, 10, true};
// The derived values of a general block reply (19 words): LineLineWiring,
// PtSecondary, PtRatio (when PtSecondary is not 0) and CtRatio (when
// RatedCurrent is not 0).
void DeriveGeneralValues(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record);
// The PT and CT ratios a write of Record's general settings gives the
// meter, by its rated current; raises as the writer does.
TMeterRatios GeneralRatiosWritten(const TKelVroXSettingsRecord &Record);
// RatedCurrent from the 20 identity characters: 1.0 for a model code "BA"
// to "BD" with '2' or '4' in fourth place, otherwise 5.0.
double RatedCurrentOf(const QString &Identity);
