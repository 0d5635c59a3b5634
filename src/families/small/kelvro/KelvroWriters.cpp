// The classic family's words no settings row says: the alarm block's delay
// word, put in by the alarm section's write (KelvroFamily.cpp).
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "framework/SettingRefusals.h"

uint16_t KelvroAlarmDelayCode(int Index) {
  // A list's word: its item index, a code past the items as it is.
  const TSettingSpec delay{TSettingKind::ListIndex, SKelvroCaptionAlarmDelay};
  return SettingWords(delay, Index).front();
}

void KelvroAlarmDelayWord(const TFormKelvroForm &Window, const TMeterRatios &, QVector<uint16_t> *Words,
                          TSettingRefusals *Refusals) {
  // A refusal (no step chosen) is the refusal of the parameter key "AlarmDelay" (KelvroFamily.cpp).
  if (const std::optional<uint16_t> code = KeyedConversion(Refusals, QStringLiteral("AlarmDelay"), [&] {
        return KelvroAlarmDelayCode(Window.Alarm.Delay);
      });
      code && Words)
    (*Words)[KelvroAlarmWord::AlarmDelay] = *code;
}
