#include "logging/LogWorkbookPool.h"

#include <algorithm>
#include <chrono>

#include <malloc.h>

TLogWorkbookPool &TLogWorkbookPool::Instance() {
  static TLogWorkbookPool pool;
  return pool;
}

TLogWorkbookPool::~TLogWorkbookPool() {
  {
    std::unique_lock<std::mutex> lock(lock_);
    idle_.wait(lock, [this] { return busy_ == 0 && queues_[0].empty() && queues_[1].empty(); });
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread &thread : threads_) thread.join();
}

void TLogWorkbookPool::Start(std::function<void()> Job, TPriority Priority) {
  std::lock_guard<std::mutex> lock(lock_);
  queues_[Priority].push_back(std::move(Job));
  if (waiting_ > 0) wake_.notify_one();
  else if (int(threads_.size()) < kMaxThreads) threads_.emplace_back([this] { Work(); });
}

void TLogWorkbookPool::Work() {
  std::unique_lock<std::mutex> lock(lock_);
  const auto due = [this] { return stopping_ || !queues_[0].empty() || !queues_[1].empty(); };
  for (;;) {
    ++waiting_;
    // The burst is over once no job came for kTrimQuietMs: what its buffers
    // took from the allocator's arenas goes back to the system, not kept
    // for the next burst. Not sooner: giving it back locks every arena in
    // turn, the window thread's too, and jobs queued one after the other
    // (a start saving every device's new workbook) are one burst.
    if (trimPending_ && !wake_.wait_for(lock, std::chrono::milliseconds(kTrimQuietMs), due) && trimPending_)
      Trim(lock);
    wake_.wait(lock, due);
    --waiting_;
    if (queues_[0].empty() && queues_[1].empty()) return;
    auto &queue = queues_[0].empty() ? queues_[1] : queues_[0];
    std::function<void()> job = std::move(queue.front());
    queue.pop_front();
    peakBusy_ = std::max(peakBusy_, ++busy_);
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    if (--busy_ == 0 && queues_[0].empty() && queues_[1].empty()) {
      trimPending_ = true;
      idle_.notify_all();
    }
  }
}

void TLogWorkbookPool::Trim(std::unique_lock<std::mutex> &Lock) {
  trimPending_ = false;
  ++trims_;
  Lock.unlock();
  malloc_trim(0);
  Lock.lock();
}

void TLogWorkbookPool::WaitIdle() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_.wait(lock, [this] { return busy_ == 0 && queues_[0].empty() && queues_[1].empty(); });
  if (trimPending_) Trim(lock);
}

int TLogWorkbookPool::ThreadsStarted() {
  std::lock_guard<std::mutex> lock(lock_);
  return int(threads_.size());
}

int TLogWorkbookPool::TakePeakBusy() {
  std::lock_guard<std::mutex> lock(lock_);
  const int peak = peakBusy_;
  peakBusy_ = busy_;
  return peak;
}

int TLogWorkbookPool::Trims() {
  std::lock_guard<std::mutex> lock(lock_);
  return trims_;
}
