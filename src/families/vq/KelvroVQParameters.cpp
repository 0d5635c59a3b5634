// The VQ family's parameter file as the declaration's section rows, a row
// per part of a section and model, in file order: the meter settings ("KelVroVQ" for a VQ, "KelvroVQD" for the VQD,
// VQT and VQF, whose data-log keys then follow in the same section), the
// data-log set-up ("KelvroVQD"), time of use ("KelvroVQT"), the
// holiday-code rules ("KelVro-SJ"), the waveform triggers ("KelvroVQF")
// and the names the user gives the pulse and analog inputs
// ("KelVroVQ_PulseInput", "KelVroVQ_AnalogInput");
// every section for every model. The keys come from the settings tables
// where a table holds the setting, else they are plain rows over the section
// structs; the time of use and the rules are the shared tables of
// families/tou/. After a load the logging channel records follow the
// inputs (RefreshInputChannels).
//
// The parities are keys only where the meter has them (not on a VQ, not
// below firmware "2.10"): not written there, and loaded as 0. Every section
// may be missing, but a load answers true only when the file held the
// window's meter keys, so that a rules-only file or one of the other meter
// section is never sent as a set of defaults. What no row says is here: the
// five network addresses get back the leading spaces of their fixed-width
// form, which the file reader trims (an empty one stays empty).
#include "families/tou/TouParameterKeys.h"
#include "families/vq/KelvroVQInputs.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/KelvroVQSettingsFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/SectionKeysOf.h"

namespace {

using W = TFormKelvroVQForm;
using G = TKelvroVQGeneral;
using AL = TKelvroVQAlarm;
using N = TParameterNeed;

const QString kVQSection = QStringLiteral("KelVroVQ");
const QString kVQDSection = QStringLiteral("KelvroVQD");
const QString kVQTSection = QStringLiteral("KelvroVQT");
const QString kVQFSection = QStringLiteral("KelvroVQF");
const QString kPulseInputSection = QStringLiteral("KelVroVQ_PulseInput");
const QString kAnalogInputSection = QStringLiteral("KelVroVQ_AnalogInput");

// The meter section in three parts: the General keys before the parities,
// the parities, and the rest up to Baudrate2.
const TParameterKeys<W> &MeterKeysBeforeParities() {
  static const TParameterKeys<W> keys =
      SectionKeys(&W::General, SettingParameterKeys(KelvroVQGeneralSettings(), &G::Password, &G::Baudrate));
  return keys;
}

const TParameterKeys<W> &ParityKeys() {
  static const TParameterKeys<W> keys = SectionKeys(
      &W::General,
      JoinKeys<G>({SettingParameterKeys(KelvroVQParity1Settings()), SettingParameterKeys(KelvroVQParity2Settings())}));
  return keys;
}

// After the parities: the rest of General, the modules, the alarm keys (the
// table's rows with each rule's setpoint at its place, after its operator:
// the decoder and the writer convert it by the rule's item), the network
// pages (the second one's four blocks in file order) and the second port.
const TParameterKeys<W> &MeterKeysAfterParities() {
  using N2 = TKelvroVQNetModule2;
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SectionKeys(&W::General,
                   JoinKeys<G>({SettingParameterKeys(KelvroVQGeneralSettings(), &G::VoltageWiring, &G::ModuleSOEEnabled),
                                SettingParameterKeys(KelvroVQRTReadingFlagSettings())})),
       SectionKeys(&W::Modules, SettingParameterKeys(KelvroVQModuleSettings())),
       SectionKeys(&W::Alarm, KeysInFieldOrder(JoinKeys<AL>(
                                  {SettingParameterKeys(KelvroVQAlarmSettings()),
                                   RecordKeys<AL>("AlarmRule%1", &AL::Rules,
                                                  {{"TargetValue", &TKelvroVQAlarmRule::TargetValue, QString(),
                                                    NumberParameterCheck()}})}))),
       SectionKeys(&W::NetModule, SettingParameterKeys(KelvroVQNetModuleSettings())),
       SectionKeys(&W::NetModule2,
                   JoinKeys<N2>({SettingParameterKeys(KelvroVQNetDeviceSettings()),
                                 SettingParameterKeys(KelvroVQNetPasswordSettings()),
                                 SettingParameterKeys(KelvroVQNetMailSettings()),
                                 SettingParameterKeys(KelvroVQNetServerSettings())})),
       SectionKeys(&W::General, SettingParameterKeys(KelvroVQBaudrate2Settings()))});
  return keys;
}

// Per log: the header's and the timer's keys with the byte counts, the
// track bar and the list of logged parameters at their places. These follow
// from other blocks in the decoder, so they are plain keys.
const TParameterKeys<W> &DataLogKeys() {
  using L = TKelvroVQDataLog;
  static const TParameterKeys<W> keys = SectionKeys(
      &W::DataLogs,
      KeysInFieldOrder(JoinKeys<TKelvroVQDataLogs>(
          {SettingParameterKeys(KelvroVQDataLogHeaderSettings(0)), SettingParameterKeys(KelvroVQDataLogTimerSettings(0)),
           SettingParameterKeys(KelvroVQDataLogHeaderSettings(1)), SettingParameterKeys(KelvroVQDataLogTimerSettings(1)),
           SettingParameterKeys(KelvroVQDataLogHeaderSettings(2)), SettingParameterKeys(KelvroVQDataLogTimerSettings(2)),
           RecordKeys<L, kKelvroVQDataLogs>("Log%1_", {{"BytesUsed", &L::BytesUsed},
                                                      {"BytesRemaining", &L::BytesRemaining},
                                                      {"TrackBar", &L::TrackBar},
                                                      {"DataLogSet", &L::DataLogSet}})})));
  return keys;
}

// The table's rows in the file's order: the rated current comes before the sag trigger.
const TParameterKeys<W> &WaveformKeys() {
  static const TParameterKeys<W> keys =
      SectionKeys(&W::Waveform, KeysInFieldOrder(SettingParameterKeys(KelvroVQWaveformSettings())));
  return keys;
}

// The input sections' key names: "DI" or "AI" and the channel's code, in channel order.
template <class TChannel, size_t N>
QStringList InputKeyNames(const QString &Prefix, const std::array<TChannel, N> &Channels) {
  QStringList names;
  for (const TChannel &channel : Channels) names << Prefix + channel.Code;
  return names;
}

// The input sections: a run of keys per field, each run in the channel
// order ("DI111_Name" ... "DI324_Name", then the categories, ...).
const TParameterKeys<W> &PulseInputKeys() {
  using P = TKelvroVQPulseInput;
  static const TParameterKeys<W> keys = SectionKeys(
      &W::Inputs, FieldKeys(InputKeyNames(QStringLiteral("DI"), KelvroVQPulseChannels()), &TKelvroVQInputs::Pulse,
                            {{"_Name", &P::Name}, {"_Category", &P::Category}, {"_Unit", &P::Unit}, {"_Ratio", &P::Ratio, 1.0}}));
  return keys;
}

const TParameterKeys<W> &AnalogInputKeys() {
  using AI = TKelvroVQAnalogInput;
  static const TParameterKeys<W> keys = SectionKeys(
      &W::Inputs, FieldKeys(InputKeyNames(QStringLiteral("AI"), KelvroVQAnalogChannels()), &TKelvroVQInputs::Analog,
                            {{"_Name", &AI::Name},
                             {"_Category", &AI::Category},
                             {"_Unit", &AI::Unit},
                             {"_Ratio", &AI::Ratio, 1.0},
                             {"_Offset", &AI::Offset, 0.0}}));
  return keys;
}

// The file has Parity1 and Parity2 only where the meter has both parities.
bool HasParityKeys(const TKelvroVQFacts &Facts) { return !Facts.OldFirmware && Facts.Model != vqVQ; }

} // namespace

std::vector<TParameterSection<W>> TFormKelvroVQForm::ParameterSections() {
  static const std::vector<TParameterSection<W>> sections{
      {kVQSection, OnlyModel(vqVQ), MeterKeysBeforeParities, {}, N::AnyKey},
      {kVQSection, OnlyModel(vqVQ), ParityKeys, HasParityKeys, N::AnyKey, true},
      {kVQSection, OnlyModel(vqVQ), MeterKeysAfterParities, {}, N::AnyKey},
      {kVQDSection, ~OnlyModel(vqVQ), MeterKeysBeforeParities, {}, N::AnyKey},
      {kVQDSection, ~OnlyModel(vqVQ), ParityKeys, HasParityKeys, N::AnyKey, true},
      {kVQDSection, ~OnlyModel(vqVQ), MeterKeysAfterParities, {}, N::AnyKey},
      {kVQDSection, kAllModels, DataLogKeys, {}, N::Optional},
      {kVQTSection, kAllModels, SectionKeysOf<&W::Tou, TouParameterKeys>, {}, N::Optional},
      {kTouHolidayRuleSection, kAllModels, SectionKeysOf<&W::Tou, TouHolidayRuleKeys>, {}, N::Optional},
      {kVQFSection, kAllModels, WaveformKeys, {}, N::Optional},
      {kPulseInputSection, kAllModels, PulseInputKeys, {}, N::Optional},
      {kAnalogInputSection, kAllModels, AnalogInputKeys, {}, N::Optional}};
  return sections;
}

bool TFormKelvroVQForm::LoadParameterFile(const QString &FileName) {
  TParameterImport *import = TParameterImport::Of(FileName);
  // Should the import be undone, the logging channels follow the inputs put back (undone last).
  if (import) import->OnUndo([this] { RefreshInputChannels(); });
  const bool found = TFamilyLogic::LoadParameterFile(FileName);
  for (QString *address : {&NetModule.MNet_IPAddr, &NetModule.MNet_SubnetMask, &NetModule.MNet_Gateway,
                           &NetModule.MNet_DNS1, &NetModule.MNet_DNS2}) {
    // An empty address (never read from a meter) stays empty, so such a file saves back as it was.
    if (address->isEmpty()) continue;
    if (import) import->OnUndo(ParameterRestorer(address));
    *address = address->rightJustified(kKelvroVQAddressWidth, QLatin1Char(' '));
  }
  RefreshInputChannels();
  return found;
}
