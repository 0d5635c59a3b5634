// The -X family's parameter file: section "KelVro-X", 383 keys in the
// file's order, each the parameter key of a settings-table row; the
// declaration's parameter row (KelVroXFamily.cpp) loads and saves it
// through the window's driver. Where the file lists a table's rows in
// another order, or between the rows of other tables, each run of rows is
// its own piece (SettingParameterKeys over the run's first and last rows);
// the alarm rules' keys come from two tables (the rule block and the
// control block's bit masks) and are put together rule by rule.
#include "families/x/frmKelVroXForm.h"

#include "framework/SettingRecords.h"

const TParameterKeys<TKelVroXSettingsRecord> &KelVroXParameterKeys() {
  using R = TKelVroXSettingsRecord;
  static const TParameterKeys<R> keys = JoinKeys<R>({
      SettingParameterKeys(KelVroXGeneralSettings(), &R::Password, &R::CT1),
      SettingParameterKeys(KelVroXDirectionSettings()),
      SettingParameterKeys(KelVroXGeneralSettings(), &R::BacklightTime, &R::BacklightTime),
      SettingParameterKeys(KelVroXOutputSettings(), &R::DOType, &R::DOPulseConst),
      SettingParameterKeys(KelVroXOutputSettings(), &R::ROType, &R::ROType),
      SettingParameterKeys(KelVroXOutputSettings(), &R::RO1Output, &R::RO2MomentaryOnTime),
      SettingParameterKeys(KelVroXDemandSettings(), &R::DemandPeriod, &R::DemandPeriod),
      SettingParameterKeys(KelVroXDemandSettings(), &R::DemandSubperiod, &R::DemandSubperiod),
      SettingParameterKeys(KelVroXDemandSettings(), &R::DemandCalculationMethod, &R::DemandCalculationMethod),
      SettingParameterKeys(KelVroXDemandSyncSettings()),
      SettingParameterKeys(KelVroXEnergyModeSettings()),
      SettingParameterKeys(KelVroXEnergySettings(), &R::EnergyFreezeMode, &R::EnergyFreezeAssignedTime),
      SettingParameterKeys(KelVroXEnergySettings(), &R::EnabledTOU, &R::TOUMonthlyBalanceAssignedTime),
      SettingParameterKeys(KelVroXEnergySettings(), &R::TOUClearMode, &R::TOUClearAssignedTime),
      SettingParameterKeys(KelVroXSeason1Settings()),
      SettingParameterKeys(KelVroXSeason2Settings()),
      SettingParameterKeys(KelVroXSeason3Settings()),
      SettingParameterKeys(KelVroXSeason4Settings()),
      SettingParameterKeys(KelVroXAlarmControlSettings(), &R::AlarmEnabled, &R::AlarmEnabled),
      SettingParameterKeys(KelVroXBacklightSettings()),
      RecordKeysInOrder(JoinKeys<R>({SettingParameterKeys(KelVroXAlarmControlSettings()),
                                     SettingParameterKeys(KelVroXAlarmRuleSettings())}),
                        "AlarmRule%1", 16,
                        {"Enabled", "Items", "Operator", "TargetValue", "Delay", "ToDO1", "ToDO2", "ToRO1", "ToRO2",
                         "CaptureWaveform"}),
      KeyRun(SettingParameterKeys(KelVroXAlarmControlSettings()), QStringLiteral("AlarmRule1And2"),
             QStringLiteral("AlarmRule15And16")),
      SettingParameterKeys(KelVroXDITriggerSettings()),
      SettingParameterKeys(KelVroXEligibilitySettings()),
      SettingParameterKeys(KelVroXStatisticSettings()),
      SettingParameterKeys(KelVroXTrendSettings()),
  });
  return keys;
}

// A demand method word of no single bit exports as -1 (no item chosen), and
// a ratio word of 0 leaves every setpoint (an alarm rule's value, a voltage
// eligibility limit) a text that converts at no ratio: the window that read
// those words sends them back as read; another one cannot send them.
bool KelVroXWrittenAsRead(const QString &Key, const QString &Text, const TMeterRatios &Ratios) {
  static const TWrittenAsRead setpoints =
      SetpointsAtNoRatio(QStringLiteral("^(AlarmRule\\d+TargetValue|U[abc]Eligible(Upper|Lower)Limit)$"));
  if (Key == QLatin1String("DemandCalculationMethod")) return TMemIniFile::IntegerOf(Text) == -1;
  return setpoints(Key, Text, Ratios);
}
