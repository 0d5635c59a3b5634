/*
 * Paints two fixed-size pixmaps at run time from gradients, texts and a dial. Each picture
 * function fills its background first, lets DrawDial paint over it, then sets its own pen and font
 * for the texts. DrawDial takes its sizes from the box it is given, so the same dial serves both
 * pictures.
 */
#include "shell/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor kDeepBlue(0x1f, 0x2a, 0x3a);
const QColor kSteelBlue(0x4a, 0x5d, 0x78);
const QColor kAccent(0xf2, 0xa9, 0x00);

// Pixel sizes, unlike point sizes, do not depend on the screen's resolution, so the texts keep
// their proportion to the fixed pixel rectangles they are drawn in.
QFont Sized(int PixelSize, int Weight) {
  QFont font;
  font.setPixelSize(PixelSize);
  font.setWeight(QFont::Weight(Weight));
  return font;
}

// A stylised meter dial: an arc with a needle.
void DrawDial(QPainter &Painter, const QRectF &Box) {
  Painter.setPen(QPen(kAccent, Box.width() / 14, Qt::SolidLine, Qt::RoundCap));
  // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
  // runs from 30 to 150 degrees, over the top.
  Painter.drawArc(Box, 30 * 16, 120 * 16);
  const QPointF centre = Box.center();
  Painter.setPen(QPen(Qt::white, Box.width() / 24, Qt::SolidLine, Qt::RoundCap));
  // In the splash picture's 150-pixel box the needle goes from (119, 145) 42 pixels right and 45
  // up, to (161, 100).
  Painter.drawLine(centre, QPointF(centre.x() + Box.width() * 0.28, centre.y() - Box.height() * 0.3));
  Painter.setBrush(Qt::white);
  Painter.setPen(Qt::NoPen);
  Painter.drawEllipse(centre, Box.width() / 16, Box.width() / 16);
}
} // namespace

QPixmap SplashPicture() {
  QPixmap picture(514, 303);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, picture.height());
  sky.setColorAt(0, kSteelBlue);
  sky.setColorAt(1, kDeepBlue);
  painter.fillRect(picture.rect(), sky);
  DrawDial(painter, QRectF(44, 70, 150, 150));
  // DrawDial leaves the painter without a pen, and text drawn that way would not appear.
  painter.setPen(Qt::white);
  painter.setFont(Sized(58, QFont::Bold));
  painter.drawText(QRect(220, 78, 280, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Veltrix"));
  painter.setFont(Sized(18, QFont::Normal));
  painter.drawText(QRect(224, 150, 280, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Panel power meters"));
  painter.drawText(QRect(224, 176, 280, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("set up, read and logged"));
  painter.setPen(kAccent);
  painter.setFont(Sized(14, QFont::Normal));
  painter.drawText(QRect(0, 262, 496, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tessaronix"));
  return picture;
}

QPixmap ProductPicture() {
  QPixmap picture(255, 65);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient band(0, 0, picture.width(), 0);
  band.setColorAt(0, kDeepBlue);
  band.setColorAt(1, kSteelBlue);
  painter.fillRect(picture.rect(), band);
  DrawDial(painter, QRectF(10, 10, 46, 46));
  painter.setPen(Qt::white);
  painter.setFont(Sized(30, QFont::Bold));
  painter.drawText(QRect(68, 0, 180, 65), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Veltrix"));
  return picture;
}
