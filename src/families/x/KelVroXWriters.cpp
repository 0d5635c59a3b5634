// The -X family's section writers, the write-all, the password change and
// the password gate, from the declaration's section and password rows
// (KelVroXFamily.cpp). Every value of a section is converted and checked
// before the first request is appended, so a refused value leaves the queue
// as it was; the write-all does so for every section before the first is
// appended.
#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/cstKelVroX.h"
#include "framework/PasswordGate.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

const QString *TFormKelVroXForm::SendPassword() const {
  // On a network connection the page shows no password: the meter's own goes back.
  return Port && Port->IsNetwork ? &Settings.DevicePassword : nullptr;
}

void TFormKelVroXForm::WriteSection(TKelVroXSection Section) {
  if (const auto *section = driver_.SectionOf(int(Section)))
    driver_.SendSection(*section, Settings, SendPassword(), RequestSink(RequestQueue));
}

std::vector<TSettingsSection> TFormKelVroXForm::WriteAllSections() {
  return driver_.WriteAllEntries(Settings, SendPassword(), RequestSink(RequestQueue));
}

TSettingsSend TFormKelVroXForm::CheckAllSettings() { return CheckSettingsSections(WriteAllSections()); }

TSettingsSend TFormKelVroXForm::SendAllSettings() { return WriteSettingsSections(WriteAllSections()); }

void TFormKelVroXForm::ChangePassword(const QString &NewPassword) {
  RequestSink(RequestQueue)(driver_.PasswordRequests(NewPassword).value_or(QStringList()));
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}

bool TFormKelVroXForm::RunCommand(TKelVroXCommand Command) {
  const TCommandRow *row = driver_.CommandOf(int(Command));
  if (!row || !CheckPassword() || !ConfirmYesNo(row->Question, row->Caption)) return false;
  RequestQueue << driver_.CommandRequests(int(Command));
  return true;
}

bool TFormKelVroXForm::CheckPassword() {
  return PasswordGate(Port, Settings.DevicePassword, PasswordEntered, {SXPasswordWrong, SCaptionConfirm});
}
