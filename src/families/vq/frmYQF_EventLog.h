#pragma once
// The VQF's "Event Log" page: the voltage sag and swell events the meter
// numbers from 1, read through its window of ten records. In the first mode
// the newest ten are read again and again while the page shows; the other
// two read the newest 50, or up to 1000 from a chosen record, window after
// window with a progress bar and Stop. A window's selection that fails ends
// the read and holds the log (EventSelection) until the page opens again
// or Read is clicked. "Save" writes the list, "Clear Log"
// clears the meter's events. The read's state is the window's
// (EventRecordCount, EventNextRecord, EventReadTarget, EventReadProgress,
// EventLogStop); the page keeps only its read mode.
#include "framework/PageFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TMaxMinList;

class TFrameYQF_EventLog : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYQF_EventLog(TFormDeviceUI *AOwner);

  // The modes of ComboDataCount.
  enum TReadMode { ReadNewest10, ReadNewest50, Read1000 };

  QLabel *LabelEventPointer = nullptr;
  QComboBox *ComboDataCount = nullptr;
  QLineEdit *EditStartRecord = nullptr;
  QPushButton *ButtonRead = nullptr;
  QPushButton *ButtonStop = nullptr;
  QPushButton *ButtonSave = nullptr;
  QPushButton *ButtonClearLog = nullptr;
  QProgressBar *ProgressBar1 = nullptr;
  TMaxMinList *List = nullptr;
  QTreeWidget *ListViewEvent = nullptr;
  int ReadMode = ReadNewest10;

  // The newest event number and the event windows.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;

  void ComboDataCountChange(int Index);
  // Empties the list; in modes 1 and 2 starts a read of the meter's events.
  void ButtonReadClick();
  // The read ends with the next event reply.
  void ButtonStopClick();
  // After the password and "Are you sure ...?": 0x0055 to 0x800F.
  void ButtonClearLogClick();
  // The read is over: the idle controls back.
  void FinishRead();

private:
  void ShowWindow(const QVector<uint16_t> &Values);
};
