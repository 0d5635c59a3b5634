#pragma once
// Trend frames fed with known series. Times are whole multiples of a
// power-of-two fraction of a day, so every time, age and midpoint the frame
// computes is exact and pixel positions can be predicted to the pixel.
#include "QtPrinters.h"
#include "trend/VxTrend.h"
#include "trend/VxTrendImage.h"

#include <QColor>
#include <QImage>

#include <functional>

namespace trendtest {

inline constexpr TDateTime kNewest = 45000.0;          // 15 March 2023, 0:00
inline constexpr double kStep = 1.0 / 1024;            // days between samples (84.375 s)
inline constexpr int kPixelsPerSample = 8;             // with one pane
inline constexpr double kTimePerPixel = kStep / kPixelsPerSample;

using ValueFunction = std::function<double(int Series, int Sample)>;

// Count samples kStep apart, the newest at kNewest; sample j counts back from
// the newest (slot Capacity - 1 - j). Every series visible with its button
// down; the span covers all samples.
inline void Fill(TVxCustomTrend &Trend, int Count, const ValueFunction &Value) {
  Trend.SetCapacity(Count);
  Trend.SetLastIndex(Count - 1);
  for (int j = 0; j < Count; ++j) {
    const int slot = Count - 1 - j;
    Trend.Times[slot] = kNewest - j * kStep;
    for (int series = 0; series < kTrendSeriesCount; ++series) Trend.Values[series][slot] = Value(series, j);
  }
  Trend.SeriesVisible.fill(true);
  Trend.TimeSpan = (Count - 1) * kStep;
  Trend.TimePerPixel = kTimePerPixel;
  Trend.EndTime = kNewest;
}

// Only the voltage pane on: one pane of 240 pixels, zero line at its bottom.
inline void VoltagePaneOnly(TVxCustomTrend &Trend) {
  if (Trend.CurrentPaneOn()) Trend.SpeedButtonIClick();
}

inline QColor Pixel(const TVxCustomTrend &Trend, int X, int Y) { return QColor(Trend.Image1->Picture.pixel(X, Y)); }

// Whether any pixel of the column X between Top and Bottom has Color.
inline bool ColumnHas(const TVxCustomTrend &Trend, int X, int Top, int Bottom, const QColor &Color) {
  for (int y = Top; y <= Bottom; ++y)
    if (Pixel(Trend, X, y) == Color) return true;
  return false;
}

inline int CountPixels(const QImage &Image, const QColor &Color) {
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (QColor(Image.pixel(x, y)) == Color) ++count;
  return count;
}

} // namespace trendtest
