#pragma once
// A log file is written by one copy of the program at a time. While a copy
// logs into a file it holds a lock file beside it, hidden (".<name>.lock",
// QLockFile); another copy that would continue the file, move it aside or
// write over it is refused with a message naming the file. The lock of a
// copy that ended without letting go (a crash) is taken over. Within one
// copy the holders of a file share its lock.
#include <QString>

#include <memory>

class QLockFile;

class TLogFileLock {
public:
  // Locks FileName for this copy (making its folder when missing);
  // ELogFileInUse when another copy holds it. Where no lock file can be
  // made (a folder this copy cannot make or write), the file is not
  // locked: writing it fails with its own message.
  explicit TLogFileLock(const QString &FileName);
  ~TLogFileLock();
  TLogFileLock(TLogFileLock &&) noexcept;
  TLogFileLock &operator=(TLogFileLock &&) noexcept;

private:
  std::shared_ptr<QLockFile> lock_;
};

// ELogFileInUse when another copy holds FileName's lock.
void CheckLogFileFree(const QString &FileName);
