// Trend frame: the time of a full Redraw with six series of 10 thousand and
// 1 million points, on a narrow (500 pixels) and the widest image (6000
// pixels), of a frame already drawn (what every zoom, switch and tag does)
// and of one whose samples were all written anew (the summaries of its
// columns made again); beside it the same points drawn as one plain polyline
// each, which is what drawing by pixel column saves; and one cursor move
// with its read-out over the longest series.
#include "trend/VxTrend.h"
#include "trend/VxTrendDraw.h"
#include "trend/VxTrendImage.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double kSpanDays = 1.0;

// Six noisy three-phase series of Points samples spread over one day, the
// image Width pixels wide with both panes on.
void Fill(TVxCustomTrend &Trend, int Points, int Width) {
  Trend.SetCapacity(Points);
  Trend.SetLastIndex(Points - 1);
  const double step = kSpanDays / (Points - 1);
  for (int slot = 0; slot < Points; ++slot) {
    const double angle = 0.02 * slot;
    const double noise = ((slot * 7919) % 101) / 100.0;
    for (int phase = 0; phase < 3; ++phase) {
      Trend.Values[phase][slot] = 230 + 40 * std::sin(angle + 2.1 * phase) + 10 * noise;
      Trend.Values[phase + 3][slot] = 12 + 6 * std::sin(angle + 2.1 * phase - 0.4) + noise;
    }
    Trend.Times[slot] = 45000.0 + slot * step;
  }
  Trend.SeriesVisible.fill(true);
  Trend.TimeSpan = kSpanDays;
  Trend.TimePerPixel = kSpanDays / (2.0 * Width);
  Trend.EndTime = Trend.Times[Points - 1];
}

void BM_Redraw(benchmark::State &State) {
  const int points = int(State.range(0));
  const int width = int(State.range(1));
  TVxTrend trend(nullptr);
  Fill(trend, points, width);
  trend.Redraw();
  for (auto _ : State) trend.Redraw();
  if (trend.Image1->Picture.width() != width) State.SkipWithError("the image has the wrong width");
  State.counters["points"] = 6.0 * points;
}
BENCHMARK(BM_Redraw)
    ->ArgNames({"points", "width"})
    ->Args({10000, 500})
    ->Args({10000, 6000})
    ->Args({1000000, 500})
    ->Args({1000000, 6000})
    ->Unit(benchmark::kMillisecond);

// A host that wrote every sample again (a new record shown): the redraw
// summarises all of them anew.
void BM_RedrawAllSamplesNew(benchmark::State &State) {
  const int points = int(State.range(0));
  const int width = int(State.range(1));
  TVxTrend trend(nullptr);
  Fill(trend, points, width);
  trend.Redraw();
  for (auto _ : State) {
    State.PauseTiming();
    // A writable pointer to the samples counts as writing every one.
    for (int series = 0; series < kTrendSeriesCount; ++series) static_cast<void>(trend.Values[series].data());
    static_cast<void>(trend.Times.data());
    State.ResumeTiming();
    trend.Redraw();
  }
  State.counters["points"] = 6.0 * points;
}
BENCHMARK(BM_RedrawAllSamplesNew)
    ->ArgNames({"points", "width"})
    ->Args({10000, 500})
    ->Args({1000000, 500})
    ->Args({1000000, 6000})
    ->Unit(benchmark::kMillisecond);

// Every point of the six series as one polyline each, drawn as the frame
// draws its lines: the cost the column reduction avoids.
void BM_PlainPolyline(benchmark::State &State) {
  const int points = int(State.range(0));
  const int width = int(State.range(1));
  TVxTrend trend(nullptr);
  Fill(trend, points, width);
  trend.Redraw();
  std::array<QPolygon, kTrendSeriesCount> lines;
  const double pixelsPerSample = double(width) / (points - 1);
  for (int series = 0; series < kTrendSeriesCount; ++series) {
    const int baseline = series < 3 ? 120 : 248;
    const double scale = series < 3 ? 293.0 / 120 : 20.0 * 48 / 120;
    const double k = series < 3 ? 1 : 48;
    for (int j = 0; j < points; ++j)
      lines[series].append(QPoint(width - int(std::nearbyint(j * pixelsPerSample)),
                                  baseline - int(std::nearbyint(trend.Values[series][points - 1 - j] * k / scale))));
  }
  for (auto _ : State) {
    QPainter canvas(&trend.Image1->Picture);
    for (int series = 0; series < kTrendSeriesCount; ++series)
      DrawWideScreenLine(canvas, lines[series], trend.SeriesColors[series]);
  }
  State.counters["points"] = 6.0 * points;
}
BENCHMARK(BM_PlainPolyline)
    ->ArgNames({"points", "width"})
    ->Args({10000, 6000})
    ->Args({1000000, 6000})
    ->Unit(benchmark::kMillisecond);

// One mouse move: snap to the nearest sample, move the cursor, find the
// sample for the read-out.
void BM_CursorMove(benchmark::State &State) {
  const int points = int(State.range(0));
  TVxTrend trend(nullptr);
  Fill(trend, points, 6000);
  trend.Redraw();
  int x = 0;
  for (auto _ : State) {
    trend.Image1MouseMove(Qt::NoModifier, x, 60);
    x = (x + 37) % 6000;
  }
}
BENCHMARK(BM_CursorMove)->ArgName("points")->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
