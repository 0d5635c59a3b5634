#include "comm/VxCommTcp.h"

#include "comm/TcpClientSocket.h"
#include "comm/TcpConnection.h"
#include "comm/VxCommThreads.h"

#include <QEventLoop>

#include <exception>
#include <utility>

namespace {
// The writer signals that it runs at once; not within this time means the
// system could not start it.
constexpr int kWriterStartMs = 3000;
// Reads of what arrived while a transport was suspended, at most: a peer that
// keeps sending does not hold the resume up.
constexpr int kMaxDiscardReads = 64;
} // namespace

TVxCommTcp::TVxCommTcp(QObject *owner) : TVxNotifyWindow(owner) { global_.NotifyWindow = this; }

TVxCommTcp::~TVxCommTcp() {
  Close();
  if (client_) client_->OnDisconnected = nullptr;
}

void TVxCommTcp::SetCTClient(TcpConnection *client) {
  if (client == client_) return;
  if (Active() || Connecting()) Close();
  if (client_) client_->OnDisconnected = nullptr;
  client_ = client;
  global_.Connection = client;
  // May fire on the reader, the writer or the UI thread: only post.
  if (client_)
    client_->OnDisconnected = [this] { QMetaObject::invokeMethod(this, [this] { ConnectionLost(); }, Qt::QueuedConnection); };
}

struct TVxCommTcp::TConnectAttempt {
  QEventLoop wait;
  bool abandoned = false;
};

bool TVxCommTcp::Connect() {
  if (!client_) return false;
  if (client_->Connected()) return true;
  if (Connecting()) return false;
  auto *client = dynamic_cast<TcpClientSocket *>(client_);
  if (!client) throw EVxCommTcpError();
  // The socket is never reconnected while a thread uses it.
  StopThreads();
  if (!RunConnect(*client)) return false;
  return !open_ || suspended_ || StartThreads();
}

bool TVxCommTcp::RunConnect(TcpClientSocket &client) {
  TConnectAttempt attempt;
  std::exception_ptr failure;
  const int timeout = int(ConnectTimeout);
  attempt_ = &attempt;
  connector_ = std::jthread([&client, &failure, &attempt, timeout](std::stop_token cancel) {
    try {
      client.Connect(timeout, cancel);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&attempt.wait, &QEventLoop::quit, Qt::QueuedConnection);
  });
  const QPointer<TVxCommTcp> self(this);
  attempt.wait.exec();
  // Closed or destroyed during the wait: the helper has been joined already.
  if (!self || attempt.abandoned) return false;
  connector_.join();
  attempt_ = nullptr;
  if (failure) std::rethrow_exception(failure);
  return true;
}

void TVxCommTcp::AbandonConnect() {
  if (!attempt_) return;
  connector_.request_stop();
  connector_.join();
  attempt_->abandoned = true;
  attempt_->wait.quit();
  attempt_ = nullptr;
}

bool TVxCommTcp::Open() {
  if (!client_) return false;
  const QPointer<TVxCommTcp> self(this);
  try {
    // A false Connect leaves nothing to undo; an abandoned one was closed already.
    if (!Connect() || !self) return false;
    open_ = true;
    suspended_ = false;
    if (StartThreads()) return true;
  } catch (...) {
    if (self) Close();
    throw;
  }
  Close();
  return false;
}

bool TVxCommTcp::StartThreads() {
  StopThreads();
  global_.WriteThread = std::make_unique<TVxTcpWriteThread>(&global_);
  global_.ReadThread = std::make_unique<TVxTcpReadThread>(&global_);
  global_.WriteThread->Resume();
  if (!global_.WaitWriteReady(kWriterStartMs)) {
    StopThreads();
    return false;
  }
  global_.ReadThread->Resume();
  global_.StartReading();
  return true;
}

void TVxCommTcp::StopThreads() {
  global_.StopWriteThread();
  global_.StopReadThread();
}

void TVxCommTcp::Suspend() {
  if (!open_ || suspended_ || Connecting()) return;
  suspended_ = true;
  StopThreads();
}

bool TVxCommTcp::Resume() {
  if (!std::exchange(suspended_, false)) return true;
  if (client_ && client_->Connected()) {
    // A close found here is handled by the caller at once; announced, it
    // would arrive after the connection had been opened again.
    const auto announce = std::exchange(client_->OnDisconnected, nullptr);
    for (int read = 0; read < kMaxDiscardReads && client_->Connected(); ++read)
      if (client_->ReadAvailable(0).isEmpty()) break;
    client_->OnDisconnected = announce;
    if (client_->Connected() && StartThreads()) return true;
  }
  if (client_) client_->Disconnect();
  return false;
}

void TVxCommTcp::Close() {
  open_ = false;
  suspended_ = false;
  AbandonConnect();
  StopThreads();
  if (client_) client_->Disconnect();
}

bool TVxCommTcp::Active() const {
  return client_ && global_.ReadThread && global_.WriteThread && global_.Connection &&
         !global_.ReadThread->Stopped() && !global_.WriteThread->Stopped();
}

bool TVxCommTcp::Send(const QByteArray &frame) {
  if (frame.isEmpty() || !Active()) return false;
  // With nothing left for the writer, the frame goes out from here as far as
  // the socket takes it at once: waking the writer for a frame the socket
  // takes whole would cost a thread switch per exchange. What the socket does
  // not take, and every frame behind it, the writer writes, in order.
  TcpConnection &connection = *global_.Connection;
  if (global_.WritesPending() || !connection.Connected()) return global_.PushWrite({frame});
  const qsizetype written = connection.WriteWithoutWaiting(frame);
  if (written >= 0 && written < frame.size()) return global_.PushWrite({frame.mid(written)});
  // Written, or failed as a write of the writer fails: announced as a lost
  // connection, the frame dropped.
  if (!global_.SleepAfterRead) global_.StartReading();
  return true;
}

void TVxCommTcp::DataMessage() {
  TVxThreadData item;
  if (global_.PopRead(item) && OnReceiveData) OnReceiveData(this, item.Data);
}

void TVxCommTcp::HoldReceivedData() { global_.HoldReads(); }

void TVxCommTcp::DeliverHeldData() {
  global_.ReleaseReads();
  DeliverQueued();
}

void TVxCommTcp::ReleaseHeldData() {
  for (int held = global_.ReleaseReads(); held > 0; --held) PostDataMessage();
}

bool TVxCommTcp::DeliverQueued() {
  // Items announced before are taken here too: their messages find the
  // queue without them and deliver nothing.
  const QPointer<TVxCommTcp> self(this);
  TVxThreadData item;
  while (self && global_.PopRead(item))
    if (OnReceiveData) OnReceiveData(this, item.Data);
  return self;
}

void TVxCommTcp::ConnectionLost() {
  // Data read before the loss reaches the owner before the loss does, also
  // while it is held.
  if (DeliverQueued() && OnDisconnected) OnDisconnected(this);
}
