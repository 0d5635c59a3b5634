#pragma once
// The register map of the VQ family (Kelvro VQ, VQD, VQT, VQF) as one
// table: every block the family reads, with the models that have it and the
// firmware gates under which it is read (a reply of a gated block is
// decoded whatever the gate); the word layouts of the identity,
// General, status, I/O module and alarm blocks; the registers the writers
// and commands address. The pages' reads are rows of the family's
// declaration (KelvroVQFamily.cpp). Nothing else knows a register address or
// a word count of this family.
#include "families/common/MeterConversions.h"
#include "families/common/QuantityKind.h"
#include "families/tou/TouBlocks.h"
#include "families/vq/KelvroVQIdentityFormat.h"
#include "framework/BlockMap.h"
#include "framework/FactsGates.h"
#include "framework/RegisterWords.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// ModelIndex of the family's windows.
enum TKelvroVQModel : int { vqVQ = 0, vqVQD = 1, vqVQT = 2, vqVQF = 3 };
inline constexpr int kKelvroVQFirstTypeIndex = 8;
inline constexpr int kKelvroVQModels = 4;

// The family's page indexes (the UI frame's PageIndex).
namespace KelvroVQPage {
inline constexpr int Base = 0, Energy = 1, SumTimeEnergy = 2, UltimoTimeEnergy = 3, ThdTotal = 4, ThdV = 5,
                     ThdI = 6, PhaseSequence = 7, PhaseAngle = 8, IOModules1 = 9, IOModules2 = 10, MaxMin = 11,
                     SOE = 12, Alarm = 13, DataLog = 14, SystemStatus = 15, MeterInfo = 16, GeneralSettings = 17,
                     IOModules1Settings = 18, IOModules2Settings = 19, AlarmSettings = 20, NetModuleSettings = 21,
                     NetModuleSettings2 = 22, DataLog1Settings = 23, DataLog2Settings = 24, DataLog3Settings = 25,
                     TOUSettings = 26, TOUHolidaySettings = 27, PulseInputSettings = 28, AnalogInputSettings = 29,
                     Waveform = 30, EventLog = 31, WaveSettings = 32;
} // namespace KelvroVQPage

enum class TKelvroVQBlock {
  // Settings and status
  NetModule,            // 0x0102, 13
  NetModule2Device,     // 0x0200, 15
  NetModule2Password,   // 0x020F, 7
  NetModule2Mail,       // 0x0216, 75
  NetModule2Server,     // 0x0261, 63
  Parity1,              // 0x0FFF, 1 (gated, KelvroVQReadsParities)
  General,              // 0x1000, 29
  RTReadingFlag,        // 0x101D, 1
  Status,               // 0x102E, 10: word 8 the modules fitted
  Baudrate2,            // 0x102F, 1 (gated: a VQT and VQF, the others from "2.01")
  Parity2,              // 0x1030, 1 (gated as Parity1)
  ClockWithWeekday,     // 0x103F, 7: weekday (Sunday 0), year, month, day, hour, minute, second
  Clock,                // 0x1040, 6: year, month, day, hour, minute, second
  AlarmSettings,        // 0x1046, 88
  IOModules,            // 0x109E, 40
  DataLog1Header,       // 0x1100, 2
  DataLog1Registers,    // 0x1102, 117
  DataLog1Timer,        // 0x11B2, 8
  DataLog2Header,       // 0x11C0, 2
  DataLog2Registers,    // 0x11C2, 117
  DataLog2Timer,        // 0x1272, 8
  DataLog3Header,       // 0x1280, 2
  DataLog3Registers,    // 0x1282, 117
  DataLog3Timer,        // 0x1332, 8
  // Readings
  RealTime,             // 0x4000, 72
  PhaseSequence,        // 0x403C, 4
  Energy,               // 0x4048, 18
  Thd,                  // 0x405A, 8
  VoltageHarmonics,     // 0x4062, 102
  CurrentHarmonics,     // 0x40C8, 99
  Maxima1,              // 0x4136, 91
  Maxima2,              // 0x4191, 84
  Minima1,              // 0x41E5, 91
  Minima2,              // 0x4240, 84
  SequenceComponents,   // 0x4294, 12
  PhaseAngles,          // 0x42A0, 9
  AlarmLog1,            // 0x42A9, 81
  AlarmLog2,            // 0x42F9, 80
  PulseCounters,        // 0x4349, 56
  ModuleReadings,       // 0x4381, 24
  SOELog1,              // 0x4399, 80
  SOELog2,              // 0x43E9, 81
  VoltageHarmonics2,    // 0x4500, 96 (VQD, VQT, VQF)
  CurrentHarmonics2,    // 0x4560, 96 (VQD, VQT, VQF)
  DemandCurrents,       // 0x4600, 6 (from firmware "1.40")
  MaxMinDemand,         // 0x4606, 21 (from firmware "1.40")
  DataLogStatus,        // 0x6000, 4
  DataLog1Status,       // 0x6100, 12
  DataLog2Status,       // 0x6200, 12
  DataLog3Status,       // 0x6300, 12
  DataLogWindow,        // 0x6000, 124: the window header and 120 registers of records
  // Time of use (VQT)
  TouEnergy,            // 0x7200, 50
  TouLastMonthEnergy,   // 0x7232, 50
  TouEnergySums1,       // 0x7500, 96
  TouEnergySums2,       // 0x7560, 64
  DaylightSaving,       // 0x7700, 24
  TouParameters,        // 0x7800, 15
  Seasons,              // 0x7820, 36
  DaySchedule1,         // 0x7844 + 0x2A k, k = 0 to 13: 43 words for even k, 42 for odd
  DaySchedule14 = DaySchedule1 + 13,
  Holidays1,            // 0x7A90, 46
  Holidays2,            // 0x7ABD, 45
  TenYearHolidays,      // 0x7AEA, 3
  HolidayYear1,         // 0x7B00 + 0x5C k, k = 0 to 9: 93 words for even k, 92 for odd
  HolidayYear10 = HolidayYear1 + 9,
  HolidayRuleDates,     // 0xF700, 100
  HolidayRuleSchedules, // 0xF764, 50
  TouHolidaySwitch,     // 0x1039, 1: the holiday writer writes 1 here first; never read
  TouClock,             // 0x7184, 7: read between the holiday and daylight-saving read-backs; nothing decodes it
  // Waveform and events (VQF)
  WaveformTriggers,     // 0x8001, 13
  WaveformCount,        // 0x801E, 1
  EventCount,           // 0x8CFD, 1
  WaveformHeader,       // 0x801E, 18: the record count, then the selected record's header
  WaveformSamples,      // 64 words from any start 0x8021 to 0x8C2E: samples of the selected record
  EventWindow,          // 0x8CFD, 83: the event count, first record, records, ten records of 8 words
  // Identity and information
  Identity,             // 0xF000, 6
  MeterInfo1,           // 0xF009, 32
  MeterInfo2,           // 0xF040, 16
  MacAddress,           // 0xF060, 3, read at address 254
  MeterInfo3,           // 0xF112, 3
  SystemFlag,           // 0xFF00, 1
  Relays,               // coils 0, 8 (function 01)
  DigitalInputs,        // discrete inputs 0, 28 (function 02)
};
inline constexpr int kKelvroVQDaySchedules = 14;
inline constexpr int kKelvroVQHolidayYears = 10;

// What a row of the map depends on beside the model: the firmware version
// (characters 9 to 12 of the identity, "" before it), whether the identity
// said it is below "2.10" (false until then), and the connection.
struct TKelvroVQFacts {
  int Model = 0;
  QString FirmwareVersion;
  bool OldFirmware = false;
  bool Network = false;
};

// The firmware gates the registers and the decoders share.
inline const QString kKelvroVQFirmware140 = QStringLiteral("1.40");
inline const QString kKelvroVQFirmware201 = QStringLiteral("2.01");
inline const QString kKelvroVQFirmware210 = QStringLiteral("2.10");
inline const QString kKelvroVQFirmware221 = QStringLiteral("2.21");
// The gates of the map's rows, the clock rows and the writers, said as
// data (FactsGates.h) and called as predicates: `KelvroVQOldClock(facts)`.
using TKelvroVQGate = TVersionGate<TKelvroVQFacts, &TKelvroVQFacts::FirmwareVersion, &TKelvroVQFacts::Model>;
// The General page reads the parities: a VQT and VQF always, a VQD unless
// its identity said "below 2.10", a VQ from "2.21" (its General writer then
// sends them from 0x0FFF).
extern const TAnyGate<TKelvroVQGate> KelvroVQReadsParities;
// The clock without the weekday at 0x1040 (a VQ, or below "2.10"), else
// with the weekday first at 0x103F.
extern const TAnyGate<TKelvroVQGate> KelvroVQOldClock;
extern const TKelvroVQGate KelvroVQWeekdayClock;
// From "2.21" every model writes its General block from 0x0FFF, the first
// port's parity first (30 words).
extern const TKelvroVQGate KelvroVQGeneralFrom0FFFOf;

using TKelvroVQMap = TBlockMap<TKelvroVQBlock, kKelvroVQModels, TKelvroVQFacts>;
const TKelvroVQMap &KelvroVQMap();


// ---- General block (0x1000), word indexes ------------------------------------
namespace KelvroVQGeneralWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, VoltageWiring = 3, CurrentWiring = 4, PT1High = 5,
                     PT2 = 7, CT1 = 8, CT2 = 9, DOPulseConstP = 10, DOPulseConstQ = 11, BacklightTime = 12,
                     DemandPeriod = 13, DemandCalculationMethod = 14, IaDirection = 18, IbDirection = 19,
                     IcDirection = 20, VARPFConvention = 21, EnergyMode = 23, PowerQCalculationMethod = 24,
                     EnergyReadingType = 25, ModuleSOEEnabled = 27;
inline constexpr int Count = 29;
} // namespace KelvroVQGeneralWord
inline constexpr TRatioWords kKelvroVQRatioWords{KelvroVQGeneralWord::PT1High, KelvroVQGeneralWord::PT2,
                                                 KelvroVQGeneralWord::CT1, KelvroVQGeneralWord::CT2};
// Voltage wiring "2LL": the pages show line-line layouts.
inline constexpr int kKelvroVQVoltageWiring2LL = 2;

// ---- Status block (0x102E): word 8, bit i the module fitted in slot i ----------
inline constexpr int kKelvroVQModuleWord = 8;
// The module slots in the order of the status bits: 11, 12, 21, 22, 31, 32.
enum TKelvroVQSlot : int { vqSlot11, vqSlot12, vqSlot21, vqSlot22, vqSlot31, vqSlot32 };
inline constexpr int kKelvroVQSlots = 6;

// ---- Meter information (0xF009, 0xF040) ---------------------------------------------
// MeterInfo1: an entry of eight characters for each module, the six I/O
// slots first, then the network slots; MeterInfo2: the serial number.
inline constexpr int kKelvroVQModuleEntries = 8, kKelvroVQModuleEntryCharacters = 8;
inline constexpr int kKelvroVQSerialCharacters = 32;

// ---- I/O module block (0x109E): the first word of each module ---------------------
namespace KelvroVQModuleWord {
inline constexpr int M11 = 0, M21 = 5, M31 = 12, M12 = 18, M22 = 23, M32 = 30;
inline constexpr int M21AO1Object = 36, M22AO1Object = 38;
inline constexpr int Count = 40;
} // namespace KelvroVQModuleWord

// ---- Alarm block (0x1046) ------------------------------------------------------------
namespace KelvroVQAlarmWord {
inline constexpr int Enabled = 0, BacklightFlicker = 1, RuleBits = 2, AndBits = 3, DO1Bits = 4;
// Rule (0-based) Rule's five words: item, operator + 1, setpoint, delay (10 ms), relay.
inline constexpr int Rule(int Rule) { return 8 + 5 * Rule; }
inline constexpr int Count = 88;
} // namespace KelvroVQAlarmWord
inline constexpr int kKelvroVQAlarmRules = 16;

// ---- Writes and commands ------------------------------------------------------------
inline constexpr uint16_t kKelvroVQParity1Register = 0x0FFF;
inline constexpr uint16_t kKelvroVQGeneralStart = 0x1000;
// The commands of the pages (the declaration's command rows): a 1 written
// to 0x100F resets the demands, to 0x1016 the energies; the others' registers
// follow below. ResetDICounters takes the module's number from the page;
// RestoreTouDefaults is the time-of-use page's "Restore to Defaults"
// (TFrameYQT_TOUSettings::RestoreCommand), with the page's words.
enum class TKelvroVQCommand {
  ResetDemand,
  ResetEnergy,
  ResetRunTime,
  RestartNetModule,
  ResetDICounters,
  ResetMaxMin,
  ResetAlarmFlags,
  CaptureWaveform,
  ClearWaveforms,
  ClearEvents,
  RestoreTouDefaults,
};
inline constexpr uint16_t kKelvroVQResetDemandRegister = 0x100F;
inline constexpr uint16_t kKelvroVQResetEnergyRegister = 0x1016;
inline constexpr uint16_t kKelvroVQCommandValue = 1;
// The system status page: a 1 written to 0x1011 resets the run time, to
// 0x101A restarts the network module; 0x101C takes the I/O module whose
// digital-input counters are reset (1 ZEM-DQ1A, 2 DQ2A, 3 DQ3A, 4 DQ1B,
// 5 DQ2B, 6 DQ3B). The status block carries the run time in 0.01 h (two
// words) and the temperature in 0.1 degC (signed).
inline constexpr uint16_t kKelvroVQResetRunTimeRegister = 0x1011;
inline constexpr uint16_t kKelvroVQRestartNetModuleRegister = 0x101A;
inline constexpr uint16_t kKelvroVQResetDICountersRegister = 0x101C;
namespace KelvroVQStatusWord {
inline constexpr int RunTime = 6, Temperature = 9;
} // namespace KelvroVQStatusWord
// Clears the waveform records and the event records.
inline constexpr uint16_t kKelvroVQClearWaveforms = 0x800E;
inline constexpr uint16_t kKelvroVQClearEvents = 0x800F;

// ---- Time of use (VQT) ---------------------------------------------------------------
// Where the VQT keeps its time-of-use blocks (the layout of each: TouBlocks.h).
inline constexpr TTouPlaces<TKelvroVQBlock> kKelvroVQTou{
    .DaylightSaving = {TKelvroVQBlock::DaylightSaving, 0x7700},
    .Parameters = {TKelvroVQBlock::TouParameters, 0x7800},
    .Seasons = {TKelvroVQBlock::Seasons, 0x7820},
    .DaySchedules = {TKelvroVQBlock::DaySchedule1, 0x7844},
    .Holidays1 = {TKelvroVQBlock::Holidays1, 0x7A90},
    .Holidays2 = {TKelvroVQBlock::Holidays2, 0x7ABD},
    .TenYearHolidays = {TKelvroVQBlock::TenYearHolidays, 0x7AEA},
    .HolidayYears = {TKelvroVQBlock::HolidayYear1, 0x7B00},
    .RuleDates = {TKelvroVQBlock::HolidayRuleDates, 0xF700},
    .RuleSchedules = {TKelvroVQBlock::HolidayRuleSchedules, 0xF764}};
static_assert(kKelvroVQTou.RunsApart());
// The tariffs' demand reset registers, Sharp to Total.
inline constexpr std::array<uint16_t, 5> kKelvroVQTariffDemandResets{0x103A, 0x103B, 0x103C, 0x103D, 0x103E};

// ---- The log pages: status words and clear commands ------------------------------
// Status block (0x102E): word 0 bit 0 a new alarm record came; word 4 the
// newest alarm record, word 5 the newest SOE record (0: the last record).
inline constexpr int kKelvroVQNewAlarmWord = 0, kKelvroVQAlarmPointerWord = 4, kKelvroVQSOEPointerWord = 5;
inline constexpr uint16_t kKelvroVQNewAlarmBit = 0x0001;
// 0x000A written to 0x1010 clears the maxima and minima; 16 zeros from
// 0x101E clear the alarm log's flags.
inline constexpr uint16_t kKelvroVQClearMaxMinRegister = 0x1010, kKelvroVQClearMaxMinValue = 0x000A;
inline constexpr uint16_t kKelvroVQAlarmFlagsRegister = 0x101E;
inline constexpr int kKelvroVQAlarmFlagsCount = 16;

// ---- Waveform records (VQF) --------------------------------------------------------
// The meter keeps up to eight records. 0x801F selects the record the header
// (0x801E, 18 words) and the sample pages describe; 0x00AA written to 0x8000
// captures a record now, 0x0055 to 0x800E clears them all.
inline constexpr int kKelvroVQWaveRecords = 8;
inline constexpr uint16_t kKelvroVQWaveSelectRegister = 0x801F;
inline constexpr uint16_t kKelvroVQWaveCaptureRegister = 0x8000, kKelvroVQWaveCaptureValue = 0x00AA;
inline constexpr uint16_t kKelvroVQClearLogValue = 0x0055;
// A record's samples: 3072 words from 0x8030, twelve runs of 256 (Va, Vb,
// Vc, Ia, Ib, Ic for samples 0 to 255, then the same for 256 to 511), read
// in 48 pages of 64 words.
inline constexpr int kKelvroVQWavePages = 48;
inline constexpr int kKelvroVQWavePageWords = 64;
// The read of sample page Page (0 to 47).
TRegisterRead KelvroVQWavePageRead(int Page);
// The word index in the record's samples of the first word of a sample
// block of ranged index Index (negative for a start below 0x8030).
int KelvroVQWaveSamplePosition(int Index);

// ---- Data-log values ---------------------------------------------------------------
// How the data-log page shows a value the meter logs, by its register: the
// first row whose registers (First to Last) hold it (the crest and K
// factors before the harmonics they lie among, the reactive and apparent
// energies before the energies). A float by the quantity table's float
// rule; an energy dword by the meter energy's reading type; a word as the
// quantity table shows its kind, unscaled; a signed word in tenths or
// thousandths; a dword or a word counter; an analog module's float, its
// module the four registers from First it lies in (AO 21, AO 22, AI 31, AI 32).
enum class TKelvroVQLogValue { Float, Energy, Word, SignedTenths, SignedThousandths, Counter, Number, Analog };
struct TKelvroVQLogRegisters {
  uint16_t First, Last;
  TKelvroVQLogValue Value;
  TQuantityKind Kind = TQuantityKind::Voltage;
};
namespace KelvroVQLogRegisters {
using V = TKelvroVQLogValue;
using K = TQuantityKind;
inline constexpr TKelvroVQLogRegisters kRows[] = {
    {0x4000, 0x4000, V::Float, K::Frequency},
    {0x4002, 0x4010, V::Float, K::Voltage},
    {0x4012, 0x401A, V::Float, K::Current},
    {0x4600, 0x4604, V::Float, K::Current},
    {0x401C, 0x4022, V::Float, K::ActivePower},
    {0x4042, 0x4042, V::Float, K::ActivePower},
    {0x4024, 0x402A, V::Float, K::ReactivePower},
    {0x4044, 0x4044, V::Float, K::ReactivePower},
    {0x402C, 0x4032, V::Float, K::ApparentPower},
    {0x4046, 0x4046, V::Float, K::ApparentPower},
    {0x4034, 0x403A, V::Float, K::PowerFactor},
    {0x403C, 0x403C, V::Float, K::Unbalance},
    {0x403E, 0x403E, V::Float, K::Unbalance},
    {0x4040, 0x4040, V::Float, K::LoadType},
    {0x404C, 0x404C, V::Energy, K::ReactiveEnergy},
    {0x404E, 0x404E, V::Energy, K::ReactiveEnergy},
    {0x4054, 0x4054, V::Energy, K::ReactiveEnergy},
    {0x4056, 0x4056, V::Energy, K::ReactiveEnergy},
    {0x4058, 0x4058, V::Energy, K::ApparentEnergy},
    {0x4048, 0x4058, V::Energy, K::ActiveEnergy},
    {0x4082, 0x4082, V::Word, K::CrestFactor},
    {0x40A4, 0x40A4, V::Word, K::CrestFactor},
    {0x40C6, 0x40C6, V::Word, K::CrestFactor},
    {0x40E8, 0x40E8, V::Word, K::KFactor},
    {0x4109, 0x4109, V::Word, K::KFactor},
    {0x412A, 0x412A, V::Word, K::KFactor},
    {0x405A, 0x412A, V::Word, K::HarmonicPercent},
    {0x4500, 0x45BF, V::Word, K::HarmonicPercent},
    {0x4294, 0x4299, V::SignedTenths},
    {0x429A, 0x429F, V::SignedThousandths},
    {0x42A0, 0x42A8, V::Word, K::Angle},
    {0x4349, 0x4380, V::Counter},
    {0x4381, 0x4388, V::Number},
    {0x4389, 0x4397, V::Analog},
};
// The 32-bit parameters (floats and 32-bit integers); every other register is one word.
inline constexpr std::array<std::array<uint16_t, 2>, 4> kWide{{{0x4000, 0x4058}, {0x4600, 0x4604}, {0x4349, 0x4380},
                                                               {0x4389, 0x4397}}};
} // namespace KelvroVQLogRegisters

// ---- Event records (VQF) -------------------------------------------------------------
// The first record number and the count (at most ten) written from 0x8CFE
// choose the records the 83-word window from 0x8CFD holds.
inline constexpr uint16_t kKelvroVQEventSelectRegister = 0x8CFE;
inline constexpr int kKelvroVQEventWindowRecords = 10;
inline constexpr int kKelvroVQEventRecordWords = 8;
