#pragma once
// The -X family's "TOU Schedules" settings page (Kelvro-HU and -HZ): four
// seasons "TOU Schedule #1" to "#4", each with its enable, its start and
// end (month, day on arrows that wrap within 1 to 31, time of day) and
// eight daily sections (enable, start and end time, tariff). A season's
// read-back shows all four seasons from the record. "Update Device" passes
// the password gate and "Confirm", then the TOU writer sends all four.
#include "framework/TablePage.h"

class TFrameYX_TimeEnergyZone : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_TimeEnergyZone(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
