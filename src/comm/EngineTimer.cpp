/*
 * Runs the engines' one-shot waits on a QTimer; arming again restarts the wait.
 */
#include "comm/EngineTimer.h"

#include <QTimer>

#include <chrono>

namespace {
class QtEngineTimer final : public TEngineTimer {
public:
  QtEngineTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // An expiry with no handler set does nothing.
      if (OnTimer) OnTimer();
    });
  }
  void Arm(int milliseconds) override { timer_.start(milliseconds); }
  void Disarm() override { timer_.stop(); }
  bool Enabled() const override { return timer_.isActive(); }
  // Monotonic, so differences between two readings stay right when the system time is changed.
  qint64 NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

private:
  QTimer timer_;
};
} // namespace

std::unique_ptr<TEngineTimer> MakeQtEngineTimer() { return std::make_unique<QtEngineTimer>(); }
