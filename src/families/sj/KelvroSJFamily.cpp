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
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/cstKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"

namespace {

using B = TKelvroSJBlock;
namespace SJP = KelvroSJPage;
constexpr TPageTree kSJReadings = TPageTree::Readings, kSJSettings = TPageTree::Settings;
constexpr TModelSet kSJ = OnlyModel(sjKelvroSJ);
constexpr TModelSet kSG = OnlyModel(sjKelvroSG);

QString SJUnderEnergy(const QString &Node) { return SKelvroSJNodeEnergy + QStringLiteral(" > ") + Node; }

QVector<B> SJBlocks(B First, int Count) {
  QVector<B> blocks;
  for (int k = 0; k < Count; ++k) blocks << B(int(First) + k);
  return blocks;
}

// A page row; its class and routes come with the page.
TFamilyPage<B> SJPage(int Index, TPageTree Tree, const QString &Node, TModelSet Models, QVector<B> Rotation,
                      QVector<B> OpenReads = {}) {
  return {.Page = Index,
          .Tree = Tree,
          .Path = Node,
          .Class = nullptr,
          .Models = Models,
          .Rotation = std::move(Rotation),
          .OpenReads = std::move(OpenReads),
          .Routes = {}};
}

} // namespace

const TFormKelvroSJForm::TFamily &TFormKelvroSJForm::Family() {
  // Built once with the declaration: the bases ask for it on every reply and cycle.
  static const QVector<B> touOpenReads =
      QVector<B>{B::SystemFrequency, B::DaylightSaving, B::TouParameters, B::Seasons} +
      SJBlocks(B::DaySchedule1, kKelvroSJDaySchedules) + QVector<B>{B::Holidays1, B::Holidays2};
  static const QVector<B> holidayOpenReads = QVector<B>{B::TenYearHolidays} +
                                             SJBlocks(B::HolidayYear1, kKelvroSJHolidayYears) +
                                             QVector<B>{B::HolidayRuleDates, B::HolidayRuleSchedules};
  static const TFamily family{
      .Map = KelvroSJMap(),
      .Pages =
          {
              SJPage(SJP::Base, kSJReadings, SKelvroSJNodeRealTimeMetering, kAllModels, {B::RealTime}),
              SJPage(SJP::DigitalIO, kSJReadings, SKelvroSJNodeDigitalIO, kSJ, {B::DigitalInputs, B::PulseCounters}),
              SJPage(SJP::Energy, kSJReadings, SJUnderEnergy(SKelvroSJNodeRealTime), kSJ,
                     {B::EnergyTotals, B::EnergyPhases, B::PulseCounters}),
              SJPage(SJP::Energy, kSJReadings, SKelvroSJNodeEnergy, kSG, {B::EnergyTotals}),
              SJPage(SJP::SumTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodeCurrentMonthTou), kSJ,
                     {B::TouEnergy, B::TouDemands}),
              SJPage(SJP::UltimoTimeEnergy, kSJReadings, SJUnderEnergy(SKelvroSJNodePriorMonthTou), kSJ,
                     {B::TouLastMonthEnergy}),
              SJPage(SJP::MaxMin, kSJReadings, SKelvroSJNodeMaxMin, kSJ, {B::MaxMin}),
              SJPage(SJP::SOE, kSJReadings, SKelvroSJNodeSOELog, kSJ, {B::SOEPointer, B::SOELog1, B::SOELog2}),
              // The SG has no clock: it reads the run times alone.
              SJPage(SJP::MeterInfo, kSJReadings, SKelvroSJNodeDeviceInformation, kAllModels, {B::Clock, B::RunTimes},
                     {B::SystemFrequency, B::MeterInfo, B::Identity}),
              SJPage(SJP::GeneralSettings, kSJSettings, SKelvroSJSectionGeneral, kAllModels, {}, {B::General}),
              SJPage(SJP::OutputSettings, kSJSettings, SKelvroSJSectionDigitalIO, kSJ, {},
                     {B::General, B::DigitalOutputs, B::ModuleCommunication, B::DigitalInputConfig}),
              SJPage(SJP::TOUSettings, kSJSettings, SKelvroSJSectionTou, kSJ, {}, touOpenReads),
              SJPage(SJP::TOUHolidaySettings, kSJSettings, SKelvroSJSectionTouHoliday, kSJ, {}, holidayOpenReads),
              SJPage(SJP::PulseInputSettings, kSJSettings, SKelvroSJNodePulseInput, kSJ, {}, {B::DigitalInputConfig}),
          },
      .ConnectReads = {B::Identity, B::General},
      .Logging = KelvroSJLoggingReads(),
      .Sections = KelvroSJSectionWrites(),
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
  };
  return family;
}
