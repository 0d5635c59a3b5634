#pragma once
// The image of the trend frame: shows the bitmap the frame draws into and
// hands mouse movement and the context-menu request back to the frame.
#include <QImage>
#include <QWidget>

class TVxCustomTrend;

class TVxTrendImage : public QWidget {
  Q_OBJECT
public:
  TVxTrendImage(TVxCustomTrend *Trend, QWidget *Parent);

  // The bitmap, one pixel per image pixel; the frame draws into it.
  QImage Picture;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void contextMenuEvent(QContextMenuEvent *Event) override;

private:
  TVxCustomTrend *trend_;
};
