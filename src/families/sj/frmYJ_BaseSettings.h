#pragma once
// The SJ family's "General" settings pages, tables of editors on the
// window's General section: PT and CT ratios, the password (serial) or
// "Change Password" (network), wiring, address, baud rate and parity,
// backlight, and the VAR calculation method.
//   TFrameYJ_BaseSettings  the Kelvro-SJ: with the demand window and the
//                          VAR/PF convention
//   TFrameYG_BaseSettings  the Kelvro-SG: without either
// The ranges are hints; "Update Device" passes the password gate and the
// question, then the General writer of the window's model checks and sends
// the values (the SJ's 20 words, the SG's 19).
#include "framework/TablePage.h"

class TFrameYJ_BaseSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

protected:
  TFrameYJ_BaseSettings(TFormDeviceUI *AOwner, const TPageTable &Table);
};

class TFrameYG_BaseSettings : public TFrameYJ_BaseSettings {
  Q_OBJECT
public:
  explicit TFrameYG_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
