/*
 * Drives the master's end of a serial or TCP line with blocking POSIX calls, and builds the
 * request frames sent over it. An open call comes first and leaves its descriptor in fd_, which
 * sending and receiving share and the destructor closes. ServeOnLine joins the two ends: the
 * simulator must be serving before the master connects.
 */
#include "LineClient.h"

#include "core/Adu.h"
#include "core/Crc16.h"
#include "core/SimulatorThread.h"
#include "support/PtyPair.h"

#include <QDeadlineTimer>
#include <QFile>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

LineClient::~LineClient() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool LineClient::openRtu(const QString &path) {
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0)
    return false;
  // Raw mode stops the terminal layer from echoing, translating or swallowing bytes such as 0x0D
  // or 0x11, which are plain data in a frame.
  termios tio{};
  ::tcgetattr(fd_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(fd_, TCSANOW, &tio);
  ::tcflush(fd_, TCIOFLUSH);
  return true;
}

bool LineClient::connectTcp(quint16 port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0)
    return false;
  // Without this, small writes could be held back and merged.
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

bool LineClient::send(const QByteArray &bytes) {
  // A short write counts as a failure; the rest is not sent.
  return ::write(fd_, bytes.constData(), bytes.size()) == bytes.size();
}

QByteArray LineClient::Received::bytes() const {
  QByteArray all;
  for (const QByteArray &chunk : chunks)
    all.append(chunk);
  return all;
}

LineClient::Received LineClient::receive(int size, int limitMs) {
  Received received;
  int have = 0;
  const QDeadlineTimer deadline(limitMs);
  while (have < size && !deadline.hasExpired()) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the loop condition, where the deadline
    // decides.
    if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0)
      continue;
    char chunk[512];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      received.chunks.append(QByteArray(chunk, n));
      // A read takes up to 512 bytes, so the total can exceed `size`.
      have += static_cast<int>(n);
    } else if (n == 0 || errno != EINTR) {
      received.closed = true;
      break;
    }
  }
  return received;
}

QByteArray Rtu(const char *hexWithoutCrc) {
  QByteArray frame = QByteArray::fromHex(hexWithoutCrc);
  AppendCrc(frame);
  return frame;
}

QByteArray Tcp(quint16 transactionId, const char *hexUnitAndPdu) {
  const QByteArray body = QByteArray::fromHex(hexUnitAndPdu);
  QByteArray frame;
  adu::AppendWord(frame, transactionId);
  adu::AppendWord(frame, 0);
  // The length counts the unit and PDU: "010300000001" gives 6, in a frame of 12 bytes.
  adu::AppendWord(frame, static_cast<quint16>(body.size()));
  return frame + body;
}

std::unique_ptr<SimulatorThread> ServeOnLine(SimulatorConfig config, bool tcp, PtyPair &pty, LineClient &master,
                                             QString *error) {
  if (tcp) {
    // Port 0 lets the system pick a free one, read back below from tcpPort().
    config.tcpPort = 0;
  } else if (!pty.isOpen()) {
    *error = pty.errorString();
    return nullptr;
  } else {
    config.rtuPaths = {pty.deviceA()};
  }
  auto sim = std::make_unique<SimulatorThread>(config);
  if (!sim->isServing()) {
    *error = sim->errorString();
    return nullptr;
  }
  if (!(tcp ? master.connectTcp(sim->tcpPort()) : master.openRtu(pty.deviceB()))) {
    *error = QStringLiteral("the master could not reach the simulator");
    return nullptr;
  }
  return sim;
}
