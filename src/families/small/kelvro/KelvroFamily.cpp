// The classic family declared for the bases (framework/FamilyLogic.h,
// framework/FamilyUI.h): its pages, each in one row with its tree place,
// class, models, reads and routes; the reads when polling starts (identity
// first, so the current rating is known when the general block sets the CT
// ratio) and of a logging cycle; the device clock; the section writers and
// the write-all; the commands; the parameter file, one section "KelVro" for
// both models: the general keys, the demand window, the nine alarm rules and
// the alarm delay.
#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvro/frmYB_AlarmSettings.h"
#include "families/small/kelvro/frmYB_Base.h"
#include "families/small/kelvro/frmYB_BaseSettings.h"
#include "families/small/kelvro/frmYB_MaxMin.h"
#include "families/small/kelvro/frmYB_MeterInfo.h"
#include "families/small/kelvro/frmYB_THD.h"
#include "framework/FamilyUI.h"

namespace {

using W = TFormKelvroForm;
using B = TKelvroBlock;
using A = TRouteAction;
using C = TKelvroCommand;
using S = TKelvroSection;
namespace P = KelvroPage;
constexpr TPageTree Readings = TPageTree::Readings, Settings = TPageTree::Settings;
// A Kelvro has no spectra, max/min or alarm records.
constexpr TModelSet Plus = OnlyModel(kmKelvroPlus);

// The alarm delay is a step of its list, a code past it, or -1 (none chosen,
// which a page exports): what the writer converts (KelvroAlarmDelayCode) the
// file must hold.
TParameterKeys<TKelvroAlarm> AlarmDelayKeys() {
  TParameterKeys<TKelvroAlarm> keys{{"AlarmDelay", &TKelvroAlarm::Delay}};
  const TParameterCheck integer = keys[0].Check;
  keys[0].Check = [integer](const QString &Text) {
    const QString reason = integer(Text);
    if (!reason.isEmpty() || Text.isEmpty()) return reason;
    const int index = TextToInt(Text);
    return index == -1 ? QString()
                       : ConversionRefusal([index] { KelvroAlarmDelayCode(index); });
  };
  return keys;
}

const TParameterKeys<W> &ParameterKeys() {
  static const TParameterKeys<W> keys = JoinKeys<W>(
      {SettingParameterKeys(KelvroGeneralSettings()), SettingParameterKeys(KelvroDemandWindowSettings()),
       // The rules' keys are the alarm table's rows, so the file is checked as the writer converts.
       SettingParameterKeys(KelvroAlarmRuleSettings()),
       SectionKeys(&W::Alarm, AlarmDelayKeys())});
  return keys;
}

QString Relay(int Coil, bool On) {
  return WriteCoilText(uint16_t(KelvroRead(B::Relays, kmKelvro)->Start + Coil), On);
}

QString Harmonics(const QString &Node) { return SKelvroNodeHarmonics + QStringLiteral(" > ") + Node; }

} // namespace

const W::TFamily &TFormKelvroForm::Family() {
  static const TFamily family{
      .Map = KelvroMap(),
      .Pages =
          {
              {P::RealTime, Readings, SKelvroNodeRealTime, NewPage<TFrameYB_Base>, kAllModels, {B::RealTime}, {},
               {{B::RealTime, A::ShowReadouts}}},
              {P::DigitalIO, Readings, SKelvroNodeDigitalIO, NewPage<TFrameYB_DIDO>, kAllModels,
               {B::Relays, B::DigitalInputs}, {},
               {BitRoute(B::Relays, OnOffLabels(QStringLiteral("LabelDO%1"), 2)),
                BitRoute(B::DigitalInputs, OnOffLabels(QStringLiteral("LabelDI%1"), 4))}},
              {P::Energy, Readings, SKelvroNodeEnergy, NewPage<TFrameYB_RTEnergy>, kAllModels, {B::Energy}, {},
               {{B::Energy, A::ShowReadouts}}},
              // "Harmonics" only groups its children: selecting it opens no page.
              {P::Thd, Readings, Harmonics(SKelvroNodeThd), NewPage<TFrameYB_THD_total>, kAllModels,
               {B::Thd, B::VoltageHarmonics, B::CurrentHarmonics}, {},
               {{B::Thd, A::ShowReadouts}, {B::VoltageHarmonics, A::ShowReadouts}, {B::CurrentHarmonics, A::ShowReadouts}}},
              {P::VoltageSpectrum, Readings, Harmonics(SKelvroNodeVoltageSpectrum), NewPage<TFrameYB_THD_V>, Plus,
               {B::VoltageHarmonics}, {}, {{B::VoltageHarmonics}}},
              {P::CurrentSpectrum, Readings, Harmonics(SKelvroNodeCurrentSpectrum), NewPage<TFrameYB_THD_I>, Plus,
               {B::CurrentHarmonics}, {}, {{B::CurrentHarmonics}}},
              // The angles go into the window before the diagram repaints (TFormKelvro::RouteBlock).
              {P::PhaseAngles, Readings, SKelvroNodePhaseAngles, NewPage<TFrameYB_PhaseAngle>, kAllModels,
               {B::PhaseAngles}, {}, {{B::PhaseAngles, A::Family}}},
              {P::MaxMin, Readings, SKelvroNodeMaxMin, NewPage<TFrameYB_MaxMin>, Plus, {B::Maxima, B::Minima}, {},
               {{B::Maxima}, {B::Minima}}},
              {P::AlarmLog, Readings, SKelvroNodeAlarmLog, NewPage<TFrameYB_Alarm>, Plus, {B::AlarmLog}, {},
               {{B::AlarmLog}}},
              {P::DeviceInformation, Readings, SKelvroNodeDeviceInformation, NewPage<TFrameYB_MeterInfo>, kAllModels,
               {B::Identity, B::Clock}, {B::DefaultFrequency}, {{B::Clock, A::ShowReadouts}, {B::Identity, A::ShowReadouts}, {B::DefaultFrequency, A::ShowReadouts}}},
              {P::General, Settings, SKelvroSectionGeneral, NewPage<TFrameYB_BaseSettings>, kAllModels, {},
               {B::General, B::DemandWindow}, {{B::General, A::LoadFromData}, {B::DemandWindow, A::LoadFromData}}},
              {P::Alarm, Settings, SKelvroSectionAlarm, NewPage<TFrameYB_AlarmSettings>, Plus, {}, {B::AlarmSettings},
               {{B::AlarmSettings, A::LoadFromData}}},
          },
      .ConnectReads = {B::Identity, B::General},
      .Logging =
          {
              {B::RealTime, {liRealTime, liDemand}},
              {B::Energy, {liEnergy}},
              {B::Thd, {liTHD}},
              // The harmonic blocks carry the odd/even THD, crest and K factors of the THD log too.
              {B::VoltageHarmonics, {liTHD, liSpectrum}},
              {B::CurrentHarmonics, {liTHD, liSpectrum}},
          },
      .Clock = {{B::Clock, SKelvroConfirmSetClock, SCaptionPrompt}},
      .Sections =
          {
              // A Kelvro+ also keeps the demand window, in a register of its own.
              {int(S::General), SKelvroSectionGeneral, kAllModels,
               {{B::General, TableWords(KelvroGeneralSettings, KelvroField::General(&TKelvroGeneral::Password))},
                {B::DemandWindow, TableWords(KelvroDemandWindowSettings), {}, {}, Plus}},
               [](const W &w) { return w.General.Address; }},
              // The delay is no row of the table: its word is put in by its step.
              {.Section = int(S::Alarm),
               .Caption = SKelvroSectionAlarm,
               .Models = Plus,
               .Writes = {{B::AlarmSettings, TableWords(KelvroAlarmRuleSettings),
                           {kKelvroAlarmFirstWriteWords, kKelvroAlarmSecondWriteWords}, KelvroAlarmDelayWord}},
               .HeldBy =
                   [](const W &w) {
                     TSettingTexts texts = SettingTexts(KelvroAlarmRuleSettings(), w);
                     return texts += FieldTexts({}, {&w.Alarm.Delay});
                   }},
          },
      .Commands =
          {
              {int(C::Relay1On), kAllModels, SKelvroConfirmRelay1On, SCaptionPrompt, Relay(0, true)},
              {int(C::Relay1Off), kAllModels, SKelvroConfirmRelay1Off, SCaptionPrompt, Relay(0, false)},
              {int(C::Relay2On), kAllModels, SKelvroConfirmRelay2On, SCaptionPrompt, Relay(1, true)},
              {int(C::Relay2Off), kAllModels, SKelvroConfirmRelay2Off, SCaptionPrompt, Relay(1, false)},
              {int(C::ResetEnergy), kAllModels, SKelvroConfirmResetEnergy, SCaptionConfirm,
               WriteRegistersText(KelvroEnergyRegister(0), QVector<uint16_t>(2 * kKelvroEnergyCounters, 0))},
              {int(C::ResetMaxMin), kAllModels, SKelvroConfirmResetMaxMin, SCaptionPrompt,
               WriteRegistersText(kKelvroMaxMinResetRegister, {kKelvroMaxMinResetValue})},
          },
      // A counter is an unsigned 32-bit count of 0.1 kWh (kvarh): a negative preset would wrap.
      .Presets = {{B::Energy, kKelvroEnergyCounters,
                   {SKelvroEnergyPresetCaption, SKelvroEnergyPresetPrompt, SKelvroCaptionEnergy, 10, {0, UINT32_MAX / 10.0}}}},
      // Word 0 alone: the write carries no address.
      .Password = {{B::General, PasswordWords(KelvroGeneralSettings, KelvroField::General(&TKelvroGeneral::Password))}},
      .Parameters = {{.Name = SKelvroSection,
                      .Models = kAllModels,
                      .Keys = ParameterKeys,
                      .WrittenAsRead = SetpointsAtNoRatio(QStringLiteral("^AlarmRule\\d+TargetValue$"))}},
      .TemplateName = SKelvroTemplate,
      .DesignCaption = SKelvroDesignCaption,
      .LogValues =
          {
              {lcRealTime, kKelvroRealTimeLogValues},
              {lcDemand, kKelvroDemandLogValues},
              {lcEnergy, kKelvroEnergyLogValues},
              {lcTHD, kKelvroThdLogValues},
              {lcVHS, kKelvroSpectrumLogValues},
              {lcIHS, kKelvroSpectrumLogValues},
          },
      // The wiring may have changed with the general block: the page on show follows at once.
      .FrameEffects = {{B::General, kAllModels, ShowWiringLayout<W>, true}},
      // The alarm setpoints are held in the meter's scaling by the PT and CT ratios.
      .Scaling = {int(S::General), [](const W &w) {
                    return WrittenRatios(KelvroGeneralSettings(), w, kKelvroRatioWords, w); }},
  };
  return family;
}
