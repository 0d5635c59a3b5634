#pragma once
// The VQ family's "Alarm Log" page (all four models): the 16 records of the
// alarm log (time stamp, milliseconds, the item, its reading, the status
// "In" in lime or "Out" in red, "AND " before it for a rule joined by AND,
// and the rule's number), the newest record's number (0 from the meter
// shows as 16), whether a new record came ("Yes" in red, "No" in blue),
// "Reset Alarm Log" (while polling) and "Save".
#include "framework/ListPage.h"

class QTreeWidget;

class TFrameYQ_Alarm : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYQ_Alarm(TFormDeviceUI *AOwner);

  QTreeWidget *ListViewAlarm = nullptr;
  QLabel *LabelAlarmPointer = nullptr;
  QLabel *LabelNewAlarm = nullptr;
  QPushButton *ButtonClearAlarmFlag = nullptr;

  // The status block's alarm pointer and new-record flag, and the two blocks of records.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;
};
