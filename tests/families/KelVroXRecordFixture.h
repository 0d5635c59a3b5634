#pragma once
// A settings record of an -X meter with every field set to a value its
// register takes (and a few chosen to show a rule: a month item written as
// its number, a pulse width in 20 ms steps, a demand method as a bit, a
// zero-padded password), shared by the writer and parameter-file tests.
#include "families/x/KelVroXSettings.h"

inline void FillKelVroXRecord(TKelVroXSettingsRecord &r) {
  r.Password = "0815";
  r.Address = "17";
  r.Baudrate = "9600";
  r.VoltageWiring = 2;
  r.CurrentWiring = 1;
  r.PT1 = "400.0";
  r.PT2 = "100.0";
  r.CT1 = "200";
  r.IaDirection = 0;
  r.IbDirection = 1;
  r.IcDirection = 0;
  r.BacklightTime = "30";
  r.DOType = 1;
  r.DO1Output = 2;
  r.DO2Output = 4;
  r.DOPulseWidth = "30";
  r.DOPulseConst = "100";
  r.ROType = 1;
  r.RO1Output = 1;
  r.RO1MomentaryOnTime = "500";
  r.RO2Output = 0;
  r.RO2MomentaryOnTime = "1000";
  r.DemandPeriod = "15";
  r.DemandSubperiod = "5";
  r.DemandCalculationMethod = 3;
  r.DISyncDemandSelect = 2;
  r.DISyncDemandCondition = 1;
  r.EnergyMode = 1;
  r.PowerSCalculationMethod = 0;
  r.EnergyFreezeMode = 1;
  r.EnergyFreezeAssignedTime = "23:59:58";
  r.EnabledTOU = true;
  r.TOUMonthlyBalanceMode = 1;
  r.TOUMonthlyBalanceAssignedDay = "5";
  r.TOUMonthlyBalanceAssignedTime = "13:05:00";
  r.TOUClearMode = 0;
  r.TOUClearAssignedMonth = 11; // "Dec"
  r.TOUClearAssignedDay = "31";
  r.TOUClearAssignedTime = "00:30:00";
  for (TKelVroXSeason &season : r.Seasons) {
    season.FromDay = "1";
    season.ToDay = "1";
  }
  TKelVroXSeason &summer = r.Seasons[0];
  summer.Enabled = true;
  summer.FromMonth = 2; // "Mar"
  summer.ToMonth = 9;   // "Oct"
  summer.ToDay = "31";
  summer.ToTime = "23:59:59";
  summer.Sectors[0] = {true, "08:00:00", "12:00:00", 1};
  summer.Sectors[1] = {true, "12:00:00", "18:30:00", 2};
  r.AlarmEnabled = true;
  r.BacklightFlickerEnabled = true;
  for (TKelVroXAlarmRule &rule : r.AlarmRules) {
    rule.TargetValue = "0";
    rule.Delay = "0";
  }
  // Frequency (item 0) above 50.5 Hz for a second, and below 45 Hz.
  r.AlarmRules[0] = {true, 0, 0, "50.5", "1000", true, false, true, false, true};
  r.AlarmRules[1] = {true, 0, 2, "45", "0", false, true, false, true, false};
  r.AlarmRuleAnd[0] = true;
  r.AlarmRuleAnd[7] = true;
  r.DITriggerWaveformCapture = {3, 1, 0, 2};
  r.UaEligibleUpperLimit = "240.0";
  r.UaEligibleLowerLimit = "200.0";
  r.UbEligibleUpperLimit = "240.0";
  r.UbEligibleLowerLimit = "200.0";
  r.UcEligibleUpperLimit = "250.0";
  r.UcEligibleLowerLimit = "190.5";
  r.VoltageEligibilityClearMode = 1;
  r.VoltageEligibilityClearAssignedDate = "2026-12-15";
  r.VoltageEligibilityClearAssignedTime = "06:07:08";
  r.VoltageEligibilityFreezeMode = 0;
  r.VoltageEligibilityFreezeAssignedDate = "2000-01-01";
  r.VoltageEligibilityFreezeAssignedTime = "00:00:00";
  r.MaxMinStatisticMode = 1;
  r.TrendRecordTimeInterval = "15";
}
