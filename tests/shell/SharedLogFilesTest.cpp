// Two devices whose "Pelora.ini" leads their logs into the same files, as
// the Data Log Settings would refuse: Start Data Logging refuses them,
// naming both, before it asks, and nothing is logged. Names that differ by
// case are other files on this system and log.
#include "comm/frmPModbus.h"
#include "core/SimulatorThread.h"
#include "logging/LogScheduler.h"
#include "shell/frmPortManager.h"

#include "support/LogTemplates.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>

namespace {

// Generous for a loaded machine.
constexpr int kLimitMs = 20000;

class SharedLogFilesTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(InstallTestTemplates());
  }

  void TearDown() override {
    if (main && main->LogScheduler->LoggingActive()) main->LogScheduler->StopLogging();
    MainWindowFixture::TearDown();
  }

  // Two test-family meters U1 and U2 on one connection to the simulator,
  // both logging Real-Time every minute; U1 logs as "Meter" in the default
  // folder, U2 under Name in Folder.
  static void WriteConfig(quint16 Port, const QString &Name, const QString &Folder) {
    const QStringList logging{"PortID=Plant", "DevTypeIndex=4",   "DevTypeName=Kelvro-PJ", "MonEnabled=1",
                              "MonItems=1",   "MonIntervalMin=1", "MonUnitIsSec=0"};
    WritePeloraIni(QStringList{"[Comm]", "ComCount=1", "[Port_0]", "Name=Plant", "Type=1", "Host=127.0.0.1",
                               QStringLiteral("Port=%1").arg(Port), "[Monitoring]", "MonCount=2"} +
                   QStringList{"[Meter_0]", "DevAddr=1", "DevMemo=U1", "LogFileName=Meter"} + logging +
                   QStringList{"[Meter_1]", "DevAddr=2", "DevMemo=U2", "LogFileName=" + Name, "LogFilePath=" + Folder} +
                   logging);
  }

  void Connect() {
    main->PortManager->TestPort(0);
    {
      ScriptedForms noDialog;
      main->OperateStartCommExecute();
    }
    ASSERT_TRUE(Ports.value(0) && Ports[0]->IsPolling());
    main->UpdateLoggingActions();
    ASSERT_TRUE(main->OperateStartMonitor->isEnabled());
  }

  static QStringList Logged() {
    return QDir(AppDir() + "MonData").entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
};

TEST_F(SharedLogFilesTest, StartRefusesTwoDevicesWhoseSettingsLeadToTheSameFiles) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1, 2}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  struct Case {
    QString name;
    QString folder;
    bool shared;
  };
  const Case cases[] = {
      {"Meter", "", true},
      {"Meter*", "", true}, // "*" cannot stand in a file name: cleaned away
      {"Meter", "MonData", true},
      {"Meter", AppDir() + "MonData/", true},
      {"Meter", AppDir() + "./MonData", true},
      {"meter", "", false},
  };
  const QString sharedText = "Error: 'U1 (Kelvro-PJ,Plant,1)' and 'U2 (Kelvro-PJ,Plant,2)' would log into the same "
                             "files \"" +
                             QDir::cleanPath(AppDir() + "MonData") +
                             "/Meter.*\". Choose another log file name or folder for one of them in Data Log Settings.";
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("LogFileName=%1, LogFilePath=%2").arg(c.name, c.folder).toStdString());
    QDir(AppDir() + "MonData").removeRecursively();
    WriteConfig(sim.tcpPort(), c.name, c.folder);
    TestDeviceFactory factory;
    Start();
    ASSERT_EQ(main->DeviceWindows().size(), 2);
    Connect();

    {
      ScriptedDialogs dialogs;
      if (c.shared) {
        main->OperateStartMonitor->trigger();
        EXPECT_EQ(dialogs.Messages(), QStringList{sharedText}) << "refused before the question";
        EXPECT_FALSE(main->LoggingActive);
        EXPECT_FALSE(main->LogScheduler->Starting());
        EXPECT_TRUE(Logged().isEmpty()) << Logged().join(", ").toStdString();
      } else {
        dialogs.Answer(TMsgResult::Yes);
        main->OperateStartMonitor->trigger();
        EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to start data logging?"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->LogScheduler->LoggingActive(); }, kLimitMs));
        // Each device holds its own set (its lock file stands before the first record).
        const QStringList logged = Logged();
        for (const char *name : {"Meter", "meter"})
          EXPECT_EQ(logged.filter(QRegularExpression(QStringLiteral("^\\.?%1\\.").arg(name))).size(), 1)
              << name << ": " << logged.join(", ").toStdString();
        main->LogScheduler->StopLogging();
      }
    }
    Quit();
  }
}

} // namespace
