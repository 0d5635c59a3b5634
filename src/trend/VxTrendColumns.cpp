/*
 * Turns samples into curve polylines, gathering neighbouring slots that fall on the same pixel
 * column so that a long record costs few points. TTrendCurves::Update has to run before Line: it
 * plans the columns from the times and drops summaries that are out of date. Line then summarises
 * a series when it is first drawn and scales the result to pixels. Slots are walked from newest to
 * oldest, and those outside the planned columns are added one by one.
 */
#include "trend/VxTrendColumns.h"

#include "trend/VxTrendDraw.h"

#include <algorithm>

TTrendColumns::TTrendColumns(const TTrendSamples &Times, std::size_t OrderedFrom, int LastIndex, int Width,
                             double PixelsPerDay)
    : times_(Times), orderedFrom_(OrderedFrom), lastIndex_(LastIndex), width_(Width), pixelsPerDay_(PixelsPerDay) {
  const int capacity = int(Times.size());
  newestSlot_ = capacity - 1;
  oldestSlot_ = capacity - 1 - LastIndex;
  const int floor = std::max(oldestSlot_, int(std::min(OrderedFrom, Times.size())));
  // The newest slot is left out because Line puts it at the right edge itself.
  int slot = capacity - 2;
  int x = 0;
  while (slot >= floor && InsideX(slot, x)) {
    const int oldest = ColumnEnd(slot, floor, x);
    columns_.push_back({x, slot, oldest});
    slot = oldest - 1;
  }
  // The slots from here down, unordered ones and the first at or past the left edge included, are
  // left to AddSamples.
  restFrom_ = slot;
}

bool TTrendColumns::InsideX(int Slot, int &X) const {
  const double age = times_[newestSlot_] - times_[Slot];
  int pixels = 0;
  if (age > kMaxAgeDays || !RoundToPixel(age * pixelsPerDay_, pixels)) return false;
  X = width_ - pixels;
  return X > 0;
}

int TTrendColumns::ColumnEnd(int Newest, int Floor, int X) const {
  // In ordered times x never grows going back, so the column's slots are
  // those above the first one outside it: gallop back, then bisect.
  const auto inColumn = [this, X](int Slot) {
    int x = 0;
    return InsideX(Slot, x) && x == X;
  };
  int inside = Newest;
  int outside = Floor - 1;
  // With Newest 1000, Floor 0 and a column ending at 990, the steps accept 999, 997 and 993 and
  // refuse 985; the bisection then tries 989, 991 and 990 and answers 990. No slot below Floor is
  // tested.
  for (int step = 1; inside - step > outside; step *= 2) {
    if (!inColumn(inside - step)) {
      outside = inside - step;
      break;
    }
    inside -= step;
  }
  while (outside + 1 < inside) {
    const int middle = outside + (inside - outside) / 2;
    (inColumn(middle) ? inside : outside) = middle;
  }
  return inside;
}

std::vector<TTrendColumns::TColumnValues> TTrendColumns::Summarise(const TTrendSamples &Values,
                                                                   const TTrendExtremes &Extremes) const {
  std::vector<TColumnValues> values;
  values.reserve(columns_.size());
  for (const TColumn &column : columns_) {
    const TTrendExtremes::TRange range = Extremes.Over(Values, column.Oldest, column.Newest);
    values.push_back({Values[column.Newest], range.Low, range.High, Values[column.Oldest], range.AllFinite});
  }
  return values;
}

QPolygon TTrendColumns::Line(const TTrendSamples &Values, const std::vector<TColumnValues> &Columns, int Baseline,
                             double PixelsPerUnit) const {
  TColumnPolyline line;
  int y = 0;
  if (RoundToPixel(Values[newestSlot_] * PixelsPerUnit, y)) line.Add(width_, Baseline - y);
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const TColumn &column = columns_[c];
    const TColumnValues &values = Columns[c];
    int low = 0;
    int high = 0;
    if (values.AllFinite && RoundToPixel(values.Low * PixelsPerUnit, low) &&
        RoundToPixel(values.High * PixelsPerUnit, high)) {
      // Scaling and rounding keep the order of values, so every sample of
      // the column lies between these two, and none is refused.
      int first = 0;
      int last = 0;
      RoundToPixel(values.First * PixelsPerUnit, first);
      RoundToPixel(values.Last * PixelsPerUnit, last);
      // Passing through both extremes keeps the column's full height, however many samples it
      // holds.
      for (const int placed : {first, low, high, last}) line.Add(column.X, Baseline - placed);
      continue;
    }
    // A value that is not finite or cannot be placed is skipped alone, so the rest of its column
    // still shows.
    for (int slot = column.Newest; slot >= column.Oldest; --slot)
      if (RoundToPixel(Values[slot] * PixelsPerUnit, y)) line.Add(column.X, Baseline - y);
  }
  AddSamples(line, Values, restFrom_, Baseline, PixelsPerUnit);
  return line.Points();
}

void TTrendColumns::AddSamples(TColumnPolyline &Line, const TTrendSamples &Values, int From, int Baseline,
                               double PixelsPerUnit) const {
  const double newest = times_[newestSlot_];
  for (int slot = From; slot >= oldestSlot_; --slot) {
    const double age = newest - times_[slot];
    if (age > kMaxAgeDays) break;
    int pixels = 0;
    int y = 0;
    if (!RoundToPixel(age * pixelsPerDay_, pixels) || !RoundToPixel(Values[slot] * PixelsPerUnit, y)) continue;
    const int x = width_ - pixels;
    Line.Add(x, Baseline - y);
    // Tested after Add, so the line reaches the left edge instead of stopping short of it.
    if (x <= 0) break;
  }
}

void TTrendCurves::Update(std::vector<TTrendSamples *> Values, TTrendSamples &Times, int LastIndex, int Width,
                          double PixelsPerDay) {
  const bool timesWritten = timeOrder_.Update(Times);
  const std::size_t orderedFrom = timeOrder_.OrderedFrom(Times);
  const bool replan = timesWritten || !columns_ || !columns_->Fits(orderedFrom, LastIndex, Width, PixelsPerDay);
  if (replan) columns_ = std::make_unique<TTrendColumns>(Times, orderedFrom, LastIndex, Width, PixelsPerDay);
  for (std::size_t series = 0; series < extremes_.size(); ++series)
    if (extremes_[series].Update(*Values[series]) || replan) columnValues_[series].clear();
}

QPolygon TTrendCurves::Line(int Series, const TTrendSamples &Values, int Baseline, double PixelsPerUnit) {
  std::vector<TTrendColumns::TColumnValues> &values = columnValues_[Series];
  // Summaries hold unscaled values, so a new zoom or pane height reuses them; a series that is not
  // drawn is not summarised.
  if (values.empty()) values = columns_->Summarise(Values, extremes_[Series]);
  return columns_->Line(Values, values, Baseline, PixelsPerUnit);
}
