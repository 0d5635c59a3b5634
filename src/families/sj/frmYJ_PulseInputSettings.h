#pragma once
// The Kelvro-SJ's "Pulse Input" settings page: a row per digital input
// (DI1 to DI4) with its type ("Counter" or "State", from the input block
// 0x03D0), name, category, unit and ratio for data logging
// (framework/InputChannelsPage.h), "Apply" (nothing is sent to the meter)
// and "Advanced Options ..." (the pulse lists). The rows of inputs that
// read states are disabled when the input block arrives; while data
// logging runs the rows and both buttons are locked.
#include "framework/InputChannelsPage.h"

#include <QVector>

#include <cstdint>

class TFrameYJ_PulseInputSettings : public TInputChannelsPage {
  Q_OBJECT
public:
  explicit TFrameYJ_PulseInputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  static const TInputRowsLayout &RowsLayout();

  // The rows into the window, then its logging channel records rebuilt.
  void SaveToData() override;
  // The input block 0x03D0: each row's type, and the rows of State inputs disabled.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
