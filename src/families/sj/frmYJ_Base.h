#pragma once
// The SJ family's "Real-Time Metering" pages, from the real-time block
// (0x0130):
//   TFrameYJ_Base  Kelvro-SJ: voltages, currents, powers, power factors,
//                  frequency, unbalances, load type and the demands
//   TFrameYG_Base  Kelvro-SG: the currents and the powers
// On a "2LL" wiring each greys its per-phase values (LineNeutralLabels()),
// which still update: the frame's wiring effect (TPageFrame::ShowWiring).
#include "framework/TablePage.h"

class TFrameYJ_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  void ShowWiring(bool LineLine) override;
};

class TFrameYG_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYG_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  void ShowWiring(bool LineLine) override;
};
