#pragma once
// The -X family's "General" settings page: a table of editors on the
// window's settings record (security, communication, wiring, ratios,
// current directions, backlight). "Update Device" passes the -X password
// gate and a "Confirm" question, then the page's values go into the record
// and the General writer sends them.
#include "framework/TablePage.h"

class TFrameYX_BaseSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
