// The -L family's writers beyond its section and command rows
// (KelvroLFamily.cpp): the clock, the energy presets and the password.
// Everything goes out as a function 10 request appended to the window's
// one-shot queue; a value is converted and checked before anything is queued.
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"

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
                                     SettingWordsOf(KelvroLGeneralSettings(),
                                                    KelvroLField::General(&TKelvroLGeneral::Password),
                                                    NewPassword))
               << ReadText(TKelvroLBlock::Settings);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
