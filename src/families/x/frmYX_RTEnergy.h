#pragma once
// The -X family's real-time energy pages: the nine counters of the live
// block (TFrameYX_RTEnergy, "Energy > Real-Time") and of its frozen copy
// (TFrameYX_RTEnergyFreeze, "Energy > Frozen Energy > Real-Time", labels
// with the suffix "_frz").
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_RTEnergy : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_RTEnergy(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_RTEnergyFreeze : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_RTEnergyFreeze(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};
