#pragma once
// Data logging of all device windows at once, run by the main window: Start
// Data Logging refuses two logging devices whose logs would go into the same
// files, checks the load of every connection, asks, shows the readings
// pages and opens every logging device's set, a pass of the window thread
// doing so until it has used PassBudgetMs and later passes the rest, so 128
// devices whose workbooks are created from their templates never freeze the
// window; once every set is open, logging runs. Then every second (the main window's
// MonitoringTimer calls MonitoringTimerTimer) each logging device's interval
// advances, the previous cycle of every due device is closed and recorded,
// rows advance, full or expired sets make way for new ones and the next
// cycles start. A device whose logging reads have all been served posts its
// record message, which writes its record at once. Once a day between 03:30
// and 04:00 the meters' clocks are set. Everything runs on the UI thread.
// A pass of the window thread (a tick, a record message) writes records
// until it has used PassBudgetMs; the devices after that keep their records
// (with their own times) and later passes write them, in order, so 128
// devices whose first records create 1,664 files never stall the window.
// A device logs when MonEnabled is set and it hangs on a connection. With
// MonSumEnabled the devices that log Energy or Demand with the same interval,
// format and folder also keep the summary log (SummaryLog.h); its members
// share one row count.
#include "logging/LogSettings.h"
#include "logging/SummaryLog.h"

#include "comm/DeviceWindow.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class TFormPModbus;
class TLogDevice;

// What the scheduler needs of the main window.
class TLogSchedulerHost {
public:
  virtual ~TLogSchedulerHost() = default;
  // The device windows in the main window's list order.
  virtual QList<TDeviceWindow *> DeviceWindows() const = 0;
  // The one of them whose window object is Window; null when none is. A host
  // that can find it without walking the list says so here.
  virtual TDeviceWindow *DeviceWindowOf(QObject *Window) const;
  // The [Monitoring] options as they stand now.
  virtual TLogSettings LogSettings() const = 0;
  // Start: every device window that has its UI frame is to show its
  // Readings tab and the first page of its Readings tree. The host notes
  // them here and shows them one at a time, in its list order, as
  // ShowNextReadingsPage is called (the start spreads them over passes).
  virtual void ShowReadingsPages() {}
  // Shows the next noted window's page; false when none is left.
  virtual bool ShowNextReadingsPage() { return false; }
  // The start runs over several passes: Starting is true once it was
  // confirmed and false when it ends, just before LoggingActiveChanged(true)
  // when logging then runs. Meanwhile the host locks what it locks while
  // logging runs; Stop Data Logging abandons the start.
  virtual void LoggingStarting([[maybe_unused]] bool Starting) {}
  // Logging started or stopped: the main window switches MonitoringTimer on
  // or off and refreshes whatever locks while logging runs.
  virtual void LoggingActiveChanged([[maybe_unused]] bool Active) {}
  // Every tick, after the new sets: an open Data Log Settings dialog
  // refreshes its time texts (TFormMonitorPara::ShowLogTimes).
  virtual void RefreshLogTimes() {}
};

// The scheduler's clock: the tick counter in milliseconds (wrapping at 32
// bits) that times the intervals, and the wall clock of the daily clock
// setting and the set durations. Tests replace both.
struct TLogClock {
  std::function<quint32()> TickCount;
  std::function<QDateTime()> Now;
  static TLogClock System();
};

// The connections whose logging load does not fit their shortest logging
// interval (TFormPModbus::PollLoadFeasible), in the Connection Manager's order.
QList<TFormPModbus *> OverloadedPorts();
// The load check's refusal of Port: its message and, on a line of its own,
// the reason: a logging device whose interval is below the least logging
// interval, or else how long one record of its logging devices takes on the
// line and the shortest logging interval that fits it.
QString LoadRefusalText(TFormPModbus &Port);

class TLogScheduler : public QObject {
  Q_OBJECT
public:
  // The interval of the main window's MonitoringTimer.
  static constexpr int kMonitoringIntervalMs = 1000;
  // How long a pass writes records before it leaves the rest to later passes.
  static constexpr int kPassBudgetMs = 10;

  // Registers itself as the receiver of the devices' record messages.
  explicit TLogScheduler(TLogSchedulerHost &Host, QObject *Parent = nullptr);
  ~TLogScheduler() override;

  TLogClock Clock = TLogClock::System();
  // The clock setting was requested in the current 03:30-04:00 window.
  bool ClockSetDone = false;
  // The summary log of this run; its members are chosen at the start.
  TSummaryLog Summary;
  int PassBudgetMs = kPassBudgetMs;

  bool LoggingActive() const { return loggingActive_; }
  // The start was confirmed and goes on in later passes.
  bool Starting() const { return start_.has_value(); }

  // "Start Data Logging": true when logging runs afterwards or its start
  // goes on in later passes.
  bool OperateStartMonitorExecute();
  // "Stop Data Logging": asks, then StopLogging.
  void OperateStopMonitorExecute();
  // Ends logging, or abandons its start, without asking; also after an
  // error while opening sets.
  void StopLogging();
  // The one-second step.
  void MonitoringTimerTimer();
  // The record message of Window: its logging reads of the cycle that ends
  // in Row have all been served.
  void OnLogRecord(int Row, QObject *Window);

private:
  struct TLogging {
    TDeviceWindow *Window;
    TLogDevice *Log;
  };
  // A start that goes on: the devices whose sets are still to open and
  // those whose new workbooks may still be saving (each in the list order),
  // and what the open ones found for the summary.
  struct TStart {
    TLogSettings Settings;
    bool PagesLeft = true;
    QList<TDeviceRef> Devices;
    QList<TDeviceRef> Saving;
    int MemberRow = 0;
    bool SummaryOpened = false;
  };
  // How often a start that waits only for workbook saves looks at them.
  static constexpr int kStartSavePollMs = 5;
  QList<TLogging> LoggingDevices() const;
  // A pass of the start: readings pages, then sets, as long as the pass
  // has time, and the saves that ended; then another pass for the rest,
  // or logging runs.
  void ContinueStart();
  // Opens the set of Device; false when it failed and logging stopped.
  bool OpenStartSet(const TLogging &Device);
  // The save of Device's new set ended: false when it failed and logging stopped.
  bool StartSetSaved(const TLogging &Device);
  void CompleteStart();
  void RequestClockSettings(const QDateTime &Now, const TLogSettings &Settings);
  void CountDueRecords(const QList<TLogging> &Devices);
  // Opens every due device's new set; false when one failed and logging stopped.
  bool StartNewSets(const QList<TLogging> &Devices, const QDateTime &Now, const TLogSettings &Settings);
  // True when the record was written now or kept for a later pass.
  bool WriteRecord(const TLogging &Device, int Row, const TLogSettings &Settings);
  // A later pass: the kept records of the devices in turn, as long as the
  // pass has time; then another pass for the rest.
  void WriteLaterRecords();
  // Writes the records Device keeps now (before its set is closed or replaced).
  void WriteKeptRecords(const TLogging &Device);
  // Runs Write, a write into Device's set that answers whether it wrote:
  // true when it did not fail. A failure is reported once until the device
  // writes again.
  bool GuardWrite(const TLogging &Device, const std::function<bool()> &Write);
  // Writes the summary row once every member has written its record.
  void WriteSummaryWhenComplete(int Row, const TLogSettings &Settings);
  // Opens the summary under the set date of Member; false when it failed and logging stopped.
  bool OpenSummary(TLogDevice *Member, bool Continue, const TLogSettings &Settings);
  void ReportWriteFailure(const QString &Text);
  void ShowReports();

  TLogSchedulerHost &host_;
  bool loggingActive_ = false;
  // Windows whose last write failed: their failures are reported once
  // until a record of theirs is written again.
  QSet<QObject *> failing_;
  QStringList reports_;
  bool reportPosted_ = false;
  // The pass of the window thread in progress, since it began.
  QElapsedTimer pass_;
  // Devices whose sets keep records for a later pass, in order.
  QList<TDeviceRef> later_;
  bool laterPosted_ = false;
  std::optional<TStart> start_;
  bool startPosted_ = false;
};
