// The main window's data-logging members: the scheduler with its host, the
// one-second MonitoringTimer, the Start and Stop Data Logging actions and
// the Data Log Settings dialog.
#include "shell/frmMain.h"

#include "comm/frmPModbus.h"
#include "logging/LogScheduler.h"
#include "logging/frmMonitorPara.h"
#include "platform/ShowModal.h"
#include "shell/glbMain.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

namespace {

// Gives the scheduler its view of the main window. It keeps only a reference, so the form has to
// outlive it, and CreateLogging builds it before the scheduler that refers to it.
class TMainLogHost final : public TLogSchedulerHost {
public:
  explicit TMainLogHost(TFormPelora &Form) : form_(Form) {}

  QList<TDeviceWindow *> DeviceWindows() const override { return form_.DeviceWindows(); }
  TDeviceWindow *DeviceWindowOf(QObject *Window) const override { return form_.DeviceWindowOf(Window); }
  // Built anew from the form on each call, so a changed option is seen the next time the scheduler
  // asks. The values are positional and must stay in the field order of TLogSettings.
  TLogSettings LogSettings() const override {
    return {form_.MonDataStartRow, form_.InsertEmptyRow, form_.AppendEOFLine, form_.AutoTime, form_.MonSumEnabled};
  }
  void LoggingActiveChanged(bool Active) override {
    // The flag is set before UpdateLoggingActions, which reads it to choose between Start and
    // Stop.
    form_.LoggingActive = Active;
    if (Active) form_.MonitoringTimer->start();
    else form_.MonitoringTimer->stop();
    form_.UpdateLoggingActions();
  }
  void ShowReadingsPages() override { form_.ShowReadingsPages(); }
  bool ShowNextReadingsPage() override { return form_.ShowNextReadingsPage(); }
  // The start locks what logging locks, and Stop Data Logging can end it.
  void LoggingStarting(bool Starting) override {
    // Only the flag and the actions change here; the timer waits for LoggingActiveChanged.
    form_.LoggingActive = Starting;
    form_.UpdateLoggingActions();
  }
  void RefreshLogTimes() override {
    if (form_.MonitorPara) form_.MonitorPara->ShowLogTimes();
  }

private:
  TFormPelora &form_;
};

// Some started connection has a device window that logs.
bool AnyPortLogging() {
  // PortListBusy is tested first, so the list is not walked while it is busy. A busy or empty list
  // counts as not logging.
  return !PortListBusy && std::any_of(Ports.cbegin(), Ports.cend(), [](TFormPModbus *port) { return port->IsLogging(); });
}

} // namespace

void TFormPelora::CreateLogging() {
  logHost_ = std::make_unique<TMainLogHost>(*this);
  LogScheduler = std::make_unique<TLogScheduler>(*logHost_);
  // Created stopped; LoggingActiveChanged starts and stops it.
  MonitoringTimer = new QTimer(this);
  MonitoringTimer->setInterval(TLogScheduler::kMonitoringIntervalMs);
  // Qt's default coarse timer may drift by 5 percent, about 50 ms on a one-second interval.
  MonitoringTimer->setTimerType(Qt::PreciseTimer);
  connect(MonitoringTimer, &QTimer::timeout, LogScheduler.get(), &TLogScheduler::MonitoringTimerTimer);

  const auto action = [this](const QString &Caption, const QString &Hint, const QKeySequence &Shortcut,
                             void (TFormPelora::*Execute)()) {
    auto *a = new QAction(Caption, this);
    a->setStatusTip(Hint);
    a->setToolTip(Hint);
    a->setShortcut(Shortcut);
    connect(a, &QAction::triggered, this, Execute);
    return a;
  };
  OperateStartMonitor = action(QStringLiteral("Start Data &Logging"), QStringLiteral("Start Data Logging"),
                               QKeySequence(Qt::Key_F10), &TFormPelora::OperateStartMonitorExecute);
  OperateStopMonitor = action(QStringLiteral("Stop Data Lo&gging"), QStringLiteral("Stop Data Logging"),
                              QKeySequence(Qt::CTRL | Qt::Key_F3), &TFormPelora::OperateStopMonitorExecute);
  SetMonitorPara = action(QStringLiteral("Data &Log Settings..."), QStringLiteral("Data Log Settings"),
                          QKeySequence(Qt::CTRL | Qt::Key_L), &TFormPelora::SetMonitorParaExecute);
  UpdateLoggingActions();
}

void TFormPelora::UpdateLoggingActions() {
  // A call that comes before CreateLogging has made the actions does nothing. Testing one action
  // is enough, as all three are made before the first update there.
  if (!OperateStartMonitor) return;
  const bool anyLogging = AnyPortLogging();
  // With a logging port and LoggingActive false, Start is enabled and Stop is not; with no logging
  // port both are disabled.
  OperateStartMonitor->setEnabled(anyLogging && !LoggingActive);
  OperateStopMonitor->setEnabled(anyLogging && LoggingActive);
  SetMonitorPara->setEnabled(AnyDeviceWindow());
}

// The actions check their rules again: a shortcut may come before the next update.
void TFormPelora::OperateStartMonitorExecute() {
  if (AnyPortLogging() && !LoggingActive) LogScheduler->OperateStartMonitorExecute();
}

void TFormPelora::OperateStopMonitorExecute() {
  if (LoggingActive) LogScheduler->OperateStopMonitorExecute();
}

void TFormPelora::SetMonitorParaExecute() {
  const QList<TDeviceWindow *> windows = DeviceWindows();
  if (windows.isEmpty()) return;
  TFormMonitorPara form(windows, LoggingActive, MonDataStartRow, this);
  // Recorded before the modal loop starts, so that RefreshLogTimes can reach the open dialog while
  // logging goes on behind it.
  MonitorPara = &form;
  ShowModal(form);
  UpdateFailureTotals();
}
