// Start Data Logging in the program with a large plant, as the window thread
// sees it: the real main window started from a generated "Pelora.ini" with
// 128 meters of eight device types, eight to a Modbus TCP connection (16
// connections to one pelora-sim on 127.0.0.1), at most 20 open windows with
// their pages, every logging item chosen, workbook files (every 15 minutes, so
// the load check passes). After Connect the Start Data Logging action is
// triggered and answered Yes, as a user would, and the window thread is
// watched (bench/probe/PassWatch.h, as the probe watches the real program):
//   longest_pass_ms: the longest pass of the window thread from the trigger
//     until kWatchSeconds after it (the start, the readings pages, the first
//     logging cycles and the records written meanwhile).
//   start_to_active_ms: from the trigger until logging runs.
//   start_to_files_ms: from the trigger until every device's workbook exists.
//   workbooks: the workbooks on disk at the end (one per device).
// Run: build/bench/StartDataLoggingBench  (QT_QPA_PLATFORM defaults to offscreen)
#include "comm/frmPModbus.h"
#include "logging/LogScheduler.h"
#include "probe/PassWatch.h"
#include "shell/ProgramStart.h"
#include "shell/frmMain.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"
#include "support/TestEnv.h"
#include "support/TestShell.h"
#include "SimProcess.h"
#include "WidgetBenchMain.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kConnections = 16;
constexpr int kPerConnection = 8;
constexpr int kDevices = kConnections * kPerConnection;
constexpr int kVisibleWindows = 20;
constexpr int kQueryIntervalMs = 500;
constexpr int kLogIntervalMin = 15;
constexpr int kConnectSeconds = 3;
constexpr int kWatchSeconds = 5;

// The eight meters of a connection (slave addresses 1 to 8).
struct TMeterType {
  int Type;
  const char *Name;
  const char *Profile;
};
constexpr TMeterType kMeterTypes[kPerConnection] = {
    {3, "Kelvro-HZ", "kelvro-hz"},  {5, "Kelvro-PY", "kelvro-py"}, {6, "Kelvro-SJ", "kelvro-sj"},
    {8, "Kelvro VQ", "kelvro-vq"},  {10, "Kelvro VQT", "kelvro-vqt"}, {12, "Kelvro", "kelvro"},
    {13, "Kelvro+", "kelvro-plus"}, {14, "Quvex 220", "quvex-220"}};
const QStringList kTemplates = {"Mon_Kelvro-X", "Mon_Kelvro-L", "Mon_Kelvro-SJ", "Mon_KelvroVQ", "Mon_Kelvro",
                                "Mon_Quvex200"};

void WritePlant(quint16 SimPort, const QString &LogFolder) {
  QStringList lines = {"[Comm]", QStringLiteral("ComCount=%1").arg(kConnections),
                       QStringLiteral("MaxMDIChildCount=%1").arg(kVisibleWindows)};
  for (int i = 0; i < kConnections; ++i)
    lines << QStringLiteral("[Port_%1]").arg(i) << QStringLiteral("Name=Line %1").arg(i) << "Type=1"
          << "Host=127.0.0.1" << QStringLiteral("Port=%1").arg(SimPort)
          << QStringLiteral("QueryInterval=%1").arg(kQueryIntervalMs);
  lines << "[Monitoring]" << QStringLiteral("MonCount=%1").arg(kDevices);
  for (int i = 0; i < kDevices; ++i) {
    const TMeterType &meter = kMeterTypes[i % kPerConnection];
    // Every item: a type takes the tokens of the items it offers.
    lines << QStringLiteral("[Meter_%1]").arg(i) << QStringLiteral("PortID=Line %1").arg(i / kPerConnection)
          << QStringLiteral("DevTypeIndex=%1").arg(meter.Type) << QStringLiteral("DevTypeName=%1").arg(meter.Name)
          << QStringLiteral("DevAddr=%1").arg(i % kPerConnection + 1) << QStringLiteral("DevMemo=Meter %1").arg(i)
          << "MonEnabled=1" << "MonItems=1,1,1,1,1,1,1,1,1,1,1" << "MonUnitIsSec=0"
          << QStringLiteral("MonIntervalMin=%1").arg(kLogIntervalMin) << QStringLiteral("LogFileFormat=%1").arg(lfExcel)
          << QStringLiteral("LogFileName=Meter%1").arg(i) << QStringLiteral("LogFilePath=%1").arg(LogFolder);
  }
  WritePeloraIni(lines);
}

void RunFor(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until Done or Ms have passed; false on time-out.
template <class F> bool RunUntil(F Done, int Ms) {
  QElapsedTimer waited;
  waited.start();
  while (!Done()) {
    if (waited.elapsed() > Ms) return false;
    RunFor(5);
  }
  return true;
}

int WorkbooksIn(const QString &Folder) {
  int count = 0;
  for (QDirIterator it(Folder, {QStringLiteral("*.xlsx")}, QDir::Files); it.hasNext(); it.next()) ++count;
  return count;
}

void BM_StartDataLogging128Devices(benchmark::State &state) {
  QTemporaryDir folder;
  SetTestDir(folder.path());
  SetAppDirForTests(folder.path());
  if (!InstallProgramTemplates(kTemplates)) return state.SkipWithError("the log templates could not be installed");
  QStringList profiles;
  for (const TMeterType &type : kMeterTypes) profiles << QLatin1String(type.Profile);
  SimProcess sim(profiles);
  if (!sim.Serving()) return state.SkipWithError("pelora-sim does not serve");
  const QString logs = folder.filePath(QStringLiteral("Logs"));
  WritePlant(sim.Port(), logs);
  TInstanceSlots instanceSlots(TestInstanceStore(folder.path()));
  double longestMs = -1, activeMs = -1, filesMs = -1;
  int workbooks = 0;
  for (auto _ : state) {
    std::unique_ptr<TFormPelora> main = StartInstance(instanceSlots);
    if (!main) return state.SkipWithError("the main window did not start");
    main->show();
    main->TimerShowDialog->stop();
    if (!RunUntil([&] { return main->DeviceWindows().size() == kDevices; }, 60000))
      return state.SkipWithError("the device windows were not all created");
    RunFor(2000);
    for (int row = 0; row < main->PortManager->RowCount(); ++row) main->PortManager->TestPort(row);
    {
      ScriptedForms noDialog;
      main->OperateStartCommExecute();
    }
    RunFor(kConnectSeconds * 1000);

    ScriptedDialogs confirm;
    confirm.Answer(TMsgResult::Yes);
    TPassWatch watch;
    RunFor(200);
    watch.Reset();
    QElapsedTimer sinceTrigger;
    // As a click: the action runs in a pass of its own.
    QTimer::singleShot(0, main.get(), [&] {
      sinceTrigger.start();
      main->OperateStartMonitor->trigger();
    });
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < kWatchSeconds * 1000) {
      RunFor(5);
      if (activeMs < 0 && main->LogScheduler->LoggingActive()) activeMs = double(sinceTrigger.nsecsElapsed()) / 1e6;
      if (filesMs < 0 && WorkbooksIn(logs) >= kDevices) filesMs = double(sinceTrigger.nsecsElapsed()) / 1e6;
    }
    longestMs = watch.LongestMs();
    workbooks = WorkbooksIn(logs);
    if (!main->LoggingActive) {
      const std::string why = ("data logging did not start: " + confirm.Messages().join(" | ")).toStdString();
      return state.SkipWithError(why.c_str());
    }
    main->LogScheduler->StopLogging();
    main->OperateStopCommExecute();
    RunFor(1000);
    main.reset();
  }
  SetAppDirForTests(QString());
  state.counters["longest_pass_ms"] = longestMs;
  state.counters["start_to_active_ms"] = activeMs;
  state.counters["start_to_files_ms"] = filesMs;
  state.counters["workbooks"] = workbooks;
}
BENCHMARK(BM_StartDataLogging128Devices)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, TBenchPlatform::OffscreenUnlessSet); }
