/*
 * Carries a window's exchanges from choosing a request to judging its result. A turn
 * (NextLoggingRequest or NextRequest) clears the flags of the last exchange, picks a text and
 * hands it out; the response handlers then set flags and counters, and AfterResponse reads them
 * with LastRequest and LastOrigin to requeue, follow or drop. These fields therefore have to stay
 * untouched between a turn and its AfterResponse. StartUIFrame must run before the frame can be
 * created or freed, because frameLifecycle_ is null until then. Calls meant for the frame do
 * nothing while there is none.
 */
#pragma once
// The member definitions of TDeviceWindowBase<W>, included only by the .cpp
// file of each kind of window, which instantiates the base for its window
// (template class TDeviceWindowBase<W>;).
#include "framework/DeviceWindowBase.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/LogSelection.h"
#include "framework/RefusedWriteReport.h"
#include "framework/UIFrameLifecycle.h"
#include "framework/frmDeviceUI.h"

#include <QPointer>

#include <type_traits>

namespace DeviceWindowBaseDetail {
// A request of the window is about to go out: how the last one ended is forgotten.
inline void ForgetLastExchange(TDeviceWindowState &w) {
  // OnResponseError raises RequestFailed and OnExceptionResponse raises RequestRefused, but
  // neither lowers its flag again. One left standing would make the next answered exchange count
  // as failed or refused.
  w.RequestKind = rkCyclic;
  w.RequestFailed = false;
  w.NoReply = false;
  w.RequestRefused = false;
}

// The write-all of Origin ends: nothing more is said of it.
inline void EndWriteAll(const TWriteOriginRef &Origin) {
  if (Origin && Origin->WriteAll) Origin->WriteAll->Over = true;
}

// The log Origin selected is held and its retrieval stopped (LogSelection.h).
inline void HoldSelectedLog(const TWriteOriginRef &Origin) {
  if (Origin && Origin->Selection) Origin->Selection->Fail();
}
} // namespace DeviceWindowBaseDetail

template <class W> bool TDeviceWindowBase<W>::NextLoggingRequest(QString &Request) {
  W &w = Self();
  DeviceWindowBaseDetail::ForgetLastExchange(w);
  w.LastOrigin.reset();
  connectReadsDue_.NewTurn();
  // Tested before Take(), so a connect read that is due while no logging read waits is left for
  // NextRequest.
  if (w.LoggingQueue.isEmpty()) {
    this->EndPendingLoggingCycle();
    return false;
  }
  // A connect read that is due goes in the logging read's place.
  const QString due = connectReadsDue_.Take();
  // takeFirst() runs only when nothing is due; a logging read that gives up its place stays at the
  // head for a later turn.
  Request = ToDevice(due.isEmpty() ? w.LoggingQueue.takeFirst() : due);
  // Set for a due connect read sent here too, so AfterResponse returns it to the logging queue if
  // it has to be repeated.
  w.RequestKind = rkLogging;
  this->HandOut(Request);
  return true;
}

template <class W> void TDeviceWindowBase<W>::NextRequest(QString &Request) {
  W &w = Self();
  DeviceWindowBaseDetail::ForgetLastExchange(w);
  w.LastOrigin.reset();
  connectReadsDue_.NewTurn();
  if (const QString due = connectReadsDue_.Take(); !due.isEmpty()) {
    w.RequestKind = rkOneShot;
    Request = ToDevice(due);
  } else if (w.RequestsPending()) {
    w.RequestKind = rkOneShot;
    w.PollStep = 0;
    const TFamilyRequestText next = w.TakeRequest();
    // Kept for FollowWrite and OnExceptionResponse, which need to know whose write was answered.
    // The other branches leave it reset.
    w.LastOrigin = next.Origin;
    Request = ToDevice(next);
  } else {
    if (!TakeClockTurn(Request)) {
      // PollStep counts within one page's reads, so a change of page restarts it; otherwise the
      // new page would begin at the old page's step.
      if (const int page = w.PollPage(); page != w.LastPageIndex) {
        w.LastPageIndex = page;
        w.PollStep = 0;
      }
      GetPollRequest(Request);
    }
    // Shared by the clock turn and the cyclic read. The text may be empty when the page has
    // nothing to read; it is handed out all the same.
    Request = ToDevice(Request);
  }
  this->HandOut(Request);
}

template <class W> void TDeviceWindowBase<W>::AfterResponse() {
  W &w = Self();
  // Both values are noted before RequeueAfterExchange, which gets CommStatus by reference and
  // works on connectReadsDue_ itself.
  const int status = w.CommStatus;
  const bool dueReadFailed = w.RequestFailed && connectReadsDue_.InFlight();
  // A connect read that is due stays due until it is answered.
  if (connectReadsDue_.RequeueAfterExchange(w.RequestFailed, w.LastRequest, w.RequestKind,
                                            {w.RetryCount, w.CommStatus, w.LostDataCount, w.LostCount},
                                            [this] { return ConnectReads(); })) {
    if (w.RequestKind == rkLogging)
      w.LoggingQueue.prepend(w.LastRequest);
    else
      w.RequeueRequest(w.LastRequest);
  } else if (IsWriteRequest(w.LastRequest)) {
    // Reached only when nothing was requeued, so a write that still has tries left is not judged
    // yet.
    FollowWrite();
  }
  if (dueReadFailed) DropWaitingWrites(TNotSentCause::NoReply);
  // A changed status shows in the device list at once, not only when the
  // window next hands out a request (after giving up it may not be asked soon).
  if (w.CommStatus != status) RefreshDeviceRow(&w);
  if (w.CaptionRefreshPending) {
    this->SetCaption(this->BuildCaption(this->Caption()));
    w.CaptionRefreshPending = false;
  }
}

template <class W> void TDeviceWindowBase<W>::FollowWrite() {
  W &w = Self();
  // OnExceptionResponse has already reported and dropped; going on would record the refused write
  // as stored, since RequestFailed is false for it.
  if (w.RequestRefused) return;
  // A copy, so the steps below keep the same origin even if LastOrigin is reset meanwhile.
  const TWriteOriginRef origin = w.LastOrigin;
  if (!w.RequestFailed) {
    if (!origin) return;
    origin->Progress->Stored << WrittenRegister(w.LastRequest);
    if (TWriteAllSections *all = origin->WriteAll.get()) {
      // Lowered before the check, so that the last write of a write-all already counts as
      // acknowledged there.
      --all->Unacknowledged;
      CompleteWriteAllIfStored(w.WindowObject(), *all);
    }
    return;
  }
  // Dropped before reporting, because the report lists what will not be sent.
  const TDroppedAfterRefusal dropped = w.DropAfterRefusal();
  bool ok = false;
  // The text is hexadecimal: "10" gives 16.
  const uint8_t function = uint8_t(RequestFunctionText(w.LastRequest).toUInt(&ok, 16));
  // No exception reply came, hence code 0 and no remark about exceeded limits.
  ReportRefusedWrite(&w,
                     {origin, w.LastRequest, function, 0, dropped.NotSent,
                      w.NoReply ? TWriteFailure::NoReply : TWriteFailure::NotAcknowledged, dropped.OwnWrites},
                     false);
  DeviceWindowBaseDetail::EndWriteAll(origin);
  DeviceWindowBaseDetail::HoldSelectedLog(origin);
}

template <class W> void TDeviceWindowBase<W>::DropWaitingWrites(TNotSentCause Cause) {
  W &w = Self();
  QList<TRefusedWrite> unsent;
  for (const TUnsentWrite &write : w.DropUnsentWrites()) {
    // A log's selection queued at Disconnect goes with its read, which the
    // stop ends anyway (its page comes back idle): no write of the user's.
    const bool selection = write.Origin && write.Origin->Selection;
    // Skipped ahead of the two calls below, so at Disconnect a selection is neither reported nor
    // held. After a missing reply it is both.
    if (selection && Cause == TNotSentCause::Disconnected) continue;
    const auto function = uint8_t(RequestFunctionText(write.Request).toUInt(nullptr, 16));
    unsent << TRefusedWrite{write.Origin,          write.Request,           function, 0, write.Dropped.NotSent,
                            TWriteFailure::NotSent, write.Dropped.OwnWrites, Cause};
    DeviceWindowBaseDetail::EndWriteAll(write.Origin);
    DeviceWindowBaseDetail::HoldSelectedLog(write.Origin);
  }
  // One call after the loop gathers everything into a single message. The list may be empty.
  ReportUnsentWrites(&w, unsent);
}

// Only records the failure; whether the request is repeated is decided in AfterResponse.
template <class W> void TDeviceWindowBase<W>::OnResponseError(bool NoResponse) {
  W &w = Self();
  w.RequestFailed = true;
  w.NoReply = NoResponse;
  // A missing reply counts twice, here and in ErrorCount, so NoResponseCount is a part of the
  // errors and not an addition to them.
  if (NoResponse) ++w.NoResponseCount;
  ++w.ErrorCount;
}

template <class W> void TDeviceWindowBase<W>::OnExceptionResponse(uint8_t FuncCode, int ExceptionCode) {
  W &w = Self();
  // Leaves RequestRefused false, so the exchange goes on as an answered one.
  if (!IsRefusedWrite(FuncCode, ExceptionCode)) return;
  // An error the meter answered: the line works (the status stays Normal),
  // and the write's values are lost as a failed write's are.
  ++w.ErrorCount;
  ++w.LostDataCount;
  // RequestFailed stays false: the retry rule sees an answered request and does not repeat it,
  // while this flag stops FollowWrite from recording it as stored.
  w.RequestRefused = true;
  const TDroppedAfterRefusal dropped = w.DropAfterRefusal();
  ReportRefusedWrite(&w,
                     {w.LastOrigin, w.LastRequest, FuncCode, ExceptionCode, dropped.NotSent, TWriteFailure::Refused,
                      dropped.OwnWrites},
                     ReportsOverLimit());
  DeviceWindowBaseDetail::EndWriteAll(w.LastOrigin);
  DeviceWindowBaseDetail::HoldSelectedLog(w.LastOrigin);
}

template <class W> void TDeviceWindowBase<W>::OnCoilsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (TFormDeviceUI *frame = Frame()) frame->ShowCoils(StartAddr, Values);
}

template <class W> void TDeviceWindowBase<W>::OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) {
  if (TFormDeviceUI *frame = Frame()) frame->ShowDiscreteInputs(StartAddr, Values);
}

template <class W> void TDeviceWindowBase<W>::OnWriteDone(uint16_t StartAddr, uint16_t Count) {
  W &w = Self();
  FollowAddressWrite(w, w.AddressRegister(), StartAddr, w.LastRequest);
  if (TFormDeviceUI *frame = Frame()) frame->ShowWriteDone(StartAddr, Count);
}

template <class W> bool TDeviceWindowBase<W>::QueueConnectReads() {
  W &w = Self();
  // Asks W, not this base, so a window's own constant takes effect. With L1 queued and reads C1
  // and C2, the queue becomes L1, C1, C2 when it is true and C1, C2, L1 when it is false.
  if constexpr (W::ConnectReadsAfterLoggingReads) w.LoggingQueue << ConnectReads();
  else w.LoggingQueue = ConnectReads() + w.LoggingQueue;
  return w.QueuePageReads();
}

template <class W> bool TDeviceWindowBase<W>::QueuePageReads() { return ConnectionPolling(); }

template <class W> bool TDeviceWindowBase<W>::AskWriteGate(const TWriteQuestion &Question) {
  const QPointer<QObject> alive(this->WindowObject());
  // The pointer turns null when the window is deleted, and the test comes first so that
  // CheckPassword is not called on a window that is gone.
  return AskWritePrompts([this, &alive] { return alive && Self().CheckPassword(); }, Question);
}

// Sends nothing itself; the following turns fetch the reads through Take().
template <class W> void TDeviceWindowBase<W>::ConnectionReopened() { connectReadsDue_.Arm(ConnectReads()); }

template <class W> void TDeviceWindowBase<W>::ResetRequests() {
  W &w = Self();
  // Must come before ClearRequests, which would otherwise discard the waiting writes without a
  // report.
  DropWaitingWrites(TNotSentCause::Disconnected);
  w.ClearRequests();
  w.LoggingQueue.clear();
  connectReadsDue_.Clear();
  w.ClockSetRequested = false;
  w.PasswordEntered = false;
}

// The frame's page controls follow the polling state once the frame is built.
template <class W> void TDeviceWindowBase<W>::PollingStateChanged() {
  if (TFormDeviceUI *frame = Frame()) frame->UpdatePageControls();
}

template <class W> bool TDeviceWindowBase<W>::StartLoggingCycle() {
  W &w = Self();
  BeginLogRecord();
  w.LostCount = 0;
  w.LoggingCyclePending = true;
  return true;
}

template <class W> bool TDeviceWindowBase<W>::StartLoggingCycleWith(const QStringList &Reads) {
  // Leaves before BeginLogRecord, so a cycle without reads starts no record.
  if (Reads.isEmpty()) return false;
  Self().LoggingQueue << Reads;
  // The qualified name bypasses the virtual call. The driver's own logging cycle comes through
  // here, and a virtual call would lead back into it.
  return TDeviceWindowBase::StartLoggingCycle();
}

template <class W> void TDeviceWindowBase<W>::FinishLoggingCycle() {
  W &w = Self();
  // Added to the reads the retry rule gave up: 2 dropped and 3 still queued make 5. The size has
  // to be taken before the queue is cleared.
  w.LostCount += int(w.LoggingQueue.size());
  w.LoggingQueue.clear();
  // Keeps the result readable after the next StartLoggingCycle sets LostCount to 0.
  w.LostAtLastLog = w.LostCount;
  w.LoggingCyclePending = false;
}

template <class W> bool TDeviceWindowBase<W>::IsLoggingCyclePending() const { return Self().LoggingCyclePending; }

template <class W> int TDeviceWindowBase<W>::LogIntervalSeconds() const { return LoggedIntervalSeconds(); }

template <class W> int TDeviceWindowBase<W>::ChosenLogIntervalSeconds() const { return ChosenIntervalSeconds(); }

template <class W> TLogFacts TDeviceWindowBase<W>::LogFacts() const {
  const TDeviceTypeRow *type = Self().DeviceType;
  // Without a type row the facts are default ones.
  return type ? type->LogFacts : TLogFacts{};
}

template <class W> void TDeviceWindowBase<W>::RequestClockSet() { Self().ClockSetRequested = true; }

template <class W> void TDeviceWindowBase<W>::SetDeviceType(const TDeviceTypeRow &Row) {
  W &w = Self();
  // Only the address is kept, so the row must outlive the window or its next SetDeviceType.
  w.DeviceType = &Row;
  w.DevTypeIndex = Row.TypeIndex;
  w.DevTypeName = Row.Name;
}

// Changes the index alone; DeviceType, and with it LogFacts, still refers to the row set before.
template <class W> void TDeviceWindowBase<W>::SetDevTypeIndex(int Index) { Self().DevTypeIndex = Index; }

template <class W> void TDeviceWindowBase<W>::SetDevTypeName(const QString &Name) { Self().DevTypeName = Name; }

template <class W> void TDeviceWindowBase<W>::ShowFirstReadingsPage() {
  if (TFormDeviceUI *frame = Frame()) frame->ShowFirstReadingsPage();
}

template <class W> void TDeviceWindowBase<W>::PageControlIndexChange() {
  if (TFormDeviceUI *frame = Frame()) frame->PageControlIndexChange();
}

template <class W> void TDeviceWindowBase<W>::SetExplorerBarVisible(bool Visible) {
  if (TFormDeviceUI *frame = Frame()) frame->SetExplorerBarVisible(Visible);
}

template <class W> void TDeviceWindowBase<W>::ReactivatePage() {
  if (TFormDeviceUI *frame = Frame()) frame->PageActivated();
}

template <class W> QWidget *TDeviceWindowBase<W>::FrameParent() { return &Self(); }

template <class W> const TFormPModbus *TDeviceWindowBase<W>::ConnectionPort() const { return Self().Port; }

template <class W> bool TDeviceWindowBase<W>::ConnectionPolling() const {
  const W &w = Self();
  // A window without a port counts as not polling.
  return w.Port && w.Port->IsPolling();
}

template <class W> void TDeviceWindowBase<W>::CreateUIFrame() { frameLifecycle_->CreateUIFrame(); }

template <class W> void TDeviceWindowBase<W>::FreeUIFrame() { frameLifecycle_->FreeUIFrame(); }

template <class W> TFormDeviceUI *TDeviceWindowBase<W>::Frame() const {
  // Gives nullptr both for no frame and for an object that is not a TFormDeviceUI, so callers need
  // a single test.
  return dynamic_cast<TFormDeviceUI *>(Self().UIFrame);
}

template <class W> QString TDeviceWindowBase<W>::ToDevice(const TFamilyRequestText &Request) const {
  return SubstituteAddress(Request.Text, Self().DevAddr);
}

template <class W> QString TDeviceWindowBase<W>::ToDevice(const QString &Text) const {
  return SubstituteAddress(Text, Self().DevAddr);
}

template <class W> int TDeviceWindowBase<W>::PollPage() const {
  const TFormDeviceUI *frame = Frame();
  // Since -1 differs from a real page index, NextRequest restarts the rotation when the frame goes
  // and again when it returns.
  return frame ? frame->PageIndex() : -1;
}

template <class W> void TDeviceWindowBase<W>::StartUIFrame() {
  W &w = Self();
  using TFrame = std::remove_pointer_t<decltype(w.UIFrame)>;
  // The builder holds w by reference, which is why CloseDeviceWindow deletes the lifecycle while
  // the window's fields still exist. It returns nullptr when no UIFrameClass is set.
  frameLifecycle_ = TUIFrameLifecycle::For<TFrame>(
      w, w, w.UIFrame, [&w]() -> TFrame * { return w.UIFrameClass ? w.UIFrameClass(&w) : nullptr; });
  // Copied before Start(), which may already build the frame.
  w.EditFocus = frameLifecycle_->EditFocus;
  frameLifecycle_->Start();
}

template <class W> void TDeviceWindowBase<W>::CloseDeviceWindow() {
  W &w = Self();
  // Off the port's list first, so that it is no longer listed while being taken apart.
  if (w.Port) w.Port->RemoveDevice(&w);
  FreeUIFrame();
  // Comes after FreeUIFrame, which works through this object.
  delete frameLifecycle_;
  frameLifecycle_ = nullptr;
}

template <class W> bool TDeviceWindowBase<W>::LogAttached() const { return Self().Port != nullptr; }

template <class W>
TSettingsPlanned TDeviceWindowBase<W>::PlanSettingsSections(const std::vector<TSettingsSection> &Sections) {
  // The leading :: selects the free function; the bare name would find this member. The callback
  // uses this window, so it must not be called after the window is gone.
  return ::PlanSettingsSections(Sections, Self().CurrentSection,
                                [this](const QString &Name) { OpenSettingsPage(Name); });
}

template <class W> void TDeviceWindowBase<W>::OpenSettingsPage(const QString &Name) {
  if (TFormDeviceUI *frame = Frame()) frame->GotoSettingsPage(Name);
}
