/*
 * Builds a fixed-size, frameless window around a picture and draws its edge by hand in the margin
 * the layout leaves free.
 */
#include "shell/frmLogo.h"

#include "shell/Artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {
constexpr int kBorder = 1;
constexpr int kBevel = 2;
} // namespace

TFormLogo::TFormLogo()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  Image1 = new QLabel(this);
  Image1->setPixmap(SplashPicture());
  auto *layout = new QVBoxLayout(this);
  // Three pixels are left on each side, so a 400 by 300 picture gives a 406 by 306 window.
  layout->setContentsMargins(kBorder + kBevel, kBorder + kBevel, kBorder + kBevel, kBorder + kBevel);
  layout->addWidget(Image1);
  setFixedSize(layout->sizeHint());
}

void TFormLogo::ShowAndPaint() {
  // The size is already fixed, so subtracting the window's own centre from the screen's gives the
  // top-left corner.
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
  // Paints immediately instead of queueing, so the picture appears without waiting for the event
  // loop.
  repaint();
}

void TFormLogo::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  // One pixel of black border, then the raised bevel around the picture.
  const QRect bevel = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  painter.setPen(QColor(0xd8, 0xd8, 0xd8));
  painter.drawLine(bevel.topLeft(), bevel.topRight());
  painter.drawLine(bevel.topLeft(), bevel.bottomLeft());
  // The dark lines come last and so own the two corners they share with the light ones.
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawLine(bevel.bottomLeft(), bevel.bottomRight());
  painter.drawLine(bevel.topRight(), bevel.bottomRight());
}
