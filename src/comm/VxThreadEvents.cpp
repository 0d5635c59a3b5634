#include "comm/VxThreadEvents.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

TVxWakeHandle::TVxWakeHandle() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("Cannot create an event handle: " + std::string(std::strerror(errno)));
}

TVxWakeHandle::~TVxWakeHandle() { close(fd_); }

void TVxWakeHandle::Raise() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof(one));
}

void TVxWakeHandle::Lower() const {
  // Reading an eventfd takes its whole count, so one read leaves it unreadable.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read_ = read(fd_, &count, sizeof(count));
}

namespace {
// Sleeps while `word` holds `expected`, at most `ms`; returns at once when it
// changed already (the check and the sleep are one step in the kernel).
void FutexWait(std::atomic<int> &word, int expected, int ms) {
  const timespec wait{ms / 1000, long(ms % 1000) * 1000000};
  syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAIT_PRIVATE, expected, &wait, nullptr, 0);
}

void FutexWakeOne(std::atomic<int> &word) {
  syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
} // namespace

void TVxMessageCount::Post() const {
  count_.fetch_add(1);
  // Only a writer that is going to sleep needs the system call.
  if (waiters_.load() > 0) FutexWakeOne(count_);
}

bool TVxMessageCount::Wait(int ms) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int count = count_.load();
    while (count > 0)
      if (count_.compare_exchange_weak(count, count - 1)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Counted as waiting before the count is looked at again by the kernel,
    // so a post in between either sees the waiter or changes the count.
    waiters_.fetch_add(1);
    FutexWait(count_, 0, int(left.count()));
    waiters_.fetch_sub(1);
  }
}

void TVxMessageCount::Clear() const { count_.store(0); }
