/*
 * Relays bytes between clients of one loopback port and a server on another, all on a single
 * thread that sleeps in poll. The constructor binds and listens before it starts that thread, so
 * clients can connect as soon as it returns. While the thread runs, other threads reach it only
 * through atomic flags and a byte in the wake pipe; the forwarded sockets belong to Run, which
 * also closes them.
 */
#include "support/LinkProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {
// One connection forwarded: the program's end and the server's end.
struct TForwarded {
  int Program;
  int Server;
};

sockaddr_in Loopback(quint16 Port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int ConnectToServer(quint16 Port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = Loopback(Port);
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Passes what From holds on to To; false when either end is closed.
bool Pass(int From, int To) {
  char buffer[4096];
  const ssize_t count = recv(From, buffer, sizeof(buffer), 0);
  if (count <= 0) return false;
  for (ssize_t sent = 0; sent < count;) {
    // send may take fewer bytes than asked, so the loop goes on from sent. MSG_NOSIGNAL makes a
    // closed peer an error here instead of a SIGPIPE that would end the process.
    const ssize_t written = send(To, buffer + sent, size_t(count - sent), MSG_NOSIGNAL);
    if (written <= 0) return false;
    sent += written;
  }
  return true;
}

void CloseBoth(const TForwarded &Pair) {
  close(Pair.Program);
  close(Pair.Server);
}
} // namespace

TLinkProxy::TLinkProxy(quint16 ServerPort) : serverPort_(ServerPort) {
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Port 0 lets the kernel pick a free port; getsockname reads back which one.
  const sockaddr_in address = Loopback(0);
  sockaddr_in bound{};
  socklen_t length = sizeof(bound);
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &length) != 0) {
    close(fd);
    return;
  }
  listenFd_ = fd;
  port_ = ntohs(bound.sin_port);
  thread_ = std::thread([this] { Run(); });
}

TLinkProxy::~TLinkProxy() {
  // The flag is set before the wake byte, so the woken thread sees it. The descriptors stay open
  // until the join, as Run uses them up to then.
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  for (const int fd : wake_)
    if (fd >= 0) close(fd);
}

void TLinkProxy::SetForwarding(bool Forwarding) {
  forwarding_ = Forwarding;
  Wake();
}

void TLinkProxy::Wake() {
  if (wake_[1] < 0) return;
  const char byte = 1;
  // A full pipe refuses the byte, but the bytes already in it wake poll just as well.
  [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
}

void TLinkProxy::Run() {
  std::vector<TForwarded> forwarded;
  while (!stop_) {
    std::vector<pollfd> waits{{wake_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
    for (const TForwarded &pair : forwarded) {
      waits.push_back({pair.Program, POLLIN, 0});
      waits.push_back({pair.Server, POLLIN, 0});
    }
    if (poll(waits.data(), waits.size(), -1) < 0) continue;
    if (waits[0].revents) {
      char drained[64];
      while (read(wake_[0], drained, sizeof(drained)) > 0) {
      }
      // The far side is gone: what was forwarded ends with it.
      if (!forwarding_) {
        for (const TForwarded &pair : forwarded) CloseBoth(pair);
        forwarded.clear();
        // The poll results still describe the pairs just closed, so they are dropped and poll is
        // asked again; a client waiting to be accepted is reported then.
        continue;
      }
    }
    // Pairs first: their poll entries follow the two fixed ones in order.
    std::vector<TForwarded> kept;
    // Pair 1, for example, has its program end at entry 4 and its server end at entry 5.
    for (size_t i = 0; i < forwarded.size(); ++i) {
      const short fromProgram = waits[2 + 2 * i].revents;
      const short fromServer = waits[3 + 2 * i].revents;
      const TForwarded &pair = forwarded[i];
      const bool open =
          (!fromProgram || Pass(pair.Program, pair.Server)) && (!fromServer || Pass(pair.Server, pair.Program));
      if (open) kept.push_back(pair);
      else CloseBoth(pair);
    }
    forwarded = std::move(kept);
    if (waits[1].revents) {
      const int program = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (program < 0) continue;
      // With forwarding off, -1 sends the client down the same path as a failed connect.
      const int server = forwarding_ ? ConnectToServer(serverPort_) : -1;
      if (server < 0) {
        close(program);
        ++closedAtOnce_;
        continue;
      }
      forwarded.push_back({program, server});
    }
  }
  for (const TForwarded &pair : forwarded) CloseBoth(pair);
}
