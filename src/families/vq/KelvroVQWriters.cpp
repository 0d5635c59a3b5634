// The VQ family's settings writers as section rows of its declaration, in
// the write-all's order: the General block in the layout the firmware
// takes (at 0x1000 with the single registers beside it, or from 0x0FFF with
// the first port's parity first), the two I/O module pages (below and from
// "1.40"), the alarm block, the network module's two pages (each followed
// by the module's restart when the user agrees), the three on-board data
// logs (KelvroVQDataLogWriters.cpp), the time-of-use programme and
// holidays through the shared writers, and the waveform triggers. The
// firmware each write needs is its row's gate (TVersionGate). The driver
// converts a whole section before it queues anything, then writes and reads
// back by the map's starts; the page writers and the write-all ("Import and
// Update Device") send the same rows through the base. The password change
// of the General page's dialog is the declaration's password row.
#include "families/tou/TouTables.h"
#include "families/tou/TouWriters.h"
#include "families/vq/KelvroVQSetpointFormat.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "framework/FactsGates.h"
#include "framework/SectionRowKinds.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"

#include <functional>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using S = TKelvroVQSection;
using C = TKelvroVQCommand;
using G = TKelvroVQGeneral;
// A write's firmware: from and below a version, and the identity's "below 2.10".
using TVQGate = TVersionGate<TKelvroVQFacts, &TKelvroVQFacts::FirmwareVersion>;

// The network module's block: the IP flag and five addresses of two words, then the two ports.
constexpr int kVQNetAddressWords = 11, kVQNetPortWords = 2;
const QString kVQNoAddress = QStringLiteral("0.0.0.0");
// The parities beside the first General layout are written on every model but the VQ.
constexpr TModelSet kVQParityModels = kAllModels & ~OnlyModel(vqVQ);
// The General block's energy reading type: its change resets the meter's
// energy, so a declined change writes the meter's own.
const TKeptSetting<W, G, int> kVQEnergyReadingType{&W::General, &G::EnergyReadingType, &W::MeterEnergyReadingType};

QString VQMeterSection(const QString &Section) { return SKelvroVQNodePowerMeter + QStringLiteral(" > ") + Section; }

// The network module's words; automatic IP sends no address, so none is judged.
TTableWords<W> VQNetModuleWords() {
  using N = TKelvroVQNetModule;
  return SectionTableWords(&W::NetModule, KelvroVQNetModuleSettings,
                           WrittenAsWhile<W>(&N::MNet_AutoIP,
                                             {&N::MNet_IPAddr, &N::MNet_SubnetMask, &N::MNet_Gateway, &N::MNet_DNS1,
                                              &N::MNet_DNS2},
                                             kVQNoAddress));
}

} // namespace

std::vector<TSectionWrite<W, B>> TFormKelvroVQForm::SectionWrites() {
  namespace AW = KelvroVQAlarmWord;
  namespace MW = KelvroVQModuleWord;
  const std::vector<TSectionWrite<W, B>> sections{
      // The General block at 0x1000 with the reading flag, the second baud
      // rate from "2.01" and the parities from "2.10" (each read back); from
      // "2.21" from 0x0FFF, the first port's parity first, the energy mode as
      // the window holds it (read, loaded or chosen: a 0 there would change
      // the meter's). It carries the meter's address and, on a VQ from
      // "2.21", needs the parities read; a change of the energy reading type
      // is asked about (it resets the energy).
      {.Section = int(S::General),
       .Caption = VQMeterSection(SKelvroVQSectionGeneral),
       .Models = kAllModels,
       .Writes = {{.Block = B::General,
                   .Words = kVQEnergyReadingType.Words(KelvroVQGeneralSettings, SendsPassword<W>(&G::Password)),
                   .When = TVQGate{.Below = kKelvroVQFirmware221}},
                  {.Block = B::Parity1,
                   .Words = kVQEnergyReadingType.Words(KelvroVQGeneralFrom0FFFSettings, SendsPassword<W>(&G::Password)),
                   .When = TVQGate{.From = kKelvroVQFirmware221},
                   .ReadBacks = {B::Parity1, B::General}},
                  {.Block = B::RTReadingFlag, .Words = SectionTableWords(&W::General, KelvroVQRTReadingFlagSettings)},
                  {.Block = B::Baudrate2,
                   .Words = SectionTableWords(&W::General, KelvroVQBaudrate2Settings),
                   .When = TVQGate{.From = kKelvroVQFirmware201, .Below = kKelvroVQFirmware221}},
                  {.Block = B::Parity1,
                   .Words = SectionTableWords(&W::General, KelvroVQParity1Settings),
                   .Models = kVQParityModels,
                   .When = TVQGate{.Below = kKelvroVQFirmware221, .Unless = &TKelvroVQFacts::OldFirmware}},
                  {.Block = B::Parity2,
                   .Words = SectionTableWords(&W::General, KelvroVQParity2Settings),
                   .Models = kVQParityModels,
                   .When = TVQGate{.Below = kKelvroVQFirmware221, .Unless = &TKelvroVQFacts::OldFirmware}},
                  {.Block = B::Baudrate2,
                   .Words = JoinedWords(SectionTableWords(&W::General, KelvroVQBaudrate2Settings),
                                        SectionTableWords(&W::General, KelvroVQParity2Settings)),
                   .When = TVQGate{.From = kKelvroVQFirmware221},
                   .ReadBacks = {B::Baudrate2, B::Parity2}}},
       .Checks = {AddressCheck<W>([](const W &Window) { return Window.General.Address; }),
                  BlocksReadCheck<W, B>({B::Parity1, B::Parity2}, OnlyModel(vqVQ), KelvroVQGeneralFrom0FFFOf,
                                        SKelvroVQParitiesUnread)},
       .Change = kVQEnergyReadingType.Change(SKelvroVQConfirmResetEnergy),
       .Queued = [](W &Window) { Window.NewAddress = uint8_t(TextToInt(Window.General.Address)); },
       .HeldBy = HeldByTables(&W::General, {KelvroVQGeneralSettings})},
      // The I/O module pages of the x1 and x2 modules (a column of 18 words
      // each), held by the page's texts from "1.40": from "1.40" the
      // column's words and its AO objects; below, the words up to the AO
      // type (M21 + 6 words from the column's start), then the third module
      // without its AI type, then the AO objects.
      {.Section = int(S::IOModules1),
       .Caption = VQMeterSection(SKelvroVQSectionIOModules1),
       .Models = kAllModels,
       .Writes = {{.Block = B::IOModules,
                   .Words = SectionTableWords(&W::Modules, std::bind_front(KelvroVQModulePageSettings, 0, true)),
                   .Runs = {{MW::M11, kKelvroVQModuleColumnWords}, {MW::M21AO1Object, 2}},
                   .When = TVQGate{.From = kKelvroVQFirmware140}},
                  {.Block = B::IOModules,
                   .Words = SectionTableWords(&W::Modules, std::bind_front(KelvroVQModulePageSettings, 0, false)),
                   .Runs = {{MW::M11, MW::M21 + 6}, {MW::M31, 5}, {MW::M21AO1Object, 2}},
                   .When = TVQGate{.Below = kKelvroVQFirmware140}}},
       .HeldBy = HeldByTables(&W::Modules, {std::bind_front(KelvroVQModulePageSettings, 0, true)})},
      {.Section = int(S::IOModules2),
       .Caption = VQMeterSection(SKelvroVQSectionIOModules2),
       .Models = kAllModels,
       .Writes = {{.Block = B::IOModules,
                   .Words = SectionTableWords(&W::Modules, std::bind_front(KelvroVQModulePageSettings, 1, true)),
                   .Runs = {{MW::M12, kKelvroVQModuleColumnWords}, {MW::M22AO1Object, 2}},
                   .When = TVQGate{.From = kKelvroVQFirmware140}},
                  {.Block = B::IOModules,
                   .Words = SectionTableWords(&W::Modules, std::bind_front(KelvroVQModulePageSettings, 1, false)),
                   .Runs = {{MW::M12, MW::M21 + 6}, {MW::M32, 5}, {MW::M22AO1Object, 2}},
                   .When = TVQGate{.Below = kKelvroVQFirmware140}}},
       .HeldBy = HeldByTables(&W::Modules, {std::bind_front(KelvroVQModulePageSettings, 1, true)})},
      // The setpoints follow their items and the ratios (KelvroVQSetpointFormat.h);
      // no row of the table holds them, so the section's texts name them too.
      {.Section = int(S::Alarm),
       .Caption = VQMeterSection(SKelvroVQSectionAlarm),
       .Models = kAllModels,
       .Writes = {{.Block = B::AlarmSettings,
                   .Words = SectionTableWords(&W::Alarm, KelvroVQAlarmSettings),
                   .Adjust =
                       [](const W &Window, const TMeterRatios &At, QVector<uint16_t> *Words,
                          TSettingRefusals *Refusals) {
                         KelvroVQ::PutAlarmSetpoints(Window.Alarm, Window.Context(At), Window.Block(B::AlarmSettings),
                                                     Words, Refusals);
                       },
                   .Runs = {{AW::Rule(0), AW::Count - AW::Rule(0)}, {0, AW::Rule(0)}}}},
       .HeldBy =
           [](const W &Window) {
             TSettingTexts texts = SettingTexts(KelvroVQAlarmSettings(), Window.Alarm);
             std::vector<const QString *> setpoints;
             for (const TKelvroVQAlarmRule &rule : Window.Alarm.Rules) setpoints.push_back(&rule.TargetValue);
             return texts += FieldTexts(setpoints);
           }},
      // Automatic IP writes its flag alone, else the flag and the five addresses; then the ports.
      {.Section = int(S::NetModule),
       .Caption = VQMeterSection(SKelvroVQSectionNetModule),
       .Models = kAllModels,
       .Writes = {{.Block = B::NetModule,
                   .Words = VQNetModuleWords(),
                   .Runs = {{0, 1}},
                   .If = [](const W &Window) { return Window.NetModule.MNet_AutoIP; }},
                  {.Block = B::NetModule,
                   .Words = VQNetModuleWords(),
                   .Runs = {{0, kVQNetAddressWords}},
                   .If = [](const W &Window) { return !Window.NetModule.MNet_AutoIP; }},
                  {.Block = B::NetModule,
                   .Words = VQNetModuleWords(),
                   .Runs = {{kVQNetAddressWords, kVQNetPortWords}}}},
       .ReadBacks = {B::NetModule},
       .ThenCommand = int(C::RestartNetModule)},
      // The write-all sends the second network page from "2.01", held by
      // the description and mail settings.
      {.Section = int(S::NetModule2),
       .Caption = VQMeterSection(SKelvroVQSectionNetModule2),
       .Models = kAllModels,
       .Writes = WritesUnderFunctions<W, B>(
           {{kWriteRegistersB0, TVQGate{.Only = &TKelvroVQFacts::OldFirmware}},
            {kWriteMultipleRegisters, TVQGate{.Unless = &TKelvroVQFacts::OldFirmware}}},
           {{B::NetModule2Device, SectionTableWords(&W::NetModule2, KelvroVQNetDeviceSettings)},
            {B::NetModule2Password, SectionTableWords(&W::NetModule2, KelvroVQNetPasswordSettings)},
            {B::NetModule2Mail, SectionTableWords(&W::NetModule2, KelvroVQNetMailSettings)},
            {B::NetModule2Server, SectionTableWords(&W::NetModule2, KelvroVQNetServerSettings)}}),
       .ReadBacks = {B::NetModule2Device, B::NetModule2Password, B::NetModule2Mail, B::NetModule2Server},
       .ThenCommand = int(C::RestartNetModule),
       .HeldBy = HeldByTables(&W::NetModule2, {KelvroVQNetDeviceSettings, KelvroVQNetMailSettings}),
       .InWriteAll = TVQGate{.From = kKelvroVQFirmware201}},
      DataLogSection(0),
      DataLogSection(1),
      DataLogSection(2),
      TouProgrammeSection(int(S::Tou), VQMeterSection(SKelvroVQSectionTou), OnlyModel(vqVQT), &W::Tou, kKelvroVQTou,
                          B::TouClock),
      TouHolidaySection(int(S::TouHoliday), VQMeterSection(SKelvroVQSectionTenYearsHoliday), OnlyModel(vqVQT), &W::Tou,
                        kKelvroVQTou, B::TouHolidaySwitch),
      {.Section = int(S::Waveform),
       .Caption = VQMeterSection(SKelvroVQSectionWaveform),
       .Models = OnlyModel(vqVQF),
       .Writes = {{.Block = B::WaveformTriggers, .Words = SectionTableWords(&W::Waveform, KelvroVQWaveformSettings)}}},
  };
  return sections;
}

void TFormKelvroVQForm::WriteNewPassword(const QString &NewPassword) {
  ChangePassword(NewPassword);
  // The write carries no address: the window stays where it is.
  NewAddress = DevAddr;
}
