#pragma once
// The Modbus TCP query/response engine: the shared step machine over the
// threaded TCP transport and a TCP client of its own. A connection reported
// lost is connected again before the next query. The transport's threads run
// only while the engine polls: an open connection that is not polled keeps
// its socket and nothing else.
#include "comm/VxPollingBase.h"

#include <QString>

#include <memory>

class TcpClientSocket;
class TVxCommTcp;

class TVxPollingTcp : public TVxPollingBase {
  Q_OBJECT
public:
  // client: the TCP client to use (owned); a real socket when null. Tests
  // pass a stand-in.
  explicit TVxPollingTcp(QObject *owner = nullptr, TcpClientSocket *client = nullptr, TEngineTimerFactory timers = {});
  ~TVxPollingTcp() override;

  // Changing the host or the port closes the connection first.
  QString Host() const;
  void SetHost(const QString &host);
  int Port() const;
  void SetPort(int port);
  unsigned ConnectTimeout() const;
  void SetConnectTimeout(unsigned milliseconds);
  // Reconnect before the next query after the connection was lost.
  bool AutoConnect = true;
  bool NeedReconnect() const { return needReconnect_; }
  // Raised when a lost connection was connected again before a query.
  TNotifyEvent OnReconnect;

  bool Open() override;
  void Close() override;

  TVxCommTcp &Transport() const { return *comm_; }

protected:
  void BeforeQuery() override;
  void PollingStarts() override;
  void PollingEnded() override;
  bool HoldReceivedData() override;
  void CollectReceivedData() override;
  void ReleaseReceivedData() override;
  bool WriteLine(const QByteArray &frame) override;
  bool AwaitReplyToRefusedFrame() const override { return false; }
  virtual void CommDisconnected();

private:
  // Declared before the transport, so the transport (whose threads use the
  // client) is destroyed first.
  std::unique_ptr<TcpClientSocket> client_;
  std::unique_ptr<TVxCommTcp> comm_;
  bool needReconnect_ = false;
};
