// The Device Manager: rows in MDI order with the active window
// last and selected, the colours of the status and last-log columns, rows
// refreshed by the windows as they hand out requests, Reset Counters,
// Properties and Select Window.
#include "comm/frmPModbus.h"
#include "platform/ShowModal.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "shell/glbMain.h"
#include "support/FakePortHost.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFamilyPages.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TColumn = TFormDeviceManager::TColumn;

// Opens the Device Manager over an MDI area filled with test windows and compares its cells,
// colours, totals and buttons with the state of those windows. Windows are added first, normally
// attached to one COM3 port, and Open then builds the dialog, which publishes itself through the
// global FormDeviceManager while it lives. Some tests change fields directly and ask the dialog to
// refresh, others let NextRequest or a button drive the update. Questions and modal dialogs are
// answered by scripts, so no test waits for a user.
class DeviceManager : public testing::Test {
protected:
  void SetUp() override {
    // A global flag shared with the rest of the program, cleared here so that a value left by an
    // earlier test has no effect.
    PortListBusy = false;
    port.ConnectionName = QStringLiteral("COM3");
    Ports.append(&port);
    area.resize(800, 600);
    area.show();
  }
  // Each device window is the child of its subwindow and goes with it, while the port it is
  // attached to still exists.
  void TearDown() override { qDeleteAll(area.subWindowList()); }

  TTestPagesForm *Add(int address, const QString &memo, bool attached = true) {
    auto *window = new TTestPagesForm(nullptr, 0);
    window->DevTypeIndex = kTestDeviceType;
    window->DevTypeName = DeviceTypeNames()[kTestDeviceType];
    window->DevAddr = uint8_t(address);
    window->DevMemo = memo;
    if (attached) port.AddDevice(window);
    // addSubWindow wraps the window in a QMdiSubWindow that becomes its parent, and the cast on
    // the next line relies on that. The window added last ends up active.
    area.addSubWindow(window)->show();
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    return window;
  }

  // The caller owns the dialog. Resetting the pointer closes the manager's life early, which some
  // tests use to check what happens without it.
  std::unique_ptr<TFormDeviceManager> Open() {
    auto manager = std::make_unique<TFormDeviceManager>(nullptr, area);
    manager->show();
    return manager;
  }

  static QString Cell(const TFormDeviceManager &manager, int row, int column) {
    // topLevelItem gives null for a row that does not exist, so the row must be valid.
    return manager.ListViewMeters->topLevelItem(row)->text(column);
  }
  static QColor Colour(const TFormDeviceManager &manager, int row, int column) {
    // A cell without a colour of its own has a default brush, whose colour is black, so expecting
    // black also covers uncoloured cells.
    return manager.ListViewMeters->topLevelItem(row)->foreground(column).color();
  }

  FakePortHost host;
  TFormPModbus port;
  QMdiArea area;
};

TEST_F(DeviceManager, RowsFollowTheStackingOrderWithTheActiveWindowLastAndSelected) {
  Add(1, "A");
  Add(2, "B");
  TTestPagesForm *c = Add(3, "C");
  // subWindowList lists windows in creation order by default, so this activates A. The stacking
  // order becomes B, C, A, which puts C in row 1 and the active A in the last row.
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(area.subWindowList().first()));
  auto manager = Open();
  EXPECT_EQ(FormDeviceManager, manager.get());
  ASSERT_EQ(manager->ListViewMeters->topLevelItemCount(), 3);
  QStringList memos;
  for (int row = 0; row < 3; ++row) memos << Cell(*manager, row, TColumn::colDescription);
  EXPECT_EQ(memos, (QStringList{"B", "C", "A"}));
  EXPECT_TRUE(manager->ListViewMeters->topLevelItem(2)->isSelected());
  EXPECT_TRUE(manager->ButtonProperties->isEnabled());
  EXPECT_TRUE(manager->ButtonSelect->isEnabled());
  EXPECT_EQ(manager->RowOfWindow(c), 1);
  EXPECT_EQ(Cell(*manager, 0, TColumn::colDeviceType), "Kelvro-PJ");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colConnection), "COM3");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colAddress), "2");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colComStatus), "Unknown");
  EXPECT_EQ(manager->LabelDevTotalNum->text(), "3");
  manager.reset();
  EXPECT_EQ(FormDeviceManager, nullptr);
}

TEST_F(DeviceManager, ADetachedWindowShowsNoConnectionAndNoLogging) {
  TTestPagesForm *window = Add(1, "Loose", false);
  // Logging is switched on in the window, yet the row must say "No" as long as there is no port.
  window->MonEnabled = true;
  auto manager = Open();
  EXPECT_EQ(Cell(*manager, 0, TColumn::colConnection), "");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colLogEnabled), "No");
  EXPECT_EQ(manager->LabelLoggingEnabledNum->text(), "0");
  port.AddDevice(window);
  // Connection and logging cells are refreshed explicitly after attaching; the same MonEnabled now
  // shows as "Yes".
  manager->RefreshRowIdentity(0, window);
  EXPECT_EQ(Cell(*manager, 0, TColumn::colLogEnabled), "Yes");
}

TEST_F(DeviceManager, ADeviceWhoseRecordCouldNotBeWrittenCountsAsALogFailure) {
  TTestPagesForm *failing = Add(1, "Failing");
  Add(2, "Normal");
  failing->LogWriteFailed = true;
  auto manager = Open();
  EXPECT_EQ(manager->LabelLogFailNum->text(), "1");
  failing->LogWriteFailed = false;
  // The flag was changed directly on the window, so the totals have to be counted again before the
  // label is read.
  manager->ShowTotals();
  EXPECT_EQ(manager->LabelLogFailNum->text(), "0");
}

TEST_F(DeviceManager, StatusAndLastLogAreColouredAndResetKeepsTheStatus) {
  TTestPagesForm *failing = Add(1, "Failing");
  TTestPagesForm *normal = Add(2, "Normal");
  failing->CommStatus = csFailure;
  // Values lost at the last log also count as a log failure: this window alone makes
  // LabelLogFailNum 1, although LogWriteFailed is not set.
  failing->LostAtLastLog = 2;
  failing->SentCount = 40;
  failing->ErrorCount = 9;
  failing->NoResponseCount = 8;
  failing->LostDataCount = 2;
  normal->CommStatus = csNormal;
  auto manager = Open();
  EXPECT_EQ(Cell(*manager, 0, TColumn::colComStatus), "Failure");
  EXPECT_EQ(Colour(*manager, 0, TColumn::colComStatus), QColor(Qt::red));
  EXPECT_EQ(Cell(*manager, 1, TColumn::colComStatus), "Normal");
  EXPECT_EQ(Colour(*manager, 1, TColumn::colComStatus), QColor(0, 255, 0));
  EXPECT_EQ(Cell(*manager, 0, TColumn::colLostAtLastLog), "2");
  EXPECT_EQ(Colour(*manager, 0, TColumn::colLostAtLastLog), QColor(Qt::red));
  EXPECT_EQ(Colour(*manager, 1, TColumn::colLostAtLastLog), QColor(Qt::black));
  EXPECT_EQ(manager->LabelCommNormNum->text(), "1");
  EXPECT_EQ(manager->LabelCommFailNum->text(), "1");
  EXPECT_EQ(manager->LabelLogFailNum->text(), "1");

  {
    // Lives in its own block so that it is gone before the next script is set up, whose message
    // list then holds the second question only.
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    manager->ButtonReset->click();
    EXPECT_EQ(Cell(*manager, 0, TColumn::colSent), "40") << "No resets nothing";
  }
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  manager->ButtonReset->click();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Confirm: Are you sure you want to reset all of the communication counter?"});
  // Every counter cell of the failing device started above zero, so each 0 here comes from the
  // reset.
  for (int column : {TColumn::colSent, TColumn::colErrors, TColumn::colNoResponse, TColumn::colLost,
                     TColumn::colLostAtLastLog})
    EXPECT_EQ(Cell(*manager, 0, column), "0") << column;
  EXPECT_EQ(Colour(*manager, 0, TColumn::colLostAtLastLog), QColor(Qt::black));
  EXPECT_EQ(Cell(*manager, 0, TColumn::colComStatus), "Failure") << "the status is no counter";
  // The reset has to reach the window's own counter; otherwise the next refresh would bring 40
  // back into the row.
  EXPECT_EQ(failing->SentCount, 0);
  EXPECT_EQ(manager->LabelLogFailNum->text(), "0");
}

TEST_F(DeviceManager, WindowsRefreshTheirRowsAsTheyHandOutRequests) {
  TTestPagesForm *window = Add(1, "Meter");
  auto manager = Open();
  QString request;
  window->NextRequest(request);
  window->NextRequest(request);
  EXPECT_EQ(Cell(*manager, 0, TColumn::colSent), "2");
  // With true, one failed response raises both the error and the no-response count. The cells are
  // read after the next request, which refreshes the row.
  window->OnResponseError(true);
  window->AfterResponse();
  window->NextRequest(request);
  EXPECT_EQ(Cell(*manager, 0, TColumn::colErrors), "1");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colNoResponse), "1");
  manager.reset();
  // The fourth request is still counted with the manager gone, so handing out requests must not
  // depend on an open dialog.
  window->NextRequest(request);
  EXPECT_EQ(window->SentCount, 4) << "no row to refresh once the dialog is gone";
}

TEST_F(DeviceManager, PropertiesUpdateTheRowAtOnce) {
  TTestPagesForm *window = Add(4, "Boiler");
  auto manager = Open();
  // Takes the place of the modal loop. The cast is unchecked, so the Properties button must open a
  // TFormDevice and nothing else while this runner is set.
  SetModalRunner([](QDialog &form) {
    form.show();
    auto &dialog = static_cast<TFormDevice &>(form);
    dialog.EditMemo->setText("Chiller");
    dialog.ButtonOk->click();
    return form.result();
  });
  manager->ButtonProperties->click();
  // Removes the runner again, as it is shared by all modal dialogs of the process.
  SetModalRunner({});
  EXPECT_EQ(window->DevMemo, "Chiller");
  EXPECT_EQ(Cell(*manager, 0, TColumn::colDescription), "Chiller");
}

TEST_F(DeviceManager, SelectWindowBringsTheDeviceToTheFrontAndCloses) {
  TTestPagesForm *first = Add(1, "First");
  Add(2, "Second");
  auto *firstSub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
  // Second was added last and is in front; minimizing First as well means the button has to both
  // restore and activate it.
  firstSub->showMinimized();
  auto manager = Open();
  manager->ListViewMeters->setCurrentItem(manager->ListViewMeters->topLevelItem(manager->RowOfWindow(first)));
  EXPECT_EQ(manager->SelectedWindow(), first);
  manager->ButtonSelect->click();
  EXPECT_EQ(manager->result(), QDialog::Accepted);
  EXPECT_EQ(area.activeSubWindow(), firstSub);
  EXPECT_FALSE(firstSub->isMinimized());
}

TEST_F(DeviceManager, NothingSelectedDisablesPropertiesAndSelect) {
  Add(1, "Meter");
  auto manager = Open();
  // The dialog opens with the active window's row selected, so the selection must be cleared to
  // reach the state without one.
  manager->ListViewMeters->clearSelection();
  EXPECT_FALSE(manager->ButtonProperties->isEnabled());
  EXPECT_FALSE(manager->ButtonSelect->isEnabled());
  EXPECT_EQ(manager->SelectedWindow(), nullptr);
}

} // namespace
