#pragma once
// The -X family's "Energy" settings page: the energy type, the VA method,
// the energy freeze mode with its daily time, the time-of-use switch with
// its monthly billing and TOU registers reset modes, and four commands
// ("Start Freezing", "Reset Real-Time Energy", "Restore TOU Schedules to
// Defaults", "Start Resetting TOU"), each after the password gate and its
// own question; the freeze and the TOU reset read the modes back. A
// Kelvro-HV or -HW shows the energy type, the VA method and the real-time
// energy reset only, with "Update Device" moved up beside the last; the hidden
// fields are still written from the record.
#include "framework/TablePage.h"

class TFrameYX_EnergySettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_EnergySettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
