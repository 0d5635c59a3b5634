#pragma once
// The ten-year holiday page of the meters with tariffs, built once for the
// VQT edition (TFrameYQT_TOUHolidaySettings) and the SJ family
// (TFrameYJ_TOUHolidaySettings) over the family adapter of the TOU page
// (frmTOUSettings.h).
//
// The page is a table page over the window's holiday fields: the enable box
// with the start and ending year, and ten year boxes of 30 holidays with
// their year and count. The enable box drives "Make Holiday Settings(10
// Year)" and the window's HolidayRulesEnabled, which a page created later
// starts from; the button opens the family's holiday-code rule dialog
// (while it shows), which reloads its rules whenever the page
// loads and stores them whenever the page stores. "Update Device" passes the
// password gate and "Confirm", stores the page and has the family's holiday
// writer send it.
#include "families/tou/TouHolidayGeneration.h"
#include "families/tou/frmTOUSettings.h"

#include <QPointer>

#include <memory>

class TTouHolidayCodeDialog;

class TTouHolidayPage : public TTablePage {
  Q_OBJECT
public:
  TTouHolidayPage(TFormDeviceUI *AOwner, const TTouPageFamily &Family, const TPageTable &Table);
  ~TTouHolidayPage() override;

  static TPageTable MakeTable(const TTouPageFamily &Family);

  const TTouPageFamily &Family() const { return family_; }
  void LoadFromData() override;
  void SaveToData() override;
  // A generated table into the year boxes' edits (the enable box and the span stay).
  void ShowGenerated(const TTouHolidayGeneration &Tables);
  // "Make Holiday Settings(10 Year)": the family's rule dialog, shown modally.
  void OpenRuleDialog();

protected:
  virtual std::unique_ptr<TTouHolidayCodeDialog> NewRuleDialog() = 0;

private:
  void EnableBoxChanged(bool Ticked);

  const TTouPageFamily &family_;
  QPointer<TTouHolidayCodeDialog> ruleDialog_;
};
