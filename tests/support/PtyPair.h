#pragma once
#include <QProcess>
#include <QString>

// Two pseudo-terminals joined by socat, like a null-modem cable: bytes written
// to one end are read on the other. Links "ptyA" and "ptyB" are made in the
// test's temporary folder; the pair stays up until the object is destroyed,
// even while an end is closed and opened again.
//   PtyPair pty;
//   ASSERT_TRUE(pty.isOpen()) << pty.errorString();
//   simulator on pty.deviceA(), master under test on pty.deviceB()
class PtyPair {
public:
  explicit PtyPair(const QString &folder = QString()); // default: TestDir()
  ~PtyPair();
  PtyPair(const PtyPair &) = delete;
  PtyPair &operator=(const PtyPair &) = delete;

  bool isOpen() const { return !deviceA_.isEmpty() && !deviceB_.isEmpty(); }
  QString errorString() const { return error_; }

  // The links socat made.
  QString linkA() const { return linkA_; }
  QString linkB() const { return linkB_; }
  // The devices they point to, e.g. /dev/pts/3.
  QString deviceA() const { return deviceA_; }
  QString deviceB() const { return deviceB_; }

  // How long socat may take to make both ends.
  static constexpr int kStartLimitMs = 5000;

private:
  QProcess socat_;
  QString linkA_, linkB_, deviceA_, deviceB_, error_;
};
