#include "logging/LogWorkbookSaver.h"

#include "logging/LogWorkbookPackage.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// The tasks that write log workbooks anew. Each workbook's runs beside the
// others', so a large workbook being written anew delays no other.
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
  // Used under Lock, but for the middle step of a rewrite.
  TLogWorkbookPackage Package;
  // Images that did not fit in the file: written by the next rewrite.
  std::optional<TLogWorkbookImage> Pending;
  // A rewrite task runs; it holds images taken out of Pending.
  bool Running = false;
  bool Holding = false;
  // A rewrite for more room failed: tried again only when a record needs it.
  bool RoomFailed = false;
  QString Error;
};

TLogWorkbookSaver::TLogWorkbookSaver(QString FileName)
    : fileName_(std::move(FileName)), state_(std::make_shared<TState>(fileName_)) {}

TLogWorkbookSaver::~TLogWorkbookSaver() {
  // The task is done with the file before another object takes it up.
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] { return !state_->Running; });
}

bool TLogWorkbookSaver::SaveNow(TLogWorkbookImage Image, QString *Error) {
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] { return !state_->Running; });
  if (state_->Pending) {
    state_->Pending->Append(std::move(Image));
    Image = std::move(*state_->Pending);
    state_->Pending.reset();
  }
  if (state_->Package.Save(Image, Error)) return true;
  state_->Pending = std::move(Image);
  return false;
}

void TLogWorkbookSaver::Save(TLogWorkbookImage Image) {
  std::lock_guard<std::mutex> lock(state_->Lock);
  if (!state_->Pending && !state_->Holding && state_->Package.AddsInPlace(Image)) {
    // A record that fits in the file's room is written at once, on the
    // calling thread: it costs about what a text log's record costs.
    QString error;
    if (!state_->Package.Append(Image, &error)) {
      state_->Error = error;
      state_->Pending = std::move(Image);
      return;
    }
    state_->Error.clear();
    if (state_->Running || state_->RoomFailed || !state_->Package.WantsRoom()) return;
  } else if (state_->Pending) {
    state_->Pending->Append(std::move(Image));
  } else {
    state_->Pending = std::move(Image);
  }
  if (state_->Running) return;
  state_->Running = true;
  SavePool().start([state = state_] { Run(state); });
}

void TLogWorkbookSaver::Run(const std::shared_ptr<TState> &State) {
  std::unique_lock<std::mutex> lock(State->Lock);
  const auto stop = [&] {
    State->Running = State->Holding = false;
    State->Idle.notify_all();
  };
  for (;;) {
    const bool needed = State->Pending.has_value();
    if (!needed && !State->Package.WantsRoom()) return stop();
    TLogWorkbookImage none;
    TLogWorkbookImage &images = needed ? *State->Pending : none;
    const auto rewrite = State->Package.BeginRewrite(images);
    // Without a file to copy from, the rewrite took the images whole.
    State->Holding = needed && images.Sheets.empty();
    if (State->Holding) State->Pending.reset();
    QString error;
    lock.unlock();
    bool saved = State->Package.WriteRewrite(*rewrite, &error);
    lock.lock();
    if (saved) {
      TLogWorkbookImage &later = State->Pending ? *State->Pending : none;
      saved = State->Package.FinishRewrite(*rewrite, later, &error);
      // Images that went into the new file are done; one that did not fit waits for the next rewrite.
      if (saved && State->Pending && std::all_of(later.Sheets.cbegin(), later.Sheets.cend(),
                                                 [](const auto &Sheet) { return Sheet.Rows.isEmpty(); }))
        State->Pending.reset();
    }
    State->Holding = false;
    State->RoomFailed = !saved && !needed;
    if (saved) {
      State->Error.clear();
      State->Idle.notify_all();
      continue;
    }
    // A failure that costs no record (the file still had room) is not told;
    // a record that came meanwhile and needs the room is tried for again.
    if (!needed) {
      if (!State->Pending) return stop();
      continue;
    }
    // What was not written goes first with the next record's save; until
    // then nothing is tried again.
    State->Error = error;
    TLogWorkbookImage unwritten = TLogWorkbookPackage::TakeUnwritten(*rewrite);
    if (!unwritten.Sheets.empty()) {
      if (State->Pending) unwritten.Append(std::move(*State->Pending));
      State->Pending = std::move(unwritten);
    }
    return stop();
  }
}

void TLogWorkbookSaver::Wait() {
  // Records are in the file once no image waits for a rewrite.
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] {
    return !state_->Running || (!state_->Pending && !state_->Holding);
  });
}

QString TLogWorkbookSaver::TakeError() {
  std::lock_guard<std::mutex> lock(state_->Lock);
  QString error;
  error.swap(state_->Error);
  return error;
}
