#include "families/tou/TouBlocks.h"

#include "families/tou/TouSettings.h"

namespace {
constexpr uint16_t kDayScheduleStride = 0x2A;
constexpr uint16_t kHolidayYearStride = 0x5C;
} // namespace

uint16_t TouReadCount(TTouBlock Block) {
  using K = TTouBlockKind;
  const bool even = Block.Index % 2 == 0;
  switch (Block.Kind) {
  case K::DaylightSaving: return 24;
  case K::Parameters: return 15;
  case K::Seasons: return 36;
  case K::DaySchedule: return even ? 43 : 42;
  case K::Holidays1: return 46;
  case K::Holidays2: return 45;
  case K::TenYearHolidays: return 3;
  case K::HolidayYear: return even ? 93 : 92;
  case K::RuleDates: return 2 * kTouHolidayRules;
  case K::RuleSchedules: return kTouHolidayRules;
  }
  return 0;
}

TTouRead TouRead(const TTouBases &Bases, TTouBlock Block) {
  using K = TTouBlockKind;
  const uint16_t count = TouReadCount(Block);
  switch (Block.Kind) {
  case K::DaylightSaving: return {Bases.DaylightSaving, count};
  case K::Parameters: return {Bases.Parameters, count};
  case K::Seasons: return {Bases.Seasons, count};
  case K::DaySchedule: return {uint16_t(Bases.DaySchedules + kDayScheduleStride * Block.Index), count};
  case K::Holidays1: return {Bases.Holidays1, count};
  case K::Holidays2: return {Bases.Holidays2, count};
  case K::TenYearHolidays: return {Bases.TenYearHolidays, count};
  case K::HolidayYear: return {uint16_t(Bases.HolidayYears + kHolidayYearStride * Block.Index), count};
  case K::RuleDates: return {Bases.RuleDates, count};
  case K::RuleSchedules: return {Bases.RuleSchedules, count};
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
