#include "logging/LogWorkbookSaver.h"

#include "logging/LogWorkbookPackage.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// The save tasks of every log workbook. A record's save writes what the
// record added, so saves are short and each workbook's run beside the
// others'; only a workbook written anew takes a while, and it then delays
// no other workbook.
QThreadPool &SavePool() {
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(4096);
    return p;
  }();
  return *pool;
}

} // namespace

struct TLogWorkbookSaver::TState {
  explicit TState(const QString &FileName) : Package(FileName) {}
  std::mutex Lock;
  std::condition_variable Idle;
  // Used by one save at a time, on the save task or in SaveNow.
  TLogWorkbookPackage Package;
  std::optional<TLogWorkbookImage> Pending;
  bool Running = false;
  QString Error;
};

TLogWorkbookSaver::TLogWorkbookSaver(QString FileName)
    : fileName_(std::move(FileName)), state_(std::make_shared<TState>(fileName_)) {}

TLogWorkbookSaver::~TLogWorkbookSaver() { Wait(); }

bool TLogWorkbookSaver::SaveNow(TLogWorkbookImage Image, QString *Error) {
  Wait();
  std::optional<TLogWorkbookImage> earlier;
  {
    std::lock_guard<std::mutex> lock(state_->Lock);
    earlier.swap(state_->Pending);
  }
  if (earlier) {
    earlier->Append(std::move(Image));
    Image = std::move(*earlier);
  }
  if (state_->Package.Save(Image, Error)) return true;
  std::lock_guard<std::mutex> lock(state_->Lock);
  state_->Pending = std::move(Image);
  return false;
}

void TLogWorkbookSaver::Save(TLogWorkbookImage Image) {
  std::lock_guard<std::mutex> lock(state_->Lock);
  if (!state_->Running && !state_->Pending && state_->Package.AddsInPlace(Image)) {
    // A record that fits in the file's room is written at once, on the
    // calling thread: it costs about what a text log's record costs.
    QString error;
    if (state_->Package.Save(Image, &error)) {
      state_->Error.clear();
      return;
    }
    state_->Error = error;
    state_->Pending = std::move(Image);
    return;
  }
  if (state_->Pending) state_->Pending->Append(std::move(Image));
  else state_->Pending = std::move(Image);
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
    const bool saved = State->Package.Save(*image, &error);
    std::lock_guard<std::mutex> lock(State->Lock);
    // A later save writes what this one could not, so only a failure that stands is told.
    State->Error = saved ? QString() : error;
    if (saved) continue;
    // What was not written goes first with the next record's save; until
    // then nothing is tried again.
    if (State->Pending) image->Append(std::move(*State->Pending));
    State->Pending = std::move(image);
    State->Running = false;
    State->Idle.notify_all();
    return;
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
