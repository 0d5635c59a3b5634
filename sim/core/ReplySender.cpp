/*
 * Plays queued deliveries in order, pausing through single-shot timers. A delivery enters at
 * send(), waits its delay in startNext(), passes through writeChunk() once per chunk, and finish()
 * then starts the next.
 */
#include "core/ReplySender.h"

#include <QTimer>

ReplySender::ReplySender(Write write, Drop drop, QObject *parent)
    : QObject(parent), write_(std::move(write)), drop_(std::move(drop)) {}

void ReplySender::send(const Delivery &delivery) {
  if (delivery.action == Delivery::Action::Silence)
    return;
  queue_.append(delivery);
  // Size 1 means the line was idle; otherwise finish() gets to this delivery later.
  if (queue_.size() == 1)
    startNext();
}

void ReplySender::startNext() {
  const int delay = queue_.front().delayMs;
  if (delay > 0)
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [this] { writeChunk(0); });
  else
    writeChunk(0);
}

void ReplySender::writeChunk(int index) {
  const Delivery &delivery = queue_.front();
  if (delivery.action == Delivery::Action::DropConnection) {
    // Replies queued behind a drop are discarded with it.
    queue_.clear();
    drop_();
    return;
  }
  write_(delivery.chunks.at(index));
  if (index + 1 >= delivery.chunks.size())
    finish();
  else if (delivery.gapMs > 0)
    QTimer::singleShot(delivery.gapMs, Qt::PreciseTimer, this, [this, index] { writeChunk(index + 1); });
  else
    writeChunk(index + 1);
}

void ReplySender::finish() {
  queue_.removeFirst();
  if (!queue_.isEmpty())
    startNext();
}
