#include "comm/VxPollingTcp.h"

#include "comm/TcpClientSocket.h"
#include "comm/VxCommTcp.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {
// Default reply wait over a network, where gateways and busy links add delay.
constexpr int kDefaultQueryTimeoutMs = 10000;
} // namespace

TVxPollingTcp::TVxPollingTcp(QObject *owner, TcpClientSocket *client, TEngineTimerFactory timers)
    : TVxPollingBase(owner, std::move(timers)), client_(client ? client : new TcpClientSocket),
      comm_(std::make_unique<TVxCommTcp>()) {
  QueryTimeout = kDefaultQueryTimeoutMs;
  comm_->SetCTClient(client_.get());
  comm_->OnReceiveData = [this](QObject *, const QByteArray &data) { CommReceiveData(data); };
  comm_->OnDisconnected = [this](QObject *) { CommDisconnected(); };
}

TVxPollingTcp::~TVxPollingTcp() {
  Halt();
  comm_.reset();
}

QString TVxPollingTcp::Host() const { return client_->Host; }

void TVxPollingTcp::SetHost(const QString &host) {
  if (host == client_->Host) return;
  Close();
  client_->Host = host;
}

int TVxPollingTcp::Port() const { return client_->Port; }

void TVxPollingTcp::SetPort(int port) {
  if (port == client_->Port) return;
  Close();
  client_->Port = port;
}

unsigned TVxPollingTcp::ConnectTimeout() const { return comm_->ConnectTimeout; }
void TVxPollingTcp::SetConnectTimeout(unsigned milliseconds) { comm_->ConnectTimeout = milliseconds; }

bool TVxPollingTcp::Open() {
  if (!opened_) {
    ResetQueryState();
    needReconnect_ = false;
    const QPointer<TVxPollingTcp> self(this);
    bool active = false;
    try {
      active = comm_->Open();
    } catch (const std::exception &e) {
      qDebug() << "Modbus TCP open failed:" << e.what();
    }
    // Destroyed by a handler that ran while the connect was awaited.
    if (!self) return false;
    SetOpened(active && comm_->Active());
    // Opened for a test or ahead of polling: the threads wait for the first poll.
    if (opened_ && !polling_) comm_->Suspend();
  }
  return opened_;
}

void TVxPollingTcp::Close() {
  Halt();
  // Also when not yet open: a connect still pending for Open is abandoned.
  comm_->Close();
  SetOpened(false);
}

void TVxPollingTcp::BeforeQuery() {
  if (!AutoConnect || !needReconnect_) return;
  const QPointer<TVxPollingTcp> self(this);
  bool connected = false;
  try {
    connected = comm_->Connect();
  } catch (const std::exception &) {
    // Silent: the next query tries again.
  }
  if (!self || !connected) return;
  needReconnect_ = false;
  if (OnReconnect) OnReconnect(this);
}

void TVxPollingTcp::PollingStarts() {
  // A connection that ended while it rested is connected again before the first query.
  if (!comm_->Resume()) needReconnect_ = true;
}

void TVxPollingTcp::PollingEnded() { comm_->Suspend(); }

bool TVxPollingTcp::HoldReceivedData() {
  comm_->HoldReceivedData();
  return true;
}

void TVxPollingTcp::CollectReceivedData() { comm_->DeliverHeldData(); }

void TVxPollingTcp::ReleaseReceivedData() { comm_->ReleaseHeldData(); }

bool TVxPollingTcp::WriteLine(const QByteArray &frame) { return comm_->Send(frame); }

void TVxPollingTcp::CommDisconnected() { needReconnect_ = true; }
