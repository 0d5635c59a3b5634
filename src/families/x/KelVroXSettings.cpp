/*
 * Ties each register word of the settings blocks, or a few bits of one, to a field of the settings
 * record, with its key, caption and value rule. The tables are built once and picked by their
 * place in TKelVroXTable, and the same rows serve reading and writing. Rows whose text hangs on
 * the ratios or on another field get the whole record and call the record's value rules. Some word
 * places are also held in constants which those rules use, so a row and its constant must move
 * together. The functions after the tables convert the demand block, whose method word may name no
 * list item, and work out the ratios a write of the general block brings.
 */
#include "families/x/KelVroXSettings.h"

#include "families/common/MeterWiring.h"
#include "families/x/KelVroXScaling.h"

#include <limits>

namespace {

using R = TKelVroXSettingsRecord;
using XRow = TSettingRow<R>;
using SSector = TSettingRow<TKelVroXSector>;
using SSeason = TSettingRow<TKelVroXSeason>;
using SRule = TSettingRow<TKelVroXAlarmRule>;

// The pulse width's range ends at 65535 x 20 + 19 = 1310719 ms, the last value with no more than
// 65535 whole steps of 20 ms; 1310720 would need step 65536, which a word cannot hold.
constexpr int kPulseWidthUnitMs = 20;
// The delay's range ends at 65535 x 10 = 655350 ms with no remainder added, because the delay is
// rounded: 655356 ms would become 65536, one more than a word holds. Within the range 25 ms gives
// 2 and 35 ms gives 4.
constexpr int kAlarmDelayUnitMs = 10;
// Goes to the day rows through Offering only. The range those rows are built with stays kWord, so
// the two limits are separate and changing this one leaves the row's own range alone.
constexpr TSettingRange kDay{1, 31};

// An item's place gives its register code. The month rows count with ItemsFrom(1), so "Jan" is 1
// and "Dec" is 12; without it each month would be sent one too low.
const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// DO1 and DO2 share this list, and the place is the code: "None" is 0, "Eq_exp" is 4. Reordering
// it would change what a stored register means for both outputs.
const QStringList kEnergyOutputs{"None", "Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp"};
const QStringList kRelayModes{"Latch", "Momentary"};
// Shared by the energy freeze, the TOU reset and the reset and freeze of the voltage eligibility.
// The monthly billing row has a list of its own, as its item 0 is the end of the month.
const QStringList kAtOnceOrAssign{"At Once", "Assign"};
const QStringList kDirections{"Positive", "Negative"};

// An eligibility limit in primary volts (EligibilityLimitWord), at the ratios it is sent with.
XRow EligibilityLimit(int Word, const char *Key, QString R::*Field, const char *Caption) {
  // Word serves twice: as the register's place in the block and as the index into the record's
  // held limits. That works because the six limits are words 0 to 5 of their block; a limit moved
  // elsewhere would be compared with the wrong held word. The record is passed along so that a
  // text left unchanged gives back the register as read.
  return XRow::Setpoint(
      Word, Key, Field, Caption,
      [Word, Caption](const R &r, const QString &Text, const TMeterRatios &At) { return EligibilityLimitWord(r, Word, Caption, Text, At); },
      [](const R &, uint16_t Raw, const TMeterRatios &At) { return QuantitySetpointText(TQuantityKind::Voltage, Raw, At); });
}

} // namespace

// The function's statics are set up on the first call, in the order written, because the season
// table takes in the sector rows and the blocks take in the seasons and rule rows. The position in
// the array must match TKelVroXTable, since KelVroXTable indexes by it: two entries swapped would
// still compile and then map their fields to the other block's registers.
const std::array<TKelVroXSettingsTable, XTables> &KelVroXSettingsTables() {
  // A sector's words at sector 1's place in its season's block; %1 the sector ("TOUSeason1Sector1").
  static const std::vector<SSector> sector{
      SSector::Flag(11, "Enabled", &TKelVroXSector::Enabled, "%1 Enabled"),
      SSector::Time(12, "FromTime", &TKelVroXSector::FromTime, "%1 From Time"),
      SSector::Time(15, "ToTime", &TKelVroXSector::ToTime, "%1 To Time"),
      SSector::List(18, "Tariff", &TKelVroXSector::Tariff, "%1 Tariff", {"Sharp", "Peak", "Valley", "Normal"})};
  // The season's own rows take words 0 to 10, each time being three words. The remaining 64 of the
  // 75 words have room for eight sectors of 8 words, the first at word 11. The sector rows give
  // sector 1's places and NestedArrayRows moves them on by 8 a sector, so sector 2's tariff is
  // word 18 + 8 = 26 and sector 8's is word 74.
  static const TSettingsTable<TKelVroXSeason> season{
      75, JoinRows<TKelVroXSeason>(
              {{SSeason::Flag(0, "Enabled", &TKelVroXSeason::Enabled, "%1 Enabled"),
                SSeason::List(1, "FromMonth", &TKelVroXSeason::FromMonth, "%1 From Month", kMonths).ItemsFrom(1),
                SSeason::Integer(2, "FromDay", &TKelVroXSeason::FromDay, "%1 From Day", kWord).Offering(kDay),
                SSeason::Time(3, "FromTime", &TKelVroXSeason::FromTime, "%1 From Time"),
                SSeason::List(6, "ToMonth", &TKelVroXSeason::ToMonth, "%1 To Month", kMonths).ItemsFrom(1),
                SSeason::Integer(7, "ToDay", &TKelVroXSeason::ToDay, "%1 To Day", kWord).Offering(kDay),
                SSeason::Time(8, "ToTime", &TKelVroXSeason::ToTime, "%1 To Time")},
               NestedArrayRows(sector, &TKelVroXSeason::Sectors,
                               {.Words = 8, .KeyPrefix = "Sector%1", .Name = "Sector%1"})})};
  // One table for each element of Seasons, all from the one layout above, with word numbers that
  // start at 0 in each season's block. The blocks below take elements 0 to 3, so the record must
  // hold at least four seasons.
  static const auto seasons = RecordTables(season, &R::Seasons, {.KeyPrefix = "TOUSeason%1", .Name = "TOUSeason%1"});
  // A rule's flags, bit 0 of the control block's masks for rule 1.
  static const std::vector<SRule> ruleFlags{
      SRule::Flag(2, "Enabled", &TKelVroXAlarmRule::Enabled, "AlarmRule%1Enabled").Bits(0),
      SRule::Flag(3, "ToDO1", &TKelVroXAlarmRule::ToDO1, "AlarmRule%1ToDO1").Bits(0),
      SRule::Flag(4, "ToDO2", &TKelVroXAlarmRule::ToDO2, "AlarmRule%1ToDO2").Bits(0),
      SRule::Flag(5, "ToRO1", &TKelVroXAlarmRule::ToRO1, "AlarmRule%1ToRO1").Bits(0),
      SRule::Flag(6, "ToRO2", &TKelVroXAlarmRule::ToRO2, "AlarmRule%1ToRO2").Bits(0)};
  // A rule's words in the rule block at rule 1's place; its setpoint (word
  // 2) follows its item and the ratios, a row over the record per rule.
  static const std::vector<SRule> rule{
      SRule::List(0, "Items", &TKelVroXAlarmRule::Items, "Alarm #%1 Alarm Channel", KelVroX::AlarmItemTexts()),
      SRule::List(1, "Operator", &TKelVroXAlarmRule::Operator, "Alarm #%1 Setting", {">", "=", "<"}).ItemsFrom(1),
      // The delay in milliseconds over a register of tens of milliseconds, halves to even.
      SRule::Integer(3, "Delay", &TKelVroXAlarmRule::Delay, "Alarm #%1 Delay (ms)",
                     {0, kWord.Max * kAlarmDelayUnitMs})
          .Per(kAlarmDelayUnitMs)
          .Offering({0, 30000}),
      SRule::Flag(4, "CaptureWaveform", &TKelVroXAlarmRule::CaptureWaveform, "Alarm #%1 Waveform")};
  // Row words count from the start of their own block, and some blocks overlap. The general
  // block's 19 words from 0x1000 reach 0x1012, past the output block's start at 0x1009, so the
  // backlight time at general word 18 is also output word 9. Likewise RO Type, output word 21, is
  // 0x101E, word 1 of the alarm control block. Such a register has its row in one of the two
  // blocks only; a second row would give it two sources.
  static const std::array<TKelVroXSettingsTable, XTables> blocks{
      // The meters' passwords are four digits, which the Change Password
      // dialog keeps to; one the meter holds goes back as it was.
      TKelVroXSettingsTable{
          19,
          {XRow::Integer(0, "Password", &R::Password, "Password", kWord)
               .ZeroPadded(4)
               .Digits()
               .TypedWithin({0, 9999}, &R::PasswordRead),
           XRow::Integer(1, "Address", &R::Address, "Address", {1, 247}),
           XRow::Integer(2, "Baudrate", &R::Baudrate, "Baud Rate", kWord)
               .OfferingValues({600, 1200, 2400, 4800, 9600, 19200, 38400}),
           XRow::List(3, "VoltageWiring", &R::VoltageWiring, "Voltage Wiring", {"3LN", "2LN", "2LL"}),
           XRow::List(4, "CurrentWiring", &R::CurrentWiring, "Current Wiring", {"3CT", "1CT", "2CT"}),
           XRow::Scaled(5, "PT1", &R::PT1, "PT1 (V)", 10, {0, std::numeric_limits<uint32_t>::max() / 10.0}, 1)
               .DWord()
               .Offering({50, 500000}),
           XRow::Scaled(7, "PT2", &R::PT2, "PT2 (V)", 10, {0, kWord.Max / 10}, 1).Offering({50, 400}),
           XRow::Integer(8, "CT1", &R::CT1, "CT1 (A)", kWord),
           XRow::Integer(18, "BacklightTime", &R::BacklightTime, "Backlight Time (min)", kWord).Offering({0, 120})}},
      TKelVroXSettingsTable{
          22,
          {XRow::List(0, "DOType", &R::DOType, "DO Type", {"Energy Pulse", "Alarm"}),
           XRow::List(1, "DO1Output", &R::DO1Output, "DO1 Output", kEnergyOutputs),
           XRow::List(2, "DO2Output", &R::DO2Output, "DO2 Output", kEnergyOutputs),
           XRow::Integer(3, "DOPulseWidth", &R::DOPulseWidth, "Pulse Width (ms)",
                         {0, kWord.Max * kPulseWidthUnitMs + (kPulseWidthUnitMs - 1)})
               .Per(kPulseWidthUnitMs, true)
               .Offering({20, 1000}),
           XRow::Integer(4, "DOPulseConst", &R::DOPulseConst, "Pulse Constant", kWord).Offering({1, 6000}),
           XRow::List(5, "RO1Output", &R::RO1Output, "RO1 Output", kRelayModes),
           XRow::Integer(6, "RO1MomentaryOnTime", &R::RO1MomentaryOnTime, "RO1 On Time (ms)", kWord).Offering({50, 3000}),
           XRow::List(7, "RO2Output", &R::RO2Output, "RO2 Output", kRelayModes),
           XRow::Integer(8, "RO2MomentaryOnTime", &R::RO2MomentaryOnTime, "RO2 On Time (ms)", kWord).Offering({50, 3000}),
           XRow::List(21, "ROType", &R::ROType, "RO Type", {"Relay Control", "Alarm"})}},
      TKelVroXSettingsTable{
          7,
          {XRow::Integer(0, "DemandPeriod", &R::DemandPeriod, "Averaging Interval Window", kWord).Offering({1, 60}),
           // The method's register holds 1, 2, 4, 8 or 16; a word of another single bit is a
           // code past the list, which the page shows as no item and sends back as it came.
           XRow::List(5, "DemandCalculationMethod", &R::DemandCalculationMethod, "Demand Calculation Method",
                      {"Sliding Window Demand", "Fixed Window Demand", "Rolling Window Demand", "Thermal Demand"})
               .AsOneBitMask(),
           XRow::Integer(6, "DemandSubperiod", &R::DemandSubperiod, "Sub-Intervals", kWord).Offering({1, 60})}},
      TKelVroXSettingsTable{
          1, {XRow::List(0, "MaxMinStatisticMode", &R::MaxMinStatisticMode, "Max/Min Statistic Mode", {"Monthly", "Daily"})}},
      TKelVroXSettingsTable{3,
                            {XRow::List(0, "IaDirection", &R::IaDirection, "I A Direction", kDirections),
                             XRow::List(1, "IbDirection", &R::IbDirection, "I B Direction", kDirections),
                             XRow::List(2, "IcDirection", &R::IcDirection, "I C Direction", kDirections)}},
      // The rules' masks and the AND word: a rule's flag is bit k - 1 of each mask for rule k.
      // The AND word's bits 8 to 15, which no pair owns, go back as read.
      TKelVroXSettingsTable{
          8, InWordOrder(JoinRows<R>(
                 {{XRow::Flag(0, "AlarmEnabled", &R::AlarmEnabled, "Enable Alarm"),
                   XRow::HeldBits(7, &R::HeldAlarmRuleAndWord)},
                  ArrayRows(ruleFlags, &R::AlarmRules, {.Bits = 1, .KeyPrefix = "AlarmRule%1"}),
                  RecordRows<R>(8, [](int n) -> std::vector<XRow> {
                    // Pair n joins rules 2n + 1 and 2n + 2: n = 0 gives "AlarmRule1And2" and n = 7
                    // gives "AlarmRule15And16". The text is both key and caption, so rewording it
                    // for the page would also change the key.
                    const QString key = QStringLiteral("AlarmRule%1And%2").arg(2 * n + 1).arg(2 * n + 2);
                    // Pair n owns bit n of word 7, so the eight pairs fill bits 0 to 7 and the
                    // held bits above cover the rest of the same word. As that row is listed ahead
                    // of the flags of words 2 to 6, InWordOrder sorts the joined rows.
                    return {XRow::Flag(7, key, ElementField(&R::AlarmRuleAnd, size_t(n)), key).Bits(n)};
                  })}))},
      // Two bits an input; bits 8 to 15, which no input owns, go back as read.
      TKelVroXSettingsTable{
          1, JoinRows<R>(
                 {{XRow::HeldBits(0, &R::HeldDITriggerWord)},
                  ElementRows(XRow::List(0, "TriggerWaveformCapture", ElementField(&R::DITriggerWaveformCapture, 0),
                                         "DI %1", {"Disabled", "From OFF to ON", "From ON to OFF", "Any Change"})
                                  .Bits(0, 2),
                              &R::DITriggerWaveformCapture, {.Bits = 2, .KeyPrefix = "DI%1"})})},
      TKelVroXSettingsTable{
          2, {XRow::Integer(0, "TrendRecordTimeInterval", &R::TrendRecordTimeInterval, "Trend Record Interval (min)", kWord)
                  .Offering({1, 60})}},
      TKelVroXSettingsTable{
          20,
          {XRow::Flag(0, "EnabledTOU", &R::EnabledTOU, "Enable TOU"),
           XRow::List(3, "TOUMonthlyBalanceMode", &R::TOUMonthlyBalanceMode, "Monthly Billing", {"End of Month", "Assign"}),
           XRow::Integer(4, "TOUMonthlyBalanceAssignedDay", &R::TOUMonthlyBalanceAssignedDay, "Billing Day", kWord)
               .Offering(kDay),
           XRow::Time(5, "TOUMonthlyBalanceAssignedTime", &R::TOUMonthlyBalanceAssignedTime, "Billing Time"),
           XRow::List(8, "EnergyFreezeMode", &R::EnergyFreezeMode, "Energy Freeze", kAtOnceOrAssign),
           XRow::Time(10, "EnergyFreezeAssignedTime", &R::EnergyFreezeAssignedTime, "Freeze Time"),
           XRow::List(13, "TOUClearMode", &R::TOUClearMode, "TOU Reset", kAtOnceOrAssign),
           XRow::List(15, "TOUClearAssignedMonth", &R::TOUClearAssignedMonth, "Reset Month", kMonths).ItemsFrom(1),
           XRow::Integer(16, "TOUClearAssignedDay", &R::TOUClearAssignedDay, "Reset Day", kWord).Offering(kDay),
           XRow::Time(17, "TOUClearAssignedTime", &R::TOUClearAssignedTime, "Reset Time")}},
      TKelVroXSettingsTable{
          1, {XRow::Flag(0, "BacklightFlickerEnabled", &R::BacklightFlickerEnabled, "Enable Backlight Flashing")}},
      TKelVroXSettingsTable{2,
                            {XRow::List(0, "EnergyMode", &R::EnergyMode, "Energy Type", {"Fundamental", "Fund. + Harm."}),
                             XRow::List(1, "PowerSCalculationMethod", &R::PowerSCalculationMethod, "Apparent Power Method",
                                        {"Method 1 (Power)", "Method 2 (Volts, I)"})}},
      TKelVroXSettingsTable{2,
                            {XRow::List(0, "DISyncDemandSelect", &R::DISyncDemandSelect, "DI Sync Demand",
                                        {"Disabled", "DI 1", "DI 2", "DI 3", "DI 4"}),
                             XRow::List(1, "DISyncDemandCondition", &R::DISyncDemandCondition, "DI Sync Condition",
                                        {"From OFF to ON", "From ON to OFF", "Any Change"})
                                 .ItemsFrom(1)}},
      seasons[0],
      seasons[1],
      seasons[2],
      seasons[3],
      TKelVroXSettingsTable{
          80, InWordOrder(JoinRows<R>(
                  {ArrayRows(rule, &R::AlarmRules, {.Words = kKelVroXAlarmRuleWords, .KeyPrefix = "AlarmRule%1"}),
                   RecordRows<R>(16, [](int n) -> std::vector<XRow> {
                     // Sixteen rules in 80 words make 5 words a rule, so rule 3 (n = 2) has its
                     // setpoint at word 12. The setpoint's text depends on the rule's Items, whose
                     // row is two words earlier; InWordOrder keeps the item ahead of the setpoint,
                     // although the two come from separate row lists. The lambdas capture n by
                     // value because the rows outlive this call.
                     return {XRow::Setpoint(
                         kKelVroXAlarmRuleWords * n + 2, QStringLiteral("AlarmRule%1TargetValue").arg(n + 1),
                         [n](R &Record) -> QString & { return Record.AlarmRules[size_t(n)].TargetValue; },
                         QStringLiteral("Alarm #%1 Setpoint").arg(n + 1),
                         [n](const R &Record, const QString &Text, const TMeterRatios &At) { return AlarmSetpointWord(Record, n, Text, At); },
                         [n](const R &Record, uint16_t Raw, const TMeterRatios &At) { return AlarmSetpointText(Record, n, Raw, At); })};
                   })}))},
      TKelVroXSettingsTable{
          22,
          {EligibilityLimit(0, "UaEligibleUpperLimit", &R::UaEligibleUpperLimit, "High Limit V A"),
           EligibilityLimit(1, "UaEligibleLowerLimit", &R::UaEligibleLowerLimit, "Low Limit V A"),
           EligibilityLimit(2, "UbEligibleUpperLimit", &R::UbEligibleUpperLimit, "High Limit V B"),
           EligibilityLimit(3, "UbEligibleLowerLimit", &R::UbEligibleLowerLimit, "Low Limit V B"),
           EligibilityLimit(4, "UcEligibleUpperLimit", &R::UcEligibleUpperLimit, "High Limit V C"),
           EligibilityLimit(5, "UcEligibleLowerLimit", &R::UcEligibleLowerLimit, "Low Limit V C"),
           XRow::List(6, "VoltageEligibilityClearMode", &R::VoltageEligibilityClearMode, "Reset Mode", kAtOnceOrAssign),
           XRow::Date(8, "VoltageEligibilityClearAssignedDate", &R::VoltageEligibilityClearAssignedDate, "Reset Date"),
           XRow::Time(11, "VoltageEligibilityClearAssignedTime", &R::VoltageEligibilityClearAssignedTime, "Reset Time"),
           XRow::List(14, "VoltageEligibilityFreezeMode", &R::VoltageEligibilityFreezeMode, "Freeze Mode", kAtOnceOrAssign),
           XRow::Date(16, "VoltageEligibilityFreezeAssignedDate", &R::VoltageEligibilityFreezeAssignedDate, "Freeze Date"),
           XRow::Time(19, "VoltageEligibilityFreezeAssignedTime", &R::VoltageEligibilityFreezeAssignedTime,
                      "Freeze Time")}}};
  // The reference is to a static, so tables taken from it stay valid for the rest of the run.
  return blocks;
}

// A method word with no bit or several bits set has no list item, and the field is then -1. The
// table converts the block with a valid item in that field, and the word as read is put over the
// result. A held word of 3, for instance, is converted as item 0 and leaves as 3.
std::optional<QVector<uint16_t>> ConvertDemandSettingsWords(const TKelVroXSettingsRecord &Record,
                                                            const TMeterRatios &Ratios, TSettingRefusals *Refusals) {
  const std::optional<uint16_t> unnamed = UnnamedDemandMethodWord(Record);
  // Tests whether a word is held, not its value: a held 0 is still a word to send back. A field of
  // -1 with nothing held also comes this way, to be dealt with by the table alone.
  if (!unnamed) return ConvertSettingsWords(KelVroXDemandSettings(), Record, Ratios, {}, Refusals);
  // Works on a copy, so the caller's record keeps its -1 and its page goes on showing no method.
  TKelVroXSettingsRecord named = Record;
  // Any listed item would do here, as the word it gives is replaced below. The block's other rows
  // are still converted and checked as usual.
  named.DemandCalculationMethod = 0;
  std::optional<QVector<uint16_t>> words = ConvertSettingsWords(KelVroXDemandSettings(), named, Ratios, {}, Refusals);
  // A checking run with a refused row gives no words, hence the test. The index must be the word
  // of the method's row in the demand table, which is 5.
  if (words) (*words)[kKelVroXDemandMethodWord] = *unnamed;
  return words;
}

QVector<uint16_t> DemandSettingsWords(const TKelVroXSettingsRecord &Record, const TMeterRatios &Ratios) {
  // Without Refusals there is no checking run to come back empty, so the result is taken without a
  // test.
  return *ConvertDemandSettingsWords(Record, Ratios, nullptr);
}

// Settings in primary units must be scaled by the ratios the meter will have once the general
// block is written. At a new PT ratio of 100 a limit of 11000 V is register 11000 x 10 / 100 =
// 1100; at an old ratio of 1 it would be 110000, too large for a word.
TMeterRatios GeneralRatiosWritten(const TKelVroXSettingsRecord &Record) {
  return WrittenRatios(KelVroXGeneralSettings(), Record, kKelVroXRatioWords, Record.RatedCurrent, Record.Ratios());
}
