#pragma once
// The TCP transport of the Modbus TCP master. The UI thread never waits on the
// socket: a frame leaves from the UI thread only as far as the socket takes it
// at once and only when no earlier frame waits for the writer thread, which
// writes the rest; received data is queued by a reader thread and delivered
// on the UI thread one call per read, and a lost connection is announced the
// same way. Connecting blocks for up to
// ConnectTimeout, so it runs on a helper thread while the UI thread waits in a
// local event loop (the window keeps painting and its timers keep running).
// Handlers that run during that wait may close or destroy the transport.
// While its owner sends nothing, the transport can rest: Suspend ends both
// threads and keeps the connection, Resume starts them again. While its owner
// does not need received data at once, it can hold it: the reader queues what
// comes without waking the UI thread, and the owner takes it when it needs it.
#include "comm/VxCommGlob.h"
#include "comm/VxModbusTypes.h"

#include <QByteArray>
#include <QPointer>

#include <thread>

class TcpClientSocket;

using TReceiveDataEvent = std::function<void(QObject *Sender, const QByteArray &Data)>;

class TVxCommTcp : public TVxNotifyWindow {
  Q_OBJECT
public:
  explicit TVxCommTcp(QObject *owner = nullptr);
  ~TVxCommTcp() override;

  // The connection (not owned). Setting another one closes an active
  // transport first; it must outlive its use here.
  void SetCTClient(TcpConnection *client);

  // Longest wait in ms for a connect.
  unsigned ConnectTimeout = 30000;
  TReceiveDataEvent OnReceiveData;
  TNotifyEvent OnDisconnected;

  // Connects the client unless it is connected already. The reader and writer
  // are stopped for the reconnect and started again afterwards when the
  // transport is open. False without a client, when a connect is already
  // running, or when the transport was closed or destroyed during the wait;
  // throws EVxCommTcpError when the connection is not a client and
  // ETcpSocketError when the connect fails.
  bool Connect();
  // Connects and starts both threads; closes again when a step fails (an
  // exception passes on to the caller after that).
  bool Open();
  // Abandons a pending connect, stops the writer and the reader, disconnects.
  void Close();
  bool Active() const;
  // Ends the reader and the writer of an open transport and keeps the
  // connection: nothing runs for it until Resume.
  void Suspend();
  // Starts the threads of a suspended transport again, after discarding what
  // arrived meanwhile (it answers nothing that will be asked). False when the
  // connection ended meanwhile or the threads did not start: the connection
  // is then closed, and Connect opens it again with its threads. True when
  // the transport was not suspended.
  bool Resume();
  bool Suspended() const { return suspended_; }
  // Sends a frame, or queues it for the writer; false when empty or not Active.
  bool Send(const QByteArray &frame);
  // From now on received data waits in the queue, unannounced.
  void HoldReceivedData();
  // Ends a hold and raises OnReceiveData at once for everything queued, one
  // call per read, in order.
  void DeliverHeldData();
  // Ends a hold; what it kept is announced as if it had just arrived.
  void ReleaseHeldData();

  TVxTcpGlobal &Global() { return global_; }
  bool Connecting() const { return attempt_ != nullptr; }

protected:
  void DataMessage() override;

private:
  struct TConnectAttempt;
  // Connects on the helper thread while the UI thread waits; false when the
  // attempt was abandoned or the transport destroyed during the wait.
  bool RunConnect(TcpClientSocket &client);
  void AbandonConnect();
  bool StartThreads();
  void StopThreads();
  void ConnectionLost();
  // Raises OnReceiveData for everything queued; false when a handler
  // destroyed the transport.
  bool DeliverQueued();

  TVxTcpGlobal global_;
  TcpConnection *client_ = nullptr;
  // Between Open and Close: the threads are meant to run, unless suspended.
  bool open_ = false;
  bool suspended_ = false;
  // The pending connect: its helper thread and the local loop the UI waits in.
  std::jthread connector_;
  TConnectAttempt *attempt_ = nullptr;
};
