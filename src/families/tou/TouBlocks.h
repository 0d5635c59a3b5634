#pragma once
// The layout of the time-of-use blocks of a meter with tariffs, the one
// registers file of the shared time-of-use pieces: the words each block is
// read and written with, how far apart the day schedules and the holiday
// years lie, and which block a reply is. Where the blocks lie is each
// family's (TTouBases in its registers file: the VQT's at 0x7700 to 0x7B00
// and its rules at 0xF700, the SJ meters' blocks 0x7000 lower and their
// rules at 0xF600). The day schedules and the ten-year tables alternate in
// length (43 and 42 words, 93 and 92), as the pages read them.
#include <cstdint>
#include <optional>

struct TTouBases {
  uint16_t DaylightSaving;  // 24 words
  uint16_t Parameters;      // 15 words
  uint16_t Seasons;         // 36 words
  uint16_t DaySchedules;    // 14 blocks, 0x2A apart
  uint16_t Holidays1;       // 46 words: holidays 1 to 15
  uint16_t Holidays2;       // 45 words: holidays 16 to 30
  uint16_t TenYearHolidays; // 3 words: enable, first and last year
  uint16_t HolidayYears;    // 10 blocks, 0x5C apart
  uint16_t RuleDates;       // 100 words: two per holiday-code rule
  uint16_t RuleSchedules;   // 50 words: one per rule
};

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

struct TTouRead {
  uint16_t Start;
  uint16_t Count;
  bool operator==(const TTouRead &) const = default;
};

// The words Block is read with.
uint16_t TouReadCount(TTouBlock Block);
// The start and word count Block is read with at Bases.
TTouRead TouRead(const TTouBases &Bases, TTouBlock Block);

// The words each block is written with; its read takes one more where the
// meter keeps a word of its own after it (the fault word, a spare word).
namespace TouWrittenWords {
inline constexpr int Parameters = 14, Seasons = 36, DaySchedule = 42, Holidays = 45, DaylightSaving = 24, Span = 3,
                     Year = 92;
} // namespace TouWrittenWords
// The block a reply of Count words from Start is, or none: only at a
// block's start with its exact count (a 43-word reply at the second day
// schedule is none).
std::optional<TTouBlock> TouBlockAt(const TTouBases &Bases, uint16_t Start, int Count);
