#include "logging/LogFileLock.h"

#include "logging/LogFileError.h"
#include "logging/cstLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

#include <mutex>

namespace {

// The locks this copy holds, by file; a workbook job may let its lock go on
// a thread of its own.
struct THeldLocks {
  std::mutex Lock;
  QHash<QString, std::weak_ptr<QLockFile>> ByFile;
};
THeldLocks &HeldLocks() {
  static THeldLocks held;
  return held;
}

QString LockFileOf(const QFileInfo &File) {
  return File.absoluteDir().filePath(QLatin1Char('.') + File.fileName() + QStringLiteral(".lock"));
}

std::shared_ptr<QLockFile> Take(const QString &FileName) {
  const QFileInfo file(FileName);
  const QString key = file.absoluteFilePath();
  THeldLocks &held = HeldLocks();
  const std::lock_guard<std::mutex> guard(held.Lock);
  if (std::shared_ptr<QLockFile> own = held.ByFile.value(key).lock()) return own;
  // The set's folder is made when its first record is written; its lock
  // must stand before that.
  QDir().mkpath(file.absolutePath());
  auto lock = std::make_shared<QLockFile>(LockFileOf(file));
  // A copy logs for days without touching its lock: only a lock whose
  // process has ended is stale.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    held.ByFile.insert(key, lock);
    return lock;
  }
  if (lock->error() == QLockFile::LockFailedError)
    throw ELogFileInUse(SLogFileInUse.arg(QDir::toNativeSeparators(key)));
  return nullptr;
}

} // namespace

TLogFileLock::TLogFileLock(const QString &FileName) : lock_(Take(FileName)) {}
TLogFileLock::~TLogFileLock() = default;
TLogFileLock::TLogFileLock(TLogFileLock &&) noexcept = default;
TLogFileLock &TLogFileLock::operator=(TLogFileLock &&) noexcept = default;

void CheckLogFileFree(const QString &FileName) { TLogFileLock taken(FileName); }
