#include "logging/LogScheduler.h"

#include "comm/DeviceWindow.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowHooks.h"
#include "logging/LogDevice.h"
#include "logging/cstLogging.h"
#include "platform/Dialogs.h"

#include <QElapsedTimer>
#include <QPointer>

#include <exception>

namespace {

// The daily clock setting happens in [03:30, 04:00).
const QTime kClockWindowStart(3, 30);
const QTime kClockWindowEnd(4, 0);

QString ErrorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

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

TLogScheduler::TLogScheduler(TLogSchedulerHost &Host, QObject *Parent) : QObject(Parent), host_(Host) {
  SetLogRecordReceiver(this, [this](int Row, const QPointer<QObject> &Window) { OnLogRecord(Row, Window.data()); });
}

TLogScheduler::~TLogScheduler() { SetLogRecordReceiver(nullptr, {}); }

QList<TLogScheduler::TLogging> TLogScheduler::LoggingDevices() const {
  QList<TLogging> devices;
  for (TDeviceWindow *window : host_.DeviceWindows()) {
    if (!window || !window->GetMonEnabled() || !window->GetPort()) continue;
    if (TLogDevice *log = window->LogDevice()) devices.append({window, log});
  }
  return devices;
}

bool TLogScheduler::OperateStartMonitorExecute() {
  if (loggingActive_) return false;
  const QList<TFormPModbus *> overloaded = OverloadedPorts();
  if (!overloaded.isEmpty()) {
    ShowError(SLoadTooHigh.arg(overloaded.first()->ConnectionName));
    return false;
  }
  if (!ConfirmYesNo(SStartLogging)) return false;
  host_.ShowReadingsPages();
  const TLogSettings settings = host_.LogSettings();
  failing_.clear();
  for (const TLogging &device : LoggingDevices()) {
    try {
      device.Log->OpenLogFiles(true, settings);
    } catch (const std::exception &e) {
      StopLogging();
      ShowError(SOpenTemplateFailed + QLatin1Char('\n') + ErrorText(e));
      return false;
    }
    device.Log->SetSecondsElapsed(-1);
  }
  loggingActive_ = true;
  host_.LoggingActiveChanged(true);
  MonitoringTimerTimer();
  return true;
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
  // Every window forgets its set, also one that stopped logging meanwhile.
  for (TDeviceWindow *window : host_.DeviceWindows())
    if (TLogDevice *log = window ? window->LogDevice() : nullptr) log->CloseLogFiles();
  const bool wasActive = loggingActive_;
  loggingActive_ = false;
  failing_.clear();
  if (wasActive) host_.LoggingActiveChanged(false);
}

void TLogScheduler::MonitoringTimerTimer() {
  if (!loggingActive_) return;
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
    WriteRecord(device, device.Log->GetCurrentRow(), settings);
  }
  CountDueRecords(devices);
  if (!StartNewSets(devices, now, settings)) return;
  host_.RefreshLogTimes();
  for (const TLogging &device : devices)
    if (!device.Window->IsLoggingCyclePending() && device.Log->GetRecordDue()) device.Window->StartLoggingCycle();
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
  for (const TLogging &device : Devices)
    if (device.Log->GetRecordDue()) device.Log->SetCurrentRow(device.Log->GetCurrentRow() + 1);
}

bool TLogScheduler::StartNewSets(const QList<TLogging> &Devices, const QDateTime &Now, const TLogSettings &Settings) {
  for (const TLogging &device : Devices) {
    if (!device.Log->GetRecordDue() || !device.Log->LogSetEnded(Now)) continue;
    try {
      device.Log->OpenLogFiles(false, Settings);
    } catch (const std::exception &e) {
      StopLogging();
      ShowError(SOpenTemplateFailed + QLatin1Char('\n') + ErrorText(e));
      return false;
    }
    device.Log->SetCurrentRow(device.Log->GetCurrentRow() + 1);
    device.Log->SetSecondsElapsed(device.Window->LogIntervalSeconds());
  }
  return true;
}

void TLogScheduler::OnLogRecord(int Row, QObject *Window) {
  if (!Window || !loggingActive_) return;
  for (TDeviceWindow *window : host_.DeviceWindows()) {
    if (!window || window->WindowObject() != Window) continue;
    if (TLogDevice *log = window->LogDevice()) WriteRecord({window, log}, Row, host_.LogSettings());
    return;
  }
}

void TLogScheduler::WriteRecord(const TLogging &Device, int Row, const TLogSettings &Settings) {
  QObject *window = Device.Window->WindowObject();
  try {
    if (Device.Log->WriteLogRecord(Row, Settings)) failing_.remove(window);
  } catch (const std::exception &e) {
    // Each device's write stands alone: a failure costs no other device its
    // record, and is told once, not every interval.
    if (failing_.contains(window)) return;
    failing_.insert(window);
    ReportWriteFailure(SWriteLogFailed.arg(Device.Log->GetLogOptions().LogFileName) + QLatin1Char('\n') +
                       ErrorText(e));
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
