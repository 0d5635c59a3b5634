// The program with a large plant: the real main window started from a
// generated "Pelora.ini" with 128 meters of one type, each on its own Modbus
// TCP connection to pelora-sim on 127.0.0.1, at most 20 open windows. The
// first argument picks the plant: 0 Kelvro-PY (-L family, framework windows),
// 1 Kelvro-HZ (-X family, its own window); both run in one invocation, so
// their figures can be set side by side.
//   start_ms: from the end of the splash (the main window is created) to an
//     idle event loop with the visible windows' first pages built.
//   poll_cpu_pct: CPU of this whole process, in percent of one core, while
//     the 128 meters poll at a 500 ms query interval (the simulator runs in
//     a process of its own and is not counted).
//   window_thread_cpu_pct: the part of it spent on the window thread (the
//     thread running the event loop), the rest being the connections' reader
//     and writer threads.
//   exchanges_per_s: the windows' turns a second, also those in which a
//     window had nothing to send (a null query: no frame goes out).
//   frames_per_s: the request frames the connections wrote a second. A
//     -L window without a UI frame (the minimised windows beyond the limit)
//     has no page on show and passes its turns; an -X window keeps polling
//     its last page, so the -X plant writes a frame every turn.
//   poll_cpu_us_per_frame: poll_cpu_pct's CPU time per request frame, the
//     figure that compares the two kinds of window at equal work.
//   idle_cpu_pct: CPU of this process, in percent of one core, over
//     kIdleSeconds after the start settled and before Connect: the program
//     with its 128 windows, not connected, left alone.
//   idle_late_cpu_pct: the same over the last kIdleLateSeconds of that
//     stretch, when the open windows' deferred first-show work (which the
//     first seconds still include) is done.
//   idle_after_cpu_pct: CPU of this process over kIdleSeconds after polling
//     (and logging) stopped and every connection was disconnected, after
//     kSettleSeconds left alone: to be set beside idle_late_cpu_pct.
//   threads_idle, threads_polling, threads_after: the process's threads
//     before Connect, while polling, and after Disconnect.
// With the second argument 1 the run also logs every category of every meter
// to text files every 5 s while it polls (an -X meter: seven reads decoded,
// 276 values formatted and parsed back, six files written); the CPU figures
// then include the logging.
// Run: build/bench/StartupBench  (QT_QPA_PLATFORM defaults to offscreen)
#include "comm/frmPModbus.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "shell/ProgramStart.h"
#include "shell/frmDevice.h"
#include "shell/frmMain.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"
#include "logging/LogScheduler.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"
#include "support/TestEnv.h"
#include "support/TestShell.h"
#include "SimProcess.h"
#include "WidgetBenchMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <utility>

namespace {

constexpr int kDevices = 128;
constexpr int kVisibleWindows = 20;
constexpr int kQueryIntervalMs = 500;
constexpr int kPollSeconds = 10;
constexpr int kIdleSeconds = 10;
constexpr int kIdleLateSeconds = 5;
constexpr int kSettleSeconds = 3;
constexpr int kLogIntervalSec = 5;
// A plant's meters: their device type, the simulator's profile and the
// family's log templates.
struct TPlant {
  const char *Name;
  int Type;
  const char *Profile;
  const char *Templates;
};
constexpr TPlant kPlants[] = {{"Kelvro-PY", 5, "kelvro-py", "Mon_Kelvro-L"}, {"Kelvro-HZ", 3, "kelvro-hz", "Mon_Kelvro-X"}};

// The family's text templates in the program folder's "TMPL/", as the build
// puts them beside the executable.
bool InstallTemplates(const QString &ProgramFolder, const TPlant &Plant) {
  const QDir source(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  const QDir target(ProgramFolder + QStringLiteral("/TMPL"));
  if (!QDir().mkpath(target.path())) return false;
  for (const QString &name : source.entryList({QLatin1String(Plant.Templates) + QStringLiteral(".*.txtt")}, QDir::Files))
    if (!QFile::copy(source.filePath(name), target.filePath(name))) return false;
  return !target.isEmpty();
}

void WritePlant(const TPlant &Plant, quint16 SimPort, bool Logging, const QString &LogFolder) {
  QStringList lines = {"[Comm]", QStringLiteral("ComCount=%1").arg(kDevices),
                       QStringLiteral("MaxMDIChildCount=%1").arg(kVisibleWindows)};
  for (int i = 0; i < kDevices; ++i)
    lines << QStringLiteral("[Port_%1]").arg(i) << QStringLiteral("Name=Line %1").arg(i) << "Type=1"
          << "Host=127.0.0.1" << QStringLiteral("Port=%1").arg(SimPort)
          << QStringLiteral("QueryInterval=%1").arg(kQueryIntervalMs);
  lines << "[Monitoring]" << QStringLiteral("MonCount=%1").arg(kDevices);
  for (int i = 0; i < kDevices; ++i)
    lines << QStringLiteral("[Meter_%1]").arg(i) << QStringLiteral("PortID=Line %1").arg(i)
          << QStringLiteral("DevTypeIndex=%1").arg(Plant.Type) << QStringLiteral("DevTypeName=%1").arg(Plant.Name)
          << "DevAddr=1"
          << QStringLiteral("DevMemo=Meter %1").arg(i)
          << (Logging ? QStringList{"MonEnabled=1", "MonItems=1,1,1,1,1", "MonUnitIsSec=1",
                                    QStringLiteral("MonIntervalMin=%1").arg(kLogIntervalSec), "LogFileFormat=0",
                                    QStringLiteral("LogFileName=Meter%1").arg(i),
                                    QStringLiteral("LogFilePath=%1").arg(LogFolder)}
                      : QStringList{"MonEnabled=0"});
  WritePeloraIni(lines);
}

// The UI frame of a device window of either kind; null while it has none.
const TFormDeviceUI *FrameOf(QWidget *Window) {
  if (const auto *logic = dynamic_cast<TFormDeviceLogic *>(Window)) return logic->UIFrame;
  if (const auto *x = dynamic_cast<TFormKelVroXForm *>(Window)) return dynamic_cast<const TFormDeviceUI *>(x->UIFrame);
  return nullptr;
}

// The start has settled: no more windows open than allowed, and each open
// one shows its first page.
bool Settled(TFormPelora &Main) {
  int open = 0;
  for (QMdiSubWindow *sub : Main.MdiArea->subWindowList()) {
    if (sub->isMinimized()) continue;
    ++open;
    const TFormDeviceUI *frame = FrameOf(sub->widget());
    if (frame && !frame->CurrentPage) return false;
  }
  return open <= MaxMDIChildCount;
}

// Milliseconds from Since until the event loop is about to wait with the
// start settled.
double UntilIdle(TFormPelora &Main, const QElapsedTimer &Since) {
  QEventLoop loop;
  double ms = -1;
  const auto connection =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (ms < 0 && Settled(Main)) {
          ms = Since.nsecsElapsed() / 1e6;
          loop.quit();
        }
      });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return ms;
}

int ThreadCount() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return -1;
}

double CpuSeconds(int Who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(Who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunFor(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts the request frames every connection writes from now on (the
// connections' own handler still runs), into Frames.
void CountFrames(int &Frames) {
  for (TFormPModbus *port : std::as_const(Ports)) {
    TVxPollingBase &master = port->Master();
    master.OnSendData = [shown = master.OnSendData, &Frames](QObject *Sender, const QByteArray &Data) {
      ++Frames;
      if (shown) shown(Sender, Data);
    };
  }
}

int SentTotal() {
  int sent = 0;
  for (const TFormPModbus *port : std::as_const(Ports))
    for (const TDeviceRef &device : port->Devices)
      if (device) sent += device->Counters().SentCount;
  return sent;
}

void BM_Start128DevicesThenPoll(benchmark::State &state) {
  QTemporaryDir folder;
  SetTestDir(folder.path());
  SetAppDirForTests(folder.path());
  const TPlant &plant = kPlants[state.range(0)];
  state.SetLabel(plant.Name);
  // The -X rows do not name their window class yet: the plant's windows get
  // the family's window with its UI frame.
  SetDeviceWindowClassForTests(kPlants[1].Type, [](QWidget *Owner, const TDeviceTypeRow &Type) -> TDeviceWindow * {
    return new TFormKelVroXForm(Owner, Type.ModelIndex, UIFrameClassOf<TFormKelVroX>());
  });
  SimProcess sim({QLatin1String(plant.Profile)});
  if (!sim.Serving()) {
    state.SkipWithError("pelora-sim does not serve");
    return;
  }
  const bool logging = state.range(1) != 0;
  if (logging && !InstallTemplates(folder.path(), plant)) {
    state.SkipWithError("the log templates could not be installed");
    return;
  }
  WritePlant(plant, sim.Port(), logging, folder.filePath(QStringLiteral("Logs")));
  TInstanceSlots instanceSlots(TestInstanceStore(folder.path()));
  double startMs = -1, cpuPercent = -1, windowThreadPercent = -1, exchangesPerSecond = 0, idlePercent = -1,
         idleLatePercent = -1, framesPerSecond = 0, cpuPerFrameUs = -1, idleAfterPercent = -1;
  int windows = 0, frames = 0, threadsIdle = 0, threadsPolling = 0, threadsAfter = 0;
  for (auto _ : state) {
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<TFormPelora> main = StartInstance(instanceSlots);
    if (!main) break;
    main->show();
    main->TimerShowDialog->stop();
    startMs = UntilIdle(*main, elapsed);
    windows = int(main->DeviceWindows().size());
    {
      const double idleBefore = CpuSeconds();
      QElapsedTimer idle;
      idle.start();
      RunFor((kIdleSeconds - kIdleLateSeconds) * 1000);
      const double lateBefore = CpuSeconds();
      QElapsedTimer late;
      late.start();
      RunFor(kIdleLateSeconds * 1000);
      idleLatePercent = 100.0 * (CpuSeconds() - lateBefore) / (late.nsecsElapsed() / 1e9);
      idlePercent = 100.0 * (CpuSeconds() - idleBefore) / (idle.nsecsElapsed() / 1e9);
      threadsIdle = ThreadCount();
    }

    for (int row = 0; row < main->PortManager->RowCount(); ++row) main->PortManager->TestPort(row);
    {
      ScriptedForms noDialog;
      main->OperateStartCommExecute();
    }
    // The first exchanges open the connections and identify the meters.
    RunFor(3000);
    if (logging) {
      ScriptedDialogs confirm;
      confirm.Answer(TMsgResult::Yes);
      {
        // The load check counts 850 ms a network read and refuses the -X
        // plant's seven reads every 5 s; the simulator answers them at once,
        // and the plant is measured at the interval the -L plant logs at.
        const QList<TFormPModbus *> connections = std::exchange(Ports, {});
        main->LogScheduler->OperateStartMonitorExecute();
        Ports = connections;
      }
      if (!main->LoggingActive) {
        const std::string why = ("data logging did not start: " + confirm.Messages().join(" | ")).toStdString();
        state.SkipWithError(why.c_str());
        return;
      }
      // The first records open each device's file set.
      RunFor(kLogIntervalSec * 1000);
    }
    CountFrames(frames);
    const int framesBefore = frames;
    const int sentBefore = SentTotal();
    const double cpuBefore = CpuSeconds();
    const double windowThreadBefore = CpuSeconds(RUSAGE_THREAD);
    QElapsedTimer wall;
    wall.start();
    RunFor(kPollSeconds * 1000);
    cpuPercent = 100.0 * (CpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    windowThreadPercent = 100.0 * (CpuSeconds(RUSAGE_THREAD) - windowThreadBefore) / (wall.nsecsElapsed() / 1e9);
    exchangesPerSecond = (SentTotal() - sentBefore) / (wall.nsecsElapsed() / 1e9);
    framesPerSecond = (frames - framesBefore) / (wall.nsecsElapsed() / 1e9);
    if (frames > framesBefore) cpuPerFrameUs = 1e6 * cpuPercent / 100.0 / framesPerSecond;
    threadsPolling = ThreadCount();
    if (main->LoggingActive) main->LogScheduler->StopLogging();
    main->OperateStopCommExecute();
    RunFor(kSettleSeconds * 1000);
    {
      const double idleBefore = CpuSeconds();
      QElapsedTimer idle;
      idle.start();
      RunFor(kIdleSeconds * 1000);
      idleAfterPercent = 100.0 * (CpuSeconds() - idleBefore) / (idle.nsecsElapsed() / 1e9);
      threadsAfter = ThreadCount();
    }
    main.reset();
  }
  SetAppDirForTests(QString());
  SetDeviceWindowClassForTests(kPlants[1].Type, {});
  if (startMs < 0 || windows != kDevices) {
    state.SkipWithError("the main window did not settle with every device window");
    return;
  }
  state.counters["start_ms"] = startMs;
  state.counters["windows"] = windows;
  state.counters["poll_cpu_pct"] = cpuPercent;
  state.counters["window_thread_cpu_pct"] = windowThreadPercent;
  state.counters["exchanges_per_s"] = exchangesPerSecond;
  state.counters["frames_per_s"] = framesPerSecond;
  state.counters["poll_cpu_us_per_frame"] = cpuPerFrameUs;
  state.counters["idle_cpu_pct"] = idlePercent;
  state.counters["idle_late_cpu_pct"] = idleLatePercent;
  state.counters["idle_after_cpu_pct"] = idleAfterPercent;
  state.counters["threads_idle"] = threadsIdle;
  state.counters["threads_polling"] = threadsPolling;
  state.counters["threads_after"] = threadsAfter;
}
BENCHMARK(BM_Start128DevicesThenPoll)
    ->ArgNames({"plant", "logging"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, TBenchPlatform::OffscreenUnlessSet); }
