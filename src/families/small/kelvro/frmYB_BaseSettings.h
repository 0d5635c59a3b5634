#pragma once
// The classic family's "General" settings page: a table of editors on the
// window's settings mirror (security, communication, wiring, ratios, the
// digital and relay outputs, backlight and, on a Kelvro+, the demand
// window). "Update Device" passes the password gate and a "Confirm"
// question, then the page's values go into the mirror and the General
// writer sends them.
#include "framework/TablePage.h"

class TFrameYB_BaseSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
