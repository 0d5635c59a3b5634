#pragma once
// The screen curves of the trend frame, placed by pixel column. A curve
// starts at the newest sample on the image's right edge and runs back
// through the older samples: a sample goes to x = width - Round(age / time
// per pixel) and y = baseline - Round(value × pixels per unit); a sample
// older than 100 days ends the curve, one that cannot be placed is skipped,
// and the curve ends at the first sample placed at x <= 0.
//
// Where the times are ordered, the samples of one pixel column are one run
// of slots: the run is found by search in the times and drawn from its
// first and last sample and its extremes (TTrendExtremes), which is exactly
// what TColumnPolyline keeps of the run's samples fed one by one. The cost
// of a curve then follows the image's width, not the number of samples.
// Where the times are not ordered, or a run holds a value that cannot be
// placed, its samples are fed one by one as before.
#include "trend/VxTrendExtremes.h"
#include "trend/VxTrendSamples.h"

#include <QPolygon>

#include <memory>
#include <vector>

class TColumnPolyline;

class TTrendColumns {
public:
  // Plans the pixel columns of the samples in the window (slots Capacity - 1
  // - LastIndex to Capacity - 1, Capacity being Times' size) on an image
  // Width pixels wide; OrderedFrom is TTrendTimeOrder::OrderedFrom. The
  // plan holds for every series drawn with these times.
  TTrendColumns(const TTrendSamples &Times, std::size_t OrderedFrom, int LastIndex, int Width,
                double PixelsPerDay);

  // Whether this plan is the one the constructor would make of these.
  bool Fits(std::size_t OrderedFrom, int LastIndex, int Width, double PixelsPerDay) const {
    return OrderedFrom == orderedFrom_ && LastIndex == lastIndex_ && Width == width_ && PixelsPerDay == pixelsPerDay_;
  }

  // What a series holds in each planned column: its first (newest) and last
  // sample and its extremes. Extremes must be up to date with Values.
  struct TColumnValues {
    double First;
    double Low;
    double High;
    double Last;
    bool AllFinite;
  };
  std::vector<TColumnValues> Summarise(const TTrendSamples &Values, const TTrendExtremes &Extremes) const;

  // The curve of one series, reduced to at most four points per column as
  // TColumnPolyline reduces it; Columns is Summarise of these Values.
  QPolygon Line(const TTrendSamples &Values, const std::vector<TColumnValues> &Columns, int Baseline,
                double PixelsPerUnit) const;

private:
  // A run of slots whose samples all lie in pixel column X.
  struct TColumn {
    int X;
    int Newest;
    int Oldest;
  };
  // The x of Slot when it is younger than 100 days, its age gives a pixel
  // and it lies right of the image's left edge; false otherwise.
  bool InsideX(int Slot, int &X) const;
  // The oldest slot from Newest down to Floor whose x is X.
  int ColumnEnd(int Newest, int Floor, int X) const;
  // Feeds the samples from slot From down to the window's oldest one by one,
  // with the rules above.
  void AddSamples(TColumnPolyline &Line, const TTrendSamples &Values, int From, int Baseline,
                  double PixelsPerUnit) const;

  const TTrendSamples &times_;
  std::size_t orderedFrom_;
  int lastIndex_;
  int width_;
  double pixelsPerDay_;
  int newestSlot_;
  int oldestSlot_;
  std::vector<TColumn> columns_;
  int restFrom_; // the first slot below the planned columns, fed one by one
};

// The summaries, the column plan and each series' column values of a trend
// frame, kept between redraws: a redraw that changes neither samples nor the
// time scale (a zoom, a series or tag switched, the format) reads only the
// column values, and written samples renew only what they touch.
class TTrendCurves {
public:
  explicit TTrendCurves(int SeriesCount) : extremes_(SeriesCount), columnValues_(SeriesCount) {}

  // Brings everything up to date with the samples and the scale.
  void Update(std::vector<TTrendSamples *> Values, TTrendSamples &Times, int LastIndex, int Width,
              double PixelsPerDay);
  // The curve of Series (as TTrendColumns::Line); Update comes first.
  QPolygon Line(int Series, const TTrendSamples &Values, int Baseline, double PixelsPerUnit);

private:
  std::vector<TTrendExtremes> extremes_;
  TTrendTimeOrder timeOrder_;
  std::unique_ptr<TTrendColumns> columns_;
  // Empty when not made yet for the current plan and samples.
  std::vector<std::vector<TTrendColumns::TColumnValues>> columnValues_;
};
