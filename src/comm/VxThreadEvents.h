#pragma once
// The stop and go signals of the transport threads and the writer's message
// queue. The signals share one mutex and condition variable, so a thread can
// wait for whichever of several signals comes first. An event can also wake a
// thread that waits on something else: a reader blocked in poll() on its
// socket, a writer waiting for its messages.
#include <atomic>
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

// What a thread waits on besides the event group: told when an event is set
// and when it is reset, so that the wait ends while the event is set.
class TVxWaker {
public:
  virtual ~TVxWaker() = default;
  virtual void Raise() const = 0;
  virtual void Lower() const {}
};

// A file descriptor that poll() sees readable while its event is set (an
// eventfd: one handle, no pipe to keep in step).
class TVxWakeHandle final : public TVxWaker {
public:
  TVxWakeHandle();
  ~TVxWakeHandle() override;
  TVxWakeHandle(const TVxWakeHandle &) = delete;
  TVxWakeHandle &operator=(const TVxWakeHandle &) = delete;
  int Fd() const { return fd_; }
  void Raise() const override;
  void Lower() const override;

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
  // Tells `wake` of the event from now on.
  void AttachWaker(const TVxWaker *wake) {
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
  const TVxWaker *wake_ = nullptr;
};

// A thread's message queue reduced to what the writer needs: the "data
// waiting" messages posted and not yet taken, counted in one word the writer
// sleeps on (a futex). Posting wakes a sleeping writer with one system call
// and a wait costs one, with no lock handed back and forth (a condition
// variable costs the writer a second call to hand its lock back). As a waker of an event it adds a message that
// carries nothing, so that the wait ends; the waiter then looks at the event.
class TVxMessageCount final : public TVxWaker {
public:
  void Post() const;
  // Waits up to ms for a message and takes it; false when none came.
  bool Wait(int ms) const;
  // Drops every message; only while nobody waits.
  void Clear() const;
  void Raise() const override { Post(); }

private:
  mutable std::atomic<int> count_{0};
  mutable std::atomic<int> waiters_{0};
};
