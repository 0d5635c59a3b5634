#include "framework/frmDeviceLogic.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/DeviceWindowHooks.h"
#include "framework/PageFrame.h"
#include "framework/UIFrameDeferral.h"
#include "framework/frmDeviceUI.h"
#include "logging/ExcelLogWriter.h"
#include "logging/LogCycle.h"
#include "logging/LogFileNames.h"
#include "logging/TextLogWriter.h"
#include "logging/WaitCursor.h"

#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <utility>

TFormDeviceLogic::TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : QWidget(AOwner), ModelIndex(ModelIndex), UIFrameClass(std::move(UIFrameClass)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EditFocus = new QLineEdit(this);
  EditFocus->setFrame(false);
  EditFocus->setReadOnly(true);
  EditFocus->setBackgroundRole(QPalette::Window);
  EditFocus->move(0, 0);
  EditFocus->installEventFilter(this);
  EditFocus->hide();
  if (TUIFrameDeferral::Active())
    EditFocus->show();
  else
    CreateUIFrame();
}

TFormDeviceLogic::~TFormDeviceLogic() {
  // Windows are detached before they are destroyed; one that is not must not
  // stay listed by its port object.
  if (Port) Port->RemoveDevice(this);
  FreeUIFrame();
}

void TFormDeviceLogic::SetDeviceType(const TDeviceTypeRow &Row) {
  DeviceType = &Row;
  DevTypeIndex = Row.TypeIndex;
  DevTypeName = Row.Name;
}

TLogFacts TFormDeviceLogic::LogFacts() const { return DeviceType ? DeviceType->LogFacts : TLogFacts{}; }

bool TFormDeviceLogic::TakesReplyFrom254() const { return DeviceType && DeviceType->TakesReplyFrom254; }

std::optional<TAddressRegister> TFormDeviceLogic::AddressRegister() const {
  return DeviceType ? DeviceType->AddressRegister : std::nullopt;
}

void TFormDeviceLogic::CreateUIFrame() {
  if (UIFrame || !UIFrameClass) return;
  EditFocus->hide();
  try {
    UIFrame = UIFrameClass(this);
  } catch (...) {
    // The window must stay restorable when its frame could not be built.
    EditFocus->show();
    throw;
  }
  layout()->addWidget(UIFrame);
}

void TFormDeviceLogic::FreeUIFrame() {
  if (!UIFrame) return;
  delete UIFrame;
  UIFrame = nullptr;
  EditFocus->show();
}

void TFormDeviceLogic::EditFocusEnter() { CreateUIFrame(); }

void TFormDeviceLogic::ReactivatePage() {
  if (UIFrame) UIFrame->PageActivated();
}

void TFormDeviceLogic::PollingStateChanged() {
  if (UIFrame) UIFrame->UpdatePageControls();
}

void TFormDeviceLogic::GetPollRequest(QString &Request) { Request.clear(); }

bool TFormDeviceLogic::QueuePageReads() { return Port && Port->IsPolling(); }

bool TFormDeviceLogic::QueueConnectReads() {
  LoggingQueue = ConnectReads() + LoggingQueue;
  return QueuePageReads();
}

void TFormDeviceLogic::ConnectionReopened() { connectReadsDue_ = ConnectReads(); }

bool TFormDeviceLogic::HandOutDueConnectRead(QString &Request, int Kind) {
  if (connectReadsDue_.isEmpty()) return false;
  Request = SubstituteAddress(connectReadsDue_.first(), DevAddr);
  RequestKind = Kind;
  dueConnectRead_ = true;
  HandOut(Request);
  return true;
}

void TFormDeviceLogic::ResetRequests() {
  RequestQueue.clear();
  LoggingQueue.clear();
  connectReadsDue_.clear();
  dueConnectRead_ = false;
  ClockSetRequested = false;
  PasswordEntered = false;
}

void TFormDeviceLogic::OnCoilsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (UIFrame) UIFrame->ShowCoils(StartAddr, Values);
}

void TFormDeviceLogic::OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (UIFrame) UIFrame->ShowDiscreteInputs(StartAddr, Values);
}

void TFormDeviceLogic::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  try {
    DecodeReply(StartAddr, Values);
  } catch (...) {
    if (UIFrame) UIFrame->ShowRegisters(StartAddr, Values);
    throw;
  }
  if (UIFrame) UIFrame->ShowRegisters(StartAddr, Values);
}

void TFormDeviceLogic::OnWriteDone(uint16_t StartAddr, uint16_t Count) {
  FollowAddressWrite(StartAddr);
  if (UIFrame) UIFrame->ShowWriteDone(StartAddr, Count);
}

void TFormDeviceLogic::FollowAddressWrite(uint16_t StartAddr) {
  const std::optional<TAddressRegister> address = AddressRegister();
  if (!address || StartAddr != address->BlockStart) return;
  // The window follows the address the acknowledged write carried (a
  // password change carries none and leaves it where it is).
  AdoptWrittenAddress(*this, LastRequest, address->Register());
  // The meter needs the time to apply a new address or baud rate.
  HoldNextExchange(kAddressChangeHoldMs);
  CaptionRefreshPending = true;
}

void TFormDeviceLogic::OnExceptionResponse(uint8_t FuncCode, int ExceptionCode) {
  if (UIFrame) UIFrame->ShowException(FuncCode, ExceptionCode);
}

void TFormDeviceLogic::OnResponseError(bool NoResponse) {
  RequestFailed = true;
  if (NoResponse) ++NoResponseCount;
  ++ErrorCount;
}

void TFormDeviceLogic::AfterResponse() {
  const bool wasFailing = CommStatus == csFailure;
  const bool dueConnectRead = std::exchange(dueConnectRead_, false);
  const TRetryOutcome outcome =
      ApplyRetryRule(RequestFailed, LastRequest, RequestKind, {RetryCount, CommStatus, LostDataCount, LostCount});
  // A failed cyclic read comes back as a one-shot request; a connect read
  // that is due stays due until it is answered.
  if (outcome == TRetryOutcome::Requeue && !dueConnectRead)
    (RequestKind == rkLogging ? LoggingQueue : RequestQueue).prepend(LastRequest);
  if (dueConnectRead && !RequestFailed) connectReadsDue_.removeFirst();
  // The meter stopped answering: it may come back with other settings.
  if (CommStatus == csFailure && !wasFailing) connectReadsDue_ = ConnectReads();
  if (CaptionRefreshPending) {
    SetCaption(BuildCaption(Caption()));
    CaptionRefreshPending = false;
  }
}

bool TFormDeviceLogic::LoadParameterFile(const QString &) {
  if (UIFrame) UIFrame->ParametersToPage();
  return true;
}

void TFormDeviceLogic::SaveParameterFile(const QString &, bool FromPage) {
  if (FromPage && UIFrame) UIFrame->PageToParameters();
}

void TFormDeviceLogic::SendAllSettings() {
  if (!CurrentSection.isEmpty() && UIFrame) UIFrame->GotoSettingsPage(CurrentSection);
}

void TFormDeviceLogic::WriteSettingsSections(const std::vector<TSettingsSection> &Sections) {
  try {
    for (const TSettingsSection &section : Sections) {
      CurrentSection = section.Name;
      section.Write();
    }
  } catch (...) {
    TFormDeviceLogic::SendAllSettings();
    throw;
  }
}

bool TFormDeviceLogic::StartLoggingCycle() {
  CategoryReceived.fill(false);
  LostCount = 0;
  LoggingCyclePending = true;
  RecordWritten = false;
  const QDateTime now = QDateTime::currentDateTime();
  const QTime time = now.time();
  RecordTime = QDateTime(now.date(), QTime(time.hour(), time.minute(), MonUnitIsSec ? time.second() : 0));
  return true;
}

void TFormDeviceLogic::FinishLoggingCycle() {
  LostCount += int(LoggingQueue.size());
  LoggingQueue.clear();
  LostAtLastLog = LostCount;
  LoggingCyclePending = false;
}

int TFormDeviceLogic::LoggingRequestCount() const { return 0; }

int TFormDeviceLogic::LogIntervalSeconds() const { return LogIntervalSecondsFor(MonIntervalMin, MonUnitIsSec); }

int TFormDeviceLogic::ChosenLogIntervalSeconds() const { return MonUnitIsSec ? MonIntervalMin : MonIntervalMin * 60; }

TDeviceLogOptions TFormDeviceLogic::GetLogOptions() const {
  return {MonEnabled,    LogItems,      MonIntervalMin, MonUnitIsSec, LogFileDurationFlag, MonDays,
          LogFileFormat, LogColumnName, LogFileName,    LogFilePath,  DefaultLogFileName};
}

void TFormDeviceLogic::SetLogOptions(const TDeviceLogOptions &Options) {
  MonEnabled = Options.MonEnabled;
  LogItems = Options.LogItems;
  MonIntervalMin = Options.MonIntervalMin;
  MonUnitIsSec = Options.MonUnitIsSec;
  LogFileDurationFlag = Options.LogFileDurationFlag;
  MonDays = Options.MonDays;
  LogFileFormat = Options.LogFileFormat;
  LogColumnName = Options.LogColumnName;
  LogFileName = Options.LogFileName;
  LogFilePath = Options.LogFilePath;
  DefaultLogFileName = Options.DefaultLogFileName;
}

void TFormDeviceLogic::AdvanceLogTimer(quint32 Tick) {
  ::AdvanceLogTimer(Tick, LogIntervalSeconds(), SecondsElapsed, RecordDue, LastTick);
}

bool TFormDeviceLogic::LogSetEnded(const QDateTime &Now) const {
  return ::LogSetEnded(CurrentRow, LogFileDurationFlag, MonDays, FileStartTime, Now);
}

void TFormDeviceLogic::OpenLogFiles(bool Continue, const TLogSettings &Settings) {
  const TWaitCursor waitCursor;
  FileStartTime = QDateTime::currentDateTime();
  FileDate = LogFileDate(FileStartTime);
  if (LogFileFormat == lfExcel) OpenExcelLogFiles(Continue, Settings);
  else OpenTextLogFiles(Continue, Settings);
}

void TFormDeviceLogic::OpenTextLogFiles(bool Continue, const TLogSettings &Settings) {
  if (!MonEnabled || !Port) return;
  const TLogSetSpec spec{LogFilePath,   LogFileName,    FileDate,       TemplateName, LogFileFormat,
                         EnabledCategories(LogItems), PulseChannels, AnalogChannels, LogColumnName};
  auto writer = std::make_unique<TTextLogWriter>();
  CurrentRow = writer->Open(spec, Continue, Settings);
  LogWriter = std::move(writer);
}

void TFormDeviceLogic::OpenExcelLogFiles(bool Continue, const TLogSettings &Settings) {
  // The workbook of an earlier set is saved and closed first.
  LogWriter.reset();
  if (!MonEnabled || !Port) return;
  const TLogSetSpec spec{LogFilePath,   LogFileName,    FileDate,       TemplateName, LogFileFormat,
                         EnabledCategories(LogItems), PulseChannels, AnalogChannels, LogColumnName};
  auto writer = std::make_unique<TExcelLogWriter>();
  CurrentRow = writer->Open(spec, Continue, Settings);
  LogWriter = std::move(writer);
}

TSumEntry TFormDeviceLogic::SumEntry(int Quantity) const {
  return SumEntryOf(LogFacts(), Quantity, LogItems, LogValues, CategoryReceived);
}

bool TFormDeviceLogic::WriteLogRecord(int Row, const TLogSettings &Settings) {
  if (!AcceptRecordRow(Row, CurrentRow, RecordWritten)) return false;
  if (LogWriter) NoteLogWrite([&] { LogWriter->Write({RecordTime, LogValues, CategoryReceived}, Settings); });
  return true;
}

bool TFormDeviceLogic::WriteLogRecordLater(int Row, const TLogSettings &Settings) {
  if (!AcceptRecordRow(Row, CurrentRow, RecordWritten)) return false;
  if (LogWriter) LogWriter->WriteLater({RecordTime, LogValues, CategoryReceived}, Settings);
  return true;
}

void TFormDeviceLogic::WriteLaterLogRecords() {
  if (LogWriter) NoteLogWrite([&] { LogWriter->WriteLaterRecords(); });
}

void TFormDeviceLogic::NoteLogWrite(const std::function<void()> &Write) {
  try {
    Write();
  } catch (...) {
    LogWriteFailed = true;
    throw;
  }
  LogWriteFailed = false;
}

void TFormDeviceLogic::HandOut(const QString &Request) {
  LastRequest = Request;
  ++SentCount;
  RefreshDeviceRow(this);
}

bool TFormDeviceLogic::NextLoggingRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  dueConnectRead_ = false;
  if (!LoggingQueue.isEmpty()) {
    // A connect read that is due goes in the logging read's place.
    if (HandOutDueConnectRead(Request, rkLogging)) return true;
    Request = SubstituteAddress(LoggingQueue.takeFirst(), DevAddr);
    RequestKind = rkLogging;
    HandOut(Request);
    return true;
  }
  if (LoggingCyclePending) {
    LostAtLastLog = LostCount;
    LoggingCyclePending = false;
    LogRecordMessage(CurrentRow, this);
  }
  return false;
}

void TFormDeviceLogic::NextRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  dueConnectRead_ = false;
  if (HandOutDueConnectRead(Request, rkOneShot)) return;
  if (!RequestQueue.isEmpty()) {
    Request = RequestQueue.takeFirst();
    RequestKind = rkOneShot;
    PollStep = 0;
  } else {
    const int page = UIFrame ? UIFrame->PageIndex() : -1;
    if (page != LastPageIndex) {
      LastPageIndex = page;
      PollStep = 0;
    }
    GetPollRequest(Request);
  }
  Request = SubstituteAddress(Request, DevAddr);
  HandOut(Request);
}

QString TFormDeviceLogic::BuildCaption(const QString &OldCaption) const {
  return BuildCaptionText(DevMemo, Port ? Port->ConnectionName : QString(), Port != nullptr, DevAddr, MonEnabled,
                          ModelMismatch, OldCaption);
}

void TFormDeviceLogic::ResetCounters() {
  SentCount = 0;
  ErrorCount = 0;
  NoResponseCount = 0;
  LostDataCount = 0;
  LostAtLastLog = 0;
}

void TFormDeviceLogic::HoldNextExchange(int ms) {
  if (Port) Port->HoldNextExchange(ms);
}

bool TFormDeviceLogic::event(QEvent *e) {
  if (e->type() == QEvent::ParentChange) WatchSubWindow();
  return QWidget::event(e);
}

bool TFormDeviceLogic::eventFilter(QObject *watched, QEvent *e) {
  if (watched == EditFocus && e->type() == QEvent::FocusIn) RunGuarded([this] { EditFocusEnter(); });
  return QWidget::eventFilter(watched, e);
}

// An MDI child learns that it became active from its sub-window's state. The
// call is queued so the MDI area has finished its own bookkeeping (and told
// the main window which child is active) before the port object asks.
void TFormDeviceLogic::WatchSubWindow() {
  auto *subWindow = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (subWindow == watchedSubWindow_) return;
  if (watchedSubWindow_) disconnect(watchedSubWindow_, nullptr, this, nullptr);
  watchedSubWindow_ = subWindow;
  if (!subWindow) return;
  connect(subWindow, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
            FollowWindowState();
            if ((newState & Qt::WindowActive) && !(oldState & Qt::WindowActive) && OnActivate) OnActivate();
          },
          Qt::QueuedConnection);
}

// The window has a UI frame exactly while it is not minimised: a restored
// window builds a new frame, whose start-up queues the connect reads again.
// The state is read when the queued call runs, so a quick minimise and
// restore ends in the state the window is in.
void TFormDeviceLogic::FollowWindowState() {
  const QWidget *subWindow = parentWidget();
  if (!subWindow) return;
  if (subWindow->isMinimized())
    FreeUIFrame();
  else
    RunGuarded([this] { CreateUIFrame(); });
}
