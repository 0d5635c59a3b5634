#pragma once
// Stands in for the main window towards the port objects: the option, the
// active MDI child and the traffic panels are plain fields a test sets and
// reads. Registers itself for its lifetime.
#include "comm/PortHost.h"

#include <array>

class FakePortHost : public TPortHost {
public:
  FakePortHost() { SetPortHost(this); }
  ~FakePortHost() override { SetPortHost(nullptr); }
  FakePortHost(const FakePortHost &) = delete;
  FakePortHost &operator=(const FakePortHost &) = delete;

  bool Multiwindow = false;
  TDeviceWindow *Active = nullptr;
  std::array<QString, 3> Panels;
  int Recounts = 0;

  bool MultiwindowRefresh() const override { return Multiwindow; }
  TDeviceWindow *ActiveMdiChild() const override { return Active; }
  QString TrafficPanel(int panel) const override { return Panels.at(panel); }
  void SetTrafficPanel(int panel, const QString &text) override { Panels.at(panel) = text; }
  void RecountFailureTotals() override { ++Recounts; }
};
