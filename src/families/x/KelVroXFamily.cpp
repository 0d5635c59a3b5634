// The -X family declared for the driver (framework/FamilyDriver.h): its pages
// in the order of their trees, each with the models whose tree lists it,
// its class, the reads in turn while it shows, the reads when it opens and
// the blocks routed to it; the identification reads when polling starts and
// the reads of a logging cycle; the section writers in the write-all's
// order, each a list of settings-table words at their place in a block
// (runs that skip the words the meter keeps for itself) and then the
// read-backs; the password change.
#include "families/x/KelVroXFamily.h"

#include "families/x/KelVroXWave.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Pages.h"
#include "framework/NodeStamps.h"
#include "framework/PageRowHelpers.h"

namespace {

using R = TKelVroXSettingsRecord;
using B = TKelVroXBlock;
using A = TRouteAction;
using S = TKelVroXSection;
using C = TKelVroXCommand;
namespace XP = KelVroXPage;
// These short names serve the rows below and the two page helpers; XReadingsPage always files
// under the first and XSettingsPage under the second. A row's tree matters because captions recur
// across the trees: SXDigitalIO and SXDemand each name a readings page and a settings page, and
// SXEnergy is the parent node of readings pages such as Real Time as well as a settings page of
// its own. A row with the wrong tree would therefore land beside, or under, a node with the same
// caption.
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;

// The models by index (ModelVariant - 1): what each model's trees list.
constexpr TModelSet HU = OnlyModel(kmKelvroHU - 1), HV = OnlyModel(kmKelvroHV - 1), HW = OnlyModel(kmKelvroHW - 1),
                    HZ = OnlyModel(kmKelvroHZ - 1);
// Each set joins single-model sets with |, and HZ is in all five, so a page with any of them is
// listed for that model. Example: the THD page takes NotHU and the two spectrum pages take
// Spectra, so HW lists THD but neither spectrum. Spectra and Eligibility hold the same two models
// under separate names, so one can change without the other. The sets also limit sections, presets
// and some commands: Tou is on the tariff pages, the TOU section and the tariff presets, so
// changing a set moves all of these together.
constexpr TModelSet NotHU = HV | HW | HZ, Tou = HU | HZ, Spectra = HV | HZ, Eligibility = HV | HZ, Logs = HW | HZ;

using NodePaths::Path;

// A readings page that shows every block it reads (its ShowRegisters),
// except the time stamps of stored data sets, which their frame effects
// write into their nodes whatever page shows.
TFamilyPage<B> XReadingsPage(int Index, const QString &Node, TPageClass Class, TModelSet Models, QVector<B> Rotation,
                             QVector<B> OpenReads = {}, std::vector<TPageControls> Controls = {}) {
  // These four blocks stay in a page's reads but get no ShowRegisters route. Page 13, for example,
  // reads PriorMonthTime and PriorMonthTou in turn, and only PriorMonthTou is routed to the page;
  // page 36 reads nine blocks and routes eight. Each block here has its NodeStamp entry in
  // FrameEffects below, and the two lists must stay in step: a block added here without such an
  // entry would be read with neither a route nor a stamp to show it. The list is static, so it is
  // built on the first call and shared by all later ones.
  static const QVector<B> stamps{B::PriorMonthTime, B::FrozenTime, B::MaxMinPriorTime, B::EligibilityFrozenTime};
  // The routes are derived from the reads, so a block added to a page's Rotation or OpenReads is
  // routed without a further entry. The + builds a new list and leaves both operands as they are:
  // Device Information has Identity and Clock in rotation and DeviceInfoExtra on opening, which
  // gives three routes. Rotation and OpenReads are copied into their places and not moved, because
  // a braced list is evaluated from left to right and RoutesOf still needs them afterwards.
  // Controls is used once, so it can be moved.
  return {Index, Readings, Node, Class, Models, Rotation, OpenReads,
          RoutesOf(Rotation + OpenReads, A::ShowRegisters, stamps), std::move(Controls)};
}

// A settings page: its reads when it opens, each of Shown shown anew on the
// page when it arrives, and its buttons.
TFamilyPage<B> XSettingsPage(int Index, const QString &Node, TPageClass Class, TModelSet Models, QVector<B> OpenReads,
                             QVector<B> Shown, QStringList Buttons) {
  // The empty braces are the rotation: a settings page has no reads in turn, so polling does not
  // keep replacing what the user is editing. Shown is a list of its own, so its order can differ
  // from the reads: the Alarm page reads AlarmEnable last but lists it second among the shown
  // blocks. A block that is in OpenReads but not in Shown would be read and get no route to the
  // page. OpenReads can be moved here, since the routes come from Shown alone. The inner braces
  // make one control group that holds all the buttons.
  return {Index, Settings, Node, Class, Models, {}, std::move(OpenReads), RoutesOf(Shown, A::LoadFromData),
          {{std::move(Buttons)}}};
}

// Words written from a command register (function 10).
QString XWords(uint16_t At, QVector<uint16_t> Words) { return KelVroXRequestText(WriteRegistersText(At, Words)); }

// A table's words written at Block, in Runs (none: the whole table).
TTableWrite<R, B> XWrite(const TKelVroXSettingsTable &(*Table)(), B Block, QVector<TWordRun> Runs = {}) {
  // A run is a first word and a count, both by place in the block. The Energy section's {0, 1},
  // {3, 6}, {10, 4}, {15, 5} thus cover words 0, 3 to 8, 10 to 13 and 15 to 19, and leave out 1,
  // 2, 9 and 14. Runs need not ascend: the alarm control lists words 2 to 7 ahead of word 0. When
  // a table gains or loses a word, the runs of its section must be counted again, as nothing here
  // ties them to the table's rows. A table whose words may all be written passes no runs.
  return {.Block = Block, .Words = TableWords<R>(Table), .Runs = std::move(Runs)};
}

} // namespace

// The whole family is data: the driver takes pages, reads, writes and commands from this one
// object. Parts refer to each other by key, so the keys must agree: a preset names the same XP
// page and block as the page row it belongs to, and a section's read-backs are the blocks its
// settings page shows. A rotation block may go without a route when only the decoded record needs
// it, as on the Trending Log page, whose TrendInterval read fills the record's interval in minutes
// and is not sent to the page.
const TKelVroXFamily &KelVroXFamily() {
  // Built on the first call, so nothing here depends on the order in which global objects of other
  // source files are set up. Texts composed here, such as the relay questions with their number
  // filled in, are fixed from then on. Sections and commands share blocks, and the runs keep them
  // apart: the energy freeze writes 0 and 1 to words 8 and 9 of EnergySettings, while the Energy
  // section writes word 8 and skips word 9. A run widened over such a command word would make an
  // ordinary settings write carry it too.
  static const TKelVroXFamily family{
      .Map = KelVroXMap(),
      .Pages =
          {
              {XP::RealTime, Readings, SXRealTimeMetering, NewPage<TFrameYX_Base>, kAllModels, {B::RealTime}, {},
               {{B::RealTime, A::ShowReadouts}}},
              {XP::DigitalIO, Readings, SXDigitalIO, NewPage<TFrameYX_DIDO>, kAllModels, {B::Relays, B::DigitalInputs}, {},
               {BitRoute(B::Relays, OnOffLabels(QStringLiteral("LabelDO%1"), 2)),
                BitRoute(B::DigitalInputs, OnOffLabels(QStringLiteral("LabelDI%1"), 4))},
               {{{"SpeedDO1", "SpeedDO2"}}}},
              XReadingsPage(XP::Demand, SXDemand, NewPage<TFrameYX_Demand>, kAllModels,
                    {B::DemandHead, B::Demand, B::PeakDemand}, {},
                    {{{"ButtonClearDemandMemory", "ButtonClearDemandPeak", "ButtonSyncDemand"}}}),
              XReadingsPage(3, Path({SXHarmonics, SXTHD}), NewPage<TFrameYX_THD_total>, NotHU,
                    {B::Thd, B::VoltageSpectrum, B::CurrentSpectrum}),
              XReadingsPage(4, Path({SXHarmonics, SXVoltageSpectrum}), NewPage<TFrameYX_THD_V>, Spectra,
                    {B::VoltageSpectrum}),
              XReadingsPage(5, Path({SXHarmonics, SXCurrentSpectrum}), NewPage<TFrameYX_THD_I>, Spectra,
                    {B::CurrentSpectrum}),
              XReadingsPage(6, SXSequenceComponent, NewPage<TFrameYX_PhaseSequence>, NotHU,
                    {B::Sequence, B::Unbalance}),
              XReadingsPage(7, SXPhaseAngles, NewPage<TFrameYX_PhaseAngle>, NotHU, {B::PhaseAngles}),
              XReadingsPage(XP::RealTimeEnergy, Path({SXEnergy, SXRealTime}), NewPage<TFrameYX_RTEnergy>, kAllModels,
                    {B::EnergyRealTime}, {}, {{XReadoutNames(TFrameYX_RTEnergy::Table())}}),
              XReadingsPage(XP::CurrentMonthTou, Path({SXEnergy, SXCurrentMonthTOU}), NewPage<TFrameYX_MonthTimeEnergy>, Tou,
                    {B::CurrentMonthTou}, {}, {{XReadoutNames(TFrameYX_MonthTimeEnergy::Table())}}),
              XReadingsPage(XP::CurrentMonthTouA, Path({SXEnergy, SXCurrentMonthTOU, SXPhaseA}), NewPage<TFrameYX_MonthTimeEnergy_A>,
                    Tou, {B::CurrentMonthTouA}, {}, {{XReadoutNames(TFrameYX_MonthTimeEnergy_A::Table())}}),
              XReadingsPage(XP::CurrentMonthTouB, Path({SXEnergy, SXCurrentMonthTOU, SXPhaseB}), NewPage<TFrameYX_MonthTimeEnergy_B>,
                    Tou, {B::CurrentMonthTouB}, {}, {{XReadoutNames(TFrameYX_MonthTimeEnergy_B::Table())}}),
              XReadingsPage(XP::CurrentMonthTouC, Path({SXEnergy, SXCurrentMonthTOU, SXPhaseC}), NewPage<TFrameYX_MonthTimeEnergy_C>,
                    Tou, {B::CurrentMonthTouC}, {}, {{XReadoutNames(TFrameYX_MonthTimeEnergy_C::Table())}}),
              XReadingsPage(13, Path({SXEnergy, SXPriorMonthTOU}), NewPage<TFrameYX_UltimoTimeEnergy>, Tou,
                    {B::PriorMonthTime, B::PriorMonthTou}),
              XReadingsPage(14, Path({SXEnergy, SXPriorMonthTOU, SXPhaseA}), NewPage<TFrameYX_UltimoTimeEnergy_A>,
                    Tou, {B::PriorMonthTime, B::PriorMonthTouA}),
              XReadingsPage(15, Path({SXEnergy, SXPriorMonthTOU, SXPhaseB}), NewPage<TFrameYX_UltimoTimeEnergy_B>,
                    Tou, {B::PriorMonthTime, B::PriorMonthTouB}),
              XReadingsPage(16, Path({SXEnergy, SXPriorMonthTOU, SXPhaseC}), NewPage<TFrameYX_UltimoTimeEnergy_C>,
                    Tou, {B::PriorMonthTime, B::PriorMonthTouC}),
              XReadingsPage(XP::CumulativeTou, Path({SXEnergy, SXCumulativeTOU}), NewPage<TFrameYX_SumTimeEnergy>, Tou,
                    {B::CumulativeTou}, {}, {{XReadoutNames(TFrameYX_SumTimeEnergy::Table())}}),
              XReadingsPage(XP::CumulativeTouA, Path({SXEnergy, SXCumulativeTOU, SXPhaseA}), NewPage<TFrameYX_SumTimeEnergy_A>, Tou,
                    {B::CumulativeTouA}, {}, {{XReadoutNames(TFrameYX_SumTimeEnergy_A::Table())}}),
              XReadingsPage(XP::CumulativeTouB, Path({SXEnergy, SXCumulativeTOU, SXPhaseB}), NewPage<TFrameYX_SumTimeEnergy_B>, Tou,
                    {B::CumulativeTouB}, {}, {{XReadoutNames(TFrameYX_SumTimeEnergy_B::Table())}}),
              XReadingsPage(XP::CumulativeTouC, Path({SXEnergy, SXCumulativeTOU, SXPhaseC}), NewPage<TFrameYX_SumTimeEnergy_C>, Tou,
                    {B::CumulativeTouC}, {}, {{XReadoutNames(TFrameYX_SumTimeEnergy_C::Table())}}),
              XReadingsPage(21, Path({SXEnergy, SXFrozenEnergy, SXRealTime}), NewPage<TFrameYX_RTEnergyFreeze>, Tou,
                    {B::FrozenTime, B::FrozenRealTime}),
              XReadingsPage(22, Path({SXEnergy, SXFrozenEnergy, SXCurrentMonthTOU}),
                    NewPage<TFrameYX_MonthTimeEnergyFreeze>, Tou, {B::FrozenTime, B::FrozenCurrentMonthTou}),
              XReadingsPage(23, Path({SXEnergy, SXFrozenEnergy, SXCurrentMonthTOU, SXPhaseA}),
                    NewPage<TFrameYX_MonthTimeEnergyFreeze_A>, Tou, {B::FrozenTime, B::FrozenCurrentMonthTouA}),
              XReadingsPage(24, Path({SXEnergy, SXFrozenEnergy, SXCurrentMonthTOU, SXPhaseB}),
                    NewPage<TFrameYX_MonthTimeEnergyFreeze_B>, Tou, {B::FrozenTime, B::FrozenCurrentMonthTouB}),
              XReadingsPage(25, Path({SXEnergy, SXFrozenEnergy, SXCurrentMonthTOU, SXPhaseC}),
                    NewPage<TFrameYX_MonthTimeEnergyFreeze_C>, Tou, {B::FrozenTime, B::FrozenCurrentMonthTouC}),
              XReadingsPage(26, Path({SXEnergy, SXFrozenEnergy, SXCumulativeTOU}),
                    NewPage<TFrameYX_SumTimeEnergyFreeze>, Tou, {B::FrozenTime, B::FrozenCumulativeTou}),
              XReadingsPage(27, Path({SXEnergy, SXFrozenEnergy, SXCumulativeTOU, SXPhaseA}),
                    NewPage<TFrameYX_SumTimeEnergyFreeze_A>, Tou, {B::FrozenTime, B::FrozenCumulativeTouA}),
              XReadingsPage(28, Path({SXEnergy, SXFrozenEnergy, SXCumulativeTOU, SXPhaseB}),
                    NewPage<TFrameYX_SumTimeEnergyFreeze_B>, Tou, {B::FrozenTime, B::FrozenCumulativeTouB}),
              XReadingsPage(29, Path({SXEnergy, SXFrozenEnergy, SXCumulativeTOU, SXPhaseC}),
                    NewPage<TFrameYX_SumTimeEnergyFreeze_C>, Tou, {B::FrozenTime, B::FrozenCumulativeTouC}),
              XReadingsPage(30, Path({SXMaxAndMin, SXCurrent}), NewPage<TFrameYX_MaxMin>, NotHU,
                    {B::MaxMinCurrent1, B::MaxMinCurrent2, B::MaxMinCurrent3, B::MaxMinCurrent4}, {},
                    {{{"ButtonClearMaxMin"}}}),
              XReadingsPage(XP::MaxMinPrior, Path({SXMaxAndMin, SXPrior}), NewPage<TFrameYX_LastMaxMin>, NotHU,
                    {B::MaxMinPriorTime, B::MaxMinPrior1, B::MaxMinPrior2, B::MaxMinPrior3, B::MaxMinPrior4}),
              XReadingsPage(32, Path({SXVoltageEligibilityRatio, SXDaily}), NewPage<TFrameYX_DayVEligibility>,
                    Eligibility,
                    {B::EligibilityDaily1, B::EligibilityDaily2, B::EligibilityDaily3, B::EligibilityDaily4,
                     B::EligibilityDaily5}),
              XReadingsPage(33, Path({SXVoltageEligibilityRatio, SXMonthly}), NewPage<TFrameYX_MonthVEligibility>,
                    Eligibility,
                    {B::EligibilityMonthly1, B::EligibilityMonthly2, B::EligibilityMonthly3, B::EligibilityMonthly4,
                     B::EligibilityMonthly5}),
              XReadingsPage(34, Path({SXVoltageEligibilityRatio, SXYearly}), NewPage<TFrameYX_YearVEligibility>,
                    Eligibility,
                    {B::EligibilityYearly1, B::EligibilityYearly2, B::EligibilityYearly3, B::EligibilityYearly4,
                     B::EligibilityYearly5}),
              XReadingsPage(35, Path({SXVoltageEligibilityRatio, SXCumulative}), NewPage<TFrameYX_SumVEligibility>,
                    Eligibility, {B::EligibilityCumulative1, B::EligibilityCumulative2}),
              XReadingsPage(36, Path({SXVoltageEligibilityRatio, SXFrozen}), NewPage<TFrameYX_VEligibilityFreeze>,
                    Eligibility,
                    {B::EligibilityFrozenTime, B::EligibilityFrozen1, B::EligibilityFrozen2, B::EligibilityFrozen3,
                     B::EligibilityFrozen4, B::EligibilityFrozen5, B::EligibilityFrozen6, B::EligibilityFrozen7,
                     B::EligibilityFrozen8}),
              {37, Readings, SXSOELog, NewPage<TFrameYX_SOE>, Logs, {B::SoeLog1, B::SoeLog2}, {},
               {{B::SoeLog1}, {B::SoeLog2}}},
              {38, Readings, SXAlarmLog, NewPage<TFrameYX_Alarm>, NotHU, {B::AlarmLog1, B::AlarmLog2}, {},
               {{B::AlarmLog1}, {B::AlarmLog2}}},
              {39, Readings, SXWaveformLog, NewPage<TFrameYX_Wave>,
               Logs, {B::WaveformLog1, B::WaveformLog2, B::WaveformLog3, B::WaveformLog4, B::WaveformLog5}, {},
               {{B::WaveformLog1}, {B::WaveformLog2}, {B::WaveformLog3}, {B::WaveformLog4}, {B::WaveformLog5}},
               {{{"ButtonRecCurWave"}},
                BusyWhilePending<TFormKelVroXForm>({"ButtonReadWave"}, &TFormKelVroXForm::WaveReadsPending)}},
              {40, Readings, SXTrendingLog, NewPage<TFrameYX_Trend>, Logs, {B::TrendInterval}, {}, {},
               {BusyWhilePending<TFormKelVroXForm>({"ButtonReadTrend"}, &TFormKelVroXForm::TrendReadsPending)}},
              XReadingsPage(41, SXSystemStatus, NewPage<TFrameYX_SystemStatus>, kAllModels,
                    {B::SystemStatus, B::SystemStatusLogs}, {},
                    {{{"ButtonClearSOEFlag", "ButtonClearAlarmFlag", "ButtonClearWaveFlag", "ButtonTimeRecStat",
                       "ButtonDevRunTimeClear"}}}),
              XReadingsPage(XP::DeviceInformation, SXDeviceInformation, NewPage<TFrameYX_MeterInfo>, kAllModels,
                    {B::Identity, B::Clock}, {B::DeviceInfoExtra}, {{{"ButtonCaliClock"}}}),
              XSettingsPage(XP::General, SXGeneral, NewPage<TFrameYX_BaseSettings>, kAllModels,
                            {B::General, B::BacklightAndMore}, {B::General, B::BacklightAndMore},
                            {"ButtonSetBaseSettings", "ButtonChangePassword"}),
              XSettingsPage(XP::DigitalIOSettings, SXDigitalIO, NewPage<TFrameYX_OutputSettings>, kAllModels, {B::Outputs},
                            {B::Outputs}, {"ButtonSetOutputSettings"}),
              XSettingsPage(45, SXDemand, NewPage<TFrameYX_DemandSettings>, kAllModels,
                            {B::DemandSettings, B::DemandSync}, {B::DemandSettings, B::DemandSync},
                            {"ButtonSetDemandSettings"}),
              XSettingsPage(46, SXEnergy, NewPage<TFrameYX_EnergySettings>, kAllModels,
                            {B::EnergySettings, B::EnergySettings2}, {B::EnergySettings, B::EnergySettings2},
                            {"ButtonEnergyFreeze", "ButtonRTEnergyClear", "ButtonTimeEnergyZoneSettingsDefault",
                             "ButtonTimeEnergyClear", "ButtonSetEnergySettings"}),
              XSettingsPage(47, SXTOUSchedules, NewPage<TFrameYX_TimeEnergyZone>, Tou,
                            {B::TouSchedule1, B::TouSchedule2, B::TouSchedule3, B::TouSchedule4},
                            {B::TouSchedule1, B::TouSchedule2, B::TouSchedule3, B::TouSchedule4},
                            {"ButtonSetTimeEnergyZone"}),
              XSettingsPage(48, SXAlarm, NewPage<TFrameYX_AlarmSettings>, NotHU,
                            {B::AlarmSettings, B::AlarmOutput, B::AlarmChannels, B::AlarmEnable},
                            {B::AlarmSettings, B::AlarmEnable, B::AlarmOutput, B::AlarmChannels},
                            {"ButtonSetAlarmSettings"}),
              XSettingsPage(49, SXVoltageEligibilityRatio, NewPage<TFrameYX_VEligibilitySettings>, Eligibility,
                            {B::EligibilitySettings}, {B::EligibilitySettings},
                            {"ButtonVEligibilityClear", "ButtonVEligibilityFreeze", "ButtonSetVEligibilitySettings"}),
              XSettingsPage(XP::Other, SXOther, NewPage<TFrameYX_OtherSettings>, NotHU,
                            {B::OtherSettings, B::TrendInterval}, {B::OtherSettings, B::TrendInterval},
                            {"ButtonSetOtherSettings"}),
          },
      .ConnectReads = {B::Identity, B::General},
      // A logging cycle's reads for the chosen items, in the order they are
      // queued: real-time, demand (two blocks), THD, the two spectrum blocks
      // (which also hold the phases' THD values) for THD or harmonics, energy.
      .Logging =
          {
              {B::RealTime, {liRealTime}},
              {B::Demand, {liDemand}},
              {B::PeakDemand, {liDemand}},
              {B::Thd, {liTHD}},
              {B::VoltageSpectrum, {liTHD, liSpectrum}},
              {B::CurrentSpectrum, {liTHD, liSpectrum}},
              {B::EnergyRealTime, {liEnergy}},
          },
      // The clock block (year, month, day, hour, minute, second); the shell asks before a write.
      .Clock = {{B::Clock, SXAskSetClock}},
      // The words a run leaves out are not written: the alarm control's word 1
      // is the RO type of the output block, the energy block's 1, 2, 9 and 14
      // and the eligibility block's 7 and 15 are the meter's own.
      .Sections =
          {
              {.Section = int(S::General),
               .Caption = SXGeneral,
               .Models = kAllModels,
               .Writes = {{.Block = B::General,
                           .Words = TableWords<R>(KelVroXTable<XGeneral>,
                                                  [](const R &Record) -> const QString & { return Record.Password; }),
                           .Runs = {{0, 9}, {18, 1}}},
                          XWrite(KelVroXTable<XDirection>, B::BacklightAndMore)},
               .Address = [](const R &Record) { return Record.Address; },
               .ReadBacks = {B::General, B::BacklightAndMore}},
              {.Section = int(S::DigitalIO), .Caption = SXDigitalIO, .Models = kAllModels,
               .Writes = {XWrite(KelVroXTable<XOutput>, B::Outputs, {{0, 9}, {21, 1}})},
               .ReadBacks = {B::Outputs}},
              {.Section = int(S::Demand), .Caption = SXDemand, .Models = kAllModels,
               .Writes = {{.Block = B::DemandSettings,
                           .Words = {[](const R &Record, const QString *, const TMeterRatios &At, TSettingRefusals *Refusals) {
                                       // Demand is the one section whose words come from a
                                       // converter of its own and not from TableWords; the texts
                                       // beside it still come from the settings table. The ratios
                                       // arrive as At, and Refusals is handed on so that the
                                       // converter can report to the caller. The unnamed QString
                                       // pointer is not used, as no password goes into this block.
                                       // The runs {0, 1} and {5, 2} pick words 0, 5 and 6 by their
                                       // place in the block, so the converter's result has to keep
                                       // block positions and reach at least to word 6, even though
                                       // words 1 to 4 are not written.
                                       return ConvertDemandSettingsWords(Record, At, Refusals);
                                     },
                                     [](const R &Record) { return SettingTexts(KelVroXDemandSettings(), Record); }},
                           .Runs = {{0, 1}, {5, 2}}},
                          XWrite(KelVroXTable<XDemandSync>, B::DemandSync)},
               .ReadBacks = {B::DemandSettings, B::DemandSync}},
              {.Section = int(S::Energy), .Caption = SXEnergy, .Models = kAllModels,
               .Writes = {XWrite(KelVroXTable<XEnergy>, B::EnergySettings, {{0, 1}, {3, 6}, {10, 4}, {15, 5}}),
                          XWrite(KelVroXTable<XEnergyMode>, B::EnergySettings2)},
               .ReadBacks = {B::EnergySettings, B::EnergySettings2}},
              {.Section = int(S::TOU), .Caption = SXTOUSchedules, .Models = Tou,
               .Writes = {XWrite(KelVroXTable<XSeason1>, B::TouSchedule1),
                          XWrite(KelVroXTable<XSeason2>, B::TouSchedule2),
                          XWrite(KelVroXTable<XSeason3>, B::TouSchedule3),
                          XWrite(KelVroXTable<XSeason4>, B::TouSchedule4)},
               .ReadBacks = {B::TouSchedule1, B::TouSchedule2, B::TouSchedule3, B::TouSchedule4}},
              {.Section = int(S::Alarm), .Caption = SXAlarm, .Models = NotHU,
               .Writes = {XWrite(KelVroXTable<XBacklight>, B::AlarmOutput),
                          XWrite(KelVroXTable<XDITrigger>, B::AlarmEnable),
                          XWrite(KelVroXTable<XAlarmRules>, B::AlarmChannels),
                          XWrite(KelVroXTable<XAlarmControl>, B::AlarmSettings, {{2, 6}, {0, 1}})},
               .ReadBacks = {B::AlarmSettings, B::AlarmOutput, B::AlarmChannels, B::AlarmEnable}},
              {.Section = int(S::VoltageEligibility), .Caption = SXVoltageEligibilityRatio, .Models = Eligibility,
               .Writes = {XWrite(KelVroXTable<XEligibility>, B::EligibilitySettings, {{0, 7}, {8, 7}, {16, 6}})},
               .ReadBacks = {B::EligibilitySettings}},
              {.Section = int(S::Other), .Caption = SXOther, .Models = NotHU,
               .Writes = {XWrite(KelVroXTable<XStatistic>, B::OtherSettings),
                          XWrite(KelVroXTable<XTrend>, B::TrendInterval, {{0, 1}})},
               .ReadBacks = {B::OtherSettings, B::TrendInterval}},
          },
      // The readings pages' commands (their controls: frmYX_Commands.cpp; the
      // Demand page's synchronisation is a broadcast, sent as written), then the settings
      // pages': a mode word 0 ("At Once") before the command word 1, then the
      // meter's modes read back where the command changes them.
      .Commands =
          {
              {int(C::DemandReset), kAllModels, SXAskDemandReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::DemandReset, {kXCommandValue})},
              {int(C::PeakDemandReset), kAllModels, SXAskPeakDemandReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::PeakDemandReset, {kXCommandValue})},
              // Every meter on the bus takes the broadcast; none replies.
              {int(C::DemandSync), kAllModels, SXAskDemandSync, SCaptionConfirm,
               XWords(KelVroXCommandRegister::DemandSync, {kXDemandSyncValue}), {}, true},
              {int(C::MaxMinReset), kAllModels, SXAskMaxMinReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::MaxMinReset, {kXMaxMinResetValue})},
              {int(C::AlarmFlagsReset), kAllModels, SXAskAlarmFlagsReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::AlarmFlags, QVector<uint16_t>(kXAlarmFlags, 0))},
              {int(C::SoeFlagsReset), kAllModels, SXAskSoeFlagsReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::SoeFlags, QVector<uint16_t>(kXSoeFlags, 0))},
              {int(C::WaveFlagsReset), kAllModels, SXAskWaveFlagsReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::WaveFlags, QVector<uint16_t>(kXWaveFlags, 0))},
              // The word after the head is the newest record's number (ResetTrendingFlag).
              {int(C::TrendFlagReset), kAllModels, SXAskTrendFlagReset, SCaptionConfirm,
               KelVroXRequestText(WriteRegistersHead(KelVroXCommandRegister::TrendFlag, 1)), {}, false, {}, 1},
              {int(C::RunTimeReset), kAllModels, SXAskRunTimeReset, SCaptionConfirm,
               XWords(KelVroXCommandRegister::RunTimeReset, {kXCommandValue})},
              {int(C::WaveCapture), kAllModels, SXConfirmCapture, SCaptionConfirm,
               XWords(KelVroXCommandRegister::WaveCapture, {kXCommandValue})},
              {int(C::Relay1Off), kAllModels, SXAskRelayOff.arg(1), SCaptionConfirm,
               KelVroXRequestText(WriteCoilText(kXRelayCoils, false))},
              {int(C::Relay1On), kAllModels, SXAskRelayOn.arg(1), SCaptionConfirm,
               KelVroXRequestText(WriteCoilText(kXRelayCoils, true))},
              {int(C::Relay2Off), kAllModels, SXAskRelayOff.arg(2), SCaptionConfirm,
               KelVroXRequestText(WriteCoilText(kXRelayCoils + 1, false))},
              {int(C::Relay2On), kAllModels, SXAskRelayOn.arg(2), SCaptionConfirm,
               KelVroXRequestText(WriteCoilText(kXRelayCoils + 1, true))},
              {.Command = int(C::EnergyFreeze),
               .Models = kAllModels,
               .Question = SXAskEnergyFreeze,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EnergySettings, 8, {0, 1}),
               .ReadBacks = {int(B::EnergySettings)}},
              {.Command = int(C::ResetRealTimeEnergy),
               .Models = kAllModels,
               .Question = SXAskResetRealTimeEnergy,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EnergySettings, 2, {1})},
              {.Command = int(C::RestoreTouDefaults),
               .Models = kAllModels,
               .Question = SXAskRestoreTouDefaults,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EnergySettings, 1, {1})},
              {.Command = int(C::ResetTou),
               .Models = kAllModels,
               .Question = SXAskResetTou,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EnergySettings, 13, {0, 1}),
               .ReadBacks = {int(B::EnergySettings)}},
              {.Command = int(C::ResetEligibility),
               .Models = Eligibility,
               .Question = SXAskResetEligibility,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EligibilitySettings, 6, {0, 1}),
               .ReadBacks = {int(B::EligibilitySettings)}},
              {.Command = int(C::FreezeEligibility),
               .Models = Eligibility,
               .Question = SXAskFreezeEligibility,
               .Caption = SCaptionConfirm,
               .Request = KelVroXCommandWriteText(B::EligibilitySettings, 14, {0, 1}),
               .ReadBacks = {int(B::EligibilitySettings)}},
          },
      // The energy counters a click on the real-time and tariff pages presets.
      .Presets = {XEnergyPresets(TFrameYX_RTEnergy::Table(), XP::RealTimeEnergy, B::EnergyRealTime, kAllModels),
                  XEnergyPresets(TFrameYX_MonthTimeEnergy::Table(), XP::CurrentMonthTou, B::CurrentMonthTou, Tou),
                  XEnergyPresets(TFrameYX_MonthTimeEnergy_A::Table(), XP::CurrentMonthTouA, B::CurrentMonthTouA, Tou),
                  XEnergyPresets(TFrameYX_MonthTimeEnergy_B::Table(), XP::CurrentMonthTouB, B::CurrentMonthTouB, Tou),
                  XEnergyPresets(TFrameYX_MonthTimeEnergy_C::Table(), XP::CurrentMonthTouC, B::CurrentMonthTouC, Tou),
                  XEnergyPresets(TFrameYX_SumTimeEnergy::Table(), XP::CumulativeTou, B::CumulativeTou, Tou),
                  XEnergyPresets(TFrameYX_SumTimeEnergy_A::Table(), XP::CumulativeTouA, B::CumulativeTouA, Tou),
                  XEnergyPresets(TFrameYX_SumTimeEnergy_B::Table(), XP::CumulativeTouB, B::CumulativeTouB, Tou),
                  XEnergyPresets(TFrameYX_SumTimeEnergy_C::Table(), XP::CumulativeTouC, B::CumulativeTouC, Tou)},
      .Password = {{B::General, PasswordWords(KelVroXTable<XGeneral>, &R::Password)}},
      .Parameters = {{.Name = SXParameterSection,
                      .Models = kAllModels,
                      .Keys = KelVroXParameterKeys,
                      .WrittenAsRead = KelVroXWrittenAsRead}},
      // Whatever page shows: the page on show follows the wiring (also when
      // it opens), the stored data sets' times stamp their nodes, and the
      // trending and waveform logs' retrievals take their replies.
      .FrameEffects =
          {
              {B::General, kAllModels, ShowWiringOf(&TFormKelVroXForm::Settings, &R::LineLineWiring), true},
              NodeStamp<TFormKelVroXForm>(B::PriorMonthTime, SXPriorMonthTOU, SXEnergy),
              NodeStamp<TFormKelVroXForm>(B::FrozenTime, SXFrozenEnergy, QString()),
              NodeStamp<TFormKelVroXForm>(B::MaxMinPriorTime, SXPrior, SXMaxAndMin),
              NodeStamp<TFormKelVroXForm>(B::EligibilityFrozenTime, SXFrozen, SXVoltageEligibilityRatio),
              {B::TrendPointer, kAllModels, TFrameYX_Trend::PointerShown},
              {B::TrendHeader, kAllModels, TFrameYX_Trend::HeaderShown},
              {B::TrendRecords, kAllModels, TFrameYX_Trend::RecordsShown},
              {B::WaveformSamples, kAllModels, TFrameYX_Wave::SamplesShown},
          },
      // The alarm setpoints and eligibility limits are held in the meter's scaling by the PT and CT ratios.
      .Scaling = {int(S::General), GeneralRatiosWritten},
      // Every request is queued to "00": the window puts its device's
      // address into each as it goes out, but the demand synchronisation
      // broadcast, sent as written.
      .RequestAddress = 0x00,
  };
  // The reference stays valid until the program ends, and every call gives the same object, so
  // callers can keep pointers to its pages, sections or commands without owning them. It is const
  // and shared by all who ask for it: whatever differs between two open devices, such as the
  // model, the address or the settings read, has to live outside it and is handed in, as the
  // record is to the Address function of the General section.
  return family;
}
