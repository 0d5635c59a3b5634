#pragma once
// How log records reach the disk. The real layer writes through QFile; tests
// put in one that runs out of space part way through a write, as a full disk
// does, to show that a record is written whole or not at all.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

class TLogFileIO {
public:
  virtual ~TLogFileIO() = default;
  // Writes Data at Offset of the open File. False with Error set (the
  // system's reason, such as "No space left on device") unless all of Data
  // was written; part of it may be on the disk then.
  virtual bool WriteAt(QFileDevice &File, qint64 Offset, const QByteArray &Data, QString &Error);
};

// The layer in use: the real one unless a test installed another.
TLogFileIO &LogFileIO();
// Installs IO (nullptr: the real layer again).
void SetLogFileIO(TLogFileIO *IO);
