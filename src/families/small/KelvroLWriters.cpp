// The -L family's writers and commands. Everything goes out as a function 10
// request appended to the window's one-shot queue. Every value is converted
// and checked against its register's range before anything is queued, so a
// writer either queues all of its requests or none.
#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"

#include "comm/frmPModbus.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {

// The baud rates the meter's ports run at.
const QList<int> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400};
// The ranges of the meter's settings, in the units the pages show them.
constexpr int kMaxPassword = 9999;
constexpr double kMinPT1 = 50.0, kMaxPT1 = 1000000.0;
constexpr double kMinPT2 = 50.0, kMaxPT2 = 400.0;
// CT1 goes with the secondary: 1 to 10000 A for 1 A, 5 to 50000 A for 5 A.
constexpr int kCT2OneAmpere = 1, kCT2FiveAmperes = 5;
constexpr int kMaxCT1OneAmpere = 10000, kMaxCT1FiveAmperes = 50000;
constexpr int kMaxVoltageWiring = 3, kMaxCurrentWiring = 2, kMaxVarMethod = 1;
constexpr int kMaxBacklightMin = 120;
constexpr int kMinDemandMin = 1, kMaxDemandMin = 30;
constexpr int kMaxDOType = 1, kMaxDOOutput = 4, kMaxAlarmOperator = 1;
constexpr int kMinPulseConst = 1, kMaxPulseConst = 6000;
constexpr int kMinPulseWidthMs = 20, kMaxPulseWidthMs = 1000;
constexpr int kMaxAlarmDelayMs = 75000;
// An energy counter is an unsigned 32-bit count of 0.1 kWh (kvarh, kVAh).
constexpr double kEnergyScale = 10.0;
constexpr double kMaxEnergy = std::numeric_limits<uint32_t>::max() / kEnergyScale;

// A combo-box or radio-group index.
int CheckedIndex(const QString &Caption, int Index, int Max) {
  CheckSettingRange(Caption, Index, 0, Max);
  return Index;
}

// A write of Words at Start.
QString WriteText(uint16_t Start, const QVector<int> &Words) {
  QString text = WriteRegistersHead(Start, uint16_t(Words.size()));
  for (const int word : Words) text += WordToHexText(word);
  return text;
}

} // namespace

bool TFormKelvroLForm::WriteGeneralSection() {
  namespace W = KelvroLSettingsWord;
  const int address = TextToInt(Address);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) {
    ShowPrompt(SInvalidDeviceAddress, TMsgIcon::Information);
    return false;
  }
  // On a network connection the page shows no password: the meter's own goes back.
  const QString &password = Port && Port->IsNetwork ? DevicePassword : Password;
  QVector<int> words(W::Count);
  words[W::Password] = SettingInteger(SCaptionPassword, password, 0, kMaxPassword);
  words[W::Address] = address;
  words[W::Baudrate] = SettingChoice(SCaptionBaudRate, Baudrate, kBaudRates);
  words[W::VoltageWiring] = CheckedIndex(SCaptionVoltageWiring, VoltageWiring, kMaxVoltageWiring);
  words[W::CurrentWiring] = CheckedIndex(SCaptionCurrentWiring, CurrentWiring, kMaxCurrentWiring);
  const qint64 pt1 = ScaledSetting(SCaptionPT1, PT1, 10, kMinPT1, kMaxPT1);
  words[W::PT2] = int(ScaledSetting(SCaptionPT2, PT2, 10, kMinPT2, kMaxPT2));
  const int ct2 = SettingChoice(SCaptionCT2, CT2, {kCT2OneAmpere, kCT2FiveAmperes});
  words[W::CT1] = ct2 == kCT2OneAmpere ? SettingInteger(SCaptionCT1, CT1, 1, kMaxCT1OneAmpere)
                                       : SettingInteger(SCaptionCT1, CT1, kCT2FiveAmperes, kMaxCT1FiveAmperes);
  words[W::CT2] = ct2;
  words[W::PowerQCalculationMethod] = CheckedIndex(SCaptionVarMethod, PowerQCalculationMethod, kMaxVarMethod);
  words[W::BacklightTime] = SettingInteger(SCaptionBacklight, BacklightTime, 0, kMaxBacklightMin);
  words[W::DemandWndInterval] = SettingInteger(SCaptionDemandWindow, DemandWndInterval, kMinDemandMin, kMaxDemandMin);

  // PT1 is one 32-bit value over words 5 and 6.
  QString request = WriteRegistersHead(kKelvroLSettingsStart, W::Count);
  for (int i = 0; i < W::Count; ++i) {
    if (i == W::PT1High) request += LongToHexText(pt1);
    else if (i != W::PT1Low) request += WordToHexText(words[i]);
  }
  RequestQueue << request << ReadText(TKelvroLBlock::Settings);
  return true;
}

void TFormKelvroLForm::WriteDigitalIOSection() {
  namespace W = KelvroLDOWord;
  QVector<int> words(W::WrittenCount);
  words[W::DO1Type] = CheckedIndex(SCaptionDO1Type, DO1Type, kMaxDOType);
  words[W::DO2Type] = CheckedIndex(SCaptionDO2Type, DO2Type, kMaxDOType);
  words[W::PulseConst] = SettingInteger(SCaptionPulseConst, DOPulseConst, kMinPulseConst, kMaxPulseConst);
  words[W::PulseWidth] =
      SettingInteger(SCaptionPulseWidth, DOPulseWidth, kMinPulseWidthMs, kMaxPulseWidthMs) / kPulseWidthUnitMs;
  words[W::DO1Output] = CheckedIndex(SCaptionDO1Output, DO1Output, kMaxDOOutput);
  words[W::DO2Output] = CheckedIndex(SCaptionDO2Output, DO2Output, kMaxDOOutput);
  words[W::AlarmDelay] = int(
      RoundHalfEven(SettingInteger(SCaptionAlarmDelay, DOAlarmDelay, 0, kMaxAlarmDelayMs) / double(kAlarmDelayUnitMs)));
  words[W::DO1AlarmItem] = CheckedIndex(SCaptionDO1AlarmItem, DO1AlarmItems, kKelvroLAlarmItemCount - 1);
  words[W::DO1AlarmOperator] = CheckedIndex(SCaptionDO1AlarmOperator, DO1AlarmOperator, kMaxAlarmOperator);
  words[W::DO1AlarmSetpoint] = ParseAlarmItem(DO1AlarmItems, DO1AlarmSetpoint);
  words[W::DO2AlarmItem] = CheckedIndex(SCaptionDO2AlarmItem, DO2AlarmItems, kKelvroLAlarmItemCount - 1);
  words[W::DO2AlarmOperator] = CheckedIndex(SCaptionDO2AlarmOperator, DO2AlarmOperator, kMaxAlarmOperator);
  words[W::DO2AlarmSetpoint] = ParseAlarmItem(DO2AlarmItems, DO2AlarmSetpoint);
  const int baudrate2 = SettingChoice(SCaptionModuleBaudRate, Baudrate2, kBaudRates);

  RequestQueue << WriteText(kKelvroLDOStart, words) << WriteText(kKelvroLBaudrate2Register, {baudrate2})
               << ReadText(TKelvroLBlock::DigitalIO);
}

void TFormKelvroLForm::SendAllSettings() {
  std::vector<TSettingsSection> sections{{SSectionGeneral, [this] { WriteGeneralSection(); }}};
  if (ModelIndex == kmKelvroPY) sections.push_back({SSectionDigitalIO, [this] { WriteDigitalIOSection(); }});
  WriteSettingsSections(sections);
}

bool TFormKelvroLForm::RunCommand(TKelvroLCommand Command) {
  const TKelvroLCommandRow &row = KelvroLCommandRow(Command);
  if (!ConfirmYesNo(row.Confirmation)) return false;
  RequestQueue << row.Request;
  return true;
}

bool TFormKelvroLForm::SetDeviceClock(bool UsePcTime, const QDateTime &Custom) {
  const QString custom = UsePcTime ? QString()
                                   : WriteRegistersHead(kKelvroLClockStart, kKelvroLClockWords) +
                                         DateToHexText(Custom.date()) + TimeToHexText(Custom.time());
  if (!ConfirmYesNo(SConfirmSetDeviceClock)) return false;
  // The PC's time is taken when the request goes out, not when it was asked for.
  if (UsePcTime) ClockSetRequested = true;
  else RequestQueue << custom;
  return true;
}

bool TFormKelvroLForm::PresetEnergy(int Counter, const QString &ShownText) {
  if (Counter < 0 || Counter >= kKelvroLEnergyCounters) return false;
  QString value = ShownText;
  const qsizetype unit = value.indexOf(QStringLiteral(" k"));
  if (unit >= 0) value.truncate(unit);
  const QFont windowFont = font();
  if (!InputQueryEx(SEnergyPresetCaption, SEnergyPresetPrompt, value, &windowFont)) return false;
  const double energy = TextToFloat(value);
  // The counters count up from 0: a negative preset would wrap to a huge count.
  CheckSettingRange(SCaptionEnergy, energy, 0, kMaxEnergy);
  RequestQueue << WriteRegistersHead(KelvroLEnergyRegister(Counter), 2) +
                      LongToHexText(RoundHalfEven(energy * kEnergyScale));
  return true;
}

void TFormKelvroLForm::ChangePassword(const QString &NewPassword) {
  const int password = SettingInteger(SCaptionPassword, NewPassword, 0, kMaxPassword);
  // The write carries no address: the window stays where it is.
  RequestQueue << WriteText(kKelvroLSettingsStart, {password}) << ReadText(TKelvroLBlock::Settings);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
