// The -X family's section writers, the write-all, the password change and
// the password gate. A section is a list of writes of settings-table words
// at their place in a register block, then the read-backs of its blocks; a
// write may skip words of its block that the meter keeps for itself. Every
// value of a section is converted and checked before the first request is
// appended, so a refused value leaves the queue as it was; the write-all
// does so for every section before the first is appended.
#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroX.h"
#include "framework/PasswordGate.h"
#include "framework/SettingValues.h"
#include "framework/SettingsSections.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <functional>
#include <vector>

namespace {

using B = TKelVroXBlock;
using R = TKelVroXSettingsRecord;

enum TSection { General, DigitalIO, Demand, Energy, TOU, Alarm, VoltageEligibility, Other };

// Count words of a table's block from word First, written at their place.
struct TRun {
  int First;
  int Count;
};

// A settings table written at Block, in Runs (none: the whole table).
struct TTableWrite {
  std::function<const TKelVroXSettingsTable &()> Table;
  B Block;
  std::vector<TRun> Runs;
};

struct TSectionWrites {
  QString Caption; // the section's Settings node
  std::vector<TTableWrite> Writes;
  std::vector<B> ReadBacks;
};

// The sections by TSection, in the write-all's order, with the meter's
// register layout: words a run leaves out are not written (the alarm
// control's word 1 is the RO type of the output block, the energy block's
// 1, 2, 9 and 14 and the eligibility block's 7 and 15 are the meter's own).
const std::vector<TSectionWrites> &Sections() {
  static const std::vector<TSectionWrites> sections{
      {SXGeneral,
       {{KelVroXGeneralSettings, B::General, {{0, 9}, {18, 1}}}, {KelVroXDirectionSettings, B::BacklightAndMore, {}}},
       {B::General, B::BacklightAndMore}},
      {SXDigitalIO, {{KelVroXOutputSettings, B::Outputs, {{0, 9}, {21, 1}}}}, {B::Outputs}},
      {SXDemand,
       {{KelVroXDemandSettings, B::DemandSettings, {{0, 1}, {5, 2}}}, {KelVroXDemandSyncSettings, B::DemandSync, {}}},
       {B::DemandSettings, B::DemandSync}},
      {SXEnergy,
       {{KelVroXEnergySettings, B::EnergySettings, {{0, 1}, {3, 6}, {10, 4}, {15, 5}}},
        {KelVroXEnergyModeSettings, B::EnergySettings2, {}}},
       {B::EnergySettings, B::EnergySettings2}},
      {SXTOUSchedules,
       {{[]() -> const TKelVroXSettingsTable & { return KelVroXSeasonSettings(0); }, B::TouSchedule1, {}},
        {[]() -> const TKelVroXSettingsTable & { return KelVroXSeasonSettings(1); }, B::TouSchedule2, {}},
        {[]() -> const TKelVroXSettingsTable & { return KelVroXSeasonSettings(2); }, B::TouSchedule3, {}},
        {[]() -> const TKelVroXSettingsTable & { return KelVroXSeasonSettings(3); }, B::TouSchedule4, {}}},
       {B::TouSchedule1, B::TouSchedule2, B::TouSchedule3, B::TouSchedule4}},
      {SXAlarm,
       {{KelVroXBacklightSettings, B::AlarmOutput, {}},
        {KelVroXDITriggerSettings, B::AlarmEnable, {}},
        {KelVroXAlarmRuleSettings, B::AlarmChannels, {}},
        {KelVroXAlarmControlSettings, B::AlarmSettings, {{2, 6}, {0, 1}}}},
       {B::AlarmSettings, B::AlarmOutput, B::AlarmChannels, B::AlarmEnable}},
      {SXVoltageEligibilityRatio,
       {{KelVroXEligibilitySettings, B::EligibilitySettings, {{0, 7}, {8, 7}, {16, 6}}}},
       {B::EligibilitySettings}},
      {SXOther,
       {{KelVroXStatisticSettings, B::OtherSettings, {}}, {KelVroXTrendSettings, B::TrendInterval, {{0, 1}}}},
       {B::OtherSettings, B::TrendInterval}},
  };
  return sections;
}

} // namespace

void TFormKelVroXForm::WriteSection(int Section) {
  if (Section == General && !DeviceAddressAccepted(Address)) return;
  RequestQueue << SectionRequests(Section);
}

QList<TKelVroXRequest> TFormKelVroXForm::SectionRequests(int Section) const {
  const TSectionWrites &section = Sections().at(size_t(Section));
  // On a network connection the page shows no password: the meter's own goes back.
  std::vector<TSettingOverride<R>> overrides;
  if (Port && Port->IsNetwork)
    overrides.emplace_back([](const R &Record) -> const QString & { return Record.Password; }, DevicePassword);
  QList<TKelVroXRequest> requests;
  for (const TTableWrite &write : section.Writes) {
    const TKelVroXSettingsTable &table = write.Table();
    const QVector<uint16_t> words = SettingsToWords(table, static_cast<const R &>(*this), overrides);
    const std::vector<TRun> runs = write.Runs.empty() ? std::vector<TRun>{{0, table.Count}} : write.Runs;
    for (const TRun &run : runs)
      requests << TKelVroXRequest{KelVroXWriteText(write.Block, run.First, words.mid(run.First, run.Count))};
  }
  for (const B block : section.ReadBacks) requests << TKelVroXRequest{KelVroXReadText(block, ModelVariant)};
  return requests;
}

void TFormKelVroXForm::WriteGeneralSection() { WriteSection(General); }
void TFormKelVroXForm::WriteDigitalIOSection() { WriteSection(DigitalIO); }
void TFormKelVroXForm::WriteDemandSection() { WriteSection(Demand); }
void TFormKelVroXForm::WriteEnergySection() { WriteSection(Energy); }
void TFormKelVroXForm::WriteTOUSection() { WriteSection(TOU); }
void TFormKelVroXForm::WriteAlarmSection() { WriteSection(Alarm); }
void TFormKelVroXForm::WriteVoltageEligibilitySection() { WriteSection(VoltageEligibility); }
void TFormKelVroXForm::WriteOtherSection() { WriteSection(Other); }

std::vector<TSettingsSection> TFormKelVroXForm::WriteAllSections() {
  // The sections are the settings pages the model's Settings tree keeps; a
  // section holds values while some setting it holds as text is not empty.
  std::vector<TSettingsSection> sections;
  for (int section = General; section <= Other; ++section) {
    const TSectionWrites &writes = Sections()[size_t(section)];
    bool kept = true;
    for (const QString &pruned : TFormKelVroX::PrunedSettings(ModelVariant))
      kept = kept && !writes.Caption.contains(pruned);
    if (!kept) continue;
    const auto held = [this, &writes] {
      TSettingTexts texts;
      for (const TTableWrite &write : writes.Writes) texts += SettingTexts(write.Table(), static_cast<const R &>(*this));
      return texts.Held();
    };
    const auto convert = [this, section]() -> TQueueSection {
      const QList<TKelVroXRequest> requests = SectionRequests(section);
      if (section == General) CheckDeviceAddress(Address);
      return [this, requests] { RequestQueue << requests; };
    };
    sections.push_back({writes.Caption, held, convert});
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
  const QVector<uint16_t> words = SettingWordsOf(KelVroXGeneralSettings(), &R::Password, NewPassword);
  RequestQueue << TKelVroXRequest{KelVroXWriteText(B::General, 0, words)}
               << TKelVroXRequest{KelVroXReadText(B::General, ModelVariant)};
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}

bool TFormKelVroXForm::CheckPassword() {
  return PasswordGate(Port, DevicePassword, PasswordEntered, {SXPasswordWrong, SCaptionConfirm});
}
