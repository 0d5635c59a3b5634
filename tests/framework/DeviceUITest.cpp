// The device UI base with the test family's full frame: the
// first show, node paths, the explorer bar, tab switching, GotoSettingsPage,
// and the frame freed while the window is minimised and built again when it
// is restored.
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowHooks.h"
#include "support/FakePortHost.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFamilyPages.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// An upper limit only: the waits return as soon as their condition holds.
constexpr int kWaitMs = 5000;

class DeviceUI : public testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<TTestPagesForm>(nullptr, 0);
    window->DevAddr = 1;
    window->DevMemo = QStringLiteral("Meter");
    port.ConnectionName = QStringLiteral("COM3");
    // The port gets a plain pointer; the window stays owned by the fixture.
    port.AddDevice(window.get());
  }

  // Ask for the frame anew each time instead of keeping the pointer, because minimising deletes it
  // and restoring builds another. The result is null in between.
  TTestPagesUI *UI() const { return static_cast<TTestPagesUI *>(window->UIFrame); }

  // The port object counts as polling without any line behind it.
  void SetPolling(bool polling) {
    // The state has to be set before the window is told, since the window looks at its connection
    // when it handles the change.
    port.Started = polling;
    window->PollingStateChanged();
  }

  // FirstShows belongs to the frame, so the same wait works again for a frame built later. The
  // null check covers the time without one.
  void WaitForFirstShow() { ASSERT_TRUE(QTest::qWaitFor([&] { return UI() && UI()->FirstShows == 1; }, kWaitMs)); }

  static QString NodeText(const QTreeWidget *tree) { return tree->currentItem() ? tree->currentItem()->text(0) : QString(); }

  FakePortHost host;
  TFormPModbus port;
  // Declared last and so destroyed first, while the port it was added to still exists.
  std::unique_ptr<TTestPagesForm> window;
};

TEST_F(DeviceUI, FirstShowSelectsTheFirstLeavesAndShowsTheFirstReadingsPage) {
  // The constructor builds the frame, but the first page waits for a timer, which cannot fire
  // until the test runs the event loop. The page index reads 0 even so.
  EXPECT_EQ(UI()->CurrentPage, nullptr) << "nothing before the first-show timer";
  EXPECT_EQ(UI()->PageIndex(), 0);
  WaitForFirstShow();
  EXPECT_EQ(NodeText(UI()->TreeViewData), "Real-Time Metering");
  EXPECT_EQ(NodeText(UI()->TreeViewSettings), "General");
  EXPECT_TRUE(UI()->TreeViewSettings->topLevelItem(0)->isExpanded());
  EXPECT_EQ(UI()->LabelSheetPath->text(), "Readings > Real-Time Metering");
  EXPECT_NE(qobject_cast<TFrameTT_Readings *>(UI()->CurrentPage), nullptr);
  EXPECT_EQ(UI()->PageIndex(), TTestFamilyUI::kReadingsPage);
  EXPECT_EQ(UI()->PageControlIndex->currentWidget(), UI()->TabSheetDataView);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << "no reads while the connection does not poll";
}

TEST_F(DeviceUI, FirstShowWhilePollingQueuesTheConnectReads) {
  window->IdentifyOnConnect = true;
  // Polling has to be on before the first show runs, because that is when the frame decides
  // whether to queue reads.
  SetPolling(true);
  WaitForFirstShow();
  // The two kinds of read go to different queues: the connect read to the logging queue, the
  // page's opening read to the one-shot queue.
  EXPECT_EQ(LoggingQueue(*window), QStringList{TTestFamilyForm::kIdentRead});
  EXPECT_EQ(QueuedRequests(*window), QStringList{TTestPagesForm::kSettingsRead})
      << "the General page, selected first, queued its read";
}

TEST_F(DeviceUI, NodePathsJoinTheTextsFromTheRoot) {
  WaitForFirstShow();
  QTreeWidgetItem *general = UI()->TreeViewSettings->topLevelItem(0)->child(0);
  EXPECT_EQ(TFormDeviceUI::GetNodePath(general), "Power Meter > General");
  EXPECT_EQ(TFormDeviceUI::GetNodePath(nullptr), "");
  EXPECT_EQ(TFormDeviceUI::FindNodeByPath(UI()->TreeViewSettings, "Power Meter > General"), general);
  // A path must start at the root; the text of a leaf alone finds nothing.
  EXPECT_EQ(TFormDeviceUI::FindNodeByPath(UI()->TreeViewSettings, "General"), nullptr);
  // The label puts the name of the tree's tab in front of the node path.
  UI()->ShowNodePath(general);
  EXPECT_EQ(UI()->LabelSheetPath->text(), "Settings > Power Meter > General");
}

TEST_F(DeviceUI, SelectFirstNodeAtLevelDescendsThroughFirstChildren) {
  QTreeWidget *tree = UI()->TreeViewSettings;
  struct Case {
    int level;
    const char *selected;
  };
  // Level 0 is the root and 1 its first child. A negative level, or one deeper than the tree, ends
  // at the last first child, here General.
  for (const Case &c : {Case{0, "Power Meter"}, Case{1, "General"}, Case{-1, "General"}, Case{5, "General"}}) {
    TFormDeviceUI::SelectFirstNodeAtLevel(tree, c.level);
    EXPECT_EQ(NodeText(tree), c.selected) << c.level;
  }
}

TEST_F(DeviceUI, TheExplorerBarComesBackAtItsOwnWidth) {
  window->resize(900, 600);
  window->show();
  // The splitter widths and isVisible mean something only once the window is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  UI()->Splitter1->setSizes({300, 560});
  ASSERT_EQ(UI()->PageControlIndex->width(), 300) << "as if the user had dragged the splitter";
  UI()->SetExplorerBarVisible(false);
  EXPECT_FALSE(UI()->PageControlIndex->isVisible());
  UI()->SetExplorerBarVisible(true);
  EXPECT_TRUE(UI()->PageControlIndex->isVisible());
  // The bar returns at the fixed width, not at the 300 it had when it was hidden.
  EXPECT_EQ(UI()->PageControlIndex->width(), TFormDeviceUI::kExplorerBarWidth);
}

TEST_F(DeviceUI, AnIndexWithoutAPageEmptiesTheAreaAndKeepsTheIndex) {
  WaitForFirstShow();
  UI()->ShowPage(TTestPagesForm::kGeneralPage);
  // No page has this index. The current page is still taken away, but the index keeps the last
  // page that existed.
  UI()->ShowPage(42);
  EXPECT_EQ(UI()->CurrentPage, nullptr);
  EXPECT_EQ(UI()->PageIndex(), TTestPagesForm::kGeneralPage);
  // The old page is hidden at once and deleted in a later pass.
  for (TPageFrame *old : UI()->PageHost->findChildren<TPageFrame *>()) EXPECT_FALSE(old->isVisible());
  // Deletion waits for the event loop, which this macro runs until no page is left under the host.
  QTRY_COMPARE_WITH_TIMEOUT(UI()->PageHost->findChildren<TPageFrame *>().size(), 0, 10000);
}

TEST_F(DeviceUI, SwitchingBackToATabRebuildsItsPageWithFreshReads) {
  WaitForFirstShow();
  // Turned on after the first show, so the queue starts empty and holds only what the selections
  // below add.
  SetPolling(true);
  UI()->TreeViewData->setCurrentItem(UI()->TreeViewData->topLevelItem(1));
  EXPECT_EQ(QueuedRequests(*window), QStringList{TTestFamilyForm::kIdentRead});
  // Becomes null when the page is deleted, which lets the test tell a hidden page from a deleted
  // one.
  const QPointer<TPageFrame> info = UI()->CurrentPage;

  UI()->PageControlIndex->setCurrentWidget(UI()->TabSheetParaSet);
  EXPECT_NE(qobject_cast<TFrameTT_General *>(UI()->CurrentPage), nullptr);
  EXPECT_EQ(UI()->LabelSheetPath->text(), "Settings > Power Meter > General");
  ASSERT_FALSE(info.isNull() || info->isVisible()) << "the old page is hidden at once";
  QTRY_VERIFY_WITH_TIMEOUT(info.isNull(), 10000); // and deleted in a later pass

  ClearRequests(*window);
  // Each tree keeps its own selected node, so the tab returns to Device Information and not to its
  // first page. The page is a new object and queues its opening read again.
  UI()->PageControlIndex->setCurrentWidget(UI()->TabSheetDataView);
  EXPECT_NE(qobject_cast<TFrameTT_Info *>(UI()->CurrentPage), nullptr);
  EXPECT_EQ(QueuedRequests(*window), QStringList{TTestFamilyForm::kIdentRead});
  EXPECT_EQ(UI()->LabelSheetPath->text(), "Readings > Device Information");
}

TEST_F(DeviceUI, GotoSettingsPageShowsThePageWithoutQueuingItsReads) {
  WaitForFirstShow();
  SetPolling(true);
  ClearRequests(*window);
  UI()->GotoSettingsPage("Power Meter > Nothing");
  EXPECT_NE(qobject_cast<TFrameTT_Readings *>(UI()->CurrentPage), nullptr) << "unknown path: nothing happens";

  // The write-all ends by going to the page named in CurrentSection. With polling on and the queue
  // cleared, an empty queue afterwards shows that the page's own read was held back.
  window->CurrentSection = "Power Meter > General";
  window->SendAllSettings();
  EXPECT_EQ(UI()->PageControlIndex->currentWidget(), UI()->TabSheetParaSet);
  EXPECT_NE(qobject_cast<TFrameTT_General *>(UI()->CurrentPage), nullptr);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_FALSE(UI()->Selecting);
}

TEST_F(DeviceUI, AnErrorWhileBuildingAPageIsShownAndLeavesNoPage) {
  class TFailingUI : public TTestPagesUI {
  public:
    using TTestPagesUI::TTestPagesUI;
    // Fails for the info page alone, so the first show, which builds other pages, still completes.
    TPageFrame *CreatePage(int Index) override {
      if (Index == TTestPagesForm::kInfoPage) throw std::runtime_error("The page cannot be built.");
      return TTestPagesUI::CreatePage(Index);
    }
  };
  TTestPagesForm failing(nullptr, 0, UIFrameClassOf<TFailingUI>());
  auto *ui = static_cast<TFailingUI *>(failing.UIFrame);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui->FirstShows == 1; }, kWaitMs));
  // Set up before the selection that fails, so the error message is recorded instead of waiting
  // for a user.
  ScriptedDialogs dialogs;
  ui->TreeViewData->setCurrentItem(ui->TreeViewData->topLevelItem(1));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: The page cannot be built."});
  EXPECT_EQ(ui->CurrentPage, nullptr) << "the previous page had already been freed";
}

TEST_F(DeviceUI, PagesTakeTheChosenTextSize) {
  WaitForFirstShow();
  UI()->ShowPage(TTestPagesForm::kGeneralPage);
  // Measured before the sizer is set, as the width to compare with.
  const int designWidth = UI()->CurrentPage->findChild<QLineEdit *>("EditCT1")->minimumWidth();
  SetPageTextSizer([](QWidget *Page) {
    QFont font = Page->font();
    font.setPointSize(24);
    Page->setFont(font);
  });
  // Builds the current tab's page again, now with the sizer in place, before the General page is
  // shown.
  UI()->PageControlIndexChange();
  UI()->ShowPage(TTestPagesForm::kGeneralPage);
  // The sizer is shared by all pages, so it is taken out before the checks; the page already built
  // keeps its size.
  SetPageTextSizer({});
  const auto *edit = UI()->CurrentPage->findChild<QLineEdit *>("EditCT1");
  EXPECT_EQ(UI()->CurrentPage->font().pointSize(), 24);
  EXPECT_EQ(edit->font().pointSize(), 24);
  EXPECT_GT(edit->minimumWidth(), designWidth) << "widths follow the text size";
}

TEST_F(DeviceUI, AMinimisedWindowFreesItsFrameAndARestoredOneStartsAgain) {
  QMdiArea area;
  area.resize(900, 600);
  QMdiSubWindow *sub = area.addSubWindow(window.get());
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  WaitForFirstShow();
  UI()->TreeViewData->setCurrentItem(UI()->TreeViewData->topLevelItem(1));
  // Set only after the first show, so that frame's start did not queue the connect read.
  window->IdentifyOnConnect = true;
  SetPolling(true);

  sub->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->UIFrame == nullptr; }, kWaitMs));
  EXPECT_FALSE(window->EditFocus->isHidden());
  QString request;
  window->NextRequest(request);
  EXPECT_EQ(window->LastPageIndex, -1) << "a minimised window has no page";
  // Both queues are emptied while the window is minimised, so a connect read found later must come
  // from the restored frame.
  ClearRequests(*window);
  LoggingQueue(*window).clear();

  sub->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->UIFrame != nullptr; }, kWaitMs));
  EXPECT_TRUE(window->EditFocus->isHidden());
  WaitForFirstShow();
  EXPECT_EQ(UI()->PageIndex(), TTestFamilyUI::kReadingsPage) << "the new frame starts from the first pages";
  EXPECT_EQ(LoggingQueue(*window), QStringList{TTestFamilyForm::kIdentRead}) << "connect reads queued again";
  // The MDI area became the window's parent through the subwindow. Taking the window out and
  // clearing its parent leaves the fixture as sole owner; otherwise the local area would delete it
  // at the end of the test and the unique_ptr would do so again.
  area.removeSubWindow(window.get());
  window->setParent(nullptr);
}

} // namespace
