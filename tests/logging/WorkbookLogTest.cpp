// The log workbook written whole (large sets read back whole, by our
// reader and by openpyxl; the "EOF" option turned
// during a run loses no record), the summary's members and values per
// family, and a summary whose members changed going on in a new set.
#include "families/FamilyRegistry.h"
#include "logging/LogWorkbookPackage.h"
#include "logging/SummaryLog.h"
#include "platform/Workbook.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The workbook's image written as FileName, as a workbook job writes it.
bool SaveWhole(TLogWorkbookImage Image, const QString &FileName, QString *Error) {
  return TLogWorkbookPackage(FileName).Save(Image, Error);
}

// The first log writes a file that our own reader checks. The workbook read from it becomes the
// base of a second log, and that file goes to openpyxl, so a mistake shared by our writer and
// reader still shows.
TEST(LogWorkbookFileTest, LargeSetsReadBackWholeAndGoOnWhenContinued) {
  TWorkbook book;
  TWorksheet *sheet = book.AddSheet("Real-Time");
  sheet->SetRow(1, 1, {"Time", "Ua <V> & \"more\"", "Ia"});
  sheet->SetColumnWidth(1, 20);
  book.AddSheet("Energy")->SetRow(1, 1, {"Time", "EP_IMP"});
  const QString file = TestDir() + "/set.xlsx";
  const QDateTime start(QDate(2024, 1, 5), QTime(8, 0));
  constexpr int kRows = 3000, kValues = 40;
  {
    TLogWorkbookFile log(book);
    for (int r = 0; r < kRows; ++r) {
      QVariantList cells{start.addSecs(r * 60)};
      // The pattern gives values from 230.00 to 239.96 in which neighbouring rows and columns
      // differ, so a shifted cell is noticed: r = 1, v = 0 gives 230.07.
      for (int v = 0; v < kValues; ++v) cells << 230.0 + 0.01 * ((r * 7 + v) % 997);
      // Rows count from 1 and row 1 is the heading, so record r = 0 lands in row 2 and r = 2999 in
      // row 3001. Every later record takes over the row of the "EOF" before it; otherwise the rows
      // would run ahead.
      ASSERT_EQ(log.AppendRow(0, cells, 2, true), r + 2);
    }
    QString error;
    ASSERT_TRUE(SaveWhole(log.TakeImage(), file, &error)) << error.toStdString();
  }
  TWorkbook read;
  QString error;
  ASSERT_TRUE(read.Open(file, &error)) << error.toStdString();
  const TWorksheet *realTime = read.Sheet("Real-Time");
  ASSERT_TRUE(realTime);
  EXPECT_EQ(realTime->UsedRows(), kRows + 2);
  EXPECT_EQ(realTime->Cell(1, 2).toString(), "Ua <V> & \"more\"");
  EXPECT_EQ(realTime->Cell(kRows + 1, 1).toDateTime(), start.addSecs((kRows - 1) * 60));
  // Row 1500 holds record 1498 and column 41 holds v = 39, since column 1 is the time: 10525 % 997
  // = 555, so the cell is 235.55.
  EXPECT_DOUBLE_EQ(realTime->Cell(1500, kValues + 1).toDouble(), 230.0 + 0.01 * ((1498 * 7 + kValues - 1) % 997));
  EXPECT_EQ(realTime->Cell(kRows + 2, 1).toString(), "EOF");
  EXPECT_EQ(realTime->ColumnWidths().value(1), 20);

  // Continued: the record takes the "EOF" row; with the option off the next
  // one goes below it, and turned on again "EOF" follows below the records.
  TLogWorkbookFile log(read);
  // This log has appended nothing itself, so it can know of the "EOF" row only from the cells that
  // were read.
  EXPECT_TRUE(log.EndsWithEof(0));
  EXPECT_EQ(log.AppendRow(0, {start, 1.5}, 2, false), kRows + 2);
  EXPECT_EQ(log.AppendRow(0, {start, 2.5}, 2, false), kRows + 3);
  EXPECT_EQ(log.AppendRow(0, {start, 3.5}, 2, true), kRows + 4);
  // The sheet has only its heading, so the next free row would be 2; the first data row passed in,
  // 5, wins.
  EXPECT_EQ(log.AppendRow(1, {start, QVariant(), 7.0}, 5, true), 5) << "never above the first data row";
  ASSERT_TRUE(SaveWhole(log.TakeImage(), file, &error)) << error.toStdString();

  const OpenpyxlBook checked = ReadWithOpenpyxl(file);
  ASSERT_TRUE(checked.Error.isEmpty()) << checked.Error.toStdString();
  ASSERT_EQ(checked.Sheets.size(), 2);
  const auto &cells = checked.Sheets[0].Cells;
  EXPECT_EQ(cells.value({2, 1}).Type, "date");
  EXPECT_EQ(cells.value({2, 1}).Value.toString(), "2024-01-05T08:00:00");
  EXPECT_DOUBLE_EQ(cells.value({kRows + 1, 2}).Value.toDouble(), 230.0 + 0.01 * (((kRows - 1) * 7) % 997));
  EXPECT_DOUBLE_EQ(cells.value({kRows + 2, 2}).Value.toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(cells.value({kRows + 4, 2}).Value.toDouble(), 3.5);
  EXPECT_EQ(cells.value({kRows + 5, 1}).Value.toString(), "EOF");
  const auto &energy = checked.Sheets[1].Cells;
  EXPECT_FALSE(energy.contains({5, 2})) << "an empty value leaves its cell empty";
  EXPECT_DOUBLE_EQ(energy.value({5, 3}).Value.toDouble(), 7.0);
  EXPECT_EQ(energy.value({6, 1}).Value.toString(), "EOF");
}

TEST(SumEntryTest, ValuesPerFamily) {
  TLogItems items{};
  items[liEnergy] = items[liDemand] = true;
  TLogValues values;
  // The six energy values differ, so the expected total shows where it came from: 6 is element 5,
  // 5 is element 4, 3 is element 2, and 12.5 is the sum of elements 0 and 1.
  values[lcEnergy] = {10, 2.5, 3, 4, 5, 6};
  values[lcDemand] = QVector<double>(14, 0);
  values[lcDemand][0] = 7;
  values[lcDemand][12] = 20.5; // -X: delivered watt total
  values[lcDemand][13] = 1.5;  // -X: received watt total
  TCategoryReceived received{};
  received[lcEnergy] = received[lcDemand] = true;
  struct Case {
    int Type;
    // Indexed by q. In the last place -X adds its two watt totals, 20.5 + 1.5 = 22, while a 7 is
    // demand element 0.
    std::array<double, kSumQuantityCount> Expected;
  };
  // -X (0 and 3), -L (4), SJ (6), VQ (8), classic (12), Quvex (14).
  const Case cases[] = {{0, {10, 2.5, 6, 22}}, {3, {10, 2.5, 6, 22}}, {4, {10, 2.5, 12.5, 7}}, {6, {10, 2.5, 12.5, 7}},
                        {8, {10, 2.5, 6, 7}},  {12, {10, 2.5, 5, 7}}, {14, {10, 2.5, 3, 0}}};
  // A window without a registry row (the test family) sums like -L.
  for (int q = 0; q < kSumQuantityCount; ++q)
    EXPECT_DOUBLE_EQ(SumEntryOf(TLogFacts{}, q, items, values, received).Number,
                     SumEntryOf(DeviceTypeRow(4)->LogFacts, q, items, values, received).Number);
  for (const Case &c : cases)
    for (int q = 0; q < kSumQuantityCount; ++q) {
      const TSumEntry e = SumEntryOf(DeviceTypeRow(c.Type)->LogFacts, q, items, values, received);
      // The kind is checked too, because a missing entry could carry a number that happens to
      // match, such as the 0 expected for type 14.
      EXPECT_NE(e.Kind, TSumEntry::Missing) << c.Type << " " << q;
      EXPECT_DOUBLE_EQ(e.Number, c.Expected[q]) << c.Type << " " << q;
    }
  // -X: DMD_P is missing when either element is not a finite number or not there.
  const TLogFacts x = DeviceTypeRow(3)->LogFacts;
  values[lcDemand][13] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(SumEntryOf(x, sqDmdP, items, values, received).Kind, TSumEntry::Missing) << "received watt total empty";
  values[lcDemand][13] = 1.5;
  values[lcDemand][12] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(SumEntryOf(x, sqDmdP, items, values, received).Kind, TSumEntry::Missing) << "delivered watt total infinite";
  // Shrinking to 13 drops element 13 and keeps 0 to 12; element 12 is then made finite, so the
  // length alone decides.
  values[lcDemand].resize(13);
  values[lcDemand][12] = 20.5;
  EXPECT_EQ(SumEntryOf(x, sqDmdP, items, values, received).Kind, TSumEntry::Missing) << "element 13 not there";
  EXPECT_EQ(SumEntryOf(DeviceTypeRow(4)->LogFacts, sqDmdP, items, values, received).Number, 7) << "-L: element 0";
  received[lcEnergy] = false;
  EXPECT_EQ(SumEntryOf(DeviceTypeRow(4)->LogFacts, sqEpTotal, items, values, received).Kind, TSumEntry::Missing);
  // received[lcEnergy] is still false, so this also shows that an item not logged gives 0 rather
  // than counting as missing data.
  items[liEnergy] = false;
  EXPECT_EQ(SumEntryOf(DeviceTypeRow(4)->LogFacts, sqEpImp, items, values, received).Kind, TSumEntry::Zero) << "energy not logged: 0";
  values[lcDemand].clear();
  EXPECT_EQ(SumEntryOf(DeviceTypeRow(4)->LogFacts, sqDmdP, items, values, received).Kind, TSumEntry::Missing) << "too few values";
}

// Owns the windows a test creates and the summary that works on them. A test adds windows, passes
// All() to ChooseMembers and then looks at the members or opens the summary's files.
class SummaryLogTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }

  // Numbers the windows from 1 and turns real-time logging on for each, so one with energy and
  // demand both off still logs something. The returned pointer stays valid while the vector grows,
  // since the vector holds owners and not the forms themselves.
  TTestFamilyForm *Add(const QString &name, bool energy, bool demand, const QString &folder = "MonData") {
    windows.push_back(std::make_unique<TTestFamilyForm>(uint8_t(windows.size() + 1), name));
    TTestFamilyForm *w = windows.back().get();
    w->LogItems[liEnergy] = energy;
    w->LogItems[liDemand] = demand;
    w->LogItems[liRealTime] = true;
    w->LogFilePath = TestDir() + "/" + folder;
    w->LogFileName = name;
    return w;
  }
  QList<TLogDevice *> All() const {
    QList<TLogDevice *> all;
    for (const auto &w : windows) all << w.get();
    return all;
  }

  // Declared before summary and so destroyed after it: the summary's member list holds plain
  // pointers to these windows.
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  TSummaryLog summary;
};

// "R" comes first but logs neither energy nor demand, so "A" is the first to qualify and its
// folder decides. "C" logs only demand and still joins; A and C together set both SumHas flags.
TEST_F(SummaryLogTest, MembersShareTheFirstOnesSettings) {
  TTestFamilyForm *realTimeOnly = Add("R", false, false);
  TTestFamilyForm *a = Add("A", true, false);
  TTestFamilyForm *elsewhere = Add("B", true, true, "Other");
  TTestFamilyForm *demand = Add("C", false, true);
  summary.ChooseMembers(All(), false);
  EXPECT_FALSE(summary.HasMembers()) << "the option is off";
  summary.ChooseMembers(All(), true);
  EXPECT_EQ(summary.Members(), (QList<TLogDevice *>{a, demand}));
  EXPECT_FALSE(realTimeOnly->SumMember);
  EXPECT_FALSE(elsewhere->SumMember) << "another folder";
  EXPECT_TRUE(demand->SumMember);
  EXPECT_TRUE(summary.SumHasEnergy && summary.SumHasDemand);
  EXPECT_EQ(summary.SumPath, a->LogFilePath);
}

TEST_F(SummaryLogTest, ChangedMembersStartANewSummaryAndKeepTheEarlierOne) {
  const TLogSettings settings;
  TTestFamilyForm *a = Add("A", true, false);
  Add("B", true, false);
  // The test family sums like -L: A gives 1 + 2 = 3, B gives 3 + 4 = 7, and the Sum column is 10.
  a->LogValues[lcEnergy] = {1, 2};
  a->CategoryReceived[lcEnergy] = true;
  windows[1]->LogValues[lcEnergy] = {3, 4};
  windows[1]->CategoryReceived[lcEnergy] = true;
  summary.ChooseMembers(All(), true);
  // Set by hand before Open: the date starts the file names and the time becomes the record's
  // first column.
  summary.SumFileDate = "20240105";
  summary.SumRecordTime = QDateTime(QDate(2024, 1, 5), QTime(8, 0));
  summary.Open(true, settings);
  EXPECT_EQ(summary.SumRow, 1);
  ASSERT_TRUE(summary.WriteSummaryRecord(2, settings));
  const QString file = a->LogFilePath + "/20240105.EP_TOTAL.txt";
  EXPECT_EQ(ReadCrlfLines(file), QStringList({"Time\tA\tB\tSum", "1/5/2024 8:00:00 AM\t3\t7\t10", "EOF"}));

  summary.Close();
  summary.Open(true, settings);
  EXPECT_EQ(summary.SumRow, 2) << "the same members go on in the same files";

  Add("C", true, false);
  summary.ChooseMembers(All(), true);
  summary.Open(true, settings);
  EXPECT_EQ(summary.SumRow, 1) << "other members: a new set";
  // The earlier set is found under a name with (1) after the date and still has its three lines:
  // heading, record and "EOF".
  EXPECT_EQ(ReadCrlfLines(a->LogFilePath + "/20240105(1).EP_TOTAL.txt").size(), 3) << "the earlier set is kept";
}

} // namespace
