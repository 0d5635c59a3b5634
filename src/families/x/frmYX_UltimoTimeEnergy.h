#pragma once
// The -X family's prior-month tariff energy pages: the totals per tariff
// (TFrameYX_UltimoTimeEnergy) and per phase (TFrameYX_UltimoTimeEnergy_A,
// _B, _C) under "Energy > Prior Month TOU".
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_UltimoTimeEnergy : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_UltimoTimeEnergy(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_UltimoTimeEnergy_A : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_UltimoTimeEnergy_A(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_UltimoTimeEnergy_B : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_UltimoTimeEnergy_B(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_UltimoTimeEnergy_C : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_UltimoTimeEnergy_C(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};
