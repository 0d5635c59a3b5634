// The main window with the families' own device windows (no meter needed):
// the order and state the windows are restored in, the Readings pages that
// Start Data Logging shows, an exit that cannot write a parameter file, a
// Connect that leaves a connection closed, and a relative log folder.
#include "comm/frmPModbus.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "framework/PageFrame.h"
#include "logging/LogScheduler.h"
#include "platform/TMemIniFile.h"
#include "shell/frmPortManager.h"

#include "support/LogHost.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedForms.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeWidget>

namespace {

constexpr int kMainWindowStartLimitMs = 10000;

class MainWindowStartTest : public MainWindowFixture {
protected:
  // Count Kelvro-PY meters on one network connection (never opened), with
  // descriptions "Meter 0", "Meter 1", ... in the order of their sections.
  static void WriteMeters(int Count, const QStringList &Comm = {}, bool MonEnabled = true) {
    QStringList lines = QStringList{"[Comm]", "ComCount=1"} + Comm;
    lines << "[Port_0]" << "Name=Plant" << "Type=1" << "Host=127.0.0.1" << QStringLiteral("Port=%1").arg(ClosedPort());
    lines << "[Monitoring]" << QStringLiteral("MonCount=%1").arg(Count);
    for (int i = 0; i < Count; ++i)
      lines << QStringLiteral("[Meter_%1]").arg(i) << "PortID=Plant" << "DevTypeIndex=5" << "DevTypeName=Kelvro-PY"
            << QStringLiteral("DevAddr=%1").arg(i + 1) << QStringLiteral("DevMemo=Meter %1").arg(i)
            << (MonEnabled ? "MonEnabled=1" : "MonEnabled=0");
    WritePeloraIni(lines);
  }

  static quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

  static TFormDeviceLogic *Logic(TDeviceWindow *Window) { return dynamic_cast<TFormDeviceLogic *>(Window); }
  static QMdiSubWindow *Sub(TDeviceWindow *Window) {
    return qobject_cast<QMdiSubWindow *>(Logic(Window)->parentWidget());
  }

  // The window restored from the section whose description is Memo.
  TFormDeviceLogic *Meter(int Index) const {
    for (TDeviceWindow *window : main->DeviceWindows())
      if (Logic(window)->DevMemo == QStringLiteral("Meter %1").arg(Index)) return Logic(window);
    return nullptr;
  }

  // The first pages of every window with a frame are open.
  bool FirstPagesShown() const {
    for (TDeviceWindow *window : main->DeviceWindows())
      if (Logic(window)->UIFrame && !Logic(window)->UIFrame->CurrentPage) return false;
    return true;
  }
};

// No parameter file gives a window the focus while it is built: the first
// section's window still ends on top once the main window is active and the
// windows' queued start-up has run.
TEST_F(MainWindowStartTest, TheFirstSectionsWindowEndsOnTopWithoutParameterFiles) {
  ASSERT_FALSE(QFile::exists(AppDir() + "PMT"));
  WriteMeters(3);
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FirstPagesShown(); }, kMainWindowStartLimitMs));
  QTest::qWait(50);
  EXPECT_EQ(Logic(main->DeviceWindows().first())->DevMemo, "Meter 0");
  EXPECT_EQ(main->MdiArea->activeSubWindow(), Sub(Meter(0)));
  EXPECT_EQ(main->ActiveDeviceWindow(), Meter(0));
}

TEST_F(MainWindowStartTest, WindowsBeyondTheLimitAreRestoredMinimisedWithoutAFrame) {
  WriteMeters(5, {"MaxMDIChildCount=2"});
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 5);
  // Already when the window has been shown, before any queued work runs.
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(Meter(i), nullptr) << i;
    EXPECT_EQ(Sub(Meter(i))->isMinimized(), i >= 2) << "Meter " << i;
    EXPECT_EQ(Meter(i)->UIFrame != nullptr, i < 2) << "Meter " << i;
    // Each frame's title bar carries its window's caption, minimised or not.
    EXPECT_EQ(Sub(Meter(i))->windowTitle(), Meter(i)->windowTitle()) << "Meter " << i;
    EXPECT_TRUE(Meter(i)->windowTitle().startsWith(QStringLiteral("Meter %1 (Plant,%2)").arg(i).arg(i + 1)))
        << Meter(i)->windowTitle().toStdString();
  }
  // A caption that changes later reaches the frame at once.
  Meter(3)->setWindowTitle(QStringLiteral("Renamed"));
  EXPECT_EQ(Sub(Meter(3))->windowTitle(), "Renamed");
  ASSERT_TRUE(QTest::qWaitFor([&] { return FirstPagesShown(); }, kMainWindowStartLimitMs));

  // Restored by the user, a window builds its frame and first pages then.
  Sub(Meter(4))->showMaximized();
  main->MdiArea->setActiveSubWindow(Sub(Meter(4)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Meter(4)->UIFrame && Meter(4)->UIFrame->CurrentPage; }, kMainWindowStartLimitMs));
}

TEST_F(MainWindowStartTest, StartDataLoggingShowsEveryWindowsFirstReadingsPage) {
  WriteMeters(2, {}, false);
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FirstPagesShown(); }, kMainWindowStartLimitMs));
  TFormDeviceUI *onSettings = Meter(0)->UIFrame;
  TFormDeviceUI *elsewhere = Meter(1)->UIFrame;
  onSettings->PageControlIndex->setCurrentWidget(onSettings->TabSheetParaSet);
  QTreeWidgetItem *last = elsewhere->TreeViewData->topLevelItem(elsewhere->TreeViewData->topLevelItemCount() - 1);
  elsewhere->TreeViewData->setCurrentItem(last);
  ASSERT_NE(elsewhere->PageIndex(), 0);
  ASSERT_EQ(onSettings->PageControlIndex->currentWidget(), onSettings->TabSheetParaSet);

  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    main->LogScheduler->OperateStartMonitorExecute();
    // The pages are shown in the passes of the start, before its sets open.
    EXPECT_TRUE(LoggingStarted(*main->LogScheduler));
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to start data logging?"});
  }
  for (TFormDeviceUI *ui : {onSettings, elsewhere}) {
    EXPECT_EQ(ui->PageControlIndex->currentWidget(), ui->TabSheetDataView);
    QTreeWidgetItem *first = ui->TreeViewData->topLevelItem(0);
    while (first && first->childCount() > 0) first = first->child(0);
    EXPECT_EQ(ui->TreeViewData->currentItem(), first);
    EXPECT_EQ(ui->PageIndex(), 0);
    EXPECT_NE(ui->CurrentPage, nullptr);
  }
  if (main->LoggingActive) main->LogScheduler->StopLogging();
}

// A window's own file read at start: a value that is none of its key's type
// is reported, once for the file, and the key gets its default; a window
// whose file reads is not reported.
TEST_F(MainWindowStartTest, AParameterFileValueThatCannotBeReadAtStartIsReported) {
  WriteMeters(2);
  QDir().mkpath(AppDir() + "PMT");
  {
    TMemIniFile ini(AppDir() + "PMT/Meter 0 (Plant,1).pmt");
    ini.WriteString("KelVro-L", "VoltageWiring", "three");
    ini.WriteString("KelVro-L", "CurrentWiring", "1");
    ini.UpdateFile();
    TMemIniFile fine(AppDir() + "PMT/Meter 1 (Plant,2).pmt");
    fine.WriteString("KelVro-L", "CurrentWiring", "1");
    fine.UpdateFile();
  }
  ScriptedDialogs dialogs;
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 2);
  ASSERT_EQ(dialogs.Shown.size(), 1) << dialogs.Messages().join('\n').toStdString();
  EXPECT_EQ(dialogs.Shown[0].Caption, SCaptionWarning);
  EXPECT_TRUE(dialogs.Shown[0].Text.contains("PMT/Meter 0 (Plant,1).pmt")) << dialogs.Shown[0].Text.toStdString();
  EXPECT_TRUE(dialogs.Shown[0].Text.contains("[KelVro-L] VoltageWiring=\"three\": Not an integer."))
      << dialogs.Shown[0].Text.toStdString();
  EXPECT_FALSE(dialogs.Shown[0].Text.contains("CurrentWiring"));
}

TEST_F(MainWindowStartTest, AParameterFileThatCannotBeWrittenIsReportedOnceAndTheRestIsSaved) {
  WriteMeters(2);
  // "PMT" is a file, so no parameter file can be created in it.
  QFile blocker(AppDir() + "PMT");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 2);
  // A change the exit must write.
  main->MonSumEnabled = true;
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(main->close());
  main.reset();
  ASSERT_EQ(dialogs.Shown.size(), 2) << dialogs.Messages().join('\n').toStdString();
  EXPECT_EQ(dialogs.Shown[1].Caption, SCaptionError);
  EXPECT_TRUE(dialogs.Shown[1].Text.contains("PMT/Meter 0 (Plant,1).pmt")) << dialogs.Shown[1].Text.toStdString();
  EXPECT_TRUE(dialogs.Shown[1].Text.contains("PMT/Meter 1 (Plant,2).pmt")) << dialogs.Shown[1].Text.toStdString();
  const TMemIniFile written(PeloraIniPath());
  EXPECT_EQ(written.ReadString("Monitoring", "MonSumEnabled", ""), "1");
  EXPECT_EQ(written.ReadInteger("Monitoring", "MonCount", 0), 2);
  EXPECT_EQ(written.ReadString("Meter_0", "DevMemo", ""), "Meter 0");
  EXPECT_EQ(written.ReadString("Meter_1", "DevMemo", ""), "Meter 1");
}

TEST_F(MainWindowStartTest, AConnectThatLeavesAConnectionClosedSaysWhyInTheStatusBar) {
  WriteMeters(1);
  Start();
  {
    ScriptedDialogs dialogs;
    main->PortManager->TestPort(0);
    ASSERT_EQ(main->PortManager->Row(0).Status, TFormPortManager::SStatusNotAvailable);
  }
  main->UpdateActions();
  ASSERT_TRUE(main->OperateStartComm->isEnabled());
  ScriptedForms noTest;
  main->OperateStartComm->trigger();
  EXPECT_FALSE(Ports.first()->Started);
  EXPECT_EQ(main->PanelText(0), TFormPelora::SConnectionsNotAvailable.arg("Plant"));
  EXPECT_TRUE(main->PanelText(0).contains("Connection Manager"));
}

TEST_F(MainWindowStartTest, ARelativeLogFolderIsInTheProgramFolder) {
  TestDeviceFactory factory;
  WritePeloraIni({"[Comm]", "ComCount=1", "[Port_0]", "Name=Plant", "Type=1", "Port=5020", "[Monitoring]", "MonCount=1",
                  "[Meter_0]", "PortID=Plant", "DevTypeIndex=4", "DevAddr=1", "DevMemo=A", "LogFilePath=logs/a"});
  const QString elsewhere = QDir::currentPath();
  Start();
  ASSERT_EQ(factory.Built.size(), 1);
  EXPECT_EQ(factory.Built[0].LogFilePath, AppDir() + "logs/a");
  EXPECT_EQ(QDir::currentPath(), elsewhere);
}

} // namespace
