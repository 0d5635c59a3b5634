#include "families/x/frmKelVroX.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Commands.h"
#include "families/x/frmYX_Trend.h"
#include "families/x/frmYX_Wave.h"
#include "framework/FamilyDriver.h"
#include "framework/LogRetrieval.h"
#include "platform/SysUtils.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

TFormKelVroX::TFormKelVroX(TFormKelVroXForm *AOwner) : TFormDeviceUI(AOwner), window_(AOwner) {
  SelectsFirstSettingsPage = false;
}

const TFrameRows *TFormKelVroX::FrameRows() const { return &Window().Driver(); }

void TFormKelVroX::AfterFirstShow() {
  // A new frame shows page 0 until its first node is selected.
  Window().PageIndex = 0;
  for (QTreeWidgetItemIterator it(TreeViewData); *it; ++it)
    if ((*it)->text(0).contains(SXTOU)) (*it)->setExpanded(false);
  TFormDeviceUI::AfterFirstShow();
}

TPageFrame *TFormKelVroX::CreatePage(int Index) {
  TPageFrame *page = TFormDeviceUI::CreatePage(Index);
  // The page's command buttons and clickable energy counters, found by name.
  if (page) KelVroXCommands::ConnectCommandControls(*page, Index, Window());
  return page;
}

void TFormKelVroX::PageActivated() {
  Window().PageIndex = PageIndex();
  TFormDeviceUI::PageActivated();
}

void TFormKelVroX::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  TFormDeviceUI::ShowRegisters(StartAddr, Values);
}

void TFormKelVroX::StampNodeTime(TKelVroXBlock Which, const QString &Text, const QString &Parent) {
  const QVector<uint16_t> &Values = Window().Block(Which);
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

void TFormKelVroX::CheckLogRetrieval() {
  TFormKelVroXForm &window = Window();
  GiveUpLogRetrievals(!window.RequestFailed && window.RequestQueue.isEmpty(), window, CurrentPage,
                      {TFrameYX_Wave::Retrieval(window), TFrameYX_Trend::Retrieval(window)});
}
