// Device windows at work in a large plant, as the window thread sees them:
// the plant of BenchPlant.h with all sixteen models (every family), polling.
// The windows are driven as a user drives them (bench/probe/WindowWalk.h,
// as the probe drives the real program) and the window thread is watched
// (bench/probe/PassWatch.h):
//   BM_WindowActivation128Devices: each of the 128 device windows brought
//     to the front in turn, in the order of the Window menu's list and as
//     it does it (most are minimised without their UI frame, which is
//     built again);
//   BM_PageOpen16Models: every page of one window of each model opened, as
//     clicks on the explorer bar's tabs and tree nodes open them.
//   longest_pass_ms: the longest pass of the window thread from the first
//     step to kPauseMs after the last (each step, what it shows and the
//     replies to the reads it queues).
//   steps: windows brought to the front, or pages opened.
//   pass_watch_cpu_pct: the window thread's time in the pass watch itself
//     over the walk, in percent of a core.
// PELORA_BENCH_STEPS=1 prints each step's longest pass (stderr), with its
// window and page.
// Run: build/bench/DeviceWindowBench  (QT_QPA_PLATFORM defaults to offscreen)
#include "logging/LogCategories.h"
#include "probe/PassWatch.h"
#include "probe/WindowWalk.h"
#include "support/ScriptedDialogs.h"
#include "BenchPlant.h"
#include "WidgetBenchMain.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// After each step: the window builds what it shows and its reads are answered.
constexpr int kPauseMs = 400;

// Connects the plant, lets Prepare fill the walk, runs it under the pass watch.
void RunWalk(benchmark::State &state, const std::function<void(TFormPelora &, TWindowWalk &)> &Prepare,
             const std::function<int(const TWindowWalk &)> &Steps) {
  TBenchPlant plant(kSixteenModels, lfText);
  if (!plant.Error().empty()) return state.SkipWithError(plant.Error().c_str());
  const bool printSteps = qEnvironmentVariableIntValue("PELORA_BENCH_STEPS") != 0;
  double longestMs = -1, watchCpuPct = -1;
  int steps = 0;
  for (auto _ : state) {
    if (!plant.Connect()) return state.SkipWithError(plant.Error().c_str());
    // A question a page may ask is answered as a user would.
    ScriptedDialogs answers;
    answers.Answer(TMsgResult::Yes);
    TWindowWalk walk(kPauseMs);
    Prepare(*plant.Main(), walk);
    TPassWatch watch;
    RunFor(200);
    watch.Reset();
    double longest = 0;
    walk.StepDone = [&](const QString &Label) {
      if (printSteps)
        std::fprintf(stderr, "%8.1f ms  (the step itself %5.1f ms)  %s\n", watch.LongestMs(), walk.LastStepMs(),
                     qPrintable(Label));
      longest = std::max(longest, watch.LongestMs());
      watch.Reset();
    };
    QElapsedTimer walked;
    walked.start();
    walk.Start({});
    if (!RunUntil([&] { return walk.Finished(); }, 600000)) return state.SkipWithError("the walk did not end");
    longestMs = longest;
    steps = Steps(walk);
    watchCpuPct = 100.0 * watch.CostMs() / double(walked.elapsed());
    answers.Replies.clear(); // a walk that met no question leaves its answer unused
    if (printSteps)
      std::fprintf(stderr, "watch: %.1f ms of its own in %lld markers\n", watch.CostMs(), watch.Markers());
    plant.Close();
  }
  state.counters["longest_pass_ms"] = longestMs;
  state.counters["steps"] = steps;
  state.counters["pass_watch_cpu_pct"] = watchCpuPct;
}

void BM_WindowActivation128Devices(benchmark::State &state) {
  RunWalk(
      state,
      [](TFormPelora &Main, TWindowWalk &Walk) {
        // In the order of the Window menu's list.
        for (QMdiSubWindow *sub : Main.MdiArea->subWindowList()) Walk.Activate(*Main.MdiArea, sub);
      },
      [](const TWindowWalk &Walk) { return Walk.WindowsActivated(); });
}
BENCHMARK(BM_WindowActivation128Devices)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageOpen16Models(benchmark::State &state) {
  RunWalk(
      state,
      [](TFormPelora &Main, TWindowWalk &Walk) {
        // Meter i is model i % 16: the first sixteen windows are one of each model.
        const QList<TDeviceWindow *> windows = Main.DeviceWindows();
        for (qsizetype i = 0; i < std::min<qsizetype>(windows.size(), qsizetype(kSixteenModels.size())); ++i)
          if (QMdiSubWindow *sub = SubWindowOf(windows[i])) Walk.OpenEveryPage(*Main.MdiArea, sub);
      },
      [](const TWindowWalk &Walk) { return Walk.PagesOpened(); });
}
BENCHMARK(BM_PageOpen16Models)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, TBenchPlatform::OffscreenUnlessSet); }
