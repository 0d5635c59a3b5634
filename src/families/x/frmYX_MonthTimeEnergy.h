#pragma once
// The -X family's current-month tariff energy pages: the totals per tariff
// (TFrameYX_MonthTimeEnergy) and per phase (TFrameYX_MonthTimeEnergy_A, _B,
// _C) under "Energy > Current Month TOU", and their frozen copies
// (TFrameYX_MonthTimeEnergyFreeze, TFrameYX_MonthTimeEnergyFreeze_A, _B, _C)
// under "Energy > Frozen Energy > Current Month TOU".
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_MonthTimeEnergy : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergy(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergy_A : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergy_A(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergy_B : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergy_B(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergy_C : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergy_C(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergyFreeze : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergyFreeze(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergyFreeze_A : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergyFreeze_A(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergyFreeze_B : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergyFreeze_B(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthTimeEnergyFreeze_C : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthTimeEnergyFreeze_C(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};
