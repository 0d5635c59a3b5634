// -X data logging from end to end: Kelvro-HZ windows polled over loopback TCP
// and over a socat pty against pelora-sim's -X profile, a logging run at a
// 2-second interval with the scheduler's ticks stepped by the test, and the
// files read back as bytes (text, CSV) or by python3-openpyxl (workbooks):
// the template headers, one record per cycle with every group's values,
// "EOF" last, the set continued after Stop and Start, the reads of a single
// item, a lost Demand read, a record at midnight, a new set by the row limit
// with the earlier files kept, and the summary log of an -X and an -L member.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "families/FamilyRegistry.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "logging/LogCycle.h"
#include "logging/LogScheduler.h"
#include "support/FamilyTypeRow.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/PageIndexUI.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kX = 5;        // a Kelvro-HZ
constexpr uint8_t kSecondX = 6;  // another Kelvro-HZ
constexpr uint8_t kL = 2;        // a Kelvro-PY
constexpr int kIntervalMs = 2000;
const std::initializer_list<int> kEveryGroup{liRealTime, liDemand, liTHD, liSpectrum, liEnergy};

// The six groups in the writers' order, with their value counts.
struct TGroup {
  int Category;
  int Count;
};
constexpr TGroup kGroups[] = {{lcRealTime, 32}, {lcDemand, 26}, {lcEnergy, 9}, {lcTHD, 29}, {lcVHS, 90}, {lcIHS, 90}};

// The profile's energy counters as the page shows them, in the log's order
// (Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es, Ep_total, Ep_net, Eq_total, Eq_net).
const QStringList kEnergy{"12345.6", "78.9", "4567.8", "123.4", "13100", "12424.5", "12266.7", "4444.4", "4244.4"};

struct TRun {
  TSimLine Line;
  int Format;
};

class KelVroXLoggingE2E : public testing::Test, public TSimulatorRig {
protected:
  void Start(TSimLine Line, int Format, std::initializer_list<std::pair<const int, QString>> Meters = {{kX, "kelvro-hz"}}) {
    format = Format;
    ASSERT_TRUE(InstallProgramTemplates({"Mon_Kelvro-X", "Mon_Kelvro-L", "Mon_Device"}));
    savedMaxSheetRow = MaxSheetRow;
    ASSERT_TRUE(StartSimulator(Profiles(QMap<int, QString>(Meters)), Line));
    port->Master().QueryTimeout = 250;
    // The port stays out of the Connection Manager's list: its load check
    // counts 850 ms a network read (600 ms a serial one) and would refuse
    // seven reads every 2 s, which the simulator answers in a few
    // milliseconds.
    scheduler = std::make_unique<TLogScheduler>(logHost);
    scheduler->Clock = {[this] { return tick; }, [this] { return now; }};
  }

  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    StopPolling();
    for (const auto &w : windows)
      if (port) port->RemoveDevice(dynamic_cast<TDeviceWindow *>(w.get()));
    windows.clear();
    Shutdown();
    if (savedMaxSheetRow) MaxSheetRow = savedMaxSheetRow;
    SetAppDirForTests(QString());
  }

  template <class TWindow> void SetLogging(TWindow &w, const QString &name, std::initializer_list<int> items) {
    TDeviceLogOptions options = w.GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    for (const int item : items) options.LogItems[size_t(item)] = true;
    options.MonIntervalMin = kIntervalMs / 1000;
    options.MonUnitIsSec = true;
    options.LogFileFormat = format;
    options.LogColumnName = 1;
    options.LogFilePath = TestDir() + "/MonData";
    options.LogFileName = name;
    w.SetLogOptions(options);
  }

  // Window at address, logging items under name, attached and listed for the scheduler.
  template <class TWindow>
  TWindow *Add(std::unique_ptr<TWindow> window, uint8_t address, const QString &name, std::initializer_list<int> items) {
    TWindow *w = window.get();
    w->DevAddr = address;
    w->DevMemo = name;
    SetLogging(*w, name, items);
    port->AddDevice(w);
    logHost.Windows << w;
    windows.push_back(std::move(window));
    return w;
  }
  TFormKelVroXForm *AddX(uint8_t address, const QString &name, std::initializer_list<int> items) {
    auto window = std::make_unique<TFormKelVroXForm>(nullptr, kmKelvroHZ);
    window->SetDeviceType(*DeviceTypeRow(kmKelvroHZ - 1));
    // A settings page has no cyclic read: the meter receives the logging reads alone.
    window->PageIndex = KelVroXPage::General;
    return Add(std::move(window), address, name, items);
  }
  TFormKelvroLForm *AddL(uint8_t address, const QString &name, std::initializer_list<int> items) {
    return Add(std::make_unique<TFormKelvroLForm>(nullptr, FamilyTypeRow<TFormKelvroLForm>(kmKelvroPY),
                                                  PageIndexUIClass()),
               address, name, items);
  }

  // Polls until every -X window has its ratios (the connect reads), so the
  // first record holds scaled values.
  void StartPolling() {
    ASSERT_TRUE(port->StartPolling());
    for (const auto &w : windows)
      if (auto *x = dynamic_cast<TFormKelVroXForm *>(w.get())) ASSERT_TRUE(WaitFor([&] { return x->Settings.PtRatio == 40.0; }));
  }

  testing::AssertionResult StartLogging() {
    dialogs.Answer(TMsgResult::Yes);
    if (scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << dialogs.Messages().join(" | ").toStdString();
  }
  void StopLogging() {
    dialogs.Answer(TMsgResult::Yes);
    scheduler->OperateStopMonitorExecute();
  }

  // Waits until every logging window has written the running cycle's record into its files.
  void AwaitRecords() {
    for (const auto &w : windows) {
      auto *log = dynamic_cast<TDeviceLogging *>(w.get());
      ASSERT_TRUE(WaitFor([&] { return log->RecordWritten; }));
      log->FlushLogFiles();
    }
    scheduler->Summary.Flush();
  }

  void NextInterval() {
    tick += kIntervalMs;
    scheduler->MonitoringTimerTimer();
  }

  QChar Sep() const { return format == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }
  QString Ext() const { return format == lfCsv ? ".csv" : ".txt"; }
  QString SetFile(const TDeviceLogging *w, int category, const QString &suffix = {}) const {
    return QDir(w->LogFilePath).filePath(w->LogFileName + "." + w->FileDate + suffix + "." + LogCategory(category) + Ext());
  }
  // The header line of the group's template.
  QString Header(int category) const {
    return ReadCrlfLines(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL/Mon_Kelvro-X.") + LogCategory(category) +
                         (format == lfCsv ? ".csvt" : ".txtt"))
        .value(0);
  }
  // The fields of the record lines of a group's file: the lines between the
  // header and "EOF", split at the separator.
  QList<QStringList> Records(const TDeviceLogging *w, int category, const QString &suffix = {}) const {
    const QStringList lines = ReadCrlfLines(SetFile(w, category, suffix));
    QList<QStringList> records;
    EXPECT_GE(lines.size(), 2) << SetFile(w, category, suffix).toStdString();
    if (lines.size() < 2) return records;
    EXPECT_EQ(lines.first(), Header(category)) << LogCategory(category).toStdString();
    EXPECT_EQ(lines.last(), "EOF");
    for (const QString &line : lines.mid(1, lines.size() - 2)) records << line.split(Sep());
    return records;
  }
  // The record time as the user's locale writes it; the date alone at midnight.
  static QString Stamp(const QDateTime &time) {
    if (time.time() == QTime(0, 0)) return QLocale().toString(time.date(), "M/d/yyyy");
    return QLocale().toString(time, "M/d/yyyy h:mm:ss AP");
  }
  // The logging reads of one meter the simulator received since `from`:
  // its reads but for the connect reads (identity, General) and the General
  // page's second opening read.
  QStringList LoggingReads(uint8_t address, qsizetype from) const {
    QStringList reads;
    const QString prefix = QStringLiteral("%1,03,").arg(address, 2, 16, QLatin1Char('0')).toUpper();
    for (const QString &r : Received().mid(from))
      if (r.startsWith(prefix) && !r.endsWith("04,00,00,0A") && !r.endsWith("10,00,00,13") && !r.endsWith("10,1A,00,03"))
        reads << r;
    return reads;
  }

  int format = lfText;
  ScriptedDialogs dialogs;
  LogHost logHost;
  std::vector<std::unique_ptr<QWidget>> windows;
  std::unique_ptr<TLogScheduler> scheduler;
  quint32 tick = 1000;
  QDateTime now = QDateTime::currentDateTime();
  int savedMaxSheetRow = 0;
};

class KelVroXTextLogging : public KelVroXLoggingE2E, public testing::WithParamInterface<TRun> {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().Line, GetParam().Format, {{kX, "kelvro-hz"}, {kSecondX, "kelvro-hz"}}));
  }
};

TEST_P(KelVroXTextLogging, EveryGroupLoggedAndTheSetContinuedAfterStopAndStart) {
  TFormKelVroXForm *x = AddX(kX, "HZ", kEveryGroup);
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  EXPECT_EQ(x->LoggingRequestCount(), 7);
  const qsizetype before = Received().size();
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  QStringList stamps{Stamp(x->RecordTime)};
  EXPECT_EQ(LoggingReads(kX, before).join(' ').toStdString(),
            "05,03,40,00,00,42 05,03,41,24,00,6C 05,03,41,90,00,56 05,03,40,42,00,08 05,03,40,4A,00,66 "
            "05,03,40,B0,00,63 05,03,11,B2,00,12");
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  stamps << Stamp(x->RecordTime);

  for (const TGroup &group : kGroups) {
    SCOPED_TRACE(LogCategory(group.Category).toStdString());
    const QList<QStringList> records = Records(x, group.Category);
    ASSERT_EQ(records.size(), 2);
    for (int r = 0; r < 2; ++r) {
      ASSERT_EQ(records[r].size(), group.Count + 1);
      EXPECT_EQ(records[r][0], stamps[r]);
      EXPECT_FALSE(records[r].mid(1).contains(QString())) << "every value arrived";
    }
  }
  const QStringList realTime = Records(x, lcRealTime).value(0);
  EXPECT_EQ(realTime.value(1), "2308") << "Volts AN: 57.7 V x PT 40";
  EXPECT_EQ(realTime.value(29), "50") << "frequency";
  EXPECT_EQ(Records(x, lcEnergy).value(0).mid(1), kEnergy);
  const QStringList demand = Records(x, lcDemand).value(0);
  EXPECT_EQ(demand.value(13), "329.6") << "delivered watt total: 412 W x 40 x 20";
  EXPECT_EQ(demand.value(23), "50") << "I A: 2.5 A x CT 20";
  EXPECT_EQ(Records(x, lcTHD).value(0).value(1), "2.5") << "THD Volts AN/AB";
  EXPECT_EQ(Records(x, lcVHS).value(0).value(1), QString::number(sim->bank().read(kX, Table::HoldingRegisters, 0x404A, 1)[0] / 100.0))
      << "Va, 2nd order: the register / 100";

  // Stop and Start: the same set goes on below its records.
  StopLogging();
  ASSERT_FALSE(scheduler->LoggingActive());
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  stamps << Stamp(x->RecordTime);
  for (const TGroup &group : kGroups) {
    const QList<QStringList> records = Records(x, group.Category);
    ASSERT_EQ(records.size(), 3) << LogCategory(group.Category).toStdString();
    EXPECT_EQ(records[2].value(0), stamps[2]);
  }
}

TEST_P(KelVroXTextLogging, OnlyEnergyAndHarmonicsWithoutThdReadWhatTheyLog) {
  TFormKelVroXForm *energy = AddX(kX, "E", {liEnergy});
  TFormKelVroXForm *spectra = AddX(kSecondX, "H", {liSpectrum});
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  EXPECT_EQ(energy->LoggingRequestCount(), 1);
  EXPECT_EQ(spectra->LoggingRequestCount(), 2);
  const qsizetype before = Received().size();
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  EXPECT_EQ(LoggingReads(kX, before).join(' ').toStdString(), "05,03,11,B2,00,12");
  EXPECT_EQ(LoggingReads(kSecondX, before).join(' ').toStdString(), "06,03,40,4A,00,66 06,03,40,B0,00,63");

  const QList<QStringList> energyRecords = Records(energy, lcEnergy);
  ASSERT_EQ(energyRecords.size(), 1);
  EXPECT_EQ(energyRecords[0].mid(1), kEnergy) << "nine values";
  for (const int category : {lcVHS, lcIHS}) {
    const QList<QStringList> records = Records(spectra, category);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].size(), 91) << "90 values";
  }
  for (const int category : {lcRealTime, lcDemand, lcTHD, lcVHS, lcIHS})
    EXPECT_FALSE(QFile::exists(SetFile(energy, category))) << LogCategory(category).toStdString();
  for (const int category : {lcRealTime, lcDemand, lcTHD, lcEnergy})
    EXPECT_FALSE(QFile::exists(SetFile(spectra, category))) << LogCategory(category).toStdString();
}

TEST_P(KelVroXTextLogging, LostDemandReadsEmptyFieldsAndARecordAtMidnight) {
  TFormKelVroXForm *x = AddX(kX, "HZ", {liRealTime, liDemand});
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  sim->bank().addFault(Fault::noReply().forSlave(kX).forStart(0x4124).untilCleared());
  sim->bank().addFault(Fault::noReply().forSlave(kX).forStart(0x4190).untilCleared());
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  EXPECT_EQ(x->LostAtLastLog, 2) << "both Demand reads given up";
  {
    const QStringList lines = ReadCrlfLines(SetFile(x, lcDemand));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], Stamp(x->RecordTime) + QString(26, Sep())) << "the time and 26 separators";
    EXPECT_EQ(Records(x, lcRealTime).value(0).size(), 33);
  }

  // Only block 0x4190 lost: the values it holds (indexes 44 to 57) stay
  // empty, not the previous cycle's.
  sim->bank().clearFaults();
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  sim->bank().addFault(Fault::noReply().forSlave(kX).forStart(0x4190).untilCleared());
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  EXPECT_EQ(x->LostAtLastLog, 1);
  {
    const QList<QStringList> records = Records(x, lcDemand);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].value(13), "329.6") << "the cycle before had every value";
    const QStringList &lost = records[2];
    ASSERT_EQ(lost.size(), 27);
    for (int field = 1; field <= 26; ++field)
      EXPECT_EQ(lost[field].isEmpty(), field >= 13) << "Demand index " << 31 + field;
  }

  // A record stamped exactly at midnight carries the date alone.
  sim->bank().clearFaults();
  NextInterval();
  x->RecordTime = QDateTime(QDate::currentDate(), QTime(0, 0));
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  const QList<QStringList> records = Records(x, lcRealTime);
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[3].value(0), QLocale().toString(QDate::currentDate(), "M/d/yyyy"));
  EXPECT_EQ(records[3].size(), 33);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXTextLogging,
                         testing::Values(TRun{TSimLine::Tcp, lfText}, TRun{TSimLine::Serial, lfCsv}),
                         [](const auto &info) { return info.param.Line == TSimLine::Serial ? "SerialCsv" : "TcpText"; });

class KelVroXSetLogging : public KelVroXLoggingE2E {};

TEST_F(KelVroXSetLogging, ARowLimitStartsANewSetAndKeepsTheDaysEarlierFiles) {
  ASSERT_NO_FATAL_FAILURE(Start(TSimLine::Tcp, lfCsv));
  TFormKelVroXForm *x = AddX(kX, "HZ", kEveryGroup);
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  // Rows 2 and 3 hold records: with a limit of 5 the next record opens a new set.
  MaxSheetRow = 5;
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  EXPECT_EQ(x->CurrentRow, 2);
  for (const TGroup &group : kGroups) {
    SCOPED_TRACE(LogCategory(group.Category).toStdString());
    EXPECT_EQ(Records(x, group.Category, "(1)").size(), 2) << "the full set is kept";
    EXPECT_EQ(Records(x, group.Category).size(), 1);
  }
}

// The value of a cell as openpyxl read it: numbers as written, dates "date:<ISO>".
QString CellText(const OpenpyxlSheet &Sheet, int Row, int Column) {
  const OpenpyxlCell cell = Sheet.Cells.value({Row, Column});
  return cell.Type == "date"     ? "date:" + cell.Value.toString()
         : cell.Type == "number" ? QString::number(cell.Value.toDouble())
                                 : cell.Value.toString();
}

// The highest column of a row that holds a value.
int LastColumn(const OpenpyxlSheet &Sheet, int Row) {
  int last = 0;
  for (auto it = Sheet.Cells.cbegin(); it != Sheet.Cells.cend(); ++it)
    if (it.key().first == Row) last = std::max(last, it.key().second);
  return last;
}

TEST_F(KelVroXSetLogging, TheWorkbookSetHasSixSheetsAndRowsToTheGroupsLastColumn) {
  ASSERT_NO_FATAL_FAILURE(Start(TSimLine::Tcp, lfExcel));
  TFormKelVroXForm *x = AddX(kX, "HZ", kEveryGroup);
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ASSERT_TRUE(StartLogging());
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  const QDateTime first = x->RecordTime;
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  const OpenpyxlBook book = ReadWithOpenpyxl(QDir(x->LogFilePath).filePath("HZ." + x->FileDate + ".xlsx"));
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  ASSERT_EQ(book.Sheets.size(), 6);
  const QStringList names{"Real-Time", "Demand", "Energy", "THD", "VHS", "IHS"};
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(names[s].toStdString());
    const OpenpyxlSheet &sheet = book.Sheets[s];
    EXPECT_EQ(sheet.Name, names[s]) << "sheet by position and by name agree";
    const int columns = kGroups[s].Count + 1;
    EXPECT_EQ(CellText(sheet, 1, 1), "Time");
    EXPECT_EQ(LastColumn(sheet, 1), columns) << "the template's header";
    for (const int row : {2, 3}) EXPECT_EQ(LastColumn(sheet, row), columns);
    EXPECT_EQ(CellText(sheet, 4, 1), "EOF");
  }
  const OpenpyxlSheet &demand = book.Sheets[1];
  EXPECT_EQ(LastColumn(demand, 2), 27) << "A to AA";
  EXPECT_EQ(demand.Cells.value({2, 1}).Type, "date") << "the time as a date";
  EXPECT_EQ(CellText(demand, 2, 1), "date:" + first.toString(Qt::ISODate));
  EXPECT_EQ(CellText(demand, 2, 14), "329.6");
  EXPECT_EQ(CellText(book.Sheets[2], 2, 7), "12424.5") << "Ep_total";
}

// The summary log of an -X member (Ep_total the fifth Energy value, demand
// the delivered plus received watt total) and an -L member, in each format.
// The -X meter's Ep_total is 12424.5 kWh, its demand 329.6 + 2.4 kW.
class KelVroXSummaryLogging : public KelVroXLoggingE2E, public testing::WithParamInterface<int> {};

TEST_P(KelVroXSummaryLogging, AnXAndAnLMemberWithTheXDemandLostInTheSecondRow) {
  ASSERT_NO_FATAL_FAILURE(Start(TSimLine::Tcp, GetParam(), {{kX, "kelvro-hz"}, {kL, "kelvro-py"}}));
  logHost.Settings.MonSumEnabled = true;
  TFormKelVroXForm *x = AddX(kX, "HZ", {liDemand, liEnergy});
  TFormKelvroLForm *l = AddL(kL, "PY", {liDemand, liEnergy});
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  ASSERT_TRUE(WaitFor([&] { return !l->Block(TKelvroLBlock::Settings).isEmpty(); }));
  ASSERT_TRUE(StartLogging());
  EXPECT_EQ(scheduler->Summary.Members().size(), 2);
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  const QDateTime first = x->RecordTime;
  const TSumEntry lDemand = l->SumEntry(sqDmdP), lTotal = l->SumEntry(sqEpTotal);
  ASSERT_EQ(lDemand.Kind, TSumEntry::Value);
  ASSERT_EQ(lTotal.Kind, TSumEntry::Value);
  sim->bank().addFault(Fault::noReply().forSlave(kX).forStart(0x4190).untilCleared());
  NextInterval();
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
  const QDateTime second = x->RecordTime;
  EXPECT_EQ(x->SumEntry(sqDmdP).Kind, TSumEntry::Missing) << "0x4190 was lost";

  const auto number = [](double v) { return QString::number(v, 'g', 15); };
  // Per quantity: the member fields and the sum of each row.
  const QStringList totalRow{"12424.5", number(lTotal.Number), number(12424.5 + lTotal.Number)};
  const QStringList demandRow{"332", number(lDemand.Number), number(332 + lDemand.Number)};
  const QStringList lostRow{"", number(lDemand.Number), ""};
  const QString folder = x->LogFilePath, date = x->FileDate;
  if (GetParam() == lfExcel) {
    const OpenpyxlBook book = ReadWithOpenpyxl(QDir(folder).filePath(date + ".xlsx"));
    ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
    ASSERT_EQ(book.Sheets.size(), 4);
    const OpenpyxlSheet &total = book.Sheets[2], &demand = book.Sheets[3];
    EXPECT_EQ(total.Name, "EP_TOTAL");
    EXPECT_EQ(demand.Name, "DMD_P");
    for (const OpenpyxlSheet *sheet : {&total, &demand}) {
      EXPECT_EQ(CellText(*sheet, 1, 2), "HZ");
      EXPECT_EQ(CellText(*sheet, 1, 3), "PY");
      EXPECT_EQ(CellText(*sheet, 2, 1), "date:" + first.toString(Qt::ISODate));
      EXPECT_EQ(CellText(*sheet, 3, 1), "date:" + second.toString(Qt::ISODate));
      EXPECT_EQ(CellText(*sheet, 4, 1), "EOF");
    }
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(total.Cells.value({2, 2 + c}).Value.toDouble(), totalRow[c].toDouble(), 1e-6) << c;
      EXPECT_NEAR(demand.Cells.value({2, 2 + c}).Value.toDouble(), demandRow[c].toDouble(), 1e-6) << c;
      EXPECT_EQ(CellText(demand, 3, 2 + c), c == 1 ? CellText(demand, 2, 3) : QString()) << c;
    }
  } else {
    const auto line = [&](const QDateTime &t, const QStringList &fields) {
      return (QStringList{Stamp(t)} + fields).join(Sep());
    };
    const QString header = (QStringList{"Time", "HZ", "PY", "Sum"}).join(Sep());
    EXPECT_EQ(ReadCrlfLines(QDir(folder).filePath(date + ".EP_TOTAL" + Ext())),
              (QStringList{header, line(first, totalRow), line(second, totalRow), "EOF"}));
    EXPECT_EQ(ReadCrlfLines(QDir(folder).filePath(date + ".DMD_P" + Ext())),
              (QStringList{header, line(first, demandRow), line(second, lostRow), "EOF"}));
    const QStringList imports = ReadCrlfLines(QDir(folder).filePath(date + ".EP_IMP" + Ext()));
    ASSERT_EQ(imports.size(), 4);
    EXPECT_EQ(imports[1].split(Sep()).value(1), "12345.6");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, KelVroXSummaryLogging, testing::Values(int(lfText), int(lfCsv), int(lfExcel)),
                         [](const auto &info) {
                           return info.param == lfCsv ? "Csv" : info.param == lfExcel ? "Excel" : "Text";
                         });

TEST_F(KelVroXSetLogging, TheDailyClockSettingQueuesTheClockWrite) {
  ASSERT_NO_FATAL_FAILURE(Start(TSimLine::Tcp, lfText));
  TFormKelVroXForm *x = AddX(kX, "HZ", {liEnergy});
  port->ActiveDevice = x;
  ASSERT_NO_FATAL_FAILURE(StartPolling());
  now = QDateTime(QDate::currentDate(), QTime(3, 31));
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(WaitFor([&] {
    for (const QString &r : Received())
      if (r.startsWith("05,10,10,80,00,06,0C")) return true;
    return false;
  })) << "the clock block written to the meter";
  ASSERT_NO_FATAL_FAILURE(AwaitRecords());
}

} // namespace
