#pragma once
// The Quvex family's "Real-Time Metering" page: voltage, current and power,
// the energy counters (each preset by a click), the relays with their
// "Control" buttons, the digital inputs and the analog outputs. A Quvex 220
// shows its one counter ("kWh"), four inputs and one analog output; a Quvex
// 240 its four counters, two inputs and two analog outputs.
#include "framework/TablePage.h"

class TFrameQX2_RTMetering : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameQX2_RTMetering(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // Relay 1 and 2 from Values 0 and 1: "ON" in red or "OFF" in lime.
  void ShowRelays(const QVector<bool> &Values);
  // DI 1 to DI 4 from as many of Values as there are, at most four.
  void ShowDiscreteInputs(const QVector<bool> &Values);
};
