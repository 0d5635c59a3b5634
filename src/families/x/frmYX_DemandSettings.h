#pragma once
// The -X family's "Demand" settings page: the averaging window and its
// sub-intervals (1 to 60 min on arrows that wrap), the demand type and the
// digital input that synchronises the demand with its condition. "Update
// Device" passes the password gate and "Confirm", then the Demand writer
// sends them.
#include "framework/TablePage.h"

class TFrameYX_DemandSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_DemandSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
