#pragma once
// The classic family's list pages, on the shared list:
//   TFrameYB_MaxMin  "Max and Min": 17 channels with their maximum and
//                    minimum and the time stamps, "Reset Max and Min", "Save"
//   TFrameYB_Alarm   "Alarm Log": the meter's nine alarm records with their
//                    time stamp, item, value and status ("In" in lime, "Out"
//                    in red), "Save"
#include "framework/ListPage.h"
#include "framework/MaxMinPage.h"

class QPushButton;
class QTreeWidget;

class TFrameYB_MaxMin : public TMaxMinPage {
  Q_OBJECT
public:
  explicit TFrameYB_MaxMin(TFormDeviceUI *AOwner);

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};

class TFrameYB_Alarm : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYB_Alarm(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewAlarm = nullptr;
  // The columns of the alarm log.
  enum : int { ColumnNumber, ColumnTimeStamp, ColumnChannel, ColumnValue, ColumnStatus };

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
