#include "comm/EngineTimer.h"

#include <QTimer>

namespace {
class QtEngineTimer final : public TEngineTimer {
public:
  QtEngineTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void Arm(int milliseconds) override { timer_.start(milliseconds); }
  void Disarm() override { timer_.stop(); }
  bool Enabled() const override { return timer_.isActive(); }

private:
  QTimer timer_;
};
} // namespace

std::unique_ptr<TEngineTimer> MakeQtEngineTimer() { return std::make_unique<QtEngineTimer>(); }
