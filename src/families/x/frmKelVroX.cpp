#include "families/x/frmKelVroX.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Commands.h"
#include "families/x/frmYX_Trend.h"
#include "families/x/frmYX_Wave.h"
#include "framework/FamilyDriver.h"
#include "framework/LogRetrieval.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

TFormKelVroX::TFormKelVroX(TFormKelVroXForm *AOwner) : TFormDeviceUI(AOwner), window_(AOwner) {
  SelectsFirstSettingsPage = false;
}

const TFrameRows *TFormKelVroX::FrameRows() const { return &Window().Driver(); }

void TFormKelVroX::AfterFirstShow() {
  // The window follows the new frame's page (the first, before a node is
  // selected), as it does each page the frame shows.
  Window().PageIndex = PageIndex();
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

void TFormKelVroX::CheckLogRetrieval() {
  TFormKelVroXForm &window = Window();
  GiveUpLogRetrievals(!window.RequestFailed && !window.RequestsPending(), window, CurrentPage,
                      {TFrameYX_Wave::Retrieval(window), TFrameYX_Trend::Retrieval(window)});
}
