// The polling engines keep their schedule: the step machine's waits run from
// the moment of the send, so timers that fire late do not push each exchange
// later. Checked as computed times on a virtual clock whose timers fire late,
// for the serial master at 9600 baud and the TCP master.
#include "comm/VxModbus.h"
#include "comm/VxModbusFrame.h"
#include "comm/VxModbusTcp.h"
#include "support/MemoryComm.h"
#include "support/VirtualClock.h"

#include "MemoryTcpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

constexpr const char *kRequest = "01,03,01,00,00,0D";
// 13 registers of data after the header.
QByteArray Read13Data() { return QByteArray::fromHex("031A") + QByteArray(26, '\x11'); }

// One master on a virtual clock that answers every request at once.
struct Rig {
  virtual ~Rig() = default;
  virtual TVxPollingBase &Master() = 0;
  virtual void Reply() = 0;
  // The pause after an exchange: the frame gap on a serial line, none on TCP.
  virtual int PauseMs() const = 0;
};

struct SerialRig : Rig {
  explicit SerialRig(VirtualClock &clock) : comm(new MemoryComm), master(nullptr, comm, clock.Factory()) {
    master.SetBaudrate(9600);
  }
  TVxPollingBase &Master() override { return master; }
  void Reply() override { comm->Deliver(RtuFrame(QByteArray::fromHex("01") + Read13Data())); }
  int PauseMs() const override { return 4; }
  MemoryComm *comm;
  TVxModbus master;
};

struct TcpRig : Rig {
  explicit TcpRig(VirtualClock &clock) : master(nullptr, new MemoryTcpClient, clock.Factory()) {}
  TVxPollingBase &Master() override { return master; }
  void Reply() override {
    const int id = master.TransactionId();
    QByteArray reply = QByteArray::fromHex("0000" "0000" "001D" "01") + Read13Data();
    reply[0] = char(id >> 8);
    reply[1] = char(id & 0xFF);
    master.CommReceiveData(reply);
  }
  int PauseMs() const override { return 0; }
  TVxModbusTcp master;
};

struct ScheduleCase {
  const char *name;
  bool tcp;
  qint64 latenessUs; // how late every timer fires
};

class PollingScheduleTest : public testing::TestWithParam<ScheduleCase> {
protected:
  void SetUp() override {
    if (GetParam().tcp) {
      auto tcp = std::make_unique<TcpRig>(clock);
      tcp->master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
      tcp->master.OnAfterResponse = [this](QObject *) { Evaluated(); };
      rig = std::move(tcp);
    } else {
      auto serial = std::make_unique<SerialRig>(clock);
      serial->master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
      serial->master.OnAfterResponse = [this](QObject *) { Evaluated(); };
      rig = std::move(serial);
    }
    TVxPollingBase &master = rig->Master();
    master.QueryInterval = kQueryInterval;
    master.QueryTimeout = 1000;
    master.OnSendData = [this](QObject *, const QByteArray &) {
      sentUs << clock.NowUs();
      rig->Reply();
    };
    ASSERT_TRUE(master.Open());
    clock.SetLateness(GetParam().latenessUs);
  }

  void Evaluated() {
    evaluatedUs << clock.NowUs();
    if (evaluatedUs.size() == stallAfter) clock.Advance(kStallMs);
  }

  void Run(int sends) {
    ASSERT_TRUE(rig->Master().Start(true));
    while (sentUs.size() < sends && clock.FireNext()) {
    }
    rig->Master().Halt();
    ASSERT_EQ(sentUs.size(), sends);
  }

  QList<qint64> Periods() const {
    QList<qint64> periods;
    for (qsizetype i = 1; i < sentUs.size(); ++i) periods << sentUs[i] - sentUs[i - 1];
    return periods;
  }

  static constexpr int kQueryInterval = 50;
  // The engine's schedule at that interval: the reply is evaluated 1 ms after
  // the query interval and the next send follows at once (after the frame gap
  // on a serial line, which the waits before the evaluation leave out).
  static constexpr qint64 kScheduleUs = 51000;
  static constexpr int kStallMs = 20;

  VirtualClock clock;
  std::unique_ptr<Rig> rig;
  QList<qint64> sentUs;
  QList<qint64> evaluatedUs;
  qsizetype stallAfter = -1;
};

TEST_P(PollingScheduleTest, LateTimersDoNotStretchThePeriod) {
  ASSERT_NO_FATAL_FAILURE(Run(101));
  const QList<qint64> periods = Periods();
  const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / double(periods.size());
  EXPECT_NEAR(mean, kScheduleUs, kScheduleUs / 100.0);
  // Each period keeps to the schedule within the timers' millisecond steps.
  for (const qint64 period : periods) EXPECT_NEAR(double(period), kScheduleUs, 1000.0);
  // No reply is evaluated before the engine's wait has passed since its real
  // send, give or take the timers' granularity.
  const qint64 wait = (kQueryInterval - rig->PauseMs()) * 1000;
  for (qsizetype i = 0; i < evaluatedUs.size(); ++i) EXPECT_GE(evaluatedUs[i] - sentUs[i], wait - 1000) << i;
}

TEST_P(PollingScheduleTest, AStallStartsANewScheduleWithoutCatchingUp) {
  stallAfter = 10;
  ASSERT_NO_FATAL_FAILURE(Run(30));
  const QList<qint64> periods = Periods();
  // The send after the stall waits for it (the frame gap has passed meanwhile).
  EXPECT_GE(periods[9], (kQueryInterval - rig->PauseMs() + kStallMs) * 1000);
  // No catching up: the schedule moved by the stall (less the 1 ms a late
  // send may keep), so no period is shorter than the query interval, within
  // the timers' millisecond steps.
  for (qsizetype i = 10; i < periods.size(); ++i) {
    EXPECT_GE(periods[i], kQueryInterval * 1000 - 1000) << i;
    EXPECT_NEAR(double(periods[i]), kScheduleUs, 1500.0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PollingScheduleTest,
                         testing::Values(ScheduleCase{"SerialOnTime", false, 0}, ScheduleCase{"SerialLate300us", false, 300},
                                         ScheduleCase{"SerialLate700us", false, 700},
                                         ScheduleCase{"SerialLate999us", false, 999}, ScheduleCase{"TcpOnTime", true, 0},
                                         ScheduleCase{"TcpLate300us", true, 300}, ScheduleCase{"TcpLate700us", true, 700},
                                         ScheduleCase{"TcpLate999us", true, 999}),
                         [](const testing::TestParamInfo<ScheduleCase> &info) { return std::string(info.param.name); });

} // namespace
