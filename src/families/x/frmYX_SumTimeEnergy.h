#pragma once
// The -X family's cumulative tariff energy pages: the totals per tariff
// (TFrameYX_SumTimeEnergy) and per phase (TFrameYX_SumTimeEnergy_A, _B, _C)
// under "Energy > Cumulative TOU", and their frozen copies
// (TFrameYX_SumTimeEnergyFreeze, TFrameYX_SumTimeEnergyFreeze_A, _B, _C)
// under "Energy > Frozen Energy > Cumulative TOU".
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_SumTimeEnergy : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergy(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergy_A : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergy_A(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergy_B : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergy_B(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergy_C : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergy_C(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergyFreeze : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergyFreeze(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergyFreeze_A : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergyFreeze_A(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergyFreeze_B : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergyFreeze_B(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumTimeEnergyFreeze_C : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumTimeEnergyFreeze_C(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};
