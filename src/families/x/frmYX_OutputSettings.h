#pragma once
// The -X family's "Digital I/O" settings page: the DO type, the energy
// pulse outputs with their pulse width and constant, the RO type and each
// relay's latch or momentary mode with its on time. "Update Device" passes
// the password gate and "Confirm", then the Digital I/O writer sends them.
#include "framework/TablePage.h"

class TFrameYX_OutputSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_OutputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
