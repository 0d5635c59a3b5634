#pragma once
// The register map of the -L family as tables: the blocks each model has,
// the reads of each page in turn, the layout of the settings, DO, real-time,
// energy and harmonic blocks, the order of the logging arrays and the
// commands. The device window, its writers and the pages all read these
// tables; nothing else knows a register address.
#include "families/small/kelvrol/KelvroLScaling.h"
#include "framework/BlockMap.h"
#include "framework/RegisterWords.h"
#include "logging/LogCategories.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// ModelIndex of the family's windows.
enum TKelvroLModel : int { kmKelvroPJ = 0, kmKelvroPY = 1 };
inline constexpr int kKelvroLFirstTypeIndex = 4;

// The family's page indexes (the UI frame's PageIndex).
enum TKelvroLPage : int {
  kpRealTime = 0,
  kpEnergyThd = 1,
  kpVoltageSpectrum = 2,
  kpCurrentSpectrum = 3,
  kpMaxMin = 4,
  kpDeviceInformation = 5,
  kpGeneral = 6,
  kpDigitalIO = 7,
};

enum class TKelvroLBlock {
  Settings,          // 0x0100, 13: the settings block (written in the same layout)
  RealTime,          // 0x0130, 37
  Energy,            // 0x0156, 10: five dwords
  RunTimes,          // 0x0180, 4 (PY): device and load run time
  Clock,             // 0x0184, 6 (PY): the device clock
  DigitalIO,         // 0x03C0, 14 (PY): the DO block and the module baud rate
  Thd,               // 0x0400, 6
  VoltageHarmonics,  // 0x0406, 73 (PY) or 43 (PJ)
  CurrentHarmonics,  // 0x044E, 72 (PY) or 0x0430, 42 (PJ)
  MaxMinPeak,        // 0x0460, 25 (PJ)
  DeviceRunTime,     // 0x047C, 2 (PJ)
  MaxMinStamps,      // 0x1000, 96 (PY): maxima and minima with time stamps
  Identity,          // 0xF000, 9 (PY) or 10 (PJ): type code, versions
  IdentityAtConnect, // 0xF000, 10 (both): the identity read when polling starts
  SerialNumber,      // 0xF040, 16 (PY)
  DefaultFrequency,  // 0xF100, 3
  DigitalInputs,     // discrete inputs 0, 4 (PY): DI1 to DI4
};
inline constexpr int kKelvroLBlockCount = int(TKelvroLBlock::DigitalInputs) + 1;

// The family's register map: a row per block, a read per model (Kelvro-PJ, Kelvro-PY).
using TKelvroLMap = TBlockMap<TKelvroLBlock, 2>;
const TKelvroLMap &KelvroLMap();

// The read of Block on Model; nullopt when the model does not have it.
std::optional<TRegisterRead> KelvroLRead(TKelvroLBlock Block, int Model);

// ---- Settings block (0x0100), word indexes -------------------------------
namespace KelvroLSettingsWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, VoltageWiring = 3, CurrentWiring = 4, PT1High = 5,
                     PT1Low = 6, PT2 = 7, CT1 = 8, CT2 = 9, PowerQCalculationMethod = 10, BacklightTime = 11,
                     DemandWndInterval = 12;
inline constexpr int Count = 13;
} // namespace KelvroLSettingsWord
inline constexpr TRatioWords kKelvroLRatioWords{KelvroLSettingsWord::PT1High, KelvroLSettingsWord::PT2,
                                                KelvroLSettingsWord::CT1, KelvroLSettingsWord::CT2};
// Voltage wiring "2LL": phase-to-neutral values have no meaning.
inline constexpr int kVoltageWiring2LL = 2;

// ---- DO block (0x03C0), word indexes ---------------------------------------
namespace KelvroLDOWord {
inline constexpr int DO1Type = 0, DO2Type = 1, PulseConst = 2, PulseWidth = 3, DO1Output = 4, DO2Output = 5,
                     AlarmDelay = 6, DO1AlarmItem = 7, DO1AlarmOperator = 8, DO1AlarmSetpoint = 9, DO2AlarmItem = 10,
                     DO2AlarmOperator = 11, DO2AlarmSetpoint = 12, Baudrate2 = 13;
// Words 0 to 12 are written together; the module baud rate on its own.
inline constexpr int WrittenCount = 13;
} // namespace KelvroLDOWord
// The pulse width counts 20 ms, the alarm delay 300 ms.
inline constexpr int kPulseWidthUnitMs = 20;
inline constexpr int kAlarmDelayUnitMs = 300;

// ---- Writes ----------------------------------------------------------------
inline constexpr uint16_t kKelvroLSettingsStart = 0x0100;
inline constexpr uint16_t kKelvroLClockStart = 0x0184;
inline constexpr uint16_t kKelvroLClockWords = 6;

// ---- Real-time block (0x0130) ----------------------------------------------
inline constexpr int kKelvroLRealTimeWords = 37;
// The kind of each word; nullopt for the unused word 30.
extern const std::array<std::optional<TQuantityKind>, kKelvroLRealTimeWords> KelvroLRealTimeKinds;

// ---- Energy block (0x0156): five dwords --------------------------------------
inline constexpr int kKelvroLEnergyCounters = 5;
extern const std::array<TQuantityKind, kKelvroLEnergyCounters> KelvroLEnergyKinds;

// ---- THD block (0x0400): Volts AN/AB, BN/CA, CN/BC, I A, I B, I C --------------
inline constexpr int kKelvroLThdValues = 6;

// ---- Harmonic blocks: orders 2 and up, phase A, then B, then C ------------------
int KelvroLHarmonicOrders(int Model); // 24 (PY, orders 2 to 25) or 14 (PJ, 2 to 15)
inline constexpr int kKelvroLLogOrders = 24;
inline constexpr int kKelvroLPhases = 3;

// ---- Logging arrays ------------------------------------------------------------
inline constexpr int kKelvroLRealTimeLogValues = 29;
inline constexpr int kKelvroLDemandLogValues = 6;
inline constexpr int kKelvroLSpectrumLogValues = kKelvroLLogOrders * kKelvroLPhases;
// The real-time block words of the Real-Time and Demand arrays, in array order.
extern const std::array<int, kKelvroLRealTimeLogValues> KelvroLRealTimeLogWords;
extern const std::array<int, kKelvroLDemandLogValues> KelvroLDemandLogWords;

// ---- Identity block (0xF000) ------------------------------------------------------
// Characters 1 to 4 are the type code; its first two name the model.
inline constexpr int kKelvroLTypeCodeLength = 4;
QString KelvroLTypeCodePrefix(int Model); // "FC" (PJ), "FD" (PY)

// ---- Serial number block (0xF040, PY): its characters, two a word ------------------
inline constexpr int kKelvroLSerialCharacters = 32;

// ---- Commands ---------------------------------------------------------------------
// Each command writes its value (kKelvroLCommandValue; the energy reset 1
// first) to a register of the settings area.
enum class TKelvroLCommand { ResetMaxMin, ResetEnergy, ResetDeviceRunTime, ResetLoadRunTime };
inline constexpr uint16_t kKelvroLResetMaxMinRegister = 0x010D;
inline constexpr uint16_t kKelvroLResetEnergyRegister = 0x010E;
inline constexpr uint16_t kKelvroLResetDeviceRunTimeRegister = 0x0110;
inline constexpr uint16_t kKelvroLResetLoadRunTimeRegister = 0x0111;
inline constexpr uint16_t kKelvroLCommandValue = 0x000A;

// ---- Settings sections (the writers) -------------------------------------------------
enum class TKelvroLSection { General, DigitalIO };
