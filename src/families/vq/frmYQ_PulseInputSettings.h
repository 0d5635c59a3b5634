#pragma once
// The VQ family's "Pulse Input" settings page (all four models): a row per
// digital input of the I/O modules (111 to 324) with its type ("Counter" or
// "State" from the module block 0x109E), name, category, unit and ratio for
// data logging (framework/InputChannelsPage.h), "Apply", "Advanced Options
// ..." (the pulse lists), and "Reset DI Counters" of the module chosen.
// Rows of inputs that do not count, or whose module is not fitted, are
// disabled when the module block arrives.
#include "framework/InputChannelsPage.h"

#include <QVector>

#include <cstdint>

class TFrameYQ_PulseInputSettings : public TInputChannelsPage {
  Q_OBJECT
public:
  explicit TFrameYQ_PulseInputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  static const TInputRowsLayout &RowsLayout();

  // The rows into the window, then its logging channel records rebuilt.
  void SaveToData() override;
  // The module block 0x109E: each row's type, and the rows that cannot count disabled.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  void ButtonResetDICountersClick();
};
