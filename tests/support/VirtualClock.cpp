/*
 * Replaces real timers with entries in a list that the clock searches for the earliest due time.
 * Timers register themselves by plain pointer and leave the list when destroyed, so the clock must
 * outlive them.
 */
#include "support/VirtualClock.h"

#include <algorithm>

class VirtualTimer final : public TEngineTimer {
public:
  explicit VirtualTimer(VirtualClock *clock) : clock_(clock) { clock_->timers_.push_back(this); }
  ~VirtualTimer() override { std::erase(clock_->timers_, this); }
  // At 5000 us with a lateness of 300, Arm(20) is due at 25300.
  void Arm(int milliseconds) override { due_ = clock_->nowUs_ + milliseconds * qint64(1000) + clock_->lateUs_; }
  void Disarm() override { due_ = -1; }
  bool Enabled() const override { return due_ >= 0; }
  qint64 NowUs() const override { return clock_->nowUs_; }
  qint64 Due() const { return due_; }

private:
  VirtualClock *clock_;
  qint64 due_ = -1;
};

TEngineTimerFactory VirtualClock::Factory() {
  return [this] { return std::make_unique<VirtualTimer>(this); };
}

namespace {
VirtualTimer *Earliest(const std::vector<VirtualTimer *> &timers) {
  VirtualTimer *next = nullptr;
  for (auto *t : timers)
    if (t->Enabled() && (!next || t->Due() < next->Due())) next = t;
  return next;
}
} // namespace

bool VirtualClock::FireNext() {
  VirtualTimer *next = Earliest(timers_);
  if (!next) return false;
  nowUs_ = std::max(nowUs_, next->Due());
  // Disarmed before the callback, so that the callback can arm it again.
  next->Disarm();
  if (next->OnTimer) next->OnTimer();
  return true;
}

void VirtualClock::Advance(qint64 milliseconds) {
  const qint64 target = nowUs_ + milliseconds * 1000;
  for (;;) {
    // Searched anew each round, since a callback may arm or destroy timers.
    VirtualTimer *next = Earliest(timers_);
    if (!next || next->Due() > target) break;
    FireNext();
  }
  nowUs_ = target;
}
