#pragma once
// The -L family's settings sections as tables: the settings block (the
// "General" page) and the DO block with the module baud rate (the "Digital
// I/O" page of the Kelvro-PY). The decoder, the writers, the parameter file
// and the pages' range hints and lists all read these rows. Their fields
// live in the window's section structs (General, DigitalIO).
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/SettingsTable.h"

const TSettingsTable<TFormKelvroLForm> &KelvroLGeneralSettings();
const TSettingsTable<TFormKelvroLForm> &KelvroLDigitalIOSettings();

// A field of a settings section, as the rows and pages name it:
// KelvroLField::General(&TKelvroLGeneral::PT1).
namespace KelvroLField {
template <class T> TSectionField<TFormKelvroLForm, TKelvroLGeneral, T> General(T TKelvroLGeneral::*Field) {
  return SectionField(&TFormKelvroLForm::General, Field);
}
template <class T> TSectionField<TFormKelvroLForm, TKelvroLDigitalIO, T> DigitalIO(T TKelvroLDigitalIO::*Field) {
  return SectionField(&TFormKelvroLForm::DigitalIO, Field);
}
} // namespace KelvroLField
