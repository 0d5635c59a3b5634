#pragma once
// The VQ family's "Energy" > "Real-Time" page (all four models): the nine
// energy counters, each preset by a click, "Reset Energy", and the pulse
// inputs that have a local name, one row each without gaps, with their
// counters times their ratios.
#include "framework/TablePage.h"

class QTreeWidget;

class TFrameYQ_Energy : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_Energy(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // The pulse counters block: a row per named input, in input order; rows
  // are added as needed, never deleted, and a cell is written only when its
  // text changes.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  QTreeWidget *ListViewPulseInput = nullptr;
};
