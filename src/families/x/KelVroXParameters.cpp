// The -X family's parameter file: section "KelVro-X", 383 keys in the
// file's order, each the parameter key of a settings-table row. Where the
// file lists a table's rows in another order, or between the rows of other
// tables, each run of rows is its own piece (SettingParameterKeys over the
// run's first and last rows); the alarm rules' keys come from two tables
// (the rule block and the control block's bit masks) and are put together
// rule by rule.
#include "families/x/frmKelVroXForm.h"

#include "families/x/cstKelVroX.h"
#include "framework/SettingsTable.h"
#include "framework/frmDeviceUI.h"

#include <QDate>

#include <map>

namespace {

using R = TKelVroXSettingsRecord;
using TKeys = TParameterKeys<R>;

constexpr int kAlarmRules = 16;
constexpr int kSeasons = 4;

// The sixteen rules' keys rule by rule, in the file's order of a rule's keys.
TKeys AlarmRuleKeys() {
  std::map<QString, TParameterKey<R>> pool;
  for (const TKeys &keys : {SettingParameterKeys(KelVroXAlarmControlSettings()),
                            SettingParameterKeys(KelVroXAlarmRuleSettings())})
    for (const TParameterKey<R> &key : keys) pool.emplace(key.Key, key);
  TKeys keys;
  for (int rule = 1; rule <= kAlarmRules; ++rule)
    for (const char *suffix : {"Enabled", "Items", "Operator", "TargetValue", "Delay", "ToDO1", "ToDO2", "ToRO1",
                               "ToRO2", "CaptureWaveform"})
      keys.push_back(pool.at(QStringLiteral("AlarmRule%1%2").arg(rule).arg(QLatin1String(suffix))));
  return keys;
}

// The AND flags of the rule pairs: the control block's last rows.
TKeys AlarmAndKeys() {
  TKeys keys;
  for (const TParameterKey<R> &key : SettingParameterKeys(KelVroXAlarmControlSettings()))
    if (key.Key.contains(QLatin1String("And"))) keys.push_back(key);
  return keys;
}

const TKeys &ParameterKeys() {
  static const TKeys keys = [] {
    const auto &general = KelVroXGeneralSettings();
    const auto &output = KelVroXOutputSettings();
    const auto &demand = KelVroXDemandSettings();
    const auto &energy = KelVroXEnergySettings();
    TKeys seasons;
    for (int season = 0; season < kSeasons; ++season) {
      const TKeys piece = SettingParameterKeys(KelVroXSeasonSettings(season));
      seasons.insert(seasons.end(), piece.begin(), piece.end());
    }
    return JoinKeys<R>({
        SettingParameterKeys(general, &R::Password, &R::CT1),
        SettingParameterKeys(KelVroXDirectionSettings()),
        SettingParameterKeys(general, &R::BacklightTime, &R::BacklightTime),
        SettingParameterKeys(output, &R::DOType, &R::DOPulseConst),
        SettingParameterKeys(output, &R::ROType, &R::ROType),
        SettingParameterKeys(output, &R::RO1Output, &R::RO2MomentaryOnTime),
        SettingParameterKeys(demand, &R::DemandPeriod, &R::DemandPeriod),
        SettingParameterKeys(demand, &R::DemandSubperiod, &R::DemandSubperiod),
        SettingParameterKeys(demand, &R::DemandCalculationMethod, &R::DemandCalculationMethod),
        SettingParameterKeys(KelVroXDemandSyncSettings()),
        SettingParameterKeys(KelVroXEnergyModeSettings()),
        SettingParameterKeys(energy, &R::EnergyFreezeMode, &R::EnergyFreezeAssignedTime),
        SettingParameterKeys(energy, &R::EnabledTOU, &R::TOUMonthlyBalanceAssignedTime),
        SettingParameterKeys(energy, &R::TOUClearMode, &R::TOUClearAssignedTime),
        seasons,
        SettingParameterKeys(KelVroXAlarmControlSettings(), &R::AlarmEnabled, &R::AlarmEnabled),
        SettingParameterKeys(KelVroXBacklightSettings()),
        AlarmRuleKeys(),
        AlarmAndKeys(),
        SettingParameterKeys(KelVroXDITriggerSettings()),
        SettingParameterKeys(KelVroXEligibilitySettings()),
        SettingParameterKeys(KelVroXStatisticSettings()),
        SettingParameterKeys(KelVroXTrendSettings()),
    });
  }();
  return keys;
}


} // namespace


bool TFormKelVroXForm::LoadParameterFile(const QString &FileName) {
  R &record = Settings;
  const bool found = LoadParameterSection(FileName, SXParameterSection, ParameterKeys(), record);
  MendZeroEligibilityDates(record);
  if (auto *frame = dynamic_cast<TFormDeviceUI *>(UIFrame)) frame->ParametersToPage();
  return found;
}

void TFormKelVroXForm::SaveParameterFile(const QString &FileName, bool FromPage) {
  if (auto *frame = dynamic_cast<TFormDeviceUI *>(UIFrame); frame && FromPage) frame->PageToParameters();
  R &record = Settings;
  MendZeroEligibilityDates(record);
  SaveParameterSection(FileName, SXParameterSection, ParameterKeys(), record);
}
