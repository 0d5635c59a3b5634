/*
 * Binds the shared holiday page to the family adapter of TFrameYQT_TOUSettings and supplies this
 * edition's rule dialog.
 */
#include "families/vq/frmYQT_TOUHolidaySettings.h"

#include "families/vq/frmYQT_TOUSettings.h"

TFrameYQT_TOUHolidaySettings::TFrameYQT_TOUHolidaySettings(TFormDeviceUI *AOwner)
    : TTouHolidayPage(AOwner, TFrameYQT_TOUSettings::Family(), Table()) {}

const TPageTable &TFrameYQT_TOUHolidaySettings::Table() {
  // Built once, on first use, so the reference returned stays valid.
  static const TPageTable table = MakeTable(TFrameYQT_TOUSettings::Family());
  return table;
}

std::unique_ptr<TTouHolidayCodeDialog> TFrameYQT_TOUHolidaySettings::NewRuleDialog() {
  return std::make_unique<TFormYQT_TOUHolidayCodeDefination>(*this);
}
