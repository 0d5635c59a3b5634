#pragma once
// The half of a device window that both kinds of window share (the
// framework's TFormDeviceLogic and the -X family's own window): the port
// object's two request turns, the retry rule's requeue after each exchange
// with the connect reads due after a Failure or a reopened connection, the
// logging cycle's bookkeeping, the type row and its facts, and the UI frame's
// life and the shell's and port's calls that go on to the frame.
//
// W is the window: it derives from TDeviceWindowBase<W> (after QWidget),
// which holds the state both kinds share (TDeviceWindowState, through
// TDeviceWindowFields: its one-shot request queue among it); W keeps what
// differs in type under the same names (UIFrame, UIFrameClass). Where a kind does its own thing it hides one of these names:
//   PollPage()               the page whose cyclic reads the turn follows
//                            (here the frame's page on show, -1 without one);
//   ConnectReadsAfterLoggingReads  where QueueConnectReads puts them;
//   AddressRegister() (no default).
// The request turns are final, and what they ask for is private virtual
// operations whose only overriders are the driver's (TDriverWindow, final
// there, from the family's declaration): the cyclic and connect reads, the
// turn a request takes before the cyclic read (the -X clock write) and a
// request as it goes out to the device (the framework's SubstituteAddress;
// the -X window puts its own address into every request but one sent as
// written). So no family window hands out a request text of its own.
// The member definitions are in DeviceWindowBaseImpl.h, instantiated once
// for each kind of window in its own .cpp file.
#include "comm/DeviceWindow.h"
#include "framework/AddressAdoption.h"
#include "framework/ConnectReadsDue.h"
#include "framework/DeviceLogging.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowFields.h"
#include "framework/DeviceWindowShell.h"
#include "framework/RefusedWriteReport.h"
#include "framework/SettingsSections.h"
#include "framework/UIFrameOwner.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

class TFormDeviceUI;
class TUIFrameLifecycle;
struct TDeviceTypeRow;

template <class W>
class TDeviceWindowBase : public TDeviceWindowFields<W>,
                          public TDeviceLogging,
                          public TDeviceWindowShell,
                          public TUIFrameOwner {
public:
  // The port object's turns. A connect read that is due goes out first, in
  // the place of the request the window would send. The request turn then
  // hands out the window's one-shot requests (the rotation of the page on
  // show restarts after them), the turn the window takes before its cyclic
  // read, then the cyclic read of its page. Every turn counts as sent, also
  // one that sends nothing.
  bool NextLoggingRequest(QString &Request) final;
  void NextRequest(QString &Request) final;
  // After an exchange: the retry rule (a failed read comes back at the head
  // of its queue, a failed cyclic read as a one-shot request), the write's
  // outcome followed (FollowWrite), the status shown in the device list at
  // once, and the caption refreshed when asked. A connect read that is due
  // goes before every other request, so when one fails the writes waiting
  // cannot go out: they are reported as not sent and dropped, rather than
  // held through an outage and sent unannounced when the meter is back.
  void AfterResponse() override;
  void OnResponseError(bool NoResponse) override;
  // A write the meter refused with an exception reply (RefusedWriteReport.h):
  // counted as an error and as lost data, what depends on it dropped from
  // the one-shot queue (its own writes still waiting; within Import and
  // Update, the sections after it), and the user told once the reply has
  // been handled. An exception reply to a read, or exception 05
  // (acknowledge), is an answered exchange that shows nothing.
  void OnExceptionResponse(uint8_t FuncCode, int ExceptionCode) override;
  // The family's meters refuse a write of values beyond their limits with
  // exception 04, which the report says first (the declaration's ReportsOverLimit).
  virtual bool ReportsOverLimit() const { return false; }
  // Relay and input states go to the frame; without one they are dropped.
  void OnCoilsResponse(uint16_t StartAddr, const QVector<bool> &Values) override;
  void OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) override;
  // An acknowledged write to the meter's address register moves the window
  // with it (FollowAddressWrite), then the frame is told.
  void OnWriteDone(uint16_t StartAddr, uint16_t Count) override;

  // Puts ConnectReads at the head of LoggingQueue (or after the reads there,
  // ConnectReadsAfterLoggingReads), then queues the page reads.
  bool QueueConnectReads() override;
  // Whether the connection polls: the driver's window (TDriverWindow) then
  // queues the opening reads of the page on show.
  bool QueuePageReads() override;
  // The connection was opened again (the meter may have restarted meanwhile):
  // every connect read is due.
  void ConnectionReopened() override;
  // Polling stopped: nothing queued goes out later (the writes among it are
  // reported as not sent), and the password is asked again.
  void ResetRequests() override;
  void PollingStateChanged() override;

  // A logging cycle: a new record, nothing lost yet; the window queues its
  // reads first (StartLoggingCycleWith). The reads still queued at the finish are lost.
  bool StartLoggingCycle() override;
  void FinishLoggingCycle() override;
  bool IsLoggingCyclePending() const override;
  int LogIntervalSeconds() const override;
  int ChosenLogIntervalSeconds() const override;
  TLogDevice *LogDevice() override { return this; }
  TLogFacts LogFacts() const override;

  // TDeviceWindowShell: the type row, and the commands that go on to the frame.
  TDeviceWindowShell *Shell() override { return this; }
  void SetDeviceType(const TDeviceTypeRow &Row) override;
  void SetDevTypeIndex(int Index) override;
  void SetDevTypeName(const QString &Name) override;
  void ShowFirstReadingsPage() override;
  void PageControlIndexChange() override;
  void SetExplorerBarVisible(bool Visible) override;
  // Lets the page on show adapt again (after identification changed what it shows).
  void ReactivatePage() override;

  // TUIFrameOwner.
  QWidget *FrameParent() override;
  const TFormPModbus *ConnectionPort() const override;
  bool ConnectionPolling() const override;
  // The one place every write a user asked for passes the password gate
  // (W's CheckPassword: the kind's texts and password) and its own
  // question (AskWritePrompts); for the frame's pages, the driver's writers
  // and the shell's write-all alike. A window deleted while its question
  // was open asks nothing more.
  bool AskWriteGate(const TWriteQuestion &Question) override;

  // The UI frame's life (TUIFrameLifecycle): it exists while the window is not minimised.
  void CreateUIFrame();
  void FreeUIFrame() override;
  // The UI frame as the frame base; nullptr while there is none.
  TFormDeviceUI *Frame() const;

  // The default rule a kind may hide (see the head of this file).
  int PollPage() const;
  // The connect reads go after the logging reads already queued (the -X
  // window) instead of at their head.
  static constexpr bool ConnectReadsAfterLoggingReads = false;

protected:
  // The window's constructor, once its fields are set: the frame's
  // lifecycle, and the frame built (unless building is deferred).
  void StartUIFrame();
  // The window's destructor, while its own fields still exist: off its port
  // object's list (a window not detached must not stay listed), the frame freed.
  void CloseDeviceWindow();
  // A set is opened only for a window attached to a connection.
  bool LogAttached() const override;
  // The shared write-all (SettingsSections.h) of Sections planned with the
  // window's CurrentSection: a section refused opens its settings page on
  // the frame.
  TSettingsPlanned PlanSettingsSections(const std::vector<TSettingsSection> &Sections);

private:
  // The two kinds of window are the only ones built on this base: the
  // framework's, itself built only under a family's driver, and a window
  // that holds its driver (the -X window, TDriverWindow). A window of its
  // own making would override the request turns' reads.
  friend class TFormDeviceLogic;
  template <class, class, class> friend class TDriverWindow;
  TDeviceWindowBase() = default;

  // The request turns' reads: the cyclic read of the page on show at
  // PollStep ("" for none), and the identification and settings reads that
  // hold the blocks the values are scaled by (ratios, wiring), read when
  // polling starts and again before any other request when the window comes
  // back from Failure or its connection was opened again, so no value is
  // shown or logged with the scaling of a meter that has since changed.
  // Overridden only by the window's driver (TDriverWindow, final there),
  // from its family's declaration.
  virtual void GetPollRequest(QString &Request) { Request.clear(); }
  virtual QStringList ConnectReads() const { return {}; }
  // A request that takes the cyclic read's turn before it (none here).
  virtual bool TakeClockTurn([[maybe_unused]] QString &Request) { return false; }
  // A request as it goes out to the device: the meter's address put into
  // it (SubstituteAddress); a queued one alike (the address bytes 0 and 248
  // to 255 stay as written whatever it says).
  virtual QString ToDevice(const QString &Text) const;
  virtual QString ToDevice(const TFamilyRequestText &Request) const;

  // The logging's daily clock setting (TLogDevice::RequestClockSet): the
  // next poll turn writes the PC's time.
  void RequestClockSet() override;
  // A logging cycle of Reads, queued on the logging queue; none (false) when
  // there are no reads. The driver's logging cycle (TDriverWindow) starts
  // one with its declaration's reads, so a family window cannot put reads
  // of its own there.
  template <class, class, class> friend class TDriverWindow;
  bool StartLoggingCycleWith(const QStringList &Reads);

  W &Self() { return static_cast<W &>(*this); }
  const W &Self() const { return static_cast<const W &>(*this); }
  // After an exchange of a write that the retry rule does not send again:
  // acknowledged, it counts as stored for its origin (what a later failure
  // of the same write reports) and, the last of a write-all, the write-all's
  // sequel runs; with no reply or a reply that does not acknowledge it
  // (after the tries the retry rule allows), its outcome is unknown, which
  // is reported and ends what depends on it as a refusal does. A refusal
  // was reported as its reply came (OnExceptionResponse).
  void FollowWrite();
  // The settings page of Name shown on the frame (the write-all's refused section).
  void OpenSettingsPage(const QString &Name);
  // Every write still waiting in the one-shot queue can no longer go out
  // (Cause): each is dropped with what depends on it, its write-all ends,
  // and the user is told once what was not sent.
  void DropWaitingWrites(TNotSentCause Cause);

  TUIFrameLifecycle *frameLifecycle_ = nullptr;
  // Connect reads that must be answered before the window's other requests go out.
  TConnectReadsDue connectReadsDue_;
};
