#pragma once
// Where the time-of-use blocks of a meter with tariffs lie: one set of
// register bases per family (the VQT's at 0x7700 to 0x7B00 and its rules at
// 0xF700; the SJ meters' blocks 0x7000 lower and their rules at 0xF600),
// the words each block is read with, and which block a reply is. The
// day schedules and the ten-year tables alternate in length (43 and 42
// words, 93 and 92), as the pages read them.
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

inline constexpr TTouBases kTouBasesVQT{0x7700, 0x7800, 0x7820, 0x7844, 0x7A90,
                                        0x7ABD, 0x7AEA, 0x7B00, 0xF700, 0xF764};
inline constexpr uint16_t kTouSJBlockShift = 0x7000;
inline constexpr TTouBases kTouBasesSJ{
    kTouBasesVQT.DaylightSaving - kTouSJBlockShift, kTouBasesVQT.Parameters - kTouSJBlockShift,
    kTouBasesVQT.Seasons - kTouSJBlockShift,        kTouBasesVQT.DaySchedules - kTouSJBlockShift,
    kTouBasesVQT.Holidays1 - kTouSJBlockShift,      kTouBasesVQT.Holidays2 - kTouSJBlockShift,
    kTouBasesVQT.TenYearHolidays - kTouSJBlockShift, kTouBasesVQT.HolidayYears - kTouSJBlockShift,
    0xF600,                                         0xF664};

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

// The start and word count Block is read with at Bases.
TTouRead TouRead(const TTouBases &Bases, TTouBlock Block);
// The block a reply of Count words from Start is, or none: only at a
// block's start with its exact count (a 43-word reply at the second day
// schedule is none).
std::optional<TTouBlock> TouBlockAt(const TTouBases &Bases, uint16_t Start, int Count);
