#include "comm/VxCommThreads.h"

#include "comm/TcpConnection.h"

#include <QDebug>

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
      if (!ReadOnce()) break;
      if (g.SleepAfterRead)
        g.ReadStop.Wait(g.SleepTime); // a stop ends the pause early
      else
        g.ReadGo.Reset();
    }
  } catch (const std::exception &e) {
    DoError(e);
  }
  g.WriteStop.Set();
}

bool TVxReadThread::ReadOnce() {
  Item = {};
  if (!DoIO()) return false;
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
      if (g.WriteMessages.Take()) {
        if (!WriteOnce()) break;
        continue;
      }
      g.Signals.WaitFor(kLoopWaitMs, [&g] { return g.WriteStop.IsSetLocked() || g.WriteMessages.PendingLocked(); });
    }
  } catch (const std::exception &e) {
    DoError(e);
  }
  g.ReadStop.Set();
}

bool TVxWriteThread::WriteOnce() {
  Item = {};
  if (!Global().PopWrite(Item)) return false;
  return DoIO();
}

bool TVxTcpReadThread::DoIO() {
  try {
    TcpConnection &connection = Connection();
    if (connection.Connected()) Item.Data = connection.ReadAvailable(Global().ReadTimeout);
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
