// Start Data Logging in the program with a large plant, as the window thread
// sees it: the plant of BenchPlant.h with eight models of the six families,
// logging every item to text, CSV or workbook files (the benchmark's
// argument: 0 text, 1 CSV, 2 workbooks). After Connect the Start Data Logging
// action is triggered and answered Yes, as a user would, and the window
// thread is watched (bench/probe/PassWatch.h, as the probe watches the real
// program):
//   longest_pass_ms: the longest pass of the window thread from the trigger
//     until kWatchSeconds after it (the start, the readings pages, the first
//     logging cycles and the records written meanwhile).
//   start_to_active_ms: from the trigger until logging runs.
//   start_to_files_ms: from the trigger until every device's log file exists.
//   log_files: the log files on disk at the end (one workbook per device; a
//     text or CSV file is made with its first record, after the plant's
//     15-minute interval, so those runs report 0 files and -1 ms).
// Run: build/bench/StartDataLoggingBench  (QT_QPA_PLATFORM defaults to offscreen)
#include "logging/LogCategories.h"
#include "logging/LogScheduler.h"
#include "probe/PassWatch.h"
#include "support/ScriptedDialogs.h"
#include "BenchPlant.h"
#include "WidgetBenchMain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <set>

namespace {

constexpr int kWatchSeconds = 5;

// The log files under Folder, and the devices ("Meter<i>") with one.
std::pair<int, int> LogFilesIn(const QString &Folder) {
  int files = 0;
  std::set<QString> devices;
  for (QDirIterator it(Folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    it.next();
    ++files;
    devices.insert(it.fileName().section(QLatin1Char('.'), 0, 0));
  }
  return {files, int(devices.size())};
}

void BM_StartDataLogging128Devices(benchmark::State &state) {
  TBenchPlant plant(kEightModels, int(state.range(0)));
  if (!plant.Error().empty()) return state.SkipWithError(plant.Error().c_str());
  double longestMs = -1, activeMs = -1, filesMs = -1;
  int files = 0;
  for (auto _ : state) {
    if (!plant.Connect()) return state.SkipWithError(plant.Error().c_str());
    TFormPelora *main = plant.Main();
    ScriptedDialogs confirm;
    confirm.Answer(TMsgResult::Yes);
    TPassWatch watch;
    RunFor(200);
    watch.Reset();
    QElapsedTimer sinceTrigger;
    // As a click: the action runs in a pass of its own.
    QTimer::singleShot(0, main, [&] {
      sinceTrigger.start();
      main->OperateStartMonitor->trigger();
    });
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < kWatchSeconds * 1000) {
      RunFor(5);
      if (activeMs < 0 && main->LogScheduler->LoggingActive()) activeMs = double(sinceTrigger.nsecsElapsed()) / 1e6;
      if (filesMs < 0 && LogFilesIn(plant.LogFolder()).second >= TBenchPlant::kDevices)
        filesMs = double(sinceTrigger.nsecsElapsed()) / 1e6;
    }
    longestMs = watch.LongestMs();
    files = LogFilesIn(plant.LogFolder()).first;
    if (!main->LoggingActive) {
      const std::string why = ("data logging did not start: " + confirm.Messages().join(" | ")).toStdString();
      return state.SkipWithError(why.c_str());
    }
    main->LogScheduler->StopLogging();
    plant.Close();
  }
  state.counters["longest_pass_ms"] = longestMs;
  state.counters["start_to_active_ms"] = activeMs;
  state.counters["start_to_files_ms"] = filesMs;
  state.counters["log_files"] = files;
}
BENCHMARK(BM_StartDataLogging128Devices)
    ->ArgName("format")
    ->Arg(lfText)
    ->Arg(lfCsv)
    ->Arg(lfExcel)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, TBenchPlatform::OffscreenUnlessSet); }
