// The classic family's writers beyond its section and command rows
// (KelvroFamily.cpp): the alarm block's bit words, the clock, the energy
// presets and the password. Everything goes out as a request appended to
// the window's one-shot queue; a value is converted and checked first.
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "comm/frmPModbus.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {
// An energy counter is an unsigned 32-bit count of 0.1 kWh (kvarh).
constexpr double kEnergyScale = 10.0;
constexpr double kMaxEnergy = std::numeric_limits<uint32_t>::max() / kEnergyScale;
} // namespace

void KelvroAlarmDelayWord(const TFormKelvroForm &Window, QVector<uint16_t> &Words) {
  namespace W = KelvroAlarmWord;
  Words[W::AlarmDelay] = uint16_t(CheckedIndex(SKelvroCaptionAlarmDelay, Window.Alarm.Delay, kKelvroAlarmDelaySteps));
}

bool TFormKelvroForm::SetDeviceClock(bool UsePcTime, const QDateTime &Custom) {
  if (!ConfirmYesNo(SKelvroConfirmSetClock, SCaptionPrompt)) return false;
  // The PC's time is taken when the request goes out, not when it was asked for.
  if (UsePcTime) ClockSetRequested = true;
  else
    RequestQueue << WriteRegistersHead(kKelvroClockStart, kKelvroClockWords) + DateToHexText(Custom.date()) +
                        TimeToHexText(Custom.time());
  return true;
}

bool TFormKelvroForm::PresetEnergy(int Counter, const QString &ShownText) {
  if (Counter < 0 || Counter >= kKelvroEnergyCounters) return false;
  const QFont windowFont = font();
  // The counters are unsigned: a negative preset would wrap to a huge count.
  const auto energy = AskScaledValue({SKelvroEnergyPresetCaption, SKelvroEnergyPresetPrompt, SKelvroCaptionEnergy,
                                      kEnergyScale, {0, kMaxEnergy}},
                                     ShownText, &windowFont);
  if (!energy) return false;
  RequestQueue << WriteRegistersHead(KelvroEnergyRegister(Counter), 2) + LongToHexText(uint32_t(*energy));
  return true;
}

void TFormKelvroForm::ChangePassword(const QString &NewPassword) {
  // Word 0 alone: the write carries no address, so the window stays where it is.
  RequestQueue << WriteRegistersText(kKelvroGeneralStart,
                                     SettingWordsOf(KelvroGeneralSettings(), KelvroField::General(&TKelvroGeneral::Password), NewPassword))
               << ReadText(TKelvroBlock::General);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
