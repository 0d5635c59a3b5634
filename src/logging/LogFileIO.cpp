#include "logging/LogFileIO.h"

#include "logging/LogWorkbookPool.h"

#include <atomic>

namespace {
TLogFileIO realIO;
// Read by the workbook pool's threads as well.
std::atomic<TLogFileIO *> currentIO{&realIO};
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

TLogFileIO &LogFileIO() { return *currentIO.load(); }

void SetLogFileIO(TLogFileIO *IO) {
  // A workbook job still running (the compression of a workbook just closed)
  // may be writing through the IO being replaced: it finishes first.
  TLogWorkbookPool::Instance().WaitIdle();
  currentIO.store(IO ? IO : &realIO);
}
