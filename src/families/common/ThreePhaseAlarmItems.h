#pragma once
// The alarm items the three-phase meters (the classic and VQ families) share
// as their first 32: frequency, voltages, currents, powers, power factors
// and unbalances, each with the unit of its reading. A family's item table
// starts with them, with its own value kind for each quantity, and goes on
// with the family's own items.
#include "framework/AlarmItemTable.h"

#include <array>
#include <cstddef>

enum class TThreePhaseQuantity {
  Frequency,
  Voltage,
  Current,
  ActivePower,
  ReactivePower,
  ApparentPower,
  PowerFactor,
  Unbalance,
};
inline constexpr std::size_t kThreePhaseQuantityCount = std::size_t(TThreePhaseQuantity::Unbalance) + 1;

struct TThreePhaseAlarmItem {
  const char *Text;
  const char *Unit;
  TThreePhaseQuantity Quantity;
};

inline constexpr std::size_t kThreePhaseAlarmItemCount = 32;

namespace ThreePhaseAlarm {
using Q = TThreePhaseQuantity;
inline constexpr std::array<TThreePhaseAlarmItem, kThreePhaseAlarmItemCount> kItems{{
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

// The shared items, each with the family's kind of its quantity (KindOf in
// the order of TThreePhaseQuantity), followed by the family's own items Own.
template <typename TKind, std::size_t N>
constexpr std::array<TAlarmItem<TKind>, kThreePhaseAlarmItemCount + N>
ThreePhaseAlarmItems(const std::array<TKind, kThreePhaseQuantityCount> &KindOf,
                     const std::array<TAlarmItem<TKind>, N> &Own) {
  std::array<TAlarmItem<TKind>, kThreePhaseAlarmItemCount + N> items{};
  for (std::size_t i = 0; i < kThreePhaseAlarmItemCount; ++i) {
    const TThreePhaseAlarmItem &shared = ThreePhaseAlarm::kItems[i];
    items[i] = {shared.Text, shared.Unit, KindOf[std::size_t(shared.Quantity)]};
  }
  for (std::size_t i = 0; i < N; ++i) items[kThreePhaseAlarmItemCount + i] = Own[i];
  return items;
}
