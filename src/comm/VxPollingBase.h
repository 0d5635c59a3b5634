#pragma once
// The query/response engine shared by the serial and the TCP Modbus masters.
// One query at a time: the descendant prepares the frame, the engine writes it,
// collects the reply bytes, waits from the frame length and the line speed,
// lets the descendant evaluate the reply and then starts the next query or
// stops. Everything runs on the UI thread, driven by two one-shot timers.
#include "comm/EngineTimer.h"
#include "comm/VxModbusTypes.h"

#include <QByteArray>
#include <QObject>

#include <algorithm>
#include <functional>

class TVxPollingBase : public QObject {
  Q_OBJECT
public:
  explicit TVxPollingBase(QObject *owner = nullptr, TEngineTimerFactory timers = {});
  ~TVxPollingBase() override;

  // Minimum pause in ms between the end of one exchange and the next send.
  int FrameInterval = 0;
  // Minimum time in ms from a send to the evaluation of its reply.
  int QueryInterval = 1000;
  // Time in ms after which an incomplete reply is evaluated as it stands.
  int QueryTimeout = 3000;
  bool IgnoreNullQuery = false;

  TRxTxDataEvent OnRecvData;
  // Whether OnRecvData has a use for bytes as they arrive (asked after each
  // send); unset, it has whenever it is set. Without a use, a line that can
  // hold received bytes keeps them until the query interval has passed.
  std::function<bool()> RecvDataWanted;
  TRxTxDataEvent OnSendData;
  TNotifyEvent OnQueryFinish;

  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Starts polling; false when the line is not open.
  bool Start(bool loop);
  // The query in flight finishes, then the engine stops and raises OnQueryFinish.
  void StopLoop();
  // Stops at once without an event.
  void Halt();
  // Adds ms to the pause after the exchange in progress (or the next one to
  // end), so the next query waits without blocking the thread: a meter that
  // has just taken a new address is not ready to be addressed at once.
  void HoldNextQuery(int ms) { holdMs_ = std::max(holdMs_, ms); }
  // Writes a frame; false when the line is closed or the write is refused.
  bool Send(const QByteArray &frame);

  bool Opened() const { return opened_; }
  bool Polling() const { return polling_; }
  bool Busy() const { return busy_; }
  int Step() const { return step_; }
  int SendTime() const { return sendTime_; }
  int FrameGap() const { return frameGap_; }
  const QByteArray &RxBuffer() const { return rxBuffer_; }

  // Feeds received bytes into the engine (the line's receive event).
  void CommReceiveData(const QByteArray &chunk);

protected:
  // Puts the next frame into txFrame_ and sets startChar_ and broadcast_.
  virtual void PrepareQuery() = 0;
  // Judges rxComplete_ after each received chunk.
  virtual void CheckComplete(bool found);
  // Evaluates the reply once per query.
  virtual void ProcessResponse();
  virtual void CalcSendTime();
  virtual void CalcFrameGap();
  // The wait in ms from the send after which an incomplete reply is evaluated.
  virtual int EffectiveTimeout() const { return QueryTimeout; }
  // Runs before every query is prepared (the TCP engine reconnects here).
  virtual void BeforeQuery() {}
  // Whether a query whose frame the line refused still waits for a reply
  // until the time-out. The serial engine waits, as for a sent frame; the TCP
  // engine does not: a frame its connection cannot take (lost and not
  // connected again) never reaches a meter, so its exchange fails when the
  // query interval has passed, as a query that sends nothing ends.
  virtual bool AwaitReplyToRefusedFrame() const { return true; }
  // Polling starts (before its first query), and polling has ended (the loop
  // stopped after its last query, or it was halted): the line needs its
  // reader only in between.
  virtual void PollingStarts() {}
  virtual void PollingEnded() {}
  // A line whose received bytes reach the engine from another thread can
  // hold them while the engine waits out the query interval, so that thread
  // does not wake this one for a reply that is evaluated later anyway: true
  // when it holds them from now on. CollectReceivedData ends the hold and
  // feeds what was held into CommReceiveData at once; ReleaseReceivedData
  // ends it and lets the line deliver what was held as it delivers anything.
  virtual bool HoldReceivedData() { return false; }
  virtual void CollectReceivedData() {}
  virtual void ReleaseReceivedData() {}
  // Writes bytes to the line; the frame is not empty.
  virtual bool WriteLine(const QByteArray &frame) = 0;

  // Clears the query state; called by Open implementations before the line opens.
  void ResetQueryState();
  void SetOpened(bool opened) { opened_ = opened; }

  bool loop_ = false;
  bool busy_ = false;
  bool opened_ = false;
  bool polling_ = false;
  int step_ = 0;
  int sendTime_ = 0;
  int frameGap_ = 0;
  QByteArray txFrame_;
  QByteArray rxBuffer_;
  char startChar_ = 0;
  int startPos_ = 0; // 1-based position of startChar_ in rxBuffer_, 0 while not found
  bool receiving_ = false;
  bool rxComplete_ = false;
  bool framing_ = false;
  char nullChar_ = '\0';
  bool broadcast_ = false;
  // The line refused the frame of the query in flight.
  bool refused_ = false;

private:
  void StartQuery();
  void PollTick();
  void PollTimerFired();
  // Whether anything needs received bytes before the query interval ends.
  bool RecvDataNeededAtOnce() const;
  void QueryDone();
  // Arms the poll timer for ms after the moment the current step was due.
  void ArmPoll(int ms);
  int PauseAfterExchange() const;
  qint64 NowUs() const { return pollTimer_->NowUs(); }

  int holdMs_ = 0;
  // The line holds received bytes until the poll timer, which ends the query
  // interval and the 1 ms before the evaluation in one wait.
  bool intervalHeld_ = false;
  // The step machine's waits run from the moment of the send, on a schedule:
  // dueUs_ is when the step in progress was due (not when its timer fired), so
  // a late timer does not push the following steps later.
  qint64 sendAtUs_ = 0;
  qint64 dueUs_ = 0;
  // When the next send is due after the gap; -1 when no schedule is running.
  qint64 nextSendUs_ = -1;
  std::unique_ptr<TEngineTimer> pollTimer_;
  std::unique_ptr<TEngineTimer> gapTimer_;
};
