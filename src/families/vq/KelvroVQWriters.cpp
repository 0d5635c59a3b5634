// The VQ family's settings writers: the General block in the layout the
// firmware takes, the two I/O module pages, the alarm block and the
// waveform triggers, each converted whole from the settings mirror through
// its table (SettingsToWords) before the first request is queued, then
// written and read back; and the password change of the General page's
// dialog. Starts and counts come from the register map.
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

namespace {

using B = TKelvroVQBlock;

const QString kVQFirmware201 = QStringLiteral("2.01");
const QString kVQFirmware140 = QStringLiteral("1.40");
constexpr int kHighestVQPassword = 9999;
// The network module's block: the IP flag and five addresses of two words, then the two ports.
constexpr int kVQNetAddressWords = 11, kVQNetPortWords = 2;
const QString kVQNoAddress = QStringLiteral("0.0.0.0");

// Count words of Words from First, written from Start + First.
QString WordsWrite(uint16_t Start, const QVector<uint16_t> &Words, int First, int Count) {
  return WriteRegistersText(uint16_t(Start + First), Words.mid(First, Count));
}

// The setpoint word of an alarm rule from its text; a refusal names the
// rule's setpoint. A rule whose item and text are as the meter's block
// (Held, when read) gave them goes back as the word it holds: the text has
// fewer digits than the register, so parsing it again could give another
// word, or one that does not fit.
uint16_t SetpointWord(int Rule, const TKelvroVQAlarmRule &Values, const TKelvroVQContext &Context,
                      const QVector<uint16_t> &Held) {
  namespace W = KelvroVQAlarmWord;
  if (Held.size() == W::Count && Held[W::Rule(Rule)] == Values.Items) {
    const uint16_t word = Held[W::Rule(Rule) + 2];
    if (KelvroVQ::AlarmItemToText(Values.Items, word, Context) == Values.TargetValue) return word;
  }
  const QString caption = SKelvroVQCaptionAlarmSetpoint.arg(Rule + 1);
  try {
    return NamedConversion(caption, [&] { return KelvroVQ::ParseAlarmItem(Values.Items, Values.TargetValue, Context); });
  } catch (const ERangeError &e) {
    throw ERangeError(SSettingNotConverted.arg(caption, e.Message()));
  }
}

} // namespace

bool TFormKelvroVQForm::GeneralParitiesUnread() const {
  return ModelIndex == vqVQ && KelvroVQGeneralFrom0FFF(ModelIndex, FirmwareVersion) &&
         (Block(B::Parity1).isEmpty() || Block(B::Parity2).isEmpty());
}

QStringList TFormKelvroVQForm::GeneralSectionRequests(int EnergyReadingWord) const {
  TKelvroVQGeneral general = General;
  general.EnergyReadingType = EnergyReadingWord;
  // A network connection's page shows no password: the meter's own goes back.
  if (Port && Port->IsNetwork) general.Password = DevicePassword;
  const bool from0FFF = KelvroVQGeneralFrom0FFF(ModelIndex, FirmwareVersion);
  // The second layout does not carry the energy mode: 0x1017 is written 0.
  if (from0FFF) general.EnergyMode = 0;
  const QVector<uint16_t> block =
      SettingsToWords(from0FFF ? KelvroVQGeneralFrom0FFFSettings() : KelvroVQGeneralSettings(), general);
  const QVector<uint16_t> flag = SettingsToWords(KelvroVQRTReadingFlagSettings(), general);
  const bool baud2 = from0FFF || KelvroVQFirmwareAtLeast(FirmwareVersion, kVQFirmware201);
  const bool parities = from0FFF || (!OldFirmware && ModelIndex != vqVQ);
  const QVector<uint16_t> baudrate2 = baud2 ? SettingsToWords(KelvroVQBaudrate2Settings(), general) : QVector<uint16_t>();
  const QVector<uint16_t> parity1 = parities ? SettingsToWords(KelvroVQParity1Settings(), general) : QVector<uint16_t>();
  const QVector<uint16_t> parity2 = parities ? SettingsToWords(KelvroVQParity2Settings(), general) : QVector<uint16_t>();

  QStringList requests;
  if (from0FFF) {
    requests << WriteRegistersText(Read(B::Parity1)->Start, block) << ReadText(B::Parity1) << ReadText(B::General);
    requests << WriteRegistersText(Read(B::RTReadingFlag)->Start, flag) << ReadText(B::RTReadingFlag);
    requests << WriteRegistersText(Read(B::Baudrate2)->Start, baudrate2 + parity2) << ReadText(B::Baudrate2)
             << ReadText(B::Parity2);
    return requests;
  }
  requests << WriteRegistersText(Read(B::General)->Start, block) << ReadText(B::General);
  requests << WriteRegistersText(Read(B::RTReadingFlag)->Start, flag) << ReadText(B::RTReadingFlag);
  if (baud2) requests << WriteRegistersText(Read(B::Baudrate2)->Start, baudrate2) << ReadText(B::Baudrate2);
  if (parities)
    requests << WriteRegistersText(Read(B::Parity1)->Start, parity1) << ReadText(B::Parity1)
             << WriteRegistersText(Read(B::Parity2)->Start, parity2) << ReadText(B::Parity2);
  return requests;
}

bool TFormKelvroVQForm::WriteGeneralSection() {
  if (!DeviceAddressAccepted(General.Address)) return false;
  if (GeneralParitiesUnread()) {
    Dialogs().MessageBox(SKelvroVQParitiesUnread, SCaptionPrompt, TMsgButtons::OK, TMsgIcon::Information);
    return false;
  }
  // Every value is checked before the question, with either energy reading type.
  QStringList requests = GeneralSectionRequests(MeterEnergyReadingType);
  if (General.EnergyReadingType != MeterEnergyReadingType) {
    const QStringList reset = GeneralSectionRequests(General.EnergyReadingType);
    if (ConfirmYesNo(SKelvroVQConfirmResetEnergy, SCaptionConfirm)) {
      MeterEnergyReadingType = General.EnergyReadingType;
      requests = reset;
    }
  }
  NewAddress = uint8_t(TextToInt(General.Address));
  RequestQueue << requests;
  return true;
}

QStringList TFormKelvroVQForm::IOModuleSectionRequests(int Column) const {
  namespace W = KelvroVQModuleWord;
  // The AO and AI types exist from firmware "1.40".
  const bool analogTypes = KelvroVQFirmwareAtLeast(FirmwareVersion, kVQFirmware140);
  const QVector<uint16_t> words = SettingsToWords(KelvroVQModulePageSettings(Column, analogTypes), Modules);
  const uint16_t start = Read(B::IOModules)->Start;
  const int first = Column * kKelvroVQModuleColumnWords;
  QStringList requests;
  if (analogTypes) {
    requests << WordsWrite(start, words, first, kKelvroVQModuleColumnWords);
  } else {
    // The words up to the AO type, then the third module without its AI type.
    requests << WordsWrite(start, words, first, W::M21 + 6) << WordsWrite(start, words, first + W::M31, 5);
  }
  requests << WordsWrite(start, words, W::M21AO1Object + 2 * Column, 2) << ReadText(B::IOModules);
  return requests;
}

bool TFormKelvroVQForm::WriteIOModuleSection(int Column) {
  RequestQueue << IOModuleSectionRequests(Column);
  return true;
}

QStringList TFormKelvroVQForm::AlarmSectionRequests() const {
  namespace W = KelvroVQAlarmWord;
  QVector<uint16_t> words = SettingsToWords(KelvroVQAlarmSettings(), Alarm);
  const TKelvroVQContext context = Context();
  for (int r = 0; r < kKelvroVQAlarmRules; ++r)
    words[W::Rule(r) + 2] = SetpointWord(r, Alarm.Rules[size_t(r)], context, Block(B::AlarmSettings));
  const uint16_t start = Read(B::AlarmSettings)->Start;
  const int rules = W::Rule(0);
  return {WordsWrite(start, words, rules, W::Count - rules), WordsWrite(start, words, 0, rules),
          ReadText(B::AlarmSettings)};
}

bool TFormKelvroVQForm::WriteAlarmSection() {
  RequestQueue << AlarmSectionRequests();
  return true;
}

QStringList TFormKelvroVQForm::WaveformSectionRequests() const {
  const QVector<uint16_t> words = SettingsToWords(KelvroVQWaveformSettings(), Waveform);
  return {WriteRegistersText(Read(B::WaveformTriggers)->Start, words), ReadText(B::WaveformTriggers)};
}

bool TFormKelvroVQForm::WriteWaveformSection() {
  RequestQueue << WaveformSectionRequests();
  return true;
}

QStringList TFormKelvroVQForm::NetModuleSectionRequests() const {
  TKelvroVQNetModule module = NetModule;
  // Automatic IP sends no address, so none is judged.
  if (module.MNet_AutoIP)
    for (QString *address : {&module.MNet_IPAddr, &module.MNet_SubnetMask, &module.MNet_Gateway, &module.MNet_DNS1,
                             &module.MNet_DNS2})
      *address = kVQNoAddress;
  const QVector<uint16_t> words = SettingsToWords(KelvroVQNetModuleSettings(), module);
  const uint16_t start = Read(B::NetModule)->Start;
  return {WordsWrite(start, words, 0, module.MNet_AutoIP ? 1 : kVQNetAddressWords),
          WordsWrite(start, words, kVQNetAddressWords, kVQNetPortWords), ReadText(B::NetModule)};
}

bool TFormKelvroVQForm::WriteNetModuleSection() {
  QueueWithNetModuleRestart(NetModuleSectionRequests());
  return true;
}

QStringList TFormKelvroVQForm::NetModule2SectionRequests() const {
  // Older firmware takes these writes with the maker's function B0.
  const uint8_t function = OldFirmware ? kWriteRegistersB0 : kWriteMultipleRegisters;
  const std::pair<B, const TSettingsTable<TKelvroVQNetModule2> &(*)()> blocks[] = {
      {B::NetModule2Device, KelvroVQNetDeviceSettings},
      {B::NetModule2Password, KelvroVQNetPasswordSettings},
      {B::NetModule2Mail, KelvroVQNetMailSettings},
      {B::NetModule2Server, KelvroVQNetServerSettings}};
  QStringList writes, reads;
  for (const auto &[block, table] : blocks) {
    writes << WriteRegistersText(function, Read(block)->Start, SettingsToWords(table(), NetModule2));
    reads << ReadText(block);
  }
  return writes + reads;
}

bool TFormKelvroVQForm::WriteNetModule2Section() {
  QueueWithNetModuleRestart(NetModule2SectionRequests());
  return true;
}

void TFormKelvroVQForm::QueueWithNetModuleRestart(const QStringList &Requests) {
  RequestQueue << Requests;
  if (ConfirmYesNo(SKelvroVQConfirmRestartNetModule, SCaptionConfirm))
    RequestQueue << CommandRequest(TKelvroVQCommand::RestartNetModule);
}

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
