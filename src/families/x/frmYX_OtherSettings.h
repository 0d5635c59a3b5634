#pragma once
// The -X family's "Other" settings page: the max/min recording mode and the
// trending log's interval (1 to 60 min on arrows that wrap; a Kelvro-HV
// shows no "Trending Settings", and its interval is still written from the
// record). "Update Device" passes the password gate and "Confirm", then the
// Other writer sends them.
#include "framework/TablePage.h"

class TFrameYX_OtherSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_OtherSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
