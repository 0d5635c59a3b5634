// The classic family's words no settings row says: the alarm block's delay
// word, put in by the alarm section's write (KelvroFamily.cpp).
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include "framework/SettingRefusals.h"
#include "framework/SettingValues.h"

void KelvroAlarmDelayWord(const TFormKelvroForm &Window, QVector<uint16_t> &Words) {
  namespace W = KelvroAlarmWord;
  // A refusal is the refusal of the parameter key "AlarmDelay" (KelvroFamily.cpp).
  Words[W::AlarmDelay] = KeyedConversion(QStringLiteral("AlarmDelay"), [&] {
    return uint16_t(CheckedIndex(SKelvroCaptionAlarmDelay, Window.Alarm.Delay, kKelvroAlarmDelaySteps));
  });
}
