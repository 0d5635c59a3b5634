// Modbus TCP master against the in-process simulator over loopback:
// exchanges per second at query interval 0 beside a libmodbus client reading
// the same registers from the same simulator, as a ratio in one run (with the
// transport's SleepTime at its default of 50 ms and at 0); the exchange period
// at query intervals of 20 and 50 ms as a ratio to the engine's schedule (the
// query interval plus the 1 ms before the evaluation); the CPU time of an open,
// idle connection over 10 s; the CPU time, context switches and system calls
// of one exchange over a real socket beside libmodbus's, counted on the
// client's threads only; and the CPU cost of one exchange on an in-memory
// client.
#include "comm/MemoryTcpClient.h"
#include "comm/VxCommTcp.h"
#include "comm/VxModbusTcp.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <modbus/modbus.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>
#include <map>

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

// Runs `use` on a libmodbus client connected to unit 1 of the simulator.
template <typename Use> void WithLibmodbusClient(quint16 port, Use use) {
  modbus_t *ctx = modbus_new_tcp("127.0.0.1", port);
  if (!ctx) return;
  if (modbus_set_slave(ctx, 1) == 0 && modbus_connect(ctx) == 0) {
    use(ctx);
    modbus_close(ctx);
  }
  modbus_free(ctx);
}

// Exchanges per second of libmodbus's own client loop; -1 on failure.
double LibmodbusRate(quint16 port, int exchanges) {
  double rate = -1;
  WithLibmodbusClient(port, [&](modbus_t *ctx) {
    uint16_t registers[kCount];
    QElapsedTimer elapsed;
    elapsed.start();
    int good = 0;
    for (int i = 0; i < exchanges; ++i) good += modbus_read_registers(ctx, kStart, kCount, registers) == kCount;
    const qint64 ns = elapsed.nsecsElapsed();
    if (good == exchanges) rate = exchanges * 1e9 / double(ns);
  });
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

// What the client's threads spent: every thread of the process except the
// simulator's, so the figures compare with a libmodbus client on one thread.
struct TClientCost {
  double cpuNs = 0;
  // The part spent on the main (UI) thread.
  double mainCpuNs = 0;
  double voluntary = 0;
  double involuntary = 0;
  // -1 when the system does not let the process count its system calls.
  double syscalls = -1;
};

class ClientCounters {
public:
  ~ClientCounters() { CloseCounters(); }

  // Takes the threads that exist now; they must still run at Stop.
  void Start() {
    CloseCounters();
    start_ = Sample(true);
  }
  TClientCost Stop() {
    TClientCost cost;
    // The system calls first: sampling the threads makes some of its own.
    bool counted = !syscallFds_.empty();
    uint64_t syscalls = 0;
    for (const int fd : syscallFds_) {
      uint64_t count = 0;
      counted = counted && read(fd, &count, sizeof(count)) == sizeof(count);
      syscalls += count;
    }
    cost.syscalls = counted ? double(syscalls) : -1;
    CloseCounters();
    const std::map<QString, TThreadSample> end = Sample(false);
    const QString mainThread = QString::number(getpid());
    for (const auto &[tid, before] : start_) {
      const auto after = end.find(tid);
      if (after == end.end()) continue;
      cost.cpuNs += double(after->second.cpuNs - before.cpuNs);
      if (tid == mainThread) cost.mainCpuNs += double(after->second.cpuNs - before.cpuNs);
      cost.voluntary += double(after->second.voluntary - before.voluntary);
      cost.involuntary += double(after->second.involuntary - before.involuntary);
    }
    return cost;
  }

private:
  struct TThreadSample {
    qint64 cpuNs = 0;
    qint64 voluntary = 0;
    qint64 involuntary = 0;
  };

  static QByteArray ReadProc(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static qint64 StatusField(const QByteArray &status, const QByteArray &key) {
    const qsizetype at = status.indexOf(key);
    if (at < 0) return 0;
    const qsizetype from = at + key.size();
    return status.mid(from, status.indexOf('\n', from) - from).trimmed().toLongLong();
  }

  // The tracepoint of every system call's entry; -1 without tracefs.
  static int SyscallTracepoint() {
    for (const char *path : {"/sys/kernel/tracing/events/raw_syscalls/sys_enter/id",
                             "/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id"}) {
      const QByteArray id = ReadProc(QString::fromLatin1(path)).trimmed();
      if (!id.isEmpty()) return id.toInt();
    }
    return -1;
  }
  // Counts the thread's system calls; false when the system refuses.
  bool OpenSyscallCounter(int tid, int tracepoint) {
    perf_event_attr attr{};
    attr.size = sizeof(attr);
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.config = uint64_t(tracepoint);
    const int fd = int(syscall(SYS_perf_event_open, &attr, tid, -1, -1, 0));
    if (fd < 0) return false;
    syscallFds_.push_back(fd);
    return true;
  }
  void CloseCounters() {
    for (const int fd : syscallFds_) close(fd);
    syscallFds_.clear();
  }

  std::map<QString, TThreadSample> Sample(bool openCounters) {
    int tracepoint = openCounters ? SyscallTracepoint() : -1;
    std::map<QString, TThreadSample> threads;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (ReadProc(tasks + tid + QStringLiteral("/comm")).trimmed() == "pelora-sim") continue;
      TThreadSample sample;
      // schedstat: nanoseconds on a CPU, first of three fields.
      sample.cpuNs = ReadProc(tasks + tid + QStringLiteral("/schedstat")).split(' ').value(0).toLongLong();
      const QByteArray status = ReadProc(tasks + tid + QStringLiteral("/status"));
      sample.voluntary = StatusField(status, "\nvoluntary_ctxt_switches:");
      sample.involuntary = StatusField(status, "\nnonvoluntary_ctxt_switches:");
      threads[tid] = sample;
      if (tracepoint >= 0 && !OpenSyscallCounter(tid.toInt(), tracepoint)) {
        // Counted on every thread or not at all.
        CloseCounters();
        tracepoint = -1;
      }
    }
    return threads;
  }

  std::map<QString, TThreadSample> start_;
  std::vector<int> syscallFds_;
};

TClientCost PerExchange(TClientCost cost, int exchanges) {
  cost.cpuNs /= exchanges;
  cost.mainCpuNs /= exchanges;
  cost.voluntary /= exchanges;
  cost.involuntary /= exchanges;
  if (cost.syscalls >= 0) cost.syscalls /= exchanges;
  return cost;
}

constexpr int kWarmUpExchanges = 20;

// The TCP master polling at `queryInterval` with the transport's defaults:
// the cost of `exchanges` exchanges after a warm-up; cpuNs -1 on failure.
TClientCost MasterCost(quint16 port, int queryInterval, int exchanges) {
  constexpr int kWarmUp = kWarmUpExchanges;
  TVxModbusTcp master;
  master.SetHost(QStringLiteral("127.0.0.1"));
  master.SetPort(port);
  master.QueryInterval = queryInterval;
  master.QueryTimeout = 1000;
  master.OnQueryData = [](QObject *, QByteArray &text) { text = kRequest; };
  ClientCounters counters;
  TClientCost cost;
  cost.cpuNs = -1;
  int done = 0, failures = 0;
  QEventLoop loop;
  master.OnAfterResponse = [&](QObject *) {
    failures += master.ResultCode() != mrSuccess;
    ++done;
    if (done == kWarmUp) counters.Start();
    if (done == kWarmUp + exchanges) {
      cost = counters.Stop();
      master.Halt();
      loop.quit();
    }
  };
  if (!master.Open()) return cost;
  master.Start(true);
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  master.Halt();
  if (failures || done < kWarmUp + exchanges) cost.cpuNs = -1;
  return PerExchange(cost, exchanges);
}

// libmodbus's own client loop on the calling thread; cpuNs -1 on failure. At
// query interval 0 it reads back to back, or with `pauseAfterReply` it idles
// 1 ms after each reply as the engine does before each evaluation; otherwise
// it pauses between reads to send on the engine's period (the query interval
// plus the 1 ms step).
TClientCost LibmodbusCost(quint16 port, int queryInterval, int exchanges, bool pauseAfterReply = false) {
  TClientCost cost;
  cost.cpuNs = -1;
  WithLibmodbusClient(port, [&](modbus_t *ctx) {
    uint16_t registers[kCount];
    QElapsedTimer clock;
    clock.start();
    const auto exchange = [&](int i) {
      const qint64 dueNs = queryInterval > 0 ? qint64(i) * (queryInterval + 1) * 1000000 : 0;
      if (const qint64 wait = dueNs - clock.nsecsElapsed(); wait > 0) {
        const timespec pause{time_t(wait / 1000000000), long(wait % 1000000000)};
        nanosleep(&pause, nullptr);
      }
      const bool good = modbus_read_registers(ctx, kStart, kCount, registers) == kCount;
      if (pauseAfterReply) {
        const timespec step{0, 1000000};
        nanosleep(&step, nullptr);
      }
      return good;
    };
    for (int i = 0; i < kWarmUpExchanges; ++i) exchange(i);
    ClientCounters counters;
    counters.Start();
    int good = 0;
    for (int i = kWarmUpExchanges; i < kWarmUpExchanges + exchanges; ++i) good += exchange(i);
    const TClientCost spent = counters.Stop();
    if (good == exchanges) cost = PerExchange(spent, exchanges);
  });
  return cost;
}

// The cost of one exchange on the client's side, ours beside libmodbus's in
// the same run: CPU time, context switches, system calls. At query interval 0
// libmodbus reads back to back while ours waits the engine's 1 ms step before
// each evaluation, so libmodbus is also measured idling 1 ms after each reply
// (a thread woken after a millisecond's idle costs far more than one that
// never sleeps, most of all on a loaded machine); at a longer interval both
// clients pause between exchanges on the same period, as in service.
void BM_ExchangeCostVsLibmodbus(benchmark::State &state) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  if (!sim.isServing()) {
    state.SkipWithError(sim.errorString().toUtf8().constData());
    return;
  }
  const int queryInterval = int(state.range(0));
  const int exchanges = int(state.range(1));
  TClientCost master, libmodbus, libmodbusPaused;
  for (auto _ : state) {
    master = MasterCost(sim.tcpPort(), queryInterval, exchanges);
    libmodbus = LibmodbusCost(sim.tcpPort(), queryInterval, exchanges);
    if (queryInterval == 0) libmodbusPaused = LibmodbusCost(sim.tcpPort(), 0, exchanges, true);
  }
  if (master.cpuNs <= 0 || libmodbus.cpuNs <= 0) {
    state.SkipWithError("an exchange failed");
    return;
  }
  state.counters["pelora_cpu_us"] = master.cpuNs / 1e3;
  state.counters["pelora_ui_thread_cpu_us"] = master.mainCpuNs / 1e3;
  state.counters["libmodbus_cpu_us"] = libmodbus.cpuNs / 1e3;
  state.counters["cpu_over_libmodbus"] = master.cpuNs / libmodbus.cpuNs;
  state.counters["pelora_csw"] = master.voluntary + master.involuntary;
  state.counters["pelora_csw_invol"] = master.involuntary;
  state.counters["libmodbus_csw"] = libmodbus.voluntary + libmodbus.involuntary;
  state.counters["libmodbus_csw_invol"] = libmodbus.involuntary;
  if (libmodbusPaused.cpuNs > 0) {
    state.counters["libmodbus_paused_cpu_us"] = libmodbusPaused.cpuNs / 1e3;
    state.counters["cpu_over_libmodbus_paused"] = master.cpuNs / libmodbusPaused.cpuNs;
    state.counters["libmodbus_paused_csw"] = libmodbusPaused.voluntary + libmodbusPaused.involuntary;
  }
  if (master.syscalls >= 0 && libmodbus.syscalls >= 0) {
    state.counters["pelora_syscalls"] = master.syscalls;
    state.counters["libmodbus_syscalls"] = libmodbus.syscalls;
  }
}
// The arguments are the query interval in ms and the number of exchanges counted.
BENCHMARK(BM_ExchangeCostVsLibmodbus)->Args({0, 2000})->Args({1, 1000})->Args({60, 150})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
