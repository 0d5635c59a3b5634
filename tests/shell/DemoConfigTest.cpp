// The demo that scripts/run.sh sets up: its "Pelora.ini", written by
// scripts/demo-config.sh, survives an exit with its meter, and a second run
// with another simulator port moves the "Demo" connection to that port.
#include "comm/frmPModbus.h"
#include "core/SimulatorThread.h"
#include "framework/frmDeviceLogic.h"
#include "platform/TMemIniFile.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/ScriptedForms.h"

#include <QLabel>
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

  QString ShownText(const QString &Name) const {
    const auto *label = main->findChild<QLabel *>(Name);
    return label ? label->text() : QString();
  }
};

TEST_F(DemoConfigTest, TheDemoMeterSurvivesExitAndShowsLiveValuesAfterConnect) {
  SimulatorConfig config;
  config.tcpPort = 0;
  config.demo = true;
  config.profiles = {{2, "kelvro-py"}, {3, "kelvro-plus"}};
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
    ASSERT_EQ(main->DeviceWindows().size(), 2);
    QStringList memos;
    for (TDeviceWindow *window : main->DeviceWindows()) memos << dynamic_cast<TFormDeviceLogic *>(window)->DevMemo;
    memos.sort();
    EXPECT_EQ(memos, (QStringList{"Demo Kelvro+", "Demo PY"}));
    Quit();
    const TMemIniFile written(PeloraIniPath());
    EXPECT_EQ(written.ReadInteger("Monitoring", "MonCount", 0), 2);
    QStringList saved{written.ReadString("Meter_0", "DevMemo", ""), written.ReadString("Meter_1", "DevMemo", "")};
    saved.sort();
    EXPECT_EQ(saved, (QStringList{"Demo Kelvro+", "Demo PY"}));
    // The script leaves the saved meter as the program wrote it.
    WriteDemoConfig(sim.tcpPort());
  }

  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 2);
  main->PortManager->TestPort(0);
  {
    ScriptedForms noDialog;
    main->OperateStartCommExecute();
  }
  ASSERT_TRUE(Ports.value(0) && Ports[0]->IsPolling());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText("LabelVa") == "230.1 V"; }, kLimitMs)) << ShownText("LabelVa").toStdString();
  // The Kelvro+ brought to the front shows its meter's values too.
  TFormDeviceLogic *plus = nullptr;
  for (TDeviceWindow *window : main->DeviceWindows())
    if (auto *logic = dynamic_cast<TFormDeviceLogic *>(window); logic->DevMemo == "Demo Kelvro+") plus = logic;
  ASSERT_NE(plus, nullptr);
  Ports[0]->ActiveDevice = plus;
  const auto plusText = [&](const char *name) {
    const auto *label = plus->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return plusText("LabelDmd_Psum") == "64.60 kW"; }, kLimitMs))
      << plusText("LabelDmd_Psum").toStdString();
  main->OperateStopCommExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports[0]->Started; }, kLimitMs));
  Quit();
}

} // namespace
