#pragma once
// The VQ family's "Max and Min" page (all four models): the maximum and
// minimum of 28 quantities with their time stamps, "Reset Max and Min"
// (while polling) and "Save". The three demand-current rows are the meter's
// from firmware "1.40": below it their captions are empty and they stay
// blank.
#include "framework/MaxMinPage.h"

class TFrameYQ_MaxMin : public TMaxMinPage {
  Q_OBJECT
public:
  explicit TFrameYQ_MaxMin(TFormDeviceUI *AOwner);

  // The four blocks of maxima and minima and the demand-current extremes.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // The demand-current rows' captions by the firmware (the identity may come after the page opened).
  void ShowFirmwareRows();
};
