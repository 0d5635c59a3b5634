#pragma once
// The clock source of a "Set Device Clock" command: "Use PC Time" (checked at
// start) or a custom date and time from two pickers, which start at
// kCustomTimeStart. The command reads the choice when it runs.
#include <QDateTime>
#include <QGroupBox>

class QDateEdit;
class QRadioButton;
class QTimeEdit;

// Where the custom date and time start: 1 January 2000, 00:00:00.
inline const QDateTime kCustomTimeStart(QDate(2000, 1, 1), QTime(0, 0));

class TDeviceClockGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TDeviceClockGroup(QWidget *Parent);

  QRadioButton *RadioButtonPCTime = nullptr;
  QRadioButton *RadioButtonCustomTime = nullptr;
  QDateEdit *DatePickerCustomTime = nullptr;
  QTimeEdit *TimePickerCustomTime = nullptr;

  bool UsePcTime() const;
  // The date and time of the pickers.
  QDateTime CustomTime() const;
};
