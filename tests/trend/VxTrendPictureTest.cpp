// The trend image drawn from large series, compared pixel by pixel with
// pictures kept in tests/trend/pictures. Those pictures were drawn by the
// frame when it still walked every sample of a series for each redraw, so
// they hold what the view looked like before it drew from per-column
// extremes: spikes one sample wide, flat lines, gaps in time, samples that
// cannot be placed, disordered times, zoomed in and out, both panes and one,
// a waveform about a zero line, a cursor.
//
// A picture that differs is written into the build folder's screenshots
// ("trend-pictures/<name>.png"), where it can be looked at or, after a
// deliberate change of the drawing, copied over the kept one.
#include "TrendFixture.h"

#include "support/ScreenshotPath.h"
#include "trend/VxTrendDraw.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr TDateTime kEnd = 45000.5; // 15 March 2023, 12:00

// Deterministic noise in [0, 1) for sample j of a series.
double Noise(int Series, int Sample) {
  std::uint32_t h = std::uint32_t(Sample) * 2654435761u + std::uint32_t(Series) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xFFFFFF) / double(0x1000000);
}

using TimeOf = std::function<TDateTime(int Sample)>;
using ValueOf = std::function<double(int Series, int Sample)>;

// Count samples, sample j (counted back from the newest) at Time(j) with
// Value(series, j); every series visible, the image Width pixels wide for
// the span from the oldest to the newest sample with both panes on.
void FillPicture(TVxCustomTrend &Trend, int Count, int Width, const TimeOf &Time, const ValueOf &Value) {
  Trend.SetCapacity(Count);
  Trend.SetLastIndex(Count - 1);
  for (int j = 0; j < Count; ++j) {
    const int slot = Count - 1 - j;
    Trend.Times[slot] = Time(j);
    for (int series = 0; series < kTrendSeriesCount; ++series) Trend.Values[series][slot] = Value(series, j);
  }
  Trend.SeriesVisible.fill(true);
  Trend.EndTime = Time(0);
  Trend.TimeSpan = Time(0) - Time(Count - 1);
  Trend.TimePerPixel = Trend.TimeSpan / (2.0 * Width);
}

TimeOf Regular(double Step) {
  return [Step](int Sample) { return kEnd - Sample * Step; };
}

// Mains-like values: voltages about 230 V, currents about 12 A, each phase
// shifted, with a little noise.
double Mains(int Series, int Sample, double Cycle) {
  const double angle = 2 * std::numbers::pi * Sample / Cycle + 2.1 * (Series % 3);
  const double noise = Noise(Series, Sample);
  return Series < 3 ? 230 + 25 * std::sin(angle) + 8 * noise : 12 + 5 * std::sin(angle - 0.4) + 2 * noise;
}

struct PictureCase {
  const char *name;
  std::function<std::unique_ptr<TVxCustomTrend>()> make;
};

std::unique_ptr<TVxCustomTrend> NewTrend() { return std::make_unique<TVxTrend>(nullptr); }

const PictureCase kCases[] = {
    // Flat mains with one-sample spikes up and down, several in some
    // columns, at 240 samples per pixel; a cursor in the middle.
    {"spikes",
     [] {
       auto trend = NewTrend();
       FillPicture(*trend, 120000, 500, Regular(kSecond), [](int Series, int Sample) {
         const double base = (Series < 3 ? 150 + 30 * Series : 4 + 3 * (Series - 3)) + 2 * Noise(Series, Sample);
         if (Sample % 4999 == 700 * Series) return base + (Series < 3 ? 60.0 : 5.0);
         if (Sample % 7001 == 5 + 900 * Series) return base - (Series < 3 ? 100.0 : 3.5);
         if (Sample % 23993 < 2) return Series < 3 ? 292.0 : 0.5;
         return base;
       });
       trend->CursorTime = kEnd - 50000 * kSecond;
       return trend;
     }},
    // Constant series and one step, the voltage pane alone, 6000 pixels.
    {"flat",
     [] {
       auto trend = NewTrend();
       FillPicture(*trend, 100000, 3000, Regular(kSecond), [](int Series, int Sample) {
         const double level = Series < 3 ? 200.4 + 20 * Series : 10.0 + Series;
         return Sample < 40000 ? level : level - 33.5;
       });
       trend->SpeedButtonIClick();
       return trend;
     }},
    // Logging stopped twice for hours, a run of samples that are not numbers,
    // single values beyond any pixel and infinite ones.
    {"gaps",
     [] {
       auto trend = NewTrend();
       const TimeOf time = [](int Sample) {
         return kEnd - Sample * 10 * kSecond - (Sample >= 20000 ? 3.0 / 24 : 0) - (Sample >= 35000 ? 5.0 / 24 : 0);
       };
       FillPicture(*trend, 50000, 800, time, [](int Series, int Sample) {
         if (Sample >= 8000 && Sample < 8600 && Series != 2) return std::numeric_limits<double>::quiet_NaN();
         if (Sample == 12345 || Sample == 30001) return 1e300;
         if (Sample == 44444 && Series == 4) return -std::numeric_limits<double>::infinity();
         return Mains(Series, Sample, 3000);
       });
       return trend;
     }},
    // Longer than 6000 pixels, so cut at the left; zoomed out to 50 %.
    {"zoomed-out",
     [] {
       auto trend = NewTrend();
       FillPicture(*trend, 300000, 9000, Regular(0.5 * kSecond), [](int Series, int Sample) {
         const double swing = 4 * (Mains(Series, Sample, 40000) - (Series < 3 ? 230 : 12));
         return (Series < 3 ? 300 : 20) + swing * (Sample % 50000 < 25000 ? 1 : 1.5);
       });
       trend->Zoom = 2;
       return trend;
     }},
    // Fewer samples than pixels: two pixels per sample, zoomed in to 200 %
    // with curves running out of their panes, drawn to the panes' edges.
    {"zoomed-in",
     [] {
       auto trend = NewTrend();
       FillPicture(*trend, 1500, 1500, Regular(60 * kSecond),
            [](int Series, int Sample) { return Mains(Series, Sample, 90) * 1.2; });
       trend->Zoom = 0.5;
       return trend;
     }},
    // A captured waveform about the zero line, longer than the image, two
    // samples to a pixel.
    {"waveform",
     [] {
       auto trend = std::make_unique<TVxAlarmTrend>(nullptr);
       auto &alarm = *trend;
       constexpr int kCount = 40000;
       alarm.SetCapacity(kCount);
       alarm.SetLastIndex(kCount - 1);
       alarm.SeriesVisible.fill(true);
       alarm.Bipolar = true;
       alarm.VoltageFullScale = 400;
       alarm.CurrentFullScale = 20;
       for (int i = 0; i < kCount; ++i) {
         const double angle = 2 * std::numbers::pi * i / 64;
         for (int phase = 0; phase < 3; ++phase) {
           const double swell = i > 20000 && i < 26000 ? 1.4 : 1.0;
           alarm.Values[phase][i] = 325 * swell * std::sin(angle - 2.1 * phase) + 10 * Noise(phase, i);
           alarm.Values[phase + 3][i] = 15 * std::sin(angle - 2.1 * phase - 0.5) * (i > 30000 ? 0.3 : 1.0);
         }
       }
       alarm.TriggerTime = kEnd;
       alarm.PreTriggerSamples = 20000;
       alarm.SampleStep = kSecond / 3200;
       alarm.PixelsPerSample = 1;
       alarm.BuildTimeAxis();
       // Tags carry text, which depends on the fonts installed.
       alarm.N0102Click();
       return trend;
     }},
    // Times a host got wrong: a stretch running backwards, a time that is
    // not a number, unset slots (time 0) inside the window that end the
    // curves, and a window shorter than the arrays.
    {"disordered",
     [] {
       auto trend = NewTrend();
       constexpr int kCount = 60000;
       const TimeOf time = [](int Sample) {
         if (Sample >= 10000 && Sample < 10400) return kEnd - (20400 - Sample) * 2 * kSecond;
         if (Sample == 15000) return std::numeric_limits<double>::quiet_NaN();
         if (Sample >= 50000) return 0.0;
         return kEnd - Sample * 2 * kSecond;
       };
       FillPicture(*trend, kCount, 700, time, [](int Series, int Sample) { return Mains(Series, Sample, 5000); });
       trend->TimeSpan = 50000 * 2 * kSecond;
       trend->TimePerPixel = trend->TimeSpan / (2.0 * 700);
       trend->SetLastIndex(kCount - 3000);
       return trend;
     }},
    // Slightly fewer pixels than samples, the current pane alone, the tail
    // repeated to an end time later than the last sample.
    {"one-per-column",
     [] {
       auto trend = NewTrend();
       FillPicture(*trend, 8000, 3500, Regular(3 * kSecond), [](int Series, int Sample) {
         return (Series < 3 ? 180.0 : 9.0) + (Series < 3 ? 40 : 6) * Noise(Series, Sample / 3);
       });
       trend->SpeedButtonUClick();
       trend->EndTime = kEnd + 200 * 3 * kSecond;
       trend->TimeSpan += 200 * 3 * kSecond;
       return trend;
     }},
};

QString KeptPicturePath(const char *Name) {
  return QStringLiteral(PELORA_SOURCE_DIR "/tests/trend/pictures/%1.png").arg(QLatin1String(Name));
}

void PrintTo(const PictureCase &Case, std::ostream *Out) { *Out << Case.name; }

class TrendPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(TrendPictureTest, ImageEqualsTheKeptPicture) {
  const PictureCase &c = GetParam();
  std::unique_ptr<TVxCustomTrend> trend = c.make();
  trend->Redraw();
  const QImage drawn = trend->Image1->Picture.convertToFormat(QImage::Format_RGB32);
  const QImage kept = QImage(KeptPicturePath(c.name)).convertToFormat(QImage::Format_RGB32);

  int differing = 0;
  QPoint first(-1, -1);
  if (kept.size() == drawn.size())
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixel(x, y) != kept.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
  if (kept.size() != drawn.size() || differing > 0) {
    const QString path = ScreenshotPath(QStringLiteral("trend-pictures/%1.png").arg(QLatin1String(c.name)));
    QDir().mkpath(QFileInfo(path).path());
    drawn.save(path);
    ADD_FAILURE() << c.name << ": " << differing << " pixels differ, the first at (" << first.x() << ", "
                  << first.y() << "); size " << drawn.width() << "x" << drawn.height() << " against "
                  << kept.width() << "x" << kept.height() << "; drawn image in " << path.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrendPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase> &Info) {
                           std::string name = Info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The drawing as it was before the frame drew by pixel column, kept as the
// reference: every sample of the window fed to the column polyline one by
// one, newest first.
QPolygon SampleBySampleLine(const TVxCustomTrend &Trend, int Series, int Baseline, double K, double Scale) {
  if (Scale == 0.0) Scale = 1.0;
  const int capacity = Trend.Capacity;
  const int width = Trend.Image1->Picture.width();
  const double pixelsPerDay = 1.0 / (Trend.TimePerPixel * Trend.PaneCount());
  const double pixelsPerUnit = K / Scale;
  const TDateTime newest = Trend.Times[capacity - 1];
  TColumnPolyline line;
  int y = 0;
  if (RoundToPixel(Trend.Values[Series][capacity - 1] * pixelsPerUnit, y)) line.Add(width, Baseline - y);
  for (int i = 0; i < Trend.LastIndex; ++i) {
    const int slot = capacity - 2 - i;
    const double age = newest - Trend.Times[slot];
    if (age > kMaxAgeDays) break;
    int pixels = 0;
    if (!RoundToPixel(age * pixelsPerDay, pixels) || !RoundToPixel(Trend.Values[Series][slot] * pixelsPerUnit, y))
      continue;
    const int x = width - pixels;
    line.Add(x, Baseline - y);
    if (x <= 0) break;
  }
  return line.Points();
}

// The image as the sample-by-sample drawing makes it: the frame's image
// with every series hidden, the reference curves drawn on it. Redraws the
// frame (which repeats the tail) and leaves its series as they were.
QImage SampleBySampleImage(TVxCustomTrend &Trend) {
  const std::array<bool, kTrendSeriesCount> visible = Trend.SeriesVisible;
  Trend.SeriesVisible = {};
  Trend.Redraw();
  Trend.SeriesVisible = visible;
  QImage image = Trend.Image1->Picture.copy();
  if (image.isNull() || Trend.LastIndex <= 0) return image;
  const int halfOrFull = Trend.Bipolar ? Trend.PaneHeight() / 2 : Trend.PaneHeight();
  const double voltageScale = Trend.Zoom * Trend.VoltageFullScale * kVoltageK / halfOrFull;
  const double currentScale = Trend.Zoom * Trend.CurrentFullScale * kCurrentK / halfOrFull;
  QPainter canvas(&image);
  for (int series = 0; series < kTrendSeriesCount; ++series) {
    const bool voltage = series < 3;
    if (!visible[series] || !(voltage ? Trend.VoltagePaneOn() : Trend.CurrentPaneOn())) continue;
    const int pane = voltage || !Trend.VoltagePaneOn() ? 0 : 1;
    const QPolygon line = SampleBySampleLine(Trend, series, Trend.PaneTop(pane) + halfOrFull,
                                             voltage ? kVoltageK : kCurrentK, voltage ? voltageScale : currentScale);
    // Each curve stays in its pane and on the pane's lower edge.
    canvas.setClipRect(QRect(0, Trend.PaneTop(pane), image.width(), Trend.PaneHeight() + 1));
    DrawWideScreenLine(canvas, line, Trend.SeriesColors[series]);
  }
  return image;
}

// Pixels where two images differ.
int Differing(const QImage &A, const QImage &B) {
  if (A.size() != B.size()) return -1;
  int differing = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) differing += A.pixel(x, y) != B.pixel(x, y) ? 1 : 0;
  return differing;
}

// Redraws Trend and compares its image with the sample-by-sample one.
void ExpectSameAsSampleBySample(TVxCustomTrend &Trend) {
  const QImage expected = SampleBySampleImage(Trend);
  Trend.Redraw();
  EXPECT_EQ(Differing(Trend.Image1->Picture, expected), 0);
}

// Series and times of every kind a host may hand over, drawn both ways.
TEST(TrendPictureTest, RandomSeriesLookAsWhenDrawnSampleBySample) {
  QRandomGenerator random(2031);
  const int counts[] = {2, 3, 17, 40, 1000, 5000, 40000};
  const double zooms[] = {0.25, 0.5, 1, 2, 4, 10};
  for (int round = 0; round < 60; ++round) {
    const int count = counts[random.bounded(int(std::size(counts)))];
    const int timeKind = random.bounded(6);
    const int valueKind = random.bounded(6);
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " samples, times " << timeKind
                                    << ", values " << valueKind);
    const double step = (1 + random.bounded(100)) * kSecond / 7;
    std::vector<double> offsets(count);
    double back = 0;
    for (int j = 0; j < count; ++j) {
      offsets[j] = back;
      double next = step;
      if (timeKind == 1) next = step * random.bounded(3); // equal times, irregular steps
      if (timeKind == 2 && random.bounded(500) == 0) next = step * random.bounded(20000); // gaps
      if (timeKind == 3 && random.bounded(300) == 0) next = -step * random.bounded(50); // backwards
      back += next;
    }
    const TimeOf time = [&](int Sample) {
      if (timeKind == 4 && Sample % 997 == 13) return std::numeric_limits<double>::quiet_NaN();
      if (timeKind == 5 && Sample > count / 2) return 0.0; // unset slots
      return kEnd - offsets[Sample];
    };
    std::vector<double> noise(count * kTrendSeriesCount);
    for (double &n : noise) n = random.generateDouble();
    const ValueOf value = [&](int Series, int Sample) {
      const double n = noise[Sample * kTrendSeriesCount + Series];
      const double level = Series < 3 ? 230 : 12;
      switch (valueKind) {
      case 0: return level * (0.5 + n);
      case 1: return n < 0.002 ? level * 2 : n > 0.998 ? 0.0 : level; // spikes on a flat line
      case 2: return n < 0.01 ? std::numeric_limits<double>::quiet_NaN() : level * n;
      case 3: return n < 0.003 ? (n < 0.001 ? 1e300 : -std::numeric_limits<double>::infinity()) : level * n;
      case 4: return -level * n; // below the baseline
      default: return level * std::sin(Sample / 50.0) + n;
      }
    };
    std::unique_ptr<TVxCustomTrend> trend = NewTrend();
    FillPicture(*trend, count, 10 + random.bounded(7000), time, value);
    trend->Zoom = zooms[random.bounded(int(std::size(zooms)))];
    trend->Bipolar = random.bounded(2) == 0;
    trend->NoTailRepeat = random.bounded(3) == 0;
    if (random.bounded(4) == 0) trend->VoltageFullScale = -trend->VoltageFullScale;
    if (random.bounded(3) == 0) trend->SetLastIndex(random.bounded(count));
    if (random.bounded(4) == 0) trend->SpeedButtonUClick();
    else if (random.bounded(4) == 0) trend->SpeedButtonIClick();
    for (bool &visible : trend->SeriesVisible) visible = random.bounded(5) != 0;
    ExpectSameAsSampleBySample(*trend);
  }
}

// A host that writes new samples into a frame already drawn: the next
// redraw shows the new samples, however they were written.
TEST(TrendPictureTest, SamplesWrittenAfterARedrawAreDrawn) {
  struct Change {
    const char *name;
    std::function<void(TVxCustomTrend &)> write;
  };
  const Change changes[] = {
      {"one value", [](TVxCustomTrend &t) { t.Values[1][30000] = 400; }},
      {"one value not a number", [](TVxCustomTrend &t) { t.Values[4][20000] = std::nan(""); }},
      {"a run of values", [](TVxCustomTrend &t) {
         for (int slot = 100; slot < 9000; ++slot) t.Values[0][slot] = 100 + slot % 70;
       }},
      {"through data()", [](TVxCustomTrend &t) { std::fill_n(t.Values[3].data() + 5000, 20000, 1.5); }},
      {"through iterators", [](TVxCustomTrend &t) { std::fill(t.Values[5].begin(), t.Values[5].end(), 3.0); }},
      {"the times put out of order", [](TVxCustomTrend &t) { std::swap(t.Times[35000], t.Times[36000]); }},
      {"the times shifted back", [](TVxCustomTrend &t) {
         for (int slot = 0; slot < t.Capacity; ++slot) t.Times[slot] -= (t.Capacity - slot) * kSecond;
       }},
      {"every array refilled", [](TVxCustomTrend &t) {
         for (int series = 0; series < kTrendSeriesCount; ++series) t.Values[series].assign(t.Capacity, 50.0 + series);
       }},
      {"a new capacity", [](TVxCustomTrend &t) {
         t.SetCapacity(3000);
         t.SetLastIndex(2999);
         for (int slot = 0; slot < 3000; ++slot) {
           t.Times[slot] = kEnd - (2999 - slot) * 20 * kSecond;
           for (int series = 0; series < kTrendSeriesCount; ++series) t.Values[series][slot] = Mains(series, slot, 400);
         }
       }},
      {"arrays shortened", [](TVxCustomTrend &t) { t.Values[2].resize(100); t.Times.resize(39000); }},
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.name);
    std::unique_ptr<TVxCustomTrend> trend = NewTrend();
    FillPicture(*trend, 40000, 600, Regular(2 * kSecond), [](int Series, int Sample) { return Mains(Series, Sample, 900); });
    trend->Redraw();
    change.write(*trend);
    ExpectSameAsSampleBySample(*trend);
  }
}

} // namespace
