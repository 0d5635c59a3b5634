#pragma once
// The settings blocks of an -X meter (Kelvro-HU, -HV, -HW, -HZ) as tables
// over its settings record (KelVroXSettingsRecord.h). The device window
// holds the record as data (its member Settings); the decoder, the section
// writers, the parameter file and the settings pages walk the same rows, so
// no field is mapped twice. The rows call the record's value rules
// (KelVroXSettingsFormat.h); those never call back into the tables.
#include "families/x/KelVroXSettingsFormat.h"
#include "families/x/KelVroXSettingsRecord.h"
#include "framework/SettingsTable.h"

#include <QVector>

#include <array>
#include <cstdint>

using TKelVroXSettingsTable = TSettingsTable<TKelVroXSettingsRecord>;

// The settings blocks, each at its start with the count of its read:
// 0x1000 (19 words), 0x1009 (22), 0x1013 (7), 0x1015 (1), 0x101A (3),
// 0x101D (8), 0x1025 (1), 0x1027 (2), 0x1028 (20), 0x103D (1), 0x103E (2),
// 0x1040 (2), seasons 1 to 4 (75 words; the read of seasons 2 and 4 asks
// for 76), 0x14F0 (80) and 0x32A8 (22).
enum TKelVroXTable : size_t { XGeneral, XOutput, XDemand, XStatistic, XDirection, XAlarmControl, XDITrigger, XTrend,
                              XEnergy, XBacklight, XEnergyMode, XDemandSync, XSeason1, XSeason2, XSeason3, XSeason4,
                              XAlarmRules, XEligibility, XTables };
// All of them, built once; season s (0-based) at XSeason1 + s.
const std::array<TKelVroXSettingsTable, XTables> &KelVroXSettingsTables();
// One of them as a getter, for the rows that take one (TableRows, TableWords).
template <TKelVroXTable Table> const TKelVroXSettingsTable &KelVroXTable() { return KelVroXSettingsTables()[Table]; }

// The getters' names the decoder and the parameter keys use.
inline constexpr auto &KelVroXGeneralSettings = KelVroXTable<XGeneral>;
inline constexpr auto &KelVroXOutputSettings = KelVroXTable<XOutput>;
inline constexpr auto &KelVroXDemandSettings = KelVroXTable<XDemand>;
inline constexpr auto &KelVroXStatisticSettings = KelVroXTable<XStatistic>;
inline constexpr auto &KelVroXDirectionSettings = KelVroXTable<XDirection>;
inline constexpr auto &KelVroXAlarmControlSettings = KelVroXTable<XAlarmControl>;
inline constexpr auto &KelVroXDITriggerSettings = KelVroXTable<XDITrigger>;
inline constexpr auto &KelVroXTrendSettings = KelVroXTable<XTrend>;
inline constexpr auto &KelVroXEnergySettings = KelVroXTable<XEnergy>;
inline constexpr auto &KelVroXBacklightSettings = KelVroXTable<XBacklight>;
inline constexpr auto &KelVroXEnergyModeSettings = KelVroXTable<XEnergyMode>;
inline constexpr auto &KelVroXDemandSyncSettings = KelVroXTable<XDemandSync>;
inline constexpr auto &KelVroXSeason1Settings = KelVroXTable<XSeason1>;
inline constexpr auto &KelVroXSeason2Settings = KelVroXTable<XSeason2>;
inline constexpr auto &KelVroXSeason3Settings = KelVroXTable<XSeason3>;
inline constexpr auto &KelVroXSeason4Settings = KelVroXTable<XSeason4>;
inline constexpr auto &KelVroXAlarmRuleSettings = KelVroXTable<XAlarmRules>;
inline constexpr auto &KelVroXEligibilitySettings = KelVroXTable<XEligibility>;

// The demand block's words (7): the table's (converted at Ratios, as every
// table of the record is), with the method word read while the field is
// -1, no method chosen (UnnamedDemandMethodWord). With a
// checking run's Refusals, none when a row was refused (noted there).
std::optional<QVector<uint16_t>> ConvertDemandSettingsWords(const TKelVroXSettingsRecord &Record,
                                                            const TMeterRatios &Ratios, TSettingRefusals *Refusals);
QVector<uint16_t> DemandSettingsWords(const TKelVroXSettingsRecord &Record, const TMeterRatios &Ratios);
// The PT and CT ratios a write of Record's general settings gives the
// meter, by its rated current; raises as the writer does.
TMeterRatios GeneralRatiosWritten(const TKelVroXSettingsRecord &Record);
