// The Quvex family declared for the bases (framework/FamilyLogic.h,
// framework/FamilyUI.h): its pages, each in one row with its tree place,
// class, models, reads and routes; the reads when polling starts and of a
// logging cycle; the section writers and the write-all; the commands; the
// parameter file: the Quvex 220 keeps its settings in the section "Ortan",
// the Quvex 240 in "Quvex 240", each key in the order the file lists it. The family has no clock.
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
using C = TQuvex200Command;
using S = TQuvex200Section;
namespace P = Quvex200Page;
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;
constexpr TModelSet Q220 = OnlyModel(kmQuvex220), Q240 = OnlyModel(kmQuvex240);

// The counters are signed hundredths of a kWh: negative presets are valid.
TScaledQuestion EnergyQuestion() {
  return {SQuvex200EnergyPresetCaption, SQuvex200EnergyPresetPrompt, SQuvexCaptionEnergy, 100,
          {INT32_MIN / 100.0, INT32_MAX / 100.0}};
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
               {{B::Readings, A::ShowReadouts},
                {B::Energy220, A::ShowReadouts},
                {B::Energy240, A::ShowReadouts},
                BitRoute(B::Relays, PageBits(&TFrameQX2_RTMetering::ShowRelays)),
                BitRoute(B::DigitalInputs, PageBits(&TFrameQX2_RTMetering::ShowDiscreteInputs))}},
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
      // The address and baud rate go in the first write: the window moves when
      // the meter acknowledges them.
      .Sections =
          {
              {int(S::General), SQuvex200SectionGeneral, Q220,
               {{B::General, TableWords(Quvex220GeneralSettings, Quvex200Field::General(&TQuvex200General::Password)),
                 {Quvex220GeneralWord::FirstWriteWords, Quvex220GeneralWord::SecondWriteWords}},
                {B::VoltageSensor, TableWords(Quvex220VoltageSensorSettings)}},
               [](const W &w) { return w.General.Address; }},
              {int(S::General), SQuvex200SectionGeneral, Q240,
               {{B::General, TableWords(Quvex240GeneralSettings, Quvex200Field::General(&TQuvex200General::Password)),
                 {Quvex240GeneralWord::FirstWriteWords, Quvex240GeneralWord::SecondWriteWords}}},
               [](const W &w) { return w.General.Address; }},
          },
      // The pages ask first: their questions name the relay.
      .Commands =
          {
              {int(C::Relay1On), kAllModels, {}, {}, WriteCoilText(0, true)},
              {int(C::Relay1Off), kAllModels, {}, {}, WriteCoilText(0, false)},
              {int(C::Relay2On), kAllModels, {}, {}, WriteCoilText(1, true)},
              {int(C::Relay2Off), kAllModels, {}, {}, WriteCoilText(1, false)},
              // The 220 clears its one counter by writing 0 to it.
              {int(C::ClearEnergy), Q220, {}, {}, WriteRegistersText(Quvex220EnergyRegister(), {0, 0})},
              {int(C::ClearEnergy), Q240, {}, {}, WriteRegistersText(kQuvex240ClearEnergyRegister, {kQuvex240ClearValue})},
              {int(C::ClearDeviceRunTime), Q240, {}, {},
               WriteRegistersText(kQuvex240ClearDeviceRunTimeRegister, {kQuvex240ClearValue})},
              {int(C::ClearLoadRunTime), Q240, {}, {},
               WriteRegistersText(kQuvex240ClearLoadRunTimeRegister, {kQuvex240ClearValue})},
          },
      .Presets = {{B::Energy220, 1, EnergyQuestion(), Q220}, {B::Energy240, kQuvex240EnergyCounters, EnergyQuestion(), Q240}},
      .Password = {{B::General, PasswordWords(Quvex220GeneralSettings, Quvex200Field::General(&TQuvex200General::Password)), Q220},
                   {B::General, PasswordWords(Quvex240GeneralSettings, Quvex200Field::General(&TQuvex200General::Password)), Q240}},
      // The keys come from the settings tables, the 220's voltage-sensor pair
      // after U-max; the 240 reads its AO2 high-limit sign and its backlight
      // from the keys it writes.
      .Parameters = {{.Name = SQuvex220Section,
                      .Models = Q220,
                      .KeyRows = JoinKeys<W>({
                          SettingParameterKeys(Quvex220GeneralSettings(), Quvex200Field::General(&TQuvex200General::Password),
                                               Quvex200Field::General(&TQuvex200General::Umax)),
                          SettingParameterKeys(Quvex220VoltageSensorSettings()),
                          SettingParameterKeys(Quvex220GeneralSettings(), Quvex200Field::General(&TQuvex200General::RO1Output),
                                               Quvex200Field::General(&TQuvex200General::AlarmOutput)),
                      }),
                      .WrittenAsRead = Quvex200WrittenAsRead},
                     {.Name = SQuvex240Section,
                      .Models = Q240,
                      .KeyRows = SettingParameterKeys(Quvex240GeneralSettings()),
                      .WrittenAsRead = Quvex200WrittenAsRead}},
      .TemplateName = SQuvex200Template,
      .DesignCaption = SQuvex200DesignCaption,
      .LogValues = {{lcRealTime, kQuvex200RealTimeLogValues}, {lcEnergy, kQuvex200EnergyLogValues}},
      .ReportsOverLimit = true,
  };
  return family;
}
