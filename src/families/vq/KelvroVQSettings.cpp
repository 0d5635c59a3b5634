/*
 * Describes each block of a power meter's registers as a table of rows, a row tying a register
 * position to a struct field, a parameter key, a caption and the values it takes. Choice lists and
 * ranges come first, then the rows of one module or one data log, which are shifted, prefixed and
 * joined into whole blocks. KelvroVQTables gathers these into one object on its first call, and
 * the small functions at the end pick a table or spell a key from it. The constants build on one
 * another from top to bottom, so their order of definition matters; after that the tables are only
 * read.
 */
#include "families/vq/KelvroVQSettings.h"

#include "families/vq/KelvroVQFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/KelvroVQSettingsFormat.h"
#include "families/vq/cstKelvroVQ.h"

#include "framework/SettingRecords.h"
#include "framework/ValueRuleRow.h"

#include <limits>
#include <tuple>

namespace {

using G = TKelvroVQGeneral;
using SG = TSettingRow<G>;
using M = TKelvroVQModules;
using AL = TKelvroVQAlarm;
using SA = TSettingRow<AL>;
using WF = TKelvroVQWaveform;
using SWF = TSettingRow<WF>;
using NM = TKelvroVQNetModule;
using SNM = TSettingRow<NM>;
using N2 = TKelvroVQNetModule2;
using SN2 = TSettingRow<N2>;
using SVQDataLog = TSettingRow<TKelvroVQDataLog>;

// PT1 (tenths of a volt) is a 32-bit value, PT2 one word (kWord: what a
// register holds). What the pages offer is narrower; a value the meter can
// hold is the meter's to judge.
constexpr TSettingRange kPT1{0, std::numeric_limits<uint32_t>::max() / 10.0};
// The upper end is 6553.5 V, word 65535 in tenths. The divisor is 10.0 and not 10 because an
// integer division would end the range at 6553 and shut out the last five tenths, which the
// register can hold.
constexpr TSettingRange kPT2{0, std::numeric_limits<uint16_t>::max() / 10.0};

// In this and the lists below, an entry's position is the number in the register, counted from 0
// unless the row says ItemsFrom(1): "Even" is 0 and "None 1" is 3. Sorting a list or inserting
// into its middle would change what is written for an unchanged choice. Both ports' parity rows
// share this one.
const QStringList kParities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                            QStringLiteral("None 1")};
// Shared by the three current-direction rows of the general block, so a change here reaches all
// three phases.
const QStringList kDirections{QStringLiteral("Positive"), QStringLiteral("Negative")};
// Each input has a single bit for its type, so this list cannot grow past two entries. "Counter"
// on the third input is bit 2 and adds 4 to the module's type word.
const QStringList kDITypes{QStringLiteral("State"), QStringLiteral("Counter")};
// Unlike the input types, this choice fills a word of its own: 0 for relay control, 1 for alarm.
const QStringList kROTypes{QStringLiteral("Relay Control"), QStringLiteral("Alarm")};
// Held in the word before the on-time, and written independently of it: a relay set to "Latch"
// still has its on-time row.
const QStringList kROOutputs{QStringLiteral("Latch"), QStringLiteral("Momentary")};
// One choice for the whole output module: it has a single DOType word, while each of its two
// outputs picks its own entry of kDOOutputs.
const QStringList kDOTypes{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
// Used by both outputs of an output module, with "None" as 0 and "Eq_exp" as 4.
const QStringList kDOOutputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                             QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
// Serves the output type of modules 21 and 22 as well as the input type of 31 and 32, so the
// numbers 0 to 3 must mean the same signal in both places.
const QStringList kAnalogTypes{QStringLiteral("0 ~ 20mA"), QStringLiteral("4 ~ 20mA"), QStringLiteral("0 ~ 5V"),
                               QStringLiteral("1 ~ 5V")};
// Its row counts with ItemsFrom(1), so ">" is 1, "=" is 2 and "<" is 3, and a word of 0 names no
// operator.
const QStringList kOperators{QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")};
// Grouped by module column and not in numeric order: 1 to 4 are the relays of modules 11 and 31, 5
// to 8 those of 12 and 32. RO311 is therefore 3 and RO121 is 5; sorting the names would send an
// alarm to another relay.
const QStringList kRelays{QStringLiteral("None"), QStringLiteral("RO111"), QStringLiteral("RO112"),
                          QStringLiteral("RO311"), QStringLiteral("RO312"), QStringLiteral("RO121"),
                          QStringLiteral("RO122"), QStringLiteral("RO321"), QStringLiteral("RO322")};
// Passed to Offering, not as the row's range: it says what a page proposes, while the row itself
// takes whatever fits a word. An on-time of 4000 read from a meter can so be written back.
constexpr TSettingRange kRelayOnTime{50, 3000};
// Also only an offer; the pulse-width row is bounded by kWord.
constexpr TSettingRange kPulseWidth{20, 1000};
// Leaves out 0 alone of what a word holds. The row's own range is still kWord, so a module that
// reports 0 keeps a value the table accepts.
constexpr TSettingRange kPulseConst{1, 65535};
// The delay register counts 10 ms: any word it holds is a delay (65535 is
// 655350 ms), though the page offers up to 30000 ms.
constexpr int kAlarmDelayUnitMs = 10;
// Both ends are in milliseconds and not in register counts, because the Delay row converts with
// Per(kAlarmDelayUnitMs): a delay of 30000 ms goes out as 3000. The unit constant must stay the
// same in the range and in the row, or the two would disagree about the largest delay.
constexpr TSettingRange kAlarmDelay{0, kWord.Max * kAlarmDelayUnitMs};
// Four entries are exactly what the two bits of an input can tell apart. A fifth would need a
// wider field and would move the bits of every input after it.
const QStringList kWaveTriggers{QStringLiteral("Disabled"), QStringLiteral("From OFF to ON"),
                                QStringLiteral("From ON to OFF"), QStringLiteral("Any Change")};
// Limits the two counts that share word 0 of a data log's header, so that neither can run into the
// other's half. With 16 registers and 5 sectors the word is 16 * 256 + 5 = 4101.
constexpr TSettingRange kByte{0, 255};
// The mail-content flags: bits of the last word of 0x0261.
constexpr int kMailContentWord = 62;

// A text of the second network-module page, one byte a character: the
// words read go back while the text still shows them (Read holds them).
TSettingRow<N2> NetText(int Word, QString Key, QString N2::*Field, std::optional<QVector<uint16_t>> N2::*Read,
                        QString Caption, int Words) {
  // A word carries two characters, so 15 words hold 30 and 6 words hold 12. The lambda captures
  // the member pointer by value, since the row outlives this call, and spells out a reference as
  // its return type: without it the optional would be returned as a copy, and words stored through
  // it would never reach the struct. Field and Read must belong to the same text, or one text's
  // old words would be held against another.
  return ValueRuleRow<N2>(Word, std::move(Key), Field, std::move(Caption), Words, KelvroVQSingleByteWords,
                          KelvroVQSingleByteText)
      .KeepingReadWord([Read](N2 &Net) -> std::optional<QVector<uint16_t>> & { return Net.*Read; });
}

// The caption of a module's numbered input or output ("M%1 DI%2 Type" as
// "M%1 DI3 Type"), its %1 left for the module's position.
QString ModuleCaption(const QString &Caption, int Number) {
  // Both markers are replaced in a single pass by the two-argument arg, and the first is replaced
  // by "%1" itself, so it survives. A plain arg(Number) would fill the lowest marker, which is the
  // module's place, and turn "M%1 DI%2 Type" into "M3 DI%2 Type". PlacedRows puts in the position
  // later, giving "M11 DI3 Type".
  return Caption.arg(QStringLiteral("%1"), QString::number(Number));
}

// The rows of a module's record from its first word, keys after "M<position>_"
// and captions with the position for %1 (PlacedRows): the type bits of its
// digital inputs (four, six on a relay module) from bit 0 of its first word.
// The word's bits past the inputs go back as read (DITypeWord).
template <class TModule> std::vector<TSettingRow<TModule>> ModuleInputTypeRows() {
  // The number of rows comes from the length of the module's DIType array, so changing that array
  // changes the rows with it. Here n counts from 0 while keys and captions count from 1: n = 2
  // makes "DI3Type" over element 2 of the array, in bit 2 of the word. The lambda gives no bit
  // position, as BitRows places each row, and the full key "M11_DI3Type" arises only when the
  // module is placed.
  return BitRows<TModule>(&TModule::DITypeWord, int(std::tuple_size_v<decltype(TModule::DIType)>), 1, [](int n) {
    return TSettingRow<TModule>::List(0, QStringLiteral("DI%1Type").arg(n + 1), ElementField(&TModule::DIType, size_t(n)),
                                      ModuleCaption(SKelvroVQCaptionDIType, n + 1), kDITypes);
  });
}

// The pulse constant and the relay of a module with a relay (11, 12, 31, 32).
template <class TModule> const std::vector<TSettingRow<TModule>> &ModuleRelayRows() {
  using S = TSettingRow<TModule>;
  // Words 1 to 4 follow the input type bits in word 0, and an analog-input module adds its AIType
  // at word 5 directly after them. Each module type gets its own list, because the rows hold
  // pointers to that type's members. The list is built at the first call, which happens while the
  // constants below are being initialised; kROTypes and kROOutputs must therefore stay defined
  // above those constants, or the rows would be made from lists not yet constructed.
  static const std::vector<S> rows{
      S::Integer(1, "DIPulseConst", &TModule::DIPulseConst, SKelvroVQCaptionDIPulseConst, kWord).Offering(kPulseConst),
      S::List(2, "ROType", &TModule::ROType, SKelvroVQCaptionROType, kROTypes),
      S::List(3, "ROOutput", &TModule::ROOutput, SKelvroVQCaptionROOutput, kROOutputs),
      S::Integer(4, "ROMomentaryOnTime", &TModule::ROMomentaryOnTime, SKelvroVQCaptionROOnTime, kWord)
          .Offering(kRelayOnTime)};
  return rows;
}

using VQRelayModule = TKelvroVQRelayModule;
using VQOutputModule = TKelvroVQOutputModule;
using VQInputModule = TKelvroVQInputModule;

// A relay module (11, 12).
const std::vector<TSettingRow<VQRelayModule>> kVQRelayModuleRows =
    JoinRows<VQRelayModule>({ModuleInputTypeRows<VQRelayModule>(), ModuleRelayRows<VQRelayModule>()});

// A digital-output module (21, 22) from its first word; its analog-output
// objects lie apart (kVQOutputObjectRows).
const std::vector<TSettingRow<VQOutputModule>> kVQOutputModuleRows = JoinRows<VQOutputModule>(
    {ModuleInputTypeRows<VQOutputModule>(),
     {TSettingRow<VQOutputModule>::Integer(1, "DIPulseConst", &VQOutputModule::DIPulseConst,
                                           SKelvroVQCaptionDIPulseConst, kWord)
          .Offering(kPulseConst),
      TSettingRow<VQOutputModule>::List(2, "DOType", &VQOutputModule::DOType, SKelvroVQCaptionDOType, kDOTypes),
      TSettingRow<VQOutputModule>::Integer(3, "DOPulseWidth", &VQOutputModule::DOPulseWidth,
                                           SKelvroVQCaptionDOPulseWidth, kWord)
          .Offering(kPulseWidth),
      TSettingRow<VQOutputModule>::List(4, "DO1Output", &VQOutputModule::DO1Output,
                                        ModuleCaption(SKelvroVQCaptionDOOutput, 1), kDOOutputs),
      TSettingRow<VQOutputModule>::List(5, "DO2Output", &VQOutputModule::DO2Output,
                                        ModuleCaption(SKelvroVQCaptionDOOutput, 2), kDOOutputs),
      TSettingRow<VQOutputModule>::List(6, "AOType", &VQOutputModule::AOType, SKelvroVQCaptionAOType, kAnalogTypes)}});
// The words here count from the module's first object register and not from the module's own first
// word, which is why these rows form a list of their own and are placed a second time. For module
// 21 the base is word 36, so its objects are words 36 and 37; for 22 it is 38, giving 38 and 39.
// Both placements use the module's usual prefix, so the key is "M21_AO2Object", like the module's
// other keys.
const std::vector<TSettingRow<VQOutputModule>> kVQOutputObjectRows{
    TSettingRow<VQOutputModule>::Code(0, "AO1Object", &VQOutputModule::AO1Object,
                                      ModuleCaption(SKelvroVQCaptionAOObject, 1), kWord),
    TSettingRow<VQOutputModule>::Code(1, "AO2Object", &VQOutputModule::AO2Object,
                                      ModuleCaption(SKelvroVQCaptionAOObject, 2), kWord)};

// An analog-input module (31, 32): a relay module's rows, then its analog-input type.
const std::vector<TSettingRow<VQInputModule>> kVQInputModuleRows = JoinRows<VQInputModule>(
    {ModuleInputTypeRows<VQInputModule>(), ModuleRelayRows<VQInputModule>(),
     {TSettingRow<VQInputModule>::List(5, "AIType", &VQInputModule::AIType, SKelvroVQCaptionAIType, kAnalogTypes)}});

// The modules one page writes, in file order: 11, 21 (its AO objects after
// it) and 31 in the block's first 18 words, then 12, 22 and 32.
const std::array<TSettingsTable<M>, 2> kVQModuleColumns{
    TSettingsTable<M>{
        KelvroVQModuleWord::Count,
        JoinRows<M>({PlacedRows(kVQRelayModuleRows, &M::M11, {KelvroVQModuleWord::M11, "M11_", "11"}),
                     PlacedRows(kVQOutputModuleRows, &M::M21, {KelvroVQModuleWord::M21, "M21_", "21"}),
                     PlacedRows(kVQOutputObjectRows, &M::M21, {KelvroVQModuleWord::M21AO1Object, "M21_", "21"}),
                     PlacedRows(kVQInputModuleRows, &M::M31, {KelvroVQModuleWord::M31, "M31_", "31"})})},
    TSettingsTable<M>{
        KelvroVQModuleWord::Count,
        JoinRows<M>({PlacedRows(kVQRelayModuleRows, &M::M12, {KelvroVQModuleWord::M12, "M12_", "12"}),
                     PlacedRows(kVQOutputModuleRows, &M::M22, {KelvroVQModuleWord::M22, "M22_", "22"}),
                     PlacedRows(kVQOutputObjectRows, &M::M22, {KelvroVQModuleWord::M22AO1Object, "M22_", "22"}),
                     PlacedRows(kVQInputModuleRows, &M::M32, {KelvroVQModuleWord::M32, "M32_", "32"})})}};

// One log's header and timer blocks, keys after "Log<n>_" and captions with
// the log's number for %1 (RecordTables makes the table of each log). A
// date's row writes the first two words of its point in time and the time's
// row the last two, each the shared word whole from both fields; the time
// is the text of its bytes' numbers, as a Time row's (AsClock).
const TSettingsTable<TKelvroVQDataLog> kVQDataLogHeader{
    2,
    {SVQDataLog::Integer(0, kKelvroVQDataLogRegistersName, &TKelvroVQDataLog::Registers, SKelvroVQCaptionLogRegisters, kByte).Bits(8, 8),
     SVQDataLog::Integer(0, "Sectors", &TKelvroVQDataLog::Sectors, SKelvroVQCaptionLogSectors, kByte).Bits(0, 8),
     SVQDataLog::Integer(1, "Interval", &TKelvroVQDataLog::Interval, SKelvroVQCaptionLogInterval, kWord)}};

// Word 0 is the timer, words 1 to 3 the start and 4 to 6 the end. Each point in time has two rows
// that overlap in its middle word, the one with the day and the hour: the start date covers words
// 1 and 2, the start time words 2 and 3. Every such row gets the other half of its point from the
// log it is given, so the struct must hold the final date and the final time before any of these
// rows is turned into words.
const TSettingsTable<TKelvroVQDataLog> kVQDataLogTimer{
    8,
    {SVQDataLog::List(0, "LoggingTimer", &TKelvroVQDataLog::LoggingTimer, SKelvroVQCaptionLogTimer,
                      {QStringLiteral("Disabled"), QStringLiteral("Enabled")}),
     SVQDataLog::CustomWordsNamed<QDate>(
         1, "StartDate", &TKelvroVQDataLog::StartDate, SKelvroVQCaptionLogStart, 2,
         [](const TKelvroVQDataLog &Log, const QDate &Date, const QString &Caption) {
           // Builds the whole point from the new date and the time already in the log, then keeps
           // year and month with day and hour. Taking the hour from Log.StartTime is what makes
           // word 2 complete; for the 15th at 13:45:30 it carries both 15 and 13.
           return KelvroVQLogPointWords(Caption, Date, Log.StartTime, Log.UnsetStart).mid(0, 2);
         },
         [](const TKelvroVQDataLog &, const QVector<uint16_t> &Words) { return KelvroVQLogDate(Words); }),
     SVQDataLog::CustomWordsNamed<QString>(
         2, "StartTime", &TKelvroVQDataLog::StartTime, SKelvroVQCaptionLogStart, 2,
         [](const TKelvroVQDataLog &Log, const QString &Time, const QString &Caption) {
           // The counterpart of the date row: the new time is joined to Log.StartDate, and mid(1,
           // 2) drops the year and month and keeps words 2 and 3. Word 2 comes out the same as
           // from the date row as long as both see the same log, so it does not matter which of
           // them is written last.
           return KelvroVQLogPointWords(Caption, Log.StartDate, Time, Log.UnsetStart).mid(1, 2);
         },
         [](const TKelvroVQDataLog &, const QVector<uint16_t> &Words) { return KelvroVQLogTime(Words); })
         .AsClock(TSettingKind::Time),
     SVQDataLog::CustomWordsNamed<QDate>(
         4, "EndDate", &TKelvroVQDataLog::EndDate, SKelvroVQCaptionLogEnd, 2,
         [](const TKelvroVQDataLog &Log, const QDate &Date, const QString &Caption) {
           // Works as the start date does, three words further on, and fills words 4 and 5. It
           // must be paired with EndTime and UnsetEnd; taking a start field here would put the
           // start's hour into the end.
           return KelvroVQLogPointWords(Caption, Date, Log.EndTime, Log.UnsetEnd).mid(0, 2);
         },
         [](const TKelvroVQDataLog &, const QVector<uint16_t> &Words) { return KelvroVQLogDate(Words); }),
     SVQDataLog::CustomWordsNamed<QString>(
         5, "EndTime", &TKelvroVQDataLog::EndTime, SKelvroVQCaptionLogEnd, 2,
         [](const TKelvroVQDataLog &Log, const QString &Time, const QString &Caption) {
           // Keeps words 5 and 6 of the end point. Word 5 again holds the day from Log.EndDate
           // beside the hour of the new time.
           return KelvroVQLogPointWords(Caption, Log.EndDate, Time, Log.UnsetEnd).mid(1, 2);
         },
         [](const TKelvroVQDataLog &, const QVector<uint16_t> &Words) { return KelvroVQLogTime(Words); })
         .AsClock(TSettingKind::Time)}};

} // namespace

// The tables are function-local statics, built once at the first call, and the language keeps
// concurrent first calls from building them twice. The returned reference stays valid until the
// program ends, so callers may keep it. Building reads this file's constants, such as
// kVQModuleColumns, so the first call has to come after they are initialised and not from another
// file's start-up code.
const TKelvroVQTables &KelvroVQTables() {
  namespace GW = KelvroVQGeneralWord;
  namespace AW = KelvroVQAlarmWord;
  using R = TKelvroVQAlarmRule;
  using SR = TSettingRow<R>;
  // A row's range is what it accepts; OfferingValues only proposes, so a baud rate outside the
  // list still passes while an address outside 1 to 247 does not. A password of 42 shows as
  // "0042", and a typed one is held to 0 to 9999 though the word can hold more. PT1 spans two
  // registers from PT1High: 11000.0 V is 110000 tenths, which is 1 in the high word and 44464 in
  // the low one. The demand method counts from 1, so "Sliding Window" is 1 and "Thermal" is 2.
  static const TSettingsTable<G> general{
      GW::Count,
      {SG::Integer(GW::Password, "Password", &G::Password, SKelvroVQCaptionPassword, kWord)
           .ZeroPadded(4)
           .Digits()
           .TypedWithin({0, 9999}, &G::PasswordRead),
       SG::Integer(GW::Address, "Address", &G::Address, SKelvroVQCaptionAddress, {1, 247}),
       SG::Integer(GW::Baudrate, "Baudrate", &G::Baudrate, SKelvroVQCaptionBaudRate, kWord)
           .OfferingValues({1200, 2400, 4800, 9600, 19200, 38400}),
       SG::List(GW::VoltageWiring, "VoltageWiring", &G::VoltageWiring, SKelvroVQCaptionVoltageWiring,
                {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL"), QStringLiteral("3LL")}),
       SG::List(GW::CurrentWiring, "CurrentWiring", &G::CurrentWiring, SKelvroVQCaptionCurrentWiring,
                {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")}),
       SG::Scaled(GW::PT1High, "PT1", &G::PT1, SKelvroVQCaptionPT1, 10, kPT1, 1).DWord(),
       SG::Scaled(GW::PT2, "PT2", &G::PT2, SKelvroVQCaptionPT2, 10, kPT2, 1),
       SG::Integer(GW::CT1, "CT1", &G::CT1, SKelvroVQCaptionCT1, kWord),
       SG::Integer(GW::CT2, "CT2", &G::CT2, SKelvroVQCaptionCT2, kWord).OfferingValues({1, 5}),
       SG::Integer(GW::DOPulseConstP, "DOPulseConstP", &G::DOPulseConstP, SKelvroVQCaptionPulseConstP, kWord),
       SG::Integer(GW::DOPulseConstQ, "DOPulseConstQ", &G::DOPulseConstQ, SKelvroVQCaptionPulseConstQ, kWord),
       SG::Integer(GW::BacklightTime, "BacklightTime", &G::BacklightTime, SKelvroVQCaptionBacklight, kWord),
       SG::Integer(GW::DemandPeriod, "DemandPeriod", &G::DemandPeriod, SKelvroVQCaptionDemandPeriod, kWord),
       SG::List(GW::DemandCalculationMethod, "DemandCalculationMethod", &G::DemandCalculationMethod,
                SKelvroVQCaptionDemandMethod, {QStringLiteral("Sliding Window"), QStringLiteral("Thermal")})
           .ItemsFrom(1),
       SG::List(GW::IaDirection, "IaDirection", &G::IaDirection, SKelvroVQCaptionIaDirection, kDirections),
       SG::List(GW::IbDirection, "IbDirection", &G::IbDirection, SKelvroVQCaptionIbDirection, kDirections),
       SG::List(GW::IcDirection, "IcDirection", &G::IcDirection, SKelvroVQCaptionIcDirection, kDirections),
       SG::List(GW::VARPFConvention, "VARPFConvention", &G::VARPFConvention, SKelvroVQCaptionVarPfConvention,
                {QStringLiteral("IEC"), QStringLiteral("IEEE")}),
       SG::List(GW::EnergyMode, "EnergyMode", &G::EnergyMode, SKelvroVQCaptionEnergyMode,
                {QStringLiteral("Fundamental"), QStringLiteral("Fundamental + Harmonics")}),
       SG::List(GW::PowerQCalculationMethod, "PowerQCalculationMethod", &G::PowerQCalculationMethod,
                SKelvroVQCaptionVarMethod, {QStringLiteral("Method 1"), QStringLiteral("Method 2")}),
       SG::List(GW::EnergyReadingType, "EnergyReadingType", &G::EnergyReadingType, SKelvroVQCaptionEnergyReading,
                {QStringLiteral("Primary"), QStringLiteral("Secondary")}),
       SG::List(GW::ModuleSOEEnabled, "ModuleSOEEnabled", &G::ModuleSOEEnabled, SKelvroVQCaptionModuleSOE,
                {QStringLiteral("None"), QStringLiteral("11"), QStringLiteral("21"), QStringLiteral("31"),
                 QStringLiteral("12"), QStringLiteral("22"), QStringLiteral("32")})}};
  // A separate object because it is used twice, alone and in front of the general block. Joined
  // there it takes word 0 and moves each general row up by its own length of one word, which makes
  // 30 words from 0x0FFF and leaves the password, for one, at the same register as in the block
  // read from 0x1000.
  static const TSettingsTable<G> parity1{1, {SG::List(0, "Parity1", &G::Parity1, SKelvroVQCaptionParity1, kParities)}};
  // The initialisers must follow the order of the members in TKelvroVQTables, as C++ demands of
  // designated ones. ModulePages has to keep the order KelvroVQModulePageSettings computes: x1
  // without and with analog types, then x2 likewise. Where bit settings share a word with bits
  // that have no row, the HeldBits row stands before them, so that the word as read is laid down
  // first and each setting then replaces only its own bits. "Any Change" for DI113 is 3 in bits 4
  // and 5, which contributes 48 to word 0.
  static const TKelvroVQTables tables{
      .General = general,
      .GeneralFrom0FFF = ConsecutiveTables<G>({parity1, general}),
      .Parity1 = parity1,
      .Parity2 = {1, {SG::List(0, "Parity2", &G::Parity2, SKelvroVQCaptionParity2, kParities)}},
      .Baudrate2 = {
          1, {SG::Integer(0, "Baudrate2", &G::Baudrate2, SKelvroVQCaptionBaudRate2, kWord)
                  .OfferingValues({4800, 9600, 19200, 38400})}},
      .RTReadingFlag = {
          1, {SG::List(0, "RTReadingFlag", &G::RTReadingFlag, SKelvroVQCaptionRTReading,
                       {QStringLiteral("Secondary"), QStringLiteral("Primary")})}},
      .Modules = {KelvroVQModuleWord::Count, JoinRows<M>({kVQModuleColumns[0].Rows, kVQModuleColumns[1].Rows})},
      .ModulePages = {TableWithoutKeys(kVQModuleColumns[0], {QStringLiteral("M21_AOType"), QStringLiteral("M31_AIType")}),
                      kVQModuleColumns[0],
                      TableWithoutKeys(kVQModuleColumns[1], {QStringLiteral("M22_AOType"), QStringLiteral("M32_AIType")}),
                      kVQModuleColumns[1]},
      // A rule's rows at rule 1's place (ArrayRows puts rule n at its own):
      // its enable and DO bits, bit 0 of the words the rules share, then its
      // item, operator, delay and relay in its own five words.
      .Alarm = {
          AW::Count,
          JoinRows<AL>(
              {{SA::Flag(AW::Enabled, "AlarmEnabled", &AL::AlarmEnabled, SKelvroVQCaptionAlarmEnabled),
                SA::Flag(AW::BacklightFlicker, "BacklightFlickerEnabled", &AL::BacklightFlickerEnabled,
                         SKelvroVQCaptionBacklightFlicker)},
               ArrayRows<AL, R>({SR::Flag(AW::RuleBits, "Enabled", &R::Enabled, SKelvroVQCaptionAlarmRule).Bits(0),
                                 SR::List(AW::Rule(0), "Items", &R::Items, SKelvroVQCaptionAlarmItem,
                                          KelvroVQ::AlarmItemTexts()),
                                 SR::List(AW::Rule(0) + 1, "Operator", &R::Operator, SKelvroVQCaptionAlarmOperator, kOperators)
                                     .ItemsFrom(1),
                                 SR::Integer(AW::Rule(0) + 3, "Delay", &R::Delay, SKelvroVQCaptionAlarmDelay, kAlarmDelay)
                                     .Per(kAlarmDelayUnitMs)
                                     .Offering({0, 30000}),
                                 SR::Flag(AW::DO1Bits, "ToDO1", &R::ToDO1, SKelvroVQCaptionAlarmRule).Bits(0),
                                 SR::Flag(AW::DO1Bits + 1, "ToDO2", &R::ToDO2, SKelvroVQCaptionAlarmRule).Bits(0),
                                 SR::Flag(AW::DO1Bits + 2, "ToDO3", &R::ToDO3, SKelvroVQCaptionAlarmRule).Bits(0),
                                 SR::Flag(AW::DO1Bits + 3, "ToDO4", &R::ToDO4, SKelvroVQCaptionAlarmRule).Bits(0),
                                 SR::List(AW::Rule(0) + 4, "ToRO", &R::ToRO, SKelvroVQCaptionAlarmRelay, kRelays)},
                                &AL::Rules, {.Words = AW::Rule(1) - AW::Rule(0), .Bits = 1, .KeyPrefix = "AlarmRule%1"}),
               {SA::HeldBits(AW::AndBits, &AL::RuleAndWord)},
               RecordRows<AL>(kKelvroVQAlarmRulePairs, [](int k) -> std::vector<SA> {
                 // One flag joins two neighbouring rules, so k counts pairs and not rules: k = 0
                 // is "AlarmRule1And2" in bit 0, k = 2 is "AlarmRule5And6" in bit 2. The chained
                 // arg calls fill %1 and then %2, which works because the first number brings no
                 // new marker into the text. The HeldBits row for the same word is joined in ahead
                 // of these flags and must stay there, or laying down the word as read would undo
                 // them.
                 return {SA::Flag(AW::AndBits, QStringLiteral("AlarmRule%1And%2").arg(2 * k + 1).arg(2 * k + 2),
                                  ElementField(&AL::RuleAnd, size_t(k)), SKelvroVQCaptionAlarmAnd.arg(2 * k + 1).arg(2 * k + 2))
                             .Bits(k)};
               })})},
      .Waveform = {
          13,
          // Two bits per DI input from bit 0: the inputs of module 11 in word 0, 21 in word 1, 31 in word 2,
          // each word held first so that its bits past the inputs go back as read.
          {
           SWF::HeldBits(0, ElementField(&WF::DIWaveWords, 0)),
           SWF::List(0, "DI111Wave", ElementField(&WF::DIWave, 0), SKelvroVQCaptionDIWave.arg(111), kWaveTriggers)
               .Bits(0, 2),
           SWF::List(0, "DI112Wave", ElementField(&WF::DIWave, 1), SKelvroVQCaptionDIWave.arg(112), kWaveTriggers)
               .Bits(2, 2),
           SWF::List(0, "DI113Wave", ElementField(&WF::DIWave, 2), SKelvroVQCaptionDIWave.arg(113), kWaveTriggers)
               .Bits(4, 2),
           SWF::List(0, "DI114Wave", ElementField(&WF::DIWave, 3), SKelvroVQCaptionDIWave.arg(114), kWaveTriggers)
               .Bits(6, 2),
           SWF::List(0, "DI115Wave", ElementField(&WF::DIWave, 4), SKelvroVQCaptionDIWave.arg(115), kWaveTriggers)
               .Bits(8, 2),
           SWF::List(0, "DI116Wave", ElementField(&WF::DIWave, 5), SKelvroVQCaptionDIWave.arg(116), kWaveTriggers)
               .Bits(10, 2),
           SWF::HeldBits(1, ElementField(&WF::DIWaveWords, 1)),
           SWF::List(1, "DI211Wave", ElementField(&WF::DIWave, 6), SKelvroVQCaptionDIWave.arg(211), kWaveTriggers)
               .Bits(0, 2),
           SWF::List(1, "DI212Wave", ElementField(&WF::DIWave, 7), SKelvroVQCaptionDIWave.arg(212), kWaveTriggers)
               .Bits(2, 2),
           SWF::List(1, "DI213Wave", ElementField(&WF::DIWave, 8), SKelvroVQCaptionDIWave.arg(213), kWaveTriggers)
               .Bits(4, 2),
           SWF::List(1, "DI214Wave", ElementField(&WF::DIWave, 9), SKelvroVQCaptionDIWave.arg(214), kWaveTriggers)
               .Bits(6, 2),
           SWF::HeldBits(2, ElementField(&WF::DIWaveWords, 2)),
           SWF::List(2, "DI311Wave", ElementField(&WF::DIWave, 10), SKelvroVQCaptionDIWave.arg(311), kWaveTriggers)
               .Bits(0, 2),
           SWF::List(2, "DI312Wave", ElementField(&WF::DIWave, 11), SKelvroVQCaptionDIWave.arg(312), kWaveTriggers)
               .Bits(2, 2),
           SWF::List(2, "DI313Wave", ElementField(&WF::DIWave, 12), SKelvroVQCaptionDIWave.arg(313), kWaveTriggers)
               .Bits(4, 2),
           SWF::List(2, "DI314Wave", ElementField(&WF::DIWave, 13), SKelvroVQCaptionDIWave.arg(314), kWaveTriggers)
               .Bits(6, 2),
           SWF::Integer(3, "RatedUWave", &WF::RatedUWave, SKelvroVQCaptionRatedU, kWord),
           SWF::Flag(4, "VSagEnabled", &WF::VSagEnabled, SKelvroVQCaptionVSag),
           SWF::Integer(5, "VSagLevel", &WF::VSagLevel, SKelvroVQCaptionVSagLevel, kWord),
           SWF::Integer(6, "VSagHalfcycle", &WF::VSagHalfcycle, SKelvroVQCaptionVSagHalfcycle, kWord),
           SWF::Flag(7, "VSwellEnabled", &WF::VSwellEnabled, SKelvroVQCaptionVSwell),
           SWF::Integer(8, "VSwellValue", &WF::VSwellValue, SKelvroVQCaptionVSwellValue, kWord),
           // Word 9, which no setting names, goes back whole as read.
           SWF::HeldBits(9, &WF::UnnamedWord),
           SWF::Custom(
               10, "RatedIWave", &WF::RatedIWave, SKelvroVQCaptionRatedI,
               [](const WF &, const QString &Text) { return KelvroVQRatedIWord(Text); },
               [](const WF &, uint16_t Raw) { return KelvroVQRatedIText(Raw); })
               .CheckedAlone(),
           SWF::Flag(11, "OverCurrentEnabled", &WF::OverCurrentEnabled, SKelvroVQCaptionOverCurrent),
           SWF::Integer(12, "OverCurrentValue", &WF::OverCurrentValue, SKelvroVQCaptionOverCurrentValue, kWord)}},
      .NetModule = {
          13,
          {SNM::Flag(0, "MNet_AutoIP", &NM::MNet_AutoIP, SKelvroVQCaptionAutoIP),
           ValueRuleRow<NM>(1, "MNet_IPAddr", &NM::MNet_IPAddr, SKelvroVQCaptionIPAddr, 2, KelvroVQAddressWords,
                            KelvroVQAddressText),
           ValueRuleRow<NM>(3, "MNet_SubnetMask", &NM::MNet_SubnetMask, SKelvroVQCaptionSubnetMask, 2, KelvroVQAddressWords,
                            KelvroVQAddressText),
           ValueRuleRow<NM>(5, "MNet_Gateway", &NM::MNet_Gateway, SKelvroVQCaptionGateway, 2, KelvroVQAddressWords,
                            KelvroVQAddressText),
           ValueRuleRow<NM>(7, "MNet_DNS1", &NM::MNet_DNS1, SKelvroVQCaptionDNS1, 2, KelvroVQAddressWords,
                            KelvroVQAddressText),
           ValueRuleRow<NM>(9, "MNet_DNS2", &NM::MNet_DNS2, SKelvroVQCaptionDNS2, 2, KelvroVQAddressWords,
                            KelvroVQAddressText),
           SNM::Integer(11, "MNet_ModbusPort", &NM::MNet_ModbusPort, SKelvroVQCaptionModbusPort, kWord),
           SNM::Integer(12, "MNet_WebPort", &NM::MNet_WebPort, SKelvroVQCaptionWebPort, kWord)}},
      .NetDevice = {
          15,
          {NetText(0, "MNet2_DeviceDescription", &N2::MNet2_DeviceDescription, &N2::MNet2_DeviceDescriptionRead,
                   SKelvroVQCaptionDeviceDescription, 15)}},
      .NetPassword = {
          7,
          {SN2::List(0, "MNet2_Language", &N2::MNet2_Language, SKelvroVQCaptionLanguage,
                     {QStringLiteral("English"), QStringLiteral("Chinese (Simplified)")}),
           NetText(1, "MNet2_Password", &N2::MNet2_Password, &N2::MNet2_PasswordRead, SKelvroVQCaptionNetPassword, 6)}},
      .NetMail = {
          75,
          {NetText(0, "MNet2_MailFrom", &N2::MNet2_MailFrom, &N2::MNet2_MailFromRead, SKelvroVQCaptionMailFrom, 15),
           NetText(15, "MNet2_MailTo1", &N2::MNet2_MailTo1, &N2::MNet2_MailTo1Read, SKelvroVQCaptionMailTo.arg(1), 20),
           NetText(35, "MNet2_MailTo2", &N2::MNet2_MailTo2, &N2::MNet2_MailTo2Read, SKelvroVQCaptionMailTo.arg(2), 20),
           NetText(55, "MNet2_MailTo3", &N2::MNet2_MailTo3, &N2::MNet2_MailTo3Read, SKelvroVQCaptionMailTo.arg(3), 20)}},
      .NetServer = {
          63,
          {NetText(0, "MNet2_MailSubject", &N2::MNet2_MailSubject, &N2::MNet2_MailSubjectRead, SKelvroVQCaptionMailSubject,
                   15),
           SN2::Integer(61, "MNet2_MailInterval", &N2::MNet2_MailInterval, SKelvroVQCaptionMailInterval, kWord),
           NetText(15, "MNet2_MailServer", &N2::MNet2_MailServer, &N2::MNet2_MailServerRead, SKelvroVQCaptionMailServer, 20),
           NetText(35, "MNet2_SMTPUserName", &N2::MNet2_SMTPUserName, &N2::MNet2_SMTPUserNameRead,
                   SKelvroVQCaptionSMTPUserName, 20),
           NetText(55, "MNet2_SMTPUserPassword", &N2::MNet2_SMTPUserPassword, &N2::MNet2_SMTPUserPasswordRead,
                   SKelvroVQCaptionSMTPUserPassword, 6),
           SN2::HeldBits(kMailContentWord, &N2::MailContentWord),
           SN2::Flag(kMailContentWord, "MNet2_Mail_RealTimeMetering", &N2::MNet2_Mail_RealTimeMetering,
                     QStringLiteral("Meter Parameter"))
               .Bits(15),
           SN2::Flag(kMailContentWord, "MNet2_Mail_Energy", &N2::MNet2_Mail_Energy, QStringLiteral("Energy")).Bits(14),
           SN2::Flag(kMailContentWord, "MNet2_Mail_Harmonics", &N2::MNet2_Mail_Harmonics, QStringLiteral("Harmonics"))
               .Bits(13),
           SN2::Flag(kMailContentWord, "MNet2_Mail_Sequence", &N2::MNet2_Mail_Sequence, QStringLiteral("Sequence"))
               .Bits(12),
           SN2::Flag(kMailContentWord, "MNet2_Mail_MaxandMin", &N2::MNet2_Mail_MaxandMin, QStringLiteral("Max and Min"))
               .Bits(11),
           SN2::Flag(kMailContentWord, "MNet2_Mail_AlarmRecord", &N2::MNet2_Mail_AlarmRecord,
                     QStringLiteral("Alarm Record"))
               .Bits(10),
           SN2::Flag(kMailContentWord, "MNet2_Mail_SOERecord", &N2::MNet2_Mail_SOERecord, QStringLiteral("SOE Record"))
               .Bits(9),
           SN2::Flag(kMailContentWord, "MNet2_Mail_TOUCurrMonth", &N2::MNet2_Mail_TOUCurrMonth,
                     QStringLiteral("TOU Current Month"))
               .Bits(8),
           SN2::Flag(kMailContentWord, "MNet2_Mail_AlarmEvent", &N2::MNet2_Mail_AlarmEvent, QStringLiteral("Alarm Event"))
               .Bits(2),
           SN2::Flag(kMailContentWord, "MNet2_Mail_SOEEvent", &N2::MNet2_Mail_SOEEvent, QStringLiteral("SOE Event"))
               .Bits(1),
           SN2::Flag(kMailContentWord, "MNet2_Mail_TOUBillEvent", &N2::MNet2_Mail_TOUBillEvent,
                     QStringLiteral("TOU Billing Event"))
               .Bits(0)}},
      .DataLogHeaders = RecordTables<TKelvroVQDataLog, kKelvroVQDataLogs>(
          kVQDataLogHeader, {.KeyPrefix = QString::fromLatin1(kKelvroVQDataLogKeyPattern)}),
      .DataLogTimers = RecordTables<TKelvroVQDataLog, kKelvroVQDataLogs>(
          kVQDataLogTimer, {.KeyPrefix = QString::fromLatin1(kKelvroVQDataLogKeyPattern)})};
  return tables;
}

// Log counts from 0 and the key from 1, so Log 2 with "Registers" gives "Log3_Registers". The
// number is not checked here; the caller keeps it within the logs that exist.
QString KelvroVQDataLogKey(int Log, const char *Name) {
  // The prefix comes from the same pattern that RecordTables receives for the header and timer
  // tables. Building it from another text would produce keys that no longer match those of the
  // rows.
  return PlacedRecordText(QString::fromLatin1(kKelvroVQDataLogKeyPattern), QString::number(Log + 1)) +
         QString::fromLatin1(Name);
}

// Hands out a reference into the shared tables, so nothing is copied and the result outlives the
// caller.
const TSettingsTable<M> &KelvroVQModulePageSettings(int Column, bool AnalogTypes) {
  // Each column has two neighbouring entries, the one with analog types second: column 1 gives 2
  // without them and 3 with them. A column other than 0 or 1 falls outside the four entries, a
  // negative one by turning into a huge size_t, and at() then throws std::out_of_range instead of
  // returning a wrong page.
  return KelvroVQTables().ModulePages.at(size_t(2 * Column + (AnalogTypes ? 1 : 0)));
}
