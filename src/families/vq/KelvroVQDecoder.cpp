// The VQ family's decoding of a block the base named and kept: the settings
// blocks as rows (framework/SettingsBlocks.h), each filling its section of
// the mirror from its settings table with the ratios, flags and types no
// table row says; the identity and firmware, the time-of-use blocks, the
// on-board data logs' set-up and what the pages keep; the logs' channel
// names follow the modules fitted; the metering blocks go into the logging
// arrays (KelvroVQLogDecoder.cpp). The base then hands the block on to the
// UI frame, also when decoding raised. A reply whose count does not match
// its block is no block and changes nothing.
#include "families/tou/TouTables.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "framework/IdentityReport.h"
#include "framework/RegisterWords.h"
#include "framework/SettingsBlocks.h"

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

// The characters of the identity a mismatch report names: the model code and the two after it.
constexpr int kReportedIdentityCharacters = 4;

void DeriveGeneralRatios(const QVector<uint16_t> &Values, W &Window) {
  namespace GW = KelvroVQGeneralWord;
  // A secondary of 0 would divide by zero: the ratio keeps its value.
  Window.PtSecondary = Values[GW::PT2] / 10.0;
  if (Window.PtSecondary != 0) Window.PtRatio = DWordAt(Values, GW::PT1High) / 10.0 / Window.PtSecondary;
  Window.CtSecondary = Values[GW::CT2];
  if (Window.CtSecondary != 0) Window.CtRatio = Values[GW::CT1] / Window.CtSecondary;
  Window.MeterEnergyReadingType = Values[GW::EnergyReadingType];
  Window.LineLineWiring = Values[GW::VoltageWiring] == kKelvroVQVoltageWiring2LL;
}

void DeriveReadingFlag(const QVector<uint16_t> &Values, W &Window) { Window.ReadingsArePrimary = Values[0] == 1; }

void DeriveModuleTypes(const QVector<uint16_t> &Values, W &Window) {
  namespace MW = KelvroVQModuleWord;
  Window.DiTypeMasks = {Values[MW::M11], Values[MW::M21], Values[MW::M31],
                        Values[MW::M12], Values[MW::M22], Values[MW::M32]};
  // The analog-output type is the last word of modules 21 and 22, the
  // analog-input type the last of 31 and 32.
  Window.ModuleAnalogTypes = {Values[MW::M21 + 6], Values[MW::M31 + 5], Values[MW::M22 + 6], Values[MW::M32 + 5]};
}

void FollowModuleChannels(const QVector<uint16_t> &, W &Window) { Window.RefreshInputChannels(); }

// Each rule's setpoint text follows its item.
void DeriveAlarmTargets(const QVector<uint16_t> &Values, W &Window) {
  const TKelvroVQContext context = Window.Context();
  for (int r = 0; r < kKelvroVQAlarmRules; ++r) {
    TKelvroVQAlarmRule &rule = Window.Alarm.Rules[size_t(r)];
    rule.TargetValue = KelvroVQ::AlarmItemToText(rule.Items, Values[KelvroVQAlarmWord::Rule(r) + 2], context);
  }
}

// The settings blocks: each fills its section from its table's rows, after
// Derive and before Then when given.
const TSettingsBlock<W, B> kVQSettingsBlocks[] = {
    {B::General, SectionRows<&W::General, KelvroVQGeneralSettings>, DeriveGeneralRatios},
    {B::Parity1, SectionRows<&W::General, KelvroVQParity1Settings>},
    {B::Parity2, SectionRows<&W::General, KelvroVQParity2Settings>},
    {B::Baudrate2, SectionRows<&W::General, KelvroVQBaudrate2Settings>},
    {B::RTReadingFlag, SectionRows<&W::General, KelvroVQRTReadingFlagSettings>, DeriveReadingFlag},
    {B::IOModules, SectionRows<&W::Modules, KelvroVQModuleSettings>, DeriveModuleTypes,
     FollowModuleChannels},
    {B::AlarmSettings, SectionRows<&W::Alarm, KelvroVQAlarmSettings>, nullptr, DeriveAlarmTargets},
    {B::WaveformTriggers, SectionRows<&W::Waveform, KelvroVQWaveformSettings>},
    {B::NetModule, SectionRows<&W::NetModule, KelvroVQNetModuleSettings>},
    {B::NetModule2Device, SectionRows<&W::NetModule2, KelvroVQNetDeviceSettings>},
    {B::NetModule2Password, SectionRows<&W::NetModule2, KelvroVQNetPasswordSettings>},
    {B::NetModule2Mail, SectionRows<&W::NetModule2, KelvroVQNetMailSettings>},
    {B::NetModule2Server, SectionRows<&W::NetModule2, KelvroVQNetServerSettings>},
};

} // namespace

void TFormKelvroVQForm::DecodeBlock(TKelvroVQBlock Which, const QVector<uint16_t> &Values) {
  // The time-of-use blocks through the shared tables, known by where the VQT's bases put them.
  const std::optional<TRegisterRead> read = Read(Which);
  if (const std::optional<TTouBlock> tou = read ? TouBlockAt(kTouBasesVQT, read->Start, read->Count) : std::nullopt) {
    DecodeTouBlock(*tou, Values, Tou);
    if (Which == B::TouParameters) TouFaultWord = TouFaultWordText(Values[kTouFaultWord]);
    // The holiday page's "Make Holiday Settings(10 Year)" follows the enable word.
    if (Which == B::TenYearHolidays) HolidayRulesEnabled = Tou.HoliSetEnable;
    return;
  }
  DecodeSettingsBlock(kVQSettingsBlocks, Which, Values, *this);
  switch (Which) {
  case B::Identity: DecodeIdentity(Values); break;
  // The password the General block carried is the meter's own.
  case B::General: KeepDevicePassword(General.Password); break;
  case B::Status: DecodeStatus(Values); break;
  case B::WaveformSamples: TakeWaveSamples(Values); break;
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
  case B::PhaseAngles: DecodePhaseAngles(Values); break;
  // Kept for the sequence page, which draws from them when it is shown again.
  case B::SequenceComponents:
    for (size_t i = 0; i < SequenceComponents.size(); ++i) SequenceComponents[i] = int16_t(Values[qsizetype(i)]);
    SequenceValid = true;
    break;
  default: break;
  }
  CaptureLogValues(Which, Values);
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

void TFormKelvroVQForm::DecodeStatus(const QVector<uint16_t> &Values) {
  for (int slot = 0; slot < kKelvroVQSlots; ++slot)
    ModulePresent[size_t(slot)] = Values[kKelvroVQModuleWord] & (1u << slot);
  RefreshInputChannels();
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
