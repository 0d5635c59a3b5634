#pragma once
// The 35 alarm channels of the digital outputs of the -L and SJ families:
// the channel list their Digital I/O pages offer, each text naming its unit,
// in the order of the meters' alarm item register, each the quantity kind
// its setpoint holds. The texts carry the unit, so the items have none.
#include "families/common/QuantityKind.h"
#include "framework/AlarmItemTable.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kDigitalOutputAlarmItemCount = 35;

namespace DigitalOutputAlarm {
using Q = TQuantityKind;
inline constexpr std::array<TAlarmItem<Q>, kDigitalOutputAlarmItemCount> kItems{{
    {"Frequency (Hz)", "", Q::Frequency},
    {"Volts AN (V)", "", Q::Voltage},
    {"Volts BN (V)", "", Q::Voltage},
    {"Volts CN (V)", "", Q::Voltage},
    {"Volts AB (V)", "", Q::Voltage},
    {"Volts BC (V)", "", Q::Voltage},
    {"Volts CA (V)", "", Q::Voltage},
    {"I A (A)", "", Q::Current},
    {"I B (A)", "", Q::Current},
    {"I C (A)", "", Q::Current},
    {"I N (A)", "", Q::Current},
    {"Watt A (kW)", "", Q::ActivePower},
    {"Watt B (kW)", "", Q::ActivePower},
    {"Watt C (kW)", "", Q::ActivePower},
    {"Watt Total (kW)", "", Q::ActivePower},
    {"VAR A (kvar)", "", Q::ReactivePower},
    {"VAR B (kvar)", "", Q::ReactivePower},
    {"VAR C (kvar)", "", Q::ReactivePower},
    {"VAR Total (kvar)", "", Q::ReactivePower},
    {"VA Total (kVA)", "", Q::ApparentPower},
    {"Pwr Factor A", "", Q::PowerFactor},
    {"Pwr Factor B", "", Q::PowerFactor},
    {"Pwr Factor C", "", Q::PowerFactor},
    {"Pwr Factor Total", "", Q::PowerFactor},
    {"Unbalance V (%)", "", Q::Unbalance},
    {"Unbalance I (%)", "", Q::Unbalance},
    {"Dmd Watt Total (kW)", "", Q::ActivePower},
    {"Dmd VAR Total (kvar)", "", Q::ReactivePower},
    {"Dmd I A (A)", "", Q::Current},
    {"Dmd I B (A)", "", Q::Current},
    {"Dmd I C (A)", "", Q::Current},
    {"VA A (kVA)", "", Q::ApparentPower},
    {"VA B (kVA)", "", Q::ApparentPower},
    {"VA C (kVA)", "", Q::ApparentPower},
    {"Dmd VA Total (kVA)", "", Q::ApparentPower},
}};
} // namespace DigitalOutputAlarm
