#pragma once
// A virtual clock for the polling engines: their timers are armed on it and
// fire only when a test advances it, so waits are checked as exact numbers.
#include "comm/EngineTimer.h"

#include <QtGlobal>
#include <vector>

class VirtualTimer;

class VirtualClock {
public:
  TEngineTimerFactory Factory();
  qint64 Now() const { return now_; }
  // Moves the clock forward, firing every timer that falls due on the way, in order.
  void Advance(qint64 milliseconds);
  // Advances to the next armed timer and fires it; false when none is armed.
  bool FireNext();

private:
  friend class VirtualTimer;
  qint64 now_ = 0;
  std::vector<VirtualTimer *> timers_;
};
