#pragma once
// The main of a benchmark program whose benchmarks build widgets: fonts and
// widgets need a GUI application, on the offscreen platform (no display is
// needed), then the benchmarks the command line selects.
//   int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

enum class TBenchPlatform {
  Offscreen,         // always offscreen
  OffscreenUnlessSet // the platform QT_QPA_PLATFORM names, offscreen when it names none
};

// Setup runs once the application exists, before the benchmarks.
inline int RunWidgetBenchmarks(int argc, char **argv, TBenchPlatform Platform = TBenchPlatform::Offscreen,
                               const std::function<void()> &Setup = {}) {
  if (Platform == TBenchPlatform::Offscreen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (Setup) Setup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
