#pragma once
// The VQT edition's time-of-use programme page: the shared page
// (frmTOUSettings.h) over the window's mirror and writer; its restore
// command reads the daylight-saving block back second.
#include "families/tou/frmTOUSettings.h"

class TFrameYQT_TOUSettings : public TTouSettingsPage {
  Q_OBJECT
public:
  explicit TFrameYQT_TOUSettings(TFormDeviceUI *AOwner);
  static const TTouPageFamily &Family();
  static const TPageTable &Table();
  // The declaration's row of the page's "Restore to Defaults".
  static TCommandRow RestoreCommand();
};
