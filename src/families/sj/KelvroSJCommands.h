#pragma once
// The one-shot commands of the SJ family's readings pages (the registers
// they write are KelvroSJRegisters.h's); their rows (question, models,
// request, the blocks each reads back) are the family's declaration
// (KelvroSJFamily.cpp), which the window runs (RunCommand) once the page
// has asked the password gate.
#include "families/sj/KelvroSJRegisters.h"

#include <QString>
#include <QVector>

#include <cstdint>

// RestoreTouDefaults: the time-of-use page's "Restore to Defaults" (TFrameYJ_TOUSettings::RestoreCommand).
enum class TKelvroSJCommand { ClearDICounters, ResetEnergy, ResetMaxMin, ResetDeviceRunTime, ResetLoadRunTime, RestoreTouDefaults };
