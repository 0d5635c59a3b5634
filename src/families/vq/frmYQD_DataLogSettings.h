#pragma once
// The Settings pages "Data Log 1" to "Data Log 3" of a Kelvro VQD, VQT or
// VQF: the parameters a log records (picked by group from the catalogue,
// within a record's 228 bytes), the log memory's sectors on a track bar
// whose positions add up over the logs (log 2's bar starts where log 1's
// ends, log 3's where log 2's does), the logging interval and the logging
// timer. The page keeps nothing: it shows and edits the log's mirror fields
// and working counters of the window, and "Update Device" sends the log's
// set-up with the window's writer after the password, the write question
// and the notice that all three logs will be erased (No by default).
#include "framework/PageFrame.h"
#include "framework/TextClockEdit.h"
#include "framework/TextSpin.h"

#include <QSlider>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// A track bar that shows a selected range beside its handle and its tick
// labels under the positions they name.
class TSelectionSlider : public QSlider {
  Q_OBJECT
public:
  using QSlider::QSlider;
  void SetSelection(int Start, int End);
  void SetTickLabels(const QList<int> &Values);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  // The bar, its ticks and the handle's hits keep to the part above the labels.
  void initStyleOption(QStyleOptionSlider *Option) const override;
  void paintEvent(QPaintEvent *Event) override;

private:
  // The x of Value's tick, as the style places the handle's centre.
  int TickX(int Value) const;
  // The height the labels take below the bar.
  int LabelsHeight() const;

  int selectionStart_ = 0;
  int selectionEnd_ = 0;
  QList<int> tickLabels_;
};

class TFrameYQD_DataLogSettings : public TPageFrame {
  Q_OBJECT
public:
  // Log: 0 to 2.
  TFrameYQD_DataLogSettings(TFormDeviceUI *AOwner, int Log);

  QComboBox *ComboDataType = nullptr;
  QListWidget *ListDataLog = nullptr;
  QListWidget *ListDataLogSet = nullptr;
  QPushButton *ButtonAdd = nullptr;
  QPushButton *ButtonRemove = nullptr;
  QPushButton *ButtonClearAll = nullptr;
  QPushButton *ButtonUpdate = nullptr;
  QLineEdit *EditRegisters = nullptr;
  QLineEdit *EditSectors = nullptr;
  TSelectionSlider *TrackBar = nullptr;
  QLineEdit *EditBytesUsed = nullptr;
  QLineEdit *EditBytesRemaining = nullptr;
  // An interval past the page's range (a meter's 1500) shows and goes back as it came.
  TTextSpin *EditInterval = nullptr;
  QRadioButton *RadioButtonDisable = nullptr;
  QRadioButton *RadioButtonEnable = nullptr;
  // A time whose bytes are no time of day (hour 24) shows as their numbers
  // and goes back as it came until the user types or steps.
  QDateEdit *DatePickerStartTime = nullptr;
  TTextClockEdit<QTimeEdit> *TimePickerStartTime = nullptr;
  QDateEdit *DatePickerEndTime = nullptr;
  TTextClockEdit<QTimeEdit> *TimePickerEndTime = nullptr;

  void LoadFromData() override;
  void SaveToData() override;
  void UpdatePageControls(bool Polling) override;

  // The items of catalogue group Group in ListDataLog.
  void FillDataLogParameterList(int Group);
  void ButtonAddClick();
  void ButtonRemoveClick();
  void ButtonClearAllClick();
  void ButtonUpdateClick();
  void TrackBarChange(int Position);

private:
  // The lowest position of this log's bar: the position of the log before it.
  int Floor() const;
  // Disable and Enable: a timer word past them checks Enable and, left so,
  // goes back as it came.
  QList<QAbstractButton *> TimerButtons() const;
  void ShowCounters();
  int log_;
};

class TFrameYQD_DataLog1Settings : public TFrameYQD_DataLogSettings {
  Q_OBJECT
public:
  explicit TFrameYQD_DataLog1Settings(TFormDeviceUI *AOwner) : TFrameYQD_DataLogSettings(AOwner, 0) {}
};
class TFrameYQD_DataLog2Settings : public TFrameYQD_DataLogSettings {
  Q_OBJECT
public:
  explicit TFrameYQD_DataLog2Settings(TFormDeviceUI *AOwner) : TFrameYQD_DataLogSettings(AOwner, 1) {}
};
class TFrameYQD_DataLog3Settings : public TFrameYQD_DataLogSettings {
  Q_OBJECT
public:
  explicit TFrameYQD_DataLog3Settings(TFormDeviceUI *AOwner) : TFrameYQD_DataLogSettings(AOwner, 2) {}
};
