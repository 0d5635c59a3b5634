// The VQ family's decoding of a block the base named and kept: the blocks
// as rows (framework/SettingsBlocks.h), each filling its section of the
// mirror from its settings table with the ratios, flags and types no table
// row says, or taking what no table says: the identity and firmware, the
// modules fitted, the on-board data logs' set-up, what the pages keep; the
// logs' channel names follow the modules fitted. The time-of-use blocks go
// through the shared tables, the metering blocks into the logging arrays
// (KelvroVQLogDecoder.cpp). The base then hands the block on to the UI
// frame, also when decoding raised. A reply whose count does not match its
// block is no block and changes nothing.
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

void DeriveIdentity(const QVector<uint16_t> &Values, W &Window) {
  Window.DeviceId = KelvroVQIdentityText(Values);
  Window.FirmwareVersion = KelvroVQFirmwareVersion(Window.DeviceId);
  Window.OldFirmware = KelvroVQOldFirmware(Window.FirmwareVersion);
  // Older firmware takes the second network-module page only over a serial line.
  Window.NetModule2UpdateEnabled = !Window.OldFirmware || !(Window.Port && Window.Port->IsNetwork);
  Window.Baudrate2Enabled = KelvroVQFirmwareAtLeast(Window.FirmwareVersion, kKelvroVQFirmware201);
  // A window minimised without its frame is marked without the message.
  ApplyIdentityVerdict(Window, Window.ModelMismatch,
                       KelvroVQModelAccepts(Window.ModelIndex, KelvroVQModelCode(Window.DeviceId)),
                       PrintableText(Window.DeviceId.left(kReportedIdentityCharacters)), Window.UIFrame != nullptr);
}

void DeriveModulesPresent(const QVector<uint16_t> &Values, W &Window) {
  for (int slot = 0; slot < kKelvroVQSlots; ++slot)
    Window.ModulePresent[size_t(slot)] = Values[kKelvroVQModuleWord] & (1u << slot);
}

void KeepMacAddress(const QVector<uint16_t> &Values, W &Window) {
  Window.MacAddressText = KelvroVQMacText(Values);
  Window.MacLabelVisible = Window.MacTextVisible = true;
}

// The set-up of on-board data log Log (0 to 2). After its header's rows:
// the register count, the sector at which the log ends counting the logs
// before it (the pages read the headers in the order 1, 2, 3), and the log
// the next list block fills; with log 3's header the set-up is known.
template <int Log> void FollowDataLogHeader(const QVector<uint16_t> &Values, W &Window) {
  Window.DataLogRegisterCount[size_t(Log)] = Values[0] >> 8;
  const int sectors = Values[0] & 0xFF;
  TKelvroVQDataLogs &logs = Window.DataLogs;
  logs[size_t(Log)].TrackBar = sectors + (Log == 0 ? 0 : logs[size_t(Log) - 1].TrackBar);
  Window.DataLogListTarget = {};
  Window.DataLogListTarget[size_t(Log)] = true;
  if (Log == kKelvroVQDataLogs - 1) Window.DataLogSetupRead = true;
}

// A list block: its entries go to the log the last header named (log 1
// when none has); log Log's DataLogSet follows its list.
template <int Log> void TakeDataLogList(const QVector<uint16_t> &Values, W &Window) {
  int target = 0;
  for (int n = 0; n < kKelvroVQDataLogs; ++n)
    if (Window.DataLogListTarget[size_t(n)]) target = n;
  Window.DataLogLists[size_t(Log)].clear();
  QStringList &list = Window.DataLogLists[size_t(target)];
  for (const uint16_t word : Values) KelvroVQ::AddDataLogListEntry(list, word);
  Window.DataLogs[size_t(Log)].DataLogSet = KelvroVQ::StringsToSemicolonText(Window.DataLogLists[size_t(Log)]);
}

// After the timer block's rows, the byte counts: a record holds at most
// 228 bytes, two per register.
template <int Log> void FollowDataLogTimer(const QVector<uint16_t> &, W &Window) {
  const int used = 2 * Window.DataLogRegisterCount[size_t(Log)];
  Window.DataLogBytesFree[size_t(Log)] = kKelvroVQDataLogRecordBytes - used;
  Window.DataLogs[size_t(Log)].BytesUsed = QString::number(used);
  Window.DataLogs[size_t(Log)].BytesRemaining = QString::number(Window.DataLogBytesFree[size_t(Log)]);
}

template <int Log> constexpr auto DataLogHeaderRows = SectionRecordRows<&W::DataLogs, KelvroVQDataLogHeaderSettings, Log>;
template <int Log> constexpr auto DataLogTimerRows = SectionRecordRows<&W::DataLogs, KelvroVQDataLogTimerSettings, Log>;

// The blocks: each fills its section from its table's rows, after Derive
// and before Then when given; a block without a table takes its steps only.
const TSettingsBlock<W, B> kVQSettingsBlocks[] = {
    {B::Identity, nullptr, DeriveIdentity},
    {B::General, SectionRows<&W::General, KelvroVQGeneralSettings>, DeriveGeneralRatios},
    {B::Parity1, SectionRows<&W::General, KelvroVQParity1Settings>},
    {B::Parity2, SectionRows<&W::General, KelvroVQParity2Settings>},
    {B::Baudrate2, SectionRows<&W::General, KelvroVQBaudrate2Settings>},
    {B::RTReadingFlag, SectionRows<&W::General, KelvroVQRTReadingFlagSettings>, DeriveReadingFlag},
    {B::IOModules, SectionRows<&W::Modules, KelvroVQModuleSettings>, DeriveModuleTypes,
     FollowModuleChannels},
    {B::Status, nullptr, DeriveModulesPresent, FollowModuleChannels},
    {B::AlarmSettings, SectionRows<&W::Alarm, KelvroVQAlarmSettings>, nullptr, DeriveAlarmTargets},
    {B::WaveformTriggers, SectionRows<&W::Waveform, KelvroVQWaveformSettings>},
    {B::NetModule, SectionRows<&W::NetModule, KelvroVQNetModuleSettings>},
    {B::MacAddress, nullptr, KeepMacAddress},
    {B::NetModule2Device, SectionRows<&W::NetModule2, KelvroVQNetDeviceSettings>},
    {B::NetModule2Password, SectionRows<&W::NetModule2, KelvroVQNetPasswordSettings>},
    {B::NetModule2Mail, SectionRows<&W::NetModule2, KelvroVQNetMailSettings>},
    {B::NetModule2Server, SectionRows<&W::NetModule2, KelvroVQNetServerSettings>},
    {B::DataLog1Header, DataLogHeaderRows<0>, nullptr, FollowDataLogHeader<0>},
    {B::DataLog2Header, DataLogHeaderRows<1>, nullptr, FollowDataLogHeader<1>},
    {B::DataLog3Header, DataLogHeaderRows<2>, nullptr, FollowDataLogHeader<2>},
    {B::DataLog1Registers, nullptr, TakeDataLogList<0>},
    {B::DataLog2Registers, nullptr, TakeDataLogList<1>},
    {B::DataLog3Registers, nullptr, TakeDataLogList<2>},
    {B::DataLog1Timer, DataLogTimerRows<0>, nullptr, FollowDataLogTimer<0>},
    {B::DataLog2Timer, DataLogTimerRows<1>, nullptr, FollowDataLogTimer<1>},
    {B::DataLog3Timer, DataLogTimerRows<2>, nullptr, FollowDataLogTimer<2>},
    // Kept for the phase-angle and sequence pages, which draw from them when shown again.
    {B::PhaseAngles, nullptr, KeepSignedWords<&W::PhaseAngles, &W::PhaseAnglesValid>},
    {B::SequenceComponents, nullptr, KeepSignedWords<&W::SequenceComponents, &W::SequenceValid>},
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
  // The password the General block carried is the meter's own.
  if (Which == B::General) KeepDevicePassword(General.Password);
  if (Which == B::WaveformSamples) TakeWaveSamples(Values);
  CaptureLogValues(Which, Values);
}
