#include "comm/VxPollingBase.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace {
// A complete reply is evaluated 1 ms after the query interval, so a send up to
// that late still keeps its place on the schedule without any reply being
// evaluated before the query interval has passed since the real send. A later
// send (a busy thread, a reconnect) moves the schedule by what it lost beyond
// that, so the engine never hurries to catch up.
constexpr qint64 kLateSendToleranceUs = 1000;

// The shortest rest of a query interval over which the line holds a reply.
// A wake after a short idle costs the thread little, and a reply over a fast
// link arrives about when a wait of a millisecond or two ends: measured at a
// 1 ms interval, holding cost more CPU per exchange; from 3 ms on, less.
constexpr int kMinHeldWaitMs = 3;

// Timers count whole milliseconds and fire up to about a millisecond after
// they fall due; rounding the remaining wait down keeps a timer's error around
// zero instead of always late, within the platform's timer granularity.
int WholeMsUntil(qint64 dueUs, qint64 nowUs) { return dueUs <= nowUs ? 0 : int((dueUs - nowUs) / 1000); }
} // namespace

TVxPollingBase::TVxPollingBase(QObject *owner, TEngineTimerFactory timers) : QObject(owner) {
  if (!timers) timers = MakeQtEngineTimer;
  pollTimer_ = timers();
  gapTimer_ = timers();
  pollTimer_->OnTimer = [this] { PollTimerFired(); };
  gapTimer_->OnTimer = [this] {
    gapTimer_->Disarm();
    StartQuery();
  };
}

TVxPollingBase::~TVxPollingBase() {
  pollTimer_->OnTimer = nullptr;
  gapTimer_->OnTimer = nullptr;
}

void TVxPollingBase::ResetQueryState() {
  busy_ = false;
  intervalHeld_ = false;
  receiving_ = false;
  startPos_ = 0;
  polling_ = false;
  txFrame_.clear();
  rxBuffer_.clear();
}

bool TVxPollingBase::Start(bool loop) {
  if (!opened_) return false;
  loop_ = loop;
  if (!polling_) {
    polling_ = true;
    nextSendUs_ = -1;
    PollingStarts();
    StartQuery();
  }
  return true;
}

void TVxPollingBase::StopLoop() { loop_ = false; }

void TVxPollingBase::Halt() {
  const bool wasPolling = std::exchange(polling_, false);
  loop_ = false;
  holdMs_ = 0;
  pollTimer_->Disarm();
  // A pending gap tick would ask the owner for another request after the stop.
  gapTimer_->Disarm();
  if (std::exchange(intervalHeld_, false)) ReleaseReceivedData();
  if (wasPolling) PollingEnded();
}

bool TVxPollingBase::Send(const QByteArray &frame) {
  if (!opened_) return false;
  rxBuffer_.clear();
  if (frame.isEmpty()) return false;
  bool written = false;
  try {
    written = WriteLine(frame);
  } catch (const std::exception &e) {
    qWarning() << "write failed:" << e.what();
  }
  if (written && OnSendData) OnSendData(this, frame);
  return written;
}

void TVxPollingBase::CheckComplete(bool) {}
void TVxPollingBase::ProcessResponse() {}
void TVxPollingBase::CalcSendTime() { sendTime_ = 0; }
void TVxPollingBase::CalcFrameGap() { frameGap_ = 0; }

int TVxPollingBase::PauseAfterExchange() const { return std::max(frameGap_, FrameInterval); }

void TVxPollingBase::StartQuery() {
  const QPointer<TVxPollingBase> self(this);
  BeforeQuery();
  // BeforeQuery may wait (the TCP engine reconnects) while other handlers run;
  // one of them may have halted or destroyed the engine meanwhile.
  if (!self || !polling_) return;
  rxBuffer_.clear();
  rxComplete_ = false;
  startPos_ = 0;
  broadcast_ = false;
  receiving_ = true;
  PrepareQuery();
  if (IgnoreNullQuery && txFrame_.size() == 1 && txFrame_[0] == nullChar_) txFrame_.clear();
  refused_ = !txFrame_.isEmpty() && !Send(txFrame_);
  const qint64 now = NowUs();
  sendAtUs_ = nextSendUs_ < 0 ? now : std::max(nextSendUs_, now - kLateSendToleranceUs);
  nextSendUs_ = -1;
  dueUs_ = sendAtUs_;
  step_ = 0;
  CalcFrameGap();
  CalcSendTime();
  busy_ = true;
  PollTick();
}

bool TVxPollingBase::RecvDataNeededAtOnce() const {
  return OnRecvData && (!RecvDataWanted || RecvDataWanted());
}

void TVxPollingBase::PollTimerFired() {
  if (intervalHeld_) {
    // What came during the query interval reaches the engine before the
    // evaluation step looks at it.
    const QPointer<TVxPollingBase> self(this);
    CollectReceivedData();
    if (!self) return;
  }
  PollTick();
}

void TVxPollingBase::ArmPoll(int ms) {
  dueUs_ += ms * qint64(1000);
  pollTimer_->Arm(WholeMsUntil(dueUs_, NowUs()));
}

// The step machine. Each tick advances Step; a step either arms the poll timer
// and waits, or falls through to the next step at once. Step 99 becomes 100 on
// the next tick, which ends the query.
void TVxPollingBase::PollTick() {
  pollTimer_->Disarm();
  ++step_;
  if (!busy_ || !polling_) return;
  const int a = PauseAfterExchange();
  const int b = std::max(sendTime_ + a, QueryInterval);
  for (;;) {
    switch (step_) {
    case 1: // the request is still crossing the line
      if (sendTime_ > 0) {
        ArmPoll(sendTime_);
        return;
      }
      step_ = 3;
      continue;
    case 2:
      step_ = 3;
      continue;
    case 3: { // the rest of the query interval
      const int d = QueryInterval - (sendTime_ + a);
      if (d <= 0) {
        step_ = 4;
        continue;
      }
      // With nothing to do with the reply before the interval ends, one wait
      // runs to the evaluation 1 ms later, and the line keeps the reply
      // meanwhile instead of waking the thread for it.
      intervalHeld_ = d >= kMinHeldWaitMs && !RecvDataNeededAtOnce() && HoldReceivedData();
      ArmPoll(intervalHeld_ ? d + 1 : d);
      return;
    }
    case 4: {
      const bool settled =
          rxComplete_ || broadcast_ || txFrame_.isEmpty() || (refused_ && !AwaitReplyToRefusedFrame());
      if (std::exchange(intervalHeld_, false)) {
        // The wait ran to the evaluation; without a reply to evaluate, the
        // steps after the interval keep their times from its end.
        if (settled) {
          step_ = 100;
          continue;
        }
        dueUs_ -= 1000;
      }
      if (settled) {
        step_ = 99;
        ArmPoll(1);
        return;
      }
      step_ = 5;
      continue;
    }
    case 5: { // wait for the rest of the reply until the time-out
      const int d = EffectiveTimeout() - b;
      step_ = d > 0 ? 5 : 99;
      ArmPoll(d > 0 ? d : 1);
      return;
    }
    case 6:
      step_ = 99;
      ArmPoll(1);
      return;
    case 100:
      busy_ = false;
      receiving_ = false;
      QueryDone();
      return;
    default:
      return;
    }
  }
}

void TVxPollingBase::CommReceiveData(const QByteArray &chunk) {
  rxBuffer_.append(chunk);
  if (OnRecvData) OnRecvData(this, chunk);
  if (receiving_ && framing_) {
    bool found = false;
    if (startPos_ == 0) {
      const qsizetype hit = chunk.indexOf(startChar_);
      if (hit >= 0) {
        startPos_ = int(rxBuffer_.size() - chunk.size() + hit + 1);
        found = true;
      }
    }
    CheckComplete(found);
  }
  if (!rxComplete_ || !pollTimer_->Enabled()) return;
  if (step_ == 5) {
    // The last wait runs from the moment the reply completed.
    dueUs_ = NowUs();
    PollTick();
  } else if (step_ == 3 && !intervalHeld_) {
    // A reply stays complete, so step 4 will find it so when the query
    // interval ends and evaluate it 1 ms later: one timer for both steps
    // saves the thread a wake-up per exchange, at the same times.
    step_ = 99;
    ArmPoll(1);
  }
}

void TVxPollingBase::QueryDone() {
  if (busy_ || !polling_) return;
  try {
    ProcessResponse();
  } catch (const std::exception &e) {
    // A failing handler must not end the polling loop.
    qWarning() << "reply processing failed:" << e.what();
  } catch (...) {
    qWarning() << "reply processing failed";
  }
  if (!polling_) return; // halted from inside a handler
  const int held = std::exchange(holdMs_, 0);
  if (loop_) {
    const int a = PauseAfterExchange() + held;
    // A hold runs from now: the line is left alone that long after the
    // exchange really ended, however late its evaluation ran.
    nextSendUs_ = (held > 0 ? std::max(dueUs_, NowUs()) : dueUs_) + a * qint64(1000);
    if (a > 0)
      gapTimer_->Arm(WholeMsUntil(nextSendUs_, NowUs()));
    else
      StartQuery();
  } else {
    polling_ = false;
    PollingEnded();
    if (OnQueryFinish) OnQueryFinish(this);
  }
}
