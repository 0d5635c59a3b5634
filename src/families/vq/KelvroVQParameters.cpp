// The VQ family's parameter file as the declaration's section rows, in file
// order: the meter settings ("KelVroVQ" for a VQ, "KelvroVQD" for the VQD,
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
#include "families/vq/frmKelvroVQForm.h"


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
// An address in the decoder's "%3d.%3d.%3d.%3d" form.
constexpr int kAddressWidth = 15;

// The alarm keys: the table's rows with each rule's setpoint, which the
// decoder and the writer convert by the rule's item, after its operator.
TParameterKeys<AL> AlarmKeys() {
  const TParameterKeys<AL> table = SettingParameterKeys(KelvroVQAlarmSettings());
  TParameterKeys<AL> keys = KeyRun(table, QStringLiteral("AlarmEnabled"), QStringLiteral("BacklightFlickerEnabled"));
  const auto append = [&keys](const TParameterKeys<AL> &Part) { keys.insert(keys.end(), Part.begin(), Part.end()); };
  for (size_t n = 0; n < kKelvroVQAlarmRules; ++n) {
    const QString rule = QStringLiteral("AlarmRule%1").arg(n + 1);
    append(KeyRun(table, rule + "Enabled", rule + "Operator"));
    keys.emplace_back(
        rule + "TargetValue", [n](AL &a) { return TParameterRef(&a.Rules[n].TargetValue); }, QString(),
        NumberParameterCheck());
    append(KeyRun(table, rule + "Delay", rule + "ToRO"));
  }
  append(KeyRun(table, QStringLiteral("AlarmRule1And2"), QStringLiteral("AlarmRule15And16")));
  return keys;
}

// The second network page's keys, its four blocks in file order.
TParameterKeys<TKelvroVQNetModule2> NetModule2Keys() {
  return JoinKeys<TKelvroVQNetModule2>(
      {SettingParameterKeys(KelvroVQNetDeviceSettings()), SettingParameterKeys(KelvroVQNetPasswordSettings()),
       SettingParameterKeys(KelvroVQNetMailSettings()), SettingParameterKeys(KelvroVQNetServerSettings())});
}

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

const TParameterKeys<W> &MeterKeysAfterParities() {
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SectionKeys(&W::General,
                   JoinKeys<G>({SettingParameterKeys(KelvroVQGeneralSettings(), &G::VoltageWiring, &G::ModuleSOEEnabled),
                                SettingParameterKeys(KelvroVQRTReadingFlagSettings())})),
       SectionKeys(&W::Modules, SettingParameterKeys(KelvroVQModuleSettings())), SectionKeys(&W::Alarm, AlarmKeys()),
       SectionKeys(&W::NetModule, SettingParameterKeys(KelvroVQNetModuleSettings())), SectionKeys(&W::NetModule2, NetModule2Keys()),
       SectionKeys(&W::General, SettingParameterKeys(KelvroVQBaudrate2Settings()))});
  return keys;
}

// Per log: the header's keys, the byte counts, the timer switch, the track
// bar, the timer's dates and times, and the list of logged parameters. The
// byte counts, the track bar and the list follow from other blocks in the
// decoder, so they are plain rows.
const TParameterKeys<W> &DataLogKeys() {
  using DL = TKelvroVQDataLogs;
  static const TParameterKeys<W> keys = [] {
    TParameterKeys<DL> all;
    const auto append = [&all](const TParameterKeys<DL> &Part) { all.insert(all.end(), Part.begin(), Part.end()); };
    for (size_t k = 0; k < kKelvroVQDataLogs; ++k) {
      const QString log = QStringLiteral("Log%1_").arg(k + 1);
      const auto plain = [&log, k]<class T>(const char *Key, T TKelvroVQDataLog::*Field) {
        return TParameterKey<DL>(
            log + QLatin1String(Key), [k, Field](DL &d) { return TParameterRef(&(d[k].*Field)); },
            DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr))));
      };
      const TParameterKeys<DL> timer = SettingParameterKeys(KelvroVQDataLogTimerSettings(int(k)));
      append(SettingParameterKeys(KelvroVQDataLogHeaderSettings(int(k))));
      append({plain("BytesUsed", &TKelvroVQDataLog::BytesUsed),
              plain("BytesRemaining", &TKelvroVQDataLog::BytesRemaining)});
      append(KeyRun(timer, log + "LoggingTimer", log + "LoggingTimer"));
      append({plain("TrackBar", &TKelvroVQDataLog::TrackBar)});
      append(KeyRun(timer, log + "StartDate", log + "EndTime"));
      append({plain("DataLogSet", &TKelvroVQDataLog::DataLogSet)});
    }
    return SectionKeys(&W::DataLogs, all);
  }();
  return keys;
}

const TParameterKeys<W> &TouKeys() {
  static const TParameterKeys<W> keys = SectionKeys(&W::Tou, TouParameterKeys());
  return keys;
}

const TParameterKeys<W> &HolidayRuleKeys() {
  static const TParameterKeys<W> keys = SectionKeys(&W::Tou, TouHolidayRuleKeys());
  return keys;
}

// The table's rows in the file's order: the rated current comes before the sag trigger.
const TParameterKeys<W> &WaveformKeys() {
  static const TParameterKeys<W> keys = [] {
    const TParameterKeys<TKelvroVQWaveform> table = SettingParameterKeys(KelvroVQWaveformSettings());
    const auto run = [&table](const char *First, const char *Last) {
      return KeyRun(table, QString::fromLatin1(First), QString::fromLatin1(Last));
    };
    return SectionKeys(&W::Waveform,
                       JoinKeys<TKelvroVQWaveform>({run("DI111Wave", "RatedUWave"), run("RatedIWave", "RatedIWave"),
                                                    run("VSagEnabled", "VSwellValue"),
                                                    run("OverCurrentEnabled", "OverCurrentValue")}));
  }();
  return keys;
}

// The input sections: a run of keys per field, each run in the channel
// order ("DI111_Name" ... "DI324_Name", then the categories, ...).
template <class R, size_t N, class T>
TParameterKeys<TKelvroVQInputs> InputRun(std::array<R, N> TKelvroVQInputs::*Inputs, const QString &Prefix,
                                         const QStringList &Codes, const char *Suffix, T R::*Field,
                                         TParameterValue Default) {
  TParameterKeys<TKelvroVQInputs> keys;
  for (size_t k = 0; k < N; ++k)
    keys.emplace_back(
        Prefix + Codes[qsizetype(k)] + QLatin1String(Suffix),
        [Inputs, k, Field](TKelvroVQInputs &All) { return TParameterRef(&((All.*Inputs)[k].*Field)); }, Default);
  return keys;
}

const TParameterKeys<W> &PulseInputKeys() {
  using P = TKelvroVQPulseInput;
  static const TParameterKeys<W> keys = [] {
    QStringList codes;
    for (const TKelvroVQPulseChannel &channel : KelvroVQPulseChannels()) codes << channel.Code;
    const QString prefix = QStringLiteral("DI");
    constexpr auto pulse = &TKelvroVQInputs::Pulse;
    return SectionKeys(&W::Inputs, JoinKeys<TKelvroVQInputs>({InputRun(pulse, prefix, codes, "_Name", &P::Name, QString()),
                                                               InputRun(pulse, prefix, codes, "_Category", &P::Category, QString()),
                                                               InputRun(pulse, prefix, codes, "_Unit", &P::Unit, QString()),
                                                               InputRun(pulse, prefix, codes, "_Ratio", &P::Ratio, 1.0)}));
  }();
  return keys;
}

const TParameterKeys<W> &AnalogInputKeys() {
  using AI = TKelvroVQAnalogInput;
  static const TParameterKeys<W> keys = [] {
    QStringList codes;
    for (const TKelvroVQAnalogChannel &channel : KelvroVQAnalogChannels()) codes << channel.Code;
    const QString prefix = QStringLiteral("AI");
    constexpr auto analog = &TKelvroVQInputs::Analog;
    return SectionKeys(&W::Inputs, JoinKeys<TKelvroVQInputs>({InputRun(analog, prefix, codes, "_Name", &AI::Name, QString()),
                                                               InputRun(analog, prefix, codes, "_Category", &AI::Category, QString()),
                                                               InputRun(analog, prefix, codes, "_Unit", &AI::Unit, QString()),
                                                               InputRun(analog, prefix, codes, "_Ratio", &AI::Ratio, 1.0),
                                                               InputRun(analog, prefix, codes, "_Offset", &AI::Offset, 0.0)}));
  }();
  return keys;
}

// The file has Parity1 and Parity2 only where the meter has both parities.
bool HasParityKeys(const TKelvroVQFacts &Facts) { return !Facts.OldFirmware && Facts.Model != vqVQ; }

} // namespace

std::vector<TParameterSection<W>> TFormKelvroVQForm::ParameterSections() {
  std::vector<TParameterSection<W>> sections;
  for (const auto &[name, models] : {std::pair{kVQSection, OnlyModel(vqVQ)}, {kVQDSection, ~OnlyModel(vqVQ)}}) {
    sections.push_back({name, models, MeterKeysBeforeParities, {}, N::AnyKey});
    sections.push_back({name, models, ParityKeys, HasParityKeys, N::AnyKey, true});
    sections.push_back({name, models, MeterKeysAfterParities, {}, N::AnyKey});
  }
  for (const auto &[name, keys] : {std::pair{kVQDSection, &DataLogKeys}, {kVQTSection, &TouKeys},
                                   {kTouHolidayRuleSection, &HolidayRuleKeys}, {kVQFSection, &WaveformKeys},
                                   {kPulseInputSection, &PulseInputKeys}, {kAnalogInputSection, &AnalogInputKeys}})
    sections.push_back({name, kAllModels, keys, {}, N::Optional});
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
    *address = address->rightJustified(kAddressWidth, QLatin1Char(' '));
  }
  RefreshInputChannels();
  return found;
}
