#pragma once
// The -X family's "Alarm" settings page (all but the Kelvro-HU): the
// alarm's enable and backlight flashing, the sixteen alarm rules as a row
// grid (enable, one of the 247 alarm items, comparison, setpoint, delay,
// the outputs DO1, DO2, RO1, RO2 and the waveform capture) with an AND box
// between the two rules of each pair, and the waveform capture of the four
// digital inputs. A Kelvro-HV shows neither the waveform column nor the DI
// group and its rules' panel is 672 wide; their fields are still written
// from the record. "Update Device" passes the password gate and "Confirm",
// then the Alarm writer sends the rules.
#include "framework/TablePage.h"

class TFrameYX_AlarmSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_AlarmSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
