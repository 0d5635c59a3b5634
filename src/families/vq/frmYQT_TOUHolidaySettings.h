#pragma once
// The VQT edition's ten-year holiday page and its holiday-code rule dialog:
// the shared page and dialog (frmTOUHolidaySettings.h,
// frmTOUHolidayCodeDefination.h) over the family adapter of its TOU page.
#include "families/tou/frmTOUHolidayCodeDefination.h"
#include "families/tou/frmTOUHolidaySettings.h"

class TFormYQT_TOUHolidayCodeDefination : public TTouHolidayCodeDialog {
  Q_OBJECT
public:
  using TTouHolidayCodeDialog::TTouHolidayCodeDialog;
};

class TFrameYQT_TOUHolidaySettings : public TTouHolidayPage {
  Q_OBJECT
public:
  explicit TFrameYQT_TOUHolidaySettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

protected:
  std::unique_ptr<TTouHolidayCodeDialog> NewRuleDialog() override;
};
