// The retrieval of the VQ meters' on-board data-log records without a
// page: the windows a read asks for in each mode, replies answered as a
// meter answers them; Stop; the value formatter; the records of a window
// reply, bounded by the record area; the rows the exports write.
#include "families/vq/KelvroVQDataLog.h"
#include "families/vq/KelvroVQDataLogCatalog.h"

#include <gtest/gtest.h>

#include <cstring>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQDataLogTest {
namespace {

struct TReadCase {
  const char *Name;
  TDataLogReadMode Mode;
  int64_t Used;
  int PerWindow;
  int64_t Start;
  QVector<int64_t> Requested;
  int LastWindowRecords; // 0: no partial window
};

// Runs a read as the page starts it and the meter answers: each window
// arrives with the record asked for, then its status block.
QVector<int64_t> RunRead(TKelvroVQDataLogRead &Read, const TReadCase &Case, int StopAfter = -1) {
  TDataLogRetrieval &log = Read.Logs[0];
  log = TDataLogRetrieval{};
  log.UsedRecords = Case.Used;
  log.ReadEnd = Case.Used;
  log.ReadStopped = false;
  log.Continue = true;
  log.WindowSize = Case.PerWindow;
  Read.Plan = TDataLogPlan{};
  Read.Plan.StartRecord = Case.Start;
  Read.Plan.PlanUsedRecords = Case.Used;
  Read.Plan.WindowRecords = Case.PerWindow;
  Read.PlanRead(Case.Mode);
  QVector<int64_t> requested;
  QStringList requests = Read.RequestWindow(0, 0);
  while (!requests.isEmpty()) {
    requested << log.RequestedRecord;
    if (requested.size() > 200) break;
    log.WindowStart = log.RequestedRecord;
    Read.Plan.WindowFirst = log.WindowStart;
    EXPECT_EQ(Read.WindowArrived(0).Reads(), QStringList{"01,03,61,00,00,0C"});
    if (requested.size() == StopAfter) log.ReadStopped = true;
    requests = Read.StatusArrived(0).Requests.Reads();
  }
  return requested;
}

TEST(KelvroVQDataLog, EachModeAsksForTheWindowsOfItsPlan) {
  const TReadCase cases[] = {
      {"newest 50 of 30", TDataLogReadMode::Newest50, 30, 10, 1, {0, 10, 20}, 0},
      {"newest 50 of 120", TDataLogReadMode::Newest50, 120, 10, 1, {70, 80, 90, 100, 110}, 0},
      {"1000 from 1 of 25", TDataLogReadMode::Records1000, 25, 10, 1, {0, 10, 20}, 5},
      {"1000 from 6 of 100", TDataLogReadMode::Records1000, 100, 10, 6, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}, 5},
  };
  for (const TReadCase &c : cases) {
    TKelvroVQDataLogRead read;
    EXPECT_EQ(RunRead(read, c), c.Requested) << c.Name;
    EXPECT_EQ(read.Plan.LastWindowRecords, c.LastWindowRecords) << c.Name;
  }
  // The first window's request selects the record, then reads the window.
  TKelvroVQDataLogRead read;
  read.Logs[1].ReadStopped = false;
  read.Plan.Mode = TDataLogReadMode::Records1000;
  read.Plan.WindowFirst = 0x12345;
  EXPECT_EQ(read.RequestWindow(1, 0),
            (QStringList{"01,10,60,02,00,02,04,00,01,23,45", "01,03,60,00,00,7C"}));
}

TEST(KelvroVQDataLog, AfterStopNoWindowIsAskedFor) {
  TKelvroVQDataLogRead read;
  const TReadCase c{"newest 50 of 120", TDataLogReadMode::Newest50, 120, 10, 1, {}, 0};
  EXPECT_EQ(RunRead(read, c, 2), (QVector<int64_t>{70, 80}));
  EXPECT_TRUE(read.RequestWindow(0, 3).isEmpty());
  read.StopAll();
  for (const TDataLogRetrieval &log : read.Logs) EXPECT_TRUE(log.ReadStopped);
}

TEST(KelvroVQDataLog, GridRowsFollowTheModeAndStayInsideThePlan) {
  TKelvroVQDataLogRead read;
  const TReadCase c{"1000 from 6 of 100", TDataLogReadMode::Records1000, 100, 10, 6, {}, 5};
  RunRead(read, c);
  EXPECT_EQ(read.PlanRows(), 95);
  EXPECT_EQ(read.GridRow(0), 91); // the last window, of 5 records
  EXPECT_EQ(read.GridRow(4), 95);
  EXPECT_EQ(read.GridRow(5), 0);
  // 60,000 used: the newest 50 only.
  TKelvroVQDataLogRead many;
  RunRead(many, {"newest of many", TDataLogReadMode::Newest50, 60000, 10, 1, {}, 0});
  EXPECT_EQ(many.PlanRows(), 50);
  EXPECT_EQ(many.Plan.RowOffset, 59950);
}

QVector<uint16_t> FloatWords(float Value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &Value, sizeof bits);
  return {uint16_t(bits >> 16), uint16_t(bits & 0xFFFF)};
}

TEST(KelvroVQDataLog, ValuesAreFormattedByRegister) {
  struct TCase {
    uint16_t Register;
    QVector<uint16_t> Words;
    int EnergyType;
    std::array<int32_t, 4> AnalogTypes;
    QString Text;
  };
  const TCase cases[] = {
      {0x4604, FloatWords(5.0f), 0, {}, "5.0000 A"},
      {0x4058, {0x0000, 0x3039}, 0, {}, "1234.5 kVAh"},
      {0x4058, {0x0000, 0x3039}, 1, {}, "12.345 kVAh"},
      {0x4295, {2300}, 0, {}, "230.0"},
      {0x429B, {1234}, 0, {}, "1.234"},
      {0x4400, {1234}, 0, {}, ""},
      {0x4002, {0x7FC0, 0x0000}, 0, {}, ""}, // NaN
      {0x4381, {517}, 0, {}, "517"},
      // Each analog value takes its unit from its own module: AO 21 a
      // current, AO 22 a voltage, AI 31 a voltage, AI 32 a current.
      {0x4389, FloatWords(4.5f), 0, {1, 2, 3, 0}, "4.500 mA"},
      {0x438D, FloatWords(4.5f), 0, {1, 2, 3, 0}, "4.500 V"},
      {0x4391, FloatWords(4.5f), 0, {1, 2, 3, 0}, "4.500 V"},
      {0x4395, FloatWords(4.5f), 0, {1, 2, 3, 0}, "4.500 mA"},
  };
  for (const TCase &c : cases) {
    const TDataLogFormatContext context{c.EnergyType, c.AnalogTypes};
    EXPECT_EQ(FormatDataLogValue(c.Register, c.Words.data(), context), c.Text) << std::hex << c.Register;
  }
}

TEST(KelvroVQDataLog, RecordsPerWindowAndUnitsStripped) {
  EXPECT_EQ(DataLogReads().RecordsPerWindow(14), 17);
  EXPECT_EQ(DataLogReads().RecordsPerWindow(240), 1);
  EXPECT_EQ(DataLogReads().RecordsPerWindow(0), 0);
  const std::pair<QString, QString> strips[] = {
      {"", ""}, {"-0.001 kW", "-0.001"}, {" 220.5 V", "220.5"}, {"100 %", "100"}, {"L", "L"}, {"12.5 \u00B0", "12.5"}};
  for (const auto &[text, stripped] : strips) EXPECT_EQ(StripUnit(text), stripped) << text.toStdString();
}

QVector<uint16_t> Window(int Records, const QVector<uint16_t> &Data) {
  QVector<uint16_t> words{0x0000, uint16_t(Records << 8), 0, 0};
  words += Data;
  words.resize(kDataLogWindowWords, 0xFFFF);
  return words;
}

TEST(KelvroVQDataLog, WindowRecordsAreReadNoFurtherThanTheirBlock) {
  // One one-word value: 7 words a record, 17 in the 120-word area, though
  // the count claims 50.
  QVector<uint16_t> data;
  for (int n = 0; n < 20; ++n) data += {0, uint16_t(n), 0x1A01, 0x0100, 0x0000, uint16_t(1000 + n), 0};
  const QStringList list{KelvroVQ::DataLogCatalog().Entry(0x405A)};
  const auto rows = DataLogWindowRows(Window(50, data), 50, list, {});
  ASSERT_EQ(rows.size(), 17);
  EXPECT_EQ(rows[16][0], "16");
  EXPECT_EQ(rows[16][2], "10.16 %");
  EXPECT_EQ(rows.front().size(), 3);
}

TEST(KelvroVQDataLog, AnEntryWhoseNameDiffersTakesNoWords) {
  const QVector<uint16_t> volts = FloatWords(230.5f);
  // Record 7: 0xFFFF in the spare word and the stamp's seconds count as 0.
  const QVector<uint16_t> data{0, 7, 0x1A01, 0x0100, 0x00FF, volts[0], volts[1], 250, 0xFFFF};
  const QStringList list{QStringLiteral("4002: Volts AN"), QStringLiteral("4004: Not Its Name"),
                         QStringLiteral("405A: THD Volts AN/AB")};
  ASSERT_EQ(KelvroVQ::DataLogCatalog().NameOf(0x405A), "THD Volts AN/AB");
  const auto rows = DataLogWindowRows(Window(1, data), 1, list, {});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0], "7");
  EXPECT_EQ(rows[0][2], "230.50 V");
  EXPECT_EQ(rows[0][3], "");
  EXPECT_EQ(rows[0][4], "2.50 %");
}

TEST(KelvroVQDataLog, TextRowsStopAtTheFirstEmptyNumberAndExcelRowsDoNot) {
  const QVector<QStringList> grid{{"No.", "Time Stamp", "Volts AN"},
                                  {"0", "stamp 0", "220.5 V"},
                                  {"1", "stamp 1", "221.0 V"},
                                  {"", "", ""},
                                  {"3", "stamp 3", "1.0 V"}};
  const TExportRows text = LogGridTextRows(grid, DataLogReads().Export);
  ASSERT_EQ(text.size(), 3);
  EXPECT_EQ(text[0], grid[0]);
  EXPECT_EQ(text[1], (QStringList{"0", "stamp 0", "220.5"}));
  EXPECT_EQ(LogGridWorkbookRows(grid, DataLogReads().Export).size(), 5);
  EXPECT_EQ(LogGridWorkbookRows(grid, DataLogReads().Export)[4], (QStringList{"3", "stamp 3", "1.0"}));
}

} // namespace
} // namespace KelvroVQDataLogTest
