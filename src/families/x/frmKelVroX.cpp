#include "families/x/frmKelVroX.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Commands.h"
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

// Whether the page on show is of a class.
template <class TPage> bool IsPage(const TPageFrame *Page) { return dynamic_cast<const TPage *>(Page) != nullptr; }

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

TPageFrame *TFormKelVroX::CreatePage(int Index) {
  TPageFrame *page = Window().Driver().CreatePage(*this, Index);
  // The page's command buttons and clickable energy counters, found by name.
  if (page)
    KelVroXCommands::ConnectCommandControls(*page, Index, Window());
  return page;
}

void TFormKelVroX::PageActivated() {
  Window().PageIndex = PageIndex();
  Window().PollingStateChanged();
  // The connection may have changed between serial and network meanwhile.
  if (auto *general = qobject_cast<TFrameYX_BaseSettings *>(CurrentPage)) general->ShowPasswordControls();
}

void TFormKelVroX::UpdatePageControls() {
  Window().Driver().EnableControls(CurrentPage, PageIndex(), Polling(), Window());
  // A table page's own rule for its write controls comes last: it may ask more than polling.
  TFormDeviceUI::UpdatePageControls();
  ApplyWiringMode();
}

void TFormKelVroX::ApplyWiringMode() {
  const bool lineLine = Window().Settings.LineLineWiring;
  if (auto *base = qobject_cast<TFrameYX_Base *>(CurrentPage)) {
    for (const QString &name : TFrameYX_Base::LineLineDisabledValues())
      if (QWidget *value = base->Control(name)) value->setEnabled(!lineLine);
  } else if (IsPage<TFrameYX_PhaseAngle>(CurrentPage)) {
    if (auto *ln = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!lineLine);
    if (auto *ll = CurrentPage->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(lineLine);
  }
}

void TFormKelVroX::ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) {
  Window().Driver().RouteBits(CurrentPage, PageIndex(), kReadCoils, StartAddr, Values);
}

void TFormKelVroX::ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) {
  Window().Driver().RouteBits(CurrentPage, PageIndex(), kReadDiscreteInputs, StartAddr, Values);
}

void TFormKelVroX::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto block = Window().Driver().Route(CurrentPage, PageIndex(), StartAddr, Values,
                                             [&](TKelVroXBlock Which) { RouteBlock(Which, StartAddr, Values); });
  // The wiring, the node stamps and the logs' retrievals, whatever page shows.
  if (block) RouteBlock(*block, StartAddr, Values);
}

void TFormKelVroX::RouteBlock(TKelVroXBlock Which, uint16_t StartAddr, const QVector<uint16_t> &Values) {
  switch (Which) {
  case B::General: ApplyWiringMode(); break;
  case B::PriorMonthTime: StampNodeTime(Values, SXPriorMonthTOU, SXEnergy); break;
  case B::FrozenTime: StampNodeTime(Values, SXFrozenEnergy, QString()); break;
  case B::MaxMinPriorTime: StampNodeTime(Values, SXPrior, SXMaxAndMin); break;
  case B::EligibilityFrozenTime: StampNodeTime(Values, SXFrozen, SXVoltageEligibilityRatio); break;
  case B::TrendPointer: HandleTrendPointer(Values); break;
  case B::TrendHeader: HandleTrendHeader(Values); break;
  case B::TrendRecords: HandleTrendBlock(Values); break;
  case B::WaveformLog1: FillWaveLogRow(0, Values); break;
  case B::WaveformLog2: FillWaveLogRow(1, Values); break;
  case B::WaveformLog3: FillWaveLogRow(2, Values); break;
  case B::WaveformLog4: FillWaveLogRow(3, Values); break;
  case B::WaveformLog5: FillWaveLogRow(4, Values); break;
  case B::WaveformSamples: HandleWaveBlock(StartAddr, Values); break;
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
