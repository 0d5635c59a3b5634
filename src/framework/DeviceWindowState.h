#pragma once
// The state every device window keeps, whatever its kind (the framework's
// TFormDeviceLogic and the -X family's own window): its identity and type
// row, its port and request bookkeeping, the retry rule's marks, the
// communication counters and the caption marks. Held once here, so the
// shared half of a window (TDeviceWindowFields, TDeviceWindowBase) reads
// one object instead of fields matched by name in each kind.
#include "comm/DeviceWindow.h"
#include "framework/DeviceRequestRules.h"
#include "framework/RequestText.h"
#include "framework/WriteOrigin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class QLineEdit;
class TFormPModbus;
struct TDeviceTypeRow;
template <typename TBlock> struct TCoilSwitch;

class TDeviceWindowState {
public:
  // Identity: the registry's type (its index, name and row; the row is
  // null for a window built without one), the meter's address and the
  // user's description of it.
  int DevTypeIndex = 0;
  QString DevTypeName;
  const TDeviceTypeRow *DeviceType = nullptr;
  uint8_t DevAddr = 0;
  QString DevMemo;
  // The connection the window is on (null when on none).
  TFormPModbus *Port = nullptr;
  // The meter answered as another model than the window's.
  bool ModelMismatch = false;
  // The caption is rebuilt after the next exchange.
  bool CaptionRefreshPending = false;

  // The kind of the last request handed out (rkCyclic, rkOneShot,
  // rkLogging), the page it was read for and the cyclic rotation's step.
  int RequestKind = rkCyclic;
  int LastPageIndex = 0;
  int PollStep = 0;
  // The retry rule: the last request failed, and how often in a row.
  bool RequestFailed = false;
  int RetryCount = 0;
  // How the last request failed: no reply came at all; the meter refused it
  // (a write answered with an exception reply).
  bool NoReply = false;
  bool RequestRefused = false;

  // What the device list shows: the status and the exchange counters.
  int CommStatus = csUnknown;
  int SentCount = 0;
  int ErrorCount = 0;
  int NoResponseCount = 0;
  int LostDataCount = 0;
  // Logging reads lost: in all, and at the last record written.
  int LostCount = 0;
  int LostAtLastLog = 0;
  // A logging cycle's reads are out; its record is written when they are in.
  bool LoggingCyclePending = false;

  // On a network connection the meter's password was entered for this connection.
  bool PasswordEntered = false;
  // The settings page of the section being written by the write-all.
  QString CurrentSection;
  // Shown only while the UI frame is freed; its focus (the window was
  // restored) brings the frame back.
  QLineEdit *EditFocus = nullptr;

  // ---- The one-shot requests --------------------------------------------------
  // Whether one-shot requests wait for the window's request turns.
  bool RequestsPending() const { return !requestQueue_.isEmpty(); }

private:
  // The queues are the window's own: a one-shot request reaches its queue
  // only through the window's driver (commands, section writes, presets,
  // the clock, the password, read plans: TDriverWindow), a relay's switch
  // (SwitchCoil) and the shared bases' page reads, retry rule and clearing;
  // a logging read only as the bases start a logging cycle with the
  // driver's reads (TDeviceWindowBase::StartLoggingCycleWith), queue the
  // connect reads or put a failed one back; the clock write only as the
  // driver's clock writer (SetDeviceClock, after the password gate) or the
  // logging's daily clock setting (TLogDevice::RequestClockSet) asks for
  // it. A family or a page names none of these and cannot: they are
  // private, so a family file that puts a request here does not compile.
  // Tests reach them through one accessor (tests/support/RequestQueueAccess.h),
  // whose friendship is declared only where the tests' support folder is on
  // the include path: the test targets', never a program file's.
  template <class W> friend class TDeviceWindowBase;
  template <class W> friend class TDeviceWindowFields;
  template <class W, class Base, class TDriver> friend class TDriverWindow;
  template <class W, typename TBlock, std::size_t Models, typename TFacts> friend class TFamilyLogic;
  template <class W, typename TBlock>
  friend bool SwitchCoil(W &Window, const TCoilSwitch<TBlock> &Row, uint16_t Coil, const QString &ShownText,
                         const QString &Name);
#if __has_include(<support/RequestQueueAccess.h>)
  friend struct TRequestQueueAccess;
#endif

  // Requests queued for Origin, the write a user asked for (none: reads,
  // or requests that say their own).
  void QueueRequests(const QList<TFamilyRequestText> &Requests, const TWriteOriginRef &Origin = {}) {
    for (TFamilyRequestText request : Requests) {
      if (Origin) request.Origin = Origin;
      Enqueue(request);
    }
  }
  void QueueRequests(const QStringList &Requests, const TWriteOriginRef &Origin = {}) {
    for (const QString &request : Requests) Enqueue(TFamilyRequestText{request, false, Origin});
  }
  // A write of a write-all counts among those the meter has yet to acknowledge.
  void Enqueue(const TFamilyRequestText &Request) {
    if (Request.Origin && Request.Origin->WriteAll && IsWriteRequest(Request.Text))
      ++Request.Origin->WriteAll->Unacknowledged;
    requestQueue_ << Request;
  }
  // Forgets every request waiting (polling stopped, a log's records
  // cleared, a retrieval given up).
  void ClearRequests() { requestQueue_.clear(); }
  // The request turn's next one-shot request, and a failed one back at the
  // head (the retry rule), still of the write it was queued for.
  TFamilyRequestText TakeRequest() { return requestQueue_.takeFirst(); }
  void RequeueRequest(const QString &Text) { requestQueue_.prepend(TFamilyRequestText{Text, false, LastOrigin}); }
  // The last request handed out, a write of LastOrigin, was refused or not
  // acknowledged: what depends on it is dropped (DropAfterRefusal, WriteOrigin.h).
  TDroppedAfterRefusal DropAfterRefusal() { return ::DropAfterRefusal(requestQueue_, LastOrigin); }
  // The writes waiting can no longer go out: each is dropped with what
  // depends on it (DropUnsentWrites, WriteOrigin.h).
  QList<TUnsentWrite> DropUnsentWrites() { return ::DropUnsentWrites(requestQueue_); }

  QList<TFamilyRequestText> requestQueue_;
  // The logging reads still to go out in this cycle.
  QStringList LoggingQueue;
  // The clock write asked for goes out with the PC's time at its turn.
  bool ClockSetRequested = false;
  // The last request handed out (the retry rule puts it back) and the
  // write it was queued for (none for a read of a page, a plan or a cycle).
  QString LastRequest;
  TWriteOriginRef LastOrigin;
};
