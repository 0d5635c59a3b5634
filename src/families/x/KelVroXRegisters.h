#pragma once
// The register map of the -X family (Kelvro-HU, -HV, -HW, -HZ) as tables:
// a row per block with the read each model sends; the pages' reads and the
// reads of a logging cycle are rows of the declaration (KelVroXFamily.cpp).
// Nothing else knows a register address or a word count of this family. The
// four models read the same blocks; their trees differ in the pages they list.
#include "framework/AddressAdoption.h"
#include "framework/BlockMap.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

// ModelVariant of the family's windows: the device type index + 1.
enum TKelVroXModel : int { kmKelvroHU = 1, kmKelvroHV = 2, kmKelvroHW = 3, kmKelvroHZ = 4 };
inline constexpr int kKelVroXModels = 4;

enum class TKelVroXBlock {
  Identity,         // model code and rated current, 20 characters
  DeviceInfoExtra,  // device information page extra
  General,          // general settings; word 1 holds the address
  Outputs,          // digital and relay outputs
  DemandSettings,   // demand period, method, sub-interval
  OtherSettings,    // other settings
  BacklightAndMore, // general page, second part
  AlarmSettings,    // alarm settings
  AlarmEnable,      // alarm settings, enable word
  TrendInterval,    // trend record interval
  EnergySettings,   // energy settings
  AlarmOutput,      // alarm output
  EnergySettings2,  // energy settings, second part
  DemandSync,       // demand synchronisation by digital input
  SystemStatus,     // system status
  SystemStatusLogs, // system status, log flags and pointers
  Clock,            // device clock: year, month, day, hour, minute, second
  TouSchedule1,     // TOU schedules, part 1
  TouSchedule2,     // TOU schedules, part 2
  TouSchedule3,     // TOU schedules, part 3
  TouSchedule4,     // TOU schedules, part 4
  EnergyRealTime,   // energy
  FrozenTime,       // time of the frozen copy
  FrozenCumulativeTouA,
  FrozenCumulativeTouB,
  FrozenCumulativeTouC,
  FrozenCumulativeTou,
  FrozenCurrentMonthTouA,
  FrozenCurrentMonthTouB,
  FrozenCurrentMonthTouC,
  FrozenCurrentMonthTou,
  FrozenRealTime,
  PriorMonthTime, // time of the prior month's copy
  PriorMonthTouA,
  PriorMonthTouB,
  PriorMonthTouC,
  PriorMonthTou,
  CurrentMonthTouA,
  CurrentMonthTouB,
  CurrentMonthTouC,
  CurrentMonthTou,
  CumulativeTouA,
  CumulativeTouB,
  CumulativeTouC,
  CumulativeTou,
  AlarmChannels, // alarm channel settings
  AlarmLog1,
  AlarmLog2,
  SoeLog1,
  SoeLog2,
  WaveformLog1,
  WaveformLog2,
  WaveformLog3,
  WaveformLog4,
  WaveformLog5,
  WaveformSamples, // waveform log: 80 samples of a capture from any start
  TrendPointer, // trending log: the newest record's number
  TrendHeader,  // trending log: the newest record's time
  TrendRecords, // trending log: 1 to 17 records of the ring from a record's start
  EligibilitySettings, // voltage eligibility settings
  EligibilityDaily1,
  EligibilityMonthly1,
  EligibilityYearly1,
  EligibilityCumulative1,
  EligibilityDaily2,
  EligibilityMonthly2,
  EligibilityYearly2,
  EligibilityCumulative2,
  EligibilityFrozen1,
  EligibilityFrozen3,
  EligibilityFrozen5,
  EligibilityFrozen7,
  EligibilityFrozen2,
  EligibilityFrozen4,
  EligibilityFrozen6,
  EligibilityFrozen8,
  EligibilityDaily4,
  EligibilityMonthly4,
  EligibilityYearly4,
  EligibilityDaily5,
  EligibilityMonthly5,
  EligibilityYearly5,
  EligibilityDaily3,
  EligibilityMonthly3,
  EligibilityYearly3,
  EligibilityFrozenTime,
  RealTime,        // real-time metering
  Sequence,        // sequence components
  Thd,             // THD
  VoltageSpectrum, // voltage harmonics
  CurrentSpectrum, // current harmonics
  DemandHead,      // demand
  Demand,          // demand
  PeakDemand,      // peak demand
  MaxMinCurrent1,
  MaxMinCurrent2,
  MaxMinCurrent3,
  MaxMinCurrent4,
  MaxMinPriorTime,
  MaxMinPrior1,
  MaxMinPrior2,
  MaxMinPrior3,
  MaxMinPrior4,
  Unbalance,     // sequence components, unbalance
  PhaseAngles,   // phase angles
  Relays,        // relay states (coils)
  DigitalInputs, // digital inputs
};

// The family's register map (framework/BlockMap.h), a read per model (index ModelVariant - 1).
using TKelVroXMap = TBlockMap<TKelVroXBlock, kKelVroXModels>;
const TKelVroXMap &KelVroXMap();

// Where the meters keep their own address: word 1 of the general block.
TAddressRegister KelVroXAddressRegister();

// A request as the framework builds it ("01,...") written to address "00",
// as the family writes its requests: the window puts in the device's
// address, but for a request sent as written (the demand synchronisation's
// broadcast).
QString KelVroXRequestText(const QString &Text);

// The relays: coils from 0 (the Relays block).
inline constexpr uint16_t kXRelayCoils = 0x0000;
// The readings pages' commands (rows of the declaration, KelVroXFamily.cpp): a 1 written to 0x1016
// resets the demands, to 0x1017 the peak demands, to 0x103C the run time and
// to 0x1026 captures waveforms now; 0x000A written to 0x1014 resets the
// maxima and minima; zero words from 0x1060 (16), 0x1047 (20) and 0x105B (5)
// clear the alarm, SOE and waveform log flags; 0x1070 takes the newest
// trending record's number; 0xFF00 written to 0x8000 as a broadcast
// synchronises the demand calculation of every meter on the bus.
namespace KelVroXCommandRegister {
inline constexpr uint16_t MaxMinReset = 0x1014, DemandReset = 0x1016, PeakDemandReset = 0x1017, WaveCapture = 0x1026,
                          RunTimeReset = 0x103C, SoeFlags = 0x1047, WaveFlags = 0x105B, AlarmFlags = 0x1060,
                          TrendFlag = 0x1070, DemandSync = 0x8000;
} // namespace KelVroXCommandRegister
inline constexpr uint16_t kXCommandValue = 1, kXMaxMinResetValue = 0x000A, kXDemandSyncValue = 0xFF00;
inline constexpr int kXAlarmFlags = 16, kXSoeFlags = 20, kXWaveFlags = 5;

// The logs kept in holding registers: the waveform log's five captures of
// 970 words from 0x1680, each a 10-word header (the WaveformLog blocks)
// before its samples, read 80 words at a time (the WaveformSamples block),
// 12 reads a capture; the trending log's ring of 336 records of seven words
// from 0x2978, at most 17 records a read (the TrendRecords block).
inline constexpr uint16_t kXWaveLogStart = 0x1680, kXWaveCaptureWords = 970, kXWaveHeaderWords = 10;
inline constexpr int kXWaveReads = 12, kXWaveReadWords = 80;
inline constexpr uint16_t kXTrendRingStart = 0x2978;
inline constexpr int kXTrendRecords = 336, kXTrendRecordWords = 7, kXTrendRecordsPerRead = 17;

// The alarm log (AlarmLog1, AlarmLog2) and the SOE log (SoeLog1, SoeLog2):
// half of each log's records in each block; the second block's read asks
// for one word more, which is not used.
inline constexpr int kXAlarmRecords = 16, kXAlarmBlockRecords = 8, kXAlarmRecordWords = 10;
inline constexpr int kXAlarmBlockWords[] = {kXAlarmBlockRecords * kXAlarmRecordWords,
                                            kXAlarmBlockRecords * kXAlarmRecordWords + 1};
inline constexpr int kXSoeRecords = 20, kXSoeBlockRecords = 10, kXSoeRecordWords = 8;
inline constexpr int kXSoeBlockWords[] = {kXSoeBlockRecords * kXSoeRecordWords, kXSoeBlockRecords * kXSoeRecordWords + 1};

// The words of the phase-angle block (PhaseAngles) and of the sequence
// components' block (Unbalance).
inline constexpr int kXPhaseAngleWords = 9, kXSequenceWords = 12;

// A settings page's command: Words written from word Word of Block's read
// ("00,10,10,30,00,02,04,00,00,00,01": a mode word 0, "At Once", and the
// command word 1 after it).
QString KelVroXCommandWriteText(TKelVroXBlock Block, int Word, const QVector<uint16_t> &Words);
