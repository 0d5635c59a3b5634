#pragma once
// The -X family's declaration (KelVroXFamily.cpp) and the driver the -X
// window holds (framework/FamilyDriver.h): the declaration's tables are over
// the window's settings record.
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXSettings.h"
#include "framework/FamilyDriver.h"

// The section writers, in the write-all's order.
enum class TKelVroXSection { General, DigitalIO, Demand, Energy, TOU, Alarm, VoltageEligibility, Other };

using TKelVroXFamily = TFamilyDescriptor<TKelVroXSettingsRecord, TKelVroXBlock, kKelVroXModels>;
using TKelVroXDriver = TFamilyDriver<TKelVroXSettingsRecord, TKelVroXBlock, kKelVroXModels>;

// The family's declaration: pages, reads, section writers and the password row.
const TKelVroXFamily &KelVroXFamily();
