#include "platform/IdleUpdate.h"

#include <QAbstractEventDispatcher>

TIdleUpdate::TIdleUpdate(int IntervalMs, std::function<void()> Update, QObject *Parent)
    : QObject(Parent), update_(std::move(Update)) {
  timer_.setSingleShot(true);
  timer_.setInterval(IntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TIdleUpdate::Tick);
  if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(thread()))
    connect(loop, &QAbstractEventDispatcher::awake, this, &TIdleUpdate::LoopAwake);
  timer_.start();
}

// A blocking loop pass reports its wake-up after it handled its events; a
// pass that does not wait reports it before.
void TIdleUpdate::LoopAwake() {
  ++wakes_;
  if (settling_) {
    settling_ = false;
    update_();
  }
  // One wake-up is the pass that ran the last update itself.
  if (!timer_.isActive() && wakes_ > wakesAtUpdate_ + 1) timer_.start();
}

void TIdleUpdate::Tick() {
  update_();
  const bool handledMore = wakes_ > wakesAtUpdate_ + 1;
  wakesAtUpdate_ = wakes_;
  if (handledMore) timer_.start();
  else settling_ = true;
}
