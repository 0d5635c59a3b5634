// The SJ family declared for the bases (framework/FamilyLogic.h): its pages
// in the order of their trees, each with its models, the reads in turn while
// it shows and the reads when it opens; the reads when polling starts
// (identity first, then the General block, which the values are scaled by)
// and of a logging cycle. The SG's trees hold the real-time, energy
// ("Energy" itself opens its page), device information and General pages;
// a page lists every block it may read and reads those the model has. The
// clock takes the weekday after the time; the window writes it
// (TFormKelvroSJForm::GetPollRequest). A page row without a class is a page
// not built yet: its node stays in the tree and opens nothing.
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
#include "families/tou/frmYJ_TOUHolidaySettings.h"
#include "families/tou/frmYJ_TOUSettings.h"
#include "framework/RegisterWords.h"

#include <cstdint>

namespace {

using B = TKelvroSJBlock;
using SJA = TRouteAction;
using SJC = TKelvroSJCommand;
namespace SJP = KelvroSJPage;
constexpr TPageTree kSJReadings = TPageTree::Readings, kSJSettings = TPageTree::Settings;
constexpr TModelSet kSJ = OnlyModel(sjKelvroSJ);
constexpr TModelSet kSG = OnlyModel(sjKelvroSG);

QString SJUnderEnergy(const QString &Node) { return SKelvroSJNodeEnergy + QStringLiteral(" > ") + Node; }

// Each of Blocks routed to the page with Action.
QVector<TBlockRoute<B>> SJRoutes(const QVector<B> &Blocks, TRouteAction Action) {
  QVector<TBlockRoute<B>> routes;
  for (const B block : Blocks) routes << TBlockRoute<B>{block, Action};
  return routes;
}

QString SJCommandText(uint16_t Register, QVector<uint16_t> Words = {kKelvroSJCommandValue}) {
  return WriteRegistersText(Register, Words);
}

const QString SJConfirmClearDICounters = QStringLiteral("Are you sure you want to clear DI counters?");
const QString SJConfirmResetEnergy = QStringLiteral("Are you sure you want to reset energy?");
const QString SJConfirmResetMaxMin =
    QStringLiteral("Are you sure you want to reset maximum and minimum and peak demand registers?");
const QString SJConfirmResetDeviceRunTime = QStringLiteral("Are you sure you want to reset Device Run-Time?");
const QString SJConfirmResetLoadRunTime = QStringLiteral("Are you sure you want to reset Load Run-Time?");
const QString SJPresetCaption = QStringLiteral("Initializing energy (Are you sure?)");
const QString SJPresetPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh)");
const QString SJPresetSetting = QStringLiteral("Energy (kWh/kvarh/kVAh)");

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
  static const TFamily family{
      .Map = KelvroSJMap(),
      .Pages =
          {
              PageRow<B>(SJP::Base, kSJReadings, SKelvroSJNodeRealTimeMetering, kSJ, {B::RealTime}, {},
                         NewPage<TFrameYJ_Base>, {{B::RealTime, SJA::ShowReadouts}}),
              PageRow<B>(SJP::Base, kSJReadings, SKelvroSJNodeRealTimeMetering, kSG, {B::RealTime}, {},
                         NewPage<TFrameYG_Base>, {{B::RealTime, SJA::ShowReadouts}}),
              PageRow<B>(SJP::DigitalIO, kSJReadings, SKelvroSJNodeDigitalIO, kSJ, {B::DigitalInputs, B::PulseCounters},
                         {}, NewPage<TFrameYJ_DIDO>, {{B::PulseCounters, SJA::ShowReadouts}}),
              PageRow<B>(SJP::Energy, kSJReadings, SJUnderEnergy(SKelvroSJNodeRealTime), kSJ,
                         {B::EnergyTotals, B::EnergyPhases, B::PulseCounters}, {}, NewPage<TFrameYJ_RTEnergy>,
                         {{B::EnergyTotals, SJA::ShowReadouts},
                          {B::EnergyPhases, SJA::ShowReadouts},
                          {B::PulseCounters, SJA::ShowRegisters}}),
              PageRow<B>(SJP::Energy, kSJReadings, SKelvroSJNodeEnergy, kSG, {B::EnergyTotals}, {},
                         NewPage<TFrameYJ_RTEnergy>, {{B::EnergyTotals, SJA::ShowReadouts}}),
              PageRow<B>(SJP::SumTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodeCurrentMonthTou), kSJ,
                         {B::TouEnergy, B::TouDemands}, {}, NewYJSumTimeEnergyPage,
                         SJRoutes({B::TouEnergy, B::TouDemands}, SJA::ShowRegisters)),
              PageRow<B>(SJP::UltimoTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodePriorMonthTou), kSJ,
                         {B::TouLastMonthEnergy}, {}, NewYJUltimoTimeEnergyPage,
                         SJRoutes({B::TouLastMonthEnergy}, SJA::ShowRegisters)),
              PageRow<B>(SJP::MaxMin, kSJReadings, SKelvroSJNodeMaxMin, kSJ, {B::MaxMin}, {}, NewPage<TFrameYJ_MaxMin>,
                         {{B::MaxMin, SJA::ShowRegisters}}),
              PageRow<B>(SJP::SOE, kSJReadings, SKelvroSJNodeSOELog, kSJ, soeBlocks, {}, NewPage<TFrameYJ_SOE>,
                         SJRoutes(soeBlocks, SJA::ShowRegisters)),
              // The SG has no clock: it reads the run times alone.
              PageRow<B>(SJP::MeterInfo, kSJReadings, SKelvroSJNodeDeviceInformation, kAllModels, {B::Clock, B::RunTimes},
                         {B::SystemFrequency, B::MeterInfo, B::Identity}, NewPage<TFrameYJ_MeterInfo>,
                         SJRoutes({B::Clock, B::RunTimes, B::SystemFrequency, B::MeterInfo, B::Identity},
                              SJA::ShowReadouts)),
              PageRow<B>(SJP::GeneralSettings, kSJSettings, SKelvroSJSectionGeneral, kSJ, {}, {B::General},
                         NewPage<TFrameYJ_BaseSettings>, {{B::General, SJA::LoadFromData}}),
              PageRow<B>(SJP::GeneralSettings, kSJSettings, SKelvroSJSectionGeneral, kSG, {}, {B::General},
                         NewPage<TFrameYG_BaseSettings>, {{B::General, SJA::LoadFromData}}),
              // The General block brings the address the page shows.
              PageRow<B>(SJP::OutputSettings, kSJSettings, SKelvroSJSectionDigitalIO, kSJ, {}, sjOutputBlocks,
                         NewPage<TFrameYJ_OutputSettings>, SJRoutes(sjOutputBlocks, SJA::LoadFromData)),
              // The page shows each programme block as it comes (the clock's frequency block is no route).
              PageRow<B>(SJP::TOUSettings, kSJSettings, SKelvroSJSectionTou, kSJ, {}, touOpenReads,
                         NewPage<TFrameYJ_TOUSettings>, SJRoutes(touOpenReads.mid(1), SJA::LoadFromData)),
              PageRow<B>(SJP::TOUHolidaySettings, kSJSettings, SKelvroSJSectionTouHoliday, kSJ, {}, holidayOpenReads,
                         NewPage<TFrameYJ_TOUHolidaySettings>, SJRoutes(holidayOpenReads, SJA::LoadFromData)),
              PageRow<B>(SJP::PulseInputSettings, kSJSettings, SKelvroSJNodePulseInput, kSJ, {}, {B::DigitalInputConfig},
                         NewPage<TFrameYJ_PulseInputSettings>, {{B::DigitalInputConfig, SJA::ShowRegisters}}),
          },
      .ConnectReads = {B::Identity, B::General},
      .Logging = KelvroSJLoggingReads(),
      .Sections = KelvroSJSectionWrites(),
      // Then the tariff pages' Clear buttons.
      .Commands = JoinedRows<TCommandRow>(
          {
              {int(SJC::ClearDICounters), kSJ, SJConfirmClearDICounters, SCaptionConfirm,
               SJCommandText(kKelvroSJClearDICountersRegister)},
              {int(SJC::ResetEnergy), kAllModels, SJConfirmResetEnergy, SCaptionConfirm,
               SJCommandText(kKelvroSJResetEnergyRegister, {kKelvroSJResetEnergyFlag, kKelvroSJCommandValue})},
              {int(SJC::ResetMaxMin), kSJ, SJConfirmResetMaxMin, SCaptionConfirm,
               SJCommandText(kKelvroSJResetMaxMinRegister)},
              {int(SJC::ResetDeviceRunTime), kAllModels, SJConfirmResetDeviceRunTime, SCaptionConfirm,
               SJCommandText(kKelvroSJResetDeviceRunTimeRegister)},
              {int(SJC::ResetLoadRunTime), kAllModels, SJConfirmResetLoadRunTime, SCaptionConfirm,
               SJCommandText(kKelvroSJResetLoadRunTimeRegister)},
          },
          TariffClearRows(KelvroSJTariffEnergy().ResetRegisters, int(B::TouDemands), kSJ)),
      // The counters are unsigned 32-bit counts of 0.1 kWh (kvarh, kVAh): a
      // negative preset or one past the counter would be written wrapped.
      // Then the tariff pages' counters (the page asks the value).
      .Presets = JoinedRows<TEnergyPreset<B>>(
          {{B::EnergyTotals, kKelvroSJEnergyCounters,
            {SJPresetCaption, SJPresetPrompt, SJPresetSetting, 10, {0, UINT32_MAX / 10.0}}, kSJ},
           {B::EnergyTotals, kKelvroSJTotalCounters,
            {SJPresetCaption, SJPresetPrompt, SJPresetSetting, 10, {0, UINT32_MAX / 10.0}}, kSG}},
          TariffPresetRows(int(SJP::SumTimeEnergy), B::TouEnergy, int(SJP::UltimoTimeEnergy), B::TouLastMonthEnergy,
                           kSJ)),
      // The new password alone at 0x0100 (0 to 9999, else refused with
      // nothing queued), then the model's General block read back.
      .Password = {{B::General,
                     PasswordWords(KelvroSJGeneralSettings, KelvroSJField::General(&TKelvroSJGeneral::Password)), kSJ},
                    {B::General,
                     PasswordWords(KelvroSGGeneralSettings, KelvroSJField::General(&TKelvroSJGeneral::Password)), kSG}},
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
      .FrameEffects = {{B::TouParameters, kSJ, FrameEffect(&TFormKelvroSJ::TouParametersShown)}},
  };
  return family;
}

// The blocks each command changed, read back after its write, on the models that have them.
static const QVector<TKelvroSJBlock> &KelvroSJCommandReadBacks(TKelvroSJCommand Command) {
  static const QVector<TKelvroSJBlock> none;
  static const QVector<TKelvroSJBlock> counters{TKelvroSJBlock::PulseCounters};
  static const QVector<TKelvroSJBlock> energy{TKelvroSJBlock::EnergyTotals, TKelvroSJBlock::EnergyPhases};
  switch (Command) {
  case TKelvroSJCommand::ClearDICounters: return counters;
  case TKelvroSJCommand::ResetEnergy: return energy;
  default: return none;
  }
}

bool RunKelvroSJCommand(TFormKelvroSJForm &Window, TKelvroSJCommand Command) {
  if (!Window.RunCommand(Command)) return false;
  for (const TKelvroSJBlock block : KelvroSJCommandReadBacks(Command))
    if (const QString read = Window.ReadText(block); !read.isEmpty()) Window.RequestQueue << read;
  return true;
}
