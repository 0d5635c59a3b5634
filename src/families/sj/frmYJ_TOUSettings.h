#pragma once
// The SJ family's (Kelvro-SJ; the SG has no time-of-use) time-of-use
// programme page: the shared page (frmTOUSettings.h) over the window's
// mirror and writer; its restore command reads no daylight-saving block back.
#include "families/tou/frmTOUSettings.h"

class TFrameYJ_TOUSettings : public TTouSettingsPage {
  Q_OBJECT
public:
  explicit TFrameYJ_TOUSettings(TFormDeviceUI *AOwner);
  static const TTouPageFamily &Family();
  static const TPageTable &Table();
  // The declaration's row of the page's "Restore to Defaults".
  static TCommandRow RestoreCommand();
};
