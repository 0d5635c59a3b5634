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
      // The address and baud rate go in the first write: the window moves when
      // the meter acknowledges them.
      .Sections =
          {
              {int(S::General), SQuvex200SectionGeneral, Q220,
               {{B::General, TableWords(Quvex220GeneralSettings, &W::Password),
                 {Quvex220GeneralWord::FirstWriteWords, Quvex220GeneralWord::SecondWriteWords}, Quvex220GeneralWords},
                {B::VoltageSensor, TableWords(Quvex220VoltageSensorSettings)}},
               [](const W &w) { return w.Address; }},
              {int(S::General), SQuvex200SectionGeneral, Q240,
               {{B::General, TableWords(Quvex240GeneralSettings, &W::Password),
                 {Quvex240GeneralWord::FirstWriteWords, Quvex240GeneralWord::SecondWriteWords}, Quvex240GeneralWords}},
               [](const W &w) { return w.Address; }},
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
      .Parameters = {{SQuvex220Section, Q220, Quvex220Keys}, {SQuvex240Section, Q240, Quvex240Keys}},
      .TemplateName = SQuvex200Template,
      .DesignCaption = SQuvex200DesignCaption,
      .LogValues = {{lcRealTime, kQuvex200RealTimeLogValues}, {lcEnergy, kQuvex200EnergyLogValues}},
  };
  return family;
}
