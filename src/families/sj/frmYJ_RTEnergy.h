#pragma once
// The SJ family's "Energy" > "Real-Time" page ("Energy" on the Kelvro-SG):
// the five energy totals (0x0156) and, on the Kelvro-SJ, the fifteen
// per-phase energies (0x0160), each preset by a click; "Reset Energy"; and
// the four pulse inputs that have a name, their counters (0x03A0) times
// their ratios. Each energy label's Tag names its register: a total its
// register, a per-phase value its offset from 0x0160. The Kelvro-SG shows
// the totals and the reset only.
#include "framework/TablePage.h"

class QLabel;

class TFrameYJ_RTEnergy : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_RTEnergy(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // The pulse counters block: a row per input with a name, the others left as they are.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  // The register Tag of an energy label ("Tag" property): 342 to 350 for
  // the totals, 0 to 28 for the per-phase energies.
  static int Tag(const QLabel *EnergyLabel);
};
