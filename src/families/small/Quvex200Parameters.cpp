// The Quvex family's parameter file: the Quvex 220 keeps its settings in
// the section "Ortan", the Quvex 240 in "Quvex 240", each key in the order
// the file lists it.
#include "families/small/Quvex200Settings.h"
#include "families/small/cstQuvex200.h"
#include "families/small/frmQuvex200Form.h"

#include "framework/ParameterKeys.h"

namespace {
using W = TFormQuvex200Form;

// Built on the first call and then shared. The entries are member pointers, not values, so the
// table belongs to no window, and loading and saving pass *this to say whose members are meant.
const TParameterKeys<W> &Quvex220Keys() {
  static const TParameterKeys<W> keys = CheckedAsSettings<W>({
      {"Password", &W::Password},
      {"Address", &W::Address},
      {"Baudrate", &W::Baudrate},
      {"Imax", &W::Imax},
      {"Umax", &W::Umax},
      {"VSensorInput", &W::VSensorInput},
      {"VSensorOutput", &W::VSensorOutput},
      {"RO1Output", &W::RO1Output},
      {"RO1MomentaryOnTime", &W::RO1MomentaryOnTime},
      {"RO2Output", &W::RO2Output},
      {"RO2MomentaryOnTime", &W::RO2MomentaryOnTime},
      {"AOObject", &W::AOObject},
      {"HighLimit", &W::HighLimit},
      {"LowLimit", &W::LowLimit},
      {"BacklightTime", &W::BacklightTime},
      {"AlarmItems", &W::AlarmItems},
      {"AlarmOperator", &W::AlarmOperator},
      {"AlarmSetpoint", &W::AlarmSetpoint},
      {"AlarmDelay", &W::AlarmDelay},
      {"AlarmOutput", &W::AlarmOutput},
  }, {&Quvex220GeneralSettings(), &Quvex220VoltageSensorSettings()});
  return keys;
}

// The 240 reads its AO2 high-limit sign and its backlight from the keys it writes.
const TParameterKeys<W> &Quvex240Keys() {
  // Keys that both models have, such as "Password" or "RO1Output", lead to the same members as in
  // the 220 table. The alarm differs: the 220 has a single set of alarm keys, the 240 one set for
  // each of RO1 and RO2.
  static const TParameterKeys<W> keys = CheckedAsSettings<W>({
      {"Password", &W::Password},
      {"Address", &W::Address},
      {"Baudrate", &W::Baudrate},
      {"Parity", &W::Parity},
      {"VMaxInput", &W::VMaxInput},
      {"VSensorType", &W::VSensorType},
      {"IMaxInput", &W::IMaxInput},
      {"IDividerOutput", &W::IDividerOutput},
      {"ISensorType", &W::ISensorType},
      {"RO1Output", &W::RO1Output},
      {"RO1MomentaryOnTime", &W::RO1MomentaryOnTime},
      {"RO2Output", &W::RO2Output},
      {"RO2MomentaryOnTime", &W::RO2MomentaryOnTime},
      {"RO1AlarmVar", &W::RO1AlarmVar},
      {"RO1AlarmOperator", &W::RO1AlarmOperator},
      {"RO1AlarmSetpoint", &W::RO1AlarmSetpoint},
      {"RO1AlarmDelay", &W::RO1AlarmDelay},
      {"RO2AlarmVar", &W::RO2AlarmVar},
      {"RO2AlarmOperator", &W::RO2AlarmOperator},
      {"RO2AlarmSetpoint", &W::RO2AlarmSetpoint},
      {"RO2AlarmDelay", &W::RO2AlarmDelay},
      {"AO1Channel", &W::AO1Channel},
      {"AO1HLOpt", &W::AO1HLOpt},
      {"AO1HighLimit", &W::AO1HighLimit},
      {"AO1LLOpt", &W::AO1LLOpt},
      {"AO1LowLimit", &W::AO1LowLimit},
      {"AO2Channel", &W::AO2Channel},
      {"AO2HLOpt", &W::AO2HLOpt},
      {"AO2HighLimit", &W::AO2HighLimit},
      {"AO2LLOpt", &W::AO2LLOpt},
      {"AO2LowLimit", &W::AO2LowLimit},
      {"BacklightTime", &W::BacklightTime},
  }, {&Quvex240GeneralSettings()});
  return keys;
}
} // namespace

bool TFormQuvex200Form::LoadParameterFile(const QString &FileName) {
  // The model picks the section name and the key table, and both must come from the same model. A
  // file that holds only the other model's section therefore counts as not found.
  const bool quvex240 = ModelIndex == kmQuvex240;
  // Without the model's section the mirror now holds empty texts and zeros:
  // the caller must not send them.
  const bool found = LoadParameterSection(FileName, quvex240 ? SQuvex240Section : SQuvex220Section,
                                          quvex240 ? Quvex240Keys() : Quvex220Keys(), *this);
  // The base call stands first so that it runs even when the section was not found; with the
  // operands swapped, && would skip it. A false result does not mean that the members kept their
  // former values.
  return TFormDeviceLogic::LoadParameterFile(FileName) && found;
}

// FromPage goes to the base call only. The section is then written from the members as they stand
// after that call, into the same file. Both key tables include the password, so the file carries
// it.
void TFormQuvex200Form::SaveParameterFile(const QString &FileName, bool FromPage) {
  TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
  const bool quvex240 = ModelIndex == kmQuvex240;
  SaveParameterSection(FileName, quvex240 ? SQuvex240Section : SQuvex220Section,
                       quvex240 ? Quvex240Keys() : Quvex220Keys(), *this);
}
