#pragma once
// The Kelvro-SJ's list pages on the shared max/min list:
//   TFrameYJ_MaxMin  "Max and Min": the maxima and minima of 0x1000 with
//                    their time stamps (StampedMaxMin), "Reset Max and Min "
//                    and "Save"
//   TFrameYJ_SOE     "SOE Log": the 20 records of 0x0300 and 0x0332 (time
//                    stamp, milliseconds, DI 1 to DI 4 "ON" in red or "OFF"
//                    in lime), the newest record's number (0x0385), "Save"
#include "framework/ListPage.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

class TFrameYJ_MaxMin : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYJ_MaxMin(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewMaxMin = nullptr;
  QPushButton *ButtonClearMaxandMin = nullptr;

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;

  // A time stamp's three words in plain decimal: 0x0C05, 0x1F0A, 0x0509 as "2012-5-31 10:5:9".
  static QString StampText(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond);
};

class TFrameYJ_SOE : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYJ_SOE(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewSOE = nullptr;
  QLabel *LabelSOEPointer = nullptr;

  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // Ten records of Values (five words each: the stamp's three words,
  // milliseconds, the input states) into rows RowOffset on.
  void FillSoeRows(int RowOffset, const QVector<uint16_t> &Values);
};
