#pragma once
// The one-shot commands of the SJ family's readings pages and the
// registers they write; their rows (question, models, request, the blocks
// each reads back) are the family's declaration (KelvroSJFamily.cpp), which
// the window runs (RunCommand) once the page has asked the password gate.
#include "families/sj/KelvroSJRegisters.h"

#include <QString>
#include <QVector>

#include <cstdint>

// RestoreTouDefaults: the time-of-use page's "Restore to Defaults" (TFrameYJ_TOUSettings::RestoreCommand).
enum class TKelvroSJCommand { ClearDICounters, ResetEnergy, ResetMaxMin, ResetDeviceRunTime, ResetLoadRunTime, RestoreTouDefaults };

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
inline constexpr int kKelvroSJTotalCounters = 5;
inline constexpr int kKelvroSJEnergyCounters = 20;
