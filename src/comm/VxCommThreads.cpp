#include "comm/VxCommThreads.h"

#include "comm/TcpConnection.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>

namespace {
// Longest single wait of either loop before it looks at its stop signal again.
constexpr int kLoopWaitMs = 5000;
} // namespace

TVxBaseThread::TVxBaseThread(TVxThreadGlobal *global) : global_(global) {
  if (!global_) throw EVxCommThreadError();
}

void TVxBaseThread::Resume() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] {
    Execute();
    finished_ = true;
  });
}

void TVxBaseThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TVxBaseThread::DoError(const std::exception &error) const { qWarning() << "transport I/O failed:" << error.what(); }

TcpConnection &TVxBaseThread::Connection() const {
  if (!global_->Connection) throw EVxCommTcpThreadError();
  return *global_->Connection;
}

TVxReadThread::TVxReadThread(TVxThreadGlobal *global) : TVxBaseThread(global) {
  Global().ClearReadQueue();
  Global().ReadStop.Reset();
  Global().ReadGo.Reset();
}

bool TVxReadThread::Stopped() const { return Finished() || Global().ReadStop.IsSet(); }

void TVxReadThread::Execute() {
  TVxThreadGlobal &g = Global();
  try {
    while (!Stopped()) {
      const bool signalled =
          g.Signals.WaitFor(kLoopWaitMs, [&g] { return g.ReadStop.IsSetLocked() || g.ReadGo.IsSetLocked(); });
      if (!signalled || g.ReadStop.IsSet()) continue;
      if (g.SleepAfterRead) {
        // Reading on its own: each wait ends as soon as input or a stop
        // comes, so the reader waits for the next input straight away, with
        // no pause and no wake-up between replies.
        if (!ReadUntilStopped()) break;
        continue;
      }
      const std::uint64_t go = g.ReadGo.Generation();
      // An idle connection costs one wake-up per loop wait, not one per read.
      if (!ReadOnce(kLoopWaitMs)) break;
      // The rest of a reply that arrives in pieces.
      bool reading = true;
      while (reading && !Item.Data.isEmpty() && !Stopped()) reading = ReadOnce(g.SleepTime);
      if (!reading) break;
      // A frame written meanwhile set the go signal again: its reply is read.
      g.ReadGo.ResetUnlessSetSince(go);
    }
  } catch (const std::exception &e) {
    DoError(e);
  }
  g.WriteStop.Set();
}

bool TVxReadThread::ReadUntilStopped() {
  while (!Stopped())
    if (!ReadOnce(kLoopWaitMs)) return false;
  return true;
}

bool TVxReadThread::ReadOnce(int waitMs) {
  Item = {};
  if (!DoIO(waitMs)) return false;
  if (!Item.Data.isEmpty()) Global().PushRead(Item);
  return true;
}

TVxWriteThread::TVxWriteThread(TVxThreadGlobal *global) : TVxBaseThread(global) {
  Global().ClearWriteQueue();
  Global().WriteMessages.Clear();
  Global().WriteStop.Reset();
  Global().WriteReady.Reset();
}

bool TVxWriteThread::Stopped() const { return Finished() || Global().WriteStop.IsSet(); }

void TVxWriteThread::Execute() {
  TVxThreadGlobal &g = Global();
  g.WriteReady.Set();
  try {
    while (!Stopped()) {
      // One message per queued frame, and one more for a stop.
      if (!g.WriteMessages.Wait(kLoopWaitMs) || Stopped()) continue;
      if (!WriteOnce()) break;
    }
  } catch (const std::exception &e) {
    DoError(e);
  }
  g.ReadStop.Set();
}

bool TVxWriteThread::WriteOnce() {
  Item = {};
  if (!Global().PopWrite(Item)) return false;
  const bool written = DoIO();
  Global().WriteDone();
  if (!written) return false;
  // A reader that waits to be told to read again reads the reply; one that
  // reads on its own is not woken for it.
  if (!Global().SleepAfterRead) Global().StartReading();
  return true;
}

bool TVxTcpReadThread::DoIO(int waitMs) {
  TVxThreadGlobal &g = Global();
  try {
    TcpConnection &connection = Connection();
    if (!connection.Connected()) {
      // Nothing to read until the owner connects again, which restarts the threads.
      g.ReadStop.Wait(waitMs);
      return true;
    }
    const int wait = connection.WakesOnHandle() ? waitMs : std::min(waitMs, g.ReadTimeout);
    Item.Data = connection.ReadAvailableOrWake(wait, g.ReadStopHandle.Fd());
  } catch (const EVxCommTcpThreadError &e) {
    DoError(e);
    return false;
  } catch (const std::exception &e) {
    DoError(e);
  }
  return true;
}

bool TVxTcpWriteThread::DoIO() {
  try {
    TcpConnection &connection = Connection();
    if (connection.Connected()) connection.Write(Item.Data);
  } catch (const EVxCommTcpThreadError &e) {
    DoError(e);
    return false;
  } catch (const std::exception &e) {
    DoError(e);
  }
  return true;
}
