#include "logging/OpenLogFile.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Kept files never take more descriptors than this, whatever the limit.
constexpr int kMostKeptOpen = 4096;
// A kept file idle this long gives its descriptor to a file that asks for
// one; files written every logging interval stay open.
constexpr qint64 kIdleBeforeGivingWayMs = 5 * 60 * 1000;

qint64 NowMs() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return clock.elapsed();
}

TOpenLogFileLimits ProcessLimits() {
  rlimit limit{};
  int files = kMostKeptOpen;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    files = int(std::min<rlim_t>(limit.rlim_cur / 2, kMostKeptOpen));
  return {files, kIdleBeforeGivingWayMs};
}

QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

} // namespace

class TOpenLogFileBudget {
public:
  // Never destroyed: a log file closed during the process's exit still finds it.
  static TOpenLogFileBudget &Instance() {
    static auto *budget = new TOpenLogFileBudget;
    return *budget;
  }

  // Takes File into the kept files; false when there is no room.
  bool Admit(TOpenLogFile &File) {
    if (int(kept_.size()) >= limits_.Files) {
      if (kept_.empty() || NowMs() - kept_.back()->lastUseMs_ < limits_.IdleMs) return false;
      kept_.back()->Close();
    }
    kept_.push_front(&File);
    File.place_ = kept_.begin();
    File.kept_ = true;
    return true;
  }
  void Touch(TOpenLogFile &File) { kept_.splice(kept_.begin(), kept_, File.place_); }
  void Leave(TOpenLogFile &File) {
    kept_.erase(File.place_);
    File.kept_ = false;
  }
  // The system ran out of descriptors: every kept file but Asking is closed
  // and the budget shrinks to half of what was kept. False when nothing was
  // there to close.
  bool Shed(const TOpenLogFile *Asking) {
    const int before = int(kept_.size());
    for (auto it = kept_.begin(); it != kept_.end();) {
      TOpenLogFile *file = *it++;
      if (file != Asking) file->Close();
    }
    limits_.Files = std::min(limits_.Files, before / 2);
    return int(kept_.size()) < before;
  }
  void SetLimits(const TOpenLogFileLimits &Limits) {
    limits_ = Limits;
    while (int(kept_.size()) > limits_.Files) kept_.back()->Close();
  }
  int Count() const { return int(kept_.size()); }

private:
  std::list<TOpenLogFile *> kept_; // the most recently used first
  TOpenLogFileLimits limits_ = ProcessLimits();
};

TOpenLogFile::TOpenLogFile(const QString &FileName) : fileName_(FileName), nativeName_(QFile::encodeName(FileName)) {}

TOpenLogFile::~TOpenLogFile() { Close(); }

QFile *TOpenLogFile::Kept(qint64 &Size) {
  if (!file_) return nullptr;
  struct stat status{};
  if (::stat(nativeName_.constData(), &status) != 0 || quint64(status.st_dev) != device_ ||
      quint64(status.st_ino) != inode_) {
    Close();
    return nullptr;
  }
  Size = status.st_size;
  return file_.get();
}

QFile *TOpenLogFile::Open(qint64 &Size, QString &Error) {
  Close();
  file_ = OpenFd(nativeName_, O_RDWR, Error);
  if (!file_) return nullptr;
  Remember();
  Size = file_->size();
  return file_.get();
}

std::unique_ptr<QFile> TOpenLogFile::Create(const QString &Temporary, QString &Error) {
  return OpenFd(QFile::encodeName(Temporary), O_RDWR | O_CREAT | O_TRUNC, Error);
}

void TOpenLogFile::Keep(std::unique_ptr<QFile> File) {
  Close();
  file_ = std::move(File);
  Remember();
}

void TOpenLogFile::Done() {
  if (!file_) return;
  lastUseMs_ = NowMs();
  TOpenLogFileBudget &budget = TOpenLogFileBudget::Instance();
  if (kept_) budget.Touch(*this);
  else if (!budget.Admit(*this)) file_.reset();
}

void TOpenLogFile::Close() {
  if (kept_) TOpenLogFileBudget::Instance().Leave(*this);
  file_.reset();
}

std::unique_ptr<QFile> TOpenLogFile::OpenFd(const QByteArray &Name, int Flags, QString &Error) {
  int fd = ::open(Name.constData(), Flags | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && TOpenLogFileBudget::Instance().Shed(this))
    fd = ::open(Name.constData(), Flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    Error = SystemError(errno);
    return nullptr;
  }
  auto file = std::make_unique<QFile>(QFile::decodeName(Name));
  if (!file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    Error = file->errorString();
    ::close(fd);
    return nullptr;
  }
  return file;
}

void TOpenLogFile::Remember() {
  struct stat status{};
  const bool known = ::fstat(file_->handle(), &status) == 0;
  device_ = known ? quint64(status.st_dev) : 0;
  inode_ = known ? quint64(status.st_ino) : 0;
}

void SetOpenLogFileLimits(std::optional<TOpenLogFileLimits> Limits) {
  TOpenLogFileBudget::Instance().SetLimits(Limits.value_or(ProcessLimits()));
}

int OpenLogFileCount() { return TOpenLogFileBudget::Instance().Count(); }
