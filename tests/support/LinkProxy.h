#pragma once
// A loopback TCP link in front of a Modbus TCP server, as a gateway or proxy
// stands between the program and a meter: it forwards every connection it
// accepts to the server, or, while its far side is gone, still accepts each
// connection and closes it at once. Going down also closes the connections
// it was forwarding. Runs on a thread of its own, so it works whatever the
// test's thread is waiting for.
//   TLinkProxy link(sim->tcpPort());
//   ASSERT_TRUE(link.IsListening());
//   program on link.Port(); link.SetForwarding(false); ... link.SetForwarding(true);
#include <QtGlobal>

#include <atomic>
#include <thread>

class TLinkProxy {
public:
  explicit TLinkProxy(quint16 ServerPort);
  ~TLinkProxy();
  TLinkProxy(const TLinkProxy &) = delete;
  TLinkProxy &operator=(const TLinkProxy &) = delete;

  bool IsListening() const { return listenFd_ >= 0; }
  // The loopback port the link listens on.
  quint16 Port() const { return port_; }
  // Forwarding (true, the start) or accepting and closing every connection.
  void SetForwarding(bool Forwarding);
  // Connections accepted and closed at once since the start.
  int ClosedAtOnce() const { return closedAtOnce_; }

private:
  void Run();
  void Wake();

  quint16 serverPort_;
  quint16 port_ = 0;
  int listenFd_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> forwarding_{true};
  std::atomic<bool> stop_{false};
  std::atomic<int> closedAtOnce_{0};
  std::thread thread_;
};
