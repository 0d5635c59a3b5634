#pragma once
// The logging scheduler's host for tests that drive the scheduler without the
// main window: the device windows to log and the settings it hands out.
#include "logging/LogScheduler.h"

#include <QList>
#include <QTest>
#include <gtest/gtest.h>

class LogHost : public TLogSchedulerHost {
public:
  QList<TDeviceWindow *> Windows;
  TLogSettings Settings;
  QList<TDeviceWindow *> DeviceWindows() const override { return Windows; }
  TLogSettings LogSettings() const override { return Settings; }
};

// Start Data Logging goes on over passes of the window thread (readings
// pages, sets, new workbooks saved off it): runs the event loop until the
// start has ended and answers whether logging runs. A start still going on
// after TimeoutMs is a failure of its own, never taken for a start that
// failed: it is reported, and the answer is false.
inline bool LoggingStarted(TLogScheduler &Scheduler, int TimeoutMs = 10000) {
  if (Scheduler.Starting() && !QTest::qWaitFor([&] { return !Scheduler.Starting(); }, TimeoutMs)) {
    ADD_FAILURE() << "Start Data Logging had not ended after " << TimeoutMs << " ms";
    return false;
  }
  return Scheduler.LoggingActive();
}
