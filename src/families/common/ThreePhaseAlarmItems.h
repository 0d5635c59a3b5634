#pragma once
// The alarm items the three-phase meters (the classic, VQ and -X families)
// share as their first 32: frequency, voltages, currents, powers, power
// factors and unbalances, each with the unit of its reading and its quantity
// kind. A family's item table starts with them and goes on with the
// family's own items.
#include "families/common/QuantityKind.h"
#include "framework/AlarmItemTable.h"

#include <array>
#include <cstddef>

inline constexpr std::size_t kThreePhaseAlarmItemCount = 32;

namespace ThreePhaseAlarm {
using Q = TQuantityKind;
inline constexpr std::array<TAlarmItem<Q>, kThreePhaseAlarmItemCount> kItems{{
    {"Frequency", " Hz", Q::Frequency},
    {"Volts AN", " V", Q::Voltage},
    {"Volts BN", " V", Q::Voltage},
    {"Volts CN", " V", Q::Voltage},
    {"Volts LN Average", " V", Q::Voltage},
    {"Volts AB", " V", Q::Voltage},
    {"Volts BC", " V", Q::Voltage},
    {"Volts CA", " V", Q::Voltage},
    {"Volts LL Average", " V", Q::Voltage},
    {"I A", " A", Q::Current},
    {"I B", " A", Q::Current},
    {"I C", " A", Q::Current},
    {"I Average", " A", Q::Current},
    {"I N", " A", Q::Current},
    {"Watt A", " kW", Q::ActivePower},
    {"Watt B", " kW", Q::ActivePower},
    {"Watt C", " kW", Q::ActivePower},
    {"Watt Total", " kW", Q::ActivePower},
    {"VAR A", " kvar", Q::ReactivePower},
    {"VAR B", " kvar", Q::ReactivePower},
    {"VAR C", " kvar", Q::ReactivePower},
    {"VAR Total", " kvar", Q::ReactivePower},
    {"VA A", " kVA", Q::ApparentPower},
    {"VA B", " kVA", Q::ApparentPower},
    {"VA C", " kVA", Q::ApparentPower},
    {"VA Total", " kVA", Q::ApparentPower},
    {"Pwr Factor A", "", Q::PowerFactor},
    {"Pwr Factor B", "", Q::PowerFactor},
    {"Pwr Factor C", "", Q::PowerFactor},
    {"Pwr Factor Total", "", Q::PowerFactor},
    {"Unbalance V", " %", Q::Unbalance},
    {"Unbalance I", " %", Q::Unbalance},
}};
} // namespace ThreePhaseAlarm

// The shared items followed by the family's own items Own.
template <std::size_t N>
constexpr std::array<TAlarmItem<TQuantityKind>, kThreePhaseAlarmItemCount + N>
ThreePhaseAlarmItems(const std::array<TAlarmItem<TQuantityKind>, N> &Own) {
  std::array<TAlarmItem<TQuantityKind>, kThreePhaseAlarmItemCount + N> items{};
  for (std::size_t i = 0; i < kThreePhaseAlarmItemCount; ++i) items[i] = ThreePhaseAlarm::kItems[i];
  for (std::size_t i = 0; i < N; ++i) items[kThreePhaseAlarmItemCount + i] = Own[i];
  return items;
}
