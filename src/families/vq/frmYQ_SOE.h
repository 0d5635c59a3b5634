#pragma once
// The VQ family's "SOE Log" page (all four models): the 20 records of the
// sequence-of-events log of one I/O module's digital inputs (time stamp,
// milliseconds, DI 1 to DI 6 "ON" in red or "OFF" in lime), the newest
// record's number (0 from the meter shows as 20), the module the log
// records, and "Save".
#include "framework/ListPage.h"

class QTreeWidget;

class TFrameYQ_SOE : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYQ_SOE(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewSOE = nullptr;
  QLabel *LabelSOEPointer = nullptr;
  QLabel *LabelSOEModule = nullptr;

  // The status block's SOE pointer and the two blocks of records.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
