/*
 * Moves bytes between a non-blocking serial descriptor and the meter bank. Received bytes go
 * through the frame reader, whole requests to the bank, and its replies to the sender, which calls
 * back into write() when their delays have passed. Two notifiers and one silence timer drive this
 * from the event loop, so open() must succeed before anything is read or written.
 */
#include "core/RtuLine.h"

#include "core/MeterBank.h"
#include "core/ReplySender.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

RtuLine::RtuLine(std::shared_ptr<MeterBank> bank, QObject *parent)
    : QObject(parent), bank_(std::move(bank)),
      sender_(new ReplySender([this](const QByteArray &bytes) { write(bytes); }, [] {}, this)) {
  silence_.setSingleShot(true);
  silence_.setTimerType(Qt::PreciseTimer);
  silence_.setInterval(kSilentGapMs);
  connect(&silence_, &QTimer::timeout, this, [this] { answer(reader_.lineQuiet()); });
}

RtuLine::~RtuLine() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool RtuLine::open(const QString &path, QString *error) {
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  termios tio{};
  // A path that is not a terminal fails tcgetattr and is used as it is, without an error.
  if (::tcgetattr(fd_, &tio) == 0) {
    ::cfmakeraw(&tio);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS8 | CLOCAL | CREAD;
    ::tcsetattr(fd_, TCSANOW, &tio);
  }
  path_ = path;
  readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(readNotifier_, &QSocketNotifier::activated, this, &RtuLine::readAvailable);
  writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
  // A writable descriptor would keep firing, so this notifier is on only while pending_ holds
  // bytes.
  writeNotifier_->setEnabled(false);
  connect(writeNotifier_, &QSocketNotifier::activated, this, &RtuLine::writePending);
  return true;
}

void RtuLine::readAvailable() {
  char chunk[512];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      answer(reader_.feed(QByteArray(chunk, n)));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // read() does not set errno at end of file, so n == 0 is tested first.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The other end of the line is gone (e.g. the pty pair was closed).
      qWarning("pelora-sim: %s: no more input (%s)", qPrintable(path_), n == 0 ? "end of file" : std::strerror(errno));
      readNotifier_->setEnabled(false);
    }
    break;
  }
  // Each read that leaves a partial frame restarts the 20 ms, so lineQuiet() runs only after a
  // full silent gap.
  if (reader_.hasPartialFrame())
    silence_.start();
  else
    silence_.stop();
}

void RtuLine::answer(const QList<QByteArray> &frames) {
  for (const QByteArray &frame : frames)
    sender_->send(bank_->answer(Framing::Rtu, frame, QStringLiteral("rtu:") + path_));
}

void RtuLine::write(const QByteArray &bytes) {
  pending_.append(bytes);
  writePending();
}

void RtuLine::writePending() {
  while (!pending_.isEmpty()) {
    const ssize_t n = ::write(fd_, pending_.constData(), pending_.size());
    if (n > 0) {
      pending_.remove(0, n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      qWarning("pelora-sim: %s: write failed (%s)", qPrintable(path_), std::strerror(errno));
      // Dropping the rest ends the loop and leaves the notifier off.
      pending_.clear();
    }
  }
  writeNotifier_->setEnabled(!pending_.isEmpty());
}
