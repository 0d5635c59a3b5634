#pragma once
// The layout of the time-of-use blocks of a meter with tariffs, the one
// registers file of the shared time-of-use pieces: the words each block is
// read and written with, how far apart the day schedules and the holiday
// years lie, and where a family keeps them (TTouPlaces, stated once in the
// family's registers file: the VQT's at 0x7700 to 0x7B00 and its rules at
// 0xF700, the SJ meters' blocks 0x7000 lower and their rules at 0xF600).
// The day schedules and the ten-year tables alternate in length (43 and 42
// words, 93 and 92), as the pages read them.
#include "families/tou/TouSettings.h"

#include <QVector>

#include <cstdint>
#include <optional>

enum class TTouBlockKind {
  DaylightSaving,
  Parameters,
  Seasons,
  DaySchedule, // Index 0 to 13
  Holidays1,
  Holidays2,
  TenYearHolidays,
  HolidayYear, // Index 0 to 9
  RuleDates,
  RuleSchedules,
};

struct TTouBlock {
  TTouBlockKind Kind;
  int Index = 0;
  bool operator==(const TTouBlock &) const = default;
};

// The words Block is read with.
uint16_t TouReadCount(TTouBlock Block);
// How far Block lies from the first block of its kind (the day schedules
// 0x2A apart, the holiday years 0x5C; 0 for a kind of one block).
uint16_t TouBlockOffset(TTouBlock Block);

// The words each block is written with; its read takes one more where the
// meter keeps a word of its own after it (the fault word, a spare word).
namespace TouWrittenWords {
inline constexpr int Parameters = 14, Seasons = 36, DaySchedule = 42, Holidays = 45, DaylightSaving = 24, Span = 3,
                     Year = 92;
} // namespace TouWrittenWords

// A family's block of its register map and the address it starts at (of
// the day schedules and the holiday years, the first: the others are the
// consecutive blocks after it).
template <typename TBlock> struct TTouPlace {
  TBlock Block;
  uint16_t Start;
};

// Where a family keeps its time-of-use blocks, the one statement of them:
// its map reads each block from here (Start, TouReadCount), its decoder
// knows a block the map matched by it (KindOf), and the writers and the
// restore command write and read back these blocks.
template <typename TBlock> struct TTouPlaces {
  TTouPlace<TBlock> DaylightSaving; // 24 words
  TTouPlace<TBlock> Parameters;     // 15 words
  TTouPlace<TBlock> Seasons;        // 36 words
  TTouPlace<TBlock> DaySchedules;   // 14 blocks, 0x2A apart
  TTouPlace<TBlock> Holidays1;      // 46 words: holidays 1 to 15
  TTouPlace<TBlock> Holidays2;      // 45 words: holidays 16 to 30
  TTouPlace<TBlock> TenYearHolidays; // 3 words: enable, first and last year
  TTouPlace<TBlock> HolidayYears;   // 10 blocks, 0x5C apart
  TTouPlace<TBlock> RuleDates;      // 100 words: two per holiday-code rule
  TTouPlace<TBlock> RuleSchedules;  // 50 words: one per rule

  // Of and KindOf count a day schedule's and a holiday year's block from
  // the first of its run: the runs hold no other place's block and do not
  // overlap. Each family asserts it of its places.
  constexpr bool RunsApart() const {
    const auto inRun = [](TBlock Block, TBlock First, int Count) {
      return int(Block) >= int(First) && int(Block) < int(First) + Count;
    };
    for (const TBlock block : {DaylightSaving.Block, Parameters.Block, Seasons.Block, Holidays1.Block, Holidays2.Block,
                               TenYearHolidays.Block, RuleDates.Block, RuleSchedules.Block})
      if (inRun(block, DaySchedules.Block, kTouDaySchedules) || inRun(block, HolidayYears.Block, kTouHolidayYears))
        return false;
    return !inRun(HolidayYears.Block, DaySchedules.Block, kTouDaySchedules) &&
           !inRun(DaySchedules.Block, HolidayYears.Block, kTouHolidayYears);
  }

  const TTouPlace<TBlock> &PlaceOf(TTouBlockKind Kind) const {
    using K = TTouBlockKind;
    switch (Kind) {
    case K::DaylightSaving: return DaylightSaving;
    case K::Parameters: return Parameters;
    case K::Seasons: return Seasons;
    case K::DaySchedule: return DaySchedules;
    case K::Holidays1: return Holidays1;
    case K::Holidays2: return Holidays2;
    case K::TenYearHolidays: return TenYearHolidays;
    case K::HolidayYear: return HolidayYears;
    case K::RuleDates: return RuleDates;
    case K::RuleSchedules: break;
    }
    return RuleSchedules;
  }
  // The family's block of Block.
  TBlock Of(TTouBlock Block) const { return TBlock(int(PlaceOf(Block.Kind).Block) + Block.Index); }
  // The address Block starts at.
  uint16_t StartOf(TTouBlock Block) const { return uint16_t(PlaceOf(Block.Kind).Start + TouBlockOffset(Block)); }
  // The time-of-use block the map's block Which is, or none for a block of
  // another kind.
  std::optional<TTouBlock> KindOf(TBlock Which) const {
    using K = TTouBlockKind;
    for (const K kind : {K::DaylightSaving, K::Parameters, K::Seasons, K::Holidays1, K::Holidays2, K::TenYearHolidays,
                         K::RuleDates, K::RuleSchedules})
      if (PlaceOf(kind).Block == Which) return TTouBlock{kind};
    const int day = int(Which) - int(DaySchedules.Block), year = int(Which) - int(HolidayYears.Block);
    if (day >= 0 && day < kTouDaySchedules) return TTouBlock{K::DaySchedule, day};
    if (year >= 0 && year < kTouHolidayYears) return TTouBlock{K::HolidayYear, year};
    return std::nullopt;
  }
};

// Every time-of-use block, in the order of the kinds, the day schedules
// and the holiday years from the first.
const QVector<TTouBlock> &TouBlocks();

// The rows of a family's register map for the blocks at Places: Row(block,
// start, count) for each, with the models and function the family reads
// them with.
template <typename TBlock, typename FRow> auto TouMapRows(const TTouPlaces<TBlock> &Places, FRow Row) {
  QVector<decltype(Row(TBlock{}, uint16_t{}, uint16_t{}))> rows;
  for (const TTouBlock block : TouBlocks()) rows << Row(Places.Of(block), Places.StartOf(block), TouReadCount(block));
  return rows;
}
