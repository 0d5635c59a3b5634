// The demo that scripts/run.sh sets up: its "Pelora.ini", written by
// scripts/demo-config.sh, survives an exit with its meters, and a second run
// with another simulator port moves the "Demo" connection to that port.
#include "comm/frmPModbus.h"
#include "core/SimulatorThread.h"
#include "framework/frmDeviceLogic.h"
#include "platform/TMemIniFile.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/ScriptedForms.h"

#include <QLabel>
#include <QMap>
#include <QProcess>

namespace {

constexpr int kLimitMs = 20000;

class DemoConfigTest : public MainWindowFixture {
protected:
  // Runs the script as run.sh does, on the test folder's "Pelora.ini".
  static void WriteDemoConfig(quint16 Port) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"), {QStringLiteral(PELORA_SOURCE_DIR "/scripts/demo-config.sh"), PeloraIniPath(),
                                           QString::number(Port), QStringLiteral("0")});
    ASSERT_TRUE(script.waitForFinished(kLimitMs));
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(script.exitCode(), 0);
  }

  static QString DemoPort() { return TMemIniFile(PeloraIniPath()).ReadString("Port_0", "Port", ""); }

  static QString ShownText(TDeviceWindow *Window, const QString &Name) {
    const auto *label = dynamic_cast<TFormDeviceLogic *>(Window)->findChild<QLabel *>(Name);
    return label ? label->text() : QString();
  }

  QStringList Memos() const {
    QStringList memos;
    for (TDeviceWindow *window : main->DeviceWindows()) memos << dynamic_cast<TFormDeviceLogic *>(window)->DevMemo;
    memos.sort();
    return memos;
  }
};

TEST_F(DemoConfigTest, TheDemoMeterSurvivesExitAndShowsLiveValuesAfterConnect) {
  SimulatorConfig config;
  config.tcpPort = 0;
  config.demo = true;
  config.profiles = {{2, "kelvro-py"}, {3, "kelvro-plus"}, {4, "quvex-240"}};
  SimulatorThread sim(config);
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();

  // First run on a port the simulator does not serve, then the real one.
  WriteDemoConfig(1);
  EXPECT_EQ(DemoPort(), "1");
  WriteDemoConfig(sim.tcpPort());
  EXPECT_EQ(DemoPort(), QString::number(sim.tcpPort()));

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    const QStringList demo{"Demo Kelvro+", "Demo PY", "Demo Quvex 240"};
    EXPECT_EQ(Memos(), demo);
    Quit();
    const TMemIniFile written(PeloraIniPath());
    EXPECT_EQ(written.ReadInteger("Monitoring", "MonCount", 0), 3);
    QStringList saved;
    for (int meter = 0; meter < 3; ++meter) saved << written.ReadString(QStringLiteral("Meter_%1").arg(meter), "DevMemo", "");
    saved.sort();
    EXPECT_EQ(saved, demo);
    // The script leaves the saved meter as the program wrote it.
    WriteDemoConfig(sim.tcpPort());
  }

  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 3);
  main->PortManager->TestPort(0);
  {
    ScriptedForms noDialog;
    main->OperateStartCommExecute();
  }
  ASSERT_TRUE(Ports.value(0) && Ports[0]->IsPolling());
  // Each window, put in front of the connection, shows its meter's values.
  const QMap<QString, std::pair<QString, QString>> shown{
      {"Demo PY", {"LabelVa", "230.1 V"}},
      {"Demo Kelvro+", {"LabelDmd_Psum", "64.60 kW"}},
      {"Demo Quvex 240", {"LabelVa", "220.5 V"}},
  };
  for (TDeviceWindow *window : main->DeviceWindows()) {
    const auto [label, value] = shown.value(dynamic_cast<TFormDeviceLogic *>(window)->DevMemo);
    SCOPED_TRACE(label.toStdString());
    Ports[0]->ActiveDevice = window;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText(window, label) == value; }, kLimitMs))
        << ShownText(window, label).toStdString();
  }
  main->OperateStopCommExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports[0]->Started; }, kLimitMs));
  Quit();
}

} // namespace
