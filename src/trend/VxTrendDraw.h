#pragma once
// Drawing pieces the trend view shares between the screen image and the
// printout: pixel rounding, the column-reduced polyline of a series, the
// inverting dotted pen of cursor and tags, the axis label texts and the
// colours the frame starts with.
#include <QColor>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <cmath>

class QImage;
class QRect;
class QPainter;

// The window colours the frame is painted in.
inline const QColor kButtonFaceColor(240, 240, 240); // image background outside the panes
inline const QColor kInfoColor(255, 255, 225);       // grid lines, time and read-out labels
inline const QColor kLightColor(227, 227, 227);      // pane background

// Samples older than this many days before the newest (unset slots, whose
// time is 0, among them) end a curve and the tags.
inline constexpr double kMaxAgeDays = 100.0;
// Pixels per unit of the pane's scale: voltages are drawn at one pixel per
// volt of scale, currents at 48.
inline constexpr double kVoltageK = 1.0;
inline constexpr double kCurrentK = 48.0;

// Rounds half to even, as every pixel position of the view is rounded.
// False when Value is not a number or lies beyond any pixel coordinate, so a
// point that cannot be placed is skipped instead of drawn somewhere.
inline bool RoundToPixel(double Value, int &Pixel) {
  // Far beyond the 6000-pixel image and any printed page, yet safe to add
  // and subtract in int.
  constexpr double kLimit = 1.0e8;
  if (!(std::fabs(Value) <= kLimit)) return false; // also refuses NaN
  // Adding and taking away 1.5 * 2^52 leaves no bits below the units, and
  // the processor rounds them off half to even: what nearbyint does, without
  // a library call for each of a million samples.
  constexpr double kRoundingBias = 6755399441055744.0;
  Pixel = static_cast<int>((Value + kRoundingBias) - kRoundingBias);
  return true;
}

// The pen of the cursor and tag lines: one pixel, dotted, inverting the
// pixels it covers, so that drawing the same line again restores the image.
// Tags and the cursor dot alternate pixels (Phase 0 and 1): a cursor resting
// on a tag would otherwise invert the tag's dots back and hide its line.
void SetInvertingDottedPen(QPainter &Painter, int Phase);
inline constexpr int kTagDotPhase = 0;
inline constexpr int kCursorDotPhase = 1;

// Draws Line two pixels wide, covering the pixels a two-pixel pen would (up
// and left of the mathematical line), as four one-pixel lines shifted by a
// pixel. The raster engine draws one-pixel lines directly, while a wider pen
// goes through its path stroker, which is many times slower on a long curve.
void DrawWideScreenLine(QPainter &Painter, const QPolygon &Line, const QColor &Color);
// The same pixels written straight into Image where DrawWidePixelPolyline can
// (VxTrendRaster.h), with QPainter where it cannot, none outside Clip (the
// curve's pane: a sample beyond the full scale stays in it). No painter may
// be active on Image.
void DrawWideScreenLine(QImage &Image, const QPolygon &Line, const QColor &Color, const QRect &Clip);

// An axis value rounded to a whole number (or, when OneDecimalBelowTen and
// its magnitude is below 10, to one decimal), written in the general form
// (GeneralNumberText, no exponent) of SystemLocale() and followed by Unit.
QString AxisLabelText(double Value, bool OneDecimalBelowTen, const QString &Unit);

// A polyline collected point by point that keeps, for each run of
// consecutive points in one pixel column, only the first point, the lowest,
// the highest and the last. The line through the run covers exactly the
// column's span from lowest to highest, so the reduced line draws the same
// pixels while its length follows the width of the drawing, not the number
// of points fed in.
class TColumnPolyline {
public:
  void Add(int X, int Y) {
    if (open_ && X == x_) {
      low_ = std::min(low_, Y);
      high_ = std::max(high_, Y);
      last_ = Y;
      return;
    }
    Flush();
    open_ = true;
    x_ = X;
    first_ = low_ = high_ = last_ = Y;
  }
  // The reduced points, in the order fed.
  const QPolygon &Points();

private:
  void Flush();
  void Append(int X, int Y);

  QPolygon points_;
  bool open_ = false;
  int x_ = 0;
  int first_ = 0;
  int low_ = 0;
  int high_ = 0;
  int last_ = 0;
};

// Series colours of the phases A, B, C (voltage and current alike): yellow,
// green and red, the yellow deepened to amber so that it stands out on the
// light pane.
inline const QColor kPhaseAColor(214, 160, 0);
inline const QColor kPhaseBColor(0, 128, 0);
inline const QColor kPhaseCColor(255, 0, 0);
