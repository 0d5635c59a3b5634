#pragma once
// The end-to-end set-up a family's tests share: pelora-sim serving meters
// over loopback TCP or a socat pty pair, a port object pointed at it, the
// family's device windows attached, and waits on what the simulator
// received.
//   class KelvroLE2E : public TSimulatorFixture<TFormKelvroLForm> {};
//   ASSERT_TRUE(StartSimulator(Profiles({{1, "kelvro-pj"}}), TSimLine::Tcp));
//   auto &w = Attach(1, "PJ", nullptr, kmKelvroPJ, PageIndexUIClass());
//   ASSERT_TRUE(port->StartPolling());
//   ASSERT_TRUE(WaitForReceived("01,03,01,00,00,0D"));
#include "comm/frmPModbus.h"
#include "core/SimulatorConfig.h"
#include "core/SimulatorThread.h"
#include "support/FakePortHost.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

enum class TSimLine { Tcp, Serial };

// The simulator, its line and the port object; no windows.
class TSimulatorRig {
public:
  static constexpr int kWaitMs = 15000;
  static constexpr int kDefaultComNumber = 9;

  TSimulatorRig() = default;
  ~TSimulatorRig();
  TSimulatorRig(const TSimulatorRig &) = delete;
  TSimulatorRig &operator=(const TSimulatorRig &) = delete;

  // A configuration serving only the given (address, profile) meters.
  static SimulatorConfig Profiles(const QMap<int, QString> &Meters);

  // Starts the simulator with Config on Line and opens a port object on it
  // (on a serial line, COM ComNumber is mapped to the pty's other end).
  // The port polls every 20 ms and waits 500 ms for a reply unless changed.
  testing::AssertionResult StartSimulator(SimulatorConfig Config, TSimLine Line,
                                          int ComNumber = kDefaultComNumber);
  // Stops polling, waiting for the exchange in flight to end.
  void StopPolling();
  // Closes the port object and stops the simulator.
  void Shutdown();

  bool Serial() const { return line_ == TSimLine::Serial; }
  // The requests the simulator received, in order: unit and PDU in hex,
  // without check sum or MBAP header ("02,03,01,00,00,0D").
  QStringList Received() const;

  static bool WaitFor(const std::function<bool()> &Done, int Ms = kWaitMs);
  bool WaitForReceived(const QString &Text, int Count = 1) const;
  // Queues MarkerRequest (a read, its address field replaced by the
  // window's) behind everything the window has queued and waits until the
  // meter receives it: every request before it has been answered and its
  // reply handled.
  bool WaitForQueueHandled(const std::function<void(const QString &)> &Queue, uint8_t Address,
                           const QString &MarkerRequest) const;

  std::optional<PtyPair> pty;
  std::unique_ptr<SimulatorThread> sim;
  FakePortHost host;
  std::unique_ptr<TFormPModbus> port;

private:
  TSimLine line_ = TSimLine::Tcp;
};

// The rig as a test fixture with windows of a family's class TWindow (a
// TFormDeviceLogic); they are detached and freed before the port closes.
template <class TWindow> class TSimulatorFixture : public testing::Test, public TSimulatorRig {
protected:
  void TearDown() override {
    StopPolling();
    windows.clear();
    Shutdown();
  }

  // A window of TWindow built from Args, at Address with memo Memo, attached
  // to the port object with its caption built.
  template <class... TArgs> TWindow &Attach(uint8_t Address, const QString &Memo, TArgs &&...Args) {
    auto window = std::make_unique<TWindow>(std::forward<TArgs>(Args)...);
    window->DevAddr = Address;
    window->DevMemo = Memo;
    TWindow &attached = Attach(std::move(window));
    attached.SetCaption(attached.BuildCaption(attached.Caption()));
    return attached;
  }
  // Window attached to the port object as it is.
  TWindow &Attach(std::unique_ptr<TWindow> Window) {
    port->AddDevice(Window.get());
    windows.push_back(std::move(Window));
    return *windows.back();
  }

  bool WaitForQueueHandled(TWindow &Window, const QString &MarkerRequest) const {
    return TSimulatorRig::WaitForQueueHandled(
        [&Window](const QString &Request) { QueueRequests(Window, QStringList{Request}); }, Window.DevAddr,
        MarkerRequest);
  }

  std::vector<std::unique_ptr<TWindow>> windows;
};
