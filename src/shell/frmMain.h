#pragma once
// The main window: an MDI frame whose children are the device windows. It
// reads "Pelora.ini" at start (options, connections, devices), writes it back
// at exit only when something changed, keeps at most MaxMDIChildCount device
// windows with live pages, arranges the windows, sizes the pages' text and
// shows the traffic and failure totals in its status bar. It holds an
// instance slot for as long as it exists. Its actions and commands (menus,
// tool bar, enabling rules, connect, device and parameter-file commands,
// start-up dialogs) are in frmMainActions.cpp and frmMainCommands.cpp.
#include "comm/DeviceWindow.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class TDeviceWindow;
class TFamilyWindowFactory;
class TFormCommPara;
class TFormMonitorPara;
class TLogScheduler;
class TLogSchedulerHost;
class TFormPortManager;
class TIdleUpdate;
class TInstanceSlots;
class TPortHost;

class TFormPelora : public QMainWindow {
  Q_OBJECT
public:
  // FormCreate: claims an instance slot, reads the options and the
  // connections, creates the connection dialogs and the port objects.
  explicit TFormPelora(TInstanceSlots &Slots);
  // FormDestroy: halts every master before the device windows go, releases
  // the slot and writes "Pelora.ini" when its text changed.
  ~TFormPelora() override;

  // Text sizes in points by TextSizeIndex 1 to 6; pages are designed for the first.
  static constexpr std::array<int, 6> kTextSizes = {8, 10, 12, 16, 20, 24};

  bool PasswordAlways = true;
  QStringList PulseCategories;
  QStringList PulseUnits;
  QStringList AnalogCategories;
  QStringList AnalogUnits;
  bool LoggingActive = false;
  int MonDataStartRow = 2;
  bool DeviceAllSaved = false;
  bool MultiwindowRefresh = true;
  bool AutoTime = true;
  bool InsertEmptyRow = true;
  bool AppendEOFLine = true;
  bool MonSumEnabled = false;
  int TextSizeIndex = 1;
  int NextTextSize = 2;
  // The failure totals of the status bar.
  int NormalTotal = 0;
  int FailureTotal = 0;
  int LoggingTotal = 0;
  int LogFailureTotal = 0;

  QMdiArea *MdiArea = nullptr;
  QLabel *LabelError = nullptr;
  TFormCommPara *CommPara = nullptr;
  TFormPortManager *PortManager = nullptr;

  // The help file, opened by Help.
  QString HelpFile;

  // The action table; each action's enabling rule is applied by UpdateActions.
  QAction *OperateStartComm = nullptr;
  QAction *OperateStopComm = nullptr;
  QAction *OperateAddDevice = nullptr;
  QAction *OperateDeleteDevice = nullptr;
  QAction *OperateExit = nullptr;
  QAction *SetPortManager = nullptr;
  QAction *SetOptions = nullptr;
  QAction *SetDeviceManager = nullptr;
  QAction *SetMeterPara = nullptr;
  QAction *SetTextNormal = nullptr;
  QAction *SetTextLarge1 = nullptr;
  QAction *SetTextLarge2 = nullptr;
  QAction *SetTextExtraLarge1 = nullptr;
  QAction *SetTextExtraLarge2 = nullptr;
  QAction *SetTextExtraLarge3 = nullptr;
  // The "&Text Size" menu item and tool button: the button selects NextTextSize.
  QAction *SetTextSize = nullptr;
  QActionGroup *TextSizeGroup = nullptr;
  QAction *ToolsExportDevicePara = nullptr;
  QAction *ToolsImportDevicePara = nullptr;
  QAction *ToolsDeviceAllPara = nullptr;
  QAction *ToolsSearchDevice = nullptr;
  QAction *WindowTileHorizontal = nullptr;
  QAction *WindowTileVertical = nullptr;
  QAction *WindowCascade = nullptr;
  QAction *WindowMinimizeAll = nullptr;
  QAction *WindowExplorerBar = nullptr;
  QAction *HelpContents = nullptr;
  QAction *HelpAbout = nullptr;
  QToolBar *ToolBar = nullptr;
  QToolButton *ButtonTextSize = nullptr;
  // The start-up dialogs, once, kStartupDialogDelayMs after the window is first shown.
  QTimer *TimerShowDialog = nullptr;
  static constexpr int kStartupDialogDelayMs = 100;
  // The enabling rules are applied when the user interface goes idle after
  // handling something (at most every kActionUpdateMs), when a menu opens and
  // after every command.
  TIdleUpdate *ActionUpdate = nullptr;
  static constexpr int kActionUpdateMs = 100;

  // Data logging (frmMainLogging.cpp): the scheduler, ticked every second by
  // MonitoringTimer while logging runs; the Data Log Settings dialog while open.
  std::unique_ptr<TLogScheduler> LogScheduler;
  QTimer *MonitoringTimer = nullptr;
  QPointer<TFormMonitorPara> MonitorPara;
  QAction *OperateStartMonitor = nullptr;
  QAction *OperateStopMonitor = nullptr;
  QAction *SetMonitorPara = nullptr;
  void OperateStartMonitorExecute();
  void OperateStopMonitorExecute();
  void SetMonitorParaExecute();
  // Enables the three logging actions by their rules.
  void UpdateLoggingActions();

  // Shows Window (a device window) as an MDI child. Its close box minimises
  // it; deleting the window removes it.
  QMdiSubWindow *AddDeviceWindow(QWidget *Window);
  // The device windows in MDI order, the top window first.
  QList<TDeviceWindow *> DeviceWindows() const;
  // The device window that Object is, when it is one of this window's; else null.
  TDeviceWindow *DeviceWindowOf(QObject *Object) const;

  // On every deactivation of a device window: minimises Window when more
  // than MaxMDIChildCount windows are not minimised, then frees the UI frame
  // of every minimised window.
  void LimitVisibleWindows(QWidget *Window);
  // Scales a page built for 8 points to the chosen text size.
  void ApplyTextSize(QWidget *Frame) const;
  // Recounts the totals and shows the failures while a connection is started.
  void UpdateFailureTotals();
  // The same after an exchange of Window: only its part is counted again.
  void UpdateFailureTotals(TDeviceWindow &Window);
  // Start Data Logging: every device window with a UI frame is to show its
  // Readings tab and the first page of its Readings tree; the windows are
  // noted here and ShowNextReadingsPage shows them one at a time, so the
  // start spreads the pages over passes of the window thread.
  void ShowReadingsPages();
  // Shows the next noted window's page; false when none is left.
  bool ShowNextReadingsPage();
  // Some device window is open in the main window.
  bool AnyDeviceWindow() const;
  // The device windows in the main window, counted again only after one
  // joined or left it.
  int DeviceWindowCount() const;

  // Applies every action's enabling rule.
  void UpdateActions();
  // The device window that is, or was last, the active MDI child; nullptr when none.
  TDeviceWindow *ActiveDeviceWindow() const;
  // The text size action of TextSizeIndex Index (1 to 6).
  QAction *TextSizeAction(int Index) const;
  // Rebuilds the page on show of every device window that has a UI frame.
  void RefreshAllPages();

  // The status bar's hint after a Connect that left connections closed.
  static inline const QString SConnectionsNotAvailable =
      QStringLiteral("Not connected: \"%1\" failed its connection test. Test it again in the Connection Manager.");
  void OperateStartCommExecute();
  void OperateStopCommExecute();
  void OperateAddDeviceExecute();
  void OperateDeleteDeviceExecute();
  void SetDeviceManagerExecute();
  void SetMeterParaExecute();
  // Index: TextSizeIndex 1 to 6.
  void SetTextSizeExecute(int Index);
  // The Text Size button: the size NextTextSize names.
  void SetTextSizeButtonExecute();
  void ToolsExportDeviceParaExecute();
  void ToolsImportDeviceParaExecute();
  void ToolsDeviceAllParaExecute();
  void ToolsSearchDeviceExecute();
  void WindowCascadeExecute();
  void WindowMinimizeAllExecute();
  void WindowTileHorizontalExecute();
  void WindowTileVerticalExecute();
  void WindowExplorerBarExecute();
  void SetPortManagerExecute();
  void SetOptionsExecute();
  void HelpContentsExecute();
  void HelpAboutExecute();
  void TimerShowDialogTimer();

  // The status bar panel texts (0 hints, 1 transmitted, 2 received, 3 failures).
  QString PanelText(int Panel) const;
  void SetPanelText(int Panel, const QString &Text);

  // FormShow, once, when the window is first shown: the remaining options and the device windows.
  void FormShow();
  // FormCloseQuery: true when the window may close; then everything is written into IniFile.
  bool FormCloseQuery();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  // Import: the file chosen (empty when cancelled); Loaded tells whether
  // the window found its settings in it. ForSend: Import and Update, whose
  // message on a file without them says that nothing is sent.
  QString ImportParameters(TDeviceWindow &Window, bool &Loaded, bool ForSend);
  // Creates the scheduler, its timer and the logging actions.
  void CreateLogging();
  void BuildStatusBar();
  void StatusBarResize();
  void StatusBarFontChange();
  void ReadChannelNames();
  void WriteChannelNames();
  void RestoreDeviceWindows(int MonCount);
  // The device windows in the main window, in no particular order: the
  // totals after every exchange count them without asking the MDI area for
  // its stacking order.
  QList<TDeviceWindow *> ListedDeviceWindows() const;
  // A device window joined or left the main window: the count and the
  // totals are taken anew at their next use.
  void DeviceWindowsChanged();
  // LabelError and the Device Manager's totals from the four totals.
  void ShowFailureTotals();
  int SaveDeviceWindows();
  void FillWindowMenu();
  void SubWindowActivated(QMdiSubWindow *Active);

  TInstanceSlots &slots_;
  std::unique_ptr<TPortHost> portHost_;
  // The factory of the families, installed unless another one (a test's) is.
  std::unique_ptr<TFamilyWindowFactory> familyFactory_;
  std::unique_ptr<TLogSchedulerHost> logHost_;
  std::array<QLabel *, 4> panels_{};
  QMenu *windowMenu_ = nullptr;
  QPointer<QMdiSubWindow> lastActive_;
  bool shown_ = false;
  // FormShow is restoring the device windows: a window minimised meanwhile
  // leaves the limit to the end of the restore.
  bool restoring_ = false;
  // The window being restored lies beyond the visible limit and is shown minimised.
  bool restoreMinimised_ = false;
  // While the windows are restored, their captions wait here to reach the frames.
  QObject *titleHold_ = nullptr;
  // Every device window added, while it lives.
  QList<TDeviceRef> deviceWindowList_;
  // The windows whose first Readings page the start of logging still shows.
  QList<TDeviceRef> readingsPending_;
  mutable int deviceWindowCount_ = 0;
  mutable bool countStale_ = false;
  // What each device window adds to the totals (TotalsPart), as last counted.
  QHash<const QObject *, quint8> totalsParts_;
  bool totalsStale_ = false;
  // What could not be written at exit, reported together once.
  QStringList exitErrors_;
  // "Pelora.ini" could not be read at start: why, and the name it is kept
  // under before a new one is written (empty when it was read).
  QString unreadableConfig_;
  QString keptConfigName_;
  // Reads "Pelora.ini"; a file that cannot be read leaves the configuration empty.
  void LoadConfiguration();
  // Renames an unreadable "Pelora.ini" out of the way of the new one; false when that failed.
  bool KeepUnreadableConfiguration();
  // [Meter_<i>] sections of devices that cannot be built yet, in file order,
  // as key and value pairs: written back as they are.
  QList<QList<QPair<QString, QString>>> keptDeviceSections_;
};

// The MDI frame that holds a device window, or nullptr while it has none.
QMdiSubWindow *SubWindowOf(QWidget *Window);
QMdiSubWindow *SubWindowOf(TDeviceWindow *Window);


// The main window while it exists.
extern TFormPelora *FormPelora;
