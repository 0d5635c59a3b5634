#pragma once
// The Quvex family's settings sections as tables: the general block of each
// model and the 220's voltage-sensor pair. The decoder, the writers, the
// parameter file's keys and the pages' lists and hints read these rows.
// Rows stand in the order the parameter file lists their keys, which is
// the order the writers check them in. The setpoint and limit singles
// follow the quantity chosen in the same block, whose row comes before
// theirs (Quvex200SetpointWords, Quvex200LimitWords). Their fields live
// in the window's section struct (General).
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/SettingsTable.h"

const TSettingsTable<TFormQuvex200Form> &Quvex220GeneralSettings();
const TSettingsTable<TFormQuvex200Form> &Quvex220VoltageSensorSettings();
const TSettingsTable<TFormQuvex200Form> &Quvex240GeneralSettings();
// Whether Text, the file's value of Key, is one the export writes for words
// a window sends only as it read them: an empty setpoint or limit, the
// text of a single that is no number (TParameterSection::WrittenAsRead).
bool Quvex200WrittenAsRead(const QString &Key, const QString &Text, const TMeterRatios &Ratios);
// The general table of the window's model.
const TSettingsTable<TFormQuvex200Form> &Quvex200GeneralSettings(int Model);

// A field of the General section, as the rows and pages name it:
// Quvex200Field::General(&TQuvex200General::Umax).
namespace Quvex200Field {
template <class T> TSectionField<TFormQuvex200Form, TQuvex200General, T> General(T TQuvex200General::*Field) {
  return SectionField(&TFormQuvex200Form::General, Field);
}
} // namespace Quvex200Field
