#pragma once
// The action-list update of the window thread: Update runs when the user
// interface has handled something and gone idle again, at most once per
// interval, and a user interface left alone is not woken for it at all. Each
// wake-up of the event loop counts as something handled; the update's own
// timer restarts only when something else woke the loop since its last run,
// so an idle program stays asleep. One more update follows the loop pass that
// ran the last one, for whatever that pass handled after it.
#include <QObject>
#include <QTimer>

#include <functional>

class TIdleUpdate : public QObject {
public:
  TIdleUpdate(int IntervalMs, std::function<void()> Update, QObject *Parent = nullptr);

private:
  void LoopAwake();
  void Tick();

  std::function<void()> update_;
  QTimer timer_;
  // Wake-ups of the event loop seen, and their count at the last update.
  quint64 wakes_ = 0;
  quint64 wakesAtUpdate_ = 0;
  // The update stopped its timer; the loop pass that ran it updates once more.
  bool settling_ = false;
};
