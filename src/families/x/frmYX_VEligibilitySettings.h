#pragma once
// The -X family's "Voltage Eligibility Ratio" settings page (Kelvro-HV and
// -HZ): the high and low limits per phase in primary volts, when the meter
// resets and when it freezes its eligibility ratios (at once, or on an
// assigned date and time), and the two commands "Start Resetting TPVER" and
// "Start Freezing TPVER", each after the password gate and its own
// question, which read the block back. A date or time the meter holds as
// no date or time (words of 0) shows its numbers and is kept. "Update
// Device" passes the password gate and "Confirm", then the eligibility
// writer sends the block.
#include "framework/TablePage.h"

class TFrameYX_VEligibilitySettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_VEligibilitySettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
