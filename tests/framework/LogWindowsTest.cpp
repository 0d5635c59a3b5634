// The shared pieces of on-board log reads: which records a read takes and
// the windows it asks for them in; records of a block into a list's rows,
// whole records only.
#include "framework/LogRecordRows.h"
#include "framework/LogWindows.h"
#include "framework/MaxMinList.h"

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace LogWindowsTest {
namespace {

// Records count from 0, and a range is cut to what the log holds instead of running past either
// end.
TEST(LogWindows, ARangeStaysInsideTheRecordsTheMeterKeeps) {
  struct Case {
    const char *Name;
    TLogRecordRange Range;
    int64_t First, Count;
  };
  // The newest 50 of 120 start at 120 - 50 = 70; of 30 they start at 0, not at -20. From record 5
  // of 100 only 95 are left. A start past the end keeps its First and gets a Count of 0, not a
  // negative one.
  const Case cases[] = {
      {"newest 50 of 30", NewestLogRecords(30, 50), 0, 30},
      {"newest 50 of 120", NewestLogRecords(120, 50), 70, 50},
      {"newest 10 of none", NewestLogRecords(0, 10), 0, 0},
      {"1000 from 5 of 100", LogRecordsFrom(100, 5, 1000), 5, 95},
      {"1000 from 0 of 60000", LogRecordsFrom(60000, 0, 1000), 0, 1000},
      {"from past the last", LogRecordsFrom(100, 120, 1000), 120, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Range.First, c.First) << c.Name;
    EXPECT_EQ(c.Range.Count, c.Count) << c.Name;
  }
}

TEST(LogWindows, RecordsSplitIntoFullWindowsAndTheRest) {
  struct Case {
    int64_t Count;
    int PerWindow;
    QVector<int> Records; // of each window
  };
  // 336 records by 17 make 19 full windows (323 records) and one of 13. A window size of 0 gives
  // no windows, so callers need no check of their own before splitting.
  const Case cases[] = {{95, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 5}},
                        {50, 10, {10, 10, 10, 10, 10}},
                        {336, 17, QVector<int>(19, 17) << 13},
                        {3, 17, {3}},
                        {0, 10, {}},
                        {20, 0, {}}};
  for (const Case &c : cases) {
    const TLogWindows windows = SplitLogWindows(c.Count, c.PerWindow);
    QVector<int> records;
    for (int w = 0; w < windows.Count(); ++w) records << windows.RecordsOf(w);
    EXPECT_EQ(records, c.Records) << c.Count << " by " << c.PerWindow;
    // The index one past the last window is allowed and gives 0, also when there are no windows at
    // all.
    EXPECT_EQ(windows.RecordsOf(windows.Count()), 0);
  }
}

TEST(LogRecordRows, OnlyWholeRecordsFillRowsFromTheirFirstColumn) {
  TMaxMinList list(nullptr, {"No.", "A", "B", "C"}, {"1", "2", "3", "4"}, QString(), std::function<void()>());
  // Two records of two words and half of a third, from row 1.
  const QVector<uint16_t> words{7, 8, 9, 10, 11};
  QVector<int> rows;
  // Starts at row 1 and column 2, with two words a record and at most four records. The callback
  // gets a pointer to its record's first word; it is not called for the lone 11, as reading
  // Record[1] there would pass the end of the block.
  LogRecords::FillRows(list, 1, 2, words, 2, 4, [&rows](const uint16_t *Record, int Row) {
    rows << Row;
    return QStringList{QString::number(Record[0]), QString::number(Record[1])};
  });
  EXPECT_EQ(rows, (QVector<int>{1, 2}));
  EXPECT_EQ(list.CellText(1, 1), "") << "the columns before the first stay";
  EXPECT_EQ(list.CellText(1, 2), "7");
  // The second record is 9, 10: it goes to row 2, and its second cell to column 3.
  EXPECT_EQ(list.CellText(2, 3), "10");
  EXPECT_EQ(list.CellText(3, 2), "");
  // Five words hold two whole records of two words; the limit of 1 cuts that to one.
  EXPECT_EQ(LogRecords::WholeRecords(words, 2, 1), 1) << "never more than the block holds";
}

// Two blocks of one log (a scale in the context) and one that needs none.
enum class TLogBlock { First, Second, Other, Unrouted };
// The text carries both the scaled value and the row, so a check on one cell proves that the
// context and the row number were passed on.
QStringList ScaledCells(const int &Scale, const uint16_t *Record, int Row) {
  return {QStringLiteral("%1@%2").arg(Record[0] * Scale).arg(Row)};
}
QStringList PlainCells(const uint16_t *Record, int) { return {QString::number(Record[0])}; }

TEST(LogRecordRows, ABlocksRowSaysWhereItsRecordsGo) {
  // Each entry names its block, then the first list row, the first column and the words a record
  // (equal in each entry here), the most records it takes, and the function that makes the cells.
  const LogRecords::TBlockRows<TLogBlock, int> rows{
      {TLogBlock::First, 0, 1, 1, 2, ScaledCells},
      {TLogBlock::Second, 2, 1, 1, 2, ScaledCells},
      {TLogBlock::Other, 0, 2, 2, 1, LogRecords::WithoutContext<int>(PlainCells)}};
  TMaxMinList list(nullptr, {"No.", "A", "B"}, {"1", "2", "3", "4"}, QString(), std::function<void()>());
  // The 10 is the context, here the scale: 4 becomes "40@2" in row 2 and 5 becomes "50@3" in row
  // 3, while 6 is beyond the entry's two records.
  EXPECT_TRUE(LogRecords::FillBlock(list, rows, TLogBlock::Second, {4, 5, 6}, 10));
  EXPECT_EQ(list.CellText(2, 1), "40@2");
  EXPECT_EQ(list.CellText(3, 1), "50@3") << "at most the row's records";
  EXPECT_EQ(list.CellText(0, 1), "");
  EXPECT_TRUE(LogRecords::FillBlock(list, rows, TLogBlock::Other, {7, 0, 8, 0}, 10));
  EXPECT_EQ(list.CellText(0, 2), "7");
  EXPECT_EQ(list.CellText(1, 2), "");
  EXPECT_FALSE(LogRecords::FillBlock(list, rows, TLogBlock::Unrouted, {9}, 10));
  EXPECT_EQ(list.CellText(0, 1), "") << "a block without a row fills nothing";
}

TEST(LogWindows, ARegisterLogIsReadInWindowsOfWholeRecordsFromTheFirstAsked) {
  // The log starts at register 0x2978, with 7 registers a record and 17 records a window. That is
  // 119 registers a read; an eighteenth record would make 126, over the 125 Modbus allows.
  const TRegisterLog ring{0x2978, 7, 17};
  // Record 330 lies 330 * 7 = 2310 (0x906) registers on, at 0x327E, and six records are 42 (0x2A)
  // registers.
  EXPECT_EQ(RegisterLogReads(ring, 330, 6).Reads(), QStringList{"01,03,32,7E,00,2A"});
  // Seventeen records (0x77 registers) come first, then the remaining three (0x15) from 0x2978 +
  // 0x77 = 0x29EF.
  EXPECT_EQ(RegisterLogReads(ring, 0, 20).Reads(), (QStringList{"01,03,29,78,00,77", "01,03,29,EF,00,15"}));
  EXPECT_TRUE(RegisterLogReads(ring, 5, 0).IsEmpty());
  EXPECT_EQ(RegisterLogReads(ring, 0, 20).Counted(), 2) << "each read of records counts";
}

} // namespace
} // namespace LogWindowsTest
