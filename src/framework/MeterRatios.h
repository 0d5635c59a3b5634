#pragma once
// The meter's voltage and current transformer ratios, by which it scales
// its readings and holds its alarm setpoints. A setting the meter holds so
// (a setpoint) is converted with the ratios the meter will hold when it
// applies it: the write hands them to the rows that convert, as a value
// (TSettingRow::Setpoint, TTableWords, TFamilyDriver::WriteRatios); the
// mirror keeps only those the meter holds now.
#include <type_traits>
#include <utility>

// PT1 / PT2 and CT1 / CT2 from the meter's General block; 1 until that
// block has been read.
struct TMeterRatios {
  double PtRatio = 1.0;
  double CtRatio = 1.0;
};

// A settings mirror that keeps the ratios its meter holds (Ratios()): its
// tables may hold setpoints, so converting them takes the ratios a write
// gives (SettingsToWords).
template <class W, class = void> struct THoldsRatios : std::false_type {};
template <class W>
struct THoldsRatios<W, std::void_t<decltype(std::declval<const W &>().Ratios())>>
    : std::is_convertible<decltype(std::declval<const W &>().Ratios()), TMeterRatios> {};
template <class W> constexpr bool HoldsRatios = THoldsRatios<W>::value;

// The ratios Mirror's meter holds; 1 for a mirror that keeps none.
template <class W> TMeterRatios HeldRatios(const W &Mirror) {
  if constexpr (HoldsRatios<W>) return Mirror.Ratios();
  else return {};
}
