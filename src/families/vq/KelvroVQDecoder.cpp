// The VQ family's decoding of a block the base named and kept: the blocks
// as rows (framework/SettingsBlocks.h), each filling its section of the
// mirror from its settings table, the window's fields its words set (the
// identity and its verdict, flags, module types, the modules fitted, the
// MAC address) as rows of their own, the steps no row says beside them:
// the ratios, the firmware, the alarm targets, the on-board data logs'
// set-up; the logs' channel names follow the modules fitted. The
// time-of-use blocks go through the shared tables (TouTables.h), the
// metering blocks into the logging arrays (KelvroVQLogDecoder.cpp). The
// base then hands the block on to the UI frame, also when decoding raised.
// A reply whose count does not match its block is no block and changes nothing.
#include "families/tou/TouTables.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/KelvroVQSettingsFormat.h"
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "framework/RegisterWords.h"
#include "framework/SettingsBlocks.h"

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
namespace GW = KelvroVQGeneralWord;
namespace MW = KelvroVQModuleWord;

// The ratios (a secondary of 0 keeps its ratio) and the voltage wiring.
void DeriveGeneralWiring(const QVector<uint16_t> &Values, W &Window) {
  Window.SetRatios(Values, kKelvroVQRatioWords);
  Window.LineLineWiring = Values[GW::VoltageWiring] == kKelvroVQVoltageWiring2LL;
}

// Each rule's setpoint text follows its item.
void DeriveAlarmTargets(const QVector<uint16_t> &Values, W &Window) {
  const TKelvroVQContext context = Window.Context();
  for (int r = 0; r < kKelvroVQAlarmRules; ++r) {
    TKelvroVQAlarmRule &rule = Window.Alarm.Rules[size_t(r)];
    rule.TargetValue = KelvroVQ::AlarmItemToText(rule.Items, Values[KelvroVQAlarmWord::Rule(r) + 2], context);
  }
}

// What the firmware of the identity just read opens.
void DeriveFirmware(const QVector<uint16_t> &, W &Window) {
  Window.FirmwareVersion = KelvroVQFirmwareVersion(Window.DeviceId);
  Window.OldFirmware = KelvroVQOldFirmware(Window.FirmwareVersion);
  // Older firmware takes the second network-module page only over a serial line.
  Window.NetModule2UpdateEnabled = !Window.OldFirmware || !(Window.Port && Window.Port->IsNetwork);
  Window.Baudrate2Enabled = KelvroVQFirmwareAtLeast(Window.FirmwareVersion, kKelvroVQFirmware201);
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
  Window.DataLogListTarget = Log;
  if (Log == kKelvroVQDataLogs - 1) Window.DataLogSetupRead = true;
}

// A list block: its entries go to the log the last header named (log 1
// when none has); log Log's DataLogSet follows its list, and the log keeps
// the words to send back while its DataLogSet shows them.
template <int Log> void TakeDataLogList(const QVector<uint16_t> &Values, W &Window) {
  Window.DataLogLists[size_t(Log)].clear();
  Window.DataLogLists[size_t(Window.DataLogListTarget)] += KelvroVQ::DataLogListEntries(Values);
  TKelvroVQDataLog &log = Window.DataLogs[size_t(Log)];
  log.DataLogSet = KelvroVQ::StringsToSemicolonText(Window.DataLogLists[size_t(Log)]);
  log.ListRead = Values;
}

// After the timer block's rows, the start and end that hold no date, kept
// to go back as they came and shown at the zero date and their time of day
// (or midnight), and the byte counts of the registers the header
// read before it counts (its Registers): a record holds at most 228 bytes,
// two per register. Not the working count, which a set-up page on show
// takes from the list it shows: the counts read would then follow which
// page showed while the blocks came.
template <int Log> void FollowDataLogTimer(const QVector<uint16_t> &Values, W &Window) {
  TKelvroVQDataLog &timer = Window.DataLogs[size_t(Log)];
  timer.UnsetStart = KelvroVQUnsetPoint(Values.mid(1, 3));
  timer.UnsetEnd = KelvroVQUnsetPoint(Values.mid(4, 3));
  if (timer.UnsetStart.Held) timer.StartTime = KelvroVQUnsetTime(timer.UnsetStart);
  if (timer.UnsetEnd.Held) timer.EndTime = KelvroVQUnsetTime(timer.UnsetEnd);
  const int used = 2 * timer.Registers.toInt();
  Window.DataLogBytesFree[size_t(Log)] = kKelvroVQDataLogRecordBytes - used;
  Window.DataLogs[size_t(Log)].BytesUsed = QString::number(used);
  Window.DataLogs[size_t(Log)].BytesRemaining = QString::number(Window.DataLogBytesFree[size_t(Log)]);
}

// The blocks: each fills its section from its table's rows, after Derive
// and before Then when given; a block without a table takes its steps only.
// The fields the words set follow as rows of their own, in table order.
const TSettingsBlock<W, B> kVQSettingsBlocks[] = {
    // The identity: the model code against the window's model, the type code
    // reported its first four characters (the model code and the two after it).
    {B::Identity, nullptr, BlockField<&W::DeviceId, KelvroVQIdentityText>, DeriveFirmware},
    {B::Identity, nullptr, IdentityVerdictOf<&W::DeviceId, KelvroVQModelAccepts, 4, KelvroVQModelCode>},
    {B::General, nullptr, WordField<&W::MeterEnergyReadingType, GW::EnergyReadingType>},
    {B::General, SectionRows<&W::General, KelvroVQGeneralSettings>, DeriveGeneralWiring},
    {B::Parity1, SectionRows<&W::General, KelvroVQParity1Settings>},
    {B::Parity2, SectionRows<&W::General, KelvroVQParity2Settings>},
    {B::Baudrate2, SectionRows<&W::General, KelvroVQBaudrate2Settings>},
    {B::RTReadingFlag, SectionRows<&W::General, KelvroVQRTReadingFlagSettings>,
     WordField<&W::ReadingsArePrimary, 0, WordIs<1>>},
    // The DI type masks of the modules; the analog-output type is the last
    // word of modules 21 and 22, the analog-input type the last of 31 and 32.
    {B::IOModules, nullptr, WordsField<&W::DiTypeMasks, MW::M11, MW::M21, MW::M31, MW::M12, MW::M22, MW::M32>},
    {B::IOModules, nullptr, WordsField<&W::ModuleAnalogTypes, MW::M21 + 6, MW::M31 + 5, MW::M22 + 6, MW::M32 + 5>},
    {B::IOModules, SectionRows<&W::Modules, KelvroVQModuleSettings>, nullptr, WindowStep<&W::RefreshInputChannels>},
    {B::Status, nullptr, BitsField<&W::ModulePresent, kKelvroVQModuleWord>, WindowStep<&W::RefreshInputChannels>},
    {B::AlarmSettings, SectionRows<&W::Alarm, KelvroVQAlarmSettings>, nullptr, DeriveAlarmTargets},
    {B::WaveformTriggers, SectionRows<&W::Waveform, KelvroVQWaveformSettings>},
    {B::NetModule, SectionRows<&W::NetModule, KelvroVQNetModuleSettings>},
    {B::MacAddress, nullptr, BlockField<&W::MacAddressText, KelvroVQMacText>, FieldSet<&W::MacLabelVisible, true>},
    {B::MacAddress, nullptr, FieldSet<&W::MacTextVisible, true>},
    {B::NetModule2Device, SectionRows<&W::NetModule2, KelvroVQNetDeviceSettings>},
    {B::NetModule2Password, SectionRows<&W::NetModule2, KelvroVQNetPasswordSettings>},
    {B::NetModule2Mail, SectionRows<&W::NetModule2, KelvroVQNetMailSettings>},
    {B::NetModule2Server, SectionRows<&W::NetModule2, KelvroVQNetServerSettings>},
    {B::DataLog1Header, SectionRecordRows<&W::DataLogs, KelvroVQDataLogHeaderSettings, 0>, nullptr,
     FollowDataLogHeader<0>},
    {B::DataLog2Header, SectionRecordRows<&W::DataLogs, KelvroVQDataLogHeaderSettings, 1>, nullptr,
     FollowDataLogHeader<1>},
    {B::DataLog3Header, SectionRecordRows<&W::DataLogs, KelvroVQDataLogHeaderSettings, 2>, nullptr,
     FollowDataLogHeader<2>},
    {B::DataLog1Registers, nullptr, TakeDataLogList<0>},
    {B::DataLog2Registers, nullptr, TakeDataLogList<1>},
    {B::DataLog3Registers, nullptr, TakeDataLogList<2>},
    {B::DataLog1Timer, SectionRecordRows<&W::DataLogs, KelvroVQDataLogTimerSettings, 0>, nullptr,
     FollowDataLogTimer<0>},
    {B::DataLog2Timer, SectionRecordRows<&W::DataLogs, KelvroVQDataLogTimerSettings, 1>, nullptr,
     FollowDataLogTimer<1>},
    {B::DataLog3Timer, SectionRecordRows<&W::DataLogs, KelvroVQDataLogTimerSettings, 2>, nullptr,
     FollowDataLogTimer<2>},
    // Kept for the phase-angle and sequence pages, which draw from them when shown again.
    {B::PhaseAngles, nullptr, KeepSignedWords<&W::PhaseAngles, &W::PhaseAnglesValid>},
    {B::SequenceComponents, nullptr, KeepSignedWords<&W::SequenceComponents, &W::SequenceValid>},
    // A sample page of the waveform retrieval in progress.
    {B::WaveformSamples, nullptr, WindowStep<&W::TakeWaveSamples>},
};

} // namespace

void TFormKelvroVQForm::DecodeBlock(TKelvroVQBlock Which, const QVector<uint16_t> &Values) {
  // The time-of-use blocks through the shared tables.
  if (DecodeTouBlockOf(kKelvroVQTou, Which, Values, Tou, TouFaultWord, HolidayRulesEnabled)) return;
  DecodeSettingsBlock(kVQSettingsBlocks, Which, Values, *this);
  // The password the General block carried is the meter's own.
  if (Which == B::General) KeepDevicePassword(General.Password);
  CaptureLogValues(Which, Values);
}
