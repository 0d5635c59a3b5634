// The VQ window's log blocks as rows of the shared list: each max/min row's
// formatter, twelve rows from row 13, a repeated block that changes no cell,
// the demand-current rows, SOE and alarm records with their colours, the
// alarm item names by firmware, and the pointer and module texts.
#include "families/vq/KelvroVQLogRows.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQLogRowsTest {
namespace {

using namespace KelvroVQ;

// Checks how raw register words turn into text and colour in list cells. Each test builds a
// TMaxMinList with List, makes up a block of words, sends it through Fill to
// LogRecords::FillBlock, and reads the cells back with CellText and CellColor. The words carry the
// record's index in a value or a stamp field, so a record landing in the wrong row shows up as a
// wrong text. Row indexes in the checks count from 0. The last test calls the text and colour
// functions directly, without a list.
const QColor kBlue(Qt::blue), kRed(Qt::red), kLime(0x00, 0xFF, 0x00);

// The 20 scales the currents and powers expected below: a raw 2345 reads 46.90 A, which is 2345 *
// 20 / 1000. Voltages read 2345 as 234.5 V. Changing the pair changes the expected texts.
TKelvroVQContext Context(const char *Firmware = "2.21") { return {{1, 20}, QString::fromLatin1(Firmware), 0}; }

using B = TKelvroVQBlock;

// The records of a reply of Block into List by the family's row of Block.
void Fill(TMaxMinList &List, B Block, const QVector<uint16_t> &Words,
          const TKelvroVQContext &WindowContext = Context()) {
  // A fatal assertion needs a function returning void and leaves only Fill, so after a refused
  // block the calling test runs on and its cell checks fail too.
  ASSERT_TRUE(LogRecords::FillBlock(List, LogBlocks(), Block, Words, WindowContext));
}

// The row captions count from 1, so the row the tests address as index 0 is captioned "1".
QStringList Numbers(int Count) {
  QStringList rows;
  for (int row = 1; row <= Count; ++row) rows << QString::number(row);
  return rows;
}

// A list of Rows rows and Columns columns, as the pages build it.
std::unique_ptr<TMaxMinList> List(int Columns, int Rows) {
  QStringList captions;
  for (int column = 0; column < Columns; ++column) captions << QStringLiteral("C%1").arg(column);
  return std::make_unique<TMaxMinList>(nullptr, captions, Numbers(Rows), QString(), std::function<void()>());
}

// Records of RecordWords words: Value(c) then the stamp 2026-12-15 c:10:20.
QVector<uint16_t> MaxMinWords(int Records, const std::function<uint16_t(int)> &Value) {
  QVector<uint16_t> words;
  // Seven words a record: the value, then year, month, day, hour, minute and second. The hour is
  // the record's index, which keeps it a real hour for up to 24 records and tells which record
  // filled a row.
  for (int c = 0; c < Records; ++c) words << Value(c) << 2026 << 12 << 15 << uint16_t(c) << 10 << 20;
  return words;
}

TEST(KelvroVQLogRows, EachMaxMinRowTakesItsRowsFormatter) {
  auto list = List(5, kMaxMinRows);
  // Rows 0 to 12 from the first blocks, 13 to 24 from the second ones.
  Fill(*list, B::Maxima1, MaxMinWords(13, [](int) { return uint16_t(2345); }), Context());
  // Twelve records from row 13 end at row 24. They fill columns 3 and 4, the minimum and its
  // stamp, while the maxima use columns 1 and 2.
  Fill(*list, B::Minima2, MaxMinWords(12, [](int) { return uint16_t(2345); }), Context());
  struct Row {
    int Index, Column;
    QString Text;
  };
  // One raw value through every row shows the formatter alone: 2345 gives 234.5 V, 46.90 A, 2.345,
  // 23.45 Hz or 23.45 %, depending on the row. The rows chosen lie on both sides of each change of
  // unit or decimals.
  for (const Row &row : {Row{0, 1, "234.5 V"}, Row{5, 1, "234.5 V"}, Row{6, 1, "46.90 A"}, Row{8, 1, "46.90 A"},
                         Row{9, 1, "46.90 kW"}, Row{10, 1, "46.90 kvar"}, Row{11, 1, "46.90 kVA"},
                         Row{12, 1, "2.345"}, Row{13, 3, "23.45 Hz"}, Row{14, 3, "46.90 kW"},
                         Row{15, 3, "46.90 kvar"}, Row{16, 3, "46.90 kVA"}, Row{17, 3, "234.5 %"},
                         Row{18, 3, "234.5 %"}, Row{19, 3, "23.45 %"}, Row{24, 3, "23.45 %"}}) {
    SCOPED_TRACE(row.Index);
    EXPECT_EQ(list->CellText(row.Index, row.Column), row.Text);
  }
  EXPECT_EQ(list->CellText(12, 2), FormatDeviceDateTime(2026, 12, 15, 12, 10, 20));
  EXPECT_EQ(list->CellText(13, 4), FormatDeviceDateTime(2026, 12, 15, 0, 10, 20));
  // Row 24 holds record 11 of the second block, hence hour 11.
  EXPECT_EQ(list->CellText(24, 4), FormatDeviceDateTime(2026, 12, 15, 11, 10, 20));
  EXPECT_EQ(list->CellText(13, 1), "") << "a minimum block leaves the maxima";
  EXPECT_EQ(list->CellText(25, 3), "") << "twelve records from row 13";
  EXPECT_EQ(list->CellColor(17, 3), kBlue);

  // The same block again changes no cell.
  QSignalSpy changes(list->ListViewMaxMin->model(), &QAbstractItemModel::dataChanged);
  // The spy is made after the first fills, so it counts only what this repeat emits.
  Fill(*list, B::Minima2, MaxMinWords(12, [](int) { return uint16_t(2345); }), Context());
  EXPECT_EQ(changes.count(), 0);
}

TEST(KelvroVQLogRows, TheDemandCurrentRowsHaveNoMinimum) {
  auto list = List(5, kMaxMinRows);
  // The three records go to rows 25 to 27. Each value differs by one, so row 27 must show 2502 *
  // 20 / 1000 = 50.04 A.
  Fill(*list, B::MaxMinDemand, MaxMinWords(3, [](int c) { return uint16_t(2500 + c); }), Context());
  EXPECT_EQ(list->CellText(25, 1), "50.00 A");
  EXPECT_EQ(list->CellText(27, 1), "50.04 A");
  EXPECT_EQ(list->CellText(27, 2), FormatDeviceDateTime(2026, 12, 15, 2, 10, 20));
  EXPECT_EQ(list->CellText(26, 3), " --");
  EXPECT_EQ(list->CellText(26, 4), " --");
}

TEST(KelvroVQLogRows, SoeRecordsShowTheInputsInRedAndLime) {
  auto list = List(9, kSoeRecords);
  list->SetCellColor(SoeCellColor);
  QVector<uint16_t> words;
  // Eight words a record: six for the stamp with r as the minute, then the milliseconds and the
  // input bits. Row 15 is therefore record 5, with minute 5, 105 ms and inputs 0b000101.
  for (uint16_t r = 0; r < kSoeBlockRecords; ++r) words << 2026 << 12 << 14 << 8 << r << 5 << uint16_t(100 + r) << r;
  Fill(*list, B::SOELog2, words);
  EXPECT_EQ(list->CellText(9, 1), "") << "the second block starts at row 10";
  EXPECT_EQ(list->CellText(15, 1), FormatDeviceDateTime(2026, 12, 14, 8, 5, 5));
  EXPECT_EQ(list->CellText(15, 2), "105");
  // Record 5 (0b000101): DI 1 and DI 3 on.
  const QStringList states{"ON", "OFF", "ON", "OFF", "OFF", "OFF"};
  for (int input = 0; input < kSoeInputs; ++input) {
    SCOPED_TRACE(input);
    EXPECT_EQ(list->CellText(15, 3 + input), states[input]);
    EXPECT_EQ(list->CellColor(15, 3 + input), states[input] == "ON" ? kRed : kLime);
  }
  EXPECT_EQ(list->CellColor(15, 1), kBlue);
  EXPECT_EQ(list->CellColor(15, 2), kBlue);
  // The first block was never filled, so this cell has no text; an input column is red for "ON"
  // and lime otherwise.
  EXPECT_EQ(list->CellColor(0, 4), kLime) << "an empty input cell";
}

TEST(KelvroVQLogRows, AlarmRecordsShowStatusRuleAndTheItemsOfTheFirmware) {
  // Flags, item, value, stamp, milliseconds.
  const auto record = [](uint16_t Flags, uint16_t Item, uint16_t Value) {
    return QVector<uint16_t>{Flags, Item, Value, 2026, 12, 13, 9, 20, 10, 250};
  };
  // The flags word holds the rule number in its high byte; in the low byte bit 0 means Out and bit
  // 1 means AND. 0x0503 is thus rule 5, "AND Out", and 0x0002 is rule 0, "AND In".
  QVector<uint16_t> words = record(0x0503, 0, 4950) + record(0x0100, 1, 2300) + record(0x0201, 48, 2550) +
                            record(0x0002, 60, 1234);
  while (words.size() < kAlarmBlockRecords * kAlarmRecordWords) words << 0;
  struct Case {
    const char *Firmware;
    QString DemandName, DemandValue;
  };
  // Item 48 has a name from firmware 1.40 but none at 1.30, where the channel and value stay empty
  // while the other cells still fill. Item 60 has no name under either.
  for (const Case &c : {Case{"1.40", "Dmd I A", "51.00 A"}, Case{"1.30", "", ""}}) {
    SCOPED_TRACE(c.Firmware);
    auto list = List(7, kAlarmRecords);
    list->SetCellColor(AlarmCellColor);
    Fill(*list, B::AlarmLog2, words, Context(c.Firmware));
    struct Row {
      int Index;
      QString Channel, Value, Status, Rule;
    };
    for (const Row &row : {Row{8, "Frequency", "49.50 Hz", "AND Out", "5"}, Row{9, "Volts AN", "230.0 V", "In", "1"},
                           Row{10, c.DemandName, c.DemandValue, "Out", "2"}, Row{11, "", "", "AND In", "0"}}) {
      SCOPED_TRACE(row.Index);
      EXPECT_EQ(list->CellText(row.Index, 1), FormatDeviceDateTime(2026, 12, 13, 9, 20, 10));
      EXPECT_EQ(list->CellText(row.Index, 2), "250");
      EXPECT_EQ(list->CellText(row.Index, 3), row.Channel);
      EXPECT_EQ(list->CellText(row.Index, 4), row.Value);
      EXPECT_EQ(list->CellText(row.Index, 5), row.Status);
      EXPECT_EQ(list->CellText(row.Index, 6), row.Rule);
      EXPECT_EQ(list->CellColor(row.Index, 5), row.Status.contains("Out") ? kRed : kLime);
      for (const int column : {1, 2, 3, 4, 6}) EXPECT_EQ(list->CellColor(row.Index, column), kBlue) << column;
    }
    EXPECT_EQ(list->CellText(7, 1), "") << "the second block starts at row 8";
  }
}

TEST(KelvroVQLogRows, PointersAndModulesReadAsTheMeterMeansThem) {
  // A pointer of 0 reads as the log's last record, 16 or 20; other values read as they are.
  EXPECT_EQ(LogPointerText(0, kAlarmRecords), "16");
  EXPECT_EQ(LogPointerText(0, kSoeRecords), "20");
  EXPECT_EQ(LogPointerText(7, kSoeRecords), "7");
  const QStringList modules{"??", "ZEM-DQ1A", "ZEM-DQ2A", "ZEM-DQ3A", "ZEM-DQ1B", "ZEM-DQ2B", "ZEM-DQ3B", "??"};
  for (int code = 0; code < modules.size(); ++code) EXPECT_EQ(SoeModuleText(uint16_t(code)), modules[code]) << code;
  EXPECT_EQ(SoeModuleText(0xFFFF), "??");
  EXPECT_EQ(AlarmLog::StatusText(0x0503), "AND Out");
  EXPECT_EQ(AlarmCellColor(5, "AND Out"), kRed);
  EXPECT_EQ(AlarmCellColor(5, "In"), kLime);
}

} // namespace
} // namespace KelvroVQLogRowsTest
