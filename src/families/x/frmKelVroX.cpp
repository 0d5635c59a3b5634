#include "families/x/frmKelVroX.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Pages.h"
#include "framework/FamilyUI.h"
#include "framework/PageControls.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include <array>
#include <vector>

namespace {

using B = TKelVroXBlock;
using A = TRouteAction;

// The page table: the class of each page index, by name and constructor.
struct TKelVroXPageRow {
  const char *ClassName;
  TPageClass Class;
};

const std::array<TKelVroXPageRow, kKelVroXPageCount> &PageTable() {
  static const std::array<TKelVroXPageRow, kKelVroXPageCount> table{{
      {"TFrameYX_Base", NewPage<TFrameYX_Base>},
      {"TFrameYX_DIDO", NewPage<TFrameYX_DIDO>},
      {"TFrameYX_Demand", NewPage<TFrameYX_Demand>},
      {"TFrameYX_THD_total", NewPage<TFrameYX_THD_total>},
      {"TFrameYX_THD_V", NewPage<TFrameYX_THD_V>},
      {"TFrameYX_THD_I", NewPage<TFrameYX_THD_I>},
      {"TFrameYX_PhaseSequence", NewPage<TFrameYX_PhaseSequence>},
      {"TFrameYX_PhaseAngle", NewPage<TFrameYX_PhaseAngle>},
      {"TFrameYX_RTEnergy", NewPage<TFrameYX_RTEnergy>},
      {"TFrameYX_MonthTimeEnergy", NewPage<TFrameYX_MonthTimeEnergy>},
      {"TFrameYX_MonthTimeEnergy_A", NewPage<TFrameYX_MonthTimeEnergy_A>},
      {"TFrameYX_MonthTimeEnergy_B", NewPage<TFrameYX_MonthTimeEnergy_B>},
      {"TFrameYX_MonthTimeEnergy_C", NewPage<TFrameYX_MonthTimeEnergy_C>},
      {"TFrameYX_UltimoTimeEnergy", NewPage<TFrameYX_UltimoTimeEnergy>},
      {"TFrameYX_UltimoTimeEnergy_A", NewPage<TFrameYX_UltimoTimeEnergy_A>},
      {"TFrameYX_UltimoTimeEnergy_B", NewPage<TFrameYX_UltimoTimeEnergy_B>},
      {"TFrameYX_UltimoTimeEnergy_C", NewPage<TFrameYX_UltimoTimeEnergy_C>},
      {"TFrameYX_SumTimeEnergy", NewPage<TFrameYX_SumTimeEnergy>},
      {"TFrameYX_SumTimeEnergy_A", NewPage<TFrameYX_SumTimeEnergy_A>},
      {"TFrameYX_SumTimeEnergy_B", NewPage<TFrameYX_SumTimeEnergy_B>},
      {"TFrameYX_SumTimeEnergy_C", NewPage<TFrameYX_SumTimeEnergy_C>},
      {"TFrameYX_RTEnergyFreeze", NewPage<TFrameYX_RTEnergyFreeze>},
      {"TFrameYX_MonthTimeEnergyFreeze", NewPage<TFrameYX_MonthTimeEnergyFreeze>},
      {"TFrameYX_MonthTimeEnergyFreeze_A", NewPage<TFrameYX_MonthTimeEnergyFreeze_A>},
      {"TFrameYX_MonthTimeEnergyFreeze_B", NewPage<TFrameYX_MonthTimeEnergyFreeze_B>},
      {"TFrameYX_MonthTimeEnergyFreeze_C", NewPage<TFrameYX_MonthTimeEnergyFreeze_C>},
      {"TFrameYX_SumTimeEnergyFreeze", NewPage<TFrameYX_SumTimeEnergyFreeze>},
      {"TFrameYX_SumTimeEnergyFreeze_A", NewPage<TFrameYX_SumTimeEnergyFreeze_A>},
      {"TFrameYX_SumTimeEnergyFreeze_B", NewPage<TFrameYX_SumTimeEnergyFreeze_B>},
      {"TFrameYX_SumTimeEnergyFreeze_C", NewPage<TFrameYX_SumTimeEnergyFreeze_C>},
      {"TFrameYX_MaxMin", NewPage<TFrameYX_MaxMin>},
      {"TFrameYX_LastMaxMin", NewPage<TFrameYX_LastMaxMin>},
      {"TFrameYX_DayVEligibility", NewPage<TFrameYX_DayVEligibility>},
      {"TFrameYX_MonthVEligibility", NewPage<TFrameYX_MonthVEligibility>},
      {"TFrameYX_YearVEligibility", NewPage<TFrameYX_YearVEligibility>},
      {"TFrameYX_SumVEligibility", NewPage<TFrameYX_SumVEligibility>},
      {"TFrameYX_VEligibilityFreeze", NewPage<TFrameYX_VEligibilityFreeze>},
      {"TFrameYX_SOE", NewPage<TFrameYX_SOE>},
      {"TFrameYX_Alarm", NewPage<TFrameYX_Alarm>},
      {"TFrameYX_Wave", NewPage<TFrameYX_Wave>},
      {"TFrameYX_Trend", NewPage<TFrameYX_Trend>},
      {"TFrameYX_SystemStatus", NewPage<TFrameYX_SystemStatus>},
      {"TFrameYX_MeterInfo", NewPage<TFrameYX_MeterInfo>},
      {"TFrameYX_BaseSettings", NewPage<TFrameYX_BaseSettings>},
      {"TFrameYX_OutputSettings", NewPage<TFrameYX_OutputSettings>},
      {"TFrameYX_DemandSettings", NewPage<TFrameYX_DemandSettings>},
      {"TFrameYX_EnergySettings", NewPage<TFrameYX_EnergySettings>},
      {"TFrameYX_TimeEnergyZone", NewPage<TFrameYX_TimeEnergyZone>},
      {"TFrameYX_AlarmSettings", NewPage<TFrameYX_AlarmSettings>},
      {"TFrameYX_VEligibilitySettings", NewPage<TFrameYX_VEligibilitySettings>},
      {"TFrameYX_OtherSettings", NewPage<TFrameYX_OtherSettings>},
  }};
  return table;
}

// The first Settings page index: parameter files reach these pages only.
constexpr int kFirstSettingsPage = 43;

// Whether the page on show is of a class (or derives from it).
using TPageTest = bool (*)(const TPageFrame *Page);
template <class TPage> bool IsPage(const TPageFrame *Page) { return dynamic_cast<const TPage *>(Page) != nullptr; }
bool AnyPage(const TPageFrame *) { return true; }

// A block of the map, the page it is for (AnyPage: whichever shows, or
// none) and what is done with it (TRouteAction::Family: the frame's
// RouteBlock). Every row of the block runs, in order.
struct TKelVroXRoute {
  B Block;
  TPageTest OnPage;
  A Action;
};

const std::vector<TKelVroXRoute> &Routes() {
  static const std::vector<TKelVroXRoute> routes{
      {B::General, IsPage<TFrameYX_BaseSettings>, A::LoadFromData},
      // The wiring read from the meter reaches the page on show at once.
      {B::General, AnyPage, A::Family},
      {B::BacklightAndMore, IsPage<TFrameYX_BaseSettings>, A::LoadFromData},
      {B::Outputs, IsPage<TFrameYX_OutputSettings>, A::LoadFromData},
      {B::DemandSettings, IsPage<TFrameYX_DemandSettings>, A::LoadFromData},
      {B::DemandSync, IsPage<TFrameYX_DemandSettings>, A::LoadFromData},
      {B::EnergySettings, IsPage<TFrameYX_EnergySettings>, A::LoadFromData},
      {B::EnergySettings2, IsPage<TFrameYX_EnergySettings>, A::LoadFromData},
      {B::TouSchedule1, IsPage<TFrameYX_TimeEnergyZone>, A::LoadFromData},
      {B::TouSchedule2, IsPage<TFrameYX_TimeEnergyZone>, A::LoadFromData},
      {B::TouSchedule3, IsPage<TFrameYX_TimeEnergyZone>, A::LoadFromData},
      {B::TouSchedule4, IsPage<TFrameYX_TimeEnergyZone>, A::LoadFromData},
      {B::AlarmSettings, IsPage<TFrameYX_AlarmSettings>, A::LoadFromData},
      {B::AlarmEnable, IsPage<TFrameYX_AlarmSettings>, A::LoadFromData},
      {B::AlarmOutput, IsPage<TFrameYX_AlarmSettings>, A::LoadFromData},
      {B::AlarmChannels, IsPage<TFrameYX_AlarmSettings>, A::LoadFromData},
      {B::EligibilitySettings, IsPage<TFrameYX_VEligibilitySettings>, A::LoadFromData},
      {B::OtherSettings, IsPage<TFrameYX_OtherSettings>, A::LoadFromData},
      {B::TrendInterval, IsPage<TFrameYX_OtherSettings>, A::LoadFromData},
      {B::RealTime, IsPage<TFrameYX_Base>, A::ShowReadouts},
      // Time stamps of the stored data sets, into their nodes.
      {B::PriorMonthTime, AnyPage, A::Family},
      {B::FrozenTime, AnyPage, A::Family},
      {B::MaxMinPriorTime, AnyPage, A::Family},
      {B::EligibilityFrozenTime, AnyPage, A::Family},
  };
  return routes;
}

// The energy value labels of a tariff page: Prefix ("LabelMT_"), each
// quantity of Quantities, "_" and each tariff of Tariffs.
QStringList EnergyLabels(const QString &Prefix, const QStringList &Quantities, const QStringList &Tariffs) {
  QStringList names;
  for (const QString &tariff : Tariffs)
    for (const QString &quantity : Quantities) names << Prefix + quantity + QLatin1Char('_') + tariff;
  return names;
}

QStringList TotalEnergyLabels(const QString &Prefix) {
  return EnergyLabels(Prefix, {"Ep_pos", "Eq_L", "Ep_neg", "Eq_C", "Es"}, {"spike", "peak", "valley", "usual", "total"});
}

QStringList PhaseEnergyLabels(const QString &Prefix, QChar Phase) {
  return EnergyLabels(Prefix,
                      {QStringLiteral("Ep%1_pos").arg(Phase), QStringLiteral("Eq%1_L").arg(Phase),
                       QStringLiteral("Ep%1_neg").arg(Phase), QStringLiteral("Eq%1_C").arg(Phase)},
                      {"spike", "peak", "valley", "usual"});
}

// The command controls of a page class that work only while the connection
// polls; a log's read button also waits until its retrieval has ended
// (Pending is 0).
struct TControlRow {
  TPageTest OnPage;
  QStringList Controls;
  int TFormKelVroXForm::*Pending = nullptr;
};

const std::vector<TControlRow> &ControlTable() {
  static const std::vector<TControlRow> rows{
      {IsPage<TFrameYX_DIDO>, {"SpeedDO1", "SpeedDO2"}},
      {IsPage<TFrameYX_Demand>, {"ButtonClearDemandMemory", "ButtonClearDemandPeak", "ButtonSyncDemand"}},
      // A click on an energy counter presets it.
      {IsPage<TFrameYX_RTEnergy>,
       {"LabelEp_pos", "LabelEp_neg", "LabelEq_L", "LabelEq_C", "LabelEs", "LabelEp_total", "LabelEp_net",
        "LabelEq_total", "LabelEq_net"}},
      {IsPage<TFrameYX_MonthTimeEnergy>, TotalEnergyLabels("LabelMT_")},
      {IsPage<TFrameYX_SumTimeEnergy>, TotalEnergyLabels("LabelST_")},
      {IsPage<TFrameYX_MonthTimeEnergy_A>, PhaseEnergyLabels("LabelMT_", 'A')},
      {IsPage<TFrameYX_MonthTimeEnergy_B>, PhaseEnergyLabels("LabelMT_", 'B')},
      {IsPage<TFrameYX_MonthTimeEnergy_C>, PhaseEnergyLabels("LabelMT_", 'C')},
      {IsPage<TFrameYX_SumTimeEnergy_A>, PhaseEnergyLabels("LabelST_", 'A')},
      {IsPage<TFrameYX_SumTimeEnergy_B>, PhaseEnergyLabels("LabelST_", 'B')},
      {IsPage<TFrameYX_SumTimeEnergy_C>, PhaseEnergyLabels("LabelST_", 'C')},
      {IsPage<TFrameYX_MaxMin>, {"ButtonClearMaxMin"}},
      {IsPage<TFrameYX_Wave>, {"ButtonRecCurWave"}},
      {IsPage<TFrameYX_Wave>, {"ButtonReadWave"}, &TFormKelVroXForm::WaveReadsPending},
      {IsPage<TFrameYX_Trend>, {"ButtonReadTrend"}, &TFormKelVroXForm::TrendReadsPending},
      {IsPage<TFrameYX_SystemStatus>,
       {"ButtonClearSOEFlag", "ButtonClearAlarmFlag", "ButtonClearWaveFlag", "ButtonTimeRecStat",
        "ButtonDevRunTimeClear"}},
      {IsPage<TFrameYX_MeterInfo>, {"ButtonCaliClock"}},
      {IsPage<TFrameYX_BaseSettings>, {"ButtonSetBaseSettings", "ButtonChangePassword"}},
      {IsPage<TFrameYX_OutputSettings>, {"ButtonSetOutputSettings"}},
      {IsPage<TFrameYX_DemandSettings>, {"ButtonSetDemandSettings"}},
      {IsPage<TFrameYX_EnergySettings>,
       {"ButtonEnergyFreeze", "ButtonRTEnergyClear", "ButtonTimeEnergyZoneSettingsDefault", "ButtonTimeEnergyClear",
        "ButtonSetEnergySettings"}},
      {IsPage<TFrameYX_TimeEnergyZone>, {"ButtonSetTimeEnergyZone"}},
      {IsPage<TFrameYX_AlarmSettings>, {"ButtonSetAlarmSettings"}},
      {IsPage<TFrameYX_VEligibilitySettings>,
       {"ButtonVEligibilityClear", "ButtonVEligibilityFreeze", "ButtonSetVEligibilitySettings"}},
      {IsPage<TFrameYX_OtherSettings>, {"ButtonSetOtherSettings"}},
  };
  return rows;
}

// The A, B and C nodes under Parent, opening First, First + 1 and First + 2.
void AddPhaseNodes(QTreeWidget *Tree, QTreeWidgetItem *Parent, int First) {
  int index = First;
  for (const QString &phase : {SXPhaseA, SXPhaseB, SXPhaseC}) TFormDeviceUI::AddNode(Tree, Parent, phase, index++);
}

} // namespace

QString KelVroXPageClassName(int Index) { return TFormKelVroX::PageClassName(Index); }

TFormKelVroX::TFormKelVroX(TFormKelVroXForm *AOwner) : TFormDeviceUI(AOwner), window_(AOwner) {
  SelectsFirstSettingsPage = false;
}

QString TFormKelVroX::PageClassName(int Index) {
  return Index >= 0 && Index < kKelVroXPageCount ? QString::fromLatin1(PageTable()[size_t(Index)].ClassName)
                                                 : QString();
}

const QStringList &TFormKelVroX::PrunedReadings(int ModelVariant) {
  static const QStringList none;
  static const QStringList hu{SXHarmonics, SXSequenceComponent, SXPhaseAngles, SXMaxAndMin, SXVoltageEligibilityRatio,
                              SXSOELog,    SXAlarmLog,          SXWaveformLog, SXTrendingLog};
  static const QStringList hv{SXTOU, SXFrozenEnergy, SXSOELog, SXWaveformLog, SXTrendingLog};
  static const QStringList hw{SXSpectrum, SXTOU, SXFrozenEnergy, SXVoltageEligibilityRatio};
  switch (ModelVariant) {
  case kmKelvroHU: return hu;
  case kmKelvroHV: return hv;
  case kmKelvroHW: return hw;
  default: return none;
  }
}

const QStringList &TFormKelVroX::PrunedSettings(int ModelVariant) {
  static const QStringList none;
  static const QStringList hu{SXAlarm, SXVoltageEligibilityRatio, SXOther};
  static const QStringList hv{SXTOUSchedules};
  static const QStringList hw{SXTOUSchedules, SXVoltageEligibilityRatio};
  switch (ModelVariant) {
  case kmKelvroHU: return hu;
  case kmKelvroHV: return hv;
  case kmKelvroHW: return hw;
  default: return none;
  }
}

void TFormKelVroX::BuildTrees() {
  QTreeWidget *data = TreeViewData;
  AddNode(data, nullptr, SXRealTimeMetering, 0);
  AddNode(data, nullptr, SXDigitalIO, 1);
  AddNode(data, nullptr, SXDemand, 2);
  QTreeWidgetItem *harmonics = AddNode(data, nullptr, SXHarmonics);
  AddNode(data, harmonics, SXTHD, 3);
  AddNode(data, harmonics, SXVoltageSpectrum, 4);
  AddNode(data, harmonics, SXCurrentSpectrum, 5);
  AddNode(data, nullptr, SXSequenceComponent, 6);
  AddNode(data, nullptr, SXPhaseAngles, 7);
  QTreeWidgetItem *energy = AddNode(data, nullptr, SXEnergy);
  AddNode(data, energy, SXRealTime, 8);
  AddPhaseNodes(data, AddNode(data, energy, SXCurrentMonthTOU, 9), 10);
  AddPhaseNodes(data, AddNode(data, energy, SXPriorMonthTOU, 13), 14);
  AddPhaseNodes(data, AddNode(data, energy, SXCumulativeTOU, 17), 18);
  QTreeWidgetItem *frozen = AddNode(data, energy, SXFrozenEnergy);
  AddNode(data, frozen, SXRealTime, 21);
  AddPhaseNodes(data, AddNode(data, frozen, SXCurrentMonthTOU, 22), 23);
  AddPhaseNodes(data, AddNode(data, frozen, SXCumulativeTOU, 26), 27);
  QTreeWidgetItem *maxMin = AddNode(data, nullptr, SXMaxAndMin);
  AddNode(data, maxMin, SXCurrent, 30);
  AddNode(data, maxMin, SXPrior, 31);
  QTreeWidgetItem *eligibility = AddNode(data, nullptr, SXVoltageEligibilityRatio);
  int index = 32;
  for (const QString &text : {SXDaily, SXMonthly, SXYearly, SXCumulative, SXFrozen})
    AddNode(data, eligibility, text, index++);
  index = 37;
  for (const QString &text : {SXSOELog, SXAlarmLog, SXWaveformLog, SXTrendingLog, SXSystemStatus, SXDeviceInformation})
    AddNode(data, nullptr, text, index++);
  index = 43;
  for (const QString &text : {SXGeneral, SXDigitalIO, SXDemand, SXEnergy, SXTOUSchedules, SXAlarm,
                              SXVoltageEligibilityRatio, SXOther})
    AddNode(TreeViewSettings, nullptr, text, index++);
}

void TFormKelVroX::AfterFirstShow() {
  // A new frame shows page 0 until its first node is selected.
  Window().PageIndex = 0;
  for (const QString &text : PrunedReadings(Window().ModelVariant)) DeleteTreeNodes(TreeViewData, text, false);
  for (const QString &text : PrunedSettings(Window().ModelVariant)) DeleteTreeNodes(TreeViewSettings, text, false);
  for (QTreeWidgetItemIterator it(TreeViewData); *it; ++it)
    if ((*it)->text(0).contains(SXTOU)) (*it)->setExpanded(false);
  TFormDeviceUI::AfterFirstShow();
}

TPageFrame *TFormKelVroX::CreatePage(int Index) {
  return Index >= 0 && Index < kKelVroXPageCount ? PageTable()[size_t(Index)].Class(this) : nullptr;
}

void TFormKelVroX::PageActivated() {
  Window().PageIndex = PageIndex();
  Window().PollingStateChanged();
  // The connection may have changed between serial and network meanwhile.
  if (auto *general = qobject_cast<TFrameYX_BaseSettings *>(CurrentPage)) general->ShowPasswordControls();
}

void TFormKelVroX::UpdatePageControls() {
  if (CurrentPage) {
    const bool polling = Polling();
    for (const TControlRow &row : ControlTable()) {
      if (!row.OnPage(CurrentPage)) continue;
      const bool enabled = polling && (!row.Pending || Window().*row.Pending == 0);
      for (const QString &name : row.Controls)
        if (auto *control = CurrentPage->findChild<QWidget *>(name)) control->setEnabled(enabled);
    }
  }
  // A table page's own rule for its write controls comes last: it may ask more than polling.
  TFormDeviceUI::UpdatePageControls();
  ApplyWiringMode();
}

void TFormKelVroX::ApplyWiringMode() {
  const bool lineLine = Window().LineLineWiring;
  if (auto *base = qobject_cast<TFrameYX_Base *>(CurrentPage)) {
    for (const QString &name : TFrameYX_Base::LineLineDisabledValues())
      if (QWidget *value = base->Control(name)) value->setEnabled(!lineLine);
  } else if (IsPage<TFrameYX_PhaseAngle>(CurrentPage)) {
    if (auto *ln = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!lineLine);
    if (auto *ll = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(lineLine);
  }
}

void TFormKelVroX::ShowCoils(uint16_t, const QVector<bool> &Values) {
  if (IsPage<TFrameYX_DIDO>(CurrentPage)) ShowOnOffLabels(CurrentPage, QStringLiteral("LabelDO%1"), 2, Values);
}

void TFormKelVroX::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (IsPage<TFrameYX_DIDO>(CurrentPage)) ShowOnOffLabels(CurrentPage, QStringLiteral("LabelDI%1"), 4, Values);
}

void TFormKelVroX::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const std::optional<TKelVroXBlock> block = KelVroXBlockOf(StartAddr, Values, Window().ModelVariant);
  if (!block) return;
  for (const TKelVroXRoute &route : Routes()) {
    if (route.Block != *block || !route.OnPage(CurrentPage)) continue;
    if (!ShowRoutedBlock(CurrentPage, route.Action, StartAddr, Values)) RouteBlock(*block, Values);
  }
}

void TFormKelVroX::RouteBlock(TKelVroXBlock Which, const QVector<uint16_t> &Values) {
  switch (Which) {
  case B::General: ApplyWiringMode(); break;
  case B::PriorMonthTime: StampNodeTime(Values, SXPriorMonthTOU, SXEnergy); break;
  case B::FrozenTime: StampNodeTime(Values, SXFrozenEnergy, QString()); break;
  case B::MaxMinPriorTime: StampNodeTime(Values, SXPrior, SXMaxAndMin); break;
  case B::EligibilityFrozenTime: StampNodeTime(Values, SXFrozen, SXVoltageEligibilityRatio); break;
  default: break;
  }
}

void TFormKelVroX::StampNodeTime(const QVector<uint16_t> &Values, const QString &Text, const QString &Parent) {
  // Six zero words: the meter keeps no data set yet, so the node names no date.
  const bool unset = std::all_of(Values.cbegin(), Values.cbegin() + 6, [](uint16_t word) { return word == 0; });
  const QString stamped =
      unset ? Text
            : Text + QLatin1Char('(') +
                  FormatDeviceDateTime(Values.at(0), Values.at(1), Values.at(2), Values.at(3), Values.at(4), Values.at(5)) +
                  QLatin1Char(')');
  for (QTreeWidgetItemIterator it(TreeViewData); *it; ++it) {
    QTreeWidgetItem *node = *it;
    if (!node->text(0).startsWith(Text) || node->text(0) == stamped) continue;
    if (!Parent.isEmpty() && (!node->parent() || node->parent()->text(0) != Parent)) continue;
    node->setText(0, stamped);
    // The page on show is built anew, so it shows the renamed node's path and data.
    PageControlIndexChange();
  }
}

void TFormKelVroX::ParametersToPage() {
  if (PageIndex() >= kFirstSettingsPage) return TFormDeviceUI::ParametersToPage();
  PageControlIndex->setFocus();
}

void TFormKelVroX::PageToParameters() {
  if (PageIndex() >= kFirstSettingsPage) return TFormDeviceUI::PageToParameters();
  PageControlIndex->setFocus();
}

void TFormKelVroX::CheckLogRetrieval() {
  TFormKelVroXForm &window = Window();
  if (window.RequestFailed || !window.RequestQueue.isEmpty()) return;
  QStringList failures;
  const auto giveUp = [&](int &Pending, const QString &Failure, const char *Button) {
    if (Pending <= 0) return;
    Pending = 0;
    failures << Failure;
    if (auto *button = CurrentPage ? CurrentPage->findChild<QWidget *>(QLatin1String(Button)) : nullptr)
      button->setEnabled(true);
  };
  giveUp(window.WaveReadsPending, SXFailedWaveformLog, "ButtonReadWave");
  giveUp(window.TrendReadsPending, SXFailedTrendingLog, "ButtonReadTrend");
  if (failures.isEmpty()) return;
  // Queued on the window, which outlives a frame freed meanwhile.
  QMetaObject::invokeMethod(
      &window,
      [failures] {
        for (const QString &failure : failures)
          Dialogs().MessageBox(failure, SCaptionError, TMsgButtons::OK, TMsgIcon::Error);
      },
      Qt::QueuedConnection);
}

void TFormKelVroX::GotoSettingsPage(const QString &NodeText) {
  if (NodeText.isEmpty()) return;
  Selecting = true;
  const auto selected = qScopeGuard([this] { Selecting = false; });
  {
    // A tab switched by the program shows no page of its own.
    const QSignalBlocker blocker(PageControlIndex);
    PageControlIndex->setCurrentWidget(TabSheetParaSet);
  }
  QTreeWidgetItem *last = nullptr;
  for (QTreeWidgetItemIterator it(TreeViewSettings); *it; ++it)
    if ((*it)->text(0).startsWith(NodeText)) last = *it;
  if (last) {
    // Selected anew, so its page is shown even when it was selected before.
    TreeViewSettings->setCurrentItem(nullptr);
    TreeViewSettings->setCurrentItem(last);
  }
}
