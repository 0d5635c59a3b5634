#pragma once
// The -X family's "Alarm Log" page (Kelvro-HV, -HW, -HZ): the meter's 16
// alarm records in slot order, one fixed row each (time stamp,
// milliseconds, the alarmed item and its reading, the status "In" in lime
// or "Out" in red with "AND " before it for an AND-combined rule, the
// rule's number), refilled while the page shows, and "Save".
#include "framework/ListPage.h"

#include <cstdint>

class QTreeWidget;

class TFrameYX_Alarm : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYX_Alarm(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewAlarm = nullptr;

  // The records of a block from row First (0 for 0x1540, 8 for 0x1590):
  // eight records of ten words; a block of another length changes nothing.
  void FillAlarmLogRows(int First, const QVector<uint16_t> &Values);
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
