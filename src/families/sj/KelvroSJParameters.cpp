// The SJ family's parameter file, both models alike. Section "KelVro-SJ":
// the General and Digital I/O keys from their settings tables (35), the
// time-of-use keys (596) and the holiday-code rules (150) from the shared
// time-of-use key tables, so a VQ file or a rule file saved by the rule
// dialog loads its rules here and this file's rules load there. Section
// "KelVroSJ_PulseInput": the four inputs' names, categories, units and
// ratios, each a run over the inputs (the ratios reals written with "."
// whatever the locale and read with "." or ",", 1.0 when missing).
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/cstKelvroSJ.h"

#include "families/tou/TouParameterKeys.h"
#include "platform/NumberText.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <optional>

namespace {
using SJPW = TFormKelvroSJForm;
using SJPulse = TKelvroSJPulseInput;
} // namespace

namespace {
// The General and Digital I/O keys: the part of the section a meter file
// has and a rule or VQ file lacks.
const TParameterKeys<SJPW> &SJSettingKeys() {
  static const TParameterKeys<SJPW> keys = JoinKeys<SJPW>(
      {SettingParameterKeys(KelvroSJGeneralSettings()), SettingParameterKeys(KelvroSJOutputSettings()),
       SettingParameterKeys(KelvroSJModuleSettings()), SettingParameterKeys(KelvroSJInputSettings())});
  return keys;
}
} // namespace

const TParameterKeys<SJPW> &KelvroSJParameterKeys() {
  static const TParameterKeys<SJPW> keys = JoinKeys<SJPW>(
      {SJSettingKeys(), SectionKeys(&SJPW::Tou, TouParameterKeys()), SectionKeys(&SJPW::Tou, TouHolidayRuleKeys())});
  return keys;
}

const TParameterKeys<SJPW> &KelvroSJPulseInputKeys() {
  static const TParameterKeys<SJPW> keys =
      JoinKeys<SJPW>({RecordKeys<SJPW>("DI%1", &SJPW::PulseInputs, {{"_Name", &SJPulse::Name}}),
                      RecordKeys<SJPW>("DI%1", &SJPW::PulseInputs, {{"_Category", &SJPulse::Category}}),
                      RecordKeys<SJPW>("DI%1", &SJPW::PulseInputs, {{"_Unit", &SJPulse::Unit}}),
                      RecordKeys<SJPW>("DI%1", &SJPW::PulseInputs, {{"_Ratio", &SJPulse::Ratio, 1.0}})});
  return keys;
}

bool TFormKelvroSJForm::LoadParameterFile(const QString &FileName) {
  // An import has read and checks the file; else it is read here, once.
  TParameterImport *import = TParameterImport::Of(FileName);
  std::optional<TMemIniFile> own;
  if (!import) own.emplace(FileName);
  const TMemIniFile &ini = import ? import->Ini() : *own;
  const TParameterKeys<SJPW> &settings = SJSettingKeys();
  const bool meterKeys = std::any_of(settings.begin(), settings.end(), [&](const TParameterKey<SJPW> &Key) {
    return ini.ValueExists(SKelvroSJParameterSection, Key.Key);
  });
  ReadOptionalParameterKeys(ini, SKelvroSJParameterSection, KelvroSJParameterKeys(), *this);
  ReadOptionalParameterKeys(ini, SKelvroSJPulseInputSection, KelvroSJPulseInputKeys(), *this);
  if (import) CheckConvertedKeys(*import, SKelvroSJParameterSection, KelvroSJParameterKeys(), *this);
  RebuildPulseChannels();
  SettingsLoaded(FileName);
  return TFormDeviceLogic::LoadParameterFile(FileName) && meterKeys;
}

void TFormKelvroSJForm::SaveParameterFile(const QString &FileName, bool FromPage) {
  TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
  TMemIniFile ini(FileName);
  // The file holds the meter password in the clear.
  ini.SetOwnerOnly(true);
  WriteParameterKeys(ini, SKelvroSJParameterSection, KelvroSJParameterKeys(), *this);
  WriteParameterKeys(ini, SKelvroSJPulseInputSection, KelvroSJPulseInputKeys(), *this);
  ini.UpdateFile();
}

void TFormKelvroSJForm::RebuildPulseChannels() {
  for (int k = 0; k < kKelvroSJDigitalInputs; ++k) {
    const TKelvroSJPulseInput &input = PulseInputs[size_t(k)];
    TLogChannel &channel = PulseChannels[k];
    // An input that reads states logs nothing: its channel has no name.
    channel.Name = DigitalIO.DIType(k) != 0 ? input.Name : QString();
    channel.Category = input.Category;
    channel.Unit = input.Unit;
    channel.Ratio = GeneralNumberText(input.Ratio, SystemLocale());
  }
}
