/*
 * Connects, reads and writes through one non-blocking descriptor, with poll() supplying the waits
 * and their time limits. Connect tries the resolved addresses in turn and keeps the first
 * descriptor that connects. From then on a read or write that meets a socket error only marks the
 * connection broken and reports it; the descriptor stays open until Disconnect, a new Connect or
 * the destructor closes it. A reader and a writer may therefore overlap, but closing must wait
 * until neither is using the socket.
 */
#include "comm/TcpClientSocket.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// A frame is at most 260 bytes (Modbus Messaging on TCP/IP, 4.1), so a write
// that cannot leave within this time means the peer has stopped reading.
constexpr int kWriteTimeoutMs = 5000;

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

ETcpSocketError ConnectError(const QString &host, int port, const QString &why) {
  return ETcpSocketError(QStringLiteral("Cannot connect to %1:%2: %3").arg(host).arg(port).arg(why).toStdString());
}

// What is left of a time limit, never below 0: with 5000 ms allowed and 5200 elapsed it gives 0,
// since poll() would take -200 as a wait without end.
int RemainingMs(const QElapsedTimer &clock, int timeoutMs) {
  return int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
}

// A pipe that becomes readable when the connect is cancelled, so one poll()
// waits for the socket and the cancellation together.
class WakePipe {
public:
  WakePipe() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) throw ETcpSocketError("Cannot create a pipe: " + std::string(std::strerror(errno)));
  }
  ~WakePipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  WakePipe(const WakePipe &) = delete;
  WakePipe &operator=(const WakePipe &) = delete;
  // The byte is never read back, so the pipe stays readable and a cancel that arrives before
  // poll() starts still ends the wait.
  void Wake() const {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fds_[1], &byte, 1);
  }
  int ReadEnd() const { return fds_[0]; }

private:
  int fds_[2] = {-1, -1};
};

struct AddrInfoDeleter {
  void operator()(addrinfo *info) const { freeaddrinfo(info); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

enum class TConnectOutcome { Connected, Failed, TimedOut, Cancelled };

// One non-blocking connect to one address, waited for with poll().
TConnectOutcome ConnectOne(int fd, const addrinfo &address, const WakePipe &wake, int timeoutMs, int &error) {
  // A connect may succeed at once; EINPROGRESS means it goes on in the background, and any other
  // error is final for this address.
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return TConnectOutcome::Connected;
  if (errno != EINPROGRESS) {
    error = errno;
    return TConnectOutcome::Failed;
  }
  pollfd waits[2] = {{fd, POLLOUT, 0}, {wake.ReadEnd(), POLLIN, 0}};
  int ready;
  do {
    ready = poll(waits, 2, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  // Looked at before the socket, so a cancel wins even when the connect finished in the same wait.
  if (waits[1].revents) return TConnectOutcome::Cancelled;
  if (ready == 0) return TConnectOutcome::TimedOut;
  // The socket also turns writable when the connect fails; SO_ERROR holds the actual result, 0 for
  // success.
  socklen_t length = sizeof(error);
  if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  return error == 0 ? TConnectOutcome::Connected : TConnectOutcome::Failed;
}
} // namespace

TcpClientSocket::~TcpClientSocket() { CloseHandle(); }

void TcpClientSocket::Connect(int timeoutMs, std::stop_token cancel) {
  Disconnect();
  QElapsedTimer clock;
  clock.start();
  const WakePipe wake;
  // Declared after the pipe and so destroyed before it: the callback can't write to a closed
  // descriptor. If the stop was requested earlier, the callback runs right here, and the check
  // below ends the call before the lookup.
  const std::stop_callback onCancel(cancel, [&wake] { wake.Wake(); });
  if (cancel.stop_requested()) throw ConnectError(Host, Port, QStringLiteral("cancelled"));

  addrinfo hints{};
  // Accepts IPv4 and IPv6 addresses; the port is passed as digits, so no service name is looked
  // up.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo *found = nullptr;
  const int lookup = getaddrinfo(Host.toUtf8().constData(), QByteArray::number(Port).constData(), &hints, &found);
  if (lookup != 0) throw ConnectError(Host, Port, QString::fromLocal8Bit(gai_strerror(lookup)));
  const AddrInfoList addresses(found);

  QString why = QStringLiteral("no address");
  for (const addrinfo *address = addresses.get(); address; address = address->ai_next) {
    const int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) {
      why = SystemError(errno);
      continue;
    }
    int error = 0;
    // All addresses share one time limit, which the lookup has already drawn on: of 3000 ms, a
    // refusal at 1000 leaves 2000 for the next address. Only a failure moves on to the next
    // address; a time-out means that the whole limit is used up.
    switch (ConnectOne(fd, *address, wake, RemainingMs(clock, timeoutMs), error)) {
    case TConnectOutcome::Connected: {
      // Modbus frames are small and answered one at a time: send each at once.
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
      fd_ = fd;
      broken_ = false;
      return;
    }
    case TConnectOutcome::Cancelled:
      close(fd);
      throw ConnectError(Host, Port, QStringLiteral("cancelled"));
    case TConnectOutcome::TimedOut:
      close(fd);
      throw ConnectError(Host, Port, QStringLiteral("timed out after %1 ms").arg(timeoutMs));
    case TConnectOutcome::Failed:
      close(fd);
      why = SystemError(error);
      break;
    }
  }
  throw ConnectError(Host, Port, why);
}

bool TcpClientSocket::Connected() const { return fd_ >= 0 && !broken_; }

QByteArray TcpClientSocket::ReadAvailable(int timeoutMs) { return ReadAvailableOrWake(timeoutMs, -1); }

QByteArray TcpClientSocket::ReadAvailableOrWake(int timeoutMs, int wakeFd) {
  QByteArray data;
  if (!Connected()) return data;
  // poll() skips entries with a negative fd.
  pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const int ready = poll(waits, 2, timeoutMs);
  // Any event on the socket goes on to recv(), hang-up and error included, as recv() tells which
  // it is. If only wakeFd woke the wait, the result is empty and the connection stays up.
  if (ready <= 0 || !waits[0].revents) {
    if (ready < 0 && errno != EINTR) Fail();
    return data;
  }
  buffer_.resize(size_t(std::max(1, ReceiveBufferSize)));
  for (;;) {
    const ssize_t count = recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (count > 0) {
      data.append(buffer_.data(), count);
      // A read that did not fill the buffer took all there was: asking again
      // would only find the socket empty. What comes later wakes the next wait.
      if (size_t(count) < buffer_.size()) return data;
      // A full buffer may have left more behind. With 5000 bytes waiting and a buffer of 4096, the
      // first pass takes 4096, the second 904, and the short read ends the loop.
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // count 0: the peer closed the connection.
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) Fail();
    return data;
  }
}

// MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE,
// which would by default end the process.
qsizetype TcpClientSocket::SendWithoutWaiting(const QByteArray &data, qsizetype from) {
  qsizetype sent = from;
  while (sent < data.size()) {
    const ssize_t count = send(fd_, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
      sent += count;
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return -1;
  }
  return sent;
}

bool TcpClientSocket::Write(const QByteArray &data) {
  if (!Connected()) return false;
  QElapsedTimer clock;
  clock.start();
  qsizetype sent = 0;
  for (;;) {
    sent = SendWithoutWaiting(data, sent);
    if (sent == data.size()) return true;
    if (sent < 0) break;
    // The limit covers the whole of data, not each wait, so a peer that takes a few bytes at a
    // time can't stretch it. Giving up may leave part of a frame sent, so the connection is marked
    // broken.
    pollfd wait = {fd_, POLLOUT, 0};
    const int remaining = RemainingMs(clock, kWriteTimeoutMs);
    if (remaining <= 0 || poll(&wait, 1, remaining) < 0) break;
  }
  Fail();
  return false;
}

qsizetype TcpClientSocket::WriteWithoutWaiting(const QByteArray &data) {
  // Without a handle of its own (a stand-in's), everything is left to Write.
  if (fd_ < 0 || !Connected()) return 0;
  // May stop partway: 100 of 260 bytes taken returns 100, and the caller still has the other 160
  // to send.
  const qsizetype sent = SendWithoutWaiting(data, 0);
  if (sent < 0) Fail();
  return sent;
}

void TcpClientSocket::Disconnect() {
  CloseHandle();
  broken_ = false;
}

void TcpClientSocket::Fail() {
  // The exchange lets just one caller through when reader and writer fail together. It runs on the
  // failing thread and leaves the descriptor open, because the other thread may still be using its
  // number.
  if (!broken_.exchange(true) && OnDisconnected) OnDisconnected();
}

void TcpClientSocket::CloseHandle() {
  if (fd_ >= 0) {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    // Makes a second call harmless, such as the destructor's after Disconnect; the system may have
    // given the old number to another file by then.
    fd_ = -1;
  }
}
