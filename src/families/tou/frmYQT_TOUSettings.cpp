/*
 * Supplies the shared time-of-use page with this window's adapter and table. The constructor
 * passes both to the base page; the table is made from the adapter, whose writers take the
 * window's Tou and request queue.
 */
#include "families/tou/frmYQT_TOUSettings.h"

#include "families/tou/TouHolidayGeneration.h"
#include "families/vq/frmKelvroVQForm.h"

TFrameYQT_TOUSettings::TFrameYQT_TOUSettings(TFormDeviceUI *AOwner) : TTouSettingsPage(AOwner, Family(), Table()) {}

const TTouPageFamily &TFrameYQT_TOUSettings::Family() {
  // Static because the base page keeps only a reference to the adapter, which must outlive the
  // page.
  static const TTouPageFamily family = TouPageFamilyOf<TFormKelvroVQForm>(kTouVQT, true, [](TUIFrameOwner &Window) {
    auto &window = FamilyWindow<TFormKelvroVQForm>(Window);
    WriteTOUSection(kTouVQT, window.Tou, window.RequestQueue);
  }, [](TUIFrameOwner &Window) {
    auto &window = FamilyWindow<TFormKelvroVQForm>(Window);
    return WriteTOUHolidaySection(kTouVQT, window.Tou, window.RequestQueue);
  }, STouFullYearsVQT);
  return family;
}

const TPageTable &TFrameYQT_TOUSettings::Table() {
  static const TPageTable table = MakeTable(Family());
  return table;
}
