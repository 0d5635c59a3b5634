// The SJ family declared for the bases (framework/FamilyLogic.h): its pages
// in the order of their trees, each with its models, the reads in turn while
// it shows and the reads when it opens, the routes of its blocks and of the
// digital inputs; the reads when polling starts (identity first, then the
// General block, which the values are scaled by, then on the SJ the
// digital-input types) and of a logging cycle; the clock (the weekday after
// the time), the commands and presets with the blocks they read back, the
// password, the parameter file and what a block does on the frame whatever
// page shows. The SG's trees hold the real-time, energy ("Energy" itself
// opens its page), device information and General pages; a page lists every
// block it may read and reads those the model has.
#include "families/sj/KelvroSJCommands.h"
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/KelvroSJTariffEnergy.h"
#include "families/sj/cstKelvroSJ.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_Base.h"
#include "families/sj/frmYJ_BaseSettings.h"
#include "families/sj/frmYJ_DIDO.h"
#include "families/sj/frmYJ_MaxMin.h"
#include "families/sj/frmYJ_MeterInfo.h"
#include "families/sj/frmYJ_OutputSettings.h"
#include "families/sj/frmYJ_PulseInputSettings.h"
#include "families/sj/frmYJ_RTEnergy.h"
#include "families/tou/TouFaultEffect.h"
#include "families/tou/TouParameterKeys.h"
#include "families/sj/frmYJ_TOUHolidaySettings.h"
#include "families/sj/frmYJ_TOUSettings.h"
#include "framework/RegisterWords.h"
#include "framework/SectionRowKinds.h"

#include <cstdint>

namespace {

using B = TKelvroSJBlock;
using SJW = TFormKelvroSJForm;
using SJPulse = TKelvroSJPulseInput;
using SJA = TRouteAction;
using SJC = TKelvroSJCommand;
namespace SJP = KelvroSJPage;
constexpr TPageTree kSJReadings = TPageTree::Readings, kSJSettings = TPageTree::Settings;
constexpr TModelSet kSJ = OnlyModel(sjKelvroSJ);
constexpr TModelSet kSG = OnlyModel(sjKelvroSG);

QString SJUnderEnergy(const QString &Node) { return SKelvroSJNodeEnergy + QStringLiteral(" > ") + Node; }

QString SJCommandText(uint16_t Register, QVector<uint16_t> Words = {kKelvroSJCommandValue}) {
  return WriteRegistersText(Register, Words);
}

// A run over the four inputs of one key of their log channels ("DI1_Name" … "DI4_Name").
TParameterKeys<SJW> SJInputKeys(TRecordKey<SJPulse> Key) { return RecordKeys<SJW>("DI%1", &SJW::PulseInputs, {Key}); }

// A command row of the SJ's: its question under "Confirm", its request and the blocks it reads back.
TCommandRow SJCommand(SJC Command, TModelSet Models, const QString &Question, const QString &Request,
                      QVector<int> ReadBacks = {}) {
  return {.Command = int(Command), .Models = Models, .Question = Question, .Caption = SCaptionConfirm,
          .Request = Request, .ReadBacks = std::move(ReadBacks)};
}

} // namespace

const TFormKelvroSJForm::TFamily &TFormKelvroSJForm::Family() {
  // Built once with the declaration: the bases ask for it on every reply and cycle.
  static const QVector<B> touOpenReads =
      QVector<B>{B::SystemFrequency, B::DaylightSaving, B::TouParameters, B::Seasons} +
      ConsecutiveBlocks(B::DaySchedule1, kKelvroSJDaySchedules) + QVector<B>{B::Holidays1, B::Holidays2};
  static const QVector<B> holidayOpenReads = QVector<B>{B::TenYearHolidays} +
                                             ConsecutiveBlocks(B::HolidayYear1, kKelvroSJHolidayYears) +
                                             QVector<B>{B::HolidayRuleDates, B::HolidayRuleSchedules};
  static const QVector<B> soeBlocks{B::SOEPointer, B::SOELog1, B::SOELog2};
  static const QVector<B> sjOutputBlocks{B::General, B::DigitalOutputs, B::ModuleCommunication, B::DigitalInputConfig};
  static const QString sjResetEnergy =
      SJCommandText(kKelvroSJResetEnergyRegister, {kKelvroSJResetEnergyFlag, kKelvroSJCommandValue});
  static const TScaledQuestion sjPresetQuestion{SKelvroSJPresetCaption, SKelvroSJPresetPrompt, SKelvroSJPresetSetting,
                                                10, {0, UINT32_MAX / 10.0}};
  static const TFamily family{
      .Map = KelvroSJMap(),
      .Pages =
          {
              PageRow<B>(SJP::Base, kSJReadings, SKelvroSJNodeRealTimeMetering, kSJ, {B::RealTime}, {},
                         NewPage<TFrameYJ_Base>, {{B::RealTime, SJA::ShowReadouts}}),
              PageRow<B>(SJP::Base, kSJReadings, SKelvroSJNodeRealTimeMetering, kSG, {B::RealTime}, {},
                         NewPage<TFrameYG_Base>, {{B::RealTime, SJA::ShowReadouts}}),
              PageRow<B>(SJP::DigitalIO, kSJReadings, SKelvroSJNodeDigitalIO, kSJ, {B::DigitalInputs, B::PulseCounters},
                         {}, NewPage<TFrameYJ_DIDO>,
                         {BitRoute(B::DigitalInputs, OnOffLabels(QStringLiteral("LabelDI%1"), kKelvroSJDigitalInputs)),
                          {B::PulseCounters, SJA::ShowReadouts}}),
              PageRow<B>(SJP::Energy, kSJReadings, SJUnderEnergy(SKelvroSJNodeRealTime), kSJ,
                         {B::EnergyTotals, B::EnergyPhases, B::PulseCounters}, {}, NewPage<TFrameYJ_RTEnergy>,
                         {{B::EnergyTotals, SJA::ShowReadouts},
                          {B::EnergyPhases, SJA::ShowReadouts},
                          {B::PulseCounters, SJA::ShowRegisters}}),
              PageRow<B>(SJP::Energy, kSJReadings, SKelvroSJNodeEnergy, kSG, {B::EnergyTotals}, {},
                         NewPage<TFrameYJ_RTEnergy>, {{B::EnergyTotals, SJA::ShowReadouts}}),
              PageRow<B>(SJP::SumTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodeCurrentMonthTou), kSJ,
                         {B::TouEnergy, B::TouDemands}, {}, NewYJSumTimeEnergyPage,
                         RoutesOf<B>({B::TouEnergy, B::TouDemands}, SJA::ShowRegisters)),
              PageRow<B>(SJP::UltimoTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodePriorMonthTou), kSJ,
                         {B::TouLastMonthEnergy}, {}, NewYJUltimoTimeEnergyPage,
                         RoutesOf<B>({B::TouLastMonthEnergy}, SJA::ShowRegisters)),
              PageRow<B>(SJP::MaxMin, kSJReadings, SKelvroSJNodeMaxMin, kSJ, {B::MaxMin}, {}, NewPage<TFrameYJ_MaxMin>,
                         {{B::MaxMin, SJA::ShowRegisters}}),
              PageRow<B>(SJP::SOE, kSJReadings, SKelvroSJNodeSOELog, kSJ, soeBlocks, {}, NewPage<TFrameYJ_SOE>,
                         RoutesOf<B>(soeBlocks, SJA::ShowRegisters)),
              // The SG has no clock: it reads the run times alone.
              PageRow<B>(SJP::MeterInfo, kSJReadings, SKelvroSJNodeDeviceInformation, kAllModels, {B::Clock, B::RunTimes},
                         {B::SystemFrequency, B::MeterInfo, B::Identity}, NewPage<TFrameYJ_MeterInfo>,
                         RoutesOf<B>({B::Clock, B::RunTimes, B::SystemFrequency, B::MeterInfo, B::Identity},
                              SJA::ShowReadouts)),
              PageRow<B>(SJP::GeneralSettings, kSJSettings, SKelvroSJSectionGeneral, kSJ, {}, {B::General},
                         NewPage<TFrameYJ_BaseSettings>, {{B::General, SJA::LoadFromData}}),
              PageRow<B>(SJP::GeneralSettings, kSJSettings, SKelvroSJSectionGeneral, kSG, {}, {B::General},
                         NewPage<TFrameYG_BaseSettings>, {{B::General, SJA::LoadFromData}}),
              // The General block brings the address the page shows.
              PageRow<B>(SJP::OutputSettings, kSJSettings, SKelvroSJSectionDigitalIO, kSJ, {}, sjOutputBlocks,
                         NewPage<TFrameYJ_OutputSettings>, RoutesOf<B>(sjOutputBlocks, SJA::LoadFromData)),
              // The page shows each programme block as it comes (the clock's frequency block is no route).
              PageRow<B>(SJP::TOUSettings, kSJSettings, SKelvroSJSectionTou, kSJ, {}, touOpenReads,
                         NewPage<TFrameYJ_TOUSettings>, RoutesOf<B>(touOpenReads.mid(1), SJA::LoadFromData)),
              PageRow<B>(SJP::TOUHolidaySettings, kSJSettings, SKelvroSJSectionTouHoliday, kSJ, {}, holidayOpenReads,
                         NewPage<TFrameYJ_TOUHolidaySettings>, RoutesOf<B>(holidayOpenReads, SJA::LoadFromData)),
              PageRow<B>(SJP::PulseInputSettings, kSJSettings, SKelvroSJNodePulseInput, kSJ, {}, {B::DigitalInputConfig},
                         NewPage<TFrameYJ_PulseInputSettings>, {{B::DigitalInputConfig, SJA::ShowRegisters}}),
          },
      // The digital-input types name the pulse channels the energy page and
      // a pulse-input log show, before any settings page is opened.
      .ConnectReads = {B::Identity, B::General, B::DigitalInputConfig},
      .Logging = KelvroSJLoggingReads(),
      .Clock = {{.Block = B::Clock,
                 .Question = SKelvroSJConfirmSetDeviceClock,
                 .Layout = TClockLayout::PackedWeekdayLast}},
      .Sections = KelvroSJSectionWrites(),
      // Each reads back the blocks it changed that the model has; then the
      // tariff pages' Clear buttons.
      .Commands = JoinedRows<TCommandRow>(
          {
              SJCommand(SJC::ClearDICounters, kSJ, SKelvroSJConfirmClearDICounters,
                        SJCommandText(kKelvroSJClearDICountersRegister), {int(B::PulseCounters)}),
              SJCommand(SJC::ResetEnergy, kSJ, SKelvroSJConfirmResetEnergy, sjResetEnergy,
                        {int(B::EnergyTotals), int(B::EnergyPhases)}),
              SJCommand(SJC::ResetEnergy, kSG, SKelvroSJConfirmResetEnergy, sjResetEnergy, {int(B::EnergyTotals)}),
              SJCommand(SJC::ResetMaxMin, kSJ, SKelvroSJConfirmResetMaxMin, SJCommandText(kKelvroSJResetMaxMinRegister)),
              SJCommand(SJC::ResetDeviceRunTime, kAllModels, SKelvroSJConfirmResetDeviceRunTime,
                        SJCommandText(kKelvroSJResetDeviceRunTimeRegister)),
              SJCommand(SJC::ResetLoadRunTime, kAllModels, SKelvroSJConfirmResetLoadRunTime,
                        SJCommandText(kKelvroSJResetLoadRunTimeRegister)),
              TFrameYJ_TOUSettings::RestoreCommand(),
          },
          TariffClearRows(KelvroSJTariffEnergy().ResetRegisters, int(B::TouDemands), kSJ)),
      // The counters are unsigned 32-bit counts of 0.1 kWh (kvarh, kVAh): a
      // negative preset or one past the counter would be written wrapped. A
      // preset reads back the totals or the per-phase energies, where it
      // lies. Then the tariff pages' counters (the page asks the value).
      .Presets = JoinedRows<TEnergyPreset<B>>(
          {{.Block = B::EnergyTotals,
            .Counters = kKelvroSJEnergyCounters,
            .Question = sjPresetQuestion,
            .Models = kSJ,
            .ReadBacks = {B::EnergyTotals, B::EnergyPhases}},
           {.Block = B::EnergyTotals,
            .Counters = kKelvroSJTotalCounters,
            .Question = sjPresetQuestion,
            .Models = kSG,
            .ReadBacks = {B::EnergyTotals}}},
          TariffPresetRows(int(SJP::SumTimeEnergy), B::TouEnergy, int(SJP::UltimoTimeEnergy), B::TouLastMonthEnergy,
                           kSJ)),
      // The new password alone at 0x0100 (0 to 9999, else refused with
      // nothing queued), then the model's General block read back.
      .Password = {{B::General,
                    RuledPasswordWords(KelvroSJGeneralSettings, KelvroSJField::General(&TKelvroSJGeneral::Password),
                                       {SKelvroSJCaptionPassword, 0, 9999}),
                    kSJ},
                   {B::General,
                    RuledPasswordWords(KelvroSGGeneralSettings, KelvroSJField::General(&TKelvroSJGeneral::Password),
                                       {SKelvroSJCaptionPassword, 0, 9999}),
                    kSG}},
      // The parameter file, both models alike. Section "KelVro-SJ": the
      // General and Digital I/O keys from their settings tables (35), a
      // meter's set of values only when the file holds one of them; then the
      // time-of-use keys (596) and the holiday-code rules (150) from the
      // shared time-of-use key tables, so a VQ file or a rule file saved by
      // the rule dialog loads its rules here and this file's rules load
      // there. Section "KelVroSJ_PulseInput": the four inputs' names,
      // categories, units and ratios, each a run over the inputs (the ratios
      // reals written with "." whatever the locale and read with "." or ",",
      // 1.0 when missing); the inputs' log channels follow them.
      .Parameters = {{.Name = SKelvroSJParameterSection,
                      .Models = kAllModels,
                      .Need = TParameterNeed::AnyKey,
                      .KeyRows = JoinKeys<SJW>({SettingParameterKeys(KelvroSJGeneralSettings()),
                                                SettingParameterKeys(KelvroSJOutputSettings()),
                                                SettingParameterKeys(KelvroSJModuleSettings()),
                                                SettingParameterKeys(KelvroSJInputSettings())}),
                      .WrittenAsRead = SetpointsAtNoRatio(QStringLiteral("^DO\\d+AlarmSetpoint$"))},
                     {.Name = SKelvroSJParameterSection,
                      .Models = kAllModels,
                      .Need = TParameterNeed::Optional,
                      .KeyRows = JoinKeys<SJW>(
                          {SectionKeys(&SJW::Tou, TouParameterKeys()), SectionKeys(&SJW::Tou, TouHolidayRuleKeys())})},
                     {.Name = SKelvroSJPulseInputSection,
                      .Models = kAllModels,
                      .Need = TParameterNeed::Optional,
                      .KeyRows = JoinKeys<SJW>({SJInputKeys({"_Name", &SJPulse::Name}),
                                                SJInputKeys({"_Category", &SJPulse::Category}),
                                                SJInputKeys({"_Unit", &SJPulse::Unit}),
                                                SJInputKeys({"_Ratio", &SJPulse::Ratio, 1.0})}),
                      .Follow = &SJW::RebuildPulseChannels}},
      .TemplateName = SKelvroSJTemplate,
      .DesignCaption = SKelvroSJDesignCaption,
      .LogValues =
          {
              {lcRealTime, kKelvroSJRealTimeLogValues},
              {lcDemand, kKelvroSJDemandLogValues},
              {lcEnergy, kKelvroSJEnergyLogValues},
              {lcEnergyTou, kKelvroSJTouLogValues},
              {lcPulseInput, kKelvroSJDigitalInputs},
              {lcCounter, kKelvroSJDigitalInputs},
          },
      // The General block lays out the wiring (also when a page opens); the
      // TOU page reports the first fault of the time-of-use status word.
      .FrameEffects = {{B::General, kAllModels, ShowWiringLayout<SJW>, true},
                       {B::TouParameters, kSJ, TouFaultEffect<SJW>(B::TouParameters, SJP::TOUSettings)}},
      // Every input logs with ratio 1 until a parameter file says otherwise.
      .PulseChannels = QVector<TLogChannel>(kKelvroSJDigitalInputs, TLogChannel{.Ratio = QStringLiteral("1")}),
      .ReportsOverLimit = true,
      // The alarm setpoints are held in the meter's scaling by the PT and CT ratios.
      .Scaling = {int(TKelvroSJSection::General), [](const SJW &w) {
                    return WrittenRatios(KelvroSJGeneralSettingsOf(w.ModelIndex), w, kKelvroSJRatioWords, w); }},
  };
  return family;
}
