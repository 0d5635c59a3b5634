#include "logging/LogScheduler.h"

#include "comm/DeviceWindow.h"
#include "comm/PortHost.h"
#include "comm/frmPModbus.h"
#include "logging/LogCycle.h"
#include "logging/LogDevice.h"
#include "logging/LogFileError.h"
#include "logging/LogRecordHook.h"
#include "logging/LogSetPlace.h"
#include "logging/cstLogging.h"
#include "logging/MonitorParaRules.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// SumWrittenCount once the summary row of the cycle has been triggered.
constexpr int kSumRowTriggered = -9999;

// The daily clock setting happens in [03:30, 04:00).
const QTime kClockWindowStart(3, 30);
const QTime kClockWindowEnd(4, 0);

QString ErrorText(const std::exception &e) { return QString::fromUtf8(e.what()); }
// Why a set could not be opened: a log another copy writes is told as it
// is, anything else under the heading of a failed opening.
QString OpenFailureText(const std::exception &e) {
  if (dynamic_cast<const ELogFileInUse *>(&e)) return ErrorText(e);
  return SOpenTemplateFailed + QLatin1Char('\n') + ErrorText(e);
}

} // namespace

TLogClock TLogClock::System() {
  return {[] {
            static QElapsedTimer elapsed = [] {
              QElapsedTimer timer;
              timer.start();
              return timer;
            }();
            return quint32(elapsed.elapsed());
          },
          [] { return QDateTime::currentDateTime(); }};
}

QList<TFormPModbus *> OverloadedPorts() {
  QList<TFormPModbus *> overloaded;
  for (TFormPModbus *port : std::as_const(Ports))
    if (!port->PollLoadFeasible()) overloaded << port;
  return overloaded;
}

QString LoadRefusalText(TFormPModbus &Port) {
  const QString refusal = SLoadTooHigh.arg(Port.ConnectionName) + QLatin1Char('\n');
  // A window whose chosen interval is below the least one is refused for that
  // alone, however few reads its records take.
  for (const TDeviceRef &w : Port.Devices)
    if (w && w->GetMonEnabled() && w->ChosenLogIntervalSeconds() < w->LogIntervalSeconds())
      return refusal + SLoadBelowLeastInterval.arg(Port.ConnectionName, w->GetDevMemo(),
                                                   IntervalText(w->ChosenLogIntervalSeconds(), true),
                                                   IntervalText(kLeastLogIntervalSeconds, true));
  const qint64 lineMs = Port.LogRecordLineMs();
  constexpr qint64 kMsPerSecond = 1000;
  constexpr int kSecondsPerMinute = 60;
  const qint64 seconds = std::max<qint64>(kLeastLogIntervalSeconds, (lineMs + kMsPerSecond - 1) / kMsPerSecond);
  // The dialog takes at most kGreatestInterval of either unit.
  const QString shortest = seconds <= kGreatestInterval
                               ? IntervalText(int(seconds), true)
                               : IntervalText(int((seconds + kSecondsPerMinute - 1) / kSecondsPerMinute), false);
  QLocale locale = SystemLocale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return refusal + SLoadDetail.arg(Port.ConnectionName, locale.toString(double(lineMs) / kMsPerSecond, 'f', 1), shortest);
}

TLogScheduler::TLogScheduler(TLogSchedulerHost &Host, QObject *Parent) : QObject(Parent), host_(Host) {
  SetLogRecordReceiver(this, [this](int Row, const QPointer<QObject> &Window) { OnLogRecord(Row, Window.data()); });
}

TLogScheduler::~TLogScheduler() { SetLogRecordReceiver(nullptr, {}); }

TDeviceWindow *TLogSchedulerHost::DeviceWindowOf(QObject *Window) const {
  for (TDeviceWindow *window : DeviceWindows())
    if (window && window->WindowObject() == Window) return window;
  return nullptr;
}

QList<TLogScheduler::TLogging> TLogScheduler::LoggingDevices() const {
  QList<TLogging> devices;
  for (TDeviceWindow *window : host_.DeviceWindows()) {
    if (!window || !window->GetMonEnabled() || !window->GetPort()) continue;
    if (TLogDevice *log = window->LogDevice()) devices.append({window, log});
  }
  return devices;
}

bool TLogScheduler::OperateStartMonitorExecute() {
  if (loggingActive_ || start_) return false;
  // Settings made outside Data Log Settings (an edited "Pelora.ini") are
  // held to its rule too: two devices never log into the same files.
  QList<TLogSetOwner> owners;
  for (const TLogging &device : LoggingDevices()) {
    const TDeviceLogOptions options = device.Log->GetLogOptions();
    owners.append({DefaultLogName(device.Window->GetDevMemo(), device.Window->GetDevTypeName(),
                                  device.Window->GetPort()->ConnectionName, device.Window->GetDevAddr()),
                   options.LogFilePath, options.LogFileName});
  }
  if (const QString refusal = SharedLogSetRefusal(owners); !refusal.isEmpty()) {
    ShowError(refusal);
    return false;
  }
  const QList<TFormPModbus *> overloaded = OverloadedPorts();
  if (!overloaded.isEmpty()) {
    ShowError(LoadRefusalText(*overloaded.first()));
    return false;
  }
  if (!ConfirmYesNo(SStartLogging)) return false;
  pass_.start();
  host_.ShowReadingsPages();
  start_.emplace();
  start_->Settings = host_.LogSettings();
  failing_.clear();
  const QList<TLogging> devices = LoggingDevices();
  QList<TLogDevice *> logs;
  for (const TLogging &device : devices) {
    logs << device.Log;
    start_->Devices << device.Window;
  }
  Summary.ChooseMembers(logs, start_->Settings.MonSumEnabled);
  host_.LoggingStarting(true);
  ContinueStart();
  return loggingActive_ || start_;
}

void TLogScheduler::ContinueStart() {
  if (!start_) return;
  // At least one step a pass, so the start always goes on.
  bool stepped = false;
  const auto passUsed = [&] { return stepped && pass_.elapsed() >= PassBudgetMs; };
  while (start_->PagesLeft && !passUsed()) {
    start_->PagesLeft = host_.ShowNextReadingsPage();
    stepped = true;
  }
  while (!start_->Devices.isEmpty() && !passUsed()) {
    TDeviceWindow *window = start_->Devices.takeFirst().get();
    TLogDevice *log = window ? window->LogDevice() : nullptr;
    if (!log) continue;
    if (!OpenStartSet({window, log})) return;
    start_->Saving << window;
    stepped = true;
  }
  // A failed save is told for the first device in the list that has one,
  // as when each set was saved as it opened.
  while (!start_->Saving.isEmpty()) {
    TDeviceWindow *window = start_->Saving.first().get();
    TLogDevice *log = window ? window->LogDevice() : nullptr;
    if (log && log->LogFilesSaving()) break;
    start_->Saving.removeFirst();
    if (log && !StartSetSaved({window, log})) return;
  }
  const bool opening = start_->PagesLeft || !start_->Devices.isEmpty();
  if (!opening && start_->Saving.isEmpty()) return CompleteStart();
  if (startPosted_) return;
  startPosted_ = true;
  QTimer::singleShot(opening ? 0 : kStartSavePollMs, this, [this] {
    startPosted_ = false;
    pass_.start();
    ContinueStart();
  });
}

bool TLogScheduler::OpenStartSet(const TLogging &Device) {
  try {
    Device.Log->OpenLogFilesSavingLater(true, start_->Settings);
  } catch (const std::exception &e) {
    StopLogging();
    ShowError(OpenFailureText(e));
    return false;
  }
  if (Device.Log->GetSumMember()) {
    start_->MemberRow = std::max(start_->MemberRow, Device.Log->GetCurrentRow());
    if (!start_->SummaryOpened && !OpenSummary(Device.Log, true, start_->Settings)) return false;
    start_->SummaryOpened = true;
  }
  Device.Log->SetSecondsElapsed(-1);
  return true;
}

bool TLogScheduler::StartSetSaved(const TLogging &Device) {
  try {
    // Returns at once: the save ended; it throws what made it fail.
    Device.Log->FlushLogFiles();
  } catch (const std::exception &e) {
    StopLogging();
    ShowError(OpenFailureText(e));
    return false;
  }
  return true;
}

void TLogScheduler::CompleteStart() {
  const TStart start = *std::exchange(start_, std::nullopt);
  if (Summary.HasMembers()) {
    // Members share one row count: the furthest of theirs and the summary's.
    Summary.SumRow = std::max({start.MemberRow, Summary.SumRow, start.Settings.MonDataStartRow - 1});
    for (TLogDevice *member : Summary.Members()) member->SetCurrentRow(Summary.SumRow);
  }
  loggingActive_ = true;
  host_.LoggingStarting(false);
  host_.LoggingActiveChanged(true);
  MonitoringTimerTimer();
}

void TLogScheduler::OperateStopMonitorExecute() {
  if (ConfirmYesNo(SStopLogging)) StopLogging();
}

void TLogScheduler::StopLogging() {
  const QList<TLogging> devices = LoggingDevices();
  for (const TLogging &device : devices) {
    device.Window->FinishLoggingCycle();
    device.Window->SetLostAtLastLog(0);
  }
  // Every window forgets its set, also one that stopped logging meanwhile;
  // records kept for a later pass go into it first. A start that ends
  // before logging ran leaves no file it created: nothing was logged.
  const bool wasStarting = start_.has_value();
  for (TDeviceWindow *window : host_.DeviceWindows()) {
    TLogDevice *log = window ? window->LogDevice() : nullptr;
    if (!log) continue;
    WriteKeptRecords({window, log});
    if (wasStarting) log->DiscardLogFiles();
    else log->CloseLogFiles();
  }
  later_.clear();
  if (wasStarting) Summary.Discard();
  else Summary.Close();
  const bool wasActive = loggingActive_;
  loggingActive_ = false;
  start_.reset();
  failing_.clear();
  if (wasStarting) host_.LoggingStarting(false);
  if (wasActive) host_.LoggingActiveChanged(false);
  PortHost().RecountFailureTotals();
}

void TLogScheduler::MonitoringTimerTimer() {
  if (!loggingActive_) return;
  pass_.start();
  const TLogSettings settings = host_.LogSettings();
  const QList<TLogging> devices = LoggingDevices();
  const quint32 tick = Clock.TickCount();
  const QDateTime now = Clock.Now();
  for (const TLogging &device : devices) device.Log->AdvanceLogTimer(tick);
  RequestClockSettings(now, settings);
  // Close and record the previous cycle of every due device. The first tick
  // after the start (SecondsElapsed 0) only starts the first cycles.
  for (const TLogging &device : devices) {
    if (!(device.Window->IsLoggingCyclePending() || !device.Log->GetRecordWritten())) continue;
    if (device.Log->GetSecondsElapsed() == 0 || !device.Log->GetRecordDue()) continue;
    device.Window->FinishLoggingCycle();
    if (WriteRecord(device, device.Log->GetCurrentRow(), settings) && device.Log->GetSumMember())
      ++Summary.SumWrittenCount;
  }
  WriteSummaryWhenComplete(Summary.SumRow, settings);
  // The closed cycles changed the lost requests the totals count.
  PortHost().RecountFailureTotals();
  CountDueRecords(devices);
  if (!StartNewSets(devices, now, settings)) return;
  host_.RefreshLogTimes();
  bool summaryCycle = false;
  for (const TLogging &device : devices) {
    if (device.Window->IsLoggingCyclePending() || !device.Log->GetRecordDue()) continue;
    device.Window->StartLoggingCycle();
    if (summaryCycle || !device.Log->GetSumMember()) continue;
    summaryCycle = true;
    Summary.SumRecordTime = device.Log->GetRecordTime();
    Summary.SumWrittenCount = 0;
    Summary.SumRecordWritten = false;
  }
}

void TLogScheduler::RequestClockSettings(const QDateTime &Now, const TLogSettings &Settings) {
  if (!Settings.AutoTime) return;
  const QTime time = Now.time();
  if (time < kClockWindowStart || time >= kClockWindowEnd) {
    ClockSetDone = false;
    return;
  }
  if (ClockSetDone) return;
  ClockSetDone = true;
  for (TDeviceWindow *window : host_.DeviceWindows()) {
    TLogDevice *log = window ? window->LogDevice() : nullptr;
    if (log && log->HasDeviceClock()) log->RequestClockSet();
  }
}

void TLogScheduler::CountDueRecords(const QList<TLogging> &Devices) {
  bool summaryAdvanced = false;
  for (const TLogging &device : Devices) {
    if (!device.Log->GetRecordDue()) continue;
    device.Log->SetCurrentRow(device.Log->GetCurrentRow() + 1);
    if (summaryAdvanced || !device.Log->GetSumMember()) continue;
    summaryAdvanced = true;
    ++Summary.SumRow;
  }
}

bool TLogScheduler::StartNewSets(const QList<TLogging> &Devices, const QDateTime &Now, const TLogSettings &Settings) {
  bool summaryStarted = false;
  for (const TLogging &device : Devices) {
    if (!device.Log->GetRecordDue() || !device.Log->LogSetEnded(Now)) continue;
    // The records the set keeps belong to it, not to the new one.
    WriteKeptRecords(device);
    try {
      device.Log->OpenLogFiles(false, Settings);
    } catch (const std::exception &e) {
      StopLogging();
      ShowError(OpenFailureText(e));
      return false;
    }
    device.Log->SetCurrentRow(device.Log->GetCurrentRow() + 1);
    if (!summaryStarted && device.Log->GetSumMember()) {
      summaryStarted = true;
      if (!OpenSummary(device.Log, false, Settings)) return false;
      ++Summary.SumRow;
    }
    device.Log->SetSecondsElapsed(device.Window->LogIntervalSeconds());
  }
  return true;
}

bool TLogScheduler::OpenSummary(TLogDevice *Member, bool Continue, const TLogSettings &Settings) {
  Summary.SumFileDate = Member->GetFileDate();
  try {
    Summary.Open(Continue, Settings);
  } catch (const std::exception &e) {
    StopLogging();
    ShowError(OpenFailureText(e));
    return false;
  }
  return true;
}

void TLogScheduler::WriteSummaryWhenComplete(int Row, const TLogSettings &Settings) {
  if (!Summary.HasMembers() || Summary.SumWrittenCount < Summary.Members().size()) return;
  Summary.SumWrittenCount = kSumRowTriggered;
  try {
    if (Summary.WriteSummaryRecord(Row, Settings)) failing_.remove(this);
  } catch (const std::exception &e) {
    if (failing_.contains(this)) return;
    failing_.insert(this);
    ReportWriteFailure(SWriteSummaryFailed + QLatin1Char('\n') + ErrorText(e));
  }
}

void TLogScheduler::OnLogRecord(int Row, QObject *Window) {
  if (!Window || !loggingActive_) return;
  pass_.start();
  TDeviceWindow *window = host_.DeviceWindowOf(Window);
  TLogDevice *log = window ? window->LogDevice() : nullptr;
  if (!log) return;
  const TLogSettings settings = host_.LogSettings();
  if (WriteRecord({window, log}, Row, settings) && log->GetSumMember()) ++Summary.SumWrittenCount;
  WriteSummaryWhenComplete(Row, settings);
  // The window's lost requests of the cycle were taken when it posted the record.
  PortHost().RecountFailureTotals(*window);
}

bool TLogScheduler::WriteRecord(const TLogging &Device, int Row, const TLogSettings &Settings) {
  const bool later = pass_.isValid() && pass_.elapsed() >= PassBudgetMs;
  bool written = false;
  if (later) {
    // Nothing is written yet: the device's failure, if any, stands until it is.
    written = Device.Log->WriteLogRecordLater(Row, Settings);
  } else if (!GuardWrite(Device, [&] { return written = Device.Log->WriteLogRecord(Row, Settings); })) {
    // A record that failed does not count towards the summary row.
    return false;
  }
  if (!written) return false;
  if (Device.Log->HasLaterLogRecords()) {
    if (!later_.contains(Device.Window)) later_.append(Device.Window);
    if (!laterPosted_) {
      laterPosted_ = true;
      QMetaObject::invokeMethod(this, &TLogScheduler::WriteLaterRecords, Qt::QueuedConnection);
    }
  }
  return true;
}

void TLogScheduler::WriteLaterRecords() {
  laterPosted_ = false;
  pass_.start();
  bool wrote = false;
  while (!later_.isEmpty()) {
    if (wrote && pass_.elapsed() >= PassBudgetMs) {
      laterPosted_ = true;
      QMetaObject::invokeMethod(this, &TLogScheduler::WriteLaterRecords, Qt::QueuedConnection);
      return;
    }
    TDeviceWindow *window = later_.takeFirst().get();
    TLogDevice *log = window ? window->LogDevice() : nullptr;
    if (!log || !log->HasLaterLogRecords()) continue;
    WriteKeptRecords({window, log});
    wrote = true;
  }
}

void TLogScheduler::WriteKeptRecords(const TLogging &Device) {
  if (!Device.Log->HasLaterLogRecords()) return;
  GuardWrite(Device, [&] {
    Device.Log->WriteLaterLogRecords();
    return true;
  });
}

bool TLogScheduler::GuardWrite(const TLogging &Device, const std::function<bool()> &Write) {
  QObject *window = Device.Window->WindowObject();
  try {
    // The status bar and the Device Manager stop counting the window's failure.
    if (Write() && failing_.remove(window)) PortHost().RecountFailureTotals();
    return true;
  } catch (const std::exception &e) {
    // Each device's write stands alone: a failure costs no other device its
    // record, and is told once, not every interval.
    if (failing_.contains(window)) return false;
    failing_.insert(window);
    PortHost().RecountFailureTotals();
    ReportWriteFailure(SWriteLogFailed.arg(Device.Log->GetLogOptions().LogFileName) + QLatin1Char('\n') +
                       ErrorText(e));
    return false;
  }
}

void TLogScheduler::ReportWriteFailure(const QString &Text) {
  reports_ << Text;
  if (reportPosted_) return;
  reportPosted_ = true;
  // Shown after the tick, so a message box open on the screen never holds
  // up the logging of the other devices.
  QMetaObject::invokeMethod(this, &TLogScheduler::ShowReports, Qt::QueuedConnection);
}

void TLogScheduler::ShowReports() {
  while (!reports_.isEmpty()) ShowError(reports_.takeFirst());
  reportPosted_ = false;
}
