// The VQ family's decoding of a block the base named and kept: the
// identity and firmware, the ratios and flags, and the settings mirror of
// the General, I/O module and alarm blocks and the single registers beside
// them; the logs' channel names follow the modules fitted; the metering
// blocks go into the logging arrays (KelvroVQLogDecoder.cpp). The base then
// hands the block on to the UI frame, also when decoding raised. A reply
// whose count does not match its block is no block and changes nothing.
#include "families/tou/TouTables.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "framework/IdentityReport.h"
#include "framework/RegisterWords.h"

namespace {
// The characters of the identity a mismatch report names: the model code and the two after it.
constexpr int kReportedIdentityCharacters = 4;

// The time-of-use block a VQ block is, or none.
std::optional<TTouBlock> TouBlockOf(TKelvroVQBlock Which) {
  using B = TKelvroVQBlock;
  using K = TTouBlockKind;
  const int day = int(Which) - int(B::DaySchedule1), year = int(Which) - int(B::HolidayYear1);
  if (day >= 0 && day < kKelvroVQDaySchedules) return TTouBlock{K::DaySchedule, day};
  if (year >= 0 && year < kKelvroVQHolidayYears) return TTouBlock{K::HolidayYear, year};
  switch (Which) {
  case B::DaylightSaving: return TTouBlock{K::DaylightSaving};
  case B::TouParameters: return TTouBlock{K::Parameters};
  case B::Seasons: return TTouBlock{K::Seasons};
  case B::Holidays1: return TTouBlock{K::Holidays1};
  case B::Holidays2: return TTouBlock{K::Holidays2};
  case B::TenYearHolidays: return TTouBlock{K::TenYearHolidays};
  case B::HolidayRuleDates: return TTouBlock{K::RuleDates};
  case B::HolidayRuleSchedules: return TTouBlock{K::RuleSchedules};
  default: return std::nullopt;
  }
}
} // namespace

void TFormKelvroVQForm::DecodeBlock(TKelvroVQBlock Which, const QVector<uint16_t> &Values) {
  using B = TKelvroVQBlock;
  if (const std::optional<TTouBlock> tou = TouBlockOf(Which)) {
    DecodeTouBlock(*tou, Values, Tou);
    if (Which == B::TouParameters) TouFaultWord = TouFaultWordText(Values[kTouFaultWord]);
    // The holiday page's "Make Holiday Settings(10 Year)" follows the enable word.
    if (Which == B::TenYearHolidays) HolidayRulesEnabled = Tou.HoliSetEnable;
    return;
  }
  switch (Which) {
  case B::Identity: DecodeIdentity(Values); break;
  case B::General: DecodeGeneral(Values); break;
  case B::Parity1: WordsToSettings(KelvroVQParity1Settings(), Values, General); break;
  case B::Parity2: WordsToSettings(KelvroVQParity2Settings(), Values, General); break;
  case B::Baudrate2: WordsToSettings(KelvroVQBaudrate2Settings(), Values, General); break;
  case B::RTReadingFlag:
    ReadingsArePrimary = Values[0] == 1;
    WordsToSettings(KelvroVQRTReadingFlagSettings(), Values, General);
    break;
  case B::Status: DecodeStatus(Values); break;
  case B::IOModules: DecodeModules(Values); break;
  case B::AlarmSettings: DecodeAlarm(Values); break;
  case B::WaveformTriggers: WordsToSettings(KelvroVQWaveformSettings(), Values, Waveform); break;
  case B::WaveformSamples: TakeWaveSamples(Values); break;
  case B::NetModule: WordsToSettings(KelvroVQNetModuleSettings(), Values, NetModule); break;
  case B::NetModule2Device: WordsToSettings(KelvroVQNetDeviceSettings(), Values, NetModule2); break;
  case B::NetModule2Password: WordsToSettings(KelvroVQNetPasswordSettings(), Values, NetModule2); break;
  case B::NetModule2Mail: WordsToSettings(KelvroVQNetMailSettings(), Values, NetModule2); break;
  case B::NetModule2Server: WordsToSettings(KelvroVQNetServerSettings(), Values, NetModule2); break;
  case B::DataLog1Header: DecodeDataLogHeader(0, Values); break;
  case B::DataLog2Header: DecodeDataLogHeader(1, Values); break;
  case B::DataLog3Header: DecodeDataLogHeader(2, Values); break;
  case B::DataLog1Registers: DecodeDataLogList(0, Values); break;
  case B::DataLog2Registers: DecodeDataLogList(1, Values); break;
  case B::DataLog3Registers: DecodeDataLogList(2, Values); break;
  case B::DataLog1Timer: DecodeDataLogTimer(0, Values); break;
  case B::DataLog2Timer: DecodeDataLogTimer(1, Values); break;
  case B::DataLog3Timer: DecodeDataLogTimer(2, Values); break;
  case B::MacAddress:
    MacAddressText = KelvroVQMacText(Values);
    MacLabelVisible = MacTextVisible = true;
    break;
  case B::RealTime: LogRealTime(Values); break;
  case B::DemandCurrents: LogDemandCurrents(Values); break;
  case B::Energy: LogEnergy(Values); break;
  case B::TouEnergy: LogTouEnergy(Values); break;
  case B::PulseCounters: LogPulseCounters(Values); break;
  case B::ModuleReadings: LogAnalogInputs(Values); break;
  case B::Thd: LogThd(Values); break;
  case B::VoltageHarmonics: LogVoltageHarmonics(Values); break;
  case B::CurrentHarmonics: LogCurrentHarmonics(Values); break;
  case B::VoltageHarmonics2: LogSecondHarmonics(lcVHS32, Values); break;
  case B::CurrentHarmonics2: LogSecondHarmonics(lcIHS32, Values); break;
  case B::PhaseAngles: DecodePhaseAngles(Values); break;
  // Kept for the sequence page, which draws from them when it is shown again.
  case B::SequenceComponents:
    for (size_t i = 0; i < SequenceComponents.size(); ++i) SequenceComponents[i] = int16_t(Values[qsizetype(i)]);
    SequenceValid = true;
    break;
  default: break;
  }
}

void TFormKelvroVQForm::DecodeIdentity(const QVector<uint16_t> &Values) {
  DeviceId = KelvroVQIdentityText(Values);
  FirmwareVersion = KelvroVQFirmwareVersion(DeviceId);
  OldFirmware = KelvroVQOldFirmware(FirmwareVersion);
  // Older firmware takes the second network-module page only over a serial line.
  NetModule2UpdateEnabled = !OldFirmware || !(Port && Port->IsNetwork);
  Baudrate2Enabled = KelvroVQFirmwareAtLeast(FirmwareVersion, kKelvroVQFirmware201);
  // A window minimised without its frame is marked without the message.
  ApplyIdentityVerdict(*this, ModelMismatch, KelvroVQModelAccepts(ModelIndex, KelvroVQModelCode(DeviceId)),
                       PrintableText(DeviceId.left(kReportedIdentityCharacters)), UIFrame != nullptr);
}

void TFormKelvroVQForm::DecodeGeneral(const QVector<uint16_t> &Values) {
  namespace W = KelvroVQGeneralWord;
  // A secondary of 0 would divide by zero: the ratio keeps its value.
  PtSecondary = Values[W::PT2] / 10.0;
  if (PtSecondary != 0) PtRatio = DWordAt(Values, W::PT1High) / 10.0 / PtSecondary;
  CtSecondary = Values[W::CT2];
  if (CtSecondary != 0) CtRatio = Values[W::CT1] / CtSecondary;
  MeterEnergyReadingType = Values[W::EnergyReadingType];
  LineLineWiring = Values[W::VoltageWiring] == kKelvroVQVoltageWiring2LL;

  WordsToSettings(KelvroVQGeneralSettings(), Values, General);
  DevicePassword = General.Password;
  // A network connection asks for the password instead of showing or saving it.
  if (Port && Port->IsNetwork) General.Password.clear();
}

void TFormKelvroVQForm::DecodeStatus(const QVector<uint16_t> &Values) {
  for (int slot = 0; slot < kKelvroVQSlots; ++slot)
    ModulePresent[size_t(slot)] = Values[kKelvroVQModuleWord] & (1u << slot);
  RefreshInputChannels();
}

void TFormKelvroVQForm::DecodeModules(const QVector<uint16_t> &Values) {
  namespace W = KelvroVQModuleWord;
  DiTypeMasks = {Values[W::M11], Values[W::M21], Values[W::M31], Values[W::M12], Values[W::M22], Values[W::M32]};
  // The analog-output type is the last word of modules 21 and 22, the
  // analog-input type the last of 31 and 32.
  ModuleAnalogTypes = {Values[W::M21 + 6], Values[W::M31 + 5], Values[W::M22 + 6], Values[W::M32 + 5]};
  WordsToSettings(KelvroVQModuleSettings(), Values, Modules);
  RefreshInputChannels();
}

void TFormKelvroVQForm::DecodeAlarm(const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroVQAlarmSettings(), Values, Alarm);
  const TKelvroVQContext context = Context();
  for (int r = 0; r < kKelvroVQAlarmRules; ++r) {
    TKelvroVQAlarmRule &rule = Alarm.Rules[size_t(r)];
    rule.TargetValue = KelvroVQ::AlarmItemToText(rule.Items, Values[KelvroVQAlarmWord::Rule(r) + 2], context);
  }
}

void TFormKelvroVQForm::DecodeDataLogHeader(int Log, const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroVQDataLogHeaderSettings(Log), Values, DataLogs);
  DataLogRegisterCount[size_t(Log)] = Values[0] >> 8;
  // The sector at which the log ends, counting the logs before it (the
  // pages read the headers in the order 1, 2, 3).
  const int sectors = Values[0] & 0xFF;
  DataLogs[size_t(Log)].TrackBar = Log == 0 ? sectors : sectors + DataLogs[size_t(Log - 1)].TrackBar;
  // The list block read next belongs to this log.
  DataLogListTarget = {};
  DataLogListTarget[size_t(Log)] = true;
  // The data-log page reads the headers in order: with log 3's the set-up is known.
  if (Log == kKelvroVQDataLogs - 1) DataLogSetupRead = true;
}

void TFormKelvroVQForm::DecodeDataLogList(int Log, const QVector<uint16_t> &Values) {
  // The entries go to the log the last header named (log 1 when none has).
  int target = 0;
  for (int n = 0; n < kKelvroVQDataLogs; ++n)
    if (DataLogListTarget[size_t(n)]) target = n;
  DataLogLists[size_t(Log)].clear();
  QStringList &list = DataLogLists[size_t(target)];
  for (const uint16_t word : Values) KelvroVQ::AddDataLogListEntry(list, word);
  DataLogs[size_t(Log)].DataLogSet = KelvroVQ::StringsToSemicolonText(DataLogLists[size_t(Log)]);
}

void TFormKelvroVQForm::DecodeDataLogTimer(int Log, const QVector<uint16_t> &Values) {
  WordsToSettings(KelvroVQDataLogTimerSettings(Log), Values, DataLogs);
  // A record holds at most 228 bytes, two per register.
  const int used = 2 * DataLogRegisterCount[size_t(Log)];
  DataLogBytesFree[size_t(Log)] = kKelvroVQDataLogRecordBytes - used;
  DataLogs[size_t(Log)].BytesUsed = QString::number(used);
  DataLogs[size_t(Log)].BytesRemaining = QString::number(DataLogBytesFree[size_t(Log)]);
}
