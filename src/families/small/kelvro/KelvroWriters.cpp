// The classic family's writers and commands. Everything goes out as a
// request appended to the window's one-shot queue. Every value is converted
// and checked against its register first, so a writer queues all of its
// requests or none.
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

const TKelvroCommandRow &KelvroCommandRow(TKelvroCommand Command) {
  const auto relay = [](int Coil, bool On) {
    return WriteCoilText(uint16_t(KelvroRead(TKelvroBlock::Relays, kmKelvro)->Start + Coil), On);
  };
  static const std::array<TKelvroCommandRow, 6> rows{{
      {SKelvroConfirmRelay1On, SCaptionPrompt, relay(0, true)},
      {SKelvroConfirmRelay1Off, SCaptionPrompt, relay(0, false)},
      {SKelvroConfirmRelay2On, SCaptionPrompt, relay(1, true)},
      {SKelvroConfirmRelay2Off, SCaptionPrompt, relay(1, false)},
      {SKelvroConfirmResetEnergy, SCaptionConfirm,
       WriteRegistersText(KelvroEnergyRegister(0), QVector<uint16_t>(2 * kKelvroEnergyCounters, 0))},
      {SKelvroConfirmResetMaxMin, SCaptionPrompt,
       WriteRegistersText(kKelvroMaxMinResetRegister, {kKelvroMaxMinResetValue})},
  }};
  return rows[size_t(Command)];
}

bool TFormKelvroForm::WriteGeneralSection() {
  const int address = TextToInt(Address);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) {
    ShowPrompt(SKelvroInvalidAddress, TMsgIcon::Information);
    return false;
  }
  // On a network connection the page shows no password: the meter's own goes back.
  const QString &password = Port && Port->IsNetwork ? DevicePassword : Password;
  const QVector<uint16_t> words =
      SettingsToWords(KelvroGeneralSettings(), *this, {{&TFormKelvroForm::Password, password}});
  // A Kelvro+ also keeps the demand window, in a register of its own.
  const bool demandWindow = ModelIndex == kmKelvroPlus;
  const QVector<uint16_t> demand =
      demandWindow ? SettingsToWords(KelvroDemandWindowSettings(), *this) : QVector<uint16_t>();
  RequestQueue << WriteRegistersText(kKelvroGeneralStart, words) << ReadText(TKelvroBlock::General);
  if (demandWindow)
    RequestQueue << WriteRegistersText(kKelvroDemandWindowRegister, demand) << ReadText(TKelvroBlock::DemandWindow);
  return true;
}

void TFormKelvroForm::WriteAlarmSection() {
  namespace W = KelvroAlarmWord;
  QVector<uint16_t> words = SettingsToWords(KelvroAlarmRuleSettings(), *this);
  words[W::AlarmDelay] = uint16_t(CheckedIndex(SKelvroCaptionAlarmDelay, AlarmDelay, kKelvroAlarmDelaySteps));
  RequestQueue << WriteRegistersText(kKelvroAlarmStart, words.mid(0, kKelvroAlarmFirstWriteWords))
               << WriteRegistersText(kKelvroAlarmStart + kKelvroAlarmFirstWriteWords,
                                     words.mid(kKelvroAlarmFirstWriteWords, kKelvroAlarmSecondWriteWords))
               << ReadText(TKelvroBlock::AlarmSettings);
}

bool TFormKelvroForm::RunCommand(TKelvroCommand Command) {
  const TKelvroCommandRow &row = KelvroCommandRow(Command);
  if (!ConfirmYesNo(row.Confirmation, row.Caption)) return false;
  RequestQueue << row.Request;
  return true;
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
                                     SettingWordsOf(KelvroGeneralSettings(), &TFormKelvroForm::Password, NewPassword))
               << ReadText(TKelvroBlock::General);
  // The next write on a network connection asks for the new password.
  PasswordEntered = false;
}
