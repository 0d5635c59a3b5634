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
// (bit n of words 0, 2 and 3 for rule n + 1), the bits past the nine rules
// of those words held as read, and each rule's item, operator and setpoint
// words. The delay is an index the alarm writer and decoder convert.
const TSettingsTable<TFormKelvroForm> &KelvroAlarmRuleSettings();
// The alarm delay is an index of 300 ms steps, 0 to 255.
inline constexpr int kKelvroAlarmDelaySteps = 256;
// The alarm delay word of Index: a step of its list, or a code past the
// steps that the meter held (or a file named), which goes back as it came;
// no step chosen (-1) raises ERangeError naming the setting.
uint16_t KelvroAlarmDelayCode(int Index);
// The alarm block's word no row says: the alarm delay's; a
// TTableWrite::Adjust, which the write's ratios do not concern. A checking
// run's Refusals note its refusal; Words are none where the table's were refused.
void KelvroAlarmDelayWord(const TFormKelvroForm &Window, const TMeterRatios &, QVector<uint16_t> *Words,
                          TSettingRefusals *Refusals);

// A field of the General section, as the rows and pages name it:
// KelvroField::General(&TKelvroGeneral::PT1).
namespace KelvroField {
template <class T> TSectionField<TFormKelvroForm, TKelvroGeneral, T> General(T TKelvroGeneral::*Field) {
  return SectionField(&TFormKelvroForm::General, Field);
}
} // namespace KelvroField
