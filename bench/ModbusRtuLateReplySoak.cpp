// Serial Modbus master under late replies: a soak against the simulator over
// a pty pair in which a share of the replies comes 350 ms late against a
// 200 ms time-out. Each exchange reads another register, and every register
// holds a value of its own, so a reply taken for the wrong exchange shows:
// `wrong` counts the exchanges that ended as a success with the value of
// another register (another exchange's reply). It must be 0.
//   build/bench/ModbusRtuLateReplySoak --benchmark_filter='Soak/2/'
#include "comm/VxModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr uint16_t kFirstRegister = 0x1000;
constexpr int kRegisters = 16;
// A register's own value: told apart from every other register's.
uint16_t ValueOf(int index) { return uint16_t(0xA000 + index); }

// Args: the share of late replies in percent, the number of exchanges.
void BM_LateReplySoak(benchmark::State &state) {
  const int latePercent = int(state.range(0));
  const int exchanges = int(state.range(1));
  QTemporaryDir dir;
  SetTestDir(dir.path());
  PtyPair pty;
  if (!pty.isOpen()) {
    state.SkipWithError("no pty pair (socat missing?)");
    return;
  }
  SimulatorThread sim(SimulatorConfig{.rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  QList<quint16> values;
  for (int i = 0; i < kRegisters; ++i) values << ValueOf(i);
  sim.bank().write(1, Table::HoldingRegisters, kFirstRegister, values);
  sim.bank().addFault(Fault::delay(350).atRate(latePercent / 100.0).untilCleared());
  SerialPortMap::SetDevice(9, pty.deviceB());

  TVxModbus master;
  master.SetPortNum(9);
  master.SetBaudrate(38400);
  master.QueryInterval = 20;
  master.QueryTimeout = 200;
  int sent = 0, index = 0, answered = 0, failed = 0, wrong = 0;
  master.OnQueryData = [&](QObject *, QByteArray &text) {
    index = sent++ % kRegisters;
    const int reg = kFirstRegister + index;
    text = QStringLiteral("01,03,%1,%2,00,01")
               .arg(reg >> 8, 2, 16, QLatin1Char('0'))
               .arg(reg & 0xFF, 2, 16, QLatin1Char('0'))
               .toUpper()
               .toLatin1();
  };
  master.OnF03Response = [&](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &words) {
    ++answered;
    if (words.value(0) != ValueOf(index)) ++wrong;
  };
  QEventLoop loop;
  master.OnAfterResponse = [&](QObject *) {
    failed += master.ResultCode() != mrSuccess;
    if (sent >= exchanges) master.StopLoop();
  };
  master.OnQueryFinish = [&](QObject *) { loop.quit(); };
  if (!master.Open()) {
    state.SkipWithError("cannot open the pty");
    return;
  }
  for (auto _ : state) {
    master.Start(true);
    QTimer::singleShot(exchanges * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    master.Halt();
  }
  sim.bank().clearFaults();
  state.counters["exchanges"] = sent;
  state.counters["answered"] = answered;
  state.counters["failed"] = failed;
  state.counters["wrong"] = wrong;
}
BENCHMARK(BM_LateReplySoak)
    ->Name("Soak")
    ->Args({2, 2000})
    ->Args({100, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
