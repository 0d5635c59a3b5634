#pragma once
// The VQ family's "Analog Input" settings page (all four models): a row per
// analog input of the ZEM-DQ3A and ZEM-DQ3B (311, 312, 321, 322) with its
// name, category, unit, ratio and offset for data logging
// (framework/InputChannelsPage.h), "Apply" and "Advanced Options ..." (the
// analog lists). The rows of a module that is not fitted are disabled when
// the status block arrives. Nothing is written to the meter.
#include "framework/InputChannelsPage.h"

#include <QVector>

#include <cstdint>

class TFrameYQ_AnalogInputSettings : public TInputChannelsPage {
  Q_OBJECT
public:
  explicit TFrameYQ_AnalogInputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  static const TInputRowsLayout &RowsLayout();

  // The rows into the window, then its logging channel records rebuilt.
  void SaveToData() override;
  // The status block 0x102E: the rows of a module not fitted disabled.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
