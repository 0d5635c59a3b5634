#pragma once
// The -X family's phasor pages: "Phase Angles" draws the three voltages and
// currents at their angles to V AN (line-to-line wiring: to V AB), every
// phasor reaching the circle; "Sequence Component" draws the positive-,
// negative- and zero-sequence systems on three tabs, each with its
// magnitudes and the angle between current and voltage. Both draw from the
// window's last phase-angle or sequence block, so a page shown again draws
// the last values at once; nothing is drawn before the first block.
#include "framework/PageFrame.h"
#include "framework/PhasorDiagram.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

class QLabel;
class QTabWidget;

namespace KelVroXPhasors {

// The phasors of a phase-angle block (nine words of signed tenths of a
// degree: V B, V C, I A, I B, I C to V AN, then V BC, I A, I B, I C to V AB).
QVector<TPhasor> PhaseAnglePhasors(const QVector<uint16_t> &Words, bool LineLine);

// One sequence system: the voltage and current (real and imaginary parts,
// signed tenths of a volt and thousandths of an ampere) and the angles of
// phases B and C.
struct TSequenceSystem {
  int Vre, Vim, Ire, Iim;
  double AngleB, AngleC;
};
// What a sequence diagram shows of it. Lengths are fractions of the outer
// circle: the nominal secondary voltage (PtSecondary, volts) and the rated
// current (RatedCurrent, amperes) reach it; with either of them 0 the
// length is the raw magnitude in pixels of a circle of Radius pixels.
struct TSequenceView {
  double VoltageAngle = 0; // degrees, 0 for a zero voltage
  double Delta = 0;        // current to voltage, rounded to tenths, in [0, 360)
  QString VoltageText;     // "%.1f V"
  QString CurrentText;     // "%.3f A"
  QString DeltaText;       // "%.1f °"
  QVector<TPhasor> Phasors;
};
TSequenceView SequenceView(const TSequenceSystem &System, double PtSecondary, double RatedCurrent, double Radius);

} // namespace KelVroXPhasors

class TFrameYX_PhaseAngle : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseAngle(TFormDeviceUI *AOwner);

  TPhasorDiagram *PaintBoxPA = nullptr;

  // The window's last phase-angle block drawn, referred to V AB when the meter is wired line to line.
  void ShowPhasors();
  void ShowPhasors(const QVector<uint16_t> &Words);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};

class TFrameYX_PhaseSequence : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseSequence(TFormDeviceUI *AOwner);

  QTabWidget *PageControlSequence = nullptr;
  // Positive, negative and zero sequence.
  std::array<TPhasorDiagram *, 3> PaintBoxes{};
  TPhasorDiagram *PaintBoxPos = nullptr, *PaintBoxNeg = nullptr, *PaintBoxZero = nullptr;

  // The window's last sequence block drawn on the three tabs with their labels.
  void ShowSequences();
  void ShowSequences(const QVector<uint16_t> &Words);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

protected:
  void resizeEvent(QResizeEvent *Event) override;
};
