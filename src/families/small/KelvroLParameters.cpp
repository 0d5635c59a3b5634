// The -L family's parameter file: one section "KelVro-L" holding the settings
// mirror, one key per row of the settings tables, for both models.
#include "families/small/KelvroLSettings.h"
#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"

#include "framework/ParameterKeys.h"

namespace {
using W = TFormKelvroLForm;

const TParameterKeys<W> &KelvroLParameterKeys() {
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SettingParameterKeys(KelvroLGeneralSettings()), SettingParameterKeys(KelvroLDigitalIOSettings())});
  return keys;
}
} // namespace

bool TFormKelvroLForm::LoadParameterFile(const QString &FileName) {
  // Without the section the mirror now holds empty texts and zeros: the
  // caller must not send them.
  const bool found = LoadParameterSection(FileName, SKelvroLSection, KelvroLParameterKeys(), *this);
  return TFormDeviceLogic::LoadParameterFile(FileName) && found;
}

void TFormKelvroLForm::SaveParameterFile(const QString &FileName, bool FromPage) {
  TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
  SaveParameterSection(FileName, SKelvroLSection, KelvroLParameterKeys(), *this);
}
