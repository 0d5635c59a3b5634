#pragma once
// The -X family's "Sequence Component" page: the positive, negative and
// zero sequence voltage and current as complex numbers (" 220.0 +   -5.0j"),
// the voltage and current unbalance, and a paint box per sequence
// (PaintBoxPos, PaintBoxNeg, PaintBoxZero). A sequence block that comes
// while the page shows is also kept in the window (SequenceComponents),
// which the diagrams draw from whenever they paint.
#include "families/x/KelVroXReadoutPage.h"

#include <array>

class TFrameYX_PhaseSequence : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseSequence(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  // Positive, negative, zero.
  std::array<QWidget *, 3> PaintBoxes{};

  // Real part, " + ", imaginary part, "j": each Value / Scale with Decimals,
  // padded with blanks on the left to six characters.
  static QString ComplexText(int16_t Real, int16_t Imaginary, double Scale, int Decimals);

protected:
  void BlockShown(TKelVroXBlock Block) override;
};
