// The main window's data logging: the Start and Stop actions with their
// rules, the one-second timer that runs while logging does, the Data Log
// Settings dialog refreshed by the timer, and closing refused meanwhile.
#include "comm/frmPModbus.h"
#include "logging/LogScheduler.h"
#include "logging/frmMonitorPara.h"
#include "platform/ShowModal.h"
#include "shell/frmPortManager.h"

#include "support/LogTemplates.h"
#include "support/MainWindowFixture.h"
#include "support/MemoryComm.h"
#include "support/TestFamily.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs logging on one connection over an in-memory line, with one test device window that is set
// to log. The tests set Started on the connection directly and then call UpdateLoggingActions() to
// bring the actions up to date. Dialogs are answered by ScriptedDialogs or by a modal runner, and
// ticks are called directly where one is needed, so no test waits for real time.
class MainWindowLoggingTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A failed ASSERT here skips the test body but not TearDown(), which is why that one checks
    // main and port for null.
    ASSERT_TRUE(InstallTestTemplates());
    Start();
    port = new TFormPModbus(main->PortManager, new MemoryComm);
    Ports.append(port);
    port->ConnectionName = "Plant";
    port->Master().QueryInterval = 30;
    ASSERT_TRUE(port->Master().Open());
    window = new TTestFamilyForm(1, "A");
    main->AddDeviceWindow(window);
    port->AddDevice(window);
    window->MonEnabled = true;
    window->LogItems[liRealTime] = true;
    window->MonIntervalMin = 2;
    // Makes MonIntervalMin count seconds in spite of its name, so the window logs every 2 seconds.
    window->MonUnitIsSec = true;
    window->LogFilePath = TestDir() + "/MonData";
    window->LogFileName = "A";
  }

  void TearDown() override {
    // The runner goes first, since the lambda a test installed refers to local variables of that
    // test, which no longer exist. Logging is stopped next, because the main window refuses to
    // close while it is active.
    SetModalRunner({});
    if (main && main->LoggingActive) main->LogScheduler->StopLogging();
    if (port) port->Started = false;
    MainWindowFixture::TearDown();
  }

  TFormPModbus *port = nullptr;
  TTestFamilyForm *window = nullptr;
};

TEST_F(MainWindowLoggingTest, StartAndStopFollowTheirRulesAndSwitchTheTimer) {
  EXPECT_EQ(main->OperateStartMonitor->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(main->OperateStopMonitor->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
  EXPECT_EQ(main->SetMonitorPara->text(), "Data &Log Settings...");
  main->UpdateLoggingActions();
  EXPECT_FALSE(main->OperateStartMonitor->isEnabled()) << "no connection is started";
  port->Started = true;
  main->UpdateLoggingActions();
  EXPECT_TRUE(main->OperateStartMonitor->isEnabled());
  EXPECT_FALSE(main->OperateStopMonitor->isEnabled());

  ScriptedDialogs dialogs;
  // The answer has to be queued before the action is triggered, as the question comes up inside
  // trigger().
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitor->trigger();
  EXPECT_TRUE(main->LoggingActive);
  EXPECT_TRUE(main->MonitoringTimer->isActive());
  EXPECT_EQ(main->MonitoringTimer->interval(), 1000);
  // No event loop has run for a second since the start, so the pending cycle cannot come from the
  // timer itself.
  EXPECT_TRUE(window->IsLoggingCyclePending()) << "the first tick ran at once";
  EXPECT_FALSE(main->OperateStartMonitor->isEnabled());
  EXPECT_TRUE(main->OperateStopMonitor->isEnabled());

  EXPECT_FALSE(main->close()) << "closing waits for logging to stop";
  EXPECT_EQ(dialogs.Messages().last(), "Prompt: Please stop data logging before quitting the application.");

  dialogs.Answer(TMsgResult::Yes);
  main->OperateStopMonitor->trigger();
  EXPECT_FALSE(main->LoggingActive);
  EXPECT_FALSE(main->MonitoringTimer->isActive());
  EXPECT_TRUE(main->OperateStartMonitor->isEnabled());
}

TEST_F(MainWindowLoggingTest, TheSettingsDialogShowsTheRunningSetsTimesEverySecond) {
  port->Started = true;
  main->UpdateLoggingActions();
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitor->trigger();
  ASSERT_TRUE(main->LoggingActive);
  QString shown;
  // Called in place of the dialog's own modal loop, so the whole visit to the dialog happens
  // inside trigger() below. The cast relies on the settings dialog being the only one opened this
  // way here.
  SetModalRunner([&](QDialog &form) {
    auto &para = static_cast<TFormMonitorPara &>(form);
    EXPECT_FALSE(para.EditFilename->isEnabled());
    // Sets the elapsed time by hand and runs one tick: 180 seconds are shown as "3 min". The text
    // is copied out because the dialog is gone once trigger() returns.
    window->SecondsElapsed = 180;
    main->LogScheduler->MonitoringTimerTimer();
    shown = para.LabelUsingTime->text();
    return int(QDialog::Rejected);
  });
  main->SetMonitorPara->trigger();
  EXPECT_EQ(shown, "3 min") << "refreshed by the tick";
  EXPECT_TRUE(main->MonitorPara.isNull());
}

TEST_F(MainWindowLoggingTest, ARefusedSetUpLeavesNothingAppliedWhenTheSettingsAreCancelled) {
  window->MonIntervalMin = 10;
  window->LoggingReads = 4; // 4 x 600 ms on the line: fits 10 s, not 2 s
  ScriptedDialogs dialogs;
  SetModalRunner([&](QDialog &form) {
    auto &para = static_cast<TFormMonitorPara &>(form);
    // The four reads take 2.4 s, more than the 2 s entered, so OK is refused; 3 is the next whole
    // second that fits. Cancel must then leave the window with its old interval.
    para.EditRecordInterval->setText("2");
    para.ButtonOk->click();
    EXPECT_NE(para.result(), QDialog::Accepted) << "the dialog stays open";
    para.ButtonCancel->click();
    return para.result();
  });
  // Brings the actions up to date first, because a disabled QAction ignores trigger().
  main->UpdateActions();
  main->SetMonitorPara->trigger();
  ASSERT_EQ(dialogs.Shown.size(), 1);
  EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
  EXPECT_EQ(dialogs.Shown[0].Text,
            "Too many monitoring devices and options in list. Please disable some devices in 'Plant', or change the "
            "Logging Data Interval to a greater value, or deselect some Logging Items.\n"
            "'Plant': one record of its logging devices takes 2.4 s on the line; the shortest logging interval that "
            "fits is 3 sec.");
  EXPECT_EQ(window->MonIntervalMin, 10) << "the refused interval is not kept";

  port->Started = true;
  main->UpdateLoggingActions();
  dialogs.Answer(TMsgResult::Yes);
  // Starting now succeeds only with settings that fit, which confirms that the 10 s interval is
  // still the one in use.
  main->OperateStartMonitor->trigger();
  EXPECT_TRUE(main->LoggingActive) << dialogs.Messages().join(" | ").toStdString();
}

} // namespace
