#pragma once
// A phasor diagram drawn with QPainter, as the phase-angle and sequence
// pages of the classic, VQ and -X families show it: dotted circles around a
// centre and one arrow per voltage or current, at its angle, labelled beside
// its tip. Angles are in degrees, counter-clockwise from the right; lengths
// are fractions of the diagram's radius, so a page scales its phasors
// without knowing the widget's size.
//
// A phasor shorter than half a pixel is not drawn, label included, unless
// it asks for its head (HeadWhenZero).
// Nothing is drawn until the page has set phasors (its angles are valid);
// Clear() blanks the diagram again. The diagram is a square in the middle of
// the widget, with room left around it for the labels of phasors that reach
// the circle.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

class QPainter;

struct TPhasor {
  QString Label;
  double Angle = 0;   // degrees, counter-clockwise from the positive x axis
  double Length = 1;  // a fraction of the diagram's radius
  QColor Color = Qt::black;
  int PenWidth = 2;
  // A phasor of no length still shows its small arrow head (and label) at
  // the centre, pointing its way (the -X sequence diagrams); otherwise it
  // is left out.
  bool HeadWhenZero = false;
};

// The colours the pages give their phasors: voltages black, currents of
// phases A, B and C yellow, lime and red.
inline const QColor kPhasorVoltageColor(Qt::black);
inline const QColor kPhasorPhaseAColor(0xFF, 0xFF, 0x00);
inline const QColor kPhasorPhaseBColor(0x00, 0xFF, 0x00);
inline const QColor kPhasorPhaseCColor(0xFF, 0x00, 0x00);

// A voltage phasor (black, pen width 2) and a current phasor (pen width 1).
TPhasor VoltagePhasor(const QString &Label, double Angle, double Length = 1);
TPhasor CurrentPhasor(const QString &Label, double Angle, const QColor &Color, double Length = 1);

// Where a phasor's label stands beside its tip, by the phasor's angle:
// 45 to 135 degrees above, over 135 and under 225 to the left, 225 to 315
// below, otherwise to the right.
enum class TPhasorLabelSide { Above, Left, Below, Right };

// Degrees brought into [0, 360); NaN for an angle that is not finite.
double NormalizedAngle(double Degrees);
TPhasorLabelSide PhasorLabelSide(double Degrees);
// The tip of a phasor of Length pixels from Start: x + round(Length cos),
// y - round(Length sin) (screen y grows downwards), halves to even.
QPoint PhasorTip(QPoint Start, double Length, double Degrees);
// The top-left corner of a label of size Text beside Tip: centred 3 pixels
// above or below it, or 3 pixels left or right of it and centred on its
// height (halves by integer division).
QPoint PhasorLabelPosition(QPoint Tip, QSize Text, double Degrees);

class TPhasorDiagram : public QWidget {
  Q_OBJECT
public:
  explicit TPhasorDiagram(QWidget *Parent = nullptr);

  // The phasors, drawn in order (later ones over earlier ones).
  void SetPhasors(const QVector<TPhasor> &Phasors);
  // No phasors: the diagram is blank, circles included.
  void Clear();
  const QVector<TPhasor> &Phasors() const { return phasors_; }
  bool HasPhasors() const { return !phasors_.isEmpty(); }

  // The dotted circles as fractions of the radius: {1} by default, the
  // sequence diagrams use {1, 0.8, 0.6, 0.4}.
  void SetCircles(const QVector<double> &Fractions);

  // The centre every phasor starts from and the radius (the length of a
  // phasor of Length 1), for the widget's present size and font.
  QPoint Centre() const;
  double Radius() const;

  // The design size of the diagram's square.
  static constexpr int kDesignSide = 224;
  // Gap between a tip and its label.
  static constexpr int kLabelGap = 3;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  // Room for a label on each side of the square.
  QSize LabelMargin() const;
  void DrawPhasor(QPainter &Painter, const TPhasor &Phasor) const;

  QVector<TPhasor> phasors_;
  QVector<double> circles_{1.0};
};
