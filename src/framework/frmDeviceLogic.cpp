#include "framework/frmDeviceLogic.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/PageFrame.h"
#include "framework/PasswordGate.h"
#include "platform/Dialogs.h"
#include "framework/UIFrameLifecycle.h"
#include "framework/frmDeviceUI.h"

#include <QTabWidget>
#include <QTreeWidget>


#include <utility>

TFormDeviceLogic::TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : QWidget(AOwner), ModelIndex(ModelIndex), UIFrameClass(std::move(UIFrameClass)) {
  frameLifecycle_ = TUIFrameLifecycle::For<TFormDeviceUI>(*this, *this, UIFrame, [this]() -> TFormDeviceUI * {
    return this->UIFrameClass ? this->UIFrameClass(this) : nullptr;
  });
  EditFocus = frameLifecycle_->EditFocus;
  frameLifecycle_->Start();
}

TFormDeviceLogic::~TFormDeviceLogic() {
  // Windows are detached before they are destroyed; one that is not must not
  // stay listed by its port object.
  if (Port) Port->RemoveDevice(this);
  FreeUIFrame();
  delete frameLifecycle_;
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

void TFormDeviceLogic::CreateUIFrame() { frameLifecycle_->CreateUIFrame(); }

void TFormDeviceLogic::FreeUIFrame() { frameLifecycle_->FreeUIFrame(); }

void TFormDeviceLogic::EditFocusEnter() { CreateUIFrame(); }

void TFormDeviceLogic::ReactivatePage() {
  if (UIFrame) UIFrame->PageActivated();
}

void TFormDeviceLogic::ShowFirstReadingsPage() {
  if (UIFrame) UIFrame->ShowFirstReadingsPage();
}

void TFormDeviceLogic::PageControlIndexChange() {
  if (UIFrame) UIFrame->PageControlIndexChange();
}

void TFormDeviceLogic::SetExplorerBarVisible(bool Visible) {
  if (UIFrame) UIFrame->SetExplorerBarVisible(Visible);
}

bool TFormDeviceLogic::CheckPassword() {
  return PasswordGate(Port, DevicePassword, PasswordEntered, {SPasswordWrong, SCaptionPrompt});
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

void TFormDeviceLogic::ConnectionReopened() { connectReadsDue_.Arm(ConnectReads()); }

bool TFormDeviceLogic::HandOutDueConnectRead(QString &Request, int Kind) {
  const QString due = connectReadsDue_.Take();
  if (due.isEmpty()) return false;
  Request = SubstituteAddress(due, DevAddr);
  RequestKind = Kind;
  HandOut(Request);
  return true;
}

void TFormDeviceLogic::ResetRequests() {
  RequestQueue.clear();
  LoggingQueue.clear();
  connectReadsDue_.Clear();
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
  FollowAddressWrite(*this, AddressRegister(), StartAddr, LastRequest);
  if (UIFrame) UIFrame->ShowWriteDone(StartAddr, Count);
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
  const int status = CommStatus;
  // A failed cyclic read comes back as a one-shot request; a connect read
  // that is due stays due until it is answered.
  if (connectReadsDue_.RequeueAfterExchange(RequestFailed, LastRequest, RequestKind,
                                            {RetryCount, CommStatus, LostDataCount, LostCount},
                                            [this] { return ConnectReads(); }))
    (RequestKind == rkLogging ? LoggingQueue : RequestQueue).prepend(LastRequest);
  // A changed status shows in the device list at once, not only when the
  // window next hands out a request (after giving up it may not be asked soon).
  if (CommStatus != status) RefreshDeviceRow(this);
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

TSettingsSend TFormDeviceLogic::SendAllSettings() {
  if (!CurrentSection.isEmpty() && UIFrame) UIFrame->GotoSettingsPage(CurrentSection);
  return {};
}

TSettingsSend TFormDeviceLogic::CheckSettingsSections(const std::vector<TSettingsSection> &Sections) {
  return ::CheckSettingsSections(Sections, CurrentSection, [this](const QString &) { TFormDeviceLogic::SendAllSettings(); });
}

TSettingsSend TFormDeviceLogic::WriteSettingsSections(const std::vector<TSettingsSection> &Sections) {
  return ::WriteSettingsSections(Sections, CurrentSection, [this](const QString &) { TFormDeviceLogic::SendAllSettings(); });
}

bool TFormDeviceLogic::StartLoggingCycle() {
  BeginLogRecord();
  LostCount = 0;
  LoggingCyclePending = true;
  return true;
}

void TFormDeviceLogic::FinishLoggingCycle() {
  LostCount += int(LoggingQueue.size());
  LoggingQueue.clear();
  LostAtLastLog = LostCount;
  LoggingCyclePending = false;
}

int TFormDeviceLogic::LoggingRequestCount() const { return 0; }

int TFormDeviceLogic::LogIntervalSeconds() const { return LoggedIntervalSeconds(); }

int TFormDeviceLogic::ChosenLogIntervalSeconds() const { return ChosenIntervalSeconds(); }

bool TFormDeviceLogic::NextLoggingRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  connectReadsDue_.NewTurn();
  if (!LoggingQueue.isEmpty()) {
    // A connect read that is due goes in the logging read's place.
    if (HandOutDueConnectRead(Request, rkLogging)) return true;
    Request = SubstituteAddress(LoggingQueue.takeFirst(), DevAddr);
    RequestKind = rkLogging;
    HandOut(Request);
    return true;
  }
  EndPendingLoggingCycle();
  return false;
}

void TFormDeviceLogic::NextRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  connectReadsDue_.NewTurn();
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

bool TFormDeviceLogic::ConnectionPolling() const { return Port && Port->IsPolling(); }
