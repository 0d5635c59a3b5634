// The load check against the records really written: test family windows
// logging Real-Time on one connection to pelora-sim, over Modbus TCP and
// over RTU on a pty pair, at the default query interval, with the logging
// timer running in real time. A set-up the check accepts is logged at the
// interval its user chose (the time stamps of the records are that far
// apart); one it refuses does not start and names the connection.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "logging/LogScheduler.h"
#include "platform/SerialPortMap.h"
#include "support/LogHost.h"
#include "support/FakePortHost.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorPort.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

enum class Line { Tcp, Serial };

constexpr int kLoggingIntervalComNumber = 7;
constexpr int kRecords = 3;

struct SetUpCase {
  const char *name;
  int meters;
  int reads;
  int intervalSeconds;
  // The check's verdict on each line: c = 850 ms a read over TCP, 600 ms on serial.
  bool acceptedTcp;
  bool acceptedSerial;
};

const SetUpCase kCases[] = {
    {"one meter, one read, every second", 1, 1, 1, false, false},
    {"one meter, two reads, every 2 s", 1, 2, 2, true, true},
    {"two meters, one read each, every 2 s", 2, 1, 2, true, true},
    {"three meters, one read each, every 2 s", 3, 1, 2, false, true},
    {"three meters, two reads each, every 3 s", 3, 2, 3, false, false},
};

class LoggingIntervalE2E : public testing::TestWithParam<Line> {
protected:
  bool Serial() const { return GetParam() == Line::Serial; }

  void SetUp() override {
    ASSERT_TRUE(InstallTestTemplates());
    SimulatorConfig config{.slaves = {1, 2, 3}};
    if (Serial()) {
      pty.emplace();
      ASSERT_TRUE(pty->isOpen()) << pty->errorString().toStdString();
      config.rtuPaths = {pty->deviceA()};
    } else {
      config.tcpPort = 0;
    }
    sim = std::make_unique<SimulatorThread>(config);
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    for (int slave : {1, 2, 3})
      sim->bank().write(slave, Table::HoldingRegisters, TTestFamilyForm::kLoggingStart, {2305, 2312, 0, 0, 0, 0, 0, 0});
  }

  void TearDown() override {
    Close();
    SerialPortMap::Clear();
  }

  void Open() {
    port = std::make_unique<TFormPModbus>();
    if (Serial()) PointAtSimulatorSerial(*port, kLoggingIntervalComNumber, pty->deviceB());
    else PointAtSimulatorTcp(*port, sim->tcpPort());
    port->ConnectionName = QStringLiteral("Line");
    // The default query interval: the load check's cost of a read is taken from it.
    port->Master().QueryInterval = 500;
    port->Master().QueryTimeout = 1000;
    ASSERT_TRUE(port->Master().Open());
    Ports << port.get();
  }

  void Close() {
    timer.reset();
    scheduler.reset();
    if (port) {
      if (port->Started) {
        port->StopPolling();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !port->Started; }, 10000));
      }
      port->Master().Close();
      Ports.removeAll(port.get());
    }
    port.reset();
    host.Windows.clear();
    windows.clear();
  }

  void AddMeters(const SetUpCase &c) {
    for (int m = 1; m <= c.meters; ++m) {
      windows.push_back(std::make_unique<TTestFamilyForm>(uint8_t(m), QStringLiteral("M%1").arg(m)));
      TTestFamilyForm &w = *windows.back();
      w.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
      w.MonEnabled = true;
      w.LogItems[liRealTime] = true;
      w.LoggingReads = c.reads;
      w.MonIntervalMin = c.intervalSeconds;
      w.MonUnitIsSec = true;
      w.LogFilePath = Folder(c);
      w.LogFileName = w.DevMemo;
      port->AddDevice(&w);
      host.Windows << &w;
    }
  }

  QString Folder(const SetUpCase &c) const { return TestDir() + "/" + QString::fromLatin1(c.name); }

  QString RealTimeFile(const TTestFamilyForm &w) const {
    return QDir(w.LogFilePath).filePath(w.LogFileName + "." + w.FileDate + ".Real-Time.txt");
  }

  // The time stamps of the records in a window's Real-Time file, and the
  // longest run of records in a row that carry values. A record is written
  // at its time also when the meter's reply came too late for it: a reply
  // is taken at the end of its query interval, and a cycle's first read
  // waits for the query under way when the cycle starts, so the last meter
  // of a set-up that fills its interval may miss a record now and then (its
  // first one, when logging starts as polling starts; others when the test
  // machine is starved of CPU).
  struct TRecords {
    QList<QDateTime> Times;
    int LongestRun = 0;
  };
  TRecords Records(const TTestFamilyForm &w) const {
    TRecords records;
    const QStringList lines = ReadCrlfLines(RealTimeFile(w));
    int run = 0;
    for (const QString &line : lines.mid(1)) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      // Lines that are no record (the end mark) carry no time stamp.
      const QDateTime time = QLocale().toDateTime(fields[0], QStringLiteral("M/d/yyyy h:mm:ss AP"));
      if (!time.isValid()) continue;
      records.Times << time;
      run = fields.size() >= 2 && !fields[1].isEmpty() ? run + 1 : 0;
      records.LongestRun = std::max(records.LongestRun, run);
    }
    return records;
  }

  // Runs logging with the main window's one-second timer until every meter
  // has kRecords records in a row with values: its reads fit the interval.
  void RunLogging(const SetUpCase &c) {
    timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(TLogScheduler::kMonitoringIntervalMs);
    QObject::connect(timer.get(), &QTimer::timeout, [this] { scheduler->MonitoringTimerTimer(); });
    timer->start();
    // Generous: a record missed now and then puts the run back.
    const int limitMs = (3 * kRecords + 2) * c.intervalSeconds * 1000 + 5000;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          for (const auto &w : windows)
            if (Records(*w).LongestRun < kRecords) return false;
          return true;
        },
        limitMs))
        << c.name;
    timer->stop();
    scheduler->StopLogging();
  }

  std::optional<PtyPair> pty;
  std::unique_ptr<SimulatorThread> sim;
  FakePortHost portHost;
  ScriptedDialogs dialogs;
  LogHost host;
  std::unique_ptr<TFormPModbus> port;
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  std::unique_ptr<TLogScheduler> scheduler;
  std::unique_ptr<QTimer> timer;
};

TEST_P(LoggingIntervalE2E, AnAcceptedSetUpIsLoggedAtTheChosenIntervalAndARefusedOneDoesNotStart) {
  for (const SetUpCase &c : kCases) {
    const bool accepted = Serial() ? c.acceptedSerial : c.acceptedTcp;
    Open();
    AddMeters(c);
    ASSERT_TRUE(port->StartPolling());
    scheduler = std::make_unique<TLogScheduler>(host);
    dialogs.Shown.clear();
    dialogs.Replies.clear();
    dialogs.Answer(TMsgResult::Yes);
    EXPECT_EQ(port->PollLoadFeasible(), accepted) << c.name;
    const bool started = scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler);
    EXPECT_EQ(started, accepted) << c.name;
    if (!started) {
      ASSERT_FALSE(dialogs.Shown.isEmpty()) << c.name;
      EXPECT_EQ(dialogs.Shown[0].Caption, "Error") << c.name;
      EXPECT_TRUE(dialogs.Shown[0].Text.startsWith("Too many monitoring devices")) << c.name;
      EXPECT_TRUE(dialogs.Shown[0].Text.contains("'Line'")) << c.name;
      // The start question is never asked.
      dialogs.Replies.clear();
    } else {
      RunLogging(c);
      for (const auto &w : windows) {
        const TRecords records = Records(*w);
        const QList<QDateTime> &times = records.Times;
        // The reads fit the interval: kRecords records in a row carry values.
        ASSERT_GE(records.LongestRun, kRecords) << c.name << " " << w->DevMemo.toStdString() << "\n"
                                                << ReadCrlfLines(RealTimeFile(*w)).join(QLatin1Char('\n')).toStdString();
        // Stamps carry whole seconds of the tick that started each cycle;
        // the ticks are a second apart, so a step is the interval give or
        // take the second a tick may straddle, and on average the interval.
        for (int i = 1; i < times.size(); ++i)
          EXPECT_NEAR(times[i - 1].secsTo(times[i]), c.intervalSeconds, 1)
              << c.name << " record " << i << "\n"
              << ReadCrlfLines(RealTimeFile(*w)).join(QLatin1Char('\n')).toStdString();
        const double mean = double(times.first().secsTo(times.last())) / double(times.size() - 1);
        EXPECT_NEAR(mean, c.intervalSeconds, 0.5) << c.name << " " << w->DevMemo.toStdString();
      }
    }
    Close();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LoggingIntervalE2E, testing::Values(Line::Tcp, Line::Serial),
                         [](const auto &info) { return info.param == Line::Serial ? "Pty" : "Tcp"; });

} // namespace
