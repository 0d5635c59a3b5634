// The shared windowed read of a meter's on-board logs, declared here for a
// small log of its own: the windows each mode asks for as a meter answers
// them, the requests that start a read, Stop, the grid rows of the read, the records of a window reply and
// the rows the files hold; and the register catalogue a log's parameter
// list is chosen from.
#include "framework/ListExport.h"
#include "framework/LogReads.h"
#include "framework/RegisterCatalog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace LogReadsTest {
namespace {

enum class TMode { Newest4, OneWindow, Ten };

// Four newest records or ten from a record, three records of four bytes a
// window; a window reply holds two header words and eight of records: a
// number word, the values, a spare word.
TLogReadDeclaration TestLog() {
  return {4,
          10,
          12,
          3,
          0x2002,
          QStringLiteral("01,03,20,00,00,0A"),
          {QStringLiteral("01,03,21,00,00,04"), QStringLiteral("01,03,22,00,00,04")},
          {2, 8, 1, 1, [](const uint16_t *Record) { return QStringList{QStringLiteral("#%1").arg(Record[0])}; }, true},
          {1, [](const QString &Text) { return Text.section(QLatin1Char(' '), 0, 0); }},
          0x2000};
}

class TTestRead : public TLogWindowRead<TMode, 2> {
public:
  TTestRead() : TLogWindowRead(TestLog()) {}
};

// Runs a read of log 1 of records of four bytes as a page starts it and
// the meter answers: each window arrives with the record asked for, then
// the log's status block.
QVector<int64_t> RunRead(TTestRead &Read, TMode Mode, int64_t Used, int64_t Start, int StopAfter = -1) {
  TLogReadRecord &log = Read.Logs[1];
  log = TLogReadRecord{};
  log.UsedRecords = Used;
  EXPECT_EQ(Read.StartRead(1, Mode, Start, 4), 3);
  QVector<int64_t> requested;
  QStringList requests = Read.RequestWindow(1, 0);
  while (!requests.isEmpty() && requested.size() < 50) {
    requested << log.RequestedRecord;
    log.WindowStart = Read.Plan.WindowFirst = log.RequestedRecord;
    EXPECT_EQ(Read.WindowArrived(1).Reads(), QStringList{"01,03,22,00,00,04"});
    if (requested.size() == StopAfter) log.ReadStopped = true;
    requests = Read.StatusArrived(1).Requests.Reads();
  }
  return requested;
}

TEST(LogReads, EachModeAsksForTheWindowsOfItsPlan) {
  TTestRead read;
  EXPECT_EQ(read.Declaration().RecordsPerWindow(4), 3);
  EXPECT_EQ(read.Declaration().RecordsPerWindow(0), 0);
  // The newest 4 of 10: records 6 to 9, a full window and one of one record.
  EXPECT_EQ(RunRead(read, TMode::Newest4, 10, 1), (QVector<int64_t>{6, 9}));
  EXPECT_TRUE(read.Plan.Partial);
  EXPECT_EQ(read.PlanRows(), 4);
  EXPECT_EQ(read.GridRow(0), 4) << "record 9 in the last row";
  EXPECT_EQ(read.GridRow(1), 0) << "past the plan";
  // Ten from record 3 of 20: records 2 to 11 in three full windows and one
  // of one record, which ends the read.
  EXPECT_EQ(RunRead(read, TMode::Ten, 20, 3), (QVector<int64_t>{2, 5, 8, 11}));
  EXPECT_EQ(read.Plan.LastWindowRecords, 1);
  EXPECT_EQ(read.GridRow(0), 10);
  // Ten from record 1 of 6: the read ends with the used records.
  EXPECT_EQ(RunRead(read, TMode::Ten, 6, 1), (QVector<int64_t>{0, 3}));
  // A window selects its first record (high word first), then is read.
  read.Plan = {};
  read.Plan.Mode = TMode::OneWindow;
  read.Plan.WindowFirst = 0x12345;
  EXPECT_EQ(read.RequestWindow(1, 0), (QStringList{"01,10,20,02,00,02,04,00,01,23,45", "01,03,20,00,00,0A"}));
}

// A log cleared while it is read (its used records, or the window's
// records, as the meter reports them after the first window): once the log
// ends before the next window, or a window holds no records, the read ends
// there with the windows received and asks for nothing more.
TEST(LogReads, ALogClearedWhileReadEndsTheReadWithTheWindowsReceived) {
  struct TCase {
    const char *Name;
    int64_t Used;
    int WindowSize;
    QVector<int64_t> Requested;
    bool Ended;
  };
  const TCase cases[] = {
      {"as it was", 20, 3, {0, 3, 6, 9}, false},
      {"cleared", 0, 3, {0}, true},
      {"four records left", 4, 3, {0, 3}, true},
      {"a window of none", 20, 0, {0}, true},
  };
  for (const TCase &c : cases) {
    TTestRead read;
    TLogReadRecord &log = read.Logs[1];
    log.UsedRecords = 20;
    ASSERT_EQ(read.StartRead(1, TMode::Ten, 1, 4), 3) << c.Name;
    QVector<int64_t> requested;
    TLogReadStep step;
    QStringList requests = read.RequestWindow(1, 0);
    while (!requests.isEmpty() && requested.size() < 50) {
      requested << log.RequestedRecord;
      log.WindowStart = read.Plan.WindowFirst = log.RequestedRecord;
      EXPECT_FALSE(read.WindowArrived(1).IsEmpty()) << c.Name;
      if (requested.size() == 1) {
        log.UsedRecords = c.Used;
        log.WindowSize = c.WindowSize;
      }
      step = read.StatusArrived(1);
      requests = step.Requests.Reads();
    }
    EXPECT_EQ(requested, c.Requested) << c.Name;
    EXPECT_EQ(step.LogEnded, c.Ended) << c.Name;
    if (!c.Ended) continue;
    EXPECT_TRUE(step.ReleaseControls && step.StopDisabled) << c.Name;
    EXPECT_FALSE(read.StatusArrived(1).LogEnded) << c.Name << ": said once";
    EXPECT_TRUE(read.RequestNextWindow(1, 1).isEmpty()) << c.Name;
  }
}

TEST(LogReads, AStartedReadAsksForWindowsTheLogAndTheHeaderAllow) {
  struct TCase {
    const char *Name;
    TMode Mode;
    int64_t Used, Start;
    int RecordSize, Received, PerWindow;
  };
  const TCase cases[] = {
      {"records of four bytes", TMode::Ten, 20, 1, 4, 0, 3},
      {"at most three a window", TMode::Newest4, 20, 1, 2, 0, 3},
      {"no more than the log holds", TMode::Ten, 2, 1, 4, 0, 2},
      {"no size: the window last received", TMode::Ten, 20, 1, 0, 2, 2},
      {"one window near the end", TMode::OneWindow, 10, 9, 4, 0, 2},
      {"an empty log", TMode::Ten, 0, 1, 4, 0, 0},
  };
  for (const TCase &c : cases) {
    TTestRead read;
    read.Logs[0].UsedRecords = c.Used;
    read.Logs[0].WindowSize = c.Received;
    EXPECT_EQ(read.StartRead(0, c.Mode, c.Start, c.RecordSize), c.PerWindow) << c.Name;
    EXPECT_EQ(read.Plan.WindowRecords, c.PerWindow) << c.Name;
    EXPECT_EQ(read.Logs[0].ReadStopped, c.Used == 0) << c.Name;
  }
}

TEST(LogReads, AStoppedReadAsksForNothingMore) {
  TTestRead read;
  EXPECT_EQ(RunRead(read, TMode::Ten, 100, 1, 2), (QVector<int64_t>{0, 3}));
  EXPECT_TRUE(read.RequestNextWindow(1, 2).isEmpty());
  // A window that is not the one asked for leads nowhere.
  read.Logs[1].ReadStopped = false;
  read.Logs[1].WindowStart = 99;
  EXPECT_TRUE(read.WindowArrived(1).IsEmpty());
  read.StopAll();
  for (const TLogReadRecord &log : read.Logs) {
    EXPECT_TRUE(log.ReadStopped);
    EXPECT_EQ(log.RequestedRecord, -1);
  }
  EXPECT_TRUE(read.RequestWindow(0, 0).isEmpty());
}

// A read starts by selecting its window (log 1 and three records a window
// in the high bytes; from one window on also a first record: the one
// chosen for one window, the window last received for a read from a
// record), then asks for the plan's first window (none for one window:
// the selection shows it). Stop ends the log's read without a request.
TEST(LogReads, AReadStartsBySelectingItsWindowAndStopEndsIt) {
  const QString window = QStringLiteral("01,03,20,00,00,0A");
  struct Case {
    TMode Mode;
    int64_t Start;
    QStringList Requests;
  };
  const Case cases[] = {
      {TMode::Newest4, 1, {"01,10,20,00,00,02,04,01,00,03,00", "01,10,20,02,00,02,04,00,00,00,06", window}},
      {TMode::OneWindow, 5, {"01,10,20,00,00,04,08,01,00,03,00,00,00,00,04", window}},
      {TMode::Ten, 5,
       {"01,10,20,00,00,04,08,01,00,03,00,00,00,00,07", "01,10,20,02,00,02,04,00,00,00,04", window}},
  };
  for (const Case &c : cases) {
    TTestRead read;
    read.Logs[1].UsedRecords = 10;
    read.Logs[1].WindowStart = 7;
    const int perWindow = read.StartRead(1, c.Mode, c.Start, 4);
    EXPECT_EQ(read.StartRequests(perWindow).Reads(), c.Requests) << int(c.Mode);
    read.Stop();
    for (const TLogReadRecord &record : read.Logs) EXPECT_TRUE(record.ReadStopped);
    EXPECT_TRUE(read.RequestNextWindow(1, 0).isEmpty());
  }
}

TEST(LogReads, WindowRecordsAreReadNoFurtherThanTheirArea) {
  // Records of a number, a 32-bit value, a one-word value and a spare word:
  // one whole record in the eight words, though three are asked for.
  const QVector<uint16_t> words{0xAAAA, 0xBBBB, 7, 0x0001, 0xFFFF, 42, 0, 8, 0x0002, 0x0003};
  const auto text = [](const uint16_t *Value) { return QString::number(Value[0]) + "/" + QString::number(Value[1]); };
  const auto one = [](const uint16_t *Value) { return QString::number(Value[0]); };
  const QVector<TLogRecordValue> values{{3, 2, text}, {1, 1, one}};
  const QVector<QStringList> rows = LogWindowRows(words, TestLog().Records, 4, values, 3);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0], (QStringList{"#7", "42", "", "1/0"})) << "0xFFFF read as 0";
  EXPECT_TRUE(LogWindowRows(words, TestLog().Records, 4, values, -1).isEmpty());

  // Records of a number, a value and a spare word, the second erased (the
  // log ends before it): the window holds one record, though three are asked for.
  const QVector<uint16_t> cut{0xAAAA, 0xBBBB, 7, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  EXPECT_EQ(LogWindowRows(cut, TestLog().Records, 2, {{1, 1, one}}, 3), (QVector<QStringList>{{"#7", "0"}}));
}

TEST(LogReads, TheTextFilesEndAtTheFirstRowNotFilled) {
  const QVector<QStringList> grid{{"No.", "Volts"}, {"0", "220.5 V"}, {"", ""}, {"2", "1.0 V"}};
  const TLogGridExport how = TestLog().Export;
  EXPECT_EQ(LogGridTextRows(grid, how), (TExportRows{{"No.", "Volts"}, {"0", "220.5"}}));
  EXPECT_EQ(LogGridWorkbookRows(grid, how).size(), 4);
  EXPECT_EQ(LogGridWorkbookRows(grid, how)[3], (QStringList{"2", "1.0"}));
  QTemporaryDir folder;
  const QString file = folder.filePath("log.CSV");
  ASSERT_TRUE(ExportRows(LogGridTextRows(grid, how), file));
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll(), "No.,Volts\r\n0,220.5\r\n");
}

TEST(RegisterCatalog, RunsMakeTheGroupsAndEntriesMatchByName) {
  const TRegisterCatalog catalog({"Volts", "Inputs"},
                                 {{0, 0x4000, 2, {"V A", "V B"}},
                                  {1, 0x4100, 1, NumberedNames("DI %1", 11, 12)},
                                  {0, 0x4010, 1, NumberedNames("H %1", 2, 3, [](int n) { return "#" + QString::number(n); })}});
  EXPECT_EQ(catalog.GroupTexts(), (QStringList{"Volts", "Inputs"}));
  ASSERT_EQ(catalog.Group(0).size(), 4);
  EXPECT_EQ(catalog.Group(0)[1].Register, 0x4002);
  EXPECT_EQ(catalog.Group(0)[3].Name, "H #3");
  EXPECT_EQ(catalog.RegisterOf(1, 1), 0x4101);
  EXPECT_EQ(catalog.RegisterOf(1, 2), 0);
  EXPECT_EQ(catalog.RegisterOf(2, 0), 0);
  EXPECT_TRUE(catalog.Group(-1).isEmpty());
  EXPECT_EQ(catalog.NameOf(0x4011), "H #3");
  EXPECT_EQ(catalog.NameOf(0x4001), "");
  EXPECT_EQ(catalog.Entry(0x410A), "");
  EXPECT_EQ(catalog.Entry(0x4100), "4100: DI 11");
  EXPECT_EQ(catalog.Entry(0), "");
  EXPECT_EQ(catalog.EntryRegister("4002: V B").value_or(0), 0x4002);
  EXPECT_FALSE(catalog.EntryRegister("4002: V A").has_value()) << "another register's name";
  EXPECT_EQ(catalog.EntryRegister("4001: ").value_or(0), 0x4001) << "the empty name of a register it does not name";
  EXPECT_FALSE(catalog.EntryRegister("V A").has_value());
  // A list read back: a two-word register takes the one after it along; a
  // register without a name is its number, also after a register of one word.
  const auto width = [](uint16_t Register) { return Register == 0x4000 || Register == 0x4002 ? 2 : 1; };
  EXPECT_EQ(catalog.ListEntries({0x4100, 0x4001, 0, 0x4011, 0x4000, 0x4001, 0x4002, 0x4011, 0x4100, 0x4101}, width),
            (QStringList{"4100: DI 11", "4001: ", "4011: H #3", "4000: V A", "4002: V B", "4011: H #3", "4100: DI 11",
                         "4101: DI 12"}));
  EXPECT_EQ(catalog.ListEntries({0x4002}, width), QStringList{"4002: V B"}) << "the last register alone";
}

TEST(LogReads, ACatalogueListGivesEachNamedEntryItsWordsAndColumn) {
  const TRegisterCatalog catalog({"Values"}, {{0, 0x4000, 2, {"Wide"}}, {0, 0x4010, 1, {"Narrow"}}});
  const QStringList list{"4010: Narrow", "4000: Other", "4000: Wide"};
  const QVector<TLogRecordValue> values = CatalogRecordValues(
      catalog, list, 2, [](uint16_t Register) { return Register == 0x4000 ? 2 : 1; },
      [](uint16_t Register, const uint16_t *Words) { return QStringLiteral("%1:%2").arg(Register, 0, 16).arg(Words[0]); });
  ASSERT_EQ(values.size(), 2) << "an entry the catalogue does not name takes no words";
  EXPECT_EQ(values[0].Column, 2);
  EXPECT_EQ(values[0].Width, 1);
  EXPECT_EQ(values[1].Column, 4);
  EXPECT_EQ(values[1].Width, 2);
  const uint16_t words[] = {42};
  EXPECT_EQ(values[1].Text(words), "4000:42");
}

} // namespace
} // namespace LogReadsTest
