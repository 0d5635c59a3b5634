// The -L family's writers and commands. Everything goes out as a function 10
// request appended to the window's one-shot queue. Every value is converted
// and checked against its register's range before anything is queued, so a
// writer either queues all of its requests or none.
#include "families/small/KelvroLSettings.h"
#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"

#include "comm/frmPModbus.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {
// An energy counter is an unsigned 32-bit count of 0.1 kWh (kvarh, kVAh).
constexpr double kEnergyScale = 10.0;
constexpr double kMaxEnergy = std::numeric_limits<uint32_t>::max() / kEnergyScale;
} // namespace

bool TFormKelvroLForm::WriteGeneralSection() {
  const int address = TextToInt(Address);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) {
    ShowPrompt(SInvalidDeviceAddress, TMsgIcon::Information);
    return false;
  }
  // On a network connection the page shows no password: the meter's own goes back.
  const QString &password = Port && Port->IsNetwork ? DevicePassword : Password;
  const QVector<uint16_t> words =
      SettingsToWords(KelvroLGeneralSettings(), *this, {{&TFormKelvroLForm::Password, password}});
  RequestQueue << WriteRegistersText(kKelvroLSettingsStart, words) << ReadText(TKelvroLBlock::Settings);
  return true;
}

void TFormKelvroLForm::WriteDigitalIOSection() {
  namespace W = KelvroLDOWord;
  const QVector<uint16_t> words = SettingsToWords(KelvroLDigitalIOSettings(), *this);
  // Words 0 to 12 go together, the module baud rate on its own.
  RequestQueue << WriteRegistersText(kKelvroLDOStart, words.mid(0, W::WrittenCount))
               << WriteRegistersText(kKelvroLBaudrate2Register, words.mid(W::Baudrate2, 1))
               << ReadText(TKelvroLBlock::DigitalIO);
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
  const QFont windowFont = font();
  // The counters count up from 0: a negative preset would wrap to a huge count.
  const auto energy = AskScaledValue(
      {SEnergyPresetCaption, SEnergyPresetPrompt, SCaptionEnergy, kEnergyScale, {0, kMaxEnergy}}, ShownText,
      &windowFont);
  if (!energy) return false;
  RequestQueue << WriteRegistersHead(KelvroLEnergyRegister(Counter), 2) + LongToHexText(*energy);
  return true;
}

void TFormKelvroLForm::ChangePassword(const QString &NewPassword) {
  // The write carries no address: the window stays where it is.
  RequestQueue << WriteRegistersText(kKelvroLSettingsStart,
                                     SettingWordsOf(KelvroLGeneralSettings(), &TFormKelvroLForm::Password, NewPassword))
               << ReadText(TKelvroLBlock::Settings);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
