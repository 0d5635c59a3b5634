#pragma once
// The window thread's longest pass, as a user waiting on the window feels
// it: a thread of its own posts a beat to the window thread every
// kBeatPeriodUs and times how long the beat waits until the event loop
// delivers it. A beat posted while a pass runs waits for the rest of that
// pass, so the longest wait is the longest pass (to within a beat period);
// a nested event loop (a message box) delivers beats, so time spent in a
// dialog counts as passes of that loop, not as one long pass. Used by the
// benchmarks and by the probe loaded into the real program, so both measure
// alike. Create it on the window thread.
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

class TPassWatch {
public:
  static constexpr int kBeatPeriodUs = 500;

  TPassWatch() : beats_([this] { Beat(); }) {}
  ~TPassWatch() {
    running_ = false;
    beats_.join();
  }
  TPassWatch(const TPassWatch &) = delete;
  TPassWatch &operator=(const TPassWatch &) = delete;

  // The longest wait since the watch began or was last reset, in ms (read on the window thread).
  double LongestMs() const { return longestMs_; }
  void Reset() { longestMs_ = 0; }

private:
  using TClock = std::chrono::steady_clock;

  void Beat() {
    while (running_) {
      if (!pending_.exchange(true)) {
        const TClock::time_point posted = TClock::now();
        QMetaObject::invokeMethod(
            &receiver_,
            [this, posted] {
              const double waitedMs = std::chrono::duration<double, std::milli>(TClock::now() - posted).count();
              longestMs_ = std::max(longestMs_, waitedMs);
              pending_ = false;
            },
            Qt::QueuedConnection);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(kBeatPeriodUs));
    }
  }

  // Lives on the window thread; beats still queued when it goes are dropped with it.
  QObject receiver_;
  double longestMs_ = 0;
  std::atomic<bool> pending_{false};
  std::atomic<bool> running_{true};
  std::thread beats_;
};
