// The -L family declared for the bases (framework/FamilyLogic.h,
// framework/FamilyUI.h): its pages, each in one row with its tree place,
// class, models, reads and routes; the reads when polling starts and of a
// logging cycle; the device clock; the section writers and the write-all;
// the commands, the energy presets and the password change; the parameter file, one section "KelVro-L" with a key per
// row of the settings tables.
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_Base.h"
#include "families/small/kelvrol/frmYL_BaseSettings.h"
#include "families/small/kelvrol/frmYL_MaxMin.h"
#include "families/small/kelvrol/frmYL_MeterInfo.h"
#include "families/small/kelvrol/frmYL_THD.h"
#include "framework/FamilyUI.h"

namespace {

using W = TFormKelvroLForm;
using B = TKelvroLBlock;
using A = TRouteAction;
using C = TKelvroLCommand;
using S = TKelvroLSection;
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;
constexpr TModelSet PJ = OnlyModel(kmKelvroPJ), PY = OnlyModel(kmKelvroPY);

const TParameterKeys<W> &ParameterKeys() {
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SettingParameterKeys(KelvroLGeneralSettings()), SettingParameterKeys(KelvroLDigitalIOSettings())});
  return keys;
}

} // namespace

const W::TFamily &TFormKelvroLForm::Family() {
  // A model reads only the blocks it has, so one row serves both models
  // where their pages differ only in the blocks read.
  static const TFamily family{
      .Map = KelvroLMap(),
      .Pages =
          {
              {kpRealTime, Readings, SNodeRealTime, NewPage<TFrameYL_Base>, kAllModels,
               {B::RealTime, B::DigitalInputs}, {},
               {{B::RealTime, A::ShowReadouts}, BitRoute(B::DigitalInputs, PageBits(&TFrameYL_Base::ShowDiscreteInputs))}},
              {kpEnergyThd, Readings, SNodeEnergyThd, NewPage<TFrameYL_EnergyTHD>, kAllModels,
               {B::Energy, B::Thd}, {}, {{B::Energy, A::ShowReadouts}, {B::Thd, A::ShowReadouts}}},
              {kpVoltageSpectrum, Readings, SNodeVoltageSpectrum, NewPage<TFrameYL_THD_V>, kAllModels,
               {B::VoltageHarmonics}, {}, {{B::VoltageHarmonics}}},
              {kpCurrentSpectrum, Readings, SNodeCurrentSpectrum, NewPage<TFrameYL_THD_I>, kAllModels,
               {B::CurrentHarmonics}, {}, {{B::CurrentHarmonics}}},
              {kpMaxMin, Readings, SNodeMaxMinPeak, NewPage<TFrameYL_MaxMin>, PJ, {B::MaxMinStamps, B::MaxMinPeak}, {},
               {{B::MaxMinPeak}}},
              {kpMaxMin, Readings, SNodeMaxMin, NewPage<TFrameYLP_MaxMin>, PY, {B::MaxMinStamps, B::MaxMinPeak}, {},
               {{B::MaxMinStamps}}},
              {kpDeviceInformation, Readings, SNodeDeviceInformation, NewPage<TFrameYL_MeterInfo>, kAllModels,
               {B::Identity, B::RunTimes, B::DeviceRunTime, B::Clock, B::SerialNumber}, {B::DefaultFrequency},
               {{B::RunTimes, A::ShowReadouts},
                {B::DeviceRunTime, A::ShowReadouts},
                {B::Clock, A::ShowReadouts},
                {B::Identity, A::ShowReadouts},
                {B::SerialNumber, A::ShowReadouts},
                {B::DefaultFrequency, A::ShowReadouts}}},
              {kpGeneral, Settings, SSectionGeneral, NewPage<TFrameYL_BaseSettings>, kAllModels, {}, {B::Settings},
               {{B::Settings, A::LoadFromData}}},
              // Only a Kelvro-PY has digital outputs.
              {kpDigitalIO, Settings, SSectionDigitalIO, NewPage<TFrameYL_OutputSettings>, PY, {}, {B::DigitalIO},
               {{B::DigitalIO, A::LoadFromData}}},
          },
      .ConnectReads = {B::IdentityAtConnect, B::Settings},
      .Logging =
          {
              {B::RealTime, {liRealTime, liDemand}},
              {B::Energy, {liEnergy}},
              {B::Thd, {liTHD}},
              {B::VoltageHarmonics, {liSpectrum}},
              {B::CurrentHarmonics, {liSpectrum}},
          },
      .Clock = {{B::Clock, SConfirmSetDeviceClock}},
      .Sections =
          {
              {int(S::General), SSectionGeneral, kAllModels,
               {{B::Settings, TableWords(KelvroLGeneralSettings, KelvroLField::General(&TKelvroLGeneral::Password))}},
               [](const W &w) { return w.General.Address; }},
              // Words 0 to 12 go together, the module baud rate on its own.
              {int(S::DigitalIO), SSectionDigitalIO, PY,
               {{B::DigitalIO, TableWords(KelvroLDigitalIOSettings), {KelvroLDOWord::WrittenCount, 1}}}},
          },
      .Commands =
          {
              {int(C::ResetMaxMin), kAllModels, SConfirmResetMaxMin, SCaptionConfirm,
               WriteRegistersText(kKelvroLResetMaxMinRegister, {kKelvroLCommandValue})},
              {int(C::ResetEnergy), kAllModels, SConfirmResetEnergy, SCaptionConfirm,
               WriteRegistersText(kKelvroLResetEnergyRegister, {0x0001, kKelvroLCommandValue})},
              {int(C::ResetDeviceRunTime), kAllModels, SConfirmResetDeviceRunTime, SCaptionConfirm,
               WriteRegistersText(kKelvroLResetDeviceRunTimeRegister, {kKelvroLCommandValue})},
              {int(C::ResetLoadRunTime), kAllModels, SConfirmResetLoadRunTime, SCaptionConfirm,
               WriteRegistersText(kKelvroLResetLoadRunTimeRegister, {kKelvroLCommandValue})},
          },
      // A counter is an unsigned 32-bit count of 0.1 kWh (kvarh, kVAh): a negative preset would wrap.
      .Presets = {{B::Energy, kKelvroLEnergyCounters,
                   {SEnergyPresetCaption, SEnergyPresetPrompt, SCaptionEnergy, 10, {0, UINT32_MAX / 10.0}}}},
      .Password = {{B::Settings, PasswordWords(KelvroLGeneralSettings, KelvroLField::General(&TKelvroLGeneral::Password))}},
      .Parameters = {{.Name = SKelvroLSection,
                      .Models = kAllModels,
                      .Keys = ParameterKeys,
                      .WrittenAsRead = SetpointsAtNoRatio(QStringLiteral("^DO\\d+AlarmSetpoint$"))}},
      .TemplateName = SKelvroLTemplate,
      .DesignCaption = SKelvroLDesignCaption,
      .LogValues =
          {
              {lcRealTime, kKelvroLRealTimeLogValues},
              {lcDemand, kKelvroLDemandLogValues},
              {lcEnergy, kKelvroLEnergyCounters},
              {lcTHD, kKelvroLThdValues},
              {lcVHS, kKelvroLSpectrumLogValues},
              {lcIHS, kKelvroLSpectrumLogValues},
          },
      // The wiring may have changed with the settings block: the page on show follows at once.
      .FrameEffects = {{B::Settings, kAllModels, ShowWiringLayout<W>, true}},
      // The alarm setpoints are held in the meter's scaling by the PT and CT ratios.
      .Scaling = {int(S::General), [](const W &w) {
                    return WrittenRatios(KelvroLGeneralSettings(), w, kKelvroLRatioWords, w); }},
  };
  return family;
}
