#pragma once
// One-shot timers of the polling engines. The engines arm them with computed
// waits; tests substitute a virtual clock so the waits are checked as numbers.
#include <QtGlobal>

#include <functional>
#include <memory>

class TEngineTimer {
public:
  virtual ~TEngineTimer() = default;
  virtual void Arm(int milliseconds) = 0;
  virtual void Disarm() = 0;
  virtual bool Enabled() const = 0;
  // The clock the timer runs on, in microseconds from an arbitrary origin.
  virtual qint64 NowUs() const = 0;
  std::function<void()> OnTimer;
};

using TEngineTimerFactory = std::function<std::unique_ptr<TEngineTimer>()>;

// A precise QTimer (coarse timers may fire up to 5 % early).
std::unique_ptr<TEngineTimer> MakeQtEngineTimer();
