// The SJ family's logging against pelora-sim over TCP and a pty, through
// the logging scheduler: a Kelvro-SJ logging every item queues its five
// reads in order and writes text and CSV records under the family's
// headers, each value the page's text read back (a counter times its
// channel's ratio for the pulse inputs; the inputs that read states
// unnamed and unlogged; the input types read by the connection; a column a
// set headed "Unused" empty while it is open); a Kelvro-SG logs Real-Time
// and Energy with two reads; a cyclic real-time read answered while a cycle
// is open fills that cycle; the summary log takes an SJ member's energies
// and demand.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/FamilyRegistry.h"
#include "families/sj/frmKelvroSJForm.h"
#include "logging/LogFileNames.h"
#include "logging/LogScheduler.h"
#include "platform/SysUtils.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint8_t kLogSJ = 5, kLogSG = 6;
constexpr int kLogIntervalMs = 2000;

struct KelvroSJLogRun {
  TSimLine Line;
  int Format;
};

class KelvroSJLoggingE2E : public TSimulatorFixture<TFormKelvroSJForm>, public testing::WithParamInterface<KelvroSJLogRun> {
protected:
  void Start() {
    ASSERT_TRUE(InstallProgramTemplates({"Mon_Kelvro-SJ", "Mon_Device"}));
    ASSERT_TRUE(StartSimulator(Profiles({{kLogSJ, "kelvro-sj"}, {kLogSG, "kelvro-sg"}}), GetParam().Line));
    scheduler = std::make_unique<TLogScheduler>(logHost);
    scheduler->Clock = {[this] { return tick; }, [this] { return now; }};
  }

  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    TSimulatorFixture::TearDown();
    SetAppDirForTests(QString());
  }

  TFormKelvroSJForm &AddSJ(int Model, const QString &Name, std::initializer_list<TLogItem> Items) {
    TFormKelvroSJForm &w = Attach(Model == sjKelvroSJ ? kLogSJ : kLogSG, Name, nullptr,
                                  *DeviceTypeRow(kKelvroSJFirstTypeIndex + Model), PageIndexUIClass());
    TDeviceLogOptions options = w.GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    for (const TLogItem item : Items) options.LogItems[item] = true;
    options.MonIntervalMin = kLogIntervalMs / 1000;
    options.MonUnitIsSec = true;
    options.LogFileFormat = GetParam().Format;
    options.LogColumnName = 1;
    options.LogFilePath = TestDir() + "/SJLogs";
    options.LogFileName = Name;
    w.SetLogOptions(options);
    logHost.Windows << &w;
    return w;
  }

  static bool WaitForGeneral(TFormKelvroSJForm &Window) {
    return WaitFor([&] { return Window.CtRatio == 20.0; });
  }

  testing::AssertionResult StartLogging() {
    dialogs.Answer(TMsgResult::Yes);
    if (scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << dialogs.Messages().join(" | ").toStdString();
  }

  QChar Sep() const { return GetParam().Format == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }

  // The header and the value fields of the first record of Window's Category file.
  std::pair<QStringList, QStringList> RecordFields(const TFormKelvroSJForm &Window, int Category) const {
    const TLogSetName set = LogSetName(Window.LogFilePath, Window.LogFileName, Window.GetFileDate());
    const QStringList lines = ReadCrlfLines(set.File(Category, LogFileExtension(GetParam().Format)));
    if (lines.size() < 2) return {};
    return {lines[0].split(Sep()), lines[1].split(Sep()).mid(1)};
  }
  // The header and the values of the first record of Window's Category file.
  std::pair<QStringList, QVector<double>> Record(const TFormKelvroSJForm &Window, int Category) const {
    const auto [header, fields] = RecordFields(Window, Category);
    QVector<double> values;
    for (const QString &field : fields) values << TextToFloat(field);
    return {header, values};
  }
  // Names the four inputs as a parameter file does ("Water 1" ... "Water
  // 4", the first counted in litres at 2.5 a pulse): a channel takes its
  // input's name once the input's type says it counts.
  static void NameInputs(TFormKelvroSJForm &Window) {
    for (int k = 0; k < 4; ++k) Window.PulseInputs[size_t(k)].Name = QStringLiteral("Water %1").arg(k + 1);
    Window.PulseInputs[0].Unit = "L";
    Window.PulseInputs[0].Ratio = 2.5;
    Window.RebuildPulseChannels();
  }

  // The header line of Category's template.
  QStringList TemplateHeader(int Category) const {
    const QString extension = GetParam().Format == lfCsv ? ".csvt" : ".txtt";
    return ReadCrlfLines(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL/Mon_Kelvro-SJ.") + LogCategory(Category) +
                         extension)
        .value(0)
        .split(Sep());
  }

  std::unique_ptr<TLogScheduler> scheduler;
  LogHost logHost;
  ScriptedDialogs dialogs;
  quint32 tick = 1000;
  QDateTime now = QDateTime::currentDateTime();
};

TEST_P(KelvroSJLoggingE2E, AnSJLoggingEveryItemReadsFiveBlocksAndWritesThePagesValues) {
  Start();
  TFormKelvroSJForm &w = AddSJ(sjKelvroSJ, "SJ", {liRealTime, liDemand, liEnergy, liEnergyTou, liPulseInput, liCounter});
  for (int k = 0; k < 4; ++k) w.PulseInputs[size_t(k)].Name = QStringLiteral("Water %1").arg(k + 1);
  w.PulseChannels[0].Ratio = "2.5";
  w.PulseChannels[0].Unit = "L";
  port->ActiveDevice = &w;
  // The Pulse Input page reads the input types, which name the counting channels.
  PageIndexUI(w)->ShowPage(KelvroSJPage::PulseInputSettings);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  ASSERT_TRUE(WaitFor([&] { return w.DigitalIO.DIPulseConst == "1"; }));
  ASSERT_TRUE(WaitForQueueHandled(w, QStringLiteral("01,03,F1,00,00,03")));
  EXPECT_EQ(w.LoggingRequestCount(), 5);
  const qsizetype before = Received().size();
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->StopLogging();

  EXPECT_EQ(Received().mid(before, 5), (QStringList{"05,03,01,30,00,25", "05,03,01,56,00,0A", "05,03,01,60,00,1E",
                                                    "05,03,02,00,00,32", "05,03,03,A0,00,08"}));
  for (const int category : {lcRealTime, lcDemand, lcEnergy, lcEnergyTou, lcPulseInput, lcCounter})
    EXPECT_TRUE(w.CategoryReceived[category]) << category;

  const auto [realTimeHeader, realTime] = Record(w, lcRealTime);
  EXPECT_EQ(realTimeHeader, TemplateHeader(lcRealTime));
  EXPECT_EQ(realTime, (QVector<double>{230.1, 229.8, 230.5, 398.5, 399,  397.9, 100,  99.6,  100.4, 21.86, 21.8,
                                       22,    65.66, 7.18,  7.14,  -0.24, 14.08, 23,   22.9, 23.2,  69.1,  0.95,
                                       0.951, -0.999, 0.95, 50.02, 2.4,   1.2,   2.5,  0,    0,     0}));
  const auto [demandHeader, demand] = Record(w, lcDemand);
  EXPECT_EQ(demandHeader, TemplateHeader(lcDemand));
  EXPECT_EQ(demand, (QVector<double>{64.6, 21.2, 68, 98, 97.8, 99}));
  const auto [energyHeader, energy] = Record(w, lcEnergy);
  EXPECT_EQ(energyHeader, TemplateHeader(lcEnergy));
  EXPECT_EQ(energy, (QVector<double>{1234567.8, 123.4, 45678.9, 234.5, 1300000, 411522.6, 411522.6, 411522.6, 41.1,
                                     41.1, 41.2, 15226.3, 15226.3, 15226.3, 78.1, 78.2, 78.2, 433333.3, 433333.3,
                                     433333.4}));
  const auto [touHeader, tou] = Record(w, lcEnergyTou);
  EXPECT_EQ(touHeader, TemplateHeader(lcEnergyTou));
  ASSERT_EQ(tou.size(), 25);
  EXPECT_DOUBLE_EQ(tou[0], 100.0) << "Sharp Ep_imp";
  EXPECT_DOUBLE_EQ(tou[6], 200.1) << "Peak Ep_exp";
  EXPECT_DOUBLE_EQ(tou[24], 500.4) << "Total Es";
  const auto [counterHeader, counters] = Record(w, lcCounter);
  EXPECT_EQ(counterHeader, TemplateHeader(lcCounter));
  EXPECT_EQ(counters, (QVector<double>{1000, 250, -1, 42}));
  // DI2 reads states (0x03D0 word 0 is 0x000D): its channel is unused and
  // its column holds no value.
  const auto [pulseHeader, pulses] = RecordFields(w, lcPulseInput);
  EXPECT_EQ(pulseHeader, (QStringList{"Time", "Water 1(L)", "Unused", "Water 3", "Water 4"}));
  EXPECT_EQ(pulses, (QStringList{"2500", "", "-1", "42"})) << "ratio 2.5 x counter 1000";
  EXPECT_EQ(w.ErrorCount, 0);
}

// A first session: no settings page has read the input types, the energy
// page shows. The connection reads them, so the page's pulse rows and a log
// started then name the counting inputs; the state input DI2 logs nothing.
TEST_P(KelvroSJLoggingE2E, AFirstSessionsPulseLogNamesTheCountingInputs) {
  Start();
  TFormKelvroSJForm &w = AddSJ(sjKelvroSJ, "SJ", {liPulseInput, liCounter});
  NameInputs(w);
  ASSERT_EQ(w.PulseChannels[0].Name, "") << "no type read yet";
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(KelvroSJPage::Energy);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  ASSERT_TRUE(WaitForQueueHandled(w, QStringLiteral("01,03,F1,00,00,03")));
  EXPECT_EQ(w.PulseChannels[0].Name, "Water 1") << "the connection reads the input types";
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->StopLogging();
  const auto [header, pulses] = RecordFields(w, lcPulseInput);
  EXPECT_EQ(header, (QStringList{"Time", "Water 1(L)", "Unused", "Water 3", "Water 4"}));
  EXPECT_EQ(pulses, (QStringList{"2500", "", "-1", "42"}));
}

// A log opened before the connection read the input types heads every
// column "Unused": while that set is open no column takes a value, though
// the types read after it name the counting inputs.
TEST_P(KelvroSJLoggingE2E, AColumnHeadedUnusedStaysEmptyWhileItsSetIsOpen) {
  Start();
  TFormKelvroSJForm &w = AddSJ(sjKelvroSJ, "SJ", {liPulseInput, liCounter});
  NameInputs(w);
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(KelvroSJPage::Energy);
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->StopLogging();
  EXPECT_EQ(w.PulseChannels[0].Name, "Water 1") << "the connection reads the input types";
  const auto [header, pulses] = RecordFields(w, lcPulseInput);
  EXPECT_EQ(header, (QStringList{"Time", "Unused", "Unused", "Unused", "Unused"}));
  EXPECT_EQ(pulses, (QStringList{"", "", "", ""}));
  const auto [counterHeader, counters] = RecordFields(w, lcCounter);
  EXPECT_EQ(counters, (QStringList{"1000", "250", "-1", "42"})) << "a record of the cycle, whose counters' columns name what they hold";
}

TEST_P(KelvroSJLoggingE2E, AnSGLogsRealTimeAndEnergyWithTwoReads) {
  Start();
  TFormKelvroSJForm &w = AddSJ(sjKelvroSG, "SG", {liRealTime, liEnergy});
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(KelvroSJPage::GeneralSettings);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  ASSERT_TRUE(WaitForQueueHandled(w, QStringLiteral("01,03,F1,00,00,03")));
  EXPECT_EQ(w.LoggingRequestCount(), 2);
  const qsizetype before = Received().size();
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->StopLogging();
  EXPECT_EQ(Received().mid(before), (QStringList{"06,03,01,30,00,25", "06,03,01,56,00,0A"}));
  EXPECT_TRUE(w.CategoryReceived[lcEnergy]) << "the totals alone";
  const auto [header, realTime] = Record(w, lcRealTime);
  ASSERT_EQ(realTime.size(), 32);
  for (int i = 0; i < 32; ++i)
    if (i < 6 || i > 20) {
      EXPECT_EQ(realTime[i], 0) << i;
    }
  EXPECT_EQ(realTime.mid(6, 15), (QVector<double>{100, 99.6, 100.4, 21.86, 21.8, 22, 65.66, 7.18, 7.14, -0.24, 14.08,
                                                   23, 22.9, 23.2, 69.1}));
  const auto [energyHeader, energy] = Record(w, lcEnergy);
  EXPECT_EQ(energy.mid(0, 6), (QVector<double>{1234567.8, 123.4, 45678.9, 234.5, 1300000, 0}));
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_P(KelvroSJLoggingE2E, ACyclicRealTimeReadDuringAnOpenCycleFillsIt) {
  Start();
  TFormKelvroSJForm &w = AddSJ(sjKelvroSJ, "SJ", {liRealTime});
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(KelvroSJPage::Base);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  // The page's read answered late: the cycle opens while it is on its way.
  port->Master().QueryTimeout = 3000;
  sim->bank().addFault(Fault::delay(400).forStart(0x0130).untilCleared());
  const qsizetype reads = Received().count("05,03,01,30,00,25");
  ASSERT_TRUE(WaitForReceived("05,03,01,30,00,25", int(reads) + 1));
  ASSERT_TRUE(w.StartLoggingCycle());
  // The cycle's own read is taken back: only the page's read can fill it.
  LoggingQueue(w).clear();
  EXPECT_FALSE(w.CategoryReceived[lcRealTime]);
  ASSERT_TRUE(WaitFor([&] { return w.CategoryReceived[lcRealTime]; }));
  EXPECT_DOUBLE_EQ(w.LogValues[lcRealTime][0], 230.1);
  EXPECT_DOUBLE_EQ(w.LogValues[lcRealTime][25], 50.02);
  sim->bank().clearFaults();
}

TEST_P(KelvroSJLoggingE2E, TheSummaryLogTakesAnSJMembersEnergiesAndDemand) {
  Start();
  logHost.Settings.MonSumEnabled = true;
  TFormKelvroSJForm &w = AddSJ(sjKelvroSJ, "SJ", {liDemand, liEnergy});
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(KelvroSJPage::GeneralSettings);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  ASSERT_TRUE(StartLogging());
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->Summary.Flush();
  EXPECT_EQ(w.SumEntry(sqEpImp).Number, 1234567.8);
  EXPECT_EQ(w.SumEntry(sqEpExp).Number, 123.4);
  EXPECT_DOUBLE_EQ(w.SumEntry(sqEpTotal).Number, 1234567.8 + 123.4) << "import plus export";
  EXPECT_EQ(w.SumEntry(sqDmdP).Number, 64.6) << "Dmd Watt Total";
  if (GetParam().Format == lfExcel) return;
  const QString folder = w.LogFilePath, date = w.FileDate;
  const QString extension = LogFileExtension(GetParam().Format);
  const QStringList imports = ReadCrlfLines(QDir(folder).filePath(date + ".EP_IMP" + extension));
  ASSERT_GE(imports.size(), 2);
  EXPECT_EQ(imports[0], (QStringList{"Time", "SJ", "Sum"}).join(Sep()));
  EXPECT_EQ(imports[1].split(Sep()).mid(1), (QStringList{"1234567.8", "1234567.8"}));
  const QStringList demand = ReadCrlfLines(QDir(folder).filePath(date + ".DMD_P" + extension));
  ASSERT_GE(demand.size(), 2);
  EXPECT_EQ(demand[1].split(Sep()).mid(1), (QStringList{"64.6", "64.6"}));
}

INSTANTIATE_TEST_SUITE_P(Runs, KelvroSJLoggingE2E,
                         testing::Values(KelvroSJLogRun{TSimLine::Tcp, lfText}, KelvroSJLogRun{TSimLine::Serial, lfCsv}),
                         [](const auto &info) {
                           return info.param.Line == TSimLine::Tcp ? std::string("TcpText") : std::string("SerialCsv");
                         });

} // namespace
