#pragma once
// The Quvex family's "General" settings pages, tables of editors on the
// window's settings mirror:
//   TFrameQX22_GeneralSettings  the Quvex 220's page
//   TFrameQX24_GeneralSettings  the Quvex 240's page
// Both share TFrameQX2_GeneralSettings: the password edit on a serial
// connection or "Change Password" on a network connection, and "Update
// Device", which passes the password gate and a "Confirm" question before
// the page's values go into the mirror and the model's writer sends them.
// The range hints are hints only: the meter refuses what it cannot use.
#include "framework/TablePage.h"

class TFrameQX2_GeneralSettings : public TTablePage {
  Q_OBJECT
public:
  TFrameQX2_GeneralSettings(TFormDeviceUI *AOwner, const TPageTable &Table);
};

class TFrameQX22_GeneralSettings : public TFrameQX2_GeneralSettings {
  Q_OBJECT
public:
  explicit TFrameQX22_GeneralSettings(TFormDeviceUI *AOwner) : TFrameQX2_GeneralSettings(AOwner, Table()) {}
  static const TPageTable &Table();
};

class TFrameQX24_GeneralSettings : public TFrameQX2_GeneralSettings {
  Q_OBJECT
public:
  explicit TFrameQX24_GeneralSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

private:
  // Each limit's value stands beside its sign.
  void PlaceLimitValues(int Output);
};
