#include "logging/LogWorkbookSaver.h"

#include "logging/LogFileLock.h"
#include "logging/LogWorkbookPackage.h"
#include "logging/LogWorkbookPool.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <optional>

struct TLogWorkbookSaver::TState {
  explicit TState(const QString &FileName) : Owner(FileName), Package(FileName) {}
  // No other copy of the program writes the workbook until its job is done.
  TLogFileLock Owner;
  std::mutex Lock;
  std::condition_variable Idle;
  // Used under Lock, but for the long steps of a job, which only the job takes.
  TLogWorkbookPackage Package;
  // Images that did not fit in the file: written by the next rewrite.
  std::optional<TLogWorkbookImage> Pending;
  // The image SaveSoon left to the job, saved first as SaveNow saves.
  std::optional<TLogWorkbookImage> First;
  // A job for this workbook is queued, and it runs; a queued job of an
  // earlier generation finds its work done by Claim and does nothing.
  bool Queued = false;
  bool Running = false;
  quint64 Generation = 0;
  // The rewrite took the pending images: records wait behind them.
  bool Holding = false;
  // A rewrite for more room failed: tried again only when a record needs it.
  bool RoomFailed = false;
  // The saver let go: the job compresses the workbook once its records are in.
  bool Closed = false;
  std::atomic<bool> Cancelled{false};
  QString Error;
};

namespace {

// The workbooks let go whose job has not ended, by file name. Constructed
// before the pool, so it outlives the pool's last job at exit.
struct TClosedWorkbooks {
  std::mutex Lock;
  std::map<QString, std::shared_ptr<TLogWorkbookSaver::TState>> ByName;
} closedWorkbooks;

QString WorkbookKey(const QString &FileName) { return QFileInfo(FileName).absoluteFilePath(); }

bool NothingLeft(const TLogWorkbookImage &Image) {
  return std::all_of(Image.Sheets.cbegin(), Image.Sheets.cend(), [](const auto &Sheet) { return Sheet.Rows.isEmpty(); });
}

} // namespace

TLogWorkbookSaver::TLogWorkbookSaver(QString FileName)
    : fileName_(std::move(FileName)), state_(std::make_shared<TState>(fileName_)) {
  // The name is this saver's now: a workbook let go under it is left alone.
  Settle(fileName_, true);
}

TLogWorkbookSaver::~TLogWorkbookSaver() {
  if (discarded_) return;
  {
    std::lock_guard<std::mutex> registry(closedWorkbooks.Lock);
    closedWorkbooks.ByName[WorkbookKey(fileName_)] = state_;
  }
  std::lock_guard<std::mutex> lock(state_->Lock);
  state_->Closed = true;
  Schedule(state_, TLogWorkbookPool::Compression);
}

void TLogWorkbookSaver::Schedule(const std::shared_ptr<TState> &State, int Priority) {
  if (State->Queued) return;
  State->Queued = true;
  const quint64 generation = State->Generation;
  TLogWorkbookPool::Instance().Start([State, generation] { Run(State, generation); },
                                     TLogWorkbookPool::TPriority(Priority));
}

bool TLogWorkbookSaver::SaveNow(TLogWorkbookImage Image, QString *Error) {
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] { return !state_->Queued; });
  if (state_->Pending) {
    state_->Pending->Append(std::move(Image));
    Image = std::move(*state_->Pending);
    state_->Pending.reset();
  }
  if (state_->Package.Save(Image, Error)) return true;
  state_->Pending = std::move(Image);
  return false;
}

void TLogWorkbookSaver::SaveSoon(TLogWorkbookImage Image) {
  std::lock_guard<std::mutex> lock(state_->Lock);
  state_->First = std::move(Image);
  Schedule(state_, TLogWorkbookPool::Rewrite);
}

bool TLogWorkbookSaver::Busy() const {
  std::lock_guard<std::mutex> lock(state_->Lock);
  return state_->Queued;
}

void TLogWorkbookSaver::Save(TLogWorkbookImage Image) {
  std::lock_guard<std::mutex> lock(state_->Lock);
  if (!state_->Pending && !state_->First && !state_->Holding && state_->Package.AddsInPlace(Image)) {
    // A record that fits in the file's room is written at once, on the
    // calling thread: it costs about what a text log's record costs.
    QString error;
    if (!state_->Package.Append(Image, &error)) {
      state_->Error = error;
      state_->Pending = std::move(Image);
      return;
    }
    state_->Error.clear();
    if (state_->Queued || state_->RoomFailed || !state_->Package.WantsRoom()) return;
  } else if (state_->Pending) {
    state_->Pending->Append(std::move(Image));
  } else {
    state_->Pending = std::move(Image);
  }
  Schedule(state_, TLogWorkbookPool::Rewrite);
}

void TLogWorkbookSaver::Run(const std::shared_ptr<TState> &State, quint64 Generation) {
  std::unique_lock<std::mutex> lock(State->Lock);
  if (Generation != State->Generation) return;
  State->Running = true;
  const auto stop = [&] {
    State->Running = State->Queued = State->Holding = false;
    State->Idle.notify_all();
  };
  if (State->First && !SaveFirst(*State, lock)) {
    if (State->Closed) Compress(State, lock);
    stop();
    return;
  }
  for (;;) {
    const bool needed = State->Pending.has_value();
    if (!needed && (State->Closed || State->RoomFailed || !State->Package.WantsRoom())) break;
    TLogWorkbookImage none;
    const auto rewrite = State->Package.BeginRewrite(needed ? *State->Pending : none);
    // The rewrite took the images: later records wait until they are in.
    State->Holding = needed;
    if (needed) State->Pending.reset();
    QString error;
    lock.unlock();
    bool saved = State->Package.WriteRewrite(*rewrite, &error);
    lock.lock();
    if (saved) {
      // The rows the old file took meanwhile are copied without the lock,
      // only what comes after that with it.
      State->Package.NoteCatchUp(*rewrite);
      lock.unlock();
      saved = State->Package.CatchUp(*rewrite, &error);
      lock.lock();
    }
    if (saved) {
      TLogWorkbookImage &later = State->Pending ? *State->Pending : none;
      saved = State->Package.FinishRewrite(*rewrite, later, &error);
      // Images that went into the new file are done; one that did not fit waits for the next rewrite.
      if (saved && State->Pending && NothingLeft(later)) State->Pending.reset();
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
      if (!State->Pending) break;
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
    break;
  }
  if (State->Closed) Compress(State, lock);
  stop();
}

bool TLogWorkbookSaver::SaveFirst(TState &State, std::unique_lock<std::mutex> &Lock) {
  TLogWorkbookImage image = std::move(*State.First);
  State.First.reset();
  QString error;
  // Records that come meanwhile wait behind it, as behind a rewrite.
  State.Holding = true;
  Lock.unlock();
  const bool saved = State.Package.Save(image, &error);
  Lock.lock();
  State.Holding = false;
  if (saved) return true;
  // As after SaveNow: the next image's save writes it again; nothing is tried before.
  if (State.Pending) image.Append(std::move(*State.Pending));
  State.Pending = std::move(image);
  State.Error = error;
  return false;
}

// The closed workbook, its records all in the file, compressed whole; then
// it leaves the list of closed workbooks.
void TLogWorkbookSaver::Compress(const std::shared_ptr<TState> &State, std::unique_lock<std::mutex> &Lock) {
  const bool due = !State->Pending && !State->Cancelled && State->Package.HasFile();
  Lock.unlock();
  QString error;
  const auto compressed = due ? State->Package.WriteCompressed(State->Cancelled, &error) : nullptr;
  {
    std::lock_guard<std::mutex> registry(closedWorkbooks.Lock);
    // Claim and Move cancel under this lock: once cancelled, the file under
    // the name is left alone.
    if (compressed && !State->Cancelled) State->Package.PlaceCompressed(*compressed, &error);
    const auto it = closedWorkbooks.ByName.find(WorkbookKey(State->Package.FileName()));
    if (it != closedWorkbooks.ByName.end() && it->second == State && !State->Cancelled) closedWorkbooks.ByName.erase(it);
  }
  Lock.lock();
}

std::shared_ptr<TLogWorkbookSaver::TState> TLogWorkbookSaver::Settle(const QString &FileName, bool Forget) {
  std::shared_ptr<TState> state;
  {
    std::lock_guard<std::mutex> registry(closedWorkbooks.Lock);
    const auto it = closedWorkbooks.ByName.find(WorkbookKey(FileName));
    if (it == closedWorkbooks.ByName.end()) return nullptr;
    state = it->second;
    if (Forget) closedWorkbooks.ByName.erase(it);
    state->Cancelled = true;
  }
  std::unique_lock<std::mutex> lock(state->Lock);
  if (state->Queued && !state->Running) {
    // Its job has not begun: the records still waiting are written here.
    ++state->Generation;
    state->Queued = false;
  } else {
    state->Idle.wait(lock, [&] { return !state->Queued; });
  }
  if (state->First) {
    // A first save its job did not begin: it goes before the records.
    if (state->Pending) state->First->Append(std::move(*state->Pending));
    state->Pending = std::move(state->First);
    state->First.reset();
  }
  if (state->Pending) {
    QString error;
    if (state->Package.Save(*state->Pending, &error)) state->Pending.reset();
  }
  return state;
}

void TLogWorkbookSaver::Claim(const QString &FileName) { Settle(FileName, false); }

bool TLogWorkbookSaver::Move(const QString &From, const QString &To) {
  const std::shared_ptr<TState> state = Settle(From, true);
  if (!QFile::rename(From, To)) return false;
  if (!state || !state->Package.HasFile()) return true;
  state->Package.SetFileName(To);
  {
    std::lock_guard<std::mutex> registry(closedWorkbooks.Lock);
    state->Cancelled = false;
    closedWorkbooks.ByName[WorkbookKey(To)] = state;
  }
  std::lock_guard<std::mutex> lock(state->Lock);
  Schedule(state, TLogWorkbookPool::Compression);
  return true;
}

void TLogWorkbookSaver::WaitForJobs() { TLogWorkbookPool::Instance().WaitIdle(); }

void TLogWorkbookSaver::Wait() {
  // Records are in the file once no image waits for a rewrite, nor the
  // first save for a job that has not begun.
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock,
                    [this] { return !state_->Queued || (!state_->First && !state_->Pending && !state_->Holding); });
}

void TLogWorkbookSaver::Discard() {
  std::unique_lock<std::mutex> lock(state_->Lock);
  state_->Idle.wait(lock, [this] { return !state_->Queued; });
  state_->First.reset();
  state_->Pending.reset();
  state_->Error.clear();
  QFile::remove(fileName_);
  discarded_ = true;
}

QString TLogWorkbookSaver::TakeError() {
  std::lock_guard<std::mutex> lock(state_->Lock);
  QString error;
  error.swap(state_->Error);
  return error;
}
