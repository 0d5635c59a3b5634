// The shared phasor diagram: where its labels go by angle (one case per
// quadrant and at each boundary), what it draws offscreen for known angles
// (pixels probed at the vector tips, labels only where the rule puts them),
// and a screenshot of a line-to-neutral and a line-to-line diagram.
#include "framework/PhasorDiagram.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct SideCase {
  double angle;
  TPhasorLabelSide side;
};

const SideCase kSideCases[] = {
    // First quadrant: the boundary at 45 degrees belongs to "above".
    {45.0, TPhasorLabelSide::Above},
    {44.9, TPhasorLabelSide::Right},
    {0.0, TPhasorLabelSide::Right},
    {90.0, TPhasorLabelSide::Above},
    // Second quadrant: 135 is still above, past it to the left.
    {135.0, TPhasorLabelSide::Above},
    {135.1, TPhasorLabelSide::Left},
    {180.0, TPhasorLabelSide::Left},
    // Third quadrant: left up to 225, then below.
    {224.9, TPhasorLabelSide::Left},
    {225.0, TPhasorLabelSide::Below},
    {270.0, TPhasorLabelSide::Below},
    // Fourth quadrant: below up to 315, then right.
    {315.0, TPhasorLabelSide::Below},
    {315.1, TPhasorLabelSide::Right},
    {359.9, TPhasorLabelSide::Right},
    // Angles outside [0, 360) are brought into it first.
    {-90.0, TPhasorLabelSide::Below},
    {-45.0, TPhasorLabelSide::Below},
    {360.0, TPhasorLabelSide::Right},
    {405.0, TPhasorLabelSide::Above},
    {-180.0, TPhasorLabelSide::Left},
    {-1e-20, TPhasorLabelSide::Right},
};

TEST(PhasorDiagram, LabelSideByAngle) {
  for (const SideCase &c : kSideCases) EXPECT_EQ(PhasorLabelSide(c.angle), c.side) << c.angle;
  // Angles as meters send them, in tenths of a degree.
  EXPECT_EQ(PhasorLabelSide(450 / 10.0), TPhasorLabelSide::Above);
  EXPECT_EQ(PhasorLabelSide(449 / 10.0), TPhasorLabelSide::Right);
  EXPECT_EQ(NormalizedAngle(-1e-20), 0.0);
  EXPECT_EQ(NormalizedAngle(-1080.5), 359.5);
  EXPECT_TRUE(std::isnan(NormalizedAngle(INFINITY)));
}

TEST(PhasorDiagram, LabelPositionBesideTheTip) {
  const QPoint tip(100, 100);
  const QSize text(31, 15);
  // Halves by integer division: 31 / 2 = 15, 15 / 2 = 7.
  EXPECT_EQ(PhasorLabelPosition(tip, text, 90), QPoint(85, 82));
  EXPECT_EQ(PhasorLabelPosition(tip, text, 180), QPoint(66, 93));
  EXPECT_EQ(PhasorLabelPosition(tip, text, 270), QPoint(85, 103));
  EXPECT_EQ(PhasorLabelPosition(tip, text, 0), QPoint(103, 93));
  EXPECT_EQ(PhasorLabelPosition(tip, text, 45.0), QPoint(85, 82));
  EXPECT_EQ(PhasorLabelPosition(tip, text, 44.9), QPoint(103, 93));
}

TEST(PhasorDiagram, TipsRoundHalvesToEven) {
  EXPECT_EQ(PhasorTip({0, 0}, 10, 0), QPoint(10, 0));
  EXPECT_EQ(PhasorTip({0, 0}, 10, 90), QPoint(0, -10)) << "screen y grows downwards";
  EXPECT_EQ(PhasorTip({0, 0}, 10, -90), QPoint(0, 10));
  EXPECT_EQ(PhasorTip({0, 0}, 2.5, 0), QPoint(2, 0)) << "2.5 to 2";
  EXPECT_EQ(PhasorTip({0, 0}, 3.5, 180), QPoint(-4, 0)) << "-3.5 to -4";
  EXPECT_EQ(PhasorTip({0, 0}, 0.5, 90), QPoint(0, 0)) << "0.5 to 0";
}

QImage Draw(TPhasorDiagram &Diagram) { return Diagram.grab().toImage(); }

// Where a phasor of the diagram ends, computed here from the angle.
QPoint ExpectedTip(const TPhasorDiagram &Diagram, double Length, double Degrees) {
  const double radians = Degrees * std::numbers::pi / 180;
  const double l = Length * Diagram.Radius();
  return Diagram.Centre() + QPoint(int(std::nearbyint(l * std::cos(radians))), -int(std::nearbyint(l * std::sin(radians))));
}

TEST(PhasorDiagram, VectorsEndWhereTheirAnglesPoint) {
  TPhasorDiagram diagram;
  diagram.resize(diagram.sizeHint());
  const QColor background = diagram.palette().color(diagram.backgroundRole());
  EXPECT_EQ(Draw(diagram).pixelColor(diagram.Centre()), background) << "blank until phasors are set";

  // A balanced line-to-neutral system with the currents lagging by 20 degrees,
  // as tenths of a degree from a meter: V B at 240.0, I C at -260.0.
  const QVector<TPhasor> phasors{
      VoltagePhasor("V A", 0),
      VoltagePhasor("V B", 2400 / 10.0),
      VoltagePhasor("V C", 1200 / 10.0),
      CurrentPhasor("I A", -200 / 10.0, kPhasorPhaseAColor, 0.7),
      CurrentPhasor("I B", 2200 / 10.0, kPhasorPhaseBColor, 0.7),
      CurrentPhasor("I C", -2600 / 10.0, kPhasorPhaseCColor, 0.7),
  };
  diagram.SetPhasors(phasors);
  const QImage image = Draw(diagram);
  // Without labels, nothing but the vector itself lies just past its tip.
  QVector<TPhasor> unlabelled = phasors;
  for (TPhasor &phasor : unlabelled) phasor.Label.clear();
  diagram.SetPhasors(unlabelled);
  const QImage bare = Draw(diagram);
  ASSERT_GT(diagram.Radius(), 80);
  for (const TPhasor &phasor : phasors) {
    SCOPED_TRACE(phasor.Label.toStdString());
    const QPoint tip = ExpectedTip(diagram, phasor.Length, phasor.Angle);
    EXPECT_EQ(image.pixelColor(tip), phasor.Color) << "at the tip";
    // A one-pixel shaft passes the exact point or one of its neighbours.
    const QPoint halfway = ExpectedTip(diagram, phasor.Length / 2, phasor.Angle);
    bool onShaft = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) onShaft |= image.pixelColor(halfway + QPoint(dx, dy)) == phasor.Color;
    EXPECT_TRUE(onShaft) << "along the shaft";
    const QPoint beyond = ExpectedTip(diagram, phasor.Length + 3.0 / diagram.Radius(), phasor.Angle);
    EXPECT_EQ(bare.pixelColor(beyond), background) << "3 pixels past the tip";
  }

  diagram.Clear();
  EXPECT_EQ(Draw(diagram).pixelColor(ExpectedTip(diagram, 1, 0)), background) << "cleared: blank again";
}

TEST(PhasorDiagram, NonFiniteAnglesAreNotDrawn) {
  TPhasorDiagram diagram;
  diagram.resize(diagram.sizeHint());
  diagram.SetPhasors({CurrentPhasor("I A", NAN, kPhasorPhaseCColor), CurrentPhasor("I B", INFINITY, kPhasorPhaseCColor)});
  const QImage image = Draw(diagram);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, y), kPhasorPhaseCColor) << x << "," << y;
}

// A phasor of no length (a sequence component of 0) draws neither arrow nor
// label, while the circles still show.
TEST(PhasorDiagram, ZeroLengthPhasorsAreNotDrawnButTheCirclesAre) {
  TPhasorDiagram diagram;
  diagram.resize(diagram.sizeHint());
  diagram.SetPhasors({CurrentPhasor("I A", 30, kPhasorPhaseCColor, 0)});
  const QImage image = Draw(diagram);
  int circlePixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      ASSERT_NE(image.pixelColor(x, y), kPhasorPhaseCColor) << x << "," << y;
      if (image.pixelColor(x, y) != image.pixelColor(0, 0)) ++circlePixels;
    }
  EXPECT_GT(circlePixels, 0) << "the dotted circle";
}

// Each label is drawn where the rule puts it: every pixel the label adds lies
// inside the rectangle beside the tip, on the side its angle names.
TEST(PhasorDiagram, LabelsAreDrawnOnTheSideTheirAngleNames) {
  TPhasorDiagram diagram;
  diagram.resize(diagram.sizeHint());
  diagram.SetCircles({});
  const QFontMetrics metrics(diagram.font());
  for (const SideCase &c : kSideCases) {
    SCOPED_TRACE(c.angle);
    diagram.SetPhasors({CurrentPhasor(QString(), c.angle, kPhasorPhaseCColor, 0.5)});
    const QImage bare = Draw(diagram);
    diagram.SetPhasors({CurrentPhasor("I C", c.angle, kPhasorPhaseCColor, 0.5)});
    const QImage labelled = Draw(diagram);
    const QPoint tip = ExpectedTip(diagram, 0.5, NormalizedAngle(c.angle));
    const QSize text(metrics.horizontalAdvance("I C"), metrics.height());
    // One pixel of slack for anti-aliased glyph edges.
    const QRect expected = QRect(PhasorLabelPosition(tip, text, c.angle), text).adjusted(-1, -1, 1, 1);
    int inside = 0, outside = 0;
    for (int y = 0; y < bare.height(); ++y)
      for (int x = 0; x < bare.width(); ++x)
        if (bare.pixel(x, y) != labelled.pixel(x, y)) ++(expected.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    // The rectangle is on the named side of the tip.
    switch (c.side) {
    case TPhasorLabelSide::Above: EXPECT_LT(expected.bottom(), tip.y()); break;
    case TPhasorLabelSide::Below: EXPECT_GT(expected.top(), tip.y()); break;
    case TPhasorLabelSide::Left: EXPECT_LT(expected.right(), tip.x()); break;
    case TPhasorLabelSide::Right: EXPECT_GT(expected.left(), tip.x()); break;
    }
  }
}

TEST(PhasorDiagram, ScreenshotOfBothWirings) {
  QWidget page;
  auto *row = new QHBoxLayout(&page);
  auto *lineToNeutral = new TPhasorDiagram(&page);
  auto *lineToLine = new TPhasorDiagram(&page);
  row->addWidget(lineToNeutral);
  row->addWidget(lineToLine);
  lineToNeutral->SetPhasors({
      VoltagePhasor("V A", 0),
      VoltagePhasor("V B", 240),
      VoltagePhasor("V C", 120),
      CurrentPhasor("I A", -25, kPhasorPhaseAColor),
      CurrentPhasor("I B", 215, kPhasorPhaseBColor),
      CurrentPhasor("I C", 95, kPhasorPhaseCColor),
  });
  lineToLine->SetPhasors({
      VoltagePhasor("V AB", 0),
      VoltagePhasor("V BC", 240),
      CurrentPhasor("I A", -45, kPhasorPhaseAColor),
      CurrentPhasor("I C", 45, kPhasorPhaseCColor),
  });
  page.resize(page.sizeHint());
  const QImage image = page.grab().toImage();
  const QString folder = QStringLiteral(PELORA_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(image.save(folder + QStringLiteral("/PhasorDiagram.png")));
  // Every label of a phasor that reaches the circle fits inside its widget.
  for (TPhasorDiagram *diagram : {lineToNeutral, lineToLine}) {
    const QFontMetrics metrics(diagram->font());
    for (const TPhasor &phasor : diagram->Phasors()) {
      const QSize text(metrics.horizontalAdvance(phasor.Label), metrics.height());
      const QRect label(PhasorLabelPosition(ExpectedTip(*diagram, 1, NormalizedAngle(phasor.Angle)), text, phasor.Angle),
                        text);
      EXPECT_TRUE(diagram->rect().contains(label)) << phasor.Label.toStdString();
    }
  }
}

} // namespace
