#pragma once
// The -X family's "Phase Angles" page: the angles of the voltages and
// currents against V AN (panel PanelPhaseAngleLN) and against V AB (panel
// PanelPhaseAngleLL; the panel of the wiring shows, TPageFrame::ShowWiring), and the
// phasor diagram PaintBoxPA, which draws the three voltages and currents at
// their angles to V AN (line-to-line wiring: to V AB), every phasor reaching
// the circle. A phase-angle block that comes while the page shows is also
// kept in the window (PhaseAngles); the diagram draws the window's last
// block, so a page shown again draws the last values at once, and nothing
// before the first block. The sequence diagrams (frmYX_PhaseSequence.h)
// share the phasor helpers below.
#include "families/x/frmYX_ReadoutPage.h"
#include "framework/PhasorDiagram.h"

#include <QString>
#include <QVector>

#include <cstdint>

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

class TFrameYX_PhaseAngle : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseAngle(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  TPhasorDiagram *PaintBoxPA = nullptr;

  // The window's last phase-angle block drawn, referred to V AB when the meter is wired line to line.
  void ShowPhasors();
  void ShowPhasors(const QVector<uint16_t> &Words);

protected:
  void BlockShown(TKelVroXBlock Block) override;
};
