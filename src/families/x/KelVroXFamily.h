#pragma once
// The -X family's declaration (KelVroXFamily.cpp) and the driver the -X
// window holds (framework/FamilyDriver.h): the declaration's tables are over
// the window's settings record.
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXSettings.h"
#include "framework/FamilyDriver.h"

// The indexes (the UI frame's PageIndex) of the pages that code names
// besides their rows; every other page is its row alone.
namespace KelVroXPage {
inline constexpr int RealTime = 0, DigitalIO = 1, Demand = 2, MaxMinPrior = 31, DeviceInformation = 42, General = 43,
                     DigitalIOSettings = 44, Other = 50;
// The energy pages whose counters a click presets (their preset rows).
inline constexpr int RealTimeEnergy = 8, CurrentMonthTou = 9, CurrentMonthTouA = 10, CurrentMonthTouB = 11,
                     CurrentMonthTouC = 12, CumulativeTou = 17, CumulativeTouA = 18, CumulativeTouB = 19,
                     CumulativeTouC = 20;
} // namespace KelVroXPage

// The section writers, in the write-all's order.
enum class TKelVroXSection { General, DigitalIO, Demand, Energy, TOU, Alarm, VoltageEligibility, Other };
// The one-shot commands of the pages: the readings pages' (frmYX_Commands.h),
// then the settings pages'.
enum class TKelVroXCommand {
  DemandReset,
  PeakDemandReset,
  DemandSync,
  MaxMinReset,
  AlarmFlagsReset,
  SoeFlagsReset,
  WaveFlagsReset,
  TrendFlagReset,
  RunTimeReset,
  Relay1Off,
  Relay1On,
  Relay2Off,
  Relay2On,
  // The Waveform Log page's capture.
  WaveCapture,
  // The Energy settings page.
  EnergyFreeze,
  ResetRealTimeEnergy,
  RestoreTouDefaults,
  ResetTou,
  // The Voltage Eligibility Ratio settings page.
  ResetEligibility,
  FreezeEligibility,
};

using TKelVroXFamily = TFamilyDescriptor<TKelVroXSettingsRecord, TKelVroXBlock, kKelVroXModels>;
using TKelVroXDriver = TFamilyDriver<TKelVroXSettingsRecord, TKelVroXBlock, kKelVroXModels>;

// The family's declaration: pages, reads, section writers and the password row.
const TKelVroXFamily &KelVroXFamily();
// The keys of the parameter file's section, in the file's order (KelVroXParameters.cpp).
const TParameterKeys<TKelVroXSettingsRecord> &KelVroXParameterKeys();
// Whether Text, the file's value of Key, is one the export writes for words
// a window sends only as it read them (TParameterSection::WrittenAsRead).
bool KelVroXWrittenAsRead(const QString &Key, const QString &Text, const TMeterRatios &Ratios);
