// The Quvex family declared for the bases (framework/FamilyLogic.h,
// framework/FamilyUI.h): its pages, each in one row with its tree place,
// class, models, reads and routes; the reads when polling starts and of a
// logging cycle; the write-all; the parameter file: the Quvex 220 keeps its
// settings in the section "Ortan", the Quvex 240 in "Quvex 240", each key
// in the order the file lists it. The family has no clock.
#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQX2_DeviceInfo.h"
#include "families/small/quvex/frmQX2_GeneralSettings.h"
#include "families/small/quvex/frmQX2_RTMetering.h"
#include "families/small/quvex/frmQuvex200Form.h"

namespace {

using W = TFormQuvex200Form;
using B = TQuvex200Block;
using A = TRouteAction;
namespace P = Quvex200Page;
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;
constexpr TModelSet Q220 = OnlyModel(kmQuvex220), Q240 = OnlyModel(kmQuvex240);

// The keys come from the settings tables; the setpoint and limit singles,
// converted beside the tables, are plain text keys where the file lists them.
const TParameterKeys<W> &Quvex220Keys() {
  const TSettingsTable<W> &general = Quvex220GeneralSettings();
  static const TParameterKeys<W> keys = JoinKeys<W>({
      SettingParameterKeys(general, &W::Password, &W::Umax),
      SettingParameterKeys(Quvex220VoltageSensorSettings()),
      SettingParameterKeys(general, &W::RO1Output, &W::AOObject),
      {{"HighLimit", &W::HighLimit}, {"LowLimit", &W::LowLimit}},
      SettingParameterKeys(general, &W::BacklightTime, &W::AlarmOperator),
      {{"AlarmSetpoint", &W::AlarmSetpoint}},
      SettingParameterKeys(general, &W::AlarmDelay, &W::AlarmOutput),
  });
  return keys;
}

// The 240 reads its AO2 high-limit sign and its backlight from the keys it writes.
const TParameterKeys<W> &Quvex240Keys() {
  const TSettingsTable<W> &general = Quvex240GeneralSettings();
  static const TParameterKeys<W> keys = JoinKeys<W>({
      SettingParameterKeys(general, &W::Password, &W::RO1AlarmOperator),
      {{"RO1AlarmSetpoint", &W::RO1AlarmSetpoint}},
      SettingParameterKeys(general, &W::RO1AlarmDelay, &W::RO2AlarmOperator),
      {{"RO2AlarmSetpoint", &W::RO2AlarmSetpoint}},
      SettingParameterKeys(general, &W::RO2AlarmDelay, &W::BacklightTime),
  });
  return keys;
}

} // namespace

const W::TFamily &TFormQuvex200Form::Family() {
  // Each model reads only its own energy, sensor, run-time and serial-number blocks.
  static const TFamily family{
      .Map = Quvex200Map(),
      .Pages =
          {
              {P::RealTime, Readings, SQuvex200NodeRealTime, NewPage<TFrameQX2_RTMetering>, kAllModels,
               {B::Readings, B::Relays, B::DigitalInputs, B::Energy220, B::Energy240}, {},
               {{B::Readings, A::ShowReadouts}, {B::Energy220, A::ShowReadouts}, {B::Energy240, A::ShowReadouts}}},
              {P::DeviceInformation, Readings, SQuvex200NodeDeviceInformation, NewPage<TFrameQX2_DeviceInfo>,
               kAllModels, {B::RunTimes}, {B::Identity, B::SerialNumber, B::AnalogOutput},
               {{B::RunTimes, A::ShowReadouts},
                {B::Identity, A::ShowReadouts},
                {B::SerialNumber, A::ShowReadouts},
                {B::AnalogOutput, A::ShowReadouts}}},
              {P::General, Settings, SQuvex200SectionGeneral, NewPage<TFrameQX22_GeneralSettings>, Q220, {},
               {B::General, B::VoltageSensor}, {{B::General, A::LoadFromData}, {B::VoltageSensor, A::LoadFromData}}},
              {P::General, Settings, SQuvex200SectionGeneral, NewPage<TFrameQX24_GeneralSettings>, Q240, {},
               {B::General, B::VoltageSensor}, {{B::General, A::LoadFromData}}},
          },
      .ConnectReads = {B::Identity, B::AnalogOutput, B::General},
      .Logging =
          {
              {B::Readings, {liRealTime}},
              {B::Energy220, {liEnergy}},
              {B::Energy240, {liEnergy}},
          },
      .Clock = std::nullopt,
      .Sections =
          {
              {SQuvex200SectionGeneral, Q220, &W::WriteGeneralSection220},
              {SQuvex200SectionGeneral, Q240, &W::WriteGeneralSection240},
          },
      .Parameters = {{SQuvex220Section, Q220, Quvex220Keys}, {SQuvex240Section, Q240, Quvex240Keys}},
  };
  return family;
}
