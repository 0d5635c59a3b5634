#include "families/vq/frmYQT_TOUSettings.h"

#include "families/tou/TouHolidayGeneration.h"
#include "families/vq/frmKelvroVQForm.h"

TFrameYQT_TOUSettings::TFrameYQT_TOUSettings(TFormDeviceUI *AOwner) : TTouSettingsPage(AOwner, Family(), Table()) {}

// The restore command and the writers are the window's rows (the writers'
// in KelvroVQWriters.cpp); the holiday row's check shows a span or code
// refusal and answers false.
const TTouPageFamily &TFrameYQT_TOUSettings::Family() {
  static const TTouPageFamily family = TouPageFamilyOf<TFormKelvroVQForm>(
      [](TUIFrameOwner &Window, const std::function<QVector<uint16_t>()> &Words) {
        FamilyWindow<TFormKelvroVQForm>(Window).RunCommand(TKelvroVQCommand::RestoreTouDefaults, {STouConfirmRestore, Words});
      },
      [](TUIFrameOwner &Window, const TWritePermit &Permit) {
        FamilyWindow<TFormKelvroVQForm>(Window).WriteSection(Permit, TKelvroVQSection::Tou);
      },
      [](TUIFrameOwner &Window, const TWritePermit &Permit) {
        return FamilyWindow<TFormKelvroVQForm>(Window).WriteSection(Permit, TKelvroVQSection::TouHoliday);
      },
      STouFullYearsVQT);
  return family;
}

const TPageTable &TFrameYQT_TOUSettings::Table() {
  static const TPageTable table = MakeTable(Family());
  return table;
}

TCommandRow TFrameYQT_TOUSettings::RestoreCommand() {
  return TouRestoreCommand(int(TKelvroVQCommand::RestoreTouDefaults), OnlyModel(vqVQT), kKelvroVQTou, true);
}
