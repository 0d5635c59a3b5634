// The classic family's words no settings row says: the alarm block's delay
// word, put in by the alarm section's write (KelvroFamily.cpp).
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "framework/SettingValues.h"

void KelvroAlarmDelayWord(const TFormKelvroForm &Window, const TMeterRatios &, QVector<uint16_t> &Words) {
  namespace W = KelvroAlarmWord;
  Words[W::AlarmDelay] = uint16_t(CheckedIndex(SKelvroCaptionAlarmDelay, Window.Alarm.Delay, kKelvroAlarmDelaySteps));
}
