#pragma once
// The stop and go signals of the transport threads and the writer's message
// queue. They share one mutex and condition variable, so a thread can wait for
// whichever of several signals comes first. An event can also be watched by
// poll() through a wake handle, so a thread blocked on a socket wakes when it
// is set.
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// A file descriptor that poll() sees readable while its event is set (an
// eventfd: one handle, no pipe to keep in step).
class TVxWakeHandle {
public:
  TVxWakeHandle();
  ~TVxWakeHandle();
  TVxWakeHandle(const TVxWakeHandle &) = delete;
  TVxWakeHandle &operator=(const TVxWakeHandle &) = delete;
  int Fd() const { return fd_; }
  void Raise() const;
  void Lower() const;

private:
  int fd_ = -1;
};

// A manual-reset event: once set it stays set until reset. Every Set counts a
// generation, so a thread can reset it only if nobody set it since it looked.
class TVxEvent {
public:
  explicit TVxEvent(TVxEventGroup &group) : group_(group) {}
  void Set() {
    group_.Change([this] {
      set_ = true;
      ++generation_;
      if (wake_) wake_->Raise();
    });
  }
  void Reset() {
    group_.Change([this] { LowerLocked(); });
  }
  // Resets unless the event was set again after `generation` was read.
  void ResetUnlessSetSince(std::uint64_t generation) {
    group_.Change([this, generation] {
      if (generation_ == generation) LowerLocked();
    });
  }
  bool IsSet() const { return group_.Read([this] { return set_; }); }
  std::uint64_t Generation() const { return group_.Read([this] { return generation_; }); }
  bool Wait(int ms) { return group_.WaitFor(ms, [this] { return set_; }); }
  // For predicates passed to TVxEventGroup::WaitFor, which hold the lock.
  bool IsSetLocked() const { return set_; }
  // Mirrors the event on `wake` from now on (its fd is readable while set).
  void AttachWakeHandle(const TVxWakeHandle *wake) {
    group_.Change([this, wake] {
      wake_ = wake;
      if (set_) wake_->Raise();
    });
  }

private:
  void LowerLocked() {
    set_ = false;
    if (wake_) wake_->Lower();
  }

  TVxEventGroup &group_;
  bool set_ = false;
  std::uint64_t generation_ = 0;
  const TVxWakeHandle *wake_ = nullptr;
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
