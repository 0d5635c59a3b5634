#pragma once
// State shared by a transport's reader and writer threads: the two queues
// under one lock, the stop and go signals, the threads themselves and the
// connection they use; and the errors of the transport.
#include "comm/VxThreadEvents.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <deque>
#include <memory>
#include <stdexcept>

class TcpConnection;
class TVxReadThread;
class TVxWriteThread;

class EVxCommError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A transport thread was made without its shared state.
class EVxCommThreadError : public EVxCommError {
public:
  EVxCommThreadError() : EVxCommError("Global not assigned.") {}

protected:
  using EVxCommError::EVxCommError;
};

// A transport thread ran without a connection.
class EVxCommTcpThreadError : public EVxCommThreadError {
public:
  EVxCommTcpThreadError() : EVxCommThreadError("TcpClient not assigned.") {}
};

// The transport was asked to connect a connection that is not a client.
class EVxCommTcpError : public EVxCommError {
public:
  EVxCommTcpError() : EVxCommError("Connection not allowed by ruleset.") {}
};

// One queued item.
struct TVxThreadData {
  QByteArray Data;
};

// The object on the UI thread that hears of received data, one call per
// queued item.
class TVxNotifyWindow : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual void DataMessage() = 0;
  // Posts one DataMessage call to the window's thread; false when it cannot.
  bool PostDataMessage();
};

class TVxThreadGlobal {
public:
  TVxThreadGlobal();
  // Stops the reader, then the writer.
  virtual ~TVxThreadGlobal();
  TVxThreadGlobal(const TVxThreadGlobal &) = delete;
  TVxThreadGlobal &operator=(const TVxThreadGlobal &) = delete;

  // Queues a copy of the item and posts a data message to NotifyWindow (only
  // queues it while reads are held); false (and nothing queued) without a
  // window or when the post fails.
  bool PushRead(const TVxThreadData &item);
  // From now on items are queued without a data message, so the window's
  // thread is not woken for them; it takes them when it needs them.
  void HoldReads();
  // Ends a hold: the number of items queued during it, which no data message
  // announced.
  int ReleaseReads();
  // Queues a copy of the item and posts a data message to the writer; false
  // (and nothing queued) without a writer.
  bool PushWrite(const TVxThreadData &item);
  // Take the oldest item; false when the queue is empty.
  bool PopRead(TVxThreadData &item);
  bool PopWrite(TVxThreadData &item);
  // The writer has written (or dropped) an item it popped.
  void WriteDone() { writesPending_.fetch_sub(1, std::memory_order_release); }
  // Frames pushed for the writer that it has not finished yet. Only the
  // thread that pushes sees it fall to 0 and stay there.
  bool WritesPending() const { return writesPending_.load(std::memory_order_acquire) > 0; }
  void ClearReadQueue();
  void ClearWriteQueue();

  void StartReading() { ReadGo.Set(); }
  bool WaitWriteReady(int ms) { return WriteReady.Wait(ms); }
  // Signal the thread's stop event and join it. A thread is never destroyed
  // while it runs.
  void StopReadThread();
  void StopWriteThread();

  TVxEventGroup Signals;
  // Readable while ReadStop is set: the reader waits on it beside its socket.
  TVxWakeHandle ReadStopHandle;
  TVxEvent ReadStop{Signals};
  TVxEvent ReadGo{Signals};
  TVxEvent WriteStop{Signals};
  TVxEvent WriteReady{Signals};
  // The writer's "data waiting" messages; WriteStop adds one, so that a
  // stop ends the writer's wait.
  TVxMessageCount WriteMessages;

  // Set before the threads start; they only read them.
  // With SleepAfterRead the reader reads on its own: it waits for input (or
  // a stop) and reads it as it arrives, for as long as it runs. Without it,
  // it reads once it is told to (the writer does so after every frame it
  // writes, since a reply is expected then), goes on while more data comes
  // within SleepTime, and then waits to be told again.
  bool SleepAfterRead = true;
  // The longest wait of one read attempt on a connection that cannot be woken
  // by a stop. A socket reader waits on its stop handle beside the socket and
  // needs no such bound.
  int ReadTimeout = 5;
  int SleepTime = 50;
  TVxNotifyWindow *NotifyWindow = nullptr;
  TcpConnection *Connection = nullptr;

  std::unique_ptr<TVxReadThread> ReadThread;
  std::unique_ptr<TVxWriteThread> WriteThread;

private:
  // Guards both queues, held only while an item is added or removed.
  QMutex lock_;
  std::deque<TVxThreadData> readQueue_;
  std::deque<TVxThreadData> writeQueue_;
  std::atomic<int> writesPending_{0};
  // Under lock_: reads are held, and how many were queued meanwhile.
  bool readsHeld_ = false;
  int unannounced_ = 0;
};

class TVxTcpGlobal : public TVxThreadGlobal {
public:
  TVxTcpGlobal() { ReadTimeout = 100; }
};
