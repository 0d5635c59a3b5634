#pragma once
// The -X family's "Phase Angles" page: the angles of the voltages and
// currents against V AN (panel PanelPhaseAngleLN) and against V AB (panel
// PanelPhaseAngleLL; the frame shows the panel of the wiring) and the
// phasor diagram's paint box PaintBoxPA. A phase-angle block that comes
// while the page shows is also kept in the window (PhaseAngles), which the
// diagram draws from whenever it paints.
#include "families/x/KelVroXReadoutPage.h"

class TFrameYX_PhaseAngle : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_PhaseAngle(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  QWidget *PaintBoxPA = nullptr;

protected:
  void BlockShown(TKelVroXBlock Block) override;
};
