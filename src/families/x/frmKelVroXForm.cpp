#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroX.h"
#include "framework/AddressAdoption.h"
#include "framework/DeviceType.h"
#include "framework/UIFrameLifecycle.h"
#include "framework/frmDeviceUI.h"

#include <QDateTime>

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, int ModelVariant, TKelVroXFrameClass FrameClass)
    : QWidget(AOwner), ModelVariant(ModelVariant), frameClass_(std::move(FrameClass)) {
  setWindowTitle(SKelVroXDesignCaption);
  resize(764, 459);
  TemplateName = SKelVroXTemplate;
  SizeLogValues();
  frameLifecycle_ = TUIFrameLifecycle::For<QWidget>(
      *this, *this, UIFrame, [this]() -> QWidget * { return frameClass_ ? frameClass_(this) : nullptr; });
  EditFocus = frameLifecycle_->EditFocus;
  frameLifecycle_->Start();
}

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, const TDeviceTypeRow &Type, TKelVroXFrameClass FrameClass)
    : TFormKelVroXForm(AOwner, Type.ModelIndex, std::move(FrameClass)) {
  SetDeviceType(Type);
}

TFormKelVroXForm::~TFormKelVroXForm() {
  // Windows are detached before they are destroyed; one that is not must not
  // stay listed by its port object.
  if (Port) Port->RemoveDevice(this);
  FreeUIFrame();
  delete frameLifecycle_;
}

void TFormKelVroXForm::SetDeviceType(const TDeviceTypeRow &Row) {
  DeviceType = &Row;
  DevTypeIndex = Row.TypeIndex;
  DevTypeName = Row.Name;
}

TLogFacts TFormKelVroXForm::LogFacts() const { return DeviceType ? DeviceType->LogFacts : TLogFacts{}; }

bool TFormKelVroXForm::ConnectionPolling() const { return Port && Port->IsPolling(); }

void TFormKelVroXForm::CreateUIFrame() { frameLifecycle_->CreateUIFrame(); }

void TFormKelVroXForm::FreeUIFrame() { frameLifecycle_->FreeUIFrame(); }

TFormDeviceUI *TFormKelVroXForm::Frame() const { return dynamic_cast<TFormDeviceUI *>(UIFrame); }

void TFormKelVroXForm::PageControlIndexChange() {
  if (TFormDeviceUI *frame = Frame()) frame->PageControlIndexChange();
}

void TFormKelVroXForm::SetExplorerBarVisible(bool Visible) {
  if (TFormDeviceUI *frame = Frame()) frame->SetExplorerBarVisible(Visible);
}

void TFormKelVroXForm::ReactivatePage() {
  if (TFormDeviceUI *frame = Frame()) frame->PageActivated();
}

QString TFormKelVroXForm::FamilyRequest(const QString &Text) const { return QStringLiteral("00") + Text.mid(2); }

bool TFormKelVroXForm::NextLoggingRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  connectReadsDue_.NewTurn();
  if (!LoggingQueue.isEmpty()) {
    // A connect read that is due goes in the logging read's place.
    const QString due = connectReadsDue_.Take();
    Request = PutDeviceAddress(due.isEmpty() ? LoggingQueue.takeFirst() : due, DevAddr);
    RequestKind = rkLogging;
    HandOut(Request);
    return true;
  }
  EndPendingLoggingCycle();
  return false;
}

void TFormKelVroXForm::NextRequest(QString &Request) {
  RequestKind = rkCyclic;
  RequestFailed = false;
  connectReadsDue_.NewTurn();
  if (const QString due = connectReadsDue_.Take(); !due.isEmpty()) {
    RequestKind = rkOneShot;
    Request = PutDeviceAddress(due, DevAddr);
  } else if (!RequestQueue.isEmpty()) {
    const TKelVroXRequest next = RequestQueue.takeFirst();
    RequestKind = rkOneShot;
    PollStep = 0;
    Request = next.SendAsWritten ? next.Text : PutDeviceAddress(next.Text, DevAddr);
  } else if (ClockSetRequested) {
    ClockSetRequested = false;
    RequestKind = rkOneShot;
    Request = PutDeviceAddress(driver_.ClockRequest(QDateTime::currentDateTime()).value_or(QString()), DevAddr);
  } else {
    Request = CyclicRead();
  }
  // Every turn the window is asked counts, also one that sends nothing.
  HandOut(Request);
}

QString TFormKelVroXForm::CyclicRead() {
  if (PageIndex != LastPageIndex) {
    LastPageIndex = PageIndex;
    PollStep = 0;
  }
  const std::optional<QString> read = driver_.PollRequest(PollStep);
  return read ? PutDeviceAddress(*read, DevAddr) : QString();
}

bool TFormKelVroXForm::QueuePageReads() {
  if (!Port || !Port->IsPolling()) return false;
  for (const QString &read : driver_.OpenRequests()) RequestQueue << TKelVroXRequest{read};
  return true;
}

QStringList TFormKelVroXForm::ConnectReads() const { return driver_.ConnectRequests(); }

bool TFormKelVroXForm::QueueConnectReads() {
  LoggingQueue << ConnectReads();
  return QueuePageReads();
}

void TFormKelVroXForm::ConnectionReopened() { connectReadsDue_.Arm(ConnectReads()); }

void TFormKelVroXForm::QueueDemandSync() {
  if (const auto sync = driver_.CommandText(int(TKelVroXCommand::DemandSync))) RequestQueue << *sync;
}

void TFormKelVroXForm::ResetRequests() {
  RequestQueue.clear();
  LoggingQueue.clear();
  connectReadsDue_.Clear();
  ClockSetRequested = false;
  WaveReadsPending = 0;
  TrendReadsPending = 0;
  PasswordEntered = false;
}

void TFormKelVroXForm::ShowFirstReadingsPage() {
  if (auto *frame = dynamic_cast<TFormDeviceUI *>(UIFrame)) frame->ShowFirstReadingsPage();
}

// The UI frame's page controls follow the polling state once the frame is built.
void TFormKelVroXForm::PollingStateChanged() {
  if (auto *frame = dynamic_cast<TFormDeviceUI *>(UIFrame)) frame->UpdatePageControls();
}

void TFormKelVroXForm::OnResponseError(bool NoReply) {
  RequestFailed = true;
  ++ErrorCount;
  if (NoReply) ++NoResponseCount;
}

// Relay and input states are shown by the UI frame; without one they are dropped.
void TFormKelVroXForm::OnCoilsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (TFormDeviceUI *frame = Frame()) frame->ShowCoils(StartAddr, Values);
}

void TFormKelVroXForm::OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (TFormDeviceUI *frame = Frame()) frame->ShowDiscreteInputs(StartAddr, Values);
}

// The family's decoder fills the window's fields from the blocks.
void TFormKelVroXForm::OnWriteDone(uint16_t StartAddr, uint16_t) {
  const std::optional<TAddressRegister> address =
      DeviceType && DeviceType->AddressRegister ? DeviceType->AddressRegister : KelVroXAddressRegister();
  FollowAddressWrite(*this, address, StartAddr, LastRequest);
}

void TFormKelVroXForm::AfterResponse() {
  const int status = CommStatus;
  // A failed cyclic read comes back as a one-shot request and so restarts
  // the rotation of its page; a connect read that is due stays due until it
  // is answered.
  if (connectReadsDue_.RequeueAfterExchange(RequestFailed, LastRequest, RequestKind,
                                            {RetryCount, CommStatus, LostDataCount, LostCount},
                                            [this] { return ConnectReads(); })) {
    if (RequestKind == rkLogging)
      LoggingQueue.prepend(LastRequest);
    else
      RequestQueue.prepend(TKelVroXRequest{LastRequest});
  }
  // A changed status shows in the device list at once, not only when the
  // window next hands out a request (after giving up it may not be asked soon).
  if (CommStatus != status) RefreshDeviceRow(this);
  if (CaptionRefreshPending) {
    SetCaption(BuildCaption(Caption()));
    CaptionRefreshPending = false;
  }
  if (auto *frame = dynamic_cast<TFormKelVroX *>(UIFrame)) frame->CheckLogRetrieval();
}

bool TFormKelVroXForm::StartLoggingCycle() {
  const QStringList reads = driver_.LoggingRequests(LogItems);
  if (reads.isEmpty()) return false;
  LoggingQueue << reads;
  BeginLogRecord();
  LostCount = 0;
  LoggingCyclePending = true;
  ForgetUnflaggedLogValues();
  return true;
}

int TFormKelVroXForm::LoggingRequestCount() const { return int(driver_.LoggingBlocks(LogItems).size()); }

void TFormKelVroXForm::FinishLoggingCycle() {
  LostCount += int(LoggingQueue.size());
  LoggingQueue.clear();
  LostAtLastLog = LostCount;
  LoggingCyclePending = false;
}
