// The driver's clock and preset rows on a small declaration: the words of
// each clock layout for one time, and the block a preset reads back after
// its write (the first of its row's read-backs whose read holds the
// counter), or none.
#include "framework/FamilyDriver.h"

#include <gtest/gtest.h>

namespace ClockPresetRowsTest {
namespace {

// A clock of six words (year to second) and one of seven (with a weekday).
enum class TCpBlock { Clock6, Clock7, Totals, Phases };
using TCpMap = TBlockMap<TCpBlock, 1>;

// Clock6 and Clock7 share the start 0x0184, so only the word count tells them apart. Totals ends
// at 0x015F and Phases begins at 0x0160, so two-word counters run on from one block into the next
// without a gap.
const TCpMap &CpMap() {
  static const TCpMap map{
      TCpMap::Same(TCpBlock::Clock6, kReadHoldingRegisters, 0x0184, 6),
      TCpMap::Same(TCpBlock::Clock7, kReadHoldingRegisters, 0x0184, 7),
      TCpMap::Same(TCpBlock::Totals, kReadHoldingRegisters, 0x0156, 10),
      TCpMap::Same(TCpBlock::Phases, kReadHoldingRegisters, 0x0160, 30),
  };
  return map;
}

struct TCpRecord {};

// A host for a map of one model: 0 is the only valid model index here.
class TCpHost : public TFamilyHost<> {
public:
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }
};

using TCpFamily = TFamilyDescriptor<TCpRecord, TCpBlock, 1>;

struct ClockCase {
  TClockLayout Layout;
  TCpBlock Block;
  const char *Request;
};

class ClockLayouts : public testing::TestWithParam<ClockCase> {};

// After the start 0x0184 come the word count, the byte count and the words: 07DC, 05, 1F, 17, 3B,
// 01 are 2012, 5, 31, 23, 59, 1. The seven-word layouts add 4 for Thursday, WeekdayWords before
// the year and PackedWeekdayLast after the second.
TEST_P(ClockLayouts, WriteTheTimeInTheRowsLayout) {
  const TCpFamily family{.Map = CpMap(), .Clock = {{.Block = GetParam().Block, .Layout = GetParam().Layout}}};
  const TCpHost host;
  const TFamilyDriver<TCpRecord, TCpBlock, 1> driver(family, host);
  // A Thursday.
  EXPECT_EQ(driver.ClockRequest(QDateTime(QDate(2012, 5, 31), QTime(23, 59, 1))), GetParam().Request);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ClockLayouts,
    testing::Values(
        ClockCase{TClockLayout::Packed, TCpBlock::Clock6, "01,10,01,84,00,06,0C,07,DC,00,05,00,1F,00,17,00,3B,00,01"},
        ClockCase{TClockLayout::Words, TCpBlock::Clock6, "01,10,01,84,00,06,0C,07,DC,00,05,00,1F,00,17,00,3B,00,01"},
        ClockCase{TClockLayout::WeekdayWords, TCpBlock::Clock7,
                  "01,10,01,84,00,07,0E,00,04,07,DC,00,05,00,1F,00,17,00,3B,00,01"},
        ClockCase{TClockLayout::PackedWeekdayLast, TCpBlock::Clock7,
                  "01,10,01,84,00,07,0E,07,DC,00,05,00,1F,00,17,00,3B,00,01,00,04"}));

// Counter n is written as two words, high word first, at 0x0156 + 2n. Counter 4 lands on 0x015E,
// the last pair of Totals, and counter 5 on 0x0160, where Phases begins, so the read-back changes
// from ten words to thirty between them.
TEST(PresetRows, ReadBackTheBlockThatHoldsTheCounter) {
  const TScaledQuestion question{QString(), QString(), QString(), 10, {0, 100}};
  const TCpFamily family{.Map = CpMap(),
                         .Presets = {{.Block = TCpBlock::Totals,
                                      .Counters = 20,
                                      .Question = question,
                                      .ReadBacks = {TCpBlock::Totals, TCpBlock::Phases}}}};
  const TCpHost host;
  const TFamilyDriver<TCpRecord, TCpBlock, 1> driver(family, host);
  const TEnergyPreset<TCpBlock> &row = *driver.PresetRow();
  // 12345 goes out unscaled as 0000 3039; the 10 in the question does not change it here.
  EXPECT_EQ(driver.PresetRequests(row, 0, 12345), (QStringList{"01,10,01,56,00,02,04,00,00,30,39", "01,03,01,56,00,0A"}));
  EXPECT_EQ(driver.PresetRequests(row, 4, 1), (QStringList{"01,10,01,5E,00,02,04,00,00,00,01", "01,03,01,56,00,0A"}))
      << "the last of the totals";
  EXPECT_EQ(driver.PresetRequests(row, 5, 1), (QStringList{"01,10,01,60,00,02,04,00,00,00,01", "01,03,01,60,00,1E"}))
      << "the first per-phase counter";

  // Five counters of two words fill the ten of Totals; ReadBacks stays empty.
  const TCpFamily plain{.Map = CpMap(), .Presets = {{TCpBlock::Totals, 5, question}}};
  const TFamilyDriver<TCpRecord, TCpBlock, 1> noReadBack(plain, host);
  EXPECT_EQ(noReadBack.PresetRequests(*noReadBack.PresetRow(), 1, 1), QStringList{"01,10,01,58,00,02,04,00,00,00,01"})
      << "a row without read-backs writes alone";
}

} // namespace
} // namespace ClockPresetRowsTest
