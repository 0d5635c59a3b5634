// The classic family's words no settings row says: the alarm block's delay
// word, put in by the alarm section's write (KelvroFamily.cpp).
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
uint16_t KelvroAlarmDelayCode(int Index) {
  // A list's word: its item index, a code past the items as it is.
  const TSettingSpec delay{TSettingKind::ListIndex, SKelvroCaptionAlarmDelay};
  return SettingWords(delay, Index).front();
}

void KelvroAlarmDelayWord(const TFormKelvroForm &Window, const TMeterRatios &, QVector<uint16_t> &Words) {
  Words[KelvroAlarmWord::AlarmDelay] = KelvroAlarmDelayCode(Window.Alarm.Delay);
}
