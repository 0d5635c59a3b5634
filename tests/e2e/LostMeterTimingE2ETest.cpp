// A Kelvro VQT and a Kelvro-HZ logging on one connection, over Modbus TCP
// and over a serial line, in the running main window with the Device Manager
// open, while the simulator is stopped and later started again: each logging
// window shows "Failure" within the time the retry rule gives for the
// connection's query interval and time-out, and "Normal" again soon after
// the meters answer. A Kelvro-PY that is neither in front nor logging is not
// asked meanwhile and keeps the status of its last exchange.
#include "core/SimulatorThread.h"
#include "framework/DeviceRequestRules.h"
#include "framework/frmDeviceLogic.h"
#include "logging/LogScheduler.h"
#include "shell/frmDeviceManager.h"
#include "shell/frmMain.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include "KelVroXMainWindowFixture.h"

#include <QElapsedTimer>
#include <QTreeWidget>

#include <iostream>

namespace {

constexpr uint8_t kLostVQT = 5, kLostHZ = 6, kLostPY = 2;
constexpr int kLostQueryIntervalMs = 100;
constexpr int kLostQueryTimeoutMs = 1000;
// Three reads a cycle (two of the VQT, one of the HZ) fit on either line.
constexpr int kLostLogIntervalSeconds = 3;

class LostMeterTiming : public TKelVroXMainWindowFixture, public testing::WithParamInterface<TSimLine> {
protected:
  void TearDown() override {
    manager.reset();
    if (main && main->LoggingActive) main->LogScheduler->StopLogging();
    TKelVroXMainWindowFixture::TearDown();
  }

  static SimulatorConfig Meters() {
    return TSimulatorRig::Profiles({{kLostVQT, "kelvro-vqt"}, {kLostHZ, "kelvro-hz"}, {kLostPY, "kelvro-py"}});
  }

  // The simulator again, on the same TCP port or pty.
  void RestartSimulator() {
    SimulatorConfig config = Meters();
    if (simLine == TSimLine::Tcp)
      config.tcpPort = tcpPort;
    else
      config.rtuPaths = {pty->deviceA()};
    sim = std::make_unique<SimulatorThread>(config);
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
  }

  static void LogRealTime(TDeviceWindow *Window, const QString &Name) {
    TLogDevice *log = Window->LogDevice();
    TDeviceLogOptions options = log->GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    options.LogItems[liRealTime] = true;
    options.MonIntervalMin = kLostLogIntervalSeconds;
    options.MonUnitIsSec = true;
    options.LogFileFormat = lfText;
    options.LogFilePath = TestDir() + "/MonData";
    options.LogFileName = Name;
    log->SetLogOptions(options);
  }

  // The window in front is the one its connection reads for its pages.
  void Front(TDeviceWindow *Window) {
    main->MdiArea->setActiveSubWindow(Sub(static_cast<QWidget *>(Window->WindowObject())));
    Port().ActiveDevice = Window;
    ASSERT_TRUE(WaitFor([&] { return main->ActiveDeviceWindow() == Window; }));
  }

  // The Device Manager's "Com Status" of the window with Memo.
  QString Shown(const QString &Memo) const {
    QTreeWidget *list = manager->ListViewMeters;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      if (list->topLevelItem(row)->text(TFormDeviceManager::colDescription) == Memo)
        return list->topLevelItem(row)->text(TFormDeviceManager::colComStatus);
    return {};
  }

  // Ms until every memo of Memos shows Status in the Device Manager (-1:
  // not within Limit); the PY's shown status is checked on the way.
  QMap<QString, qint64> TimesUntil(const QStringList &Memos, const QString &Status, int Limit,
                                   const QString &PYStatus) const {
    QMap<QString, qint64> times;
    QElapsedTimer clock;
    clock.start();
    while (times.size() < Memos.size() && clock.elapsed() < Limit) {
      QTest::qWait(10);
      for (const QString &memo : Memos)
        if (!times.contains(memo) && Shown(memo) == Status) times.insert(memo, clock.elapsed());
      EXPECT_EQ(Shown("PY"), PYStatus) << "the PY is not asked";
    }
    return times;
  }

  std::unique_ptr<TFormDeviceManager> manager;
  quint16 tcpPort = 0;
};

TEST_P(LostMeterTiming, LoggingWindowsShowFailureAndNormalAgainInTheRetryRulesTime) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({{kLostVQT, "kelvro-vqt", 10, "Kelvro VQT", "VQT"},
                                          {kLostHZ, "kelvro-hz", kHZ, "Kelvro-HZ", "HZ"},
                                          {kLostPY, "kelvro-py", 5, "Kelvro-PY", "PY"}},
                                         GetParam()));
  if (simLine == TSimLine::Tcp) tcpPort = sim->tcpPort();
  ASSERT_TRUE(InstallProgramTemplates({"Mon_Kelvro-X", "Mon_KelvroVQ"}));
  ASSERT_NO_FATAL_FAILURE(StartMainWindow("Line", {"Baudrate=38400", "Parity=None 1"}));
  TDeviceWindow *vqt = nullptr, *hz = nullptr, *py = nullptr;
  for (TDeviceWindow *w : main->DeviceWindows()) {
    if (w->GetDevMemo() == "VQT") vqt = w;
    if (w->GetDevMemo() == "HZ") hz = w;
    if (w->GetDevMemo() == "PY") py = w;
  }
  ASSERT_TRUE(vqt && hz && py);
  LogRealTime(vqt, "vqt");
  LogRealTime(hz, "hz");
  Port().Master().QueryInterval = kLostQueryIntervalMs;
  ASSERT_TRUE(Port().Master().Open());
  Port().Master().QueryTimeout = kLostQueryTimeoutMs;
  ASSERT_TRUE(Port().StartPolling());
  manager = std::make_unique<TFormDeviceManager>(main.get(), *main->MdiArea);
  manager->FormShow();
  // The PY is read while it is in front, then left alone.
  Front(py);
  ASSERT_TRUE(WaitFor([&] { return Shown("PY") == "Normal"; }));
  Front(hz);
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitorExecute();
  ASSERT_TRUE(LoggingStarted(*main->LogScheduler)) << dialogs.Messages().join(" | ").toStdString();
  ASSERT_TRUE(WaitFor([&] { return Shown("VQT") == "Normal" && Shown("HZ") == "Normal"; }));
  // The PY's reads, queued again when Start Data Logging showed its first
  // page, are answered: a window with reads in its logging queue is asked
  // in turn whether it is in front or not.
  auto *pyLogic = dynamic_cast<TFormDeviceLogic *>(py);
  ASSERT_NE(pyLogic, nullptr);
  ASSERT_TRUE(WaitFor([&] { return LoggingQueue(*pyLogic).isEmpty() && QueuedRequests(*pyLogic).isEmpty(); }));
  QTest::qWait(500);

  // The retry rule: a window is in Failure after its fourth failed exchange
  // in a row. The two logging windows take turns, so the last of them fails
  // after eight failed exchanges, behind the one in flight when the meters
  // went away. A frame the connection cannot take (a Modbus TCP connection
  // lost and not connected again) is no request on the line: its exchange
  // fails when the query interval has passed. A sent frame waits for the
  // time-out. The limits give that twice over, and two seconds.
  constexpr int kTurns = 2 * (kMaxRetries + 1);
  const int exchangeMs = simLine == TSimLine::Tcp ? kLostQueryIntervalMs + 1 : kLostQueryTimeoutMs + 1;
  const int failureLimit = 2 * (kLostQueryTimeoutMs + kTurns * exchangeMs) + 2000;
  // Back: the next logging cycle of each window is answered.
  const int normalLimit = 2 * (kLostLogIntervalSeconds * 1000 + kTurns * (kLostQueryIntervalMs + 1) + kLostQueryTimeoutMs) + 2000;

  sim.reset();
  const QMap<QString, qint64> failure = TimesUntil({"VQT", "HZ"}, "Failure", 60000, "Normal");
  ASSERT_NO_FATAL_FAILURE(RestartSimulator());
  const QMap<QString, qint64> normal = TimesUntil({"VQT", "HZ"}, "Normal", 60000, "Normal");
  std::cout << (simLine == TSimLine::Tcp ? "TCP" : "serial") << ": to Failure VQT " << failure.value("VQT", -1)
            << " ms, HZ " << failure.value("HZ", -1) << " ms (limit " << failureLimit << " ms); to Normal VQT "
            << normal.value("VQT", -1) << " ms, HZ " << normal.value("HZ", -1) << " ms (limit " << normalLimit
            << " ms)\n";
  for (const QString &memo : {QStringLiteral("VQT"), QStringLiteral("HZ")}) {
    EXPECT_GE(failure.value(memo, -1), 0) << memo.toStdString();
    EXPECT_LE(failure.value(memo, -1), failureLimit) << memo.toStdString();
    EXPECT_GE(normal.value(memo, -1), 0) << memo.toStdString();
    EXPECT_LE(normal.value(memo, -1), normalLimit) << memo.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LostMeterTiming, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const auto &info) { return info.param == TSimLine::Tcp ? "Tcp" : "Serial"; });

} // namespace
