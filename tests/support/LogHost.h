#pragma once
// The logging scheduler's host for tests that drive the scheduler without the
// main window: the device windows to log and the settings it hands out.
#include "logging/LogScheduler.h"

#include <QList>

class LogHost : public TLogSchedulerHost {
public:
  QList<TDeviceWindow *> Windows;
  TLogSettings Settings;
  QList<TDeviceWindow *> DeviceWindows() const override { return Windows; }
  TLogSettings LogSettings() const override { return Settings; }
};
