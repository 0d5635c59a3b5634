// A Kelvro VQ against pelora-sim's kelvro-vq over TCP, its inputs named by a
// parameter file and logged by the logging scheduler: the named pulse and
// analog inputs head the PulseInput and AnalogInput columns, the others
// (unnamed, a state input, a module not fitted) read "Unused", and the values
// are counter x ratio and ratio x raw - offset of the simulator's numbers.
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

class KelvroVQInputLoggingE2E : public TSimulatorFixture<TFormKelvroVQForm> {
protected:
  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    TSimulatorFixture::TearDown();
  }

  std::unique_ptr<TLogScheduler> scheduler;
  LogHost logHost;
  ScriptedDialogs dialogs;
};

QStringList Fields(const QString &Line) { return Line.split(QLatin1Char('\t')); }

TEST_F(KelvroVQInputLoggingE2E, NamedInputsHeadTheirColumnsAndLogScaledValues) {
  // The family's log templates in the program folder.
  SetAppDirForTests(TestDir());
  const QDir templates(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  QDir().mkpath(TestDir() + "/TMPL");
  for (const QString &name : templates.entryList({"Mon_KelvroVQ.*"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(templates.filePath(name), TestDir() + "/TMPL/" + name));
  // Modules 11, 21 and 31 fitted; inputs 111, 112 and 211 count.
  ASSERT_TRUE(StartSimulator(Profiles({{kInputsVQ, "kelvro-vq"}}), TSimLine::Tcp));
  sim->bank().write(kInputsVQ, Table::HoldingRegisters, kFirstCounter, {0, 1234}); // input 111
  const QString parameters = TestDir() + "/inputs.pmt";
  {
    QFile file(parameters);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[KelVroVQ_PulseInput]\r\nDI111_Name=Gas meter\r\nDI113_Name=Door\r\nDI211_Name=Water\r\n"
               "DI111_Unit=m3\r\nDI111_Ratio=0.5\r\nDI211_Ratio=2\r\n"
               "[KelVroVQ_AnalogInput]\r\nAI311_Name=Tank\r\nAI312_Name=Probe\r\nAI321_Name=Spare\r\n"
               "AI311_Unit=bar\r\nAI311_Ratio=0.5\r\nAI312_Ratio=2\r\nAI311_Offset=1\r\nAI312_Offset=-3\r\n");
  }
  TFormKelvroVQForm &w = Attach(kInputsVQ, "VQ", nullptr, vqVQ, PageIndexUIClass());
  w.LoadParameterFile(parameters);
  port->ActiveDevice = &w;
  // The pulse page reads the module block, which says which inputs count.
  PageIndexUI(w)->ShowPage(KelvroVQPage::PulseInputSettings);
  w.QueuePageReads();
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.ModulePresent[vqSlot31] && w.Modules.M21.DIType[0] == 1; }));
  EXPECT_EQ(w.PulseChannels[0].Name, "Gas meter");

  logHost.Windows << &w;
  scheduler = std::make_unique<TLogScheduler>(logHost);
  quint32 tick = 1000;
  const QDateTime now = QDateTime::currentDateTime();
  scheduler->Clock = {[&tick] { return tick; }, [now] { return now; }};
  TDeviceLogOptions options = w.GetLogOptions();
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
  w.SetLogOptions(options);
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler)) << dialogs.Messages().join('\n').toStdString();
  ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
  w.FlushLogFiles();
  scheduler->StopLogging();

  const TLogSetName set = LogSetName(options.LogFilePath, options.LogFileName, w.GetFileDate());
  const QString extension = LogFileExtension(lfText);
  const QStringList pulse = ReadCrlfLines(set.File(lcPulseInput, extension));
  ASSERT_GE(pulse.size(), 2);
  const QStringList pulseHeader = Fields(pulse[0]);
  ASSERT_EQ(pulseHeader.size(), 29);
  EXPECT_EQ(pulseHeader[1], "Gas meter(m3)");
  EXPECT_EQ(pulseHeader[2], "Unused") << "input 112 has no name";
  EXPECT_EQ(pulseHeader[3], "Unused") << "input 113 reads states";
  EXPECT_EQ(pulseHeader[7], "Water");
  const QStringList pulseValues = Fields(pulse[1]);
  EXPECT_EQ(pulseValues[1], "617") << "1234 x 0.5";
  EXPECT_EQ(pulseValues[7], "12012") << "6006 x 2";

  const QStringList analog = ReadCrlfLines(set.File(lcAnalogInput, extension));
  ASSERT_GE(analog.size(), 2);
  EXPECT_EQ(Fields(analog[0]), (QStringList{"Time", "Tank(bar)", "Probe", "Unused", "Unused"}));
  const QStringList analogValues = Fields(analog[1]);
  EXPECT_EQ(analogValues[1], "4") << "0.5 x 10 - 1";
  EXPECT_EQ(analogValues[2], "4003") << "2 x 2000 + 3";
  EXPECT_EQ(w.ErrorCount, 0);
}

} // namespace
} // namespace KelvroVQInputLoggingE2ETest
