#pragma once
// The classic family's "Alarm" settings page (Kelvro+): the nine alarm
// rules as a row grid (enable, item, condition, setpoint, DO1, DO2) and the
// alarm delay. "Update Device" passes the password gate and a "Confirm"
// question, then the rules go into the mirror and the Alarm writer sends them.
#include "framework/TablePage.h"

class TFrameYB_AlarmSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_AlarmSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // The delay list: index x 300 ms, for the 256 indexes the meter keeps.
  static QStringList AlarmDelayTexts();
};
