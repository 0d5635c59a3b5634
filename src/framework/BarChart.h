#pragma once
// A small bar chart drawn with QPainter, as the families' harmonic spectrum
// pages show them: a title, a fixed left axis from 0 to a maximum the user
// steps up and down, a bottom axis of whole numbers (harmonic orders), one
// series of red bars, and each bar's value written over it.
//
// Bars are added in order; bar i stands at x = i. Bars outside the bottom
// axis range are kept but not drawn, so a series can start at order 0 while
// the axis shows orders 2 to 25.
#include <QString>
#include <QVector>
#include <QWidget>

class TBarChart : public QWidget {
  Q_OBJECT
public:
  explicit TBarChart(QWidget *Parent = nullptr);

  void SetTitle(const QString &Title);
  QString Title() const { return title_; }

  // The series.
  void Clear();
  void Add(double Value);
  const QVector<double> &Values() const { return values_; }

  // The left axis runs from 0 to Maximum; values above it are clipped.
  void SetLeftAxisMaximum(double Maximum);
  double LeftAxisMaximum() const { return leftMaximum_; }
  // The bottom axis shows the whole numbers First to Last.
  void SetBottomAxis(int First, int Last);
  int BottomFirst() const { return bottomFirst_; }
  int BottomLast() const { return bottomLast_; }

  // The text of a left-axis label: "2.5%" (up to three decimals, no
  // trailing zeros, a percent sign).
  QString AxisLabelText(double Value) const;
  // The mark over bar Index: the value with one decimal and group
  // separators; a value that shows as 0.0 gets no mark.
  QString MarkText(int Index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  // The step between left-axis labels: 1, 2 or 5 times a power of ten, so
  // about five labels fit.
  double AxisStep() const;

  QString title_;
  QVector<double> values_;
  double leftMaximum_ = 10;
  int bottomFirst_ = 0;
  int bottomLast_ = 10;
};
