// The -L family's parameter file: one section "KelVro-L" holding the settings
// mirror, one key per field, for both models.
#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"

#include "framework/ParameterKeys.h"
#include "platform/TMemIniFile.h"

namespace {
using W = TFormKelvroLForm;

const TParameterKeys<W> &KelvroLParameterKeys() {
  static const TParameterKeys<W> keys{
      {"Password", &W::Password},
      {"Address", &W::Address},
      {"Baudrate", &W::Baudrate},
      {"VoltageWiring", &W::VoltageWiring},
      {"CurrentWiring", &W::CurrentWiring},
      {"PT1", &W::PT1},
      {"PT2", &W::PT2},
      {"CT1", &W::CT1},
      {"CT2", &W::CT2},
      {"PowerQCalculationMethod", &W::PowerQCalculationMethod},
      {"BacklightTime", &W::BacklightTime},
      {"DemandWndInterval", &W::DemandWndInterval},
      {"DO1Type", &W::DO1Type},
      {"DO2Type", &W::DO2Type},
      {"DO1Output", &W::DO1Output},
      {"DO2Output", &W::DO2Output},
      {"DOPulseWidth", &W::DOPulseWidth},
      {"DOPulseConst", &W::DOPulseConst},
      {"DO1AlarmItems", &W::DO1AlarmItems},
      {"DO1AlarmOperator", &W::DO1AlarmOperator},
      {"DO1AlarmSetpoint", &W::DO1AlarmSetpoint},
      {"DO2AlarmItems", &W::DO2AlarmItems},
      {"DO2AlarmOperator", &W::DO2AlarmOperator},
      {"DO2AlarmSetpoint", &W::DO2AlarmSetpoint},
      {"DOAlarmDelay", &W::DOAlarmDelay},
      {"Baudrate2", &W::Baudrate2},
  };
  return keys;
}
} // namespace

bool TFormKelvroLForm::LoadParameterFile(const QString &FileName) {
  const TMemIniFile ini(FileName);
  ReadParameterKeys(ini, SKelvroLSection, KelvroLParameterKeys(), *this);
  // Without the section the mirror now holds empty texts and zeros: the
  // caller must not send them.
  const bool found = ini.SectionExists(SKelvroLSection);
  return TFormDeviceLogic::LoadParameterFile(FileName) && found;
}

void TFormKelvroLForm::SaveParameterFile(const QString &FileName, bool FromPage) {
  TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
  TMemIniFile ini(FileName);
  ini.SetOwnerOnly(true); // the file holds the meter password
  WriteParameterKeys(ini, SKelvroLSection, KelvroLParameterKeys(), *this);
  ini.UpdateFile();
}
