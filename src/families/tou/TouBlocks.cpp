#include "families/tou/TouBlocks.h"

#include "families/tou/TouSettings.h"

namespace {
constexpr uint16_t kDayScheduleStride = 0x2A;
constexpr uint16_t kHolidayYearStride = 0x5C;
} // namespace

TTouRead TouRead(const TTouBases &Bases, TTouBlock Block) {
  using K = TTouBlockKind;
  const bool even = Block.Index % 2 == 0;
  switch (Block.Kind) {
  case K::DaylightSaving: return {Bases.DaylightSaving, 24};
  case K::Parameters: return {Bases.Parameters, 15};
  case K::Seasons: return {Bases.Seasons, 36};
  case K::DaySchedule:
    return {uint16_t(Bases.DaySchedules + kDayScheduleStride * Block.Index), uint16_t(even ? 43 : 42)};
  case K::Holidays1: return {Bases.Holidays1, 46};
  case K::Holidays2: return {Bases.Holidays2, 45};
  case K::TenYearHolidays: return {Bases.TenYearHolidays, 3};
  case K::HolidayYear:
    return {uint16_t(Bases.HolidayYears + kHolidayYearStride * Block.Index), uint16_t(even ? 93 : 92)};
  case K::RuleDates: return {Bases.RuleDates, 2 * kTouHolidayRules};
  case K::RuleSchedules: return {Bases.RuleSchedules, kTouHolidayRules};
  }
  return {0, 0};
}

std::optional<TTouBlock> TouBlockAt(const TTouBases &Bases, uint16_t Start, int Count) {
  using K = TTouBlockKind;
  const auto is = [&](TTouBlock Block) {
    const TTouRead read = TouRead(Bases, Block);
    return read.Start == Start && read.Count == Count;
  };
  for (const K kind : {K::DaylightSaving, K::Parameters, K::Seasons, K::Holidays1, K::Holidays2, K::TenYearHolidays,
                       K::RuleDates, K::RuleSchedules})
    if (is({kind})) return TTouBlock{kind};
  for (int d = 0; d < kTouDaySchedules; ++d)
    if (is({K::DaySchedule, d})) return TTouBlock{K::DaySchedule, d};
  for (int k = 0; k < kTouHolidayYears; ++k)
    if (is({K::HolidayYear, k})) return TTouBlock{K::HolidayYear, k};
  return std::nullopt;
}
