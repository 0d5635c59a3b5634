#include "framework/PhasorDiagram.h"

#include "framework/ValueText.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The circle stays 2 pixels inside the square; a phasor of Length 1 ends at
// 1 / 1.2 of the rest, leaving room for the arrow heads.
constexpr int kSquareInset = 2;
constexpr double kRadiusShare = 1.2;
// Arrow heads: 8 pixels long on phasors longer than 10 pixels, else 4; their
// sides open 15 degrees either way from the shaft.
constexpr int kLongPhasor = 10;
constexpr int kHeadSize = 8;
constexpr int kShortHeadSize = 4;
constexpr double kHeadHalfAngle = 15;
// The widest label the pages use, so the diagram keeps its size when a
// wiring change swaps "V A" for "V AB".
const QString kWidestLabel = QStringLiteral("V AB");

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180; }

QPoint Offset(QPoint From, double Length, double Degrees) {
  return From + QPoint(int(RoundHalfEven(Length * std::cos(Radians(Degrees)))),
                       -int(RoundHalfEven(Length * std::sin(Radians(Degrees)))));
}
} // namespace

TPhasor VoltagePhasor(const QString &Label, double Angle, double Length) {
  return {Label, Angle, Length, kPhasorVoltageColor, 2};
}

TPhasor CurrentPhasor(const QString &Label, double Angle, const QColor &Color, double Length) {
  return {Label, Angle, Length, Color, 1};
}

double NormalizedAngle(double Degrees) {
  if (!std::isfinite(Degrees)) return std::nan("");
  double angle = std::fmod(Degrees, 360.0);
  if (angle < 0) angle += 360;
  // A tiny negative angle plus 360 can round up to 360 itself.
  return angle >= 360 ? 0 : angle;
}

TPhasorLabelSide PhasorLabelSide(double Degrees) {
  const double angle = NormalizedAngle(Degrees);
  if (angle >= 45 && angle <= 135) return TPhasorLabelSide::Above;
  if (angle > 135 && angle < 225) return TPhasorLabelSide::Left;
  if (angle >= 225 && angle <= 315) return TPhasorLabelSide::Below;
  return TPhasorLabelSide::Right;
}

QPoint PhasorTip(QPoint Start, double Length, double Degrees) {
  return Offset(Start, Length, NormalizedAngle(Degrees));
}

QPoint PhasorLabelPosition(QPoint Tip, QSize Text, double Degrees) {
  const int w = Text.width(), h = Text.height(), gap = TPhasorDiagram::kLabelGap;
  switch (PhasorLabelSide(Degrees)) {
  case TPhasorLabelSide::Above: return {Tip.x() - w / 2, Tip.y() - h - gap};
  case TPhasorLabelSide::Left: return {Tip.x() - w - gap, Tip.y() - h / 2};
  case TPhasorLabelSide::Below: return {Tip.x() - w / 2, Tip.y() + gap};
  case TPhasorLabelSide::Right: break;
  }
  return {Tip.x() + gap, Tip.y() - h / 2};
}

TPhasorDiagram::TPhasorDiagram(QWidget *Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TPhasorDiagram::SetPhasors(const QVector<TPhasor> &Phasors) {
  phasors_ = Phasors;
  update();
}

void TPhasorDiagram::Clear() { SetPhasors({}); }

void TPhasorDiagram::SetCircles(const QVector<double> &Fractions) {
  circles_ = Fractions;
  update();
}

QSize TPhasorDiagram::LabelMargin() const {
  const QFontMetrics metrics(font());
  int widest = metrics.horizontalAdvance(kWidestLabel);
  for (const TPhasor &phasor : phasors_) widest = std::max(widest, metrics.horizontalAdvance(phasor.Label));
  return {widest + kLabelGap, metrics.height() + kLabelGap};
}

QPoint TPhasorDiagram::Centre() const { return {width() / 2, height() / 2}; }

double TPhasorDiagram::Radius() const {
  const QSize margin = LabelMargin();
  const int side = std::min(width() - 2 * margin.width(), height() - 2 * margin.height());
  return std::max(0.0, (side / 2.0 - kSquareInset) / kRadiusShare);
}

QSize TPhasorDiagram::sizeHint() const {
  const QSize margin = LabelMargin();
  return {kDesignSide + 2 * margin.width(), kDesignSide + 2 * margin.height()};
}

QSize TPhasorDiagram::minimumSizeHint() const { return sizeHint(); }

void TPhasorDiagram::paintEvent(QPaintEvent *Event) {
  QPainter painter(this);
  painter.fillRect(Event->rect(), palette().color(backgroundRole()));
  if (phasors_.isEmpty()) return;

  const QPoint centre = Centre();
  const double radius = Radius();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  for (const double fraction : circles_) {
    const double r = radius * fraction;
    painter.drawEllipse(QRect(QPoint(int(RoundHalfEven(centre.x() - r)), int(RoundHalfEven(centre.y() - r))),
                              QPoint(int(RoundHalfEven(centre.x() + r)), int(RoundHalfEven(centre.y() + r)))));
  }
  for (const TPhasor &phasor : phasors_) DrawPhasor(painter, phasor);
}

void TPhasorDiagram::DrawPhasor(QPainter &Painter, const TPhasor &Phasor) const {
  const double angle = NormalizedAngle(Phasor.Angle);
  // An angle that is not a number has no direction to draw.
  if (std::isnan(angle)) return;
  const double length = std::max(0.0, Phasor.Length * Radius());
  const QPoint start = Centre();
  const QPoint tip = PhasorTip(start, length, angle);
  // A phasor of no length has no direction to show: neither arrow nor label,
  // unless it asks for its head at the centre.
  if (tip == start && !Phasor.HeadWhenZero) return;
  Painter.setPen(QPen(Phasor.Color, Phasor.PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (tip != start) Painter.drawLine(start, tip);

  // The head points back along the shaft from the tip.
  const int head = length > kLongPhasor ? kHeadSize : kShortHeadSize;
  const QPolygon triangle{tip, Offset(tip, head, angle + 180 + kHeadHalfAngle),
                          Offset(tip, head, angle + 180 - kHeadHalfAngle)};
  Painter.setPen(QPen(Phasor.Color, 1));
  Painter.setBrush(Phasor.Color);
  Painter.drawPolygon(triangle);
  Painter.setBrush(Qt::NoBrush);

  if (Phasor.Label.isEmpty()) return;
  const QFontMetrics metrics(font());
  const QSize text(metrics.horizontalAdvance(Phasor.Label), metrics.height());
  Painter.drawText(QRect(PhasorLabelPosition(tip, text, angle), text),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, Phasor.Label);
}
