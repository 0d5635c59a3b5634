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
// inputs (RefreshInputChannels), and again should an import be undone.
//
// The parities are keys only where the meter has them (not on a VQ, not
// below firmware "2.10"): neither written nor loaded there, so the window
// keeps the parities it read (a VQ from "2.21" writes them back with its
// General block) and never sends a parity no one read. Every section
// may be missing, but a load answers true only when the file held the
// window's meter keys, so that a rules-only file or one of the other meter
// section is never sent as a set of defaults. The five network addresses
// get back the leading spaces of their fixed-width form, which the file
// reader trims (an empty one stays empty).
#include "families/tou/TouParameterKeys.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQInputs.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/KelvroVQSettingsFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/FactsGates.h"
#include "framework/SectionKeysOf.h"

namespace {

using W = TFormKelvroVQForm;
using G = TKelvroVQGeneral;
using N = TParameterNeed;

const QString kVQSection = QStringLiteral("KelVroVQ");
const QString kVQDSection = QStringLiteral("KelvroVQD");

// A log's count above what a log keeps is the meter's own word (its header
// byte), which the export writes as it stands and the window that read it
// sends back as read with its list; a count a user edits within what a log
// keeps must agree with the list (the log's section check).
bool DataLogCountWrittenAsRead(const QString &Key, const QString &Text, const TMeterRatios &) {
  for (int log = 0; log < kKelvroVQDataLogs; ++log)
    if (Key == KelvroVQDataLogKey(log, kKelvroVQDataLogRegistersName))
      return TMemIniFile::IntegerOf(Text).value_or(0) > KelvroVQ::kDataLogMaxRegisters;
  return false;
}

} // namespace

std::vector<TParameterSection<W>> TFormKelvroVQForm::ParameterSections() {
  using AL = TKelvroVQAlarm;
  using L = TKelvroVQDataLog;
  using P = TKelvroVQPulseInput;
  using AI = TKelvroVQAnalogInput;
  // The meter section in three parts: the General keys before the parities,
  // the parities, and the rest. The file has Parity1 and Parity2 only where
  // the meter has both parities.
  const TParameterKeys<W> meterBefore =
      SectionKeys(&W::General, SettingParameterKeys(KelvroVQGeneralSettings(), &G::Password, &G::Baudrate));
  const TParameterKeys<W> parities = SectionKeys(
      &W::General,
      JoinKeys<G>({SettingParameterKeys(KelvroVQParity1Settings()), SettingParameterKeys(KelvroVQParity2Settings())}));
  const TKelvroVQGate hasParities{.Unless = &TKelvroVQFacts::OldFirmware, .Models = ~OnlyModel(vqVQ)};
  // After the parities: the rest of General with the second port's baud
  // rate (sent with General, so written beside its keys),
  // the modules, the alarm keys (the table's rows with each rule's setpoint
  // at its place, after its operator: the decoder and the writer convert it
  // by the rule's item) and the network pages (the second one's four blocks
  // in file order). Reading goes by key, so files that hold the second
  // port's key after the network keys read the same.
  const TParameterKeys<W> meterAfter = JoinKeys<W>(
      {SectionKeys(&W::General,
                   JoinKeys<G>({SettingParameterKeys(KelvroVQGeneralSettings(), &G::VoltageWiring, &G::ModuleSOEEnabled),
                                SettingParameterKeys(KelvroVQRTReadingFlagSettings()),
                                SettingParameterKeys(KelvroVQBaudrate2Settings())})),
       SectionKeys(&W::Modules, SettingParameterKeys(KelvroVQModuleSettings())),
       SectionKeys(&W::Alarm, KeysInFieldOrder(JoinKeys<AL>(
                                  {SettingParameterKeys(KelvroVQAlarmSettings()),
                                   RecordKeys<AL>("AlarmRule%1", &AL::Rules,
                                                  {{"TargetValue", &TKelvroVQAlarmRule::TargetValue, QString(),
                                                    NumberParameterCheck(), true}})}))),
       SectionKeys(&W::NetModule, SettingParameterKeys(KelvroVQNetModuleSettings())),
       SectionKeys(&W::NetModule2,
                   JoinKeys<TKelvroVQNetModule2>({SettingParameterKeys(KelvroVQNetDeviceSettings()),
                                                  SettingParameterKeys(KelvroVQNetPasswordSettings()),
                                                  SettingParameterKeys(KelvroVQNetMailSettings()),
                                                  SettingParameterKeys(KelvroVQNetServerSettings())}))});
  const TFixedWidthKeys addresses{{"MNet_IPAddr", "MNet_SubnetMask", "MNet_Gateway", "MNet_DNS1", "MNet_DNS2"},
                                  kKelvroVQAddressWidth};
  const std::vector<TParameterSection<W>> sections{
      {.Name = kVQSection, .Models = OnlyModel(vqVQ), .Need = N::AnyKey, .KeyRows = meterBefore},
      {.Name = kVQSection,
       .Models = OnlyModel(vqVQ),
       .When = hasParities,
       .Need = N::AnyKey,
       .KeyRows = parities},
      {.Name = kVQSection, .Models = OnlyModel(vqVQ), .Need = N::AnyKey, .KeyRows = meterAfter, .FixedWidth = addresses},
      {.Name = kVQDSection, .Models = ~OnlyModel(vqVQ), .Need = N::AnyKey, .KeyRows = meterBefore},
      {.Name = kVQDSection,
       .Models = ~OnlyModel(vqVQ),
       .When = hasParities,
       .Need = N::AnyKey,
       .KeyRows = parities},
      {.Name = kVQDSection,
       .Models = ~OnlyModel(vqVQ),
       .Need = N::AnyKey,
       .KeyRows = meterAfter,
       .FixedWidth = addresses},
      // Per log: the header's and the timer's keys with the byte counts, the
      // track bar and the list of logged parameters at their places. These
      // follow from other blocks in the decoder, so they are plain keys.
      {.Name = kVQDSection,
       .Models = kAllModels,
       .Need = N::Optional,
       .KeyRows = SectionKeys(
           &W::DataLogs,
           KeysInFieldOrder(JoinKeys<TKelvroVQDataLogs>(
               {SettingParameterKeys(KelvroVQDataLogHeaderSettings(0)),
                SettingParameterKeys(KelvroVQDataLogTimerSettings(0)),
                SettingParameterKeys(KelvroVQDataLogHeaderSettings(1)),
                SettingParameterKeys(KelvroVQDataLogTimerSettings(1)),
                SettingParameterKeys(KelvroVQDataLogHeaderSettings(2)),
                SettingParameterKeys(KelvroVQDataLogTimerSettings(2)),
                RecordKeys<L, kKelvroVQDataLogs>(kKelvroVQDataLogKeyPattern,
                                                 {{"BytesUsed", &L::BytesUsed},
                                                  {"BytesRemaining", &L::BytesRemaining},
                                                  {"TrackBar", &L::TrackBar},
                                                  {kKelvroVQDataLogListName, &L::DataLogSet}})}))),
       .WrittenAsRead = DataLogCountWrittenAsRead},
      {.Name = QStringLiteral("KelvroVQT"),
       .Models = kAllModels,
       .Keys = SectionKeysOf<&W::Tou, TouParameterKeys>,
       .Need = N::Optional},
      {.Name = kTouHolidayRuleSection,
       .Models = kAllModels,
       .Keys = SectionKeysOf<&W::Tou, TouHolidayRuleKeys>,
       .Need = N::Optional},
      // The table's rows in the file's order: the rated current comes before the sag trigger.
      {.Name = QStringLiteral("KelvroVQF"),
       .Models = kAllModels,
       .Need = N::Optional,
       .KeyRows = SectionKeys(&W::Waveform, KeysInFieldOrder(SettingParameterKeys(KelvroVQWaveformSettings())))},
      // The input sections: a run of keys per field, each run in the channel
      // order ("DI111_Name" ... "DI324_Name", then the categories, ...); the
      // logging channels follow both.
      {.Name = QStringLiteral("KelVroVQ_PulseInput"),
       .Models = kAllModels,
       .Need = N::Optional,
       .KeyRows = SectionKeys(&W::Inputs, FieldKeys(RecordNames(QStringLiteral("DI"), KelvroVQPulseChannels(),
                                                                &TKelvroVQPulseChannel::Code),
                                                    &TKelvroVQInputs::Pulse,
                                                    {{"_Name", &P::Name},
                                                     {"_Category", &P::Category},
                                                     {"_Unit", &P::Unit},
                                                     {"_Ratio", &P::Ratio, 1.0}}))},
      {.Name = QStringLiteral("KelVroVQ_AnalogInput"),
       .Models = kAllModels,
       .Need = N::Optional,
       .KeyRows = SectionKeys(&W::Inputs, FieldKeys(RecordNames(QStringLiteral("AI"), KelvroVQAnalogChannels(),
                                                                &TKelvroVQAnalogChannel::Code),
                                                    &TKelvroVQInputs::Analog,
                                                    {{"_Name", &AI::Name},
                                                     {"_Category", &AI::Category},
                                                     {"_Unit", &AI::Unit},
                                                     {"_Ratio", &AI::Ratio, 1.0},
                                                     {"_Offset", &AI::Offset, 0.0}})),
       .Follow = &W::RefreshInputChannels}};
  return sections;
}
