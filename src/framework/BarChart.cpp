/*
 * Draws a titled bar chart with a percent axis on the left and whole numbers along the bottom. The
 * setters only store their value and ask for a repaint; paintEvent works out the whole layout from
 * the stored state each time. A value's position in the list is its number on the bottom axis, so
 * an axis that starts at 1 leaves the first added value undrawn.
 */
#include "framework/BarChart.h"

#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTickLength = 4;
constexpr int kGap = 4;
// The number of steps aimed at; AxisStep rounds the step up, so the axis may have fewer.
constexpr int kLeftAxisLabels = 5;
const QColor kGridColor(0xD8, 0xD8, 0xD8);

// Group separators in the whole part of a FixedText ("#,##0").
QString Grouped(QString Text) {
  const qsizetype point = Text.indexOf(SystemLocale().decimalPoint());
  const qsizetype digitsFrom = Text.startsWith(QLatin1Char('-')) ? 1 : 0;
  // Works from right to left so that an insertion does not shift the places still to come:
  // "-1234567.5" becomes "-1234,567.5", then "-1,234,567.5". The bound keeps a separator from
  // landing right behind the minus sign, as in "-123".
  for (qsizetype at = (point < 0 ? Text.size() : point) - 3; at > digitsFrom; at -= 3)
    Text.insert(at, SystemLocale().groupSeparator());
  return Text;
}

// "#,##0.###": up to three decimals without trailing zeros, rounded as every
// value text is (halves to even).
QString TrimmedNumber(double Value, int MaxDecimals) {
  QString text = FixedText(Value, MaxDecimals);
  const QString point = SystemLocale().decimalPoint();
  // Zeros are cut only behind a decimal point; without this test a plain "100" would shrink to
  // "1". "100.000" loses its zeros and then its point, and "0.500" becomes "0.5".
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return Grouped(text);
}

// "#,##0.0", and no mark over a bar whose value shows as zero.
QString MarkNumber(double Value) {
  // Compares texts, not numbers, so the test follows the rounding of the display: 0.04 shows as
  // "0.0" and gets no mark, and "-0.0" is caught as well.
  const QString text = FixedText(Value, 1);
  const QString zero = FixedText(0, 1);
  return text == zero || text == QLatin1Char('-') + zero ? QString() : Grouped(text);
}
} // namespace

TBarChart::TBarChart(QWidget *Parent) : QWidget(Parent) {
  // Tells Qt not to clear the background, so paintEvent has to fill the whole widget before
  // anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TBarChart::SetTitle(const QString &Title) {
  title_ = Title;
  update();
}

void TBarChart::Clear() {
  values_.clear();
  update();
}

void TBarChart::Add(double Value) {
  values_.append(Value);
  update();
}

void TBarChart::SetLeftAxisMaximum(double Maximum) {
  // The maximum must stay positive: AxisStep takes its logarithm and the bar heights are divided
  // by it.
  leftMaximum_ = Maximum > 0 ? Maximum : 1;
  update();
}

void TBarChart::SetBottomAxis(int First, int Last) {
  bottomFirst_ = First;
  // Keeps at least one slot, so the slot width never divides by zero; 5 and 3 become the axis 5 to
  // 5.
  bottomLast_ = std::max(First, Last);
  update();
}

QString TBarChart::AxisLabelText(double Value) const { return TrimmedNumber(Value, 3) + QLatin1Char('%'); }

QString TBarChart::MarkText(int Index) const {
  return Index >= 0 && Index < values_.size() ? MarkNumber(values_[Index]) : QString();
}

// Measured in characters and text lines, so the preferred size grows with the font.
QSize TBarChart::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(QLatin1Char('0')) * 70, metrics.height() * 12};
}

QSize TBarChart::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(QLatin1Char('0')) * 30, metrics.height() * 8};
}

// Rounds a fifth of the maximum up to 1, 2, 2.5, 5 or 10 times a power of ten. A maximum of 100
// gives 20 exactly; 60 gives 12, rounded up to 20, with labels at 0, 20, 40 and 60. The tiny
// factor in the comparison stops a rounding error from pushing an exact fit to the next larger
// step.
double TBarChart::AxisStep() const {
  const double raw = leftMaximum_ / kLeftAxisLabels;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= factor * power * 1.0000001) return factor * power;
  return 10 * power;
}

void TBarChart::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::TextAntialiasing);

  QFont titleFont = font();
  titleFont.setBold(true);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics metrics = fontMetrics();
  QFont markFont = font();
  markFont.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.85));
  const QFontMetrics markMetrics(markFont);

  // The plot area: the title above, the axis labels left and below, room
  // for a mark over the highest bar.
  const double step = AxisStep();
  // Room for labels up to 100 %, so charts stacked on a page keep their
  // plots aligned whatever their axis maximum.
  int labelWidth = metrics.horizontalAdvance(AxisLabelText(100));
  // The thousandth of a step is slack for repeated addition, which may end slightly above the
  // maximum and would otherwise lose the top label. The drawing loop below uses the same bound, so
  // the labels measured are the labels drawn.
  for (double v = 0; v <= leftMaximum_ + step / 1000; v += step)
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(AxisLabelText(v)));
  const int top = kGap + titleMetrics.height() + kGap + markMetrics.height();
  const int left = kGap + labelWidth + kGap + kTickLength;
  const int bottom = height() - kGap - metrics.height() - kGap;
  const int right = width() - 2 * kGap;
  const QRect plot(QPoint(left, top), QPoint(right, bottom));

  painter.setFont(titleFont);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(0, kGap, width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, title_);
  // A widget too small for a plot still shows its title.
  if (plot.width() < 10 || plot.height() < 10) return;

  // Left axis: grid lines, ticks and labels.
  painter.setFont(font());
  const auto yOf = [&](double Value) {
    // A value above the maximum is drawn at full height and a negative one at the base line, while
    // the mark still gives the real number: 120 on an axis to 100 fills the plot and reads
    // "120.0".
    const double clipped = std::clamp(Value, 0.0, leftMaximum_);
    return plot.bottom() - int(std::lround(clipped / leftMaximum_ * plot.height()));
  };
  for (double v = 0; v <= leftMaximum_ + step / 1000; v += step) {
    const int y = yOf(v);
    painter.setPen(kGridColor);
    if (v > 0) painter.drawLine(plot.left() + 1, y, plot.right(), y);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(plot.left() - kTickLength, y, plot.left(), y);
    painter.drawText(QRect(kGap, y - metrics.height() / 2, labelWidth, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, AxisLabelText(v));
  }
  painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());

  // Bottom axis: one slot per whole number, labels thinned out when they
  // would run into each other.
  const int slotCount = bottomLast_ - bottomFirst_ + 1;
  // Kept as a fraction so that rounding does not add up across the slots.
  const double slotWidth = double(plot.width()) / slotCount;
  const int widestLabel = metrics.horizontalAdvance(QString::number(bottomLast_)) + kGap;
  // With a widest label of 18 pixels and slots of 7, 18 / 7 rounds up to 3, and an axis from 1
  // shows 1, 4, 7 and so on.
  const int labelEvery = std::max(1, int(std::ceil(widestLabel / slotWidth)));
  const auto slotLeft = [&](int x) { return plot.left() + (x - bottomFirst_) * slotWidth; };
  for (int x = bottomFirst_; x <= bottomLast_; ++x) {
    if ((x - bottomFirst_) % labelEvery != 0) continue;
    const QRectF cell(slotLeft(x), plot.bottom() + kGap, slotWidth, metrics.height());
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString::number(x));
  }

  // Bars and their marks; a mark that is wider than its bar is written upright.
  int widestMark = 0;
  for (int i = 0; i < values_.size(); ++i) widestMark = std::max(widestMark, markMetrics.horizontalAdvance(MarkText(i)));
  // Decided once from the widest mark, so the marks of a chart all run the same way.
  const bool upright = widestMark > slotWidth - 2;
  const double barWidth = std::max(1.0, slotWidth * 0.6);
  painter.setFont(markFont);
  for (int x = bottomFirst_; x <= bottomLast_ && x < values_.size(); ++x) {
    // The axis may start below zero, but x is also the index into the values.
    if (x < 0) continue;
    const double value = values_[x];
    const int y = yOf(value);
    const QRectF bar(slotLeft(x) + (slotWidth - barWidth) / 2, y, barWidth, plot.bottom() - y);
    if (value > 0) painter.fillRect(bar, Qt::red);
    const QString mark = MarkText(x);
    if (mark.isEmpty()) continue;
    // The vertical room the mark takes: its text width when upright, its line height otherwise.
    const int length = upright ? markMetrics.horizontalAdvance(mark) : markMetrics.height();
    // A mark may reach into the strip kept free above the plot, but not into the title. With the
    // plot top at 40, a mark height of 12 and a length of 30, a bar top at 60 still has it above;
    // one at 50 gets it inside the bar, in white.
    const bool above = y - length - 2 >= plot.top() - markMetrics.height();
    painter.setPen(above ? palette().color(QPalette::Text) : QColor(Qt::white));
    const double centre = slotLeft(x) + slotWidth / 2;
    if (upright) {
      painter.save();
      // After the quarter turn the text runs upwards from the origin, so the origin is the mark's
      // lower end: just above the bar, or a full length below the bar's top when it is written
      // inside.
      painter.translate(centre, above ? y - 2 : y + 2 + length);
      painter.rotate(-90);
      painter.drawText(QRectF(0, -markMetrics.height() / 2.0, length, markMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, mark);
      painter.restore();
    } else {
      const QRectF cell(centre - slotWidth / 2, above ? y - 2 - length : y + 2, slotWidth, length);
      painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, mark);
    }
  }
}
