// The VQ family's settings writers as section rows of its declaration, in
// the write-all's order: the General block in the layout the firmware
// takes (at 0x1000 with the single registers beside it, or from 0x0FFF with
// the first port's parity first), the two I/O module pages (below and from
// "1.40"), the alarm block, the network module's two pages (each followed
// by the module's restart when the user agrees), the three on-board data
// logs (KelvroVQDataLogWriters.cpp), the time-of-use programme and
// holidays through the shared writers, and the waveform triggers. The
// driver converts a whole section before it queues anything, then writes
// and reads back by the map's starts; the page writers and the write-all
// ("Import and Update Device") send the same rows. The password change of
// the General page's dialog is the declaration's password row.
#include "families/tou/TouTables.h"
#include "families/tou/TouWriters.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/cstFramework.h"
#include "platform/Dialogs.h"
#include "platform/cstSysUtils.h"

#include <algorithm>
#include <memory>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using S = TKelvroVQSection;
using C = TKelvroVQCommand;
using TVQGeneralTable = const TSettingsTable<TKelvroVQGeneral> &(*)();

constexpr int kHighestVQPassword = 9999;
// The network module's block: the IP flag and five addresses of two words, then the two ports.
constexpr int kVQNetAddressWords = 11, kVQNetPortWords = 2;
const QString kVQNoAddress = QStringLiteral("0.0.0.0");

// The firmware gates of the writers' layouts.
bool VQWritesFrom0FFF(const TKelvroVQFacts &f) { return KelvroVQGeneralFrom0FFF(f.Model, f.FirmwareVersion); }
bool VQWritesAt1000(const TKelvroVQFacts &f) { return !VQWritesFrom0FFF(f); }
// Beside the first layout: the second port's baud rate from "2.01", the parities from "2.10" but on a VQ.
bool VQWritesBaudrate2(const TKelvroVQFacts &f) {
  return KelvroVQFirmwareAtLeast(f.FirmwareVersion, kKelvroVQFirmware201);
}
bool VQWritesParities(const TKelvroVQFacts &f) { return !f.OldFirmware && f.Model != vqVQ; }
// The AO and AI types exist from firmware "1.40".
bool VQWritesAnalogTypes(const TKelvroVQFacts &f) {
  return KelvroVQFirmwareAtLeast(f.FirmwareVersion, kKelvroVQFirmware140);
}
bool VQWritesNoAnalogTypes(const TKelvroVQFacts &f) { return !VQWritesAnalogTypes(f); }
// Older firmware takes the second network page with the maker's function B0.
bool VQOldFirmware(const TKelvroVQFacts &f) { return f.OldFirmware; }
bool VQNewFirmware(const TKelvroVQFacts &f) { return !f.OldFirmware; }
bool VQFrom201(const TKelvroVQFacts &f) { return KelvroVQFirmwareAtLeast(f.FirmwareVersion, kKelvroVQFirmware201); }

QString VQMeterSection(const QString &Section) { return SKelvroVQNodePowerMeter + QStringLiteral(" > ") + Section; }

// The General block's words in the layout of Table, the meter's own
// password on a network connection; the second layout does not carry the
// energy mode (0x1017 is written 0). Kept: the meter's energy reading type
// in place of the page's (its change resets the energy).
TTableWords<W> VQGeneralWords(TVQGeneralTable Table, bool WithoutEnergyMode) {
  const auto words = [Table, WithoutEnergyMode](bool Kept) {
    return [Table, WithoutEnergyMode, Kept](const W &Window, const QString *Password) {
      TKelvroVQGeneral general = Window.General;
      if (Kept) general.EnergyReadingType = Window.MeterEnergyReadingType;
      if (Password) general.Password = *Password;
      if (WithoutEnergyMode) general.EnergyMode = 0;
      return SettingsToWords(Table(), general);
    };
  };
  return {words(false), [Table](const W &Window) { return SettingTexts(Table(), Window.General); }, words(true)};
}
TTableWords<W> VQGeneralTableWords(TVQGeneralTable Table) { return SectionTableWords(&W::General, Table); }

// The setpoint word of an alarm rule from its text; a refusal names the
// rule's setpoint. A rule whose item and text are as the meter's block
// (Held, when read) gave them goes back as the word it holds: the text has
// fewer digits than the register, so parsing it again could give another
// word, or one that does not fit.
uint16_t SetpointWord(int Rule, const TKelvroVQAlarmRule &Values, const TKelvroVQContext &Context,
                      const QVector<uint16_t> &Held) {
  namespace AW = KelvroVQAlarmWord;
  if (Held.size() == AW::Count && Held[AW::Rule(Rule)] == Values.Items) {
    const uint16_t word = Held[AW::Rule(Rule) + 2];
    if (KelvroVQ::AlarmItemToText(Values.Items, word, Context) == Values.TargetValue) return word;
  }
  const QString caption = SKelvroVQCaptionAlarmSetpoint.arg(Rule + 1);
  try {
    return NamedConversion(caption, [&] { return KelvroVQ::ParseAlarmItem(Values.Items, Values.TargetValue, Context); });
  } catch (const ERangeError &e) {
    throw ERangeError(SSettingNotConverted.arg(caption, e.Message()));
  }
}

// The setpoints of the alarm words, which follow their items and the ratios.
void VQAlarmSetpoints(const W &Window, QVector<uint16_t> &Words) {
  const TKelvroVQContext context = Window.Context();
  for (int r = 0; r < kKelvroVQAlarmRules; ++r)
    Words[KelvroVQAlarmWord::Rule(r) + 2] =
        SetpointWord(r, Window.Alarm.Rules[size_t(r)], context, Window.Block(B::AlarmSettings));
}

// The network module's words; automatic IP sends no address, so none is judged.
TTableWords<W> VQNetModuleWords() {
  return SectionTableWords(&W::NetModule, KelvroVQNetModuleSettings,
                           [](TKelvroVQNetModule &Module, const W &, const QString *) {
                             if (!Module.MNet_AutoIP) return;
                             for (QString *address : {&Module.MNet_IPAddr, &Module.MNet_SubnetMask,
                                                      &Module.MNet_Gateway, &Module.MNet_DNS1, &Module.MNet_DNS2})
                               *address = kVQNoAddress;
                           });
}
bool VQAutoIP(const W &Window) { return Window.NetModule.MNet_AutoIP; }
bool VQFixedIP(const W &Window) { return !Window.NetModule.MNet_AutoIP; }

// The I/O module page of Column (0: x1, 1: x2): from "1.40" the column's
// words and its AO objects; below, the words up to the AO type, then the
// third module without its AI type, then the AO objects.
std::vector<TTableWrite<W, B>> VQModuleWrites(int Column) {
  namespace MW = KelvroVQModuleWord;
  const int first = Column * kKelvroVQModuleColumnWords;
  const TWordRun objects{MW::M21AO1Object + 2 * Column, 2};
  const auto words = [Column](bool AnalogTypes) {
    return SectionTableWords(&W::Modules, [Column, AnalogTypes]() -> const TSettingsTable<TKelvroVQModules> & {
      return KelvroVQModulePageSettings(Column, AnalogTypes);
    });
  };
  return {{.Block = B::IOModules,
           .Words = words(true),
           .Runs = {{first, kKelvroVQModuleColumnWords}, objects},
           .When = VQWritesAnalogTypes},
          {.Block = B::IOModules,
           .Words = words(false),
           .Runs = {{first, MW::M21 + 6}, {first + MW::M31, 5}, objects},
           .When = VQWritesNoAnalogTypes}};
}

// The second network page's four blocks, written with Function.
std::vector<TTableWrite<W, B>> VQNetModule2Writes(uint8_t Function) {
  std::vector<TTableWrite<W, B>> writes;
  using TNet2Table = const TSettingsTable<TKelvroVQNetModule2> &(*)();
  const std::pair<B, TNet2Table> blocks[] = {{B::NetModule2Device, KelvroVQNetDeviceSettings},
                                             {B::NetModule2Password, KelvroVQNetPasswordSettings},
                                             {B::NetModule2Mail, KelvroVQNetMailSettings},
                                             {B::NetModule2Server, KelvroVQNetServerSettings}};
  for (const auto &[block, table] : blocks)
    writes.push_back({.Block = block, .Words = SectionTableWords(&W::NetModule2, table), .Function = Function});
  return writes;
}

// The General section in one layout (Writes, under When): it carries the
// meter's address and, on a VQ from "2.21", needs the parities read; a
// change of the energy reading type is asked about (it resets the energy).
TSectionWrite<W, B> VQGeneralSection(std::vector<TTableWrite<W, B>> Writes, TFactsWhen When) {
  return {.Section = int(S::General),
          .Caption = VQMeterSection(SKelvroVQSectionGeneral),
          .Models = kAllModels,
          .Writes = std::move(Writes),
          .When = std::move(When),
          .Checks = {AddressCheck<W>([](const W &Window) { return Window.General.Address; }),
                     MessageCheck<W>([](const W &Window) { return !Window.GeneralParitiesUnread(); },
                                     SKelvroVQParitiesUnread)},
          .Change = TSectionChange<W>{.Differs = [](const W &Window) {
                                        return Window.General.EnergyReadingType != Window.MeterEnergyReadingType;
                                      },
                                      .Question = SKelvroVQConfirmResetEnergy,
                                      .Agreed = [](W &Window) {
                                        Window.MeterEnergyReadingType = Window.General.EnergyReadingType;
                                      }},
          .Queued = [](W &Window) { Window.NewAddress = uint8_t(TextToInt(Window.General.Address)); },
          .HeldBy = [](const W &Window) { return SettingTexts(KelvroVQGeneralSettings(), Window.General); }};
}

// The I/O module page of Column; held by the page's texts from "1.40".
TSectionWrite<W, B> VQModuleSection(S Section, const QString &Caption, int Column) {
  return {.Section = int(Section),
          .Caption = VQMeterSection(Caption),
          .Models = kAllModels,
          .Writes = VQModuleWrites(Column),
          .HeldBy = [Column](const W &Window) {
            return SettingTexts(KelvroVQModulePageSettings(Column, true), Window.Modules);
          }};
}

// The second network page under When, written with Function; the write-all
// sends it from "2.01", held by the description and mail settings.
TSectionWrite<W, B> VQNetModule2Section(uint8_t Function, TFactsWhen When) {
  return {.Section = int(S::NetModule2),
          .Caption = VQMeterSection(SKelvroVQSectionNetModule2),
          .Models = kAllModels,
          .Writes = VQNetModule2Writes(Function),
          .ReadBacks = {B::NetModule2Device, B::NetModule2Password, B::NetModule2Mail, B::NetModule2Server},
          .When = std::move(When),
          .ThenCommand = int(C::RestartNetModule),
          .HeldBy = [](const W &Window) {
            TSettingTexts texts = SettingTexts(KelvroVQNetDeviceSettings(), Window.NetModule2);
            return texts += SettingTexts(KelvroVQNetMailSettings(), Window.NetModule2);
          },
          .InWriteAll = VQFrom201};
}

// Whether the window holds time-of-use values of the tables Writes write.
std::function<TSettingTexts(const W &)> VQTouHeld(const QVector<TTouWrite> &Writes) {
  return [&Writes](const W &Window) {
    TSettingTexts texts;
    for (const TTouWrite &write : Writes) texts += SettingTexts(TouTable(write.Block), Window.Tou);
    return texts;
  };
}

} // namespace

std::vector<TSectionWrite<W, B>> TFormKelvroVQForm::SectionWrites() {
  namespace AW = KelvroVQAlarmWord;
  const std::vector<TSectionWrite<W, B>> sections{
      VQGeneralSection(
          {{.Block = B::General, .Words = VQGeneralWords(KelvroVQGeneralSettings, false)},
           {.Block = B::RTReadingFlag, .Words = VQGeneralTableWords(KelvroVQRTReadingFlagSettings)},
           {.Block = B::Baudrate2, .Words = VQGeneralTableWords(KelvroVQBaudrate2Settings), .When = VQWritesBaudrate2},
           {.Block = B::Parity1, .Words = VQGeneralTableWords(KelvroVQParity1Settings), .When = VQWritesParities},
           {.Block = B::Parity2, .Words = VQGeneralTableWords(KelvroVQParity2Settings), .When = VQWritesParities}},
          VQWritesAt1000),
      VQGeneralSection({{.Block = B::Parity1,
                         .Words = VQGeneralWords(KelvroVQGeneralFrom0FFFSettings, true),
                         .ReadBacks = {B::Parity1, B::General}},
                        {.Block = B::RTReadingFlag, .Words = VQGeneralTableWords(KelvroVQRTReadingFlagSettings)},
                        {.Block = B::Baudrate2,
                         .Words = JoinedWords(VQGeneralTableWords(KelvroVQBaudrate2Settings),
                                              VQGeneralTableWords(KelvroVQParity2Settings)),
                         .ReadBacks = {B::Baudrate2, B::Parity2}}},
                       VQWritesFrom0FFF),
      VQModuleSection(S::IOModules1, SKelvroVQSectionIOModules1, 0),
      VQModuleSection(S::IOModules2, SKelvroVQSectionIOModules2, 1),
      {.Section = int(S::Alarm),
       .Caption = VQMeterSection(SKelvroVQSectionAlarm),
       .Models = kAllModels,
       .Writes = {{.Block = B::AlarmSettings,
                   .Words = SectionTableWords(&W::Alarm, KelvroVQAlarmSettings),
                   .Adjust = VQAlarmSetpoints,
                   .Runs = {{AW::Rule(0), AW::Count - AW::Rule(0)}, {0, AW::Rule(0)}}}}},
      {.Section = int(S::NetModule),
       .Caption = VQMeterSection(SKelvroVQSectionNetModule),
       .Models = kAllModels,
       .Writes =
           {{.Block = B::NetModule, .Words = VQNetModuleWords(), .Runs = {{0, 1}}, .If = VQAutoIP},
            {.Block = B::NetModule, .Words = VQNetModuleWords(), .Runs = {{0, kVQNetAddressWords}}, .If = VQFixedIP},
            {.Block = B::NetModule, .Words = VQNetModuleWords(), .Runs = {{kVQNetAddressWords, kVQNetPortWords}}}},
       .ReadBacks = {B::NetModule},
       .ThenCommand = int(C::RestartNetModule)},
      VQNetModule2Section(kWriteRegistersB0, VQOldFirmware),
      VQNetModule2Section(kWriteMultipleRegisters, VQNewFirmware),
      DataLogSection(0),
      DataLogSection(1),
      DataLogSection(2),
      {.Section = int(S::Tou),
       .Caption = VQMeterSection(SKelvroVQSectionTou),
       .Models = OnlyModel(vqVQT),
       .HeldBy = VQTouHeld(TouProgrammeWrites()),
       .Requests = [](const W &Window) { return TouProgrammeRequests(kTouVQT, Window.Tou); }},
      {.Section = int(S::TouHoliday),
       .Caption = VQMeterSection(SKelvroVQSectionTenYearsHoliday),
       .Models = OnlyModel(vqVQT),
       .Checks = {{[](const W &Window) { return TouHolidaySpanFits(Window.Tou) && TouHolidayCodesFit(Window.Tou); },
                   [](const W &Window) { return TouHolidayWriteAccepted(Window.Tou); }}},
       .HeldBy = VQTouHeld(TouHolidayWrites()),
       .Requests = [](const W &Window) { return TouHolidayRequests(kTouVQT, Window.Tou); }},
      {.Section = int(S::Waveform),
       .Caption = VQMeterSection(SKelvroVQSectionWaveform),
       .Models = OnlyModel(vqVQF),
       .Writes = {{.Block = B::WaveformTriggers, .Words = SectionTableWords(&W::Waveform, KelvroVQWaveformSettings)}}},
  };
  return sections;
}

const QString *TFormKelvroVQForm::SendPassword() const {
  // A network connection's page shows no password: the meter's own goes back.
  return Port && Port->IsNetwork ? &DevicePassword : nullptr;
}

bool TFormKelvroVQForm::SendSection(TKelvroVQSection Section) {
  const auto *row = Driver().SectionOf(int(Section));
  return row && Driver().SendSection(*row, *this, SendPassword(), [this](const QStringList &Requests) {
           RequestQueue << Requests;
         });
}

bool TFormKelvroVQForm::GeneralParitiesUnread() const {
  return ModelIndex == vqVQ && KelvroVQGeneralFrom0FFF(ModelIndex, FirmwareVersion) &&
         (Block(B::Parity1).isEmpty() || Block(B::Parity2).isEmpty());
}

std::vector<TSettingsSection> TFormKelvroVQForm::WriteAllSections() {
  // The notice before the data logs is asked once per write-all.
  const auto notices = std::make_shared<TDriver::TNoticeAnswers>();
  std::vector<TSettingsSection> sections;
  for (const auto *section : Driver().WriteAllSections())
    sections.push_back(Driver().WriteAllEntry(*section, *this, SendPassword(),
                                              [this](const QStringList &Requests) { RequestQueue << Requests; },
                                              notices));
  return sections;
}

TSettingsSend TFormKelvroVQForm::CheckAllSettings() { return CheckSettingsSections(WriteAllSections()); }
TSettingsSend TFormKelvroVQForm::SendAllSettings() { return WriteSettingsSections(WriteAllSections()); }

void TFormKelvroVQForm::WriteNewPassword(const QString &NewPassword) {
  // Digits only (no unit is dropped from a password), and no wider number:
  // it would be cut to 16 bits and lock the user out.
  const QString digits = NewPassword.trimmed();
  if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
    throw EConvertError(SSettingNotConverted.arg(SKelvroVQCaptionPassword, SInvalidInteger.arg(digits)));
  SettingInteger(SKelvroVQCaptionPassword, digits, 0, kHighestVQPassword);
  // The write carries no address: the window stays where it is.
  NewAddress = DevAddr;
  ChangePassword(NewPassword);
}
