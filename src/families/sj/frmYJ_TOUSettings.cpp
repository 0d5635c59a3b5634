/*
 * Binds the shared time-of-use page to the Kelvro-SJ window. Family() bundles callbacks that get
 * the window back from a TUIFrameOwner and call its restore command or section writers; the
 * constructor and Table() both use that one static object.
 */
#include "families/sj/frmYJ_TOUSettings.h"

#include "families/sj/KelvroSJCommands.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouHolidayGeneration.h"

TFrameYJ_TOUSettings::TFrameYJ_TOUSettings(TFormDeviceUI *AOwner) : TTouSettingsPage(AOwner, Family(), Table()) {}

const TTouPageFamily &TFrameYJ_TOUSettings::Family() {
  static const TTouPageFamily family = TouPageFamilyOf<TFormKelvroSJForm>(
      [](TUIFrameOwner &Window, const std::function<QVector<uint16_t>()> &Words) {
        // Words is passed on uncalled, so RunCommand decides when the default words are produced.
        FamilyWindow<TFormKelvroSJForm>(Window).RunCommand(TKelvroSJCommand::RestoreTouDefaults, {STouConfirmRestore, Words});
      },
      [](TUIFrameOwner &Window, const TWritePermit &Permit) { FamilyWindow<TFormKelvroSJForm>(Window).WriteTOUSection(Permit); },
      [](TUIFrameOwner &Window, const TWritePermit &Permit) {
        return FamilyWindow<TFormKelvroSJForm>(Window).WriteTOUHolidaySection(Permit);
      },
      STouFullYearsSJ);
  return family;
}

const TPageTable &TFrameYJ_TOUSettings::Table() {
  static const TPageTable table = MakeTable(Family());
  return table;
}

TCommandRow TFrameYJ_TOUSettings::RestoreCommand() {
  return TouRestoreCommand(int(TKelvroSJCommand::RestoreTouDefaults), OnlyModel(sjKelvroSJ), kKelvroSJTou, false);
}
