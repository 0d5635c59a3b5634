#pragma once
// The stop and go signals of the transport threads and the writer's message
// queue. They share one mutex and condition variable, so a thread can wait for
// whichever of several signals comes first.
#include <chrono>
#include <condition_variable>
#include <mutex>

class TVxEventGroup {
public:
  // Waits up to ms until `ready` (evaluated under the group's lock) holds.
  template <typename Pred> bool WaitFor(int ms, Pred ready) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), ready);
  }
  // Runs `change` under the lock and wakes every waiting thread.
  template <typename F> void Change(F change) {
    {
      const std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  }
  template <typename F> auto Read(F read) const {
    const std::lock_guard lock(mutex_);
    return read();
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
};

// A manual-reset event: once set it stays set until reset.
class TVxEvent {
public:
  explicit TVxEvent(TVxEventGroup &group) : group_(group) {}
  void Set() { group_.Change([this] { set_ = true; }); }
  void Reset() { group_.Change([this] { set_ = false; }); }
  bool IsSet() const { return group_.Read([this] { return set_; }); }
  bool Wait(int ms) { return group_.WaitFor(ms, [this] { return set_; }); }
  // For predicates passed to TVxEventGroup::WaitFor, which hold the lock.
  bool IsSetLocked() const { return set_; }

private:
  TVxEventGroup &group_;
  bool set_ = false;
};

// A thread's message queue reduced to what the writer needs: how many "data
// waiting" messages have been posted and not yet taken.
class TVxMessageCount {
public:
  explicit TVxMessageCount(TVxEventGroup &group) : group_(group) {}
  void Post() { group_.Change([this] { ++pending_; }); }
  void Clear() { group_.Change([this] { pending_ = 0; }); }
  bool Take() {
    bool taken = false;
    group_.Change([&] {
      taken = pending_ > 0;
      if (taken) --pending_;
    });
    return taken;
  }
  bool PendingLocked() const { return pending_ > 0; }

private:
  TVxEventGroup &group_;
  int pending_ = 0;
};
