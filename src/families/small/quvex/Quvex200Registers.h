#pragma once
// The register maps of the Quvex family (Quvex 220, Quvex 240) as tables:
// the blocks each model reads, the word layouts of the general blocks, and the registers
// the writers and commands address. Nothing else knows a register address
// or a word count of this family.
#include "framework/BlockMap.h"
#include "framework/RegisterWords.h"
#include "logging/LogCategories.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

// ModelIndex of the family's windows.
enum TQuvex200Model : int { kmQuvex220 = 0, kmQuvex240 = 1 };
inline constexpr int kQuvex200FirstTypeIndex = 14;

// The family's page indexes (the UI frame's PageIndex).
namespace Quvex200Page {
inline constexpr int RealTime = 0, DeviceInformation = 1, General = 2;
} // namespace Quvex200Page

enum class TQuvex200Block {
  General,        // 0x0100, 21 (220) or 34 (240): the general settings
  Energy220,      // 0x0115, 2 (220): the energy counter, s32/100 kWh
  VoltageSensor,  // 0x0117, 2 (220): voltage sensor input, output
  Readings,       // 0x0200, 8 (220) or 10 (240): singles
  RunTimes,       // 0x0280, 4 (240): device and load run time, s32/100 h
  Energy240,      // 0x0300, 8 (240): E_imp, E_exp, E_total, E_net, s32/100 kWh
  Identity,       // 0xF000, 9: 18 characters
  SerialNumber,   // 0xF040, 16 (240): 32 characters
  AnalogOutput,   // 0xF200, 6 (220) or 9 (240): output type, range, sensor code
  Relays,         // coils 0, 2 (function 01)
  DigitalInputs,  // discrete inputs 0, 4 (220) or 2 (240) (function 02)
};
inline constexpr int kQuvex200BlockCount = int(TQuvex200Block::DigitalInputs) + 1;

// The family's register map (framework/BlockMap.h), a read per model (the
// pages' reads are rows of the family's declaration, Quvex200Family.cpp),
// a block's read per model and the function-03 block a reply is.
using TQuvex200Map = TBlockMap<TQuvex200Block, 2>;
const TQuvex200Map &Quvex200Map();
std::optional<TRegisterRead> Quvex200Read(TQuvex200Block Block, int Model);
using TQuvex200PollRead = TPollRead<TQuvex200Block>;

// ---- General block of the Quvex 220 (0x0100, 21 words) ---------------------
namespace Quvex220GeneralWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, Imax = 3, Umax = 4, RO1Output = 5,
                     RO1MomentaryOnTime = 6, RO2Output = 7, RO2MomentaryOnTime = 8, AOObject = 9, BacklightTime = 10,
                     AlarmItems = 11, AlarmOperator = 12, AlarmDelay = 13, AlarmOutput = 14,
                     AlarmSetpoint = 15, // single, two words
                     LowLimit = 17,      // single
                     HighLimit = 19;     // single
inline constexpr int Count = 21;
// Written in two parts: words 0-16, then the two limits.
inline constexpr int FirstWriteWords = 17;
inline constexpr int SecondWriteWords = 4;
} // namespace Quvex220GeneralWord

// ---- General block of the Quvex 240 (0x0100, 34 words) ----------------------
namespace Quvex240GeneralWord {
inline constexpr int Password = 0, Address = 1, Baudrate = 2, Parity = 3, IMaxInput = 4, IDividerOutput = 5,
                     ISensorType = 6, VMaxInput = 7, VSensorType = 8, AO1Channel = 9, AO1LLOpt = 10,
                     AO1LowLimit = 11, AO1HLOpt = 12, AO1HighLimit = 13, AO2Channel = 14, AO2LLOpt = 15,
                     AO2LowLimit = 16, AO2HLOpt = 17, AO2HighLimit = 18, RO1Output = 19, RO1MomentaryOnTime = 20,
                     RO1AlarmVar = 21, RO1AlarmOperator = 22, RO1AlarmDelay = 23,
                     RO1AlarmSetpoint = 24, // single
                     RO2Output = 26, RO2MomentaryOnTime = 27, RO2AlarmVar = 28, RO2AlarmOperator = 29,
                     RO2AlarmDelay = 30,
                     RO2AlarmSetpoint = 31, // single
                     BacklightTime = 33;
inline constexpr int Count = 34;
// Written in two parts: words 0-8 (address, baud rate, inputs), then 9-33.
inline constexpr int FirstWriteWords = 9;
inline constexpr int SecondWriteWords = 25;
} // namespace Quvex240GeneralWord

// ---- Readings (0x0200): word index of each single -----------------------------
struct TQuvex200ReadingWords {
  int Voltage;
  int Current;
  int Power;
  int AnalogOutput1;
  int AnalogOutput2; // -1 on the 220
};
const TQuvex200ReadingWords &Quvex200ReadingWords(int Model);

// ---- Analog output block (0xF200), word indexes ---------------------------------
inline constexpr int kQuvex200AOTypeWord = 0;
inline constexpr int kQuvex240AORangeWord = 1;
int Quvex200SensorCodeWord(int Model); // 5 (220) or 6 (240)

// ---- Writes and commands --------------------------------------------------------
inline constexpr uint16_t kQuvex200GeneralStart = 0x0100;
// The Quvex 240's energy counters, each written on its own: E_imp, E_exp, E_total, E_net.
inline constexpr int kQuvex240EnergyCounters = 4;
uint16_t Quvex220EnergyRegister();
// The Quvex 240's clear commands: 0x000A written to their register.
inline constexpr uint16_t kQuvex240ClearEnergyRegister = 0x0122;
inline constexpr uint16_t kQuvex240ClearDeviceRunTimeRegister = 0x0123;
inline constexpr uint16_t kQuvex240ClearLoadRunTimeRegister = 0x0124;
inline constexpr uint16_t kQuvex240ClearValue = 0x000A;

// ---- Logging arrays ---------------------------------------------------------------
inline constexpr int kQuvex200RealTimeLogValues = 3; // voltage, current, power
inline constexpr int kQuvex200EnergyLogValues = 4;   // 240: E_imp, E_exp, E_total, E_net; 220: slot 0

// ---- Identity (0xF000): 18 characters, two a word, high byte first ------------------
inline constexpr int kQuvex200IdentityCharacters = 18;
inline constexpr int kQuvex240SerialCharacters = 32;
QString Quvex200IdentityText(const QVector<uint16_t> &Values);
// Whether a window of Model takes a meter of Identity: a Quvex 220 the codes
// "GA", "GB" and "GC", a Quvex 240 "HF" (its fourth character names the
// edition and is not checked).
bool Quvex200ModelAccepts(int Model, const QString &Identity);
