/*
 * Fits the shared holiday page to the SJ family by giving its constructor and its table the same
 * Family() object that the programme page uses.
 */
#include "families/sj/frmYJ_TOUHolidaySettings.h"

#include "families/sj/frmYJ_TOUSettings.h"

TFrameYJ_TOUHolidaySettings::TFrameYJ_TOUHolidaySettings(TFormDeviceUI *AOwner)
    : TTouHolidayPage(AOwner, TFrameYJ_TOUSettings::Family(), Table()) {}

const TPageTable &TFrameYJ_TOUHolidaySettings::Table() {
  static const TPageTable table = MakeTable(TFrameYJ_TOUSettings::Family());
  return table;
}

std::unique_ptr<TTouHolidayCodeDialog> TFrameYJ_TOUHolidaySettings::NewRuleDialog() {
  return std::make_unique<TFormYJ_TOUHolidayCodeDefination>(*this);
}
