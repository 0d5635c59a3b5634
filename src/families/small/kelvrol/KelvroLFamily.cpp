// The -L family declared for the bases (framework/FamilyLogic.h,
// framework/FamilyUI.h): its pages, each in one row with its tree place,
// class, models, reads and routes; the reads when polling starts and of a
// logging cycle; the device clock; the write-all; the parameter file, one
// section "KelVro-L" with a key per row of the settings tables.
#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_Base.h"
#include "families/small/kelvrol/frmYL_BaseSettings.h"
#include "families/small/kelvrol/frmYL_MaxMin.h"
#include "families/small/kelvrol/frmYL_MeterInfo.h"
#include "families/small/kelvrol/frmYL_THD.h"

namespace {

using W = TFormKelvroLForm;
using B = TKelvroLBlock;
using A = TRouteAction;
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
               {B::RealTime, B::DigitalInputs}, {}, {{B::RealTime, A::ShowReadouts}}},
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
      .Clock = B::Clock,
      .Sections =
          {
              {SSectionGeneral, kAllModels, &W::WriteGeneralSection},
              {SSectionDigitalIO, PY, &W::WriteDigitalIOSection},
          },
      .Parameters = {{SKelvroLSection, kAllModels, ParameterKeys}},
  };
  return family;
}
