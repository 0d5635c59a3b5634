#pragma once
// The Device Manager: a modal list of every device window with
// its identity, logging state, communication status and counters, kept live
// while the connections poll, with the totals below. From it the user resets
// the counters, opens a device's properties or brings its window to front.
// Rows follow the MDI stacking order: the last row is the active window.
#include "comm/DeviceWindow.h"

#include <QDialog>
#include <QList>

class QLabel;
class QMdiArea;
class QPushButton;
class QTreeWidget;

class TFormDeviceManager : public QDialog {
  Q_OBJECT
public:
  // Lists the device windows of Area. While it exists it is FormDeviceManager
  // and the device windows refresh their rows through it.
  TFormDeviceManager(QWidget *Parent, QMdiArea &Area);
  ~TFormDeviceManager() override;

  enum TColumn {
    colDeviceType,
    colConnection,
    colAddress,
    colDescription,
    colLogEnabled,
    colComStatus,
    colSent,
    colErrors,
    colNoResponse,
    colLost,
    colLostAtLastLog,
    kColumnCount
  };

  QTreeWidget *ListViewMeters = nullptr;
  QLabel *LabelDevTotalNum = nullptr;
  QLabel *LabelCommNormNum = nullptr;
  QLabel *LabelCommFailNum = nullptr;
  QLabel *LabelLoggingEnabledNum = nullptr;
  QLabel *LabelLogFailNum = nullptr;
  QPushButton *ButtonReset = nullptr;
  QPushButton *ButtonProperties = nullptr;
  QPushButton *ButtonSelect = nullptr;
  QPushButton *ButtonCancel = nullptr;

  // Builds the rows, selects the last one and shows the totals.
  void FormShow();
  void ButtonResetClick();
  void ButtonPropertiesClick();
  void ButtonSelectClick();
  void ListViewMetersDblClick();
  void ListViewMetersSelectItem();

  // Called by a device window each time it hands out a request: the row's
  // status and counters, each cell written only when its text changes.
  void RefreshDeviceRow(QObject *Window);
  // Columns 1 to 4 of Row from Window.
  void RefreshRowIdentity(int Row, TDeviceWindow *Window);
  // The row count and the four failure totals of the device windows listed.
  void ShowTotals();
  // The window of the selected row; nullptr when none is selected.
  TDeviceWindow *SelectedWindow() const;
  // The row of Window; -1 when it has none.
  int RowOfWindow(const TDeviceWindow *Window) const;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void BuildLayout();
  void RefreshCounters(int Row, TDeviceWindow *Window);
  void SetCell(int Row, int Column, const QString &Text);
  // The recount of the main window's status bar, then this dialog's totals.
  void UpdateFailureTotals();

  QMdiArea &area_;
  QList<TDeviceRef> rows_;
  bool shown_ = false;
};

// The Device Manager while it is open; nullptr otherwise. The main window's
// UpdateFailureTotals calls its ShowTotals.
extern TFormDeviceManager *FormDeviceManager;

// Runs the Device Manager for the device windows of Area modally (ShowModal).
void ShowDeviceManager(QWidget *Parent, QMdiArea &Area);
