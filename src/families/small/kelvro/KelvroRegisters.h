#pragma once
// The register map of the classic family (Kelvro, Kelvro+) as tables: the
// blocks each model reads (the pages' reads are rows of the family's
// declaration, KelvroFamily.cpp), the word layouts of the general, real-time, harmonic, max/min,
// alarm and identity blocks, and the registers the writers address. Nothing
// else knows a register address or a word count of this family.
#include "families/small/kelvro/KelvroScaling.h"
#include "framework/BlockMap.h"
#include "framework/RegisterWords.h"
#include "logging/LogCategories.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// ModelIndex of the family's windows.
enum TKelvroModel : int { kmKelvro = 0, kmKelvroPlus = 1 };
inline constexpr int kKelvroFirstTypeIndex = 12;

// The family's page indexes (the UI frame's PageIndex).
namespace KelvroPage {
inline constexpr int RealTime = 0, DigitalIO = 1, Energy = 2, Thd = 3, VoltageSpectrum = 4, CurrentSpectrum = 5,
                     PhaseAngles = 6, MaxMin = 7, AlarmLog = 8, DeviceInformation = 9, General = 10, Alarm = 11;
} // namespace KelvroPage

enum class TKelvroBlock {
  General,          // 0x0100, 19: the general settings (written in the same layout)
  DemandWindow,     // 0x0113, 1: demand window, minutes
  RealTime,         // 0x0130, 36
  Energy,           // 0x0156, 16: eight dwords
  Thd,              // 0x0168, 8
  VoltageHarmonics, // 0x0170, 102: three phase groups of 34 words
  CurrentHarmonics, // 0x01D6, 99: three phase groups of 33 words
  Maxima,           // 0x0239, 120: 17 records of 7 words, one unused word
  Minima,           // 0x02B0, 119: 17 records of 7 words
  Clock,            // 0x032A, 6: year, month, day, hour, minute, second
  AlarmSettings,    // 0x0330, 31
  AlarmLog,         // 0x0354, 73: an unused word, nine records of 8 words
  PhaseAngles,      // 0x039D, 8
  Identity,         // 0x0510, 9: eight characters in the low bytes, temperature
  DefaultFrequency, // 0x052D, 3
  Relays,           // coils 0, 2 (function 01)
  DigitalInputs,    // discrete inputs 0, 4 (function 02)
};
inline constexpr int kKelvroBlockCount = int(TKelvroBlock::DigitalInputs) + 1;

// The family's register map (framework/BlockMap.h): a read per model, Kelvro and Kelvro+.
using TKelvroMap = TBlockMap<TKelvroBlock, 2>;
const TKelvroMap &KelvroMap();
// A block's read per model.
std::optional<TRegisterRead> KelvroRead(TKelvroBlock Block, int Model);
using TKelvroPollRead = TPollRead<TKelvroBlock>;

// ---- General block (0x0100), word indexes ---------------------------------
namespace KelvroGeneralWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, VoltageWiring = 3, CurrentWiring = 4, PT1High = 5,
                     PT1Low = 6, PT2 = 7, CT1 = 8, DOWorking = 9, DO1Output = 10, DO2Output = 11, PulseWidth = 12,
                     PulseConst = 13, RO1Output = 14, RO1OnTime = 15, RO2Output = 16, RO2OnTime = 17,
                     BacklightTime = 18;
inline constexpr int Count = 19;
} // namespace KelvroGeneralWord
// PT1 and PT2 in volts; the CT secondary is the rating the identity gives.
inline constexpr TRatioWords kKelvroRatioWords{KelvroGeneralWord::PT1High, KelvroGeneralWord::PT2, KelvroGeneralWord::CT1,
                                               -1, 1};
// Voltage wiring "2LL": the pages show line-line values.
inline constexpr int kKelvroVoltageWiring2LL = 2;
// The pulse width counts 20 ms, the alarm delay 300 ms.
inline constexpr int kKelvroPulseWidthUnitMs = 20;
inline constexpr int kKelvroAlarmDelayUnitMs = 300;

// ---- Writes ---------------------------------------------------------------------
inline constexpr uint16_t kKelvroGeneralStart = 0x0100;
// 0x000A written here clears the maximum and minimum records.
inline constexpr uint16_t kKelvroMaxMinResetRegister = 0x0114;
inline constexpr uint16_t kKelvroMaxMinResetValue = 0x000A;
inline constexpr uint16_t kKelvroClockStart = 0x032A;
inline constexpr uint16_t kKelvroClockWords = 6;
// The alarm block is written in two parts: words 0-3 with rules 1-4, then rules 5-9.
inline constexpr uint16_t kKelvroAlarmFirstWriteWords = 16;
inline constexpr uint16_t kKelvroAlarmSecondWriteWords = 15;

// ---- Real-time block (0x0130) -------------------------------------------------------
inline constexpr int kKelvroRealTimeWords = 36;
// The kind of each word.
extern const std::array<TQuantityKind, kKelvroRealTimeWords> KelvroRealTimeKinds;

// ---- Energy block (0x0156): eight dwords -------------------------------------------
// Ep_imp, Ep_exp, Eq_imp, Eq_exp, Ep_total, Ep_net, Eq_total, Eq_net.
inline constexpr int kKelvroEnergyCounters = 8;
extern const std::array<TQuantityKind, kKelvroEnergyCounters> KelvroEnergyKinds;
// A counter's own address, where a preset writes it.
uint16_t KelvroEnergyRegister(int Counter);

// ---- THD and harmonic blocks -------------------------------------------------------
inline constexpr int kKelvroThdValues = 8; // THD Va, Vb, Vc, V average, Ia, Ib, Ic, I average
inline constexpr int kKelvroPhases = 3;
inline constexpr int kKelvroHarmonicOrders = 30; // 2nd to 31st
// A voltage phase group: 30 ratios, odd THD, even THD, crest factor, THFF.
namespace KelvroVoltageHarmonicWord {
inline constexpr int OddThd = 30, EvenThd = 31, CrestFactor = 32, Thff = 33;
inline constexpr int GroupWords = 34;
} // namespace KelvroVoltageHarmonicWord
// A current phase group: 30 ratios, odd THD, even THD, K factor.
namespace KelvroCurrentHarmonicWord {
inline constexpr int OddThd = 30, EvenThd = 31, KFactor = 32;
inline constexpr int GroupWords = 33;
} // namespace KelvroCurrentHarmonicWord
// The words of a phase group that the THD log takes after the THD block,
// in its order: each voltage group adds four values (THD 8 to 19), each
// current group three (THD 20 to 28).
struct TKelvroGroupValue {
  int Word;
  TQuantityKind Kind;
};
inline constexpr std::array<TKelvroGroupValue, 4> KelvroVoltageThdValues{{
    {KelvroVoltageHarmonicWord::OddThd, TQuantityKind::HarmonicPercent},
    {KelvroVoltageHarmonicWord::EvenThd, TQuantityKind::HarmonicPercent},
    {KelvroVoltageHarmonicWord::Thff, TQuantityKind::HarmonicPercent},
    {KelvroVoltageHarmonicWord::CrestFactor, TQuantityKind::CrestFactor},
}};
inline constexpr std::array<TKelvroGroupValue, 3> KelvroCurrentThdValues{{
    {KelvroCurrentHarmonicWord::OddThd, TQuantityKind::HarmonicPercent},
    {KelvroCurrentHarmonicWord::EvenThd, TQuantityKind::HarmonicPercent},
    {KelvroCurrentHarmonicWord::KFactor, TQuantityKind::KFactor},
}};

// ---- Maximum and minimum blocks: records of value and time stamp --------------------
inline constexpr int kKelvroMaxMinRecords = 17;
inline constexpr int kKelvroMaxMinRecordWords = 7; // value, year, month, day, hour, minute, second
// The kind of each record's value: Volts AN .. CA, I A .. C, Watt, VAR, VA,
// PF Total, frequency, Watt, VAR, VA demand.
extern const std::array<TQuantityKind, kKelvroMaxMinRecords> KelvroMaxMinKinds;

// ---- Alarm settings block (0x0330) and alarm log (0x0354) ----------------------------
inline constexpr int kKelvroAlarmRules = 9;
namespace KelvroAlarmWord {
inline constexpr int EnableBits = 0, AlarmDelay = 1, DO1Bits = 2, DO2Bits = 3;
// Rule (0-based) Rule's item, operator and setpoint words.
inline constexpr int Item(int Rule) { return 4 + 3 * Rule; }
inline constexpr int Operator(int Rule) { return 5 + 3 * Rule; }
inline constexpr int Setpoint(int Rule) { return 6 + 3 * Rule; }
inline constexpr int Count = 31;
} // namespace KelvroAlarmWord
// Record k (0-based) of the alarm log starts at word 1 + 8k: status bit 15
// ("In") with the item in bits 0-14, the raw value, then the time stamp.
inline constexpr int kKelvroAlarmLogRecords = 9;
inline constexpr int kKelvroAlarmLogRecordWords = 8;
inline constexpr int KelvroAlarmLogRecordWord(int Record) { return 1 + kKelvroAlarmLogRecordWords * Record; }
inline constexpr uint16_t kKelvroAlarmLogIn = 0x8000;

// ---- Phase angles (0x039D): V B, V C, I A, I B, I C against V A; V BC, I A, I C against V AB
inline constexpr int kKelvroPhaseAngles = 8;

// ---- Logging arrays -------------------------------------------------------------------
inline constexpr int kKelvroRealTimeLogValues = 32;
inline constexpr int kKelvroDemandLogValues = 3;
inline constexpr int kKelvroEnergyLogValues = 8;
inline constexpr int kKelvroThdLogValues = 29;
inline constexpr int kKelvroSpectrumLogValues = kKelvroHarmonicOrders * kKelvroPhases;
// The real-time block words of the Real-Time and Demand arrays, in array order.
extern const std::array<int, kKelvroRealTimeLogValues> KelvroRealTimeLogWords;
extern const std::array<int, kKelvroDemandLogValues> KelvroDemandLogWords;

// ---- Identity block (0x0510) -----------------------------------------------------------
// Eight characters, one in the low byte of each of words 0-7: 1-4 the
// software version, 5-6 the model code, 8 the current rating; word 8 the
// temperature (signed, 0.1 degree).
inline constexpr int kKelvroIdentityCharacters = 8;
inline constexpr int kKelvroTemperatureWord = 8;
// The identity text of the block.
QString KelvroIdentityText(const QVector<uint16_t> &Values);
// The model code, characters 5-6.
QString KelvroModelCode(const QString &Identity);
// Whether a window of Model takes a meter of Identity: a Kelvro takes "AA",
// "AB", "AC" and "AD", a Kelvro+ "AA" and "AC".
bool KelvroModelAccepts(int Model, const QString &Identity);
// The secondary current rating of Identity: 1 A for the codes "AA" to "AD"
// with rating character "2", otherwise 5 A.
double KelvroCtSecondary(const QString &Identity);
