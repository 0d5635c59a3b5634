#pragma once
// The -L family's Settings pages, tables of editors on the window's
// settings mirror:
//   TFrameYL_BaseSettings    "General": ratios, password, wiring,
//                            communication, backlight, demand window, VAR method
//   TFrameYL_OutputSettings  "Digital I/O" (Kelvro-PY): the two digital
//                            outputs and the module port's baud rate
// "Update Device" passes the password gate and a "Confirm" question, then
// the page's values go into the mirror and the section's writer sends them.
#include "framework/TablePage.h"

class TFrameYL_BaseSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYL_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};

class TFrameYL_OutputSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYL_OutputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
