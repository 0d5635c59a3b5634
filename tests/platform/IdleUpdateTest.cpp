// The window thread's idle update: it follows what the event loop handled,
// and a loop left alone is not woken for it.
#include "platform/IdleUpdate.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kIntervalMs = 20;

// Runs the event loop for Ms, waking it only at the end.
void RunFor(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until Done holds; false after TimeoutMs.
template <typename Done> bool RunUntil(Done done, int TimeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > TimeoutMs) return false;
    RunFor(kIntervalMs);
  }
  return true;
}

TEST(IdleUpdateTest, AnIdleLoopIsNotWokenForUpdates) {
  int updates = 0;
  TIdleUpdate idle(kIntervalMs, [&] { ++updates; });
  RunFor(10 * kIntervalMs);
  const int settled = updates;
  EXPECT_GE(settled, 1);
  // A periodic timer would wake the loop 25 times in this stretch; with nothing
  // to handle the update stays asleep. The wait's own timer, its quit and its
  // clean-up wake the loop a few times at the end.
  int wakes = 0;
  const auto counting = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                         [&] { ++wakes; });
  RunFor(25 * kIntervalMs);
  QObject::disconnect(counting);
  EXPECT_LE(updates - settled, 3);
  EXPECT_LE(wakes, 6);
}

TEST(IdleUpdateTest, WhatAHandlerChangesIsUpdatedSoonAfter) {
  int state = 0;
  int seen = -1;
  TIdleUpdate idle(kIntervalMs, [&] { seen = state; });
  ASSERT_TRUE(RunUntil([&] { return seen == 0; }));
  RunFor(10 * kIntervalMs);
  // Changes that come while the update sleeps, in a pass of their own and in
  // the pass that follows an update.
  for (int change = 1; change <= 3; ++change) {
    QTimer::singleShot(change == 3 ? 0 : 3 * kIntervalMs, [&, change] { state = change; });
    EXPECT_TRUE(RunUntil([&] { return seen == change; })) << "change " << change;
  }
}

} // namespace
