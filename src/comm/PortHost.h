#pragma once
// What a port object needs of the main window: the MultiwindowRefresh option,
// which device window is the active MDI child, the traffic panels of the
// status bar and the recount of the failure totals (after every exchange
// for the window served). The main window registers
// itself; until then (and in tests that register nothing) a host that does
// nothing answers.
#include <QString>

class TDeviceWindow;

class TPortHost {
public:
  // Status bar panels that show the traffic of the active device's connection.
  static constexpr int TxdPanel = 1;
  static constexpr int RxdPanel = 2;

  virtual ~TPortHost() = default;
  virtual bool MultiwindowRefresh() const { return false; }
  virtual TDeviceWindow *ActiveMdiChild() const { return nullptr; }
  virtual QString TrafficPanel(int) const { return {}; }
  virtual void SetTrafficPanel(int, const QString &) {}
  virtual void RecountFailureTotals() {}
  // After an exchange of Exchanged: only its part of the totals can have changed.
  virtual void RecountFailureTotals([[maybe_unused]] TDeviceWindow &Exchanged) { RecountFailureTotals(); }
};

// The registered host, or one that does nothing.
TPortHost &PortHost();
// host: not owned; nullptr unregisters.
void SetPortHost(TPortHost *host);
