/*
 * Stretches the frame's bitmap over the whole widget, or fills with the button colour while there
 * is none, and passes mouse moves and context-menu requests on to the frame.
 */
#include "trend/VxTrendImage.h"

#include "trend/VxTrend.h"
#include "trend/VxTrendDraw.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

TVxTrendImage::TVxTrendImage(TVxCustomTrend *Trend, QWidget *Parent) : QWidget(Parent), trend_(Trend) {
  // The cursor follows the mouse without a button held.
  setMouseTracking(true);
  // paintEvent covers the full rectangle in both branches, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVxTrendImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (Picture.isNull()) {
    painter.fillRect(rect(), kButtonFaceColor);
    return;
  }
  painter.drawImage(rect(), Picture);
}

void TVxTrendImage::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint at = Event->position().toPoint();
  trend_->Image1MouseMove(Event->modifiers(), at.x(), at.y());
}

void TVxTrendImage::contextMenuEvent(QContextMenuEvent *Event) {
  trend_->Image1ContextPopup();
  trend_->PopupMenu1->popup(Event->globalPos());
}
