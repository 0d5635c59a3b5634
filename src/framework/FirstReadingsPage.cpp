#include "framework/FirstReadingsPage.h"

#include "framework/frmDeviceUI.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

void ShowFirstReadingsPage(TFormDeviceUI &Frame) {
  {
    // The first leaf is selected below, whichever node the tab change would select again.
    const QSignalBlocker quiet(Frame.PageControlIndex);
    Frame.PageControlIndex->setCurrentWidget(Frame.TabSheetDataView);
  }
  Frame.TreeViewData->setCurrentItem(nullptr);
  Frame.TreeViewData->clearSelection();
  TFormDeviceUI::SelectFirstNodeAtLevel(Frame.TreeViewData, -1);
}
