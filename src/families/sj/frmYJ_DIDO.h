#pragma once
// The Kelvro-SJ's "Digital I/O" page: the states of DI 1 to DI 4 ("ON" in
// red, "OFF" in lime, from the discrete inputs its page row routes here),
// their counters (0x03A0, signed), and "Clear DI Counters".
#include "framework/TablePage.h"

class TFrameYJ_DIDO : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_DIDO(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
