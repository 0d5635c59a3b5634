#pragma once
// One-pixel polylines written straight into the trend image's pixels, the
// same pixels QPainter's raster engine sets for an aliased, solid, cosmetic
// one-pixel pen with square caps on a 32-bit image: each segment is stepped
// along its longer axis in 16.16 fixed point from 26.6 end points, the ends
// get half a pixel where a cap applies (the polyline's two ends, and where a
// line turns back on itself), a pixel already set by the previous segment
// is not set again, and a pixel is added where the previous segment's last
// pixel and this one's first do not touch.
//
// The painter costs a few hundred instructions per segment and some dozens
// per pixel; a curve of a few thousand columns, each a vertical run of
// dozens of pixels drawn four times, made it most of a redraw. Written here,
// a pixel costs a few instructions. The tests compare this with QPainter on
// many random polylines, so a Qt whose rules differ is caught at once.
//
// Only polylines the painter would not clip are drawn here (all points
// within one pixel of the image); DrawWidePixelPolyline refuses others, and the
// caller draws them with QPainter.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

// The two-pixel line of DrawWideScreenLine: Line drawn as above four times,
// shifted by (0, 0), (-1, 0), (0, -1) and (-1, -1), in one pass, in the
// opaque Color, on an image of Format_RGB32 or Format_ARGB32_Premultiplied,
// its pixels set only within Clip. False, with nothing drawn, when the
// painter would clip a segment of any of the four, the line has fewer than
// two points or is closed (first point equals last), or the image has
// another format.
bool DrawWidePixelPolyline(QImage &Image, const QPolygon &Line, const QColor &Color, const QRect &Clip);
