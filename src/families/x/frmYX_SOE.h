#pragma once
// The -X family's "SOE Log" page (Kelvro-HW, -HZ): the meter's 20 records of
// its four digital inputs in slot order, one fixed row each (time stamp,
// milliseconds, each input "ON" in red or "OFF" in lime after the event),
// refilled while the page shows, and "Save".
#include "framework/ListPage.h"

#include <cstdint>

class QTreeWidget;

class TFrameYX_SOE : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYX_SOE(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewSOE = nullptr;

  // The records of a block from row First (0 for 0x15E0, 10 for 0x1630):
  // ten records of eight words; a block of another length changes nothing.
  void FillSOELogRows(int First, const QVector<uint16_t> &Values);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
