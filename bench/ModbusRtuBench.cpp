// Serial Modbus master: the CPU cost of one exchange (parse, frame, validate,
// events) on an in-memory line, and the exchange period achieved against the
// simulator over a pty pair at query intervals of 20 and 50 ms, as a ratio to
// the engine's schedule (the evaluation 1 ms after the query interval less the
// frame gap, then the frame gap).
#include "comm/VxModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "support/MemoryComm.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

QByteArray Read13Reply() {
  QByteArray pdu = QByteArray::fromHex("01031A");
  for (int i = 0; i < 13; ++i) pdu.append("\x08\x99", 2);
  return RtuFrame(pdu);
}

void BM_ExchangeCpuCost(benchmark::State &state) {
  VirtualClock clock;
  auto *comm = new MemoryComm;
  TVxModbus master(nullptr, comm, clock.Factory());
  master.SetBaudrate(19200);
  master.QueryInterval = 50;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = "01,03,01,00,00,0D"; };
  uint64_t words = 0;
  master.OnF03Response = [&](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &values) { words += values.size(); };
  bool done = false;
  master.OnAfterResponse = [&](QObject *) { done = true; };
  master.Open();
  const QByteArray reply = Read13Reply();
  for (auto _ : state) {
    done = false;
    comm->Written.clear();
    master.Start(false);
    comm->Deliver(reply);
    while (!done) clock.FireNext();
  }
  if (words != uint64_t(state.iterations()) * 13) state.SkipWithError("replies were not accepted");
}
BENCHMARK(BM_ExchangeCpuCost);

void BM_ExchangePeriodOverPty(benchmark::State &state) {
  QTemporaryDir dir;
  SetTestDir(dir.path());
  PtyPair pty;
  if (!pty.isOpen()) {
    state.SkipWithError("no pty pair (socat missing?)");
    return;
  }
  SimulatorThread sim(SimulatorConfig{.rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  SerialPortMap::SetDevice(9, pty.deviceB());
  TVxModbus master;
  master.SetPortNum(9);
  master.SetBaudrate(19200);
  master.QueryInterval = int(state.range(0));
  master.QueryTimeout = 1000;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = "01,03,01,00,00,0D"; };
  const int wanted = 101;
  int failures = 0;
  QList<qint64> sentNs;
  QElapsedTimer clock;
  QEventLoop loop;
  master.OnSendData = [&](QObject *, const QByteArray &) {
    sentNs << clock.nsecsElapsed();
    if (sentNs.size() == wanted) loop.quit();
  };
  master.OnAfterResponse = [&](QObject *) { failures += master.ResultCode() != mrSuccess; };
  if (!master.Open()) {
    state.SkipWithError("cannot open the pty");
    return;
  }
  for (auto _ : state) {
    sentNs.clear();
    clock.start();
    master.Start(true);
    // A local loop, not QTest::qWaitFor: that one sleeps between event rounds
    // and would delay the engine's timers.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    master.Halt();
  }
  if (sentNs.size() < wanted) {
    state.SkipWithError("the exchanges did not finish");
    return;
  }
  const double periodMs = double(sentNs.last() - sentNs.first()) / (sentNs.size() - 1) / 1e6;
  const int gap = std::max(master.FrameGap(), master.FrameInterval);
  const double scheduleMs = std::max(master.SendTime(), master.QueryInterval - gap) + 1 + gap;
  state.counters["period_ms"] = periodMs;
  state.counters["schedule_ms"] = scheduleMs;
  state.counters["period_over_schedule"] = periodMs / scheduleMs;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_ExchangePeriodOverPty)->Arg(20)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
