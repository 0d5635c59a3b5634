#pragma once
// The settings record of an -X meter (Kelvro-HU, -HV, -HW, -HZ): the fields
// are named after their parameter-file keys. Times and dates are the texts
// of their three words, "HH:mm:ss" and "yyyy-MM-dd": words that are no time
// or date keep their numbers ("24:00:00"). The tables over it are
// KelVroXSettings.h, the value rules it keeps KelVroXSettingsFormat.h.
#include "framework/MeterRatios.h"
#include "framework/SettingsTable.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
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
  // The password word as read, which goes back as read while Password shows it.
  std::optional<uint16_t> PasswordRead;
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
  // -1, and while it is (a file's -1 too) the word goes back as read
  // (DemandSettingsWords).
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
