/*
 * Paints the trend's curves and inverting dotted lines, and prepares axis texts and column-reduced
 * polylines. The image form of DrawWideScreenLine tries the direct pixel writer first and
 * otherwise runs the painter form under a clip. TColumnPolyline holds one open pixel column, which
 * Flush turns into points before another column opens or the points are read.
 */
#include "trend/VxTrendDraw.h"

#include "platform/NumberText.h"
#include "platform/SysUtils.h"
#include "trend/VxTrendRaster.h"

#include <QPainter>

#include <cmath>

void SetInvertingDottedPen(QPainter &Painter, int Phase) {
  QPen pen(Qt::black, 1);
  pen.setDashPattern({1.0, 1.0});
  pen.setDashOffset(Phase);
  Painter.setPen(pen);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setCompositionMode(QPainter::RasterOp_NotDestination);
}

void DrawWideScreenLine(QPainter &Painter, const QPolygon &Line, const QColor &Color) {
  QPen pen(Color, 1);
  pen.setCosmetic(true);
  Painter.setPen(pen);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  for (const QPoint shift : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1), QPoint(-1, -1)}) {
    // A polyline of one point has no segment to draw, so a single sample is painted as a point.
    if (Line.size() == 1)
      Painter.drawPoint(Line.first() + shift);
    else
      Painter.drawPolyline(Line.translated(shift));
  }
}

void DrawWideScreenLine(QImage &Image, const QPolygon &Line, const QColor &Color, const QRect &Clip) {
  if (Line.isEmpty() || DrawWidePixelPolyline(Image, Line, Color, Clip)) return;
  QPainter painter(&Image);
  // With a clip the raster engine writes a one-pixel line's pixels directly
  // instead of through its span buffer.
  painter.setClipRect(Clip & Image.rect());
  DrawWideScreenLine(painter, Line, Color);
}

QString AxisLabelText(double Value, bool OneDecimalBelowTen, const QString &Unit) {
  const bool oneDecimal = OneDecimalBelowTen && std::fabs(Value) < 10.0;
  // The choice of decimals looks at the unrounded value: 9.96 counts as below ten and is then
  // rounded to 10.
  double rounded = oneDecimal ? std::nearbyint(Value * 10.0) / 10.0 : std::nearbyint(Value);
  // Adding zero turns a negative zero into zero, which has no minus sign.
  rounded += 0.0;
  return GeneralNumberText(rounded, SystemLocale()) + Unit;
}

const QPolygon &TColumnPolyline::Points() {
  Flush();
  return points_;
}

void TColumnPolyline::Flush() {
  if (!open_) return;
  open_ = false;
  Append(x_, first_);
  Append(x_, low_);
  Append(x_, high_);
  Append(x_, last_);
}

// Equal neighbours are dropped, so a column with one sample gives one point instead of four, while
// the heights 5, 9, 3, 7 give 5, 3, 9, 7.
void TColumnPolyline::Append(int X, int Y) {
  const QPoint point(X, Y);
  if (points_.isEmpty() || points_.constLast() != point) points_.append(point);
}
