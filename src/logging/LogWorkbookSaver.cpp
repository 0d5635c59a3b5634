#include "logging/LogWorkbookSaver.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// One save thread for every log workbook: saves are bound by the disk, and
// one at a time keeps a burst of records from competing for it.
QThreadPool &SavePool() {
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);
    return p;
  }();
  return *pool;
}

} // namespace

struct TLogWorkbookSaver::TState {
  QString FileName;
  std::mutex Lock;
  std::condition_variable Idle;
  std::optional<TLogWorkbookImage> Pending;
  bool Running = false;
  QString Error;
};

TLogWorkbookSaver::TLogWorkbookSaver(QString FileName)
    : fileName_(std::move(FileName)), state_(std::make_shared<TState>()) {
  state_->FileName = fileName_;
}

TLogWorkbookSaver::~TLogWorkbookSaver() { Wait(); }

bool TLogWorkbookSaver::SaveNow(const TLogWorkbookImage &Image, QString *Error) {
  Wait();
  return SaveLogWorkbook(Image, fileName_, Error);
}

void TLogWorkbookSaver::Save(TLogWorkbookImage Image) {
  std::lock_guard<std::mutex> lock(state_->Lock);
  state_->Pending = std::move(Image);
  if (state_->Running) return;
  state_->Running = true;
  SavePool().start([state = state_] { Run(state); });
}

void TLogWorkbookSaver::Run(const std::shared_ptr<TState> &State) {
  for (;;) {
    std::optional<TLogWorkbookImage> image;
    {
      std::lock_guard<std::mutex> lock(State->Lock);
      if (!State->Pending) {
        State->Running = false;
        State->Idle.notify_all();
        return;
      }
      image.swap(State->Pending);
    }
    QString error;
    const bool saved = SaveLogWorkbook(*image, State->FileName, &error);
    std::lock_guard<std::mutex> lock(State->Lock);
    // A later save writes every record again, so only a failure that stands is told.
    State->Error = saved ? QString() : error;
  }
}

void TLogWorkbookSaver::Wait() {
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] { return !state_->Running; });
}

QString TLogWorkbookSaver::TakeError() {
  std::lock_guard<std::mutex> lock(state_->Lock);
  QString error;
  error.swap(state_->Error);
  return error;
}
