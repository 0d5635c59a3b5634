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
#include "framework/SettingsSections.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <vector>

namespace {
using S = TKelVroXSection;
} // namespace

const QString *TFormKelVroXForm::SendPassword() const {
  // On a network connection the page shows no password: the meter's own goes back.
  return Port && Port->IsNetwork ? &Settings.DevicePassword : nullptr;
}

void TFormKelVroXForm::WriteSection(TKelVroXSection Section) {
  const auto *section = driver_.SectionOf(int(Section));
  if (!section) return;
  const std::optional<QStringList> requests =
      driver_.SectionRequests(*section, Settings, SendPassword());
  if (!requests) return;
  for (const QString &request : *requests) RequestQueue << TKelVroXRequest{request};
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
  // The sections of the model's Settings tree, in the declaration's order;
  // a section holds values while some setting it holds as text is not empty.
  const TKelVroXSettingsRecord &record = Settings;
  std::vector<TSettingsSection> sections;
  for (const auto *section : driver_.WriteAllSections()) {
    const auto held = [this, section, &record] { return driver_.SectionHeld(*section, record); };
    const auto convert = [this, section, &record]() -> TQueueSection {
      const QStringList requests = driver_.SectionWrites(*section, record, SendPassword());
      if (section->Address) CheckDeviceAddress(section->Address(record));
      return [this, requests] {
        for (const QString &request : requests) RequestQueue << TKelVroXRequest{request};
        return true;
      };
    };
    sections.push_back({section->Caption, held, convert});
  }
  return sections;
}

TSettingsSend TFormKelVroXForm::CheckAllSettings() {
  return CheckSettingsSections(WriteAllSections(), CurrentSection, [this](const QString &Name) { OpenSettingsPage(Name); });
}

TSettingsSend TFormKelVroXForm::SendAllSettings() {
  return WriteSettingsSections(WriteAllSections(), CurrentSection, [this](const QString &Name) { OpenSettingsPage(Name); });
}

void TFormKelVroXForm::OpenSettingsPage(const QString &Name) {
  if (auto *frame = dynamic_cast<TFormDeviceUI *>(UIFrame)) frame->GotoSettingsPage(Name);
}

void TFormKelVroXForm::ChangePassword(const QString &NewPassword) {
  const std::optional<QStringList> requests = driver_.PasswordRequests(NewPassword);
  for (const QString &request : requests.value_or(QStringList())) RequestQueue << TKelVroXRequest{request};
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
