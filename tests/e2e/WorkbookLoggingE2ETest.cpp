// Excel data logging and the summary log from end to end: test family
// windows on a Modbus TCP connection polled against pelora-sim, a logging
// run at a 2-second interval with the scheduler's ticks stepped by the test,
// and the workbooks read back by python3-openpyxl: a set started from the
// template, records in their sheets and rows with their dates, "EOF" moving
// down, the set continued after a stop, a new set by the row limit with the
// full one kept; and the summary of three devices in text, CSV and workbook
// form, with a row where one member's energy did not arrive.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "logging/LogScheduler.h"
#include "shell/glbMain.h"
#include "support/LogHost.h"
#include "support/FakePortHost.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"
#include "support/SimulatorPort.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper bound for each wait, in milliseconds. QTest::qWaitFor returns as soon as its condition
// holds, so the full ten seconds are spent only when a test fails.
constexpr int kWaitMs = 10000;

// The result points into Book, so Book must outlive its use; null when no sheet has that name.
const OpenpyxlSheet *WorkbookLoggingFindSheet(const OpenpyxlBook &Book, const QString &Name) {
  for (const OpenpyxlSheet &sheet : Book.Sheets)
    if (sheet.Name == Name) return &sheet;
  return nullptr;
}

// A sheet's rows as texts, "|"-joined cells from column A: numbers as
// written, dates as "date:<ISO>", empty cells empty; the last cell of a row
// is its last non-empty one.
QStringList Rows(const OpenpyxlSheet &Sheet) {
  // Keyed by sheet row, counted from 1, so the lines come out in order whatever order the cells
  // arrive in.
  QMap<int, QStringList> rows;
  for (auto it = Sheet.Cells.cbegin(); it != Sheet.Cells.cend(); ++it) {
    // Pads the row with empty texts up to the cell's column: a first cell in column 3 makes three
    // entries, and index 2 is then filled.
    QStringList &row = rows[it.key().first];
    while (row.size() < it.key().second) row << QString();
    const OpenpyxlCell &cell = it.value();
    // QString::number keeps six significant digits: 230.5 stays "230.5", but 1234567 would read
    // "1.23457e+06", so test values have to stay short.
    row[it.key().second - 1] = cell.Type == "date"     ? "date:" + cell.Value.toString()
                               : cell.Type == "number" ? QString::number(cell.Value.toDouble())
                                                       : cell.Value.toString();
  }
  QStringList lines;
  // A row without cells gives an empty line, so a line's index is always its sheet row minus 1.
  // The isEmpty check comes first because lastKey needs a non-empty map.
  for (int r = 1; !rows.isEmpty() && r <= rows.lastKey(); ++r) lines << rows.value(r).join('|');
  return lines;
}

// Runs the real port, windows and scheduler against a simulator. A test adds its windows with Add,
// starts polling, calls Start, and then alternates AwaitRecords with NextInterval; files are read
// only after AwaitRecords has flushed them.
class WorkbookLoggingE2E : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTestTemplates());
    // MaxSheetRow is global and a test lowers it, so TearDown puts this value back for the tests
    // that follow.
    savedMaxSheetRow = MaxSheetRow;
    // Port 0 lets the system pick a free port; the one in use is read back through tcpPort()
    // below.
    sim = std::make_unique<SimulatorThread>(SimulatorConfig{.tcpPort = 0, .slaves = {1, 2, 3}});
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    // The first, second and seventh registers are tenths: 2305 is logged as 230.5 and 2150 as
    // 21.5. The others are logged as they stand, 1500 and 250 as energy, 7 and 9 as pulse counts.
    sim->bank().write(1, Table::HoldingRegisters, TTestFamilyForm::kLoggingStart, {2305, 2312, 1500, 250, 7, 9, 2150, 0});
    sim->bank().write(2, Table::HoldingRegisters, TTestFamilyForm::kLoggingStart, {2200, 2210, 100, 20, 0, 0, 0, 0});
    sim->bank().write(3, Table::HoldingRegisters, TTestFamilyForm::kLoggingStart, {2400, 2410, 300, 30, 0, 0, 0, 0});

    port = std::make_unique<TFormPModbus>();
    PointAtSimulatorTcp(*port, sim->tcpPort());
    port->Master().QueryInterval = 30;
    port->Master().QueryTimeout = 300;
    ASSERT_TRUE(port->Master().Open());
    Ports << port.get();
    scheduler = std::make_unique<TLogScheduler>(host);
    // Both functions read the fixture's members at each call, so changing tick is enough to move
    // the scheduler's time.
    scheduler->Clock = {[this] { return tick; }, [this] { return now; }};
  }

  // Also runs when an ASSERT in SetUp failed, hence the null checks. The scheduler goes first,
  // while the windows it logs still exist.
  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    if (port) {
      port->StopPolling();
      // Polling ends some time after StopPolling, so the connection is closed only once Started
      // has dropped. EXPECT rather than ASSERT lets the rest of the cleanup run after a timeout.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !port->Started; }, kWaitMs));
      port->Master().Close();
    }
    // The port was given bare pointers to the windows, so it has to go before them. Left to the
    // members' own destruction, the windows would go first.
    port.reset();
    windows.clear();
    MaxSheetRow = savedMaxSheetRow;
  }

  // Creates a window that the fixture owns and registers it with the port and the log host. Set
  // intervalMs before calling this, because the window takes its interval here.
  TTestFamilyForm *Add(uint8_t address, const QString &name, std::initializer_list<int> items, int format) {
    windows.push_back(std::make_unique<TTestFamilyForm>(address, name));
    TTestFamilyForm *w = windows.back().get();
    w->UI()->ShowPage(TTestFamilyUI::kSettingsPage);
    w->MonEnabled = true;
    for (const int item : items) w->LogItems[item] = true;
    // With MonUnitIsSec set the number counts seconds, despite the field's name: 2000 ms gives 2.
    w->MonIntervalMin = intervalMs / 1000;
    w->MonUnitIsSec = true;
    w->LogFileFormat = format;
    w->LogColumnName = 1;
    w->LogFilePath = TestDir() + "/MonData";
    w->LogFileName = name;
    port->AddDevice(w);
    host.Windows << w;
    return w;
  }

  // The Yes is prepared before the start is requested. LoggingStarted is consulted only if the
  // request was accepted.
  bool Start() {
    dialogs.Answer(TMsgResult::Yes);
    return scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler);
  }

  // Waits until every window has written its record, a silent meter's included, then flushes the
  // files so that a reader sees the rows. A failed ASSERT leaves only this helper, not the calling
  // test.
  void AwaitRecords() {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(windows.begin(), windows.end(), [](const auto &w) { return w->RecordWritten; }); },
        kWaitMs));
    for (const auto &w : windows) w->FlushLogFiles();
    scheduler->Summary.Flush();
  }

  // Steps the tick by one interval, from 1000 to 3000 at 2 seconds, and calls the timer handler
  // directly, so no real interval has to pass.
  void NextInterval() {
    tick += quint32(intervalMs);
    scheduler->MonitoringTimerTimer();
  }

  // The path of the window's current set, such as "A.<FileDate>.xlsx"; the suffix "(1)" names the
  // set kept when a new one was opened.
  QString Workbook(const TTestFamilyForm *w, const QString &suffix = {}) const {
    return QDir(w->LogFilePath).filePath(w->LogFileName + "." + w->FileDate + suffix + ".xlsx");
  }

  // Written the way Rows writes dates. RecordTime belongs to the latest record, so read it before
  // the next interval.
  static QString Date(const TTestFamilyForm *w) { return "date:" + w->RecordTime.toString(Qt::ISODate); }

  std::unique_ptr<SimulatorThread> sim;
  FakePortHost portHost;
  ScriptedDialogs dialogs;
  LogHost host;
  std::unique_ptr<TFormPModbus> port;
  std::vector<std::unique_ptr<TTestFamilyForm>> windows;
  std::unique_ptr<TLogScheduler> scheduler;
  // Three meters on one connection need a longer interval than two.
  int intervalMs = 2000;
  quint32 tick = 1000;
  // Taken once per test and not advanced: only tick moves between cycles.
  QDateTime now = QDateTime::currentDateTime();
  int savedMaxSheetRow = 0;
};

TEST_F(WorkbookLoggingE2E, WorkbookSetsFromTheTemplateContinuedAndRenewedByTheRowLimit) {
  // Meter 2 stays silent for the first two cycles, so B's rows should hold only their time until
  // the fault is cleared.
  sim->bank().addFault(Fault::noReply().forSlave(2).untilCleared());
  TTestFamilyForm *a = Add(1, "A", {liRealTime, liEnergy, liPulseInput, liAnalogInput}, lfExcel);
  TTestFamilyForm *b = Add(2, "B", {liRealTime}, lfExcel);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(QFile::exists(Workbook(a))) << "the set is saved from the template when it opens";
  QStringList realTimeA = {"Time|Ua(V)|Ia(A)"}, energyA = {"Time|EP_IMP(kWh)|EP_EXP(kWh)"},
              pulseA = {"Time|Energy(kWh)|Water, cold"}, analogA = {"Time|Temperature(\u00B0C)|Unused"},
              realTimeB = {"Time|Ua(V)|Ia(A)"};
  // Adds the cycle just written to the expected rows. Call it after AwaitRecords and before the
  // next interval, since it reads the windows' latest record.
  const auto noteCycle = [&] {
    realTimeA << Date(a) + "|230.5|231.2";
    energyA << Date(a) + "|1500|250";
    pulseA << Date(a) + "|7|9";
    analogA << Date(a) + "|21.5|0";
    realTimeB << (b->CategoryReceived[lcRealTime] ? Date(b) + "|220|221" : Date(b));
  };
  // Takes a copy, so the expected lists themselves stay without "EOF" and can grow by another
  // cycle.
  const auto withEof = [](QStringList rows) { return rows << "EOF"; };

  AwaitRecords();
  noteCycle();
  NextInterval();
  AwaitRecords();
  noteCycle();
  {
    const OpenpyxlBook book = ReadWithOpenpyxl(Workbook(a));
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    ASSERT_TRUE(WorkbookLoggingFindSheet(book, "Real-Time") && WorkbookLoggingFindSheet(book, "PulseInput") && WorkbookLoggingFindSheet(book, "AnalogInput"));
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "Real-Time")), withEof(realTimeA));
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "Energy")), withEof(energyA));
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "PulseInput")), withEof(pulseA)) << "channel headers, not quoted";
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "AnalogInput")), withEof(analogA));
    // Row 3, column A: the time of the second record.
    const OpenpyxlCell time = WorkbookLoggingFindSheet(book, "Real-Time")->Cells.value({3, 1});
    EXPECT_EQ(time.Type, "date") << "the time is a spreadsheet date";
    EXPECT_TRUE(time.Format.contains("yy") && time.Format.contains("hh")) << time.Format.toStdString();
    const OpenpyxlBook silent = ReadWithOpenpyxl(Workbook(b));
    ASSERT_TRUE(silent.Error.isEmpty()) << silent.Error.toStdString();
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(silent, "Real-Time")), withEof(realTimeB)) << "a silent meter's rows hold the time only";
  }

  // Stopping and starting again continues the same workbook below its records.
  sim->bank().clearFaults();
  dialogs.Answer(TMsgResult::Yes);
  scheduler->OperateStopMonitorExecute();
  ASSERT_FALSE(scheduler->LoggingActive());
  ASSERT_TRUE(Start());
  // Row 1 is the header and rows 2 and 3 hold records, so the next record goes to row 4, where
  // "EOF" stood.
  EXPECT_EQ(a->CurrentRow, 4);
  // Start alone brings a run's first record; NextInterval is needed only for the later ones.
  AwaitRecords();
  noteCycle();
  {
    const OpenpyxlBook book = ReadWithOpenpyxl(Workbook(a));
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "Real-Time")), withEof(realTimeA)) << "\"EOF\" moved down by one row";
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(book, "AnalogInput")), withEof(analogA));
    // The temporary book lasts until the end of the expression, and Rows returns texts of its own.
    EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(ReadWithOpenpyxl(Workbook(b)), "Real-Time")), withEof(realTimeB));
  }

  // The row limit: the set holds rows 2 to 4, the next record opens a new one.
  MaxSheetRow = 6;
  // "EOF" is now in row 5; a fourth record in this set would push it to row 6, the limit.
  NextInterval();
  AwaitRecords();
  // Copied before noteCycle adds the fourth record, which belongs to the new set.
  const QStringList full = realTimeA;
  noteCycle();
  const OpenpyxlBook kept = ReadWithOpenpyxl(Workbook(a, "(1)"));
  ASSERT_TRUE(kept.Error.isEmpty()) << kept.Error.toStdString();
  EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(kept, "Real-Time")), withEof(full)) << "the full set is kept";
  const OpenpyxlBook fresh = ReadWithOpenpyxl(Workbook(a));
  ASSERT_TRUE(fresh.Error.isEmpty()) << fresh.Error.toStdString();
  EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(fresh, "Real-Time")), withEof({realTimeA.first(), realTimeA.last()}));
  EXPECT_EQ(Rows(*WorkbookLoggingFindSheet(fresh, "PulseInput")), withEof({pulseA.first(), pulseA.last()}));
  // The row of the new set's only record; it advances with the next record, not after writing.
  EXPECT_EQ(a->CurrentRow, 2);
}

class SummaryLoggingE2E : public WorkbookLoggingE2E, public testing::WithParamInterface<int> {};

TEST_P(SummaryLoggingE2E, ThreeMembersOneOfThemMissingACycle) {
  const int format = GetParam();
  host.Settings.MonSumEnabled = true;
  // Set before the Add calls, which copy it into the windows.
  intervalMs = 5000;
  sim->bank().addFault(Fault::noReply().forSlave(3).untilCleared());
  TTestFamilyForm *a = Add(1, "A", {liRealTime, liEnergy}, format);
  Add(2, "B", {liEnergy}, format);
  // The comma in the name makes the CSV header need quotes.
  TTestFamilyForm *c = Add(3, "C, east", {liRealTime, liEnergy}, format);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(Start());
  EXPECT_EQ(scheduler->Summary.Members().size(), 3);
  AwaitRecords();
  EXPECT_FALSE(c->CategoryReceived[lcEnergy]);
  // Kept now because the next cycle overwrites RecordTime. The summary's rows are expected to
  // carry A's times.
  const QDateTime first = a->RecordTime;
  sim->bank().clearFaults();
  NextInterval();
  AwaitRecords();
  const QDateTime second = a->RecordTime;
  const QString folder = a->LogFilePath;
  const QString date = a->FileDate;

  // Per quantity: the missing member's field and the sum stay empty in the first row.
  const QList<QStringList> expected = {{"1500", "100", "", "", "1500", "100", "300", "1900"},
                                       {"250", "20", "", "", "250", "20", "30", "300"},
                                       {"1750", "120", "", "", "1750", "120", "330", "2200"}};
  // Each expected row holds A, B, C and the sum for the first cycle, then the same for the second.
  // EP_TOTAL adds the two energies, 1500 + 250 = 1750 for A, and its complete sum is 1750 + 120 +
  // 330 = 2200.
  const QStringList quantities = {"EP_IMP", "EP_EXP", "EP_TOTAL"};
  if (format == lfExcel) {
    const OpenpyxlBook book = ReadWithOpenpyxl(QDir(folder).filePath(date + ".xlsx"));
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    ASSERT_GE(book.Sheets.size(), 4);
    for (int q = 0; q < 3; ++q) {
      const QStringList &v = expected[q];
      const QString d1 = "date:" + first.toString(Qt::ISODate), d2 = "date:" + second.toString(Qt::ISODate);
      // The first record stops after B because Rows drops trailing empty cells; the text forms
      // below keep the separators of both empty fields.
      EXPECT_EQ(Rows(book.Sheets[q]), QStringList({"Time|A|B|C, east|Sum", d1 + "|" + v[0] + "|" + v[1],
                                                   d2 + "|" + QStringList(v.mid(4)).join('|'), "EOF"}))
          << quantities[q].toStdString();
    }
    EXPECT_EQ(Rows(book.Sheets[3]), QStringList{"Time|Sum"}) << "no member logs demand: the template's sheet";
  } else {
    // The text and CSV forms write one file per quantity, where the workbook has one sheet per
    // quantity.
    const QChar sep = format == lfCsv ? ',' : '\t';
    const QString header = format == lfCsv ? "Time,A,B,\"C, east\",Sum" : "Time\tA\tB\tC, east\tSum";
    const auto stamp = [](const QDateTime &t) { return QLocale().toString(t, "M/d/yyyy h:mm:ss AP"); };
    const QString ext = format == lfCsv ? ".csv" : ".txt";
    for (int q = 0; q < 3; ++q) {
      const QStringList &v = expected[q];
      EXPECT_EQ(ReadCrlfLines(QDir(folder).filePath(date + "." + quantities[q] + ext)),
                QStringList({header, QStringList({stamp(first), v[0], v[1], v[2], v[3]}).join(sep),
                             QStringList({stamp(second), v[4], v[5], v[6], v[7]}).join(sep), "EOF"}))
          << quantities[q].toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(date + ".DMD_P" + ext))) << "no member logs demand";
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SummaryLoggingE2E, testing::Values(int(lfText), int(lfCsv), int(lfExcel)),
                         [](const auto &info) {
                           // Gives each instance a readable test name in place of its index.
                           return info.param == lfCsv ? "Csv" : info.param == lfExcel ? "Excel" : "Text";
                         });

} // namespace
