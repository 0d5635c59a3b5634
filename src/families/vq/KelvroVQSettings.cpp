#include "families/vq/KelvroVQSettings.h"

#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/cstKelvroVQ.h"

#include "families/common/TouTexts.h"
#include "families/common/cstCommon.h"
#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"
#include "platform/cstSysUtils.h"

#include <cmath>
#include <limits>

namespace {

using G = TKelvroVQGeneral;
using SG = TSettingRow<G>;
using M = TKelvroVQModules;
using SM = TSettingRow<M>;
using AL = TKelvroVQAlarm;
using SA = TSettingRow<AL>;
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
      SG::Integer(at(W::Password), "Password", &G::Password, SKelvroVQCaptionPassword, kWord).ZeroPadded(4).Offering({0, 9999}),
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

namespace {

// The rows of the whole module table that one page writes.
TSettingsTable<M> ModulePage(int Column, bool AnalogTypes) {
  namespace W = KelvroVQModuleWord;
  const int first = Column * kKelvroVQModuleColumnWords;
  const int objects = W::M21AO1Object + 2 * Column;
  const int aoType = first + W::M21 + 6, aiType = first + W::M31 + 5;
  std::vector<SM> rows;
  for (const SM &row : KelvroVQModuleSettings().Rows) {
    const bool column = (row.Word >= first && row.Word < first + kKelvroVQModuleColumnWords) ||
                        (row.Word >= objects && row.Word < objects + 2);
    if (column && (AnalogTypes || (row.Word != aoType && row.Word != aiType))) rows.push_back(row);
  }
  return {W::Count, std::move(rows)};
}

} // namespace

const TSettingsTable<M> &KelvroVQModulePageSettings(int Column, bool AnalogTypes) {
  static const std::array<TSettingsTable<M>, 4> tables{ModulePage(0, false), ModulePage(0, true), ModulePage(1, false),
                                                       ModulePage(1, true)};
  return tables.at(size_t(2 * Column + (AnalogTypes ? 1 : 0)));
}

const TSettingsTable<AL> &KelvroVQAlarmSettings() {
  namespace W = KelvroVQAlarmWord;
  static const TSettingsTable<AL> table{
      W::Count,
      JoinRows<AL>(
          {{SA::Flag(W::Enabled, "AlarmEnabled", &AL::AlarmEnabled, SKelvroVQCaptionAlarmEnabled),
            SA::Flag(W::BacklightFlicker, "BacklightFlickerEnabled", &AL::BacklightFlickerEnabled,
                     SKelvroVQCaptionBacklightFlicker)},
           RecordRows<AL>(kKelvroVQAlarmRules,
                         [](int n) -> std::vector<SA> {
                           const QString number = QString::number(n + 1);
                           const QString key = QStringLiteral("AlarmRule%1").arg(number);
                           const auto rule = [n](AL &a) -> TKelvroVQAlarmRule & { return a.Rules[size_t(n)]; };
                           const auto toDO = [&](int Output, bool TKelvroVQAlarmRule::*Field) {
                             return SA::Flag(W::DO1Bits + Output, key + QStringLiteral("ToDO%1").arg(Output + 1),
                                             [rule, Field](AL &a) -> bool & { return rule(a).*Field; },
                                             SKelvroVQCaptionAlarmRule.arg(number))
                                 .Bits(n);
                           };
                           return {SA::Flag(W::RuleBits, key + "Enabled",
                                            [rule](AL &a) -> bool & { return rule(a).Enabled; },
                                            SKelvroVQCaptionAlarmRule.arg(number))
                                       .Bits(n),
                                   SA::List(W::Rule(n), key + "Items",
                                            [rule](AL &a) -> int & { return rule(a).Items; },
                                            SKelvroVQCaptionAlarmItem.arg(number), KelvroVQ::AlarmItemTexts()),
                                   SA::List(W::Rule(n) + 1, key + "Operator",
                                            [rule](AL &a) -> int & { return rule(a).Operator; },
                                            SKelvroVQCaptionAlarmOperator.arg(number), kOperators)
                                       .ItemsFrom(1),
                                   SA::Integer(W::Rule(n) + 3, key + "Delay",
                                               [rule](AL &a) -> QString & { return rule(a).Delay; },
                                               SKelvroVQCaptionAlarmDelay.arg(number), kAlarmDelay)
                                       .Per(kAlarmDelayUnitMs),
                                   toDO(0, &TKelvroVQAlarmRule::ToDO1),
                                   toDO(1, &TKelvroVQAlarmRule::ToDO2),
                                   toDO(2, &TKelvroVQAlarmRule::ToDO3),
                                   toDO(3, &TKelvroVQAlarmRule::ToDO4),
                                   SA::List(W::Rule(n) + 4, key + "ToRO",
                                            [rule](AL &a) -> int & { return rule(a).ToRO; },
                                            SKelvroVQCaptionAlarmRelay.arg(number), kRelays)};
                         }),
           RecordRows<AL>(kKelvroVQAlarmRulePairs, [](int k) -> std::vector<SA> {
             return {SA::Flag(W::AndBits, QStringLiteral("AlarmRule%1And%2").arg(2 * k + 1).arg(2 * k + 2),
                              [k](AL &a) -> bool & { return a.RuleAnd[size_t(k)]; },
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
                         [](const WF &, uint16_t Raw) { return RatedIText(Raw); })
                         .CheckedAlone(),
                     SWF::Flag(11, "OverCurrentEnabled", &WF::OverCurrentEnabled, SKelvroVQCaptionOverCurrent),
                     SWF::Integer(12, "OverCurrentValue", &WF::OverCurrentValue, SKelvroVQCaptionOverCurrentValue,
                                  kWord)}})};
  return table;
}

namespace {

using NM = TKelvroVQNetModule;
using SNM = TSettingRow<NM>;
using N2 = TKelvroVQNetModule2;
using SN2 = TSettingRow<N2>;
using DL = TKelvroVQDataLogs;
using SDL = TSettingRow<DL>;

constexpr TSettingRange kByte{0, 255};
constexpr int kAddressGroups = 4;

// "%3d.%3d.%3d.%3d" of the four bytes of two words: "192.168.  0.  1".
QString AddressText(const QVector<uint16_t> &Words) {
  QStringList groups;
  for (int b = 0; b < kAddressGroups; ++b) {
    const uint16_t word = Words[b / 2];
    groups << QStringLiteral("%1").arg(b % 2 == 0 ? word >> 8 : word & 0xFF, 3);
  }
  return groups.join(QLatin1Char('.'));
}

// The two words of an address text: each group between the points, blanks
// removed, is a byte (a group typed as "  1" is 1).
QVector<uint16_t> AddressWords(const QString &Caption, const QString &Text) {
  const QStringList groups = Text.split(QLatin1Char('.'));
  if (groups.size() != kAddressGroups) throw EConvertError(SInvalidInteger.arg(Text));
  QVector<uint16_t> words(2, 0);
  for (int b = 0; b < kAddressGroups; ++b) {
    const int value = SettingInteger(Caption, QString(groups[b]).remove(QLatin1Char(' ')), 0, 255);
    words[b / 2] |= b % 2 == 0 ? uint16_t(value << 8) : uint16_t(value);
  }
  return words;
}

SNM Address(int Word, const char *Key, QString NM::*Field, const QString &Caption) {
  return SNM::CustomWords<QString>(
      Word, Key, Field, Caption, 2, [Caption](const NM &, const QString &Text) { return AddressWords(Caption, Text); },
      [](const NM &, const QVector<uint16_t> &Words) { return AddressText(Words); })
      .CheckedAlone();
}

// A text of Words words, high byte first, up to the first zero byte; a byte
// above 127 is its Latin-1 character.
QString SingleByteText(const QVector<uint16_t> &Words) {
  QString text = RegisterCharacters(Words, 0, 2 * int(Words.size()));
  const qsizetype end = text.indexOf(QChar(u'\0'));
  if (end >= 0) text.truncate(end);
  return text;
}

// The words of Text, one Latin-1 byte a character, zeros after it. A text
// longer than the words hold is refused rather than cut (the cut part would
// be lost without a word), and so is a character that is not a printable
// Latin-1 character (" " to "~", 0xA0 to 0xFF).
QVector<uint16_t> SingleByteWords(const QString &Caption, const QString &Text, int Words) {
  if (Text.size() > 2 * Words) throw ERangeError(SKelvroVQTextTooLong.arg(Caption).arg(2 * Words));
  QVector<uint16_t> words(Words, 0);
  for (qsizetype c = 0; c < Text.size(); ++c) {
    const char16_t ch = Text.at(c).unicode();
    const bool printable = (ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF);
    if (!printable) throw ERangeError(SKelvroVQTextNotSingleByte.arg(Caption));
    words[c / 2] |= c % 2 == 0 ? uint16_t(ch << 8) : uint16_t(ch);
  }
  return words;
}

SN2 Text(int Word, const char *Key, QString N2::*Field, const QString &Caption, int Words) {
  return SN2::CustomWords<QString>(
      Word, Key, Field, Caption, Words,
      [Caption, Words](const N2 &, const QString &Text) { return SingleByteWords(Caption, Text, Words); },
      [](const N2 &, const QVector<uint16_t> &W) { return SingleByteText(W); })
      .CheckedAlone();
}

// The mail-content flags of the last word of 0x0261, in key order, with their bits.
constexpr int kMailContentWord = 62;
const std::pair<const char *, bool N2::*> kMailFlags[] = {
    {"MNet2_Mail_RealTimeMetering", &N2::MNet2_Mail_RealTimeMetering},
    {"MNet2_Mail_Energy", &N2::MNet2_Mail_Energy},
    {"MNet2_Mail_Harmonics", &N2::MNet2_Mail_Harmonics},
    {"MNet2_Mail_Sequence", &N2::MNet2_Mail_Sequence},
    {"MNet2_Mail_MaxandMin", &N2::MNet2_Mail_MaxandMin},
    {"MNet2_Mail_AlarmRecord", &N2::MNet2_Mail_AlarmRecord},
    {"MNet2_Mail_SOERecord", &N2::MNet2_Mail_SOERecord},
    {"MNet2_Mail_TOUCurrMonth", &N2::MNet2_Mail_TOUCurrMonth},
    {"MNet2_Mail_AlarmEvent", &N2::MNet2_Mail_AlarmEvent},
    {"MNet2_Mail_SOEEvent", &N2::MNet2_Mail_SOEEvent},
    {"MNet2_Mail_TOUBillEvent", &N2::MNet2_Mail_TOUBillEvent},
};
constexpr int kMailFlagBits[] = {15, 14, 13, 12, 11, 10, 9, 8, 2, 1, 0};
const QStringList kMailFlagCaptions{
    QStringLiteral("Meter Parameter"), QStringLiteral("Energy"),      QStringLiteral("Harmonics"),
    QStringLiteral("Sequence"),        QStringLiteral("Max and Min"), QStringLiteral("Alarm Record"),
    QStringLiteral("SOE Record"),      QStringLiteral("TOU Current Month"), QStringLiteral("Alarm Event"),
    QStringLiteral("SOE Event"),       QStringLiteral("TOU Billing Event")};

std::vector<SN2> MailFlagRows() {
  std::vector<SN2> rows;
  for (size_t f = 0; f < std::size(kMailFlags); ++f)
    rows.push_back(SN2::Flag(kMailContentWord, kMailFlags[f].first, kMailFlags[f].second, kMailFlagCaptions[qsizetype(f)])
                       .Bits(kMailFlagBits[f]));
  return rows;
}

} // namespace

const TSettingsTable<NM> &KelvroVQNetModuleSettings() {
  static const TSettingsTable<NM> table{
      13,
      {SNM::Flag(0, "MNet_AutoIP", &NM::MNet_AutoIP, SKelvroVQCaptionAutoIP),
       Address(1, "MNet_IPAddr", &NM::MNet_IPAddr, SKelvroVQCaptionIPAddr),
       Address(3, "MNet_SubnetMask", &NM::MNet_SubnetMask, SKelvroVQCaptionSubnetMask),
       Address(5, "MNet_Gateway", &NM::MNet_Gateway, SKelvroVQCaptionGateway),
       Address(7, "MNet_DNS1", &NM::MNet_DNS1, SKelvroVQCaptionDNS1),
       Address(9, "MNet_DNS2", &NM::MNet_DNS2, SKelvroVQCaptionDNS2),
       SNM::Integer(11, "MNet_ModbusPort", &NM::MNet_ModbusPort, SKelvroVQCaptionModbusPort, kWord),
       SNM::Integer(12, "MNet_WebPort", &NM::MNet_WebPort, SKelvroVQCaptionWebPort, kWord)}};
  return table;
}

const TSettingsTable<N2> &KelvroVQNetDeviceSettings() {
  static const TSettingsTable<N2> table{
      15, {Text(0, "MNet2_DeviceDescription", &N2::MNet2_DeviceDescription, SKelvroVQCaptionDeviceDescription, 15)}};
  return table;
}

const TSettingsTable<N2> &KelvroVQNetPasswordSettings() {
  static const TSettingsTable<N2> table{
      7,
      {SN2::List(0, "MNet2_Language", &N2::MNet2_Language, SKelvroVQCaptionLanguage,
                 {QStringLiteral("English"), QStringLiteral("Chinese (Simplified)")}),
       Text(1, "MNet2_Password", &N2::MNet2_Password, SKelvroVQCaptionNetPassword, 6)}};
  return table;
}

const TSettingsTable<N2> &KelvroVQNetMailSettings() {
  static const TSettingsTable<N2> table{
      75,
      {Text(0, "MNet2_MailFrom", &N2::MNet2_MailFrom, SKelvroVQCaptionMailFrom, 15),
       Text(15, "MNet2_MailTo1", &N2::MNet2_MailTo1, SKelvroVQCaptionMailTo.arg(1), 20),
       Text(35, "MNet2_MailTo2", &N2::MNet2_MailTo2, SKelvroVQCaptionMailTo.arg(2), 20),
       Text(55, "MNet2_MailTo3", &N2::MNet2_MailTo3, SKelvroVQCaptionMailTo.arg(3), 20)}};
  return table;
}

const TSettingsTable<N2> &KelvroVQNetServerSettings() {
  static const TSettingsTable<N2> table{
      63, JoinRows<N2>(
              {{Text(0, "MNet2_MailSubject", &N2::MNet2_MailSubject, SKelvroVQCaptionMailSubject, 15),
                SN2::Integer(61, "MNet2_MailInterval", &N2::MNet2_MailInterval, SKelvroVQCaptionMailInterval, kWord),
                Text(15, "MNet2_MailServer", &N2::MNet2_MailServer, SKelvroVQCaptionMailServer, 20),
                Text(35, "MNet2_SMTPUserName", &N2::MNet2_SMTPUserName, SKelvroVQCaptionSMTPUserName, 20),
                Text(55, "MNet2_SMTPUserPassword", &N2::MNet2_SMTPUserPassword, SKelvroVQCaptionSMTPUserPassword, 6)},
               MailFlagRows()})};
  return table;
}

namespace {

constexpr int kYearBase = 2000;
constexpr int kYearBytes = 100;

// Date of (A, B): year 2000 + hi(A), month lo(A), day hi(B); none gives the zero date.
QDate LogDate(uint16_t A, uint16_t B) {
  const QDate date = DateWordsToDate(A, B);
  return date.isValid() ? date : kKelvroVQNoDate;
}
// Time of (A, B): hour lo(A), minute hi(B), second lo(B). An unset timer
// reads 0xFFFF; its time reads as midnight so the rest of the block (and the
// byte counts after it) is still taken.
QTime LogTime(uint16_t A, uint16_t B) {
  try {
    return TimeWordsToTime(A, B);
  } catch (const EConvertError &) {
    return QTime(0, 0);
  }
}
// The year-and-month and day bytes of a date; the zero date (or none) is
// sent as 2000-01-01, as the set-up pages show it.
std::array<int, 3> LogDateBytes(const QString &Caption, const QDate &Date) {
  if (!Date.isValid() || Date == kKelvroVQNoDate) return {0, 1, 1};
  CheckSettingRange(Caption, Date.year(), kYearBase, kYearBase + kYearBytes - 1);
  return {Date.year() - kYearBase, Date.month(), Date.day()};
}
std::array<int, 3> LogTimeBytes(const QTime &Time) {
  if (!Time.isValid()) return {0, 0, 0};
  return {Time.hour(), Time.minute(), Time.second()};
}
uint16_t Bytes(int High, int Low) { return uint16_t(High << 8 | Low); }

// The date and time rows of a point in time from Word (three words): the
// date's row takes words Word and Word + 1, the time's Word + 1 and Word + 2,
// each writing the shared word whole from both fields.
std::vector<SDL> PointRows(int Word, const QString &Key, const QString &Caption,
                           std::function<QDate &(DL &)> DateOf, std::function<QTime &(DL &)> TimeOf) {
  // The accessors hand out references for reading and writing alike; the encoders only read.
  const auto date = [DateOf](const DL &d) { return DateOf(const_cast<DL &>(d)); };
  const auto time = [TimeOf](const DL &d) { return TimeOf(const_cast<DL &>(d)); };
  return {SDL::CustomWords<QDate>(
              Word, Key + "Date", DateOf, Caption, 2,
              [Caption, time](const DL &d, const QDate &Date) {
                const auto [y, m, day] = LogDateBytes(Caption, Date);
                return QVector<uint16_t>{Bytes(y, m), Bytes(day, LogTimeBytes(time(d))[0])};
              },
              [](const DL &, const QVector<uint16_t> &W) { return LogDate(W[0], W[1]); }),
          SDL::CustomWords<QTime>(
              Word + 1, Key + "Time", TimeOf, Caption, 2,
              [Caption, date](const DL &d, const QTime &Time) {
                const auto [h, m, s] = LogTimeBytes(Time);
                return QVector<uint16_t>{Bytes(LogDateBytes(Caption, date(d))[2], h), Bytes(m, s)};
              },
              [](const DL &, const QVector<uint16_t> &W) { return LogTime(W[0], W[1]); })};
}

template <class T> std::function<T &(DL &)> LogField(int Log, T TKelvroVQDataLog::*Field) {
  return [Log, Field](DL &d) -> T & { return d[size_t(Log)].*Field; };
}

TSettingsTable<DL> DataLogHeader(int Log) {
  using L = TKelvroVQDataLog;
  const QString key = QStringLiteral("Log%1_").arg(Log + 1);
  return {2,
          {SDL::Integer(0, key + "Registers", LogField(Log, &L::Registers), SKelvroVQCaptionLogRegisters.arg(Log + 1),
                        kByte)
               .Bits(8, 8),
           SDL::Integer(0, key + "Sectors", LogField(Log, &L::Sectors), SKelvroVQCaptionLogSectors.arg(Log + 1), kByte)
               .Bits(0, 8),
           SDL::Integer(1, key + "Interval", LogField(Log, &L::Interval), SKelvroVQCaptionLogInterval.arg(Log + 1),
                        kWord)}};
}

TSettingsTable<DL> DataLogTimer(int Log) {
  using L = TKelvroVQDataLog;
  const QString key = QStringLiteral("Log%1_").arg(Log + 1);
  return {8, JoinRows<DL>({{SDL::List(0, key + "LoggingTimer", LogField(Log, &L::LoggingTimer),
                                      SKelvroVQCaptionLogTimer.arg(Log + 1),
                                      {QStringLiteral("Disabled"), QStringLiteral("Enabled")})},
                           PointRows(1, key + "Start", SKelvroVQCaptionLogStart.arg(Log + 1),
                                     LogField(Log, &L::StartDate), LogField(Log, &L::StartTime)),
                           PointRows(4, key + "End", SKelvroVQCaptionLogEnd.arg(Log + 1), LogField(Log, &L::EndDate),
                                     LogField(Log, &L::EndTime))})};
}

} // namespace

const TSettingsTable<DL> &KelvroVQDataLogHeaderSettings(int Log) {
  static const std::array<TSettingsTable<DL>, kKelvroVQDataLogs> tables{DataLogHeader(0), DataLogHeader(1),
                                                                         DataLogHeader(2)};
  return tables.at(size_t(Log));
}

const TSettingsTable<DL> &KelvroVQDataLogTimerSettings(int Log) {
  static const std::array<TSettingsTable<DL>, kKelvroVQDataLogs> tables{DataLogTimer(0), DataLogTimer(1),
                                                                         DataLogTimer(2)};
  return tables.at(size_t(Log));
}
