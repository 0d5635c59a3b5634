#pragma once
// -X windows with their UI frame in the running main window, against
// pelora-sim's Kelvro-HZ (TFamilyWindowFixture), with the waits and
// register reads the -X tests share.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"

class TKelVroXMainWindowFixture : public TFamilyWindowFixture<TFormKelVroXForm, TFormKelVroX> {
protected:
  static constexpr int kHZ = 3;
  static constexpr uint8_t kAddress = 5;

  // The main window on one connection to the simulator's Kelvro-HZ at kAddress.
  void StartHZ(TSimLine Line) {
    StartSimulator({{kAddress, "kelvro-hz", kHZ, "Kelvro-HZ", "Feeder"}}, Line);
    if (HasFatalFailure()) return;
    StartMainWindow("Line", {"Baudrate=9600"});
    if (HasFatalFailure()) return;
    x = Window(kmKelvroHZ);
    ASSERT_NE(x, nullptr);
  }
  // Polling started and the meter's general block read.
  void StartPollingHZ() {
    StartPolling();
    ASSERT_TRUE(WaitFor([&] { return !x->Settings.DevicePassword.isEmpty(); }));
  }

  // The window in front, as the main window's commands find it.
  void ActivateHZ() {
    Activate(x);
    ASSERT_TRUE(WaitFor([&] { return main->ActiveDeviceWindow() == x; }));
  }

  // Waits until the meter has received everything the window queued so far.
  bool Settled() {
    const QString marker = QStringLiteral("05,03,05,2D,00,03");
    const qsizetype before = Received().count(marker);
    QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{QStringLiteral("00,03,05,2D,00,03")});
    return WaitFor([&] { return Received().count(marker) > before; });
  }
  QList<quint16> Registers(quint16 Start, quint16 Count) const {
    return sim->bank().read(kAddress, Table::HoldingRegisters, Start, Count);
  }

  TFormKelVroXForm *x = nullptr;
};
