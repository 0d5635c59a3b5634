#include "families/vq/KelvroVQSettings.h"

#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/cstKelvroVQ.h"

#include "families/common/cstCommon.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

using G = TKelvroVQGeneral;
using SG = TSettingRow<G>;
using M = TKelvroVQModules;
using SM = TSettingRow<M>;
using A = TKelvroVQAlarm;
using SA = TSettingRow<A>;
using WF = TKelvroVQWaveform;
using SWF = TSettingRow<WF>;

// A register holds 0 to 65535; PT1 (tenths of a volt) is a 32-bit value.
// What the pages offer is narrower; a value the meter can hold is the
// meter's to judge.
constexpr TSettingRange kWord{0, std::numeric_limits<uint16_t>::max()};
constexpr TSettingRange kPT1{0, std::numeric_limits<uint32_t>::max() / 10.0};
constexpr TSettingRange kPT2{0, std::numeric_limits<uint16_t>::max() / 10.0};

const QStringList kParities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                            QStringLiteral("None 1")};
const QStringList kDirections{QStringLiteral("Positive"), QStringLiteral("Negative")};
const QStringList kDITypes{QStringLiteral("State"), QStringLiteral("Counter")};
const QStringList kROTypes{QStringLiteral("Relay Control"), QStringLiteral("Alarm")};
const QStringList kROOutputs{QStringLiteral("Latch"), QStringLiteral("Momentary")};
const QStringList kDOTypes{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
const QStringList kDOOutputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                             QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
const QStringList kAnalogTypes{QStringLiteral("0 ~ 20mA"), QStringLiteral("4 ~ 20mA"), QStringLiteral("0 ~ 5V"),
                               QStringLiteral("1 ~ 5V")};
const QStringList kOperators{QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")};
const QStringList kRelays{QStringLiteral("None"), QStringLiteral("RO111"), QStringLiteral("RO112"),
                          QStringLiteral("RO311"), QStringLiteral("RO312"), QStringLiteral("RO121"),
                          QStringLiteral("RO122"), QStringLiteral("RO321"), QStringLiteral("RO322")};
constexpr TSettingRange kRelayOnTime{50, 3000};
constexpr TSettingRange kPulseWidth{20, 1000};
constexpr TSettingRange kPulseConst{1, 65535};
// The delay register counts 10 ms.
constexpr int kAlarmDelayUnitMs = 10;
constexpr TSettingRange kAlarmDelay{0, 30000};

std::vector<SG> GeneralRows(int Shift) {
  namespace W = KelvroVQGeneralWord;
  const auto at = [Shift](int Word) { return Word + Shift; };
  return {
      SG::Integer(at(W::Password), "Password", &G::Password, SKelvroVQCaptionPassword, {0, 9999}).ZeroPadded(4),
      SG::Integer(at(W::Address), "Address", &G::Address, SKelvroVQCaptionAddress, {1, 247}),
      SG::Integer(at(W::Baudrate), "Baudrate", &G::Baudrate, SKelvroVQCaptionBaudRate, kWord)
          .OfferingValues({1200, 2400, 4800, 9600, 19200, 38400}),
      SG::List(at(W::VoltageWiring), "VoltageWiring", &G::VoltageWiring, SKelvroVQCaptionVoltageWiring,
               {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL"), QStringLiteral("3LL")}),
      SG::List(at(W::CurrentWiring), "CurrentWiring", &G::CurrentWiring, SKelvroVQCaptionCurrentWiring,
               {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")}),
      SG::Scaled(at(W::PT1High), "PT1", &G::PT1, SKelvroVQCaptionPT1, 10, kPT1, 1).DWord(),
      SG::Scaled(at(W::PT2), "PT2", &G::PT2, SKelvroVQCaptionPT2, 10, kPT2, 1),
      SG::Integer(at(W::CT1), "CT1", &G::CT1, SKelvroVQCaptionCT1, kWord),
      SG::Choice(at(W::CT2), "CT2", &G::CT2, SKelvroVQCaptionCT2, {1, 5}),
      SG::Integer(at(W::DOPulseConstP), "DOPulseConstP", &G::DOPulseConstP, SKelvroVQCaptionPulseConstP, kWord),
      SG::Integer(at(W::DOPulseConstQ), "DOPulseConstQ", &G::DOPulseConstQ, SKelvroVQCaptionPulseConstQ, kWord),
      SG::Integer(at(W::BacklightTime), "BacklightTime", &G::BacklightTime, SKelvroVQCaptionBacklight, kWord),
      SG::Integer(at(W::DemandPeriod), "DemandPeriod", &G::DemandPeriod, SKelvroVQCaptionDemandPeriod, kWord),
      SG::List(at(W::DemandCalculationMethod), "DemandCalculationMethod", &G::DemandCalculationMethod,
               SKelvroVQCaptionDemandMethod, {QStringLiteral("Sliding Window"), QStringLiteral("Thermal")})
          .ItemsFrom(1),
      SG::List(at(W::IaDirection), "IaDirection", &G::IaDirection, SKelvroVQCaptionIaDirection, kDirections),
      SG::List(at(W::IbDirection), "IbDirection", &G::IbDirection, SKelvroVQCaptionIbDirection, kDirections),
      SG::List(at(W::IcDirection), "IcDirection", &G::IcDirection, SKelvroVQCaptionIcDirection, kDirections),
      SG::List(at(W::VARPFConvention), "VARPFConvention", &G::VARPFConvention, SKelvroVQCaptionVarPfConvention,
               {QStringLiteral("IEC"), QStringLiteral("IEEE")}),
      SG::List(at(W::EnergyMode), "EnergyMode", &G::EnergyMode, SKelvroVQCaptionEnergyMode,
               {QStringLiteral("Fundamental"), QStringLiteral("Fundamental + Harmonics")}),
      SG::List(at(W::PowerQCalculationMethod), "PowerQCalculationMethod", &G::PowerQCalculationMethod,
               SKelvroVQCaptionVarMethod, {QStringLiteral("Method 1"), QStringLiteral("Method 2")}),
      SG::List(at(W::EnergyReadingType), "EnergyReadingType", &G::EnergyReadingType, SKelvroVQCaptionEnergyReading,
               {QStringLiteral("Primary"), QStringLiteral("Secondary")}),
      SG::List(at(W::ModuleSOEEnabled), "ModuleSOEEnabled", &G::ModuleSOEEnabled, SKelvroVQCaptionModuleSOE,
               {QStringLiteral("None"), QStringLiteral("11"), QStringLiteral("21"), QStringLiteral("31"),
                QStringLiteral("12"), QStringLiteral("22"), QStringLiteral("32")}),
  };
}

SG Parity(int Word, const char *Key, int G::*Field, const QString &Caption) {
  return SG::List(Word, Key, Field, Caption, kParities);
}

// The DI type bits of a module's first word, input 1 at bit 0.
template <class TModule>
std::vector<SM> DITypeRows(TModule M::*Module, const QString &Position, int Word, int Inputs) {
  std::vector<SM> rows;
  for (int n = 0; n < Inputs; ++n)
    rows.push_back(SM::List(Word, QStringLiteral("M%1_DI%2Type").arg(Position).arg(n + 1),
                            [Module, n](M &m) -> int & { return (m.*Module).DIType[size_t(n)]; },
                            SKelvroVQCaptionDIType.arg(Position).arg(n + 1), kDITypes)
                       .Bits(n));
  return rows;
}

// The rows of a module with a relay (11, 12, 31, 32) from its first word:
// its DI type bits, pulse constant and relay.
template <class TModule>
std::vector<SM> RelayModuleRows(TModule M::*Module, const QString &Position, int Word, int Inputs) {
  const auto field = [Module](auto TModule::*Field) {
    return [Module, Field](M &m) -> auto & { return (m.*Module).*Field; };
  };
  const QString key = QStringLiteral("M%1_").arg(Position);
  return JoinRows<M>({DITypeRows(Module, Position, Word, Inputs),
                      {SM::Integer(Word + 1, key + "DIPulseConst", field(&TModule::DIPulseConst),
                                   SKelvroVQCaptionDIPulseConst.arg(Position), kWord)
                           .Offering(kPulseConst),
                       SM::List(Word + 2, key + "ROType", field(&TModule::ROType),
                                SKelvroVQCaptionROType.arg(Position), kROTypes),
                       SM::List(Word + 3, key + "ROOutput", field(&TModule::ROOutput),
                                SKelvroVQCaptionROOutput.arg(Position), kROOutputs),
                       SM::Integer(Word + 4, key + "ROMomentaryOnTime", field(&TModule::ROMomentaryOnTime),
                                   SKelvroVQCaptionROOnTime.arg(Position), kWord)
                           .Offering(kRelayOnTime)}});
}

// A digital-output module (21, 22) from its first word, its AO objects at Objects.
std::vector<SM> OutputModuleRows(TKelvroVQOutputModule M::*Module, const QString &Position, int Word, int Objects) {
  using O = TKelvroVQOutputModule;
  const auto field = [Module](auto O::*Field) { return [Module, Field](M &m) -> auto & { return (m.*Module).*Field; }; };
  const QString key = QStringLiteral("M%1_").arg(Position);
  return JoinRows<M>(
      {DITypeRows(Module, Position, Word, kKelvroVQModuleInputs),
       {SM::Integer(Word + 1, key + "DIPulseConst", field(&O::DIPulseConst),
                    SKelvroVQCaptionDIPulseConst.arg(Position), kWord)
            .Offering(kPulseConst),
        SM::List(Word + 2, key + "DOType", field(&O::DOType), SKelvroVQCaptionDOType.arg(Position), kDOTypes),
        SM::Integer(Word + 3, key + "DOPulseWidth", field(&O::DOPulseWidth),
                    SKelvroVQCaptionDOPulseWidth.arg(Position), kWord)
            .Offering(kPulseWidth),
        SM::List(Word + 4, key + "DO1Output", field(&O::DO1Output), SKelvroVQCaptionDOOutput.arg(Position).arg(1),
                 kDOOutputs),
        SM::List(Word + 5, key + "DO2Output", field(&O::DO2Output), SKelvroVQCaptionDOOutput.arg(Position).arg(2),
                 kDOOutputs),
        SM::List(Word + 6, key + "AOType", field(&O::AOType), SKelvroVQCaptionAOType.arg(Position), kAnalogTypes),
        SM::Code(Objects, key + "AO1Object", field(&O::AO1Object), SKelvroVQCaptionAOObject.arg(Position).arg(1),
                 kWord),
        SM::Code(Objects + 1, key + "AO2Object", field(&O::AO2Object),
                 SKelvroVQCaptionAOObject.arg(Position).arg(2), kWord)}});
}

// An analog-input module (31, 32) from its first word: a relay module's
// rows, then its analog-input type.
std::vector<SM> InputModuleRows(TKelvroVQInputModule M::*Module, const QString &Position, int Word) {
  return JoinRows<M>({RelayModuleRows(Module, Position, Word, kKelvroVQModuleInputs),
                      {SM::List(Word + 5, QStringLiteral("M%1_AIType").arg(Position),
                                [Module](M &m) -> int & { return (m.*Module).AIType; },
                                SKelvroVQCaptionAIType.arg(Position), kAnalogTypes)}});
}

} // namespace

const TSettingsTable<G> &KelvroVQGeneralSettings() {
  static const TSettingsTable<G> table{KelvroVQGeneralWord::Count, GeneralRows(0)};
  return table;
}

const TSettingsTable<G> &KelvroVQGeneralFrom0FFFSettings() {
  static const TSettingsTable<G> table{
      KelvroVQGeneralWord::Count + 1,
      JoinRows<G>({{Parity(0, "Parity1", &G::Parity1, SKelvroVQCaptionParity1)}, GeneralRows(1)})};
  return table;
}

const TSettingsTable<G> &KelvroVQParity1Settings() {
  static const TSettingsTable<G> table{1, {Parity(0, "Parity1", &G::Parity1, SKelvroVQCaptionParity1)}};
  return table;
}

const TSettingsTable<G> &KelvroVQParity2Settings() {
  static const TSettingsTable<G> table{1, {Parity(0, "Parity2", &G::Parity2, SKelvroVQCaptionParity2)}};
  return table;
}

const TSettingsTable<G> &KelvroVQBaudrate2Settings() {
  static const TSettingsTable<G> table{
      1, {SG::Integer(0, "Baudrate2", &G::Baudrate2, SKelvroVQCaptionBaudRate2, kWord)
              .OfferingValues({4800, 9600, 19200, 38400})}};
  return table;
}

const TSettingsTable<G> &KelvroVQRTReadingFlagSettings() {
  static const TSettingsTable<G> table{
      1, {SG::List(0, "RTReadingFlag", &G::RTReadingFlag, SKelvroVQCaptionRTReading,
                   {QStringLiteral("Secondary"), QStringLiteral("Primary")})}};
  return table;
}

const TSettingsTable<M> &KelvroVQModuleSettings() {
  namespace W = KelvroVQModuleWord;
  static const TSettingsTable<M> table{
      W::Count, JoinRows<M>({RelayModuleRows(&M::M11, QStringLiteral("11"), W::M11, kKelvroVQRelayModuleInputs),
                             OutputModuleRows(&M::M21, QStringLiteral("21"), W::M21, W::M21AO1Object),
                             InputModuleRows(&M::M31, QStringLiteral("31"), W::M31),
                             RelayModuleRows(&M::M12, QStringLiteral("12"), W::M12, kKelvroVQRelayModuleInputs),
                             OutputModuleRows(&M::M22, QStringLiteral("22"), W::M22, W::M22AO1Object),
                             InputModuleRows(&M::M32, QStringLiteral("32"), W::M32)})};
  return table;
}

const TSettingsTable<A> &KelvroVQAlarmSettings() {
  namespace W = KelvroVQAlarmWord;
  static const TSettingsTable<A> table{
      W::Count,
      JoinRows<A>(
          {{SA::Flag(W::Enabled, "AlarmEnabled", &A::AlarmEnabled, SKelvroVQCaptionAlarmEnabled),
            SA::Flag(W::BacklightFlicker, "BacklightFlickerEnabled", &A::BacklightFlickerEnabled,
                     SKelvroVQCaptionBacklightFlicker)},
           RecordRows<A>(kKelvroVQAlarmRules,
                         [](int n) -> std::vector<SA> {
                           const QString number = QString::number(n + 1);
                           const QString key = QStringLiteral("AlarmRule%1").arg(number);
                           const auto rule = [n](A &a) -> TKelvroVQAlarmRule & { return a.Rules[size_t(n)]; };
                           const auto toDO = [&](int Output, bool TKelvroVQAlarmRule::*Field) {
                             return SA::Flag(W::DO1Bits + Output, key + QStringLiteral("ToDO%1").arg(Output + 1),
                                             [rule, Field](A &a) -> bool & { return rule(a).*Field; },
                                             SKelvroVQCaptionAlarmRule.arg(number))
                                 .Bits(n);
                           };
                           return {SA::Flag(W::RuleBits, key + "Enabled",
                                            [rule](A &a) -> bool & { return rule(a).Enabled; },
                                            SKelvroVQCaptionAlarmRule.arg(number))
                                       .Bits(n),
                                   SA::List(W::Rule(n), key + "Items",
                                            [rule](A &a) -> int & { return rule(a).Items; },
                                            SKelvroVQCaptionAlarmItem.arg(number), KelvroVQ::AlarmItemTexts()),
                                   SA::List(W::Rule(n) + 1, key + "Operator",
                                            [rule](A &a) -> int & { return rule(a).Operator; },
                                            SKelvroVQCaptionAlarmOperator.arg(number), kOperators)
                                       .ItemsFrom(1),
                                   SA::Integer(W::Rule(n) + 3, key + "Delay",
                                               [rule](A &a) -> QString & { return rule(a).Delay; },
                                               SKelvroVQCaptionAlarmDelay.arg(number), kAlarmDelay)
                                       .Per(kAlarmDelayUnitMs),
                                   toDO(0, &TKelvroVQAlarmRule::ToDO1),
                                   toDO(1, &TKelvroVQAlarmRule::ToDO2),
                                   toDO(2, &TKelvroVQAlarmRule::ToDO3),
                                   toDO(3, &TKelvroVQAlarmRule::ToDO4),
                                   SA::List(W::Rule(n) + 4, key + "ToRO",
                                            [rule](A &a) -> int & { return rule(a).ToRO; },
                                            SKelvroVQCaptionAlarmRelay.arg(number), kRelays)};
                         }),
           RecordRows<A>(kKelvroVQAlarmRulePairs, [](int k) -> std::vector<SA> {
             return {SA::Flag(W::AndBits, QStringLiteral("AlarmRule%1And%2").arg(2 * k + 1).arg(2 * k + 2),
                              [k](A &a) -> bool & { return a.RuleAnd[size_t(k)]; },
                              SKelvroVQCaptionAlarmAnd.arg(2 * k + 1).arg(2 * k + 2))
                         .Bits(k)};
           })})};
  return table;
}

namespace {

const QStringList kWaveTriggers{QStringLiteral("Disabled"), QStringLiteral("From OFF to ON"),
                                QStringLiteral("From ON to OFF"), QStringLiteral("Any Change")};
constexpr int kRatedIScale = 1000; // the register counts mA

// The trigger rows of the DI inputs First... of a module (two bits each from bit 0) in Word.
std::vector<SWF> DIWaveRows(int Word, int Module, int First, int Inputs) {
  std::vector<SWF> rows;
  for (int n = 0; n < Inputs; ++n) {
    const QString input = QStringLiteral("%1%2").arg(Module).arg(n + 1);
    const int index = First + n;
    rows.push_back(SWF::List(Word, QStringLiteral("DI%1Wave").arg(input),
                             [index](WF &w) -> int & { return w.DIWave[size_t(index)]; },
                             SKelvroVQCaptionDIWave.arg(input), kWaveTriggers)
                       .Bits(2 * n, 2));
  }
  return rows;
}

// The rated current: the register in mA, the text in A, shortest form ("5", "1.5", "0.005").
QString RatedIText(uint16_t Raw) {
  return SystemLocale().toString(double(Raw) / kRatedIScale, 'g', QLocale::FloatingPointShortest);
}
uint16_t RatedIWord(const QString &Text) {
  const double value = std::nearbyint(TextToFloat(Text) * kRatedIScale);
  if (value < 0 || value > std::numeric_limits<uint16_t>::max())
    throw ERangeError(SValueNotSixteenBits.arg(value));
  return uint16_t(value);
}

} // namespace

const TSettingsTable<WF> &KelvroVQWaveformSettings() {
  static const TSettingsTable<WF> table{
      13,
      JoinRows<WF>({DIWaveRows(0, 11, 0, 6), DIWaveRows(1, 21, 6, 4), DIWaveRows(2, 31, 10, 4),
                    {SWF::Integer(3, "RatedUWave", &WF::RatedUWave, SKelvroVQCaptionRatedU, kWord),
                     SWF::Flag(4, "VSagEnabled", &WF::VSagEnabled, SKelvroVQCaptionVSag),
                     SWF::Integer(5, "VSagLevel", &WF::VSagLevel, SKelvroVQCaptionVSagLevel, kWord),
                     SWF::Integer(6, "VSagHalfcycle", &WF::VSagHalfcycle, SKelvroVQCaptionVSagHalfcycle, kWord),
                     SWF::Flag(7, "VSwellEnabled", &WF::VSwellEnabled, SKelvroVQCaptionVSwell),
                     SWF::Integer(8, "VSwellValue", &WF::VSwellValue, SKelvroVQCaptionVSwellValue, kWord),
                     SWF::Custom(
                         10, "RatedIWave", &WF::RatedIWave, SKelvroVQCaptionRatedI,
                         [](const WF &, const QString &Text) { return RatedIWord(Text); },
                         [](const WF &, uint16_t Raw) { return RatedIText(Raw); }),
                     SWF::Flag(11, "OverCurrentEnabled", &WF::OverCurrentEnabled, SKelvroVQCaptionOverCurrent),
                     SWF::Integer(12, "OverCurrentValue", &WF::OverCurrentValue, SKelvroVQCaptionOverCurrentValue,
                                  kWord)}})};
  return table;
}
