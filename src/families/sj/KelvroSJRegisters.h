#pragma once
// The register map of the SJ family (Kelvro-SJ, Kelvro-SG) as one table:
// every block the family reads, with the read each model sends (the SG lacks
// the per-phase energies, the clock, the digital I/O, time of use, tariff
// energies, max/min and SOE blocks); the word layouts of the identity,
// General, real-time, energy, counter and digital-input blocks. The pages'
// reads, the clock write and the commands are rows of the family's
// declaration (KelvroSJFamily.cpp). Nothing else knows a register address
// or a word count of this family.
#include "families/sj/KelvroSJScaling.h"
#include "families/tou/TouBlocks.h"
#include "framework/BlockMap.h"
#include "framework/RegisterWords.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// ModelIndex of the family's windows; the device types are 6 and 7.
enum TKelvroSJModel : int { sjKelvroSJ = 0, sjKelvroSG = 1 };
inline constexpr int kKelvroSJFirstTypeIndex = 6;
inline constexpr int kKelvroSJModels = 2;

// The family's page indexes (the UI frame's PageIndex).
namespace KelvroSJPage {
inline constexpr int Base = 0, DigitalIO = 1, Energy = 2, SumTimeEnergy = 3, UltimoTimeEnergy = 4, MaxMin = 5,
                     SOE = 6, MeterInfo = 7, GeneralSettings = 8, OutputSettings = 9, TOUSettings = 10,
                     TOUHolidaySettings = 11, PulseInputSettings = 12;
} // namespace KelvroSJPage

enum class TKelvroSJBlock {
  General,              // 0x0100, 20 (SG 19)
  RealTime,             // 0x0130, 37
  EnergyTotals,         // 0x0156, 10: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es (dwords, 0.1 units)
  EnergyPhases,         // 0x0160, 30: the five energies of phases A, B, C (SJ)
  RunTimes,             // 0x0180, 4
  Clock,                // 0x0184, 7: year, month, day, hour, minute, second, weekday (SJ)
  TouEnergy,            // 0x0200, 50: current-month energies per tariff (SJ)
  TouLastMonthEnergy,   // 0x0232, 50 (SJ)
  SOELog1,              // 0x0300, 51 (SJ)
  SOELog2,              // 0x0332, 50 (SJ)
  SOEPointer,           // 0x0385, 1 (SJ)
  PulseCounters,        // 0x03A0, 8: DI1 to DI4 counters, signed dwords (SJ)
  DigitalOutputs,       // 0x03C0, 13 (SJ)
  ModuleCommunication,  // 0x03CD, 3 (SJ)
  DigitalInputConfig,   // 0x03D0, 2 (SJ)
  TouDemands,           // 0x0500, 120: maximum demands per tariff (SJ)
  // Time of use (SJ): the VQT's blocks 0x7000 lower, the rules at 0xF600.
  DaylightSaving,       // 0x0700, 24
  TouParameters,        // 0x0800, 15
  Seasons,              // 0x0820, 36
  DaySchedule1,         // 0x0844 + 0x2A k, k = 0 to 13: 43 words for even k, 42 for odd
  DaySchedule14 = DaySchedule1 + 13,
  Holidays1,            // 0x0A90, 46
  Holidays2,            // 0x0ABD, 45
  TenYearHolidays,      // 0x0AEA, 3
  HolidayYear1,         // 0x0B00 + 0x5C k, k = 0 to 9: 93 words for even k, 92 for odd
  HolidayYear10 = HolidayYear1 + 9,
  HolidayRuleDates,     // 0xF600, 100
  HolidayRuleSchedules, // 0xF664, 50
  MaxMin,               // 0x1000, 96 (SJ)
  Identity,             // 0xF000, 9
  MeterInfo,            // 0xF040, 16: serial number
  SystemFrequency,      // 0xF100, 3: word 0 is 1 for 60 Hz
  DigitalInputs,        // discrete inputs 0, 4 (function 02; SJ)
};
inline constexpr int kKelvroSJDaySchedules = 14;
inline constexpr int kKelvroSJHolidayYears = 10;

using TKelvroSJMap = TBlockMap<TKelvroSJBlock, kKelvroSJModels>;
const TKelvroSJMap &KelvroSJMap();
// The read of Block on Model, if the model has it.
std::optional<TRegisterRead> KelvroSJRead(TKelvroSJBlock Block, int Model);

// The reads of a logging cycle, {block, items}, in the order they are
// queued; the SG has no per-phase energies, so its Energy is one read.
const QVector<TKelvroSJMap::TLoggingRead> &KelvroSJLoggingReads();

// ---- Identity (0xF000, nine words): 18 characters, two to a word, high byte first
inline constexpr int kKelvroSJIdentityCharacters = 18;
// The characters a mismatch report names (printable ones only) and the model code among them.
inline constexpr int kKelvroSJTypeCodeLength = 4;
inline constexpr int kKelvroSJModelCodeLength = 2;
QString KelvroSJIdentityText(const QVector<uint16_t> &Values);
// A Kelvro-SJ takes "FE"; a Kelvro-SG "FL" or "FE" (exactly, letter case included).
bool KelvroSJModelAccepts(int Model, const QString &Identity);

// ---- Meter info (0xF040): the serial number, two characters to a word --------------
inline constexpr int kKelvroSJSerialCharacters = 32;
// ---- Clock (0x0184): year, month, day, hour, minute, second, weekday (Sunday 0) ----
inline constexpr int kKelvroSJClockWords = 7;

// ---- General block (0x0100), word indexes ---------------------------------------
// Its word 1 is the meter's own address: an acknowledged write there moves the window.
inline constexpr uint16_t kKelvroSJGeneralStart = 0x0100;
namespace KelvroSJGeneralWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, VoltageWiring = 3, CurrentWiring = 4, PT1High = 5,
                     PT2 = 7, CT1 = 8, CT2 = 9, PowerQCalculationMethod = 10, BacklightTime = 11,
                     DemandWndInterval = 12, Parity = 18, VARPF = 19;
// The words each model reads: the SG has no VAR/PF convention word.
inline constexpr int Count = 20, CountSG = 19;
} // namespace KelvroSJGeneralWord
// PT1 read signed.
inline constexpr TRatioWords kKelvroSJRatioWords{KelvroSJGeneralWord::PT1High, KelvroSJGeneralWord::PT2,
                                                 KelvroSJGeneralWord::CT1, KelvroSJGeneralWord::CT2, 10, true};
// Voltage wiring "2LL": the per-phase voltages mean nothing.
inline constexpr int kKelvroSJVoltageWiring2LL = 2;

// ---- Digital outputs (0x03C0), module communication (0x03CD), inputs (0x03D0) ----
namespace KelvroSJOutputWord {
inline constexpr int DO1Type = 0, DO2Type = 1, PulseConst = 2, PulseWidth = 3, DO1Output = 4, DO2Output = 5,
                     AlarmDelay = 6, DO1AlarmItem = 7, DO1AlarmOperator = 8, DO1AlarmSetpoint = 9, DO2AlarmItem = 10,
                     DO2AlarmOperator = 11, DO2AlarmSetpoint = 12;
inline constexpr int Count = 13;
} // namespace KelvroSJOutputWord
namespace KelvroSJModuleWord {
inline constexpr int Baudrate2 = 0, Parity2 = 1, AlarmBacklight = 2;
inline constexpr int Count = 3;
} // namespace KelvroSJModuleWord
namespace KelvroSJInputWord {
// Word 0: bit k set, input k + 1 counts pulses; word 1 the DI pulse constant.
inline constexpr int Types = 0, PulseConst = 1;
inline constexpr int Count = 2;
} // namespace KelvroSJInputWord
inline constexpr int kKelvroSJDigitalInputs = 4;
// The pulse width counts 20 ms, the alarm delay 300 ms.
inline constexpr int kKelvroSJPulseWidthUnitMs = 20;
inline constexpr int kKelvroSJAlarmDelayUnitMs = 300;

// ---- Commands and energy presets ------------------------------------------------------
// The command registers: each takes kKelvroSJCommandValue; the energy reset
// two words, 0x0001 then the value.
inline constexpr uint16_t kKelvroSJResetMaxMinRegister = 0x010D;
inline constexpr uint16_t kKelvroSJResetEnergyRegister = 0x010E;
inline constexpr uint16_t kKelvroSJResetDeviceRunTimeRegister = 0x0110;
inline constexpr uint16_t kKelvroSJResetLoadRunTimeRegister = 0x0111;
inline constexpr uint16_t kKelvroSJClearDICountersRegister = 0x03D2;
inline constexpr uint16_t kKelvroSJCommandValue = 0x000A;
inline constexpr uint16_t kKelvroSJResetEnergyFlag = 0x0001;
// The energy counters a preset writes: the five totals from 0x0156, then
// the fifteen per-phase counters from 0x0160 (two words each, so counter
// 5 + k is the per-phase counter at 0x0160 + 2k). The SG has the totals only.
inline constexpr uint16_t kKelvroSJEnergyTotalsStart = 0x0156;
inline constexpr int kKelvroSJTotalCounters = 5;
inline constexpr int kKelvroSJEnergyCounters = 20;

// ---- Time of use (Kelvro-SJ) -----------------------------------------------------------
// Where the Kelvro-SJ keeps its time-of-use blocks (the layout of each:
// TouBlocks.h): the VQT's blocks 0x7000 lower, its rules 0x100 lower.
inline constexpr TTouPlaces<TKelvroSJBlock> kKelvroSJTou{
    .DaylightSaving = {TKelvroSJBlock::DaylightSaving, 0x0700},
    .Parameters = {TKelvroSJBlock::TouParameters, 0x0800},
    .Seasons = {TKelvroSJBlock::Seasons, 0x0820},
    .DaySchedules = {TKelvroSJBlock::DaySchedule1, 0x0844},
    .Holidays1 = {TKelvroSJBlock::Holidays1, 0x0A90},
    .Holidays2 = {TKelvroSJBlock::Holidays2, 0x0ABD},
    .TenYearHolidays = {TKelvroSJBlock::TenYearHolidays, 0x0AEA},
    .HolidayYears = {TKelvroSJBlock::HolidayYear1, 0x0B00},
    .RuleDates = {TKelvroSJBlock::HolidayRuleDates, 0xF600},
    .RuleSchedules = {TKelvroSJBlock::HolidayRuleSchedules, 0xF664}};
static_assert(kKelvroSJTou.RunsApart());
// The tariffs' demand reset registers, Sharp to Total.
inline constexpr std::array<uint16_t, 5> kKelvroSJTariffDemandResets{0x0114, 0x0115, 0x0116, 0x0117, 0x0118};

// ---- Readings ------------------------------------------------------------------------
// The real-time block (0x0130), the kind of each of its 37 words: frequency,
// Volts AN to CA, I A to C, I N, Watt A to Total, VAR A to Total, VA
// Total, power factors A to Total, unbalance V and I, load type, VA A to
// C, an unused word, then the demands: VA, Watt, VAR Total, I A to C.
namespace KelvroSJRealTimeWord {
using K = TQuantityKind;
inline constexpr int Count = 37, Unused = 30;
inline constexpr std::array<TQuantityKind, Count> Kinds{
    K::Frequency,     K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,
    K::Voltage,       K::Current,       K::Current,       K::Current,       K::Current,       K::ActivePower,
    K::ActivePower,   K::ActivePower,   K::ActivePower,   K::ReactivePower, K::ReactivePower, K::ReactivePower,
    K::ReactivePower, K::ApparentPower, K::PowerFactor,   K::PowerFactor,   K::PowerFactor,   K::PowerFactor,
    K::Unbalance,     K::Unbalance,     K::LoadType,      K::ApparentPower, K::ApparentPower, K::ApparentPower,
    K::ApparentPower, K::ApparentPower, K::ActivePower,   K::ReactivePower, K::Current,       K::Current,
    K::Current};
} // namespace KelvroSJRealTimeWord
// The Real-Time log values in order, each the word of 0x0130 it comes from
// (values 29 to 31 stay 0); the SG logs only values 6 to 20, the readings
// its page shows.
inline constexpr std::array<int, 29> kKelvroSJRealTimeLogWords{1,  2,  3,  4,  5,  6,  7,  8,  9,  11,
                                                               12, 13, 14, 15, 16, 17, 18, 27, 28, 29,
                                                               19, 20, 21, 22, 23, 0,  10, 24, 25};
inline constexpr int kKelvroSJFirstSGRealTimeLogValue = 6, kKelvroSJLastSGRealTimeLogValue = 20;
// The Demand log values: Watt, VAR, VA Total, I A, B, C.
inline constexpr std::array<int, 6> kKelvroSJDemandLogWords{32, 33, 31, 34, 35, 36};
// The sizes of the logging arrays.
inline constexpr int kKelvroSJRealTimeLogValues = 32, kKelvroSJDemandLogValues = 6, kKelvroSJEnergyLogValues = 20,
                     kKelvroSJTouLogValues = 25;
// The energy blocks: five dwords of 0.1 kWh, kWh, kvarh, kvarh, kVAh
// (Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es); 0x0160 holds them for phase A, B,
// C of each; 0x0200 for the tariffs Sharp, Peak, Valley, Normal, Total.
inline constexpr int kKelvroSJEnergies = 5;
inline constexpr int kKelvroSJPhases = 3;
inline constexpr int kKelvroSJTariffs = 5;
