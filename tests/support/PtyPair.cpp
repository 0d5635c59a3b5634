/*
 * Runs socat as a child process and waits in the constructor until both links lead to devices. The
 * outcome is either both device paths or an error text, so a caller checks isOpen before using the
 * pair.
 */
#include "support/PtyPair.h"

#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

PtyPair::PtyPair(const QString &folder) {
  const QDir dir(folder.isEmpty() ? TestDir() : folder);
  linkA_ = dir.filePath(QStringLiteral("ptyA"));
  linkB_ = dir.filePath(QStringLiteral("ptyB"));
  const auto end = [](const QString &link) { return QStringLiteral("pty,raw,echo=0,link=") + link; };
  socat_.setProgram(QStringLiteral("socat"));
  socat_.setArguments({QStringLiteral("-d"), QStringLiteral("-d"), end(linkA_), end(linkB_)});
  // socat's notices stay in the process buffer; they are shown only on failure.
  socat_.setProcessChannelMode(QProcess::MergedChannels);
  socat_.start();
  if (!socat_.waitForStarted(kStartLimitMs)) {
    error_ = QStringLiteral("socat did not start: ") + socat_.errorString();
    return;
  }
  const QDeadlineTimer deadline(kStartLimitMs);
  while (!deadline.hasExpired()) {
    const QFileInfo a(linkA_), b(linkB_);
    // exists() follows the link, so a link whose device is gone does not count as ready.
    if (a.isSymLink() && b.isSymLink() && a.exists() && b.exists()) {
      deviceA_ = a.symLinkTarget();
      deviceB_ = b.symLinkTarget();
      return;
    }
    // Doubles as the pause between checks: it waits up to 10 ms and returns true early if socat
    // exits.
    if (socat_.waitForFinished(10)) {
      error_ = QStringLiteral("socat ended before making the pty pair: ") + QString::fromLocal8Bit(socat_.readAll());
      return;
    }
  }
  error_ = QStringLiteral("socat made no pty pair within %1 ms: ").arg(kStartLimitMs) +
           QString::fromLocal8Bit(socat_.readAll());
}

PtyPair::~PtyPair() {
  if (socat_.state() != QProcess::NotRunning) {
    socat_.kill();
    // Waits for the exit so that socat_ is not destroyed with its process still running.
    socat_.waitForFinished(kStartLimitMs);
  }
}
