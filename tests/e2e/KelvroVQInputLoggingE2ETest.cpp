// A Kelvro VQ or VQT against pelora-sim over TCP, its inputs named by a
// parameter file and logged by the logging scheduler: the named pulse and
// analog inputs head the PulseInput and AnalogInput columns, the others
// (unnamed, a state input, a module not fitted) read "Unused" and hold no
// value, and the values are counter x ratio and ratio x raw - offset of the
// simulator's numbers. In a first session, a window whose pages were never
// opened, the connection reads what names the inputs; a log set opened
// before that heads every column "Unused" and logs nothing under them.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/vq/frmKelvroVQForm.h"
#include "logging/LogFileNames.h"
#include "logging/LogScheduler.h"
#include "platform/SysUtils.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/PageIndexUI.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQInputLoggingE2ETest {
namespace {

constexpr int kInputsVQ = 4;
constexpr quint16 kFirstCounter = 0x4349;

constexpr int kInputsVQT = 5;

QStringList Fields(const QString &Line) { return Line.split(QLatin1Char('\t')); }

class KelvroVQInputLoggingE2E : public TSimulatorFixture<TFormKelvroVQForm> {
protected:
  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    TSimulatorFixture::TearDown();
  }

  // The family's log templates in the program folder; the simulator serving
  // Profile at Address.
  void Start(int Address, const char *Profile) {
    SetAppDirForTests(TestDir());
    const QDir templates(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
    QDir().mkpath(TestDir() + "/TMPL");
    for (const QString &name : templates.entryList({"Mon_KelvroVQ.*"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(templates.filePath(name), TestDir() + "/TMPL/" + name));
    ASSERT_TRUE(StartSimulator(Profiles({{Address, Profile}}), TSimLine::Tcp));
  }

  // Text saved as the window's parameter file and loaded, as the window's
  // own file is at the program's start.
  void LoadParameters(TFormKelvroVQForm &Window, const QByteArray &Text) {
    const QString parameters = TestDir() + "/inputs.pmt";
    QFile file(parameters);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
    file.close();
    Window.LoadParameterFile(parameters);
  }

  // Logging of the pulse and analog inputs every 2 s, text files, names with units, started.
  testing::AssertionResult StartLogging(TFormKelvroVQForm &Window) {
    logHost.Windows << &Window;
    scheduler = std::make_unique<TLogScheduler>(logHost);
    const QDateTime now = QDateTime::currentDateTime();
    scheduler->Clock = {[this] { return tick; }, [now] { return now; }};
    TDeviceLogOptions options = Window.GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    options.LogItems[liPulseInput] = true;
    options.LogItems[liAnalogInput] = true;
    options.MonIntervalMin = 2;
    options.MonUnitIsSec = true;
    options.LogFileFormat = lfText;
    options.LogColumnName = 1;
    options.LogFilePath = TestDir() + "/InputLogs";
    options.LogFileName = QStringLiteral("inputs");
    Window.SetLogOptions(options);
    dialogs.Answer(TMsgResult::Yes);
    if (scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << dialogs.Messages().join('\n').toStdString();
  }

  // Waits for the first record, then stops logging.
  testing::AssertionResult FirstRecordWritten(TFormKelvroVQForm &Window) {
    if (!WaitFor([&] { return Window.GetRecordWritten(); })) return testing::AssertionFailure() << "no record";
    Window.FlushLogFiles();
    scheduler->StopLogging();
    return testing::AssertionSuccess();
  }

  // The header's and the first record's fields of Window's Category file.
  static std::pair<QStringList, QStringList> Record(const TFormKelvroVQForm &Window, int Category) {
    const TLogSetName set = LogSetName(Window.LogFilePath, Window.LogFileName, Window.GetFileDate());
    const QStringList lines = ReadCrlfLines(set.File(Category, LogFileExtension(lfText)));
    if (lines.size() < 2) return {};
    return {Fields(lines[0]), Fields(lines[1])};
  }

  std::unique_ptr<TLogScheduler> scheduler;
  quint32 tick = 1000;
  LogHost logHost;
  ScriptedDialogs dialogs;
};

// The names the demo's parameter file gives a VQT's inputs: two water and
// gas meters on module 11, a sub-meter on module 21, two analog inputs on
// module 31.
const QByteArray kDemoInputs =
    "[KelVroVQ_PulseInput]\r\nDI111_Name=Cold water\r\nDI112_Name=Boiler gas\r\nDI211_Name=Sub-meter\r\n"
    "DI111_Unit=m3\r\nDI112_Unit=m3\r\nDI211_Unit=kWh\r\nDI111_Ratio=0.01\r\nDI112_Ratio=0.1\r\nDI211_Ratio=1.0\r\n"
    "[KelVroVQ_AnalogInput]\r\nAI311_Name=Supply temperature\r\nAI312_Name=Control voltage\r\n"
    "AI311_Unit=C\r\nAI312_Unit=V\r\nAI311_Ratio=1.0\r\nAI312_Ratio=0.001\r\n";

// The pulse header the demo's names give: 28 inputs, three of them counting and named.
QStringList DemoPulseHeader() {
  QStringList header = QStringList{"Time"} + QStringList(28, QStringLiteral("Unused"));
  header[1] = "Cold water(m3)";
  header[2] = "Boiler gas(m3)";
  header[7] = "Sub-meter(kWh)";
  return header;
}

TEST_F(KelvroVQInputLoggingE2E, NamedInputsHeadTheirColumnsAndLogScaledValues) {
  // Modules 11, 21 and 31 fitted; inputs 111, 112 and 211 count.
  ASSERT_NO_FATAL_FAILURE(Start(kInputsVQ, "kelvro-vq"));
  sim->bank().write(kInputsVQ, Table::HoldingRegisters, kFirstCounter, {0, 1234}); // input 111
  TFormKelvroVQForm &w = Attach(kInputsVQ, "VQ", nullptr, vqVQ, PageIndexUIClass());
  ASSERT_NO_FATAL_FAILURE(LoadParameters(
      w, "[KelVroVQ_PulseInput]\r\nDI111_Name=Gas meter\r\nDI113_Name=Door\r\nDI211_Name=Water\r\n"
         "DI111_Unit=m3\r\nDI111_Ratio=0.5\r\nDI211_Ratio=2\r\n"
         "[KelVroVQ_AnalogInput]\r\nAI311_Name=Tank\r\nAI312_Name=Probe\r\nAI321_Name=Spare\r\n"
         "AI311_Unit=bar\r\nAI311_Ratio=0.5\r\nAI312_Ratio=2\r\nAI311_Offset=1\r\nAI312_Offset=-3\r\n"));
  port->ActiveDevice = &w;
  // The pulse page reads the module block, which says which inputs count.
  PageIndexUI(w)->ShowPage(KelvroVQPage::PulseInputSettings);
  w.QueuePageReads();
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.ModulePresent[vqSlot31] && w.Modules.M21.DIType[0] == 1; }));
  EXPECT_EQ(w.PulseChannels[0].Name, "Gas meter");

  ASSERT_TRUE(StartLogging(w));
  ASSERT_TRUE(FirstRecordWritten(w));

  const auto [pulseHeader, pulseValues] = Record(w, lcPulseInput);
  ASSERT_EQ(pulseHeader.size(), 29);
  EXPECT_EQ(pulseHeader[1], "Gas meter(m3)");
  EXPECT_EQ(pulseHeader[2], "Unused") << "input 112 has no name";
  EXPECT_EQ(pulseHeader[3], "Unused") << "input 113 reads states";
  EXPECT_EQ(pulseHeader[7], "Water");
  ASSERT_EQ(pulseValues.size(), 29);
  EXPECT_EQ(pulseValues[1], "617") << "1234 x 0.5";
  EXPECT_EQ(pulseValues[2], "") << "input 112 counts, but its column names nothing";
  EXPECT_EQ(pulseValues[3], "") << "input 113 reads states";
  EXPECT_EQ(pulseValues[7], "12012") << "6006 x 2";

  const auto [analogHeader, analogValues] = Record(w, lcAnalogInput);
  EXPECT_EQ(analogHeader, (QStringList{"Time", "Tank(bar)", "Probe", "Unused", "Unused"}));
  ASSERT_EQ(analogValues.size(), 5);
  EXPECT_EQ(analogValues[1], "4") << "0.5 x 10 - 1";
  EXPECT_EQ(analogValues[2], "4003") << "2 x 2000 + 3";
  EXPECT_EQ(analogValues.mid(3), (QStringList{"", ""})) << "module 32 is not fitted: 321 is named, but not logged";
  EXPECT_EQ(w.ErrorCount, 0);
}

// A first session: a VQT whose window was never opened (no frame, no page)
// and whose own parameter file names its inputs, as the demo's does. The
// connection reads the module block, so a log started then is headed by
// the inputs' names and holds the meter's counts and readings; every other
// column is "Unused" and empty.
TEST_F(KelvroVQInputLoggingE2E, AFirstSessionsInputLogsAreHeadedByTheNamesAndHoldTheValues) {
  ASSERT_NO_FATAL_FAILURE(Start(kInputsVQT, "kelvro-vqt"));
  sim->bank().write(kInputsVQT, Table::HoldingRegisters, kFirstCounter, {0, 10010}); // input 111
  TFormKelvroVQForm &w = Attach(kInputsVQT, "VQT", nullptr, vqVQT, TUIFrameClass{});
  ASSERT_NO_FATAL_FAILURE(LoadParameters(w, kDemoInputs));
  ASSERT_TRUE(port->StartPolling());
  // The connection reads the inputs' types and the modules fitted.
  ASSERT_TRUE(WaitFor([&] { return w.PulseChannels[6].Name == "Sub-meter" && w.AnalogChannels[0].Name != ""; }));

  ASSERT_TRUE(StartLogging(w));
  ASSERT_TRUE(FirstRecordWritten(w));
  const auto [pulseHeader, pulseValues] = Record(w, lcPulseInput);
  EXPECT_EQ(pulseHeader, DemoPulseHeader());
  QStringList expected(29, QString());
  expected[1] = "100.1";  // 10010 x 0.01
  expected[2] = "100.1";  // 1001 x 0.1
  expected[7] = "6006";   // 6006 x 1
  EXPECT_EQ(pulseValues.mid(1), expected.mid(1));
  const auto [analogHeader, analogValues] = Record(w, lcAnalogInput);
  EXPECT_EQ(analogHeader, (QStringList{"Time", "Supply temperature(C)", "Control voltage(V)", "Unused", "Unused"}));
  EXPECT_EQ(analogValues.mid(1), (QStringList{"10", "2", "", ""})) << "10 x 1; 2000 x 0.001";
  EXPECT_EQ(w.ErrorCount, 0);
}

// A log set opened before the connection read the meter heads every input
// column "Unused": while that set is open no column takes a value, though
// the reads after it name the inputs, and the counters' own columns hold
// the counts.
TEST_F(KelvroVQInputLoggingE2E, AColumnHeadedUnusedStaysEmptyWhileItsSetIsOpen) {
  ASSERT_NO_FATAL_FAILURE(Start(kInputsVQT, "kelvro-vqt"));
  TFormKelvroVQForm &w = Attach(kInputsVQT, "VQT", nullptr, vqVQT, TUIFrameClass{});
  ASSERT_NO_FATAL_FAILURE(LoadParameters(w, kDemoInputs));
  ASSERT_TRUE(StartLogging(w));
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(FirstRecordWritten(w));
  EXPECT_EQ(w.PulseChannels[6].Name, "Sub-meter") << "the connection read the inputs' types";
  const auto [pulseHeader, pulseValues] = Record(w, lcPulseInput);
  EXPECT_EQ(pulseHeader, QStringList{"Time"} + QStringList(28, QStringLiteral("Unused")));
  EXPECT_EQ(pulseValues.mid(1), QStringList(28, QString()));
  const auto [analogHeader, analogValues] = Record(w, lcAnalogInput);
  EXPECT_EQ(analogHeader, (QStringList{"Time", "Unused", "Unused", "Unused", "Unused"}));
  EXPECT_EQ(analogValues.mid(1), QStringList(4, QString()));
}

} // namespace
} // namespace KelvroVQInputLoggingE2ETest
