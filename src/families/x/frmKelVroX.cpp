#include "families/x/frmKelVroX.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Pages.h"
#include "framework/FamilyDriver.h"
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

// Whether the page on show is of a class (or derives from it).
using TPageTest = bool (*)(const TPageFrame *Page);
template <class TPage> bool IsPage(const TPageFrame *Page) { return dynamic_cast<const TPage *>(Page) != nullptr; }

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

} // namespace

TFormKelVroX::TFormKelVroX(TFormKelVroXForm *AOwner) : TFormDeviceUI(AOwner), window_(AOwner) {
  SelectsFirstSettingsPage = false;
}

void TFormKelVroX::BuildTrees() { Window().Driver().BuildTrees(*this); }

void TFormKelVroX::AfterFirstShow() {
  // A new frame shows page 0 until its first node is selected.
  Window().PageIndex = 0;
  for (QTreeWidgetItemIterator it(TreeViewData); *it; ++it)
    if ((*it)->text(0).contains(SXTOU)) (*it)->setExpanded(false);
  TFormDeviceUI::AfterFirstShow();
}

TPageFrame *TFormKelVroX::CreatePage(int Index) { return Window().Driver().CreatePage(*this, Index); }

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
  const auto block = Window().Driver().Route(CurrentPage, PageIndex(), StartAddr, Values,
                                             [&](TKelVroXBlock Which) { RouteBlock(Which, Values); });
  // The wiring and the node stamps, whatever page shows.
  if (block) RouteBlock(*block, Values);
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

bool TFormKelVroX::SettingsPageOnShow() const {
  const TFamilyPage<TKelVroXBlock> *row = Window().Driver().PageOf(PageIndex());
  return row && row->Tree == TPageTree::Settings;
}

void TFormKelVroX::ParametersToPage() {
  if (SettingsPageOnShow()) return TFormDeviceUI::ParametersToPage();
  PageControlIndex->setFocus();
}

void TFormKelVroX::PageToParameters() {
  if (SettingsPageOnShow()) return TFormDeviceUI::PageToParameters();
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
