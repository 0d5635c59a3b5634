#pragma once
// The VQ family's "Alarm" settings page (all four models): the alarm's
// enable and backlight flashing, and the sixteen alarm rules as a row grid
// (enable, channel, comparison, setpoint, delay, the outputs DO211, DO212,
// DO221, DO222 and a relay) with an AND box between the two rules of each
// pair. The channel lists hold 48 items, 51 (the demand currents) from
// firmware "1.40"; a list that holds no item for the window's index (a
// code the meter or a file held) shows none and keeps the code. The output
// columns stand under "==>>" heads. "Update Device" passes the password gate and the
// "Confirm" question, then the alarm writer sends the rules.
#include "framework/TablePage.h"

class TFrameYQ_AlarmSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_AlarmSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
