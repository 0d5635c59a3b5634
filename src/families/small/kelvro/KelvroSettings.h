#pragma once
// The classic family's settings sections as tables: the general block, the
// demand window (Kelvro+) and the alarm rules' item, operator and setpoint
// words. The decoder, the writers, the parameter file and the pages' lists
// all read these rows.
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/SettingsTable.h"

const TSettingsTable<TFormKelvroForm> &KelvroGeneralSettings();
const TSettingsTable<TFormKelvroForm> &KelvroDemandWindowSettings();
// The alarm block but its delay word: the enable and DO bits of each rule
// (bit n of words 0, 2 and 3 for rule n + 1) and its item, operator and
// setpoint words. The delay is an index the alarm writer and decoder convert.
const TSettingsTable<TFormKelvroForm> &KelvroAlarmRuleSettings();
// The alarm delay is an index of 300 ms steps, 0 to 255.
inline constexpr int kKelvroAlarmDelaySteps = 256;
// The alarm block's words no row says: the enable and DO bit words of the
// nine rules and the alarm delay's index (raises for an index out of range).
void KelvroAlarmDelayWord(const TFormKelvroForm &Window, QVector<uint16_t> &Words);

// A field of the General section, as the rows and pages name it:
// KelvroField::General(&TKelvroGeneral::PT1).
namespace KelvroField {
template <class T> TSectionField<TFormKelvroForm, TKelvroGeneral, T> General(T TKelvroGeneral::*Field) {
  return SectionField(&TFormKelvroForm::General, Field);
}
} // namespace KelvroField
