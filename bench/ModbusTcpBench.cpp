// Modbus TCP master against the in-process simulator over loopback:
// exchanges per second at query interval 0 beside a libmodbus client reading
// the same registers from the same simulator, as a ratio in one run (with the
// transport's SleepTime at its default of 50 ms and at 0); the exchange period
// at query intervals of 20 and 50 ms as a ratio to the engine's schedule (the
// query interval plus the 1 ms before the evaluation); the CPU time of an open,
// idle connection over 10 s; and the CPU cost of one exchange on an in-memory
// client.
#include "comm/MemoryTcpClient.h"
#include "comm/VxCommTcp.h"
#include "comm/VxModbusTcp.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <sys/resource.h>

namespace {

constexpr const char *kRequest = "01,03,01,00,00,0D";
constexpr int kStart = 0x0100;
constexpr int kCount = 13;

// The times of `exchanges` sends of the TCP master polling in a loop at
// `queryInterval` (ns from the start); empty when an exchange failed.
QList<qint64> MasterSends(quint16 port, int queryInterval, int sleepTimeMs, int exchanges) {
  TVxModbusTcp master;
  master.SetHost(QStringLiteral("127.0.0.1"));
  master.SetPort(port);
  master.QueryInterval = queryInterval;
  master.QueryTimeout = 1000;
  master.Transport().Global().SleepTime = sleepTimeMs;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
  int failures = 0;
  QList<qint64> sentNs;
  QElapsedTimer clock;
  QEventLoop loop;
  master.OnSendData = [&](QObject *, const QByteArray &) { sentNs << clock.nsecsElapsed(); };
  master.OnAfterResponse = [&](QObject *) {
    failures += master.ResultCode() != mrSuccess;
    if (sentNs.size() == exchanges) loop.quit();
  };
  if (!master.Open()) return {};
  clock.start();
  master.Start(true);
  // A local loop, not QTest::qWaitFor: that one sleeps between event rounds.
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  master.Halt();
  return failures || sentNs.size() < exchanges ? QList<qint64>() : sentNs;
}

// The mean time between sends in ms; -1 on failure.
double MeanPeriodMs(const QList<qint64> &sentNs) {
  return sentNs.size() < 2 ? -1 : double(sentNs.last() - sentNs.first()) / (sentNs.size() - 1) / 1e6;
}

// Exchanges per second of the TCP master polling at query interval 0; -1 on failure.
double MasterRate(quint16 port, int sleepTimeMs, int exchanges) {
  const double period = MeanPeriodMs(MasterSends(port, 0, sleepTimeMs, exchanges));
  return period > 0 ? 1000.0 / period : -1;
}

// Exchanges per second of libmodbus's own client loop; -1 on failure.
double LibmodbusRate(quint16 port, int exchanges) {
  modbus_t *ctx = modbus_new_tcp("127.0.0.1", port);
  if (!ctx) return -1;
  double rate = -1;
  if (modbus_set_slave(ctx, 1) == 0 && modbus_connect(ctx) == 0) {
    uint16_t registers[kCount];
    QElapsedTimer elapsed;
    elapsed.start();
    int good = 0;
    for (int i = 0; i < exchanges; ++i) good += modbus_read_registers(ctx, kStart, kCount, registers) == kCount;
    const qint64 ns = elapsed.nsecsElapsed();
    if (good == exchanges) rate = exchanges * 1e9 / double(ns);
    modbus_close(ctx);
  }
  modbus_free(ctx);
  return rate;
}

void BM_ExchangesPerSecondVsLibmodbus(benchmark::State &state) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  if (!sim.isServing()) {
    state.SkipWithError(sim.errorString().toUtf8().constData());
    return;
  }
  double master = 0, masterNoPause = 0, libmodbus = 0;
  for (auto _ : state) {
    master = MasterRate(sim.tcpPort(), 50, int(state.range(0)));
    masterNoPause = MasterRate(sim.tcpPort(), 0, 2000);
    libmodbus = LibmodbusRate(sim.tcpPort(), 4000);
  }
  if (master <= 0 || masterNoPause <= 0 || libmodbus <= 0) {
    state.SkipWithError("an exchange failed");
    return;
  }
  state.counters["pelora_per_s"] = master;
  state.counters["pelora_sleep0_per_s"] = masterNoPause;
  state.counters["libmodbus_per_s"] = libmodbus;
  state.counters["pelora_over_libmodbus"] = master / libmodbus;
  state.counters["pelora_sleep0_over_libmodbus"] = masterNoPause / libmodbus;
}
// The argument is the number of exchanges at the default SleepTime.
BENCHMARK(BM_ExchangesPerSecondVsLibmodbus)->Arg(40)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExchangePeriod(benchmark::State &state) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  if (!sim.isServing()) {
    state.SkipWithError(sim.errorString().toUtf8().constData());
    return;
  }
  const int queryInterval = int(state.range(0));
  double period = -1;
  for (auto _ : state) period = MeanPeriodMs(MasterSends(sim.tcpPort(), queryInterval, 50, 101));
  if (period <= 0) {
    state.SkipWithError("an exchange failed");
    return;
  }
  // The engine's schedule: the evaluation 1 ms after the query interval, the
  // next send at once.
  const double schedule = queryInterval + 1;
  state.counters["period_ms"] = period;
  state.counters["schedule_ms"] = schedule;
  state.counters["period_over_schedule"] = period / schedule;
}
BENCHMARK(BM_ExchangePeriod)->Arg(20)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// An open connection that nobody polls, for 10 s: the CPU time of the whole
// process (the transport's threads, the event loop and the simulator's thread).
void BM_IdleConnectionCpu(benchmark::State &state) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  TVxModbusTcp master;
  master.SetHost(QStringLiteral("127.0.0.1"));
  master.SetPort(sim.tcpPort());
  master.Transport().Global().SleepAfterRead = state.range(0) != 0;
  if (!sim.isServing() || !master.Open()) {
    state.SkipWithError("cannot connect");
    return;
  }
  double cpuMs = 0;
  for (auto _ : state) {
    const double before = ProcessCpuMs();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    cpuMs = ProcessCpuMs() - before;
  }
  state.counters["cpu_ms_per_10s"] = cpuMs;
  state.counters["cpu_percent"] = cpuMs / 100.0;
}
// The argument is SleepAfterRead.
BENCHMARK(BM_IdleConnectionCpu)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray Read13Reply(int transactionId) {
  // MBAP header (length 29), unit 1, function 03, 26 data bytes.
  QByteArray reply = QByteArray::fromHex("0000" "0000" "001D" "01" "03" "1A");
  reply[0] = char(transactionId >> 8);
  reply[1] = char(transactionId & 0xFF);
  for (int i = 0; i < kCount; ++i) reply.append("\x08\x99", 2);
  return reply;
}

void BM_ExchangeCpuCost(benchmark::State &state) {
  VirtualClock clock;
  TVxModbusTcp master(nullptr, new MemoryTcpClient, clock.Factory());
  master.QueryInterval = 0;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
  uint64_t words = 0;
  master.OnF03Response = [&](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &values) { words += values.size(); };
  bool done = false;
  master.OnAfterResponse = [&](QObject *) { done = true; };
  if (!master.Open()) {
    state.SkipWithError("cannot open");
    return;
  }
  for (auto _ : state) {
    done = false;
    master.Start(false);
    master.CommReceiveData(Read13Reply(master.TransactionId()));
    while (!done) clock.FireNext();
  }
  if (words != uint64_t(state.iterations()) * kCount) state.SkipWithError("replies were not accepted");
}
BENCHMARK(BM_ExchangeCpuCost);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
