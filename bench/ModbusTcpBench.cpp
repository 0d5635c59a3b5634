// Modbus TCP master: exchanges per second at query interval 0 against the
// in-process simulator over loopback, beside a libmodbus client reading the
// same registers from the same simulator, as a ratio in one run; and the CPU
// cost of one exchange on an in-memory client. The transport's reader pauses
// SleepTime (50 ms) between socket reads by design, which bounds the rate; a
// second figure with that pause at 0 shows what the rest of the path costs.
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

namespace {

constexpr const char *kRequest = "01,03,01,00,00,0D";
constexpr int kStart = 0x0100;
constexpr int kCount = 13;

// Exchanges per second of the TCP master polling in a loop; -1 on failure.
double MasterRate(quint16 port, int sleepTimeMs, int exchanges) {
  TVxModbusTcp master;
  master.SetHost(QStringLiteral("127.0.0.1"));
  master.SetPort(port);
  master.QueryInterval = 0;
  master.QueryTimeout = 1000;
  master.Transport().Global().SleepTime = sleepTimeMs;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
  int done = 0, failures = 0;
  QEventLoop loop;
  master.OnAfterResponse = [&](QObject *) {
    failures += master.ResultCode() != mrSuccess;
    if (++done == exchanges) loop.quit();
  };
  if (!master.Open()) return -1;
  QElapsedTimer elapsed;
  elapsed.start();
  master.Start(true);
  // A local loop, not QTest::qWaitFor: that one sleeps between event rounds.
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  master.Halt();
  const qint64 ns = elapsed.nsecsElapsed();
  return failures || done < exchanges ? -1 : done * 1e9 / double(ns);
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
    master = MasterRate(sim.tcpPort(), 50, 40);
    masterNoPause = MasterRate(sim.tcpPort(), 0, 400);
    libmodbus = LibmodbusRate(sim.tcpPort(), 4000);
  }
  if (master <= 0 || masterNoPause <= 0 || libmodbus <= 0) {
    state.SkipWithError("an exchange failed");
    return;
  }
  state.counters["pelora_per_s"] = master;
  state.counters["pelora_no_pause_per_s"] = masterNoPause;
  state.counters["libmodbus_per_s"] = libmodbus;
  state.counters["libmodbus_over_pelora"] = libmodbus / master;
  state.counters["libmodbus_over_pelora_no_pause"] = libmodbus / masterNoPause;
}
BENCHMARK(BM_ExchangesPerSecondVsLibmodbus)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
