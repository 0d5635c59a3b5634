// The demo that scripts/run.sh sets up: its "Pelora.ini", written by
// scripts/demo-config.sh, survives an exit with its meters, and a second run
// with another simulator port moves the "Demo" connection to that port.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/DeviceWindowState.h"
#include "framework/PasswordGate.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "platform/TMemIniFile.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedForms.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <iostream>

namespace {

constexpr int kLimitMs = 20000;
// The six demo meters share one connection that asks as fast as the
// simulator answers; a VQT shows its first real-time value after its
// identity, General and scaling blocks, about eight of its turns. The limit
// is generous for a loaded machine.
constexpr int kFirstValueLimitMs = 60000;

class DemoConfigTest : public MainWindowFixture {
protected:
  // Runs the script as run.sh does, on the test folder's "Pelora.ini".
  static void WriteDemoConfig(quint16 Port, quint16 Discovery = 0) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"), {QStringLiteral(PELORA_SOURCE_DIR "/scripts/demo-config.sh"), PeloraIniPath(),
                                           QString::number(Port), QString::number(Discovery)});
    ASSERT_TRUE(script.waitForFinished(kLimitMs));
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(script.exitCode(), 0);
  }

  static QString DemoPort() { return TMemIniFile(PeloraIniPath()).ReadString("Port_0", "Port", ""); }

  static QString ShownText(TDeviceWindow *Window, const QString &Name) {
    const auto *label = Window->WindowObject()->findChild<QLabel *>(Name);
    return label ? label->text() : QString();
  }

  // The simulator as run.sh starts it.
  static SimulatorConfig DemoSimulator() {
    SimulatorConfig config;
    config.tcpPort = 0;
    config.demo = true;
    config.profiles = {{2, "kelvro-py"}, {3, "kelvro-plus"}, {4, "quvex-240"}, {5, "kelvro-vqt"}, {6, "kelvro-hz"}, {7, "kelvro-sj"}};
    return config;
  }

  // Connect with the demo connection tested, so no dialog opens.
  void ConnectDemo() {
    ASSERT_EQ(main->DeviceWindows().size(), 6);
    main->PortManager->TestPort(0);
    {
      ScriptedForms noDialog;
      main->OperateStartCommExecute();
    }
    ASSERT_TRUE(Ports.value(0) && Ports[0]->IsPolling());
  }

  QStringList Memos() const {
    QStringList memos;
    for (TDeviceWindow *window : main->DeviceWindows()) memos << window->GetDevMemo();
    memos.sort();
    return memos;
  }
};

TEST_F(DemoConfigTest, TheDemoMeterSurvivesExitAndShowsLiveValuesAfterConnect) {
  SimulatorThread sim(DemoSimulator());
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();

  // First run on a port the simulator does not serve, then the real one.
  WriteDemoConfig(1);
  EXPECT_EQ(DemoPort(), "1");
  WriteDemoConfig(sim.tcpPort());
  EXPECT_EQ(DemoPort(), QString::number(sim.tcpPort()));

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    const QStringList demo{"Demo Kelvro+", "Demo Kelvro-HZ", "Demo Kelvro-SJ", "Demo PY", "Demo Quvex 240",
                           "Demo VQT"};
    EXPECT_EQ(Memos(), demo);
    // The demo names the inputs its VQT and SJ count or measure (the meters
    // keep no names), so their input tables show once the meters are read.
    QStringList named;
    for (TDeviceWindow *window : main->DeviceWindows()) {
      if (const auto *vq = dynamic_cast<const TFormKelvroVQForm *>(window)) {
        for (const int k : {0, 1, 6}) named << vq->Inputs.Pulse[size_t(k)].Name; // 111, 112, 211
        for (const int k : {0, 1}) named << vq->Inputs.Analog[size_t(k)].Name;    // 311, 312
      } else if (const auto *sj = dynamic_cast<const TFormKelvroSJForm *>(window)) {
        for (const int k : {0, 2, 3}) named << sj->PulseInputs[size_t(k)].Name;
      }
    }
    EXPECT_EQ(named, QStringList({"Cold water", "Boiler gas", "Sub-meter", "Supply temperature", "Control voltage",
                                  "Main water", "Gas", "PV inverter"}));
    Quit();
    const TMemIniFile written(PeloraIniPath());
    EXPECT_EQ(written.ReadInteger("Monitoring", "MonCount", 0), 6);
    QStringList saved;
    for (int meter = 0; meter < 6; ++meter) saved << written.ReadString(QStringLiteral("Meter_%1").arg(meter), "DevMemo", "");
    saved.sort();
    EXPECT_EQ(saved, demo);
    // The script leaves the saved meter as the program wrote it.
    WriteDemoConfig(sim.tcpPort());
  }

  Start();
  ASSERT_NO_FATAL_FAILURE(ConnectDemo());
  // Each window, put in front of the connection, shows its meter's values.
  const QMap<QString, std::pair<QString, QString>> shown{
      {"Demo PY", {"LabelVa", "230.1 V"}},
      {"Demo Kelvro+", {"LabelDmd_Psum", "64.60 kW"}},
      {"Demo Quvex 240", {"LabelVa", "220.5 V"}},
      {"Demo VQT", {"LabelVa_float", "230.10 V"}},
      {"Demo Kelvro-HZ", {"LabelF_float", "50.00 Hz"}},
      {"Demo Kelvro-SJ", {"LabelVa", "230.1 V"}},
  };
  for (TDeviceWindow *window : main->DeviceWindows()) {
    const auto [label, value] = shown.value(window->GetDevMemo());
    SCOPED_TRACE(label.toStdString());
    Ports[0]->ActiveDevice = window;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText(window, label) == value; }, kFirstValueLimitMs))
        << ShownText(window, label).toStdString();
  }
  main->OperateStopCommExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports[0]->Started; }, kLimitMs));
  Quit();
}

// The requests the demo meter at Address (or its network module, at unit
// 254) received from the From-th request on, without their address
// ("03,10,00,00,1D"), in order.
QStringList DemoMeterRequests(const SimulatorThread &Sim, int Address, qsizetype From) {
  QStringList texts;
  const QList<LoggedRequest> requests = Sim.bank().requests();
  for (qsizetype k = From; k < requests.size(); ++k) {
    const QByteArray pdu = requests[k].frame.mid(6); // after the MBAP header: unit, then the PDU
    const int unit = pdu.isEmpty() ? -1 : quint8(pdu[0]);
    if (unit == Address || unit == MeterBank::kNetworkModuleUnit)
      texts << QString::fromLatin1(pdu.mid(1).toHex(',').toUpper());
  }
  return texts;
}

// A request text without its address.
QString DemoRequestPdu(const QString &Request) { return Request.mid(Request.indexOf(u',') + 1); }

// Not a test: a look at the demo as a new user meets it. Every page of the
// six demo windows, connected to the demo meters, is grabbed to the build
// folder's "screenshots/demo-<window>-<tab>-<node path>.png". Run it with
//   tests_shell --gtest_also_run_disabled_tests --gtest_filter='*DemoTour*'
// A page is grabbed once its own reads are answered (values fill, logs are
// read): a look, not a check; a page whose reads were not answered, or two
// pages that would share a file, fail the run.
TEST_F(DemoConfigTest, DISABLED_DemoTour) {
  SimulatorThread sim(DemoSimulator());
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  WriteDemoConfig(sim.tcpPort());
  Start();
  ScriptedDialogs dialogs;
  main->showNormal();
  main->resize(1280, 960);
  ASSERT_NO_FATAL_FAILURE(ConnectDemo());
  const auto fileName = [](QString Text) {
    return Text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
  };
  // The page just opened from the From-th request on has its reads
  // answered: the reads it queued as it opened, behind which a copy of the
  // last is queued (its arrival at the meter says every read before it was
  // answered and handled), then, on a Readings page, its cyclic reads gone
  // round once (one of them asked a second time says the others before it
  // were handled).
  const auto openedPageRead = [&](TDeviceWindow *Window, TDeviceWindowState &State, qsizetype From, bool Cyclic) {
    const int address = Window->GetDevAddr();
    const QStringList queued = QueuedRequests(State);
    QString marker;
    qsizetype markers = 0;
    if (!queued.isEmpty()) {
      marker = DemoRequestPdu(queued.last());
      for (const QString &request : queued) markers += DemoRequestPdu(request) == marker ? 1 : 0;
      QueueRequests(State, QList<TFamilyRequestText>{PendingRequests(State).last()});
    }
    return QTest::qWaitFor(
        [&] {
          const QStringList received = DemoMeterRequests(sim, address, From);
          qsizetype after = 0;
          if (!marker.isEmpty()) {
            qsizetype seen = 0;
            while (after < received.size() && seen <= markers) seen += received[after++] == marker ? 1 : 0;
            if (seen <= markers) return false;
          }
          if (!Cyclic) return true;
          const QStringList round = received.mid(after);
          return QSet<QString>(round.begin(), round.end()).size() < round.size();
        },
        kLimitMs);
  };
  QSet<QString> paths;
  int grabbed = 0;
  for (TDeviceWindow *window : main->DeviceWindows()) {
    auto *form = qobject_cast<QWidget *>(window->WindowObject());
    ASSERT_NE(form, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    main->MdiArea->setActiveSubWindow(sub);
    sub->showMaximized();
    Ports[0]->ActiveDevice = window;
    auto *state = dynamic_cast<TDeviceWindowState *>(window);
    ASSERT_NE(state, nullptr);
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControlIndex"));
    ASSERT_NE(tabs, nullptr);
    for (const auto &[tabName, treeName] : {std::pair{"TabSheetDataView", "TreeViewData"},
                                            std::pair{"TabSheetParaSet", "TreeViewSettings"}}) {
      auto *tab = form->findChild<QWidget *>(QLatin1String(tabName));
      auto *tree = form->findChild<QTreeWidget *>(QLatin1String(treeName));
      if (!tab || !tree) continue;
      tabs->setCurrentWidget(tab);
      QList<QTreeWidgetItem *> items;
      for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TFormDeviceUI::NodePageIndex(*it) >= 0) items << *it;
      const bool readings = QLatin1String(tabName) == QLatin1String("TabSheetDataView");
      for (QTreeWidgetItem *item : items) {
        const QString node = TFormDeviceUI::GetNodePath(item);
        const qsizetype from = sim.bank().requestCount();
        // Selected anew, so a node the tab shows already opens its page and queues its reads too.
        tree->setCurrentItem(nullptr);
        tree->setCurrentItem(item);
        // Grabbed once the page's own reads are answered: it shows the meter's values.
        EXPECT_TRUE(openedPageRead(window, *state, from, readings)) << node.toStdString();
        const QString path = ScreenshotPath(QStringLiteral("demo-%1-%2-%3.png")
                                                .arg(fileName(window->GetDevMemo()), QLatin1String(tabName).mid(8),
                                                     fileName(node)));
        EXPECT_FALSE(paths.contains(path)) << path.toStdString() << " names two pages";
        paths.insert(path);
        EXPECT_TRUE(main->grab().save(path)) << path.toStdString();
        ++grabbed;
      }
    }
  }
  std::cout << grabbed << " pages grabbed into " << QFileInfo(ScreenshotPath("x")).absolutePath().toStdString()
            << "; dialogs: " << dialogs.Messages().join(" | ").toStdString() << std::endl;
  main->OperateStopCommExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports[0]->Started; }, kLimitMs));
  Quit();
}

// The demo connection asks its next request as soon as the meter answered
// (no scan interval), while a connection the program makes keeps its own
// default of 500 ms.
TEST_F(DemoConfigTest, TheDemoConnectionPollsAsFastAsTheSimulatorAnswers) {
  WriteDemoConfig(5020, 5021);
  EXPECT_EQ(TMemIniFile(PeloraIniPath()).ReadString("Port_0", "QueryInterval", ""), "0");
  Start();
  ASSERT_TRUE(Ports.value(0));
  EXPECT_EQ(Ports[0]->ModbusTcp.QueryInterval, 0);
  EXPECT_EQ(TFormPModbus().ModbusTcp.QueryInterval, 500) << "the program's own default";
  Quit();
}

// A later run with other simulator ports moves both the "Demo" connection
// and the LAN search to them, and keeps the search on loopback.
TEST_F(DemoConfigTest, ALaterRunMovesTheConnectionAndTheLanSearchToTheSimulatorsPorts) {
  WriteDemoConfig(5020, 5021);
  WriteDemoConfig(6020, 6021);
  const TMemIniFile written(PeloraIniPath());
  EXPECT_EQ(written.ReadString("Port_0", "Port", ""), "6020");
  EXPECT_EQ(written.ReadString("LanSearch", "Port", ""), "6021");
  EXPECT_EQ(written.ReadString("LanSearch", "BroadcastAddress", ""), "127.0.0.1");
  EXPECT_EQ(written.ReadInteger("Monitoring", "MonCount", 0), 6) << "the rest stays as it was";
}

// The password the README gives for the demo meters opens each of them on
// the demo's network connection, typed as its four digits; the same number
// without its leading zeros does not.
TEST_F(DemoConfigTest, TheReadmesDemoPasswordOpensEveryDemoMeterAsFourDigits) {
  QFile readme(QStringLiteral(PELORA_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QRegularExpressionMatch stated =
      QRegularExpression(QStringLiteral("demo meters' password is \"(\\d{4})\"")).match(QString::fromUtf8(readme.readAll()));
  ASSERT_TRUE(stated.hasMatch()) << "the README names the demo meters' password";
  const QString password = stated.captured(1);
  const QString unpadded = QString::number(password.toInt());
  ASSERT_NE(unpadded, password);

  SimulatorThread sim(DemoSimulator());
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  WriteDemoConfig(sim.tcpPort());
  Start();
  ASSERT_NO_FATAL_FAILURE(ConnectDemo());
  for (TDeviceWindow *window : main->DeviceWindows()) {
    auto *logic = dynamic_cast<TFormDeviceLogic *>(window);
    // The -X window's gate comes with its own password dialog.
    if (!logic) continue;
    SCOPED_TRACE(logic->DevMemo.toStdString());
    Ports[0]->ActiveDevice = window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logic->DevicePassword.isEmpty(); }, kLimitMs)) << "read from the meter";
    ScriptedDialogs dialogs;
    dialogs.AnswerText(unpadded);
    dialogs.AnswerText(password);
    EXPECT_FALSE(logic->AskWriteGate({}));
    EXPECT_TRUE(logic->AskWriteGate({}));
  }
  main->OperateStopCommExecute();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports[0]->Started; }, kLimitMs));
  Quit();
}

} // namespace
