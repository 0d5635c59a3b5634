#pragma once
// The SJ family's settings sections as tables, rows in the order of the
// parameter file's keys: the General block of each model (0x0100), and the
// Digital I/O blocks of the Kelvro-SJ: outputs and alarms (0x03C0), module
// communication (0x03CD) and the digital inputs (0x03D0, the four types as
// bits of word 0). A row takes what its register holds (16 bits, PT1 32;
// the address 1 to 247, the password 0 to 9999, a list index one of its
// list); what a page offers stays a hint. The decoder, the writers, the
// parameter file and the pages' lists all read these rows.
#include "families/sj/frmKelvroSJForm.h"
#include "framework/SettingsTable.h"

using TKelvroSJTable = TSettingsTable<TFormKelvroSJForm>;

// Kelvro-SJ: the 20 words of 0x0100.
const TKelvroSJTable &KelvroSJGeneralSettings();
// Kelvro-SG: the rows of words 0 to 11 and 18 of its 19 words (no demand
// window, no VAR/PF convention).
const TKelvroSJTable &KelvroSGGeneralSettings();
// The General table of Model.
const TKelvroSJTable &KelvroSJGeneralSettingsOf(int Model);
const TKelvroSJTable &KelvroSJOutputSettings();
const TKelvroSJTable &KelvroSJModuleSettings();
const TKelvroSJTable &KelvroSJInputSettings();

// The section writers in the write-all's order (KelvroSJWriters.cpp).
std::vector<TSectionWrite<TFormKelvroSJForm, TKelvroSJBlock>> KelvroSJSectionWrites();

// A field of a settings section, as the rows and pages name it:
// KelvroSJField::General(&TKelvroSJGeneral::PT1).
namespace KelvroSJField {
template <class T> TSectionField<TFormKelvroSJForm, TKelvroSJGeneral, T> General(T TKelvroSJGeneral::*Field) {
  return SectionField(&TFormKelvroSJForm::General, Field);
}
template <class T> TSectionField<TFormKelvroSJForm, TKelvroSJDigitalIO, T> DigitalIO(T TKelvroSJDigitalIO::*Field) {
  return SectionField(&TFormKelvroSJForm::DigitalIO, Field);
}
} // namespace KelvroSJField
