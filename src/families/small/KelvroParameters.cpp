// The classic family's parameter file: one section "KelVro" holding the
// settings mirror for both models: the general keys, the demand window, the
// nine alarm rules and the alarm delay.
#include "families/small/KelvroSettings.h"
#include "families/small/cstKelvro.h"
#include "families/small/frmKelvroForm.h"

#include "framework/ParameterKeys.h"

namespace {
using W = TFormKelvroForm;
using R = TKelvroAlarmRule;

const TParameterKeys<W> &KelvroParameterKeys() {
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SettingParameterKeys(KelvroGeneralSettings()), SettingParameterKeys(KelvroDemandWindowSettings()),
       RecordKeys<W>("AlarmRule%1", &W::AlarmRules,
                     {{"Enabled", &R::Enabled},
                      {"Items", &R::Items},
                      {"Operator", &R::Operator},
                      {"TargetValue", &R::TargetValue},
                      {"ToDO1", &R::ToDO1},
                      {"ToDO2", &R::ToDO2}}),
       {{"AlarmDelay", &W::AlarmDelay}}});
  return keys;
}
} // namespace

bool TFormKelvroForm::LoadParameterFile(const QString &FileName) {
  // Without the section the mirror now holds empty texts and zeros: the
  // caller must not send them.
  const bool found = LoadParameterSection(FileName, SKelvroSection, KelvroParameterKeys(), *this);
  return TFormDeviceLogic::LoadParameterFile(FileName) && found;
}

void TFormKelvroForm::SaveParameterFile(const QString &FileName, bool FromPage) {
  TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
  // Owner-only: the file can hold the meter password in the clear.
  SaveParameterSection(FileName, SKelvroSection, KelvroParameterKeys(), *this);
}
