#pragma once
// A connected byte stream as the TCP transport's reader and writer threads use
// it: one thread reads while another writes (the writer, or the owner while
// the writer has nothing left to write). Reconnecting and closing are the
// owner's business and happen only while no thread uses the connection.
#include <QByteArray>

#include <functional>

class TcpConnection {
public:
  virtual ~TcpConnection() = default;

  virtual bool Connected() const = 0;
  // Waits up to timeoutMs for input and returns everything that is there;
  // empty when nothing came. Never throws.
  virtual QByteArray ReadAvailable(int timeoutMs) = 0;
  // The same, and the wait also ends when `wakeFd` becomes readable. A
  // connection without a handle to poll ignores wakeFd (WakesOnHandle false),
  // so its callers keep each wait short.
  virtual QByteArray ReadAvailableOrWake(int timeoutMs, int wakeFd) {
    (void)wakeFd;
    return ReadAvailable(timeoutMs);
  }
  virtual bool WakesOnHandle() const { return false; }
  // Writes all bytes at once; false when the connection is down or failed.
  virtual bool Write(const QByteArray &data) = 0;
  // Writes what the connection takes without waiting: the number of leading
  // bytes written, -1 when the connection failed. A connection that cannot
  // write without waiting takes nothing, and its caller uses Write instead.
  virtual qsizetype WriteWithoutWaiting(const QByteArray &data) {
    (void)data;
    return 0;
  }
  virtual void Disconnect() = 0;

  // Fired once per failure (a socket error or the peer's close), on the
  // thread that saw it.
  std::function<void()> OnDisconnected;
};
