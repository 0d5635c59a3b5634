#pragma once
// A TCP client without a network: a connect succeeds at once (or is held
// until released or cancelled, or fails), writes are recorded, and reads wait
// their time-out and return nothing. Tests feed replies to the engine instead.
#include "comm/TcpClientSocket.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class MemoryTcpClient : public TcpClientSocket {
public:
  // While set, Connect waits until ReleaseConnect or a cancel.
  std::atomic<bool> HoldConnect{false};
  std::atomic<bool> FailConnect{false};
  std::atomic<int> ConnectCalls{0};
  std::atomic<bool> ConnectCancelled{false};

  void Connect(int, std::stop_token cancel) override {
    ++ConnectCalls;
    std::unique_lock lock(mutex_);
    if (HoldConnect && !held_.wait(lock, cancel, [this] { return released_; })) {
      ConnectCancelled = true;
      throw ETcpSocketError("cancelled");
    }
    released_ = false;
    if (FailConnect) throw ETcpSocketError("refused");
    connected_ = true;
  }
  void ReleaseConnect() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    held_.notify_all();
  }
  bool Connected() const override { return connected_; }
  QByteArray ReadAvailable(int timeoutMs) override {
    // Short, so the reader notices a stop at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 10)));
    return {};
  }
  bool Write(const QByteArray &data) override {
    if (!connected_) return false;
    const std::lock_guard lock(mutex_);
    written_.append(data);
    return true;
  }
  void Disconnect() override { connected_ = false; }
  // The peer went away: as a socket error would report it.
  void Drop() {
    connected_ = false;
    if (OnDisconnected) OnDisconnected();
  }
  QList<QByteArray> Written() const {
    const std::lock_guard lock(mutex_);
    return written_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable_any held_;
  bool released_ = false;
  std::atomic<bool> connected_{false};
  QList<QByteArray> written_;
};
