#pragma once
// A virtual clock for the polling engines: their timers are armed on it and
// fire only when a test advances it, so waits are checked as exact numbers.
// The clock counts microseconds; a test can make every timer fire late, as a
// busy event loop would.
#include "comm/EngineTimer.h"

#include <QtGlobal>
#include <vector>

class VirtualTimer;

class VirtualClock {
public:
  TEngineTimerFactory Factory();
  // Milliseconds (rounded down) and microseconds since the clock began.
  qint64 Now() const { return nowUs_ / 1000; }
  qint64 NowUs() const { return nowUs_; }
  // Every timer armed from now on fires this many microseconds after it is due.
  void SetLateness(qint64 microseconds) { lateUs_ = microseconds; }
  // Moves the clock forward, firing every timer that falls due on the way, in order.
  void Advance(qint64 milliseconds);
  // Advances to the next armed timer and fires it; false when none is armed.
  bool FireNext();

private:
  friend class VirtualTimer;
  qint64 nowUs_ = 0;
  qint64 lateUs_ = 0;
  std::vector<VirtualTimer *> timers_;
};
