#include "logging/LogWorkbookPool.h"

#include <algorithm>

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
  else if (int(threads_.size()) < limit_) threads_.emplace_back([this] { Work(); });
}

void TLogWorkbookPool::Work() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    ++waiting_;
    wake_.wait(lock, [this] { return stopping_ || !queues_[0].empty() || !queues_[1].empty(); });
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
      // The burst is over: what its buffers took from the allocator's
      // arenas goes back to the system, not kept for the next burst.
      ++trims_;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
      if (busy_ == 0 && queues_[0].empty() && queues_[1].empty()) idle_.notify_all();
    }
  }
}

void TLogWorkbookPool::WaitIdle() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_.wait(lock, [this] { return busy_ == 0 && queues_[0].empty() && queues_[1].empty(); });
}

void TLogWorkbookPool::SetThreadCount(int Count) {
  std::lock_guard<std::mutex> lock(lock_);
  limit_ = std::max(1, Count);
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
