#pragma once
// The -X family's "Sequence Component" page: the positive, negative and
// zero sequence voltage and current as complex numbers (" 220.0 +   -5.0j"),
// the voltage and current unbalance, and the positive-, negative- and
// zero-sequence diagrams on three tabs (PaintBoxPos, PaintBoxNeg,
// PaintBoxZero), each with its magnitudes and the angle between current and
// voltage. A sequence block that comes while the page shows is also kept in
// the window (SequenceComponents); the diagrams draw the window's last
// block, so a page shown again draws the last values at once.
#include "families/x/frmYX_ReadoutPage.h"
#include "framework/PhasorDiagram.h"

#include <array>

class QTabWidget;

class TFrameYX_PhaseSequence : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseSequence(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  QTabWidget *PageControlSequence = nullptr;
  // Positive, negative, zero.
  std::array<TPhasorDiagram *, 3> PaintBoxes{};
  TPhasorDiagram *PaintBoxPos = nullptr, *PaintBoxNeg = nullptr, *PaintBoxZero = nullptr;

  // The window's last sequence block drawn on the three tabs with their labels.
  void ShowSequences();
  void ShowSequences(const QVector<uint16_t> &Words);

  // Real part, " + ", imaginary part, "j": each Value / Scale with Decimals,
  // padded with blanks on the left to six characters.
  static QString ComplexText(int16_t Real, int16_t Imaginary, double Scale, int Decimals);

protected:
  void BlockShown(TKelVroXBlock Block) override;
  void resizeEvent(QResizeEvent *Event) override;
};
