#pragma once
// "Data Log Settings": the logging options of every device window at once.
// A list with one row per device window (the main window's list reversed)
// and, for the selected row, the items its family offers, the interval, the
// file duration, the format, the column names, the log name and the folder.
// Edits go into row buffers; OK refuses two logging devices whose logs would
// go into the same files, else applies every row to its device and then
// checks the logging load of every connection. While data logging runs the
// dialog only shows the settings, with the time used and the time left of
// the selected device's set, refreshed every second by the scheduler.
#include "comm/DeviceWindow.h"
#include "logging/LogDevice.h"
#include "logging/LogSetPlace.h"
#include "logging/MonitorParaRules.h"

#include <QDialog>
#include <QList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

class TFormMonitorPara : public QDialog {
  Q_OBJECT
public:
  // Columns of ListViewMeters.
  enum TColumn : int {
    colEnabled,
    colDeviceType,
    colConnection,
    colAddress,
    colDescription,
    colInterval,
    colDuration,
    colFormat,
    colPath,
    colName,
    colColumnName,
    colCount,
  };

  // Windows: the main window's device windows in its list order.
  TFormMonitorPara(const QList<TDeviceWindow *> &Windows, bool LoggingActive, int MonDataStartRow,
                   QWidget *Parent = nullptr);

  QTreeWidget *ListViewMeters = nullptr;
  QCheckBox *CheckBase = nullptr;
  QCheckBox *CheckDemand = nullptr;
  QCheckBox *CheckRTEnergy = nullptr;
  QCheckBox *CheckCurrentTou = nullptr;
  QCheckBox *CheckPulseInput = nullptr;
  QCheckBox *CheckDI = nullptr;
  QCheckBox *CheckAnalogInput = nullptr;
  QCheckBox *CheckTHD = nullptr;
  QCheckBox *CheckHD_U_I = nullptr;
  QCheckBox *CheckPhase = nullptr;
  QLineEdit *EditRecordInterval = nullptr;
  QToolButton *UpDownIntervalUp = nullptr;
  QToolButton *UpDownIntervalDown = nullptr;
  QComboBox *ComboIUnit = nullptr;
  QRadioButton *RBLogFileFull = nullptr;
  QRadioButton *RBLogFileDuration = nullptr;
  QLabel *LabelUsingTime = nullptr;
  QLabel *LabelRemainTime = nullptr;
  QComboBox *ComboDays = nullptr;
  QGroupBox *RadioGroupFileFormat = nullptr;
  std::array<QRadioButton *, 3> FileFormatButtons{};
  QComboBox *ComboPulse = nullptr;
  QLineEdit *EditFilename = nullptr;
  QLineEdit *EditFilePath = nullptr;
  QPushButton *ButtonBrower = nullptr;
  QPushButton *ButtonDefault = nullptr;
  QPushButton *ButtonOk = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // The item boxes in the order of the row buffers (TRowItem).
  std::array<QCheckBox *, kRowItemCount> ItemBoxes() const;
  int SelectedRow() const;
  int RowCount() const { return int(rows_.size()); }

  void FormShow();
  void ListViewMetersSelectItem();
  // A click in the list may have toggled a check box: every row caption anew.
  void ListViewMetersMouseDown();
  void ListViewMetersCustomDrawItem(int Row);
  void ItemBoxClick(int Item);
  void RBLogFileFullClick();
  void RBLogFileDurationClick();
  void ComboDaysChange();
  void RadioGroupFileFormatClick();
  void ComboPulseChange();
  void EditFilenameChange();
  void EditFilePathChange();
  // Leaving the name or the folder field; false when Field's edit was refused.
  bool EditFilenameExit(QLineEdit *Field);
  void EditRecordIntervalChange();
  void EditRecordIntervalExit();
  void UpDownIntervalClick(int Step);
  void ButtonBrowerClick();
  void ButtonDefaultClick();
  void ButtonOkClick();
  // The time used and left of the selected row's set; also every second
  // while logging runs.
  void ShowLogTimes();

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  // Opens wide enough for every column of the list.
  void showEvent(QShowEvent *Event) override;

private:
  struct TRow {
    TDeviceRef Window;
    TLogDevice *Log = nullptr;
    bool Checked = false;
    TRowItems Items{};
    int Interval = 15;
    bool UnitIsSec = false;
    bool DurationFlag = false;
    int Days = 1;
    int Format = lfText;
    int ColumnName = 1;
    QString FileName;
    QString FilePath;
  };

  void BuildControls();
  QWidget *BuildItemsGroup();
  QWidget *BuildOptionsGroup();
  QWidget *BuildFileGroup();
  void AddRow(TDeviceWindow *Window);
  void UpdateRowCaption(int Row);
  // The options Row sets, over those its device has.
  TDeviceLogOptions RowOptions(const TRow &Row) const;
  // Gives Row's device Options and rebuilds its caption (after its current
  // exchange while a connection polls).
  static void ApplyOptions(const TRow &Row, const TDeviceLogOptions &Options);
  void EnableItemBoxes();
  void EnableControls(bool Enabled);
  void SetColumn(int Row, int Column, const QString &Text);
  QString DefaultName(const TRow &Row) const;
  bool IsSumMemberRow(int Row) const;
  bool RowHasConnection(int Row) const;
  // The files Row's name and folder lead to, as OK would apply them.
  QString RowPlace(const TRow &Row) const;
  // The checked rows with a connection (the devices that would log) and
  // what OK would apply to them.
  QList<TLogSetOwner> LoggingRowOwners() const;

  bool loggingActive_ = false;
  int monDataStartRow_ = 2;
  QList<TRow> rows_;
  // Set while controls are filled from a row, so their handlers store nothing.
  bool loading_ = false;
  bool exiting_ = false;
  // The name and folder texts as last accepted, for undoing a refused edit.
  QString acceptedName_;
  QString acceptedPath_;
};
