#pragma once
// The VQ family's "Sequence Component" page (all four models): the voltage
// and current unbalance, and on three tabs the positive, negative and zero
// sequence diagrams with each sequence's complex values, magnitudes and the
// angle φ between its current and voltage. The page draws from the
// window's last sequence block, so a page shown again shows it at once; the
// diagrams stay blank until the first block.
#include "framework/PhasorDiagram.h"
#include "framework/TablePage.h"

#include <QString>
#include <QVector>

#include <array>

class QLabel;
class QTabWidget;

// One sequence diagram: the value texts and the phasors of its three
// voltages and currents.
struct TSequenceDiagram {
  QString VoltageText; // "%.1f V" of |V|
  QString CurrentText; // "%.3f A" of |I|
  QString PhiText;     // φ, "%.1f" and the degree sign
  double Phi = 0;      // current angle less voltage angle, tenths, in [0, 360)
  QVector<TPhasor> Phasors;
};

// How long a sequence's phasors are drawn: a secondary voltage (current)
// reaches the diagram's radius; without a secondary the magnitude in
// register units is a length in pixels, RadiusPixels the radius.
struct TSequenceScale {
  double PtSecondary = 0; // volts
  double CtSecondary = 0; // amperes
  double RadiusPixels = 1;
};

class TFrameYQ_PhaseSequence : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_PhaseSequence(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  QTabWidget *PageControl1 = nullptr;
  TPhasorDiagram *PaintBoxPos = nullptr;
  TPhasorDiagram *PaintBoxNeg = nullptr;
  TPhasorDiagram *PaintBoxZero = nullptr;

  // The window's sequence components: the complex values, then each diagram.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void ShowSequence();

  // One diagram: parts in register units (0.1 V, 0.001 A), the angles of
  // phases C and B in degrees. V A stands at Reference, V B and V C at
  // their angles from it, each current at its voltage's angle plus φ.
  static TSequenceDiagram SequenceDiagram(double Reference, int CurrentIm, int CurrentRe, int VoltageIm,
                                          int VoltageRe, double AngleC, double AngleB, const TSequenceScale &Scale);
  // Draws it on PaintBox and writes its labels (Suffix "_pos", "_neg" or "_zero").
  void DrawSequenceDiagram(TPhasorDiagram *PaintBox, const QString &Suffix, double Reference, int CurrentIm,
                           int CurrentRe, int VoltageIm, int VoltageRe, double AngleC, double AngleB);

private:
  QWidget *SequenceSheet(const QString &Title, const QString &Suffix, TPhasorDiagram *&PaintBox);
  void SetLabel(const QString &Name, const QString &Text);
};
