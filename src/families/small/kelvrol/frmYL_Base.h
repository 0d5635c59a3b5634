#pragma once
// The -L family's Readings pages that are grids of read-outs:
//   TFrameYL_Base       "Real-Time Metering", from the real-time block, with
//                       the digital inputs of a Kelvro-PY (panel Panel20)
//   TFrameYL_EnergyTHD  "Energy and Harmonics": the five energy counters,
//                       each preset by a click, and the six THD values
#include "framework/TablePage.h"

class TFrameYL_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYL_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // Digital inputs 1 to 4 (Values 0 to 3): "ON" in red or "OFF" in lime.
  void ShowDiscreteInputs(const QVector<bool> &Values);
  // The values that mean nothing on a "2LL" wiring: Volts AN, BN, CN, the
  // per-phase powers and power factors, I N.
  static const QStringList &PhaseToNeutralValues();
  void ShowWiring(bool LineLine) override;
};

class TFrameYL_EnergyTHD : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYL_EnergyTHD(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {}
  static const TPageTable &Table();
};
