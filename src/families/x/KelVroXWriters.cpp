// The -X family's section writers, the write-all, the password change and
// the password gate, from the declaration's section and password rows
// (KelVroXFamily.cpp). Every value of a section is converted and checked
// before the first request is appended, so a refused value leaves the queue
// as it was; the write-all does so for every section before the first is
// appended.
#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/cstKelVroX.h"
#include "framework/FamilySettingsSections.h"
#include "framework/PasswordGate.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

namespace {
using S = TKelVroXSection;

// Requests on the window's queue, to the device's address.
void AppendRequests(QList<TKelVroXRequest> &Queue, const QStringList &Requests) {
  for (const QString &request : Requests) Queue << TKelVroXRequest{request};
}
} // namespace

const QString *TFormKelVroXForm::SendPassword() const {
  // On a network connection the page shows no password: the meter's own goes back.
  return Port && Port->IsNetwork ? &Settings.DevicePassword : nullptr;
}

void TFormKelVroXForm::WriteSection(TKelVroXSection Section) {
  if (const auto *section = driver_.SectionOf(int(Section)))
    AppendRequests(RequestQueue, driver_.SectionRequests(*section, Settings, SendPassword()).value_or(QStringList()));
}

void TFormKelVroXForm::WriteGeneralSection() { WriteSection(S::General); }
void TFormKelVroXForm::WriteDigitalIOSection() { WriteSection(S::DigitalIO); }
void TFormKelVroXForm::WriteDemandSection() { WriteSection(S::Demand); }
void TFormKelVroXForm::WriteEnergySection() { WriteSection(S::Energy); }
void TFormKelVroXForm::WriteTOUSection() { WriteSection(S::TOU); }
void TFormKelVroXForm::WriteAlarmSection() { WriteSection(S::Alarm); }
void TFormKelVroXForm::WriteVoltageEligibilitySection() { WriteSection(S::VoltageEligibility); }
void TFormKelVroXForm::WriteOtherSection() { WriteSection(S::Other); }

std::vector<TSettingsSection> TFormKelVroXForm::WriteAllSections() {
  return FamilySettingsSections(driver_, Settings, SendPassword(),
                                [this](const QStringList &Requests) { AppendRequests(RequestQueue, Requests); });
}

TSettingsSend TFormKelVroXForm::CheckAllSettings() {
  return CheckSettingsSections(WriteAllSections(), CurrentSection, [this](const QString &Name) { OpenSettingsPage(Name); });
}

TSettingsSend TFormKelVroXForm::SendAllSettings() {
  return WriteSettingsSections(WriteAllSections(), CurrentSection, [this](const QString &Name) { OpenSettingsPage(Name); });
}

void TFormKelVroXForm::OpenSettingsPage(const QString &Name) {
  if (auto *frame = Frame()) frame->GotoSettingsPage(Name);
}

void TFormKelVroXForm::ChangePassword(const QString &NewPassword) {
  AppendRequests(RequestQueue, driver_.PasswordRequests(NewPassword).value_or(QStringList()));
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}

bool TFormKelVroXForm::RunCommand(TKelVroXCommand Command) {
  const TCommandRow *row = driver_.CommandOf(int(Command));
  if (!row || !CheckPassword() || !ConfirmYesNo(row->Question, row->Caption)) return false;
  if (const auto request = driver_.CommandText(int(Command))) RequestQueue << *request;
  if (const auto block = KelVroXCommandReadBack(Command)) RequestQueue << TKelVroXRequest{driver_.ReadText(*block)};
  return true;
}

bool TFormKelVroXForm::CheckPassword() {
  return PasswordGate(Port, Settings.DevicePassword, PasswordEntered, {SXPasswordWrong, SCaptionConfirm});
}
