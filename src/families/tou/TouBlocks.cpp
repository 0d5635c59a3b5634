/*
 * Holds the arithmetic of the time-of-use blocks: how many words each is read with, how far it
 * lies from the first of its kind, and the ordered list of them all. TTouPlaces adds the offset to
 * a family's start address, and TouMapRows walks the list to make the rows of the register map.
 */
#include "families/tou/TouBlocks.h"

#include <QVector>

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

uint16_t TouBlockOffset(TTouBlock Block) {
  switch (Block.Kind) {
  // Schedule 3, for example, starts 3 * 42 = 126 words after schedule 0.
  case TTouBlockKind::DaySchedule: return uint16_t(kDayScheduleStride * Block.Index);
  case TTouBlockKind::HolidayYear: return uint16_t(kHolidayYearStride * Block.Index);
  default: return 0;
  }
}

const QVector<TTouBlock> &TouBlocks() {
  // Built at the first call and shared from then on: 3 + 14 + 3 + 10 + 2 = 32 blocks.
  static const QVector<TTouBlock> blocks = [] {
    using K = TTouBlockKind;
    QVector<TTouBlock> all{{K::DaylightSaving}, {K::Parameters}, {K::Seasons}};
    for (int d = 0; d < kTouDaySchedules; ++d) all << TTouBlock{K::DaySchedule, d};
    all << TTouBlock{K::Holidays1} << TTouBlock{K::Holidays2} << TTouBlock{K::TenYearHolidays};
    for (int k = 0; k < kTouHolidayYears; ++k) all << TTouBlock{K::HolidayYear, k};
    all << TTouBlock{K::RuleDates} << TTouBlock{K::RuleSchedules};
    return all;
  }();
  return blocks;
}
