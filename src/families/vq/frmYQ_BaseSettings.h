#pragma once
// The VQ family's "General" settings pages, tables of editors on the
// window's General section: password (serial) or "Change Password"
// (network), address, baud rates, wiring, PT and CT ratios, the meter's own
// pulse constants, backlight, demand, current directions, conventions,
// energy reading, real-time reading and the SOE module.
//   TFrameYQ_BaseSettings   the VQ (ModelIndex 0): with "Energy Type"
//   TFrameYQD_BaseSettings  the VQD, VQT and VQF: the parities, three
//                           voltage and two current wirings (the meter's
//                           codes 0, 2, 3 and 0, 2), no "Energy Type"
// "Baud Rate 2" shows from firmware "2.01"; the parities are enabled from
// "2.10". "Update Device" passes the password gate and the question, then
// the General writer checks and sends the values.
#include "framework/TablePage.h"

class TFrameYQ_BaseSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  void LoadFromData() override;

protected:
  TFrameYQ_BaseSettings(TFormDeviceUI *AOwner, const TPageTable &Table);
};

class TFrameYQD_BaseSettings : public TFrameYQ_BaseSettings {
  Q_OBJECT
public:
  explicit TFrameYQD_BaseSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  void LoadFromData() override;
};

// The General page of the frame's model: the VQ page for ModelIndex 0 (or
// outside 1 to 3), else the VQD page.
class TPageFrame *NewYQGeneralSettingsPage(TFormDeviceUI *Frame);
