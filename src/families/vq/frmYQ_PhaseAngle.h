#pragma once
// The VQ family's "Phase Angles" page (all four models): the phasor diagram
// of the window's last phase angles and wiring, and the angles against V AN
// (PanelPhaseAngleLN) or against V AB (PanelPhaseAngleLL), the panel of the
// window's wiring (ShowWiring). Drawn from the window's fields, so a page
// shown again shows the last angles at once; blank before the first block.
#include "framework/TablePage.h"

#include <QVector>

class TFormKelvroVQForm;
class TPhasorDiagram;
struct TPhasor;

class TFrameYQ_PhaseAngle : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_PhaseAngle(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  TPhasorDiagram *PaintBoxPA = nullptr;

  // The window's angles as the phasors of its wiring; none before the angles came.
  static QVector<TPhasor> Phasors(const TFormKelvroVQForm &Window);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void ShowAngles();
  // The panel of the wiring, and the diagram drawn with the phasors of the wiring.
  void ShowWiring(bool LineLine) override;
};
