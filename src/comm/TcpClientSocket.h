#pragma once
// The blocking TCP client under the Modbus TCP transport (POSIX): connect with
// a time-out that another thread can cancel, read with a time-out, write all
// or only what the socket takes without waiting, TCP_NODELAY. Reads on one thread and writes on another may run at once;
// reads are made by one thread at a time.
#include "comm/TcpConnection.h"

#include <QString>

#include <atomic>
#include <stdexcept>
#include <stop_token>
#include <vector>

// A connect that failed, timed out or was cancelled.
class ETcpSocketError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TcpClientSocket : public TcpConnection {
public:
  TcpClientSocket() = default;
  ~TcpClientSocket() override;
  TcpClientSocket(const TcpClientSocket &) = delete;
  TcpClientSocket &operator=(const TcpClientSocket &) = delete;

  QString Host = QStringLiteral("127.0.0.1");
  // Modbus Messaging on TCP/IP, 4.1: servers listen on port 502.
  int Port = 502;
  // Bytes taken from the socket per read call.
  int ReceiveBufferSize = 4096;

  // Connects to Host:Port within timeoutMs. Blocks; throws ETcpSocketError on
  // failure, on the time-out, or as soon as `cancel` is requested.
  virtual void Connect(int timeoutMs, std::stop_token cancel);

  bool Connected() const override;
  QByteArray ReadAvailable(int timeoutMs) override;
  QByteArray ReadAvailableOrWake(int timeoutMs, int wakeFd) override;
  bool WakesOnHandle() const override { return true; }
  bool Write(const QByteArray &data) override;
  qsizetype WriteWithoutWaiting(const QByteArray &data) override;
  void Disconnect() override;

private:
  // Marks the connection broken and fires OnDisconnected, once per failure.
  void Fail();
  void CloseHandle();
  // Sends data from byte `from` on until the socket takes no more at once:
  // the end reached, -1 on a socket error.
  qsizetype SendWithoutWaiting(const QByteArray &data, qsizetype from);

  int fd_ = -1;
  std::atomic<bool> broken_{false};
  // Used by reads only, which one thread makes at a time.
  std::vector<char> buffer_;
};
