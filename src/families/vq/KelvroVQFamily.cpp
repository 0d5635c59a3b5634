// The VQ family declared for the bases (framework/FamilyLogic.h): its pages
// in the order of their trees, each with its models, the reads in turn while
// it shows and the reads when it opens; the reads when polling starts
// (identity first, then the General block, the reading flag, the module
// status and the module block, which the values are scaled by and the
// inputs named by) and of a logging cycle.
// The firmware gates are the map's (KelvroVQRegisters.cpp): a page lists
// every block it may read and reads those the meter's firmware has. The
// clock has two layouts by firmware, a row each. A page row without a class
// is a page not built yet: its node stays in the tree and opens nothing.
// What a block does on the frame whatever page shows is a frame-effect row:
// the identity reshapes the tree ("Net Module 2" from "2.01", its row's
// MinFirmware), the General block the wiring layout, the time-of-use
// parameters report their fault word, the status block the module groups.
// The section rows are in KelvroVQWriters.cpp (their layouts follow the
// firmware), the parameter file's in KelvroVQParameters.cpp.
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_Alarm.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/KelvroVQTariffEnergy.h"
#include "families/vq/frmYQ_AnalogInputSettings.h"
#include "families/vq/frmYQ_Base.h"
#include "families/vq/frmYQ_BaseSettings.h"
#include "families/vq/frmYQ_Energy.h"
#include "families/vq/frmYQ_IOModules.h"
#include "families/vq/frmYQ_AlarmSettings.h"
#include "families/vq/frmYQ_IOModulesSettings.h"
#include "families/vq/frmYQ_MaxMin.h"
#include "families/vq/frmYQ_MeterInfo.h"
#include "families/vq/frmYQ_NetModuleSettings.h"
#include "families/vq/frmYQ_PhaseAngle.h"
#include "families/vq/frmYQ_PhaseSequence.h"
#include "families/vq/frmYQ_PulseInputSettings.h"
#include "families/vq/frmYQ_SOE.h"
#include "families/vq/frmYQ_SystemStatus.h"
#include "families/vq/frmYQ_THD.h"
#include "families/vq/frmYQD_DataLog.h"
#include "families/vq/frmYQD_DataLogSettings.h"
#include "families/vq/frmYQF_EventLog.h"
#include "families/vq/frmYQF_Waveform.h"
#include "families/vq/frmYQF_WaveSettings.h"
#include "families/vq/frmYQT_TOUHolidaySettings.h"
#include "families/tou/TouFaultEffect.h"
#include "families/tou/frmSumTimeEnergy.h"
#include "families/tou/frmUltimoTimeEnergy.h"
#include "families/vq/frmYQT_TOUSettings.h"
#include "framework/FamilyUI.h"
#include "framework/FrameEffects.h"
#include "framework/PageRowHelpers.h"
#include "framework/RegisterWords.h"
#include "framework/SectionRowKinds.h"
#include "platform/Dialogs.h"

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using A = TRouteAction;
using C = TKelvroVQCommand;
namespace P = KelvroVQPage;
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;
constexpr TModelSet kVQT = OnlyModel(vqVQT);
constexpr TModelSet kVQF = OnlyModel(vqVQF);
constexpr TModelSet kVQ = OnlyModel(vqVQ);
constexpr TModelSet kDataLogModels = OnlyModel(vqVQD) | kVQT | kVQF;

} // namespace

const W::TFamily &TFormKelvroVQForm::Family() {
  // Built once with the declaration: the bases ask for it on every reply and cycle.
  static const QVector<TBlockRoute<B>> ioModuleRoutes{
      {B::ModuleReadings, A::ShowRegisters},
      {B::PulseCounters, A::ShowRegisters},
      BitRoute(B::Relays, PageBits(&TFrameYQ_IOModules::ShowCoils)),
      BitRoute(B::DigitalInputs, PageBits(&TFrameYQ_IOModules::ShowDiscreteInputs))};
  static const TFamily family{
      .Map = KelvroVQMap(),
      .Pages =
          {
              PageRow<B>(P::Base, Readings, SKelvroVQNodeRealTimeMetering, kAllModels,
                         {B::RealTime, B::DemandCurrents, B::ModuleReadings}, {B::General, B::RTReadingFlag},
                         NewPage<TFrameYQ_Base>,
                         {{B::RealTime, A::ShowReadouts}, {B::DemandCurrents, A::ShowReadouts},
                          {B::ModuleReadings, A::ShowReadouts}}),
              // The module block gives the inputs' types, and so the channel
              // records whose inputs the pulse list shows.
              PageRow<B>(P::Energy, Readings, NodePaths::Path({SKelvroVQNodeEnergy, SKelvroVQNodeRealTime}), kAllModels,
                         {B::Energy, B::PulseCounters}, {B::General, B::IOModules}, NewPage<TFrameYQ_Energy>,
                         {{B::Energy, A::ShowReadouts}, {B::PulseCounters, A::ShowRegisters}}),
              // The tariff energies, then the demands of Sharp to Valley and of Normal and Total.
              RoutingRotation(PageRow<B>(P::SumTimeEnergy, Readings,
                                         NodePaths::Path({SKelvroVQNodeEnergy, SKelvroVQNodeCurrentMonthTou}), kVQT,
                                         {B::TouEnergy, B::TouEnergySums1, B::TouEnergySums2}, {},
                                         NewTariffEnergyPage<TFrameYQT_SumTimeEnergy, KelvroVQTariffEnergy>)),
              RoutingRotation(PageRow<B>(P::UltimoTimeEnergy, Readings,
                                         NodePaths::Path({SKelvroVQNodeEnergy, SKelvroVQNodePriorMonthTou}), kVQT,
                                         {B::TouLastMonthEnergy}, {},
                                         NewTariffEnergyPage<TFrameYQT_UltimoTimeEnergy, KelvroVQTariffEnergy>)),
              PageRow<B>(P::ThdTotal, Readings, NodePaths::Path({SKelvroVQNodeHarmonics, SKelvroVQNodeThd}), kAllModels,
                         {B::Thd, B::VoltageHarmonics, B::CurrentHarmonics}, {}, NewPage<TFrameYQ_THD_total>,
                         {{B::Thd, A::ShowReadouts}, {B::VoltageHarmonics, A::ShowReadouts},
                          {B::CurrentHarmonics, A::ShowReadouts}}),
              RoutingRotation(PageRow<B>(P::ThdV, Readings,
                                         NodePaths::Path({SKelvroVQNodeHarmonics, SKelvroVQNodeVoltageSpectrum}),
                                         kAllModels, {B::VoltageHarmonics, B::VoltageHarmonics2}, {},
                                         NewPage<TFrameYQ_THD_V>)),
              RoutingRotation(PageRow<B>(P::ThdI, Readings,
                                         NodePaths::Path({SKelvroVQNodeHarmonics, SKelvroVQNodeCurrentSpectrum}),
                                         kAllModels, {B::CurrentHarmonics, B::CurrentHarmonics2}, {},
                                         NewPage<TFrameYQ_THD_I>)),
              PageRow<B>(P::PhaseSequence, Readings, SKelvroVQNodeSequence, kAllModels,
                         {B::PhaseSequence, B::SequenceComponents}, {}, NewPage<TFrameYQ_PhaseSequence>,
                         {{B::PhaseSequence, A::ShowReadouts}, {B::SequenceComponents, A::ShowRegisters}}),
              PageRow<B>(P::PhaseAngle, Readings, SKelvroVQNodePhaseAngles, kAllModels, {B::PhaseAngles}, {},
                         NewPage<TFrameYQ_PhaseAngle>, {{B::PhaseAngles, A::ShowRegisters}}),
              PageRow<B>(P::IOModules1, Readings, SKelvroVQNodeIOModules1, kAllModels,
                         {B::Relays, B::DigitalInputs, B::ModuleReadings, B::PulseCounters}, {B::Status, B::IOModules},
                         NewPage<TFrameYQ_IOModules1>, ioModuleRoutes),
              PageRow<B>(P::IOModules2, Readings, SKelvroVQNodeIOModules2, kAllModels,
                         {B::Relays, B::DigitalInputs, B::ModuleReadings, B::PulseCounters}, {B::Status, B::IOModules},
                         NewPage<TFrameYQ_IOModules2>, ioModuleRoutes),
              // The log pages show each block they read in turn.
              RoutingRotation(PageRow<B>(P::MaxMin, Readings, SKelvroVQNodeMaxMin, kAllModels,
                                         {B::Maxima1, B::Maxima2, B::Minima1, B::Minima2, B::MaxMinDemand}, {},
                                         NewPage<TFrameYQ_MaxMin>)),
              RoutingRotation(PageRow<B>(P::SOE, Readings, SKelvroVQNodeSOELog, kAllModels,
                                         {B::Status, B::SOELog1, B::SOELog2}, {}, NewPage<TFrameYQ_SOE>)),
              RoutingRotation(PageRow<B>(P::Alarm, Readings, SKelvroVQNodeAlarmLog, kAllModels,
                                         {B::Status, B::AlarmLog1, B::AlarmLog2}, {}, NewPage<TFrameYQ_Alarm>)),
              // The newest record number in turn; the headers, sample pages and
              // event windows the pages ask for come back to them.
              RoutingRotation(PageRow<B>(P::Waveform, Readings, SKelvroVQNodeWaveformLog, kVQF, {B::WaveformCount},
                                         {}, NewPage<TFrameYQF_Waveform>),
                              {B::WaveformHeader, B::WaveformSamples}),
              RoutingRotation(PageRow<B>(P::EventLog, Readings, SKelvroVQNodeEventLog, kVQF, {B::EventCount}, {},
                                         NewPage<TFrameYQF_EventLog>),
                              {B::EventWindow}),
              // The window header and the logs' status in turn, and the windows its reads ask for.
              RoutingRotation(PageRow<B>(P::DataLog, Readings, SKelvroVQNodeDataLog, kDataLogModels,
                                         {B::DataLogStatus, B::DataLog1Status, B::DataLog2Status, B::DataLog3Status},
                                         // The module block gives the analog outputs' units (mA or V).
                                         {B::General, B::IOModules, B::DataLog1Header, B::DataLog1Registers,
                                          B::DataLog2Header, B::DataLog2Registers, B::DataLog3Header,
                                          B::DataLog3Registers},
                                         NewPage<TFrameYQD_DataLog>),
                              {B::DataLogWindow}),
              // One of the two clock blocks, by firmware and model.
              RoutingRotation(PageRow<B>(P::SystemStatus, Readings, SKelvroVQNodeSystemStatus, kAllModels,
                                         {B::ClockWithWeekday, B::Clock, B::Status, B::SystemFlag}, {},
                                         NewPage<TFrameYQ_SystemStatus>)),
              RoutingRotation(PageRow<B>(P::MeterInfo, Readings, SKelvroVQNodeDeviceInformation, kAllModels,
                                         {B::Identity, B::MeterInfo1, B::MeterInfo2}, {B::MeterInfo3},
                                         NewPage<TFrameYQ_MeterInfo>),
                              {B::MeterInfo3}),
              // The settings pages load each block they read as it comes. The
              // parities and the second port by model and firmware (the map's gates).
              RoutingOpenReads(PageRow<B>(P::GeneralSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionGeneral}),
                                          kVQ | OnlyModel(vqVQD), {},
                                          {B::Parity1, B::Parity2, B::General, B::RTReadingFlag, B::Baudrate2},
                                          NewYQGeneralSettingsPage)),
              RoutingOpenReads(PageRow<B>(P::GeneralSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionGeneral}),
                                          kVQT | kVQF, {},
                                          {B::Parity1, B::General, B::RTReadingFlag, B::Baudrate2, B::Parity2},
                                          NewYQGeneralSettingsPage)),
              RoutingOpenReads(PageRow<B>(P::IOModules1Settings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionIOModules1}),
                                          kAllModels, {}, {B::IOModules}, NewPage<TFrameYQ_IOModules1Settings>)),
              RoutingOpenReads(PageRow<B>(P::IOModules2Settings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionIOModules2}),
                                          kAllModels, {}, {B::IOModules}, NewPage<TFrameYQ_IOModules2Settings>)),
              RoutingOpenReads(PageRow<B>(P::AlarmSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionAlarm}),
                                          kAllModels, {}, {B::AlarmSettings}, NewPage<TFrameYQ_AlarmSettings>)),
              RoutingOpenReads(PageRow<B>(P::WaveSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionWaveform}), kVQF,
                                          {}, {B::WaveformTriggers}, NewPage<TFrameYQF_WaveSettings>)),
              // The MAC address is read at address 254, as the map says, from "2.01" on a network.
              RoutingOpenReads(PageRow<B>(P::NetModuleSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionNetModule}),
                                          kAllModels, {}, {B::NetModule, B::MacAddress},
                                          NewPage<TFrameYQ_NetModuleSettings>)),
              // Listed from "2.01"; its node follows the identity's firmware.
              RoutingOpenReads(PageRow<B>(P::NetModuleSettings2, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionNetModule2}),
                                          kAllModels, {},
                                          {B::NetModule2Device, B::NetModule2Password, B::NetModule2Mail,
                                           B::NetModule2Server},
                                          NewPage<TFrameYQ_NetModuleSettings2>))
                  .FromFirmware(kKelvroVQFirmware201),
              // A log's sector positions follow from the logs before it: their headers are read first.
              RoutingOpenReads(PageRow<B>(P::DataLog1Settings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionDataLog.arg(1)}),
                                          kDataLogModels, {}, {B::DataLog1Header, B::DataLog1Registers, B::DataLog1Timer},
                                          NewPage<TFrameYQD_DataLog1Settings>)),
              RoutingOpenReads(PageRow<B>(P::DataLog2Settings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionDataLog.arg(2)}),
                                          kDataLogModels, {},
                                          {B::DataLog1Header, B::DataLog2Header, B::DataLog2Registers, B::DataLog2Timer},
                                          NewPage<TFrameYQD_DataLog2Settings>)),
              RoutingOpenReads(PageRow<B>(P::DataLog3Settings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionDataLog.arg(3)}),
                                          kDataLogModels, {},
                                          {B::DataLog1Header, B::DataLog2Header, B::DataLog3Header,
                                           B::DataLog3Registers, B::DataLog3Timer},
                                          NewPage<TFrameYQD_DataLog3Settings>)),
              // The page shows each programme block as it comes (the identity block is no route).
              RoutingOpenReads(PageRow<B>(P::TOUSettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionTou}), kVQT, {},
                                          QVector<B>{B::MeterInfo3, B::DaylightSaving, B::TouParameters, B::Seasons} +
                                              ConsecutiveBlocks(B::DaySchedule1, kKelvroVQDaySchedules) +
                                              QVector<B>{B::Holidays1, B::Holidays2},
                                          NewPage<TFrameYQT_TOUSettings>),
                               A::LoadFromData, {B::MeterInfo3}),
              RoutingOpenReads(PageRow<B>(P::TOUHolidaySettings, Settings,
                                          NodePaths::Path({SKelvroVQNodePowerMeter, SKelvroVQSectionTenYearsHoliday}),
                                          kVQT, {},
                                          QVector<B>{B::TenYearHolidays} +
                                              ConsecutiveBlocks(B::HolidayYear1, kKelvroVQHolidayYears) +
                                              QVector<B>{B::HolidayRuleDates, B::HolidayRuleSchedules},
                                          NewPage<TFrameYQT_TOUHolidaySettings>)),
              // The module block gives the inputs' types, the status block the modules fitted.
              RoutingOpenReads(PageRow<B>(P::PulseInputSettings, Settings, SKelvroVQNodePulseInput, kAllModels, {},
                                          {B::IOModules}, NewPage<TFrameYQ_PulseInputSettings>),
                               A::ShowRegisters),
              RoutingOpenReads(PageRow<B>(P::AnalogInputSettings, Settings, SKelvroVQNodeAnalogInput, kAllModels, {},
                                          {B::Status}, NewPage<TFrameYQ_AnalogInputSettings>),
                               A::ShowRegisters),
          },
      // The module block gives the inputs' types: with the status block's
      // modules fitted they name the pulse and analog channels the pages and
      // the input logs show, before any page that reads it is opened.
      .ConnectReads = {B::Identity, B::General, B::RTReadingFlag, B::Status, B::IOModules},
      // The map gates them by model (0x7200 on a VQT, the second harmonic blocks
      // not on a VQ) and firmware (0x4600 from "1.40"). VHS32+IHS32 is never
      // consulted: the second harmonic blocks come with VHS+IHS.
      .Logging =
          {
              {B::RealTime, {liRealTime, liDemand}},
              {B::DemandCurrents, {liRealTime, liDemand}},
              {B::Energy, {liEnergy}},
              {B::TouEnergy, {liEnergyTou}},
              {B::PulseCounters, {liPulseInput, liCounter}},
              {B::ModuleReadings, {liAnalogInput}},
              {B::Thd, {liTHD}},
              // The harmonic blocks carry the odd/even THD, crest and K factors of the THD log too.
              {B::VoltageHarmonics, {liTHD, liSpectrum}},
              {B::CurrentHarmonics, {liTHD, liSpectrum}},
              {B::VoltageHarmonics2, {liSpectrum}},
              {B::CurrentHarmonics2, {liSpectrum}},
              {B::PhaseAngles, {liPhaseAngle}},
          },
      .Clock = {{.Block = B::ClockWithWeekday, .Question = SKelvroVQConfirmSetClock, .When = KelvroVQWeekdayClock,
                 .Layout = TClockLayout::WeekdayWords, .ReadBack = true},
                {.Block = B::Clock, .Question = SKelvroVQConfirmSetClock, .When = KelvroVQOldClock,
                 .Layout = TClockLayout::Words, .ReadBack = true}},
      .Sections = TFormKelvroVQForm::SectionWrites(),
      // Then the tariff pages' Clear buttons.
      .Commands = JoinedRows<TCommandRow>(
          {
              {int(C::ResetDemand), kAllModels, SKelvroVQConfirmResetDemand, SCaptionConfirm,
               WriteRegistersText(kKelvroVQResetDemandRegister, {kKelvroVQCommandValue})},
              {int(C::ResetEnergy), kAllModels, SKelvroVQConfirmResetEnergy, SCaptionConfirm,
               WriteRegistersText(kKelvroVQResetEnergyRegister, {kKelvroVQCommandValue})},
              {int(C::ResetRunTime), kAllModels, SKelvroVQConfirmResetRunTime, SCaptionConfirm,
               WriteRegistersText(kKelvroVQResetRunTimeRegister, {kKelvroVQCommandValue})},
              {int(C::RestartNetModule), kAllModels, SKelvroVQConfirmRestartNetModule, SCaptionConfirm,
               WriteRegistersText(kKelvroVQRestartNetModuleRegister, {kKelvroVQCommandValue})},
              // The pages ask their own question, naming the module whose number follows the head.
              {.Command = int(C::ResetDICounters),
               .Models = kAllModels,
               .Request = WriteRegistersHead(kKelvroVQResetDICountersRegister, 1),
               .CallerWords = 1},
              {int(C::ResetMaxMin), kAllModels, SKelvroVQConfirmResetMaxMin, SCaptionConfirm,
               WriteRegistersText(kKelvroVQClearMaxMinRegister, {kKelvroVQClearMaxMinValue})},
              // The status read back: the new-record flag and the pointers follow the flags cleared.
              {.Command = int(C::ResetAlarmFlags),
               .Models = kAllModels,
               .Question = SKelvroVQConfirmResetAlarmLog,
               .Caption = SCaptionConfirm,
               .Request = WriteRegistersText(kKelvroVQAlarmFlagsRegister,
                                             QVector<uint16_t>(kKelvroVQAlarmFlagsCount, 0)),
               .ReadBacks = {int(B::Status)}},
              {int(C::CaptureWaveform), kVQF, SKelvroVQConfirmCaptureWaveform, SCaptionConfirm,
               WriteRegistersText(kKelvroVQWaveCaptureRegister, {kKelvroVQWaveCaptureValue})},
              {int(C::ClearWaveforms), kVQF, SKelvroVQConfirmClearWaveforms, SCaptionConfirm,
               WriteRegistersText(kKelvroVQClearWaveforms, {kKelvroVQClearLogValue})},
              {int(C::ClearEvents), kVQF, SKelvroVQConfirmClearEvents, SCaptionConfirm,
               WriteRegistersText(kKelvroVQClearEvents, {kKelvroVQClearLogValue})},
              TFrameYQT_TOUSettings::RestoreCommand(),
          },
          TariffClearRows(KelvroVQTariffEnergy().ResetRegisters, int(B::TouEnergySums1), kVQT)),
      // The Energy page's nine counters, Ep_imp to Es (the page asks the
      // value: its scale follows the energy reading type), then the tariff pages'.
      .Presets = JoinedRows<TEnergyPreset<B>>(
          {{.Block = B::Energy, .Counters = 9, .Question = {}, .Models = kAllModels}},
          TariffPresetRows(int(P::SumTimeEnergy), B::TouEnergy, int(P::UltimoTimeEnergy), B::TouLastMonthEnergy, kVQT)),
      // The General page's dialog: the new password alone at 0x1000 (TFormKelvroVQForm::WriteNewPassword),
      // four digits at most.
      .Password = {{B::General, RuledPasswordWords(KelvroVQGeneralSettings, &TKelvroVQGeneral::Password,
                                                   {SKelvroVQCaptionPassword, 0, 9999})}},
      .Parameters = TFormKelvroVQForm::ParameterSections(),
      .TemplateName = SKelvroVQTemplate,
      .DesignCaption = SKelvroVQDesignCaption,
      // The lengths of the logging arrays, by category.
      .LogValues = {{lcRealTime, 32},
                    {lcDemand, 6},
                    {lcEnergy, 9},
                    {lcEnergyTou, 25},
                    {lcPulseInput, 28},
                    {lcCounter, 28},
                    {lcAnalogInput, 4},
                    {lcTHD, 29},
                    {lcVHS, 90},
                    {lcIHS, 90},
                    {lcVHS32, 96},
                    {lcIHS32, 96},
                    {lcPhaseAngle, 11}},
      .FrameEffects =
          {
              // The identity: the tree follows the firmware, the real-time page its
              // current-demand row, and the page on show is activated again.
              {B::Identity, kAllModels, FollowFirmwareNodes<W>},
              {B::Identity, kAllModels, PageEffect(&TFrameYQ_Base::ShowFirmwareRows)},
              {B::Identity, kAllModels, ActivatePageAgain},
              {B::General, kAllModels, ShowWiringLayout<W>, true},
              {B::TouParameters, kVQT, TouFaultEffect<W>(B::TouParameters, P::TOUSettings)},
              {B::Status, kAllModels, PageEffect(&TFrameYQ_IOModules::EnableModuleGroups), true},
          },
      // Every input logs with ratio 1 (and offset 0) until a parameter file says otherwise.
      .PulseChannels = QVector<TLogChannel>(kKelvroVQPulseInputs, TLogChannel{.Ratio = QStringLiteral("1")}),
      .AnalogChannels = QVector<TLogChannel>(
          kKelvroVQAnalogInputs, TLogChannel{.Ratio = QStringLiteral("1"), .Offset = QStringLiteral("0")}),
      .ReportsOverLimit = true,
      // From "2.21" the General block is written from 0x0FFF, the address one word further on.
      .AddressRegisters = {{{kKelvroVQParity1Register, uint16_t(KelvroVQGeneralWord::Address + 1)},
                            KelvroVQGeneralFrom0FFFOf}},
      // A clear of the waveform or event records drops the one-shot reads still
      // queued (they would read the records just cleared).
      .RecordsClears = {{kKelvroVQClearWaveforms, &W::WaveformRecordCount},
                        {kKelvroVQClearEvents, &W::EventRecordCount}},
      // The alarm setpoints are held in the meter's scaling by the PT and CT ratios.
      .Scaling = {int(TKelvroVQSection::General), [](const W &w) {
                    return WrittenRatios(KelvroVQGeneralSettings(), w.General, kKelvroVQRatioWords, w); }},
  };
  return family;
}
