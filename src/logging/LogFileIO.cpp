#include "logging/LogFileIO.h"

namespace {
TLogFileIO realIO;
TLogFileIO *currentIO = &realIO;
} // namespace

bool TLogFileIO::WriteAt(QFileDevice &File, qint64 Offset, const QByteArray &Data, QString &Error) {
  if (!File.seek(Offset)) {
    Error = File.errorString();
    return false;
  }
  // A write that stops short sets no error of its own; writing the rest
  // again makes the system say why (a full disk, a quota).
  qint64 written = 0;
  while (written < Data.size()) {
    const qint64 n = File.write(Data.constData() + written, Data.size() - written);
    if (n <= 0) {
      Error = File.errorString();
      return false;
    }
    written += n;
  }
  if (!File.flush()) {
    Error = File.errorString();
    return false;
  }
  return true;
}

TLogFileIO &LogFileIO() { return *currentIO; }

void SetLogFileIO(TLogFileIO *IO) { currentIO = IO ? IO : &realIO; }
