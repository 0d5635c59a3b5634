// Data logging from end to end: test family windows on a Modbus TCP
// connection polled against pelora-sim, a logging run at a 2-second interval
// with the scheduler's ticks stepped by the test, and the log files read
// back as bytes: header lines from the templates, one record per cycle,
// "EOF" last, empty rows for a meter that does not answer, the same set
// continued after a stop, and new sets by row limit and by duration with
// the earlier sets kept.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "logging/LogScheduler.h"
#include "shell/glbMain.h"
#include "support/LogHost.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kLoggingWaitMs = 10000;
constexpr int kLoggingIntervalMs = 2000;

class LoggingE2E : public TSimulatorFixture<TTestFamilyForm>, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTestTemplates());
    savedMaxSheetRow = MaxSheetRow;
    ASSERT_TRUE(StartSimulator({.slaves = {1, 2}}, TSimLine::Tcp));
    sim->bank().write(1, Table::HoldingRegisters, TTestFamilyForm::kLoggingStart, {2305, 2312, 1500, 250, 7, 9, 2150, 0});
    sim->bank().addFault(Fault::noReply().forSlave(2).untilCleared());
    port->Master().QueryInterval = 30;
    port->Master().QueryTimeout = 300;
    Ports << port.get();

    a = Add(1, "A", {liRealTime, liEnergy, liPulseInput, liAnalogInput});
    b = Add(2, "B", {liRealTime});
    scheduler = std::make_unique<TLogScheduler>(logHost);
    scheduler->Clock = {[this] { return tick; }, [this] { return now; }};
    ASSERT_TRUE(port->StartPolling());
  }

  void TearDown() override {
    scheduler.reset();
    TSimulatorFixture::TearDown();
    MaxSheetRow = savedMaxSheetRow;
  }

  TTestFamilyForm *Add(uint8_t address, const QString &name, std::initializer_list<int> items) {
    auto window = std::make_unique<TTestFamilyForm>(address, name);
    TTestFamilyForm *w = window.get();
    w->UI()->ShowPage(TTestFamilyUI::kSettingsPage);
    w->MonEnabled = true;
    for (const int item : items) w->LogItems[item] = true;
    w->MonIntervalMin = 2;
    w->MonUnitIsSec = true;
    w->LogFileFormat = GetParam();
    w->LogColumnName = 1;
    w->LogFilePath = TestDir() + "/MonData";
    w->LogFileName = name;
    Attach(std::move(window));
    logHost.Windows << w;
    return w;
  }

  QChar Sep() const { return GetParam() == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }
  QString Join(const QStringList &fields) const { return fields.join(Sep()); }

  QString SetFile(const TTestFamilyForm *w, int category, const QString &suffix = {}) const {
    return QDir(w->LogFilePath)
        .filePath(w->LogFileName + "." + w->FileDate + suffix + "." + LogCategory(category) +
                  (GetParam() == lfCsv ? ".csv" : ".txt"));
  }

  // The time stamp of a window's current record, as the user's locale writes it.
  static QString Stamp(const TTestFamilyForm *w) {
    if (w->RecordTime.time() == QTime(0, 0)) return QLocale().toString(w->RecordTime.date(), "M/d/yyyy");
    return QLocale().toString(w->RecordTime, "M/d/yyyy h:mm:ss AP");
  }

  bool Start() {
    dialogs.Answer(TMsgResult::Yes);
    return scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler);
  }

  // Waits until both windows have written the record of the running cycle,
  // and notes what each file should have gained.
  void RecordCycle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->RecordWritten && b->RecordWritten; }, kLoggingWaitMs));
    const QString aStamp = Stamp(a);
    realTimeA << Join({aStamp, "230.5", "231.2"});
    pulseA << Join({aStamp, "7", "9"});
    analogA << Join({aStamp, "21.5", "0"});
    realTimeB << (b->CategoryReceived[lcRealTime] ? Join({Stamp(b), "0", "0"}) : Join({Stamp(b), "", ""}));
  }

  void NextInterval() {
    tick += kLoggingIntervalMs;
    scheduler->MonitoringTimerTimer();
  }

  QStringList Expected(const QString &header, const QStringList &records) const {
    return QStringList{header} + records + QStringList{"EOF"};
  }

  ScriptedDialogs dialogs;
  LogHost logHost;
  TTestFamilyForm *a = nullptr;
  TTestFamilyForm *b = nullptr;
  std::unique_ptr<TLogScheduler> scheduler;
  quint32 tick = 1000;
  QDateTime now = QDateTime::currentDateTime();
  int savedMaxSheetRow = 0;
  QStringList realTimeA, pulseA, analogA, realTimeB;
};

TEST_P(LoggingE2E, RecordsContinuedSetsAndNewSetsByRowLimitAndDuration) {
  const QString realTimeHeader = Join({"Time", "Ua(V)", "Ia(A)"});
  const QString pulseHeader =
      GetParam() == lfCsv ? "Time,Energy(kWh),\"Water, cold\"" : "Time\tEnergy(kWh)\tWater, cold";
  const QString analogHeader = Join({"Time", "Temperature(\u00B0C)", "Unused"});

  ASSERT_TRUE(Start());
  RecordCycle();
  EXPECT_EQ(b->LostAtLastLog, 1) << "the silent meter's read was given up";
  NextInterval();
  RecordCycle();
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)), Expected(realTimeHeader, realTimeA));
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcPulseInput)), Expected(pulseHeader, pulseA));
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcAnalogInput)), Expected(analogHeader, analogA));
  EXPECT_EQ(ReadCrlfLines(SetFile(b, lcRealTime)), Expected(realTimeHeader, realTimeB))
      << "a meter without reply gets rows of empty fields";
  EXPECT_FALSE(QFile::exists(SetFile(b, lcEnergy)));

  // Stopping and starting again continues the same set.
  sim->bank().clearFaults();
  dialogs.Answer(TMsgResult::Yes);
  scheduler->OperateStopMonitorExecute();
  ASSERT_FALSE(scheduler->LoggingActive());
  ASSERT_TRUE(Start());
  EXPECT_EQ(a->CurrentRow, 4);
  RecordCycle();
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)), Expected(realTimeHeader, realTimeA));
  EXPECT_EQ(ReadCrlfLines(SetFile(b, lcRealTime)), Expected(realTimeHeader, realTimeB));

  // The row limit: the set holds rows 2 to 4, the next record opens a new one.
  MaxSheetRow = 6;
  NextInterval();
  RecordCycle();
  const QStringList full = realTimeA.mid(0, 3);
  realTimeA = realTimeA.mid(3);
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime, "(1)")), Expected(realTimeHeader, full)) << "the full set is kept";
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)), Expected(realTimeHeader, realTimeA));
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcPulseInput, "(1)")).size(), 5);
  EXPECT_EQ(a->CurrentRow, 2);

  // The duration: "1 Day" has passed at the next due tick.
  MaxSheetRow = savedMaxSheetRow;
  a->LogFileDurationFlag = true;
  a->MonDays = 2;
  now = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0, 1));
  NextInterval();
  RecordCycle();
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime, "(2)")), Expected(realTimeHeader, realTimeA.mid(0, 1)));
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)), Expected(realTimeHeader, realTimeA.mid(1)));
  EXPECT_EQ(b->CurrentRow, 3) << "B went on in its own set";
  EXPECT_EQ(ReadCrlfLines(SetFile(b, lcRealTime)).size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoggingE2E, testing::Values(int(lfText), int(lfCsv)),
                         [](const auto &info) { return info.param == lfCsv ? "Csv" : "Text"; });

} // namespace
