// A Kelvro VQT against pelora-sim's VQT profile over TCP and a pty: logging
// every category every 2 seconds through the logging scheduler into text,
// CSV and workbook sets (the workbook read back by python3-openpyxl), with a
// register holding NaN written as an empty field; and the set-up pages'
// blocks (data logs, network module, MAC address over TCP, time of use)
// decoded into the settings mirror.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/vq/frmKelvroVQForm.h"
#include "logging/LogFileNames.h"
#include "logging/LogScheduler.h"
#include "logging/WorkbookTemplates.h"
#include "shell/glbMain.h"
#include "support/FamilyTypeRow.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/PageIndexUI.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQLoggingE2ETest {
namespace {

using Line = TSimLine;
using H = Table;
namespace P = KelvroVQPage;

constexpr int kVQT = 3; // the VQT's address
// The test ticks eleven log items and expects thirteen categories, so some items bring in more
// than one.
constexpr int kCategories = 13;

// Runs the VQT's window without the main window: Start brings up the simulator, AttachVQT adds the
// device, and OpenPage stands in for a user changing pages. Polling and logging are started by the
// tests themselves.
class KelvroVQLoggingE2E : public TSimulatorFixture<TFormKelvroVQForm>, public testing::WithParamInterface<Line> {
protected:
  // The scheduler is stopped and destroyed before the base class takes down the port and devices
  // it works with. This also covers a test that fails while logging is still running. The pointer
  // is null in a test that never logs.
  void TearDown() override {
    if (scheduler) scheduler->StopLogging();
    scheduler.reset();
    TSimulatorFixture::TearDown();
  }

  void Start() {
    ASSERT_TRUE(StartSimulator(Profiles({{kVQT, "kelvro-vqt"}}), GetParam()));
  }

  TFormKelvroVQForm &AttachVQT() {
    return Attach(kVQT, "T", nullptr, FamilyTypeRow<TFormKelvroVQForm>(vqVQT), PageIndexUIClass());
  }

  // The page is shown before its reads are queued, because the queue is filled for the page that
  // is current.
  static void OpenPage(TFormKelvroVQForm &window, int page) {
    PageIndexUI(window)->ShowPage(page);
    window.QueuePageReads();
  }

  // The family's own templates in the program folder, the workbook built from them.
  static testing::AssertionResult InstallVQTemplates() {
    // Makes the test's own folder the program folder, so templates are looked up in its TMPL
    // directory and the source tree is left untouched.
    SetAppDirForTests(TestDir());
    const QDir source(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
    const QString target = TestDir() + "/TMPL";
    QDir().mkpath(target);
    for (const QString &name : source.entryList({"Mon_KelvroVQ.*"}, QDir::Files)) {
      // QFile::copy does not overwrite an existing file, so a copy left from an earlier run has to
      // go first.
      QFile::remove(target + "/" + name);
      if (!QFile::copy(source.filePath(name), target + "/" + name))
        return testing::AssertionFailure() << "cannot copy " << name.toStdString();
    }
    QString error;
    // Source and target are the same folder: the workbook template is built beside the text
    // templates it is made from.
    if (!MakeWorkbookTemplates(target, target, &error)) return testing::AssertionFailure() << error.toStdString();
    return testing::AssertionSuccess();
  }

  // Members are destroyed in reverse order, so without the reset in TearDown the scheduler would
  // outlive the logHost it was built with.
  std::unique_ptr<TLogScheduler> scheduler;
  LogHost logHost;
  ScriptedDialogs dialogs;
  // The scheduler's clock reads tick and now through lambdas. Nothing in these tests moves either
  // of them.
  quint32 tick = 1000;
  QDateTime now = QDateTime::currentDateTime();
};

// The values fields of a set file's record (the line after the header), time stamp left out.
QStringList RecordValues(const QString &FileName, QChar Separator) {
  const QStringList lines = ReadCrlfLines(FileName);
  // A missing record gives an empty list. Callers then use value(), which returns an empty string
  // for a bad index, or assert the size before indexing.
  if (lines.size() < 2) return {};
  return lines[1].split(Separator).mid(1);
}

// The pointer refers into Book and is valid only while that book exists. It is null when no sheet
// has the name.
const OpenpyxlSheet *FindSheet(const OpenpyxlBook &Book, const QString &Name) {
  for (const OpenpyxlSheet &sheet : Book.Sheets)
    if (sheet.Name == Name) return &sheet;
  return nullptr;
}

// One polling session serves all three formats. Each turn sets the options, starts logging, waits
// for a record, stops and reads the files back, so the same meter values are checked in every
// format.
TEST_P(KelvroVQLoggingE2E, AVQTLogsEveryCategoryInEachFormatWithAnEmptyFieldForNaN) {
  ASSERT_TRUE(InstallVQTemplates());
  Start();
  // Power factor A (the 27th single of 0x4000) reads NaN, as at no load.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const quint32 bits = std::bit_cast<quint32>(nan);
  // A single takes two registers, high word first, so the 27th starts at 0x4000 + 2 x 26 = 0x4034.
  // The bits are copied unchanged, as a numeric conversion would not keep a NaN.
  sim->bank().write(kVQT, H::HoldingRegisters, 0x4034, {quint16(bits >> 16), quint16(bits & 0xFFFF)});

  TFormKelvroVQForm &w = AttachVQT();
  port->ActiveDevice = &w;
  OpenPage(w, P::MeterInfo);
  ASSERT_TRUE(port->StartPolling());
  // The transformer ratio and the fitted module must be known before logging begins, so that the
  // record is not made from an incompletely read meter.
  ASSERT_TRUE(WaitFor([&] { return w.CtRatio == 20.0 && w.ModulePresent[vqSlot11]; }));
  logHost.Windows << &w;
  scheduler = std::make_unique<TLogScheduler>(logHost);
  scheduler->Clock = {[this] { return tick; }, [this] { return now; }};

  for (const int format : {int(lfText), int(lfCsv), int(lfExcel)}) {
    SCOPED_TRACE(format);
    TDeviceLogOptions options = w.GetLogOptions();
    options.MonEnabled = true;
    // Items already ticked in the device's options are cleared, leaving exactly the ones listed
    // here.
    options.LogItems = {};
    for (const TLogItem item : {liRealTime, liDemand, liEnergy, liEnergyTou, liPulseInput, liCounter, liAnalogInput,
                                liTHD, liSpectrum, liSpectrum32, liPhaseAngle})
      options.LogItems[item] = true;
    options.MonIntervalMin = 2;
    // With this flag set, the interval of 2 counts seconds, whatever the name of its field says.
    options.MonUnitIsSec = true;
    options.LogFileFormat = format;
    options.LogFilePath = TestDir() + "/VQLogs";
    // Format and line are both part of the name, so no two runs write to the same set of files.
    options.LogFileName = QStringLiteral("vqt%1%2").arg(format).arg(GetParam() == Line::Tcp ? "tcp" : "pty");
    w.SetLogOptions(options);
    // The answer is scripted before the start command, which asks its question while it runs. Each
    // turn of the loop needs a new one.
    dialogs.Answer(TMsgResult::Yes);
    ASSERT_TRUE(scheduler->OperateStartMonitorExecute() && LoggingStarted(*scheduler));
    ASSERT_TRUE(WaitFor([&] { return w.GetRecordWritten(); }));
    EXPECT_EQ(w.LoggingRequestCount(), 12);
    for (int c = 0; c < kCategories; ++c) EXPECT_TRUE(w.CategoryReceived[c]) << c;
    // Records are flushed to disk before the files are opened for reading below.
    w.FlushLogFiles();
    scheduler->StopLogging();

    const TLogSetName set = LogSetName(options.LogFilePath, options.LogFileName, w.GetFileDate());
    // Indexes in 6.104's value order, one column after the time stamp.
    if (format == lfExcel) {
      const OpenpyxlBook book = ReadWithOpenpyxl(LogWorkbookFile(set));
      ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
      EXPECT_EQ(book.Sheets.size(), kCategories);
      const OpenpyxlSheet *realTime = FindSheet(book, "Real-Time");
      ASSERT_TRUE(realTime);
      int row = 1;
      while (realTime->Cells.contains({row + 1, 1}) && realTime->Cells.value({row + 1, 1}).Type == "date") ++row;
      ASSERT_GT(row, 1) << "a record below the header";
      EXPECT_DOUBLE_EQ(realTime->Cells.value({row, 2}).Value.toDouble(), 230.1);
      // Value index i is in column 2 + i, after the time stamp. Power factor A has index 24 here
      // although it is the 27th single in the meter, because the log keeps its own order.
      EXPECT_FALSE(realTime->Cells.contains({row, 2 + 24})) << "NaN is an empty cell";
      EXPECT_DOUBLE_EQ(realTime->Cells.value({row, 2 + 25}).Value.toDouble(), 0.95);
      EXPECT_DOUBLE_EQ(realTime->Cells.value({row, 2 + 28}).Value.toDouble(), 50.02);
      continue;
    }
    const QChar separator = format == lfText ? QChar('\t') : QChar(',');
    const QString extension = LogFileExtension(format);
    const QStringList realTime = RecordValues(set.File(lcRealTime, extension), separator);
    // The size is asserted first because the indexing below would run past a shorter list.
    ASSERT_EQ(realTime.size(), 32);
    EXPECT_EQ(realTime[0], "230.1");
    EXPECT_EQ(realTime[24], "") << "power factor A holds NaN";
    EXPECT_EQ(realTime[25], "0.95");
    EXPECT_EQ(realTime[28], "50.02");
    EXPECT_EQ(RecordValues(set.File(lcEnergy, extension), separator).value(0), "12345.6");
    EXPECT_EQ(RecordValues(set.File(lcCounter, extension), separator).value(1), "1001");
    EXPECT_EQ(RecordValues(set.File(lcTHD, extension), separator).value(0), "2.15");
    const QStringList angles = RecordValues(set.File(lcPhaseAngle, extension), separator);
    ASSERT_EQ(angles.size(), 11);
    EXPECT_EQ(angles[0], "0");
    EXPECT_EQ(angles[1], "-120");
    EXPECT_EQ(angles[6], "0");
    EXPECT_EQ(RecordValues(set.File(lcVHS32, extension), separator).size(), 96);
    EXPECT_EQ(RecordValues(set.File(lcEnergyTou, extension), separator).value(0), "123.4");
  }
  EXPECT_EQ(w.ErrorCount, 0);
}

// Each page is opened in turn and one of its fields is awaited before the rest are compared. The
// awaited field has to differ from its starting value, or the wait would pass before any reply.
TEST_P(KelvroVQLoggingE2E, SetUpNetworkAndTimeOfUseBlocksFillTheMirror) {
  Start();
  TFormKelvroVQForm &w = AttachVQT();
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.FirmwareVersion == "2.21"; }));

  for (const int page : {P::DataLog1Settings, P::DataLog2Settings, P::DataLog3Settings}) {
    OpenPage(w, page);
    // The index into DataLogs is the distance from the first data log page, 0 to 2, so the three
    // page numbers must stay consecutive.
    ASSERT_TRUE(WaitFor([&] { return !w.DataLogs[size_t(page - P::DataLog1Settings)].BytesUsed.isEmpty(); }));
  }
  const TKelvroVQDataLogs &logs = w.DataLogs;
  EXPECT_EQ(logs[0].Registers, "3");
  EXPECT_EQ(logs[0].Sectors, "5");
  EXPECT_EQ(logs[0].Interval, "15");
  // Each entry is a register address in hex, a colon, the name and a closing semicolon.
  EXPECT_EQ(logs[0].DataLogSet, "4002: Volts AN;405A: THD Volts AN/AB;");
  EXPECT_EQ(logs[0].LoggingTimer, 1);
  EXPECT_EQ(logs[0].StartDate, QDate(2026, 1, 1));
  EXPECT_EQ(logs[0].EndDate, QDate(2027, 1, 1));
  EXPECT_EQ(logs[0].EndTime, "23:59:59");
  EXPECT_EQ(logs[0].BytesUsed, "6");
  EXPECT_EQ(logs[0].BytesRemaining, "222");
  // Compared as one array, so a failure prints all three positions together.
  EXPECT_EQ((std::array<int, 3>{logs[0].TrackBar, logs[1].TrackBar, logs[2].TrackBar}), (std::array<int, 3>{5, 8, 10}));
  EXPECT_EQ(logs[1].DataLogSet, "4048: Ep_imp;");
  EXPECT_EQ(logs[1].StartDate, kKelvroVQFirstLogDate) << "never set up: the zero date";
  EXPECT_EQ(logs[2].StartDate, kKelvroVQFirstLogDate) << "an unset timer: the zero date";
  EXPECT_EQ(logs[2].StartTime, "00:00:00");
  EXPECT_EQ(logs[2].BytesRemaining, "226");

  OpenPage(w, P::NetModuleSettings);
  ASSERT_TRUE(WaitFor([&] { return !w.NetModule.MNet_IPAddr.isEmpty(); }));
  // Each part of an address is padded with spaces to three characters, so 1 appears as "  1".
  EXPECT_EQ(w.NetModule.MNet_IPAddr, "192.168.  1.100");
  EXPECT_EQ(w.NetModule.MNet_SubnetMask, "255.255.255.  0");
  EXPECT_EQ(w.NetModule.MNet_DNS2, "  8.  8.  4.  4");
  EXPECT_EQ(w.NetModule.MNet_ModbusPort, "502");
  // The MAC address is expected only over TCP, so the serial run skips this wait, which could not
  // succeed there.
  if (GetParam() == Line::Tcp) {
    ASSERT_TRUE(WaitFor([&] { return w.MacTextVisible; })) << "the MAC from unit 254";
    EXPECT_EQ(w.MacAddressText, "00-12-34-AB-CD-EF");
  }
  OpenPage(w, P::NetModuleSettings2);
  ASSERT_TRUE(WaitFor([&] { return !w.NetModule2.MNet2_MailInterval.isEmpty(); }));
  // The accented letter checks that the description is decoded beyond plain ASCII.
  EXPECT_EQ(w.NetModule2.MNet2_DeviceDescription, QStringLiteral("Feeder 3 Café"));
  EXPECT_EQ(w.NetModule2.MNet2_Password, "admin");
  EXPECT_EQ(w.NetModule2.MNet2_MailTo1, "engineer@plant.example");
  EXPECT_EQ(w.NetModule2.MNet2_MailTo2, "");
  EXPECT_EQ(w.NetModule2.MNet2_SMTPUserPassword, "secret");
  EXPECT_EQ(w.NetModule2.MNet2_MailInterval, "60");
  // Four mail options are set and two are clear, so a decoder that turned every flag on or off
  // would fail.
  EXPECT_TRUE(w.NetModule2.MNet2_Mail_RealTimeMetering && w.NetModule2.MNet2_Mail_Energy &&
              w.NetModule2.MNet2_Mail_AlarmRecord && w.NetModule2.MNet2_Mail_TOUBillEvent);
  EXPECT_FALSE(w.NetModule2.MNet2_Mail_Harmonics || w.NetModule2.MNet2_Mail_SOEEvent);

  OpenPage(w, P::TOUSettings);
  // The holidays are the page's last reads.
  ASSERT_TRUE(WaitFor([&] { return w.Tou.OfficialHoliday[29] == "00-00 00"; }));
  EXPECT_EQ(w.TouFaultWord, "0000") << "the profile's programme is clean";
  EXPECT_EQ(w.Tou.TimeZone[0], "03-21 02");
  EXPECT_EQ(w.Tou.DayTime[0][1], "07:30 02");
  // Month, day and a two-digit number: 25 December with 02. The unused last entry awaited above
  // reads "00-00 00".
  EXPECT_EQ(w.Tou.OfficialHoliday[1], "12-25 02");
  EXPECT_EQ(w.Tou.BalanceTime, "01 00:00:00");
  EXPECT_EQ(w.Tou.DSTStartMonth2, 2) << "March, counted from 0";
  EXPECT_EQ(w.Tou.DSTStartWeekNum2, 1);
  OpenPage(w, P::TOUHolidaySettings);
  ASSERT_TRUE(WaitFor([&] { return w.Tou.HolidayRules[1].Sched == 2; }));
  EXPECT_TRUE(w.Tou.HoliSetEnable);
  EXPECT_EQ(w.Tou.HolidayStartYear, "2026");
  // The ten years run on from the start year, so index 9 is 2026 + 9 = 2035.
  EXPECT_EQ(w.Tou.YearHolidays[9].YearSettings, "2035");
  EXPECT_EQ(w.Tou.HolidayRules[0].ActualDate, "12/25/2016");
  EXPECT_EQ(w.Tou.HolidayRules[0].HolidayCode, 3);
  EXPECT_EQ(w.Tou.HolidayRules[1].ActualDate, "01/01/2026");
  // No request may have failed on any of the pages opened above.
  EXPECT_EQ(w.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQLoggingE2E, testing::Values(Line::Serial, Line::Tcp),
                         [](const auto &info) { return info.param == Line::Serial ? "Serial" : "Tcp"; });

} // namespace
} // namespace KelvroVQLoggingE2ETest
