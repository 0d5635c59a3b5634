// The classic family against pelora-sim's Kelvro and Kelvro+ profiles
// through a real port object: identification and the current rating, the
// settings mirror, a Demand-only logging cycle down to the text log, the
// clock write, the General write that moves the meter to a new address, and
// the parameter file exported, imported and written back.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/DeviceWindowHooks.h"
#include "logging/LogFileNames.h"
#include "shell/glbMain.h"
#include "support/LogTemplates.h"
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using KelvroLine = TSimLine;
using KelvroH = Table;

class KelvroE2E : public TSimulatorFixture<TFormKelvroForm> {
protected:
  // Meters: 1 Kelvro+, 2 Kelvro.
  void Start(KelvroLine line = KelvroLine::Tcp) {
    ASSERT_TRUE(StartSimulator(Profiles({{1, "kelvro-plus"}, {2, "kelvro"}}), line));
  }

  void TearDown() override {
    // The logging test's receiver captures locals of the test body by reference, so it goes before
    // the base class tears down its part. The application folder is put back last.
    SetLogRecordReceiver(nullptr, {});
    TSimulatorFixture::TearDown();
    SetAppDirForTests(QString());
  }

  TFormKelvroForm &Attach(int model, uint8_t address, const QString &memo) {
    return TSimulatorFixture::Attach(address, memo, nullptr, FamilyTypeRow<TFormKelvroForm>(model), PageIndexUIClass());
  }

  static void OpenPage(TFormKelvroForm &window, int page) {
    PageIndexUI(window)->ShowPage(page);
    window.QueuePageReads();
  }

  // Identity text characters, one in the low byte of each word.
  static QList<quint16> Identity(const char *text) {
    // The text must hold eight characters: "V1.2AB01" gives 0x0056 for V, 0x0031 for 1 and so on.
    // The uint8_t cast keeps the high byte zero for characters above 0x7F.
    QList<quint16> words;
    for (int i = 0; i < 8; ++i) words << quint16(uint8_t(text[i]));
    return words;
  }

  static bool WaitForGeneral(TFormKelvroForm &window) {
    // The block stays empty until its first read is answered, so this is the sign that the
    // settings have arrived.
    return WaitFor([&] { return !window.Block(TKelvroBlock::General).isEmpty(); });
  }
};

// KelvroE2E already has testing::Test as a base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class KelvroIdentify : public KelvroE2E, public testing::WithParamInterface<KelvroLine> {};

TEST_P(KelvroIdentify, IdentityChecksTheModelAndGivesTheCurrentRating) {
  Start(GetParam());
  ScriptedDialogs dialogs;
  TFormKelvroForm &plus = Attach(kmKelvroPlus, 1, "Plus");
  TFormKelvroForm &kelvro = Attach(kmKelvro, 2, "K");
  port->ActiveDevice = &plus;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(plus));
  ASSERT_TRUE(WaitForGeneral(kelvro));
  // The connect reads filled the mirrors from the profile: PT 400/400, CT 100/5.
  for (TFormKelvroForm *w : {&plus, &kelvro}) {
    EXPECT_FALSE(w->ModelMismatch);
    EXPECT_EQ(w->General.Address, QString::number(w->DevAddr));
    EXPECT_EQ(w->General.Baudrate, "9600");
    EXPECT_EQ(w->General.PT1, "400");
    EXPECT_EQ(w->General.PT2, "400");
    EXPECT_EQ(w->General.CT1, "100");
    EXPECT_EQ(w->General.DO2Output, 3);
    EXPECT_EQ(w->General.PulseWidth, "100");
    EXPECT_EQ(w->General.RO1OnTime, "500");
    // A CT of 100/5 A gives the ratio 20 and a PT of 400/400 the ratio 1. The steps below change
    // these figures and follow the ratios.
    EXPECT_DOUBLE_EQ(w->CtSecondary, 5.0);
    EXPECT_DOUBLE_EQ(w->CtRatio, 20.0);
    EXPECT_DOUBLE_EQ(w->PtRatio, 1.0);
    EXPECT_EQ(w->DevicePassword, "0000");
  }
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  // "AB" (a Kelvro) on the Kelvro+ window: reported once, "?" in the caption.
  const QString connection = port->ConnectionName;
  // The model code and the rating are the last four characters of the identity, "AB01" here, and
  // the same four appear in the message.
  sim->bank().write(1, KelvroH::HoldingRegisters, 0x0510, Identity("V1.2AB01"));
  OpenPage(plus, KelvroPage::DeviceInformation);
  ASSERT_TRUE(WaitFor([&] { return plus.ModelMismatch && !dialogs.Shown.isEmpty(); }));
  // Further identity reads have to pass before the dialogs are counted, since the open page
  // repeats the read and a mismatch must be reported once, not per read.
  ASSERT_TRUE(WaitForReceived("01,03,05,10,00,09", 4));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'AB01' - Plus (" + connection + ",1)"});
  EXPECT_EQ(plus.Caption(), "Plus (" + connection + ",1) ?");
  // "AA" with rating "1": accepted, 5 A.
  sim->bank().write(1, KelvroH::HoldingRegisters, 0x0510, Identity("V1.2AA01"));
  ASSERT_TRUE(WaitFor([&] { return !plus.ModelMismatch; }));
  ASSERT_TRUE(WaitFor([&] { return plus.Caption() == "Plus (" + connection + ",1)"; }));
  EXPECT_EQ(dialogs.Shown.size(), 1);
  EXPECT_DOUBLE_EQ(plus.CtSecondary, 5.0);

  // "AD" with "2" on the Kelvro and CT1 = 5: a 1 A meter, CT ratio 5.
  sim->bank().write(2, KelvroH::HoldingRegisters, 0x0108, {5});
  sim->bank().write(2, KelvroH::HoldingRegisters, 0x0510, Identity("V1.2AD02"));
  port->ActiveDevice = &kelvro;
  // The General page brings in CT1 first, while the rating is still 5 A: 5/5 gives a ratio of 1.
  // The identity read then lowers the rating to 1 A, and the ratio has to be worked out again as
  // 5/1 = 5.
  OpenPage(kelvro, KelvroPage::General);
  ASSERT_TRUE(WaitFor([&] { return kelvro.General.CT1 == "5"; }));
  OpenPage(kelvro, KelvroPage::DeviceInformation);
  ASSERT_TRUE(WaitFor([&] { return kelvro.CtSecondary == 1.0; }));
  EXPECT_DOUBLE_EQ(kelvro.CtRatio, 5.0);
  // PT2 = 0 keeps the PT ratio.
  sim->bank().write(2, KelvroH::HoldingRegisters, 0x0105, {0, 4000});
  OpenPage(kelvro, KelvroPage::General);
  ASSERT_TRUE(WaitFor([&] { return kelvro.General.PT1 == "4000"; }));
  EXPECT_DOUBLE_EQ(kelvro.PtRatio, 10.0);
  // 4000/0 has no value, so the ratio of 10 from the step before must survive, while the PT2 field
  // itself shows 0.
  sim->bank().write(2, KelvroH::HoldingRegisters, 0x0107, {0});
  OpenPage(kelvro, KelvroPage::General);
  ASSERT_TRUE(WaitFor([&] { return kelvro.General.PT2 == "0"; }));
  EXPECT_DOUBLE_EQ(kelvro.PtRatio, 10.0);
  EXPECT_FALSE(kelvro.ModelMismatch);
  EXPECT_EQ(kelvro.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroIdentify, testing::Values(KelvroLine::Serial, KelvroLine::Tcp),
                         [](const auto &info) { return info.param == KelvroLine::Serial ? "Serial" : "Tcp"; });

// The fields of a record line of a log file, time stamp first.
QStringList KelvroRecordFields(const QString &fileName) {
  // A file with one record has exactly three lines: header, record and EOF. With more or fewer the
  // list comes back empty, and the comparison in the test fails.
  const QStringList lines = ReadCrlfLines(fileName);
  return lines.size() == 3 && lines[2] == "EOF" ? lines[1].split('\t') : QStringList{};
}

class KelvroLogging : public KelvroE2E, public testing::WithParamInterface<int> {};

TEST_P(KelvroLogging, OnlyDemandLoggedFillsDemandAndARecordLandsInTheTextLog) {
  Start();
  const int model = GetParam();
  SetAppDirForTests(TestDir());
  QDir().mkpath(TestDir() + "/TMPL");
  const QDir templates(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  for (const QString &name : templates.entryList({"Mon_Kelvro.*"}, QDir::Files)) {
    // QFile::copy doesn't overwrite, so a template left by an earlier run is removed first.
    QFile::remove(TestDir() + "/TMPL/" + name);
    ASSERT_TRUE(QFile::copy(templates.filePath(name), TestDir() + "/TMPL/" + name));
  }

  TFormKelvroForm &w = Attach(model, model == kmKelvroPlus ? 1 : 2, "W");
  OpenPage(w, KelvroPage::General);
  port->ActiveDevice = &w;
  TDeviceLogOptions options = w.GetLogOptions();
  options.MonEnabled = true;
  // Clearing the items first leaves Demand as the single one logged, whatever the window's
  // defaults were.
  options.LogItems = {};
  options.LogItems[liDemand] = true;
  options.LogFileFormat = lfText;
  options.LogFilePath = TestDir();
  options.LogFileName = model == kmKelvroPlus ? "kp" : "k";
  w.SetLogOptions(options);
  const TLogSettings settings;
  w.OpenLogFiles(false, settings);
  QObject context;
  bool written = false;
  // The cycle reports its row here and the test writes the record itself. written takes the result
  // of the write, so a failed write makes the wait below run out.
  SetLogRecordReceiver(&context, [&](int row, const QPointer<QObject> &window) {
    if (window == &w) written = w.WriteLogRecord(row, settings);
  });

  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  ASSERT_TRUE(WaitFor([&] { return w.CtRatio == 20.0; }));
  ASSERT_TRUE(w.StartLoggingCycle());
  EXPECT_EQ(w.LoggingRequestCount(), 1);
  ASSERT_TRUE(WaitFor([&] { return written; }));
  EXPECT_TRUE(w.CategoryReceived[lcDemand]);
  EXPECT_FALSE(w.CategoryReceived[lcRealTime]);
  EXPECT_EQ(w.LogValues[lcDemand], (QVector<double>{64.6, -21.2, 68.0}));
  EXPECT_EQ(w.LogValues[lcRealTime], QVector<double>(32, 0.0));

  const TLogSetName set = LogSetName(TestDir(), options.LogFileName, w.FileDate);
  // The first field is the time stamp. Trailing zeros are dropped in the file, so 68.0 is written
  // as 68.
  EXPECT_EQ(KelvroRecordFields(set.File(lcDemand, ".txt")).mid(1), (QStringList{"64.6", "-21.2", "68"}));
  const QStringList header = ReadCrlfLines(set.File(lcDemand, ".txt")).value(0).split('\t');
  EXPECT_EQ(header, (QStringList{"Time", "Dmd Watt Total(kW)", "Dmd VAR Total(kvar)", "Dmd VA Total(kVA)"}));
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroLogging, testing::Values(int(kmKelvro), int(kmKelvroPlus)),
                         [](const auto &info) { return info.param == kmKelvroPlus ? "KelvroPlus" : "Kelvro"; });

TEST_F(KelvroE2E, ClockWriteGoesOnceInTheFirstTurnWithoutAOneShotRequest) {
  Start();
  TFormKelvroForm &w = Attach(kmKelvro, 2, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(w));
  // A year that can't be the current one makes the clock write visible in the register.
  sim->bank().write(2, KelvroH::HoldingRegisters, 0x032A, {2000});
  OpenPage(w, KelvroPage::Energy);
  RequestClockSet(w);
  ASSERT_TRUE(WaitFor([&] { return sim->bank().read(2, KelvroH::HoldingRegisters, 0x032A, 1).value(0) != 2000; }));
  EXPECT_EQ(sim->bank().read(2, KelvroH::HoldingRegisters, 0x032A, 1).value(0), QDate::currentDate().year());
  // Waiting for the third read of the Energy page gives a repeated clock write the chance to
  // appear in the log before the writes are counted.
  ASSERT_TRUE(WaitForReceived("02,03,01,56,00,10", 3));
  const QStringList received = Received();
  // Just the head of the request is compared, six registers or 12 bytes from 0x032A, because the
  // data is the current time.
  const qsizetype clocks = std::count_if(received.begin(), received.end(),
                                         [](const QString &r) { return r.startsWith("02,10,03,2A,00,06,0C,"); });
  EXPECT_EQ(clocks, 1);
}

TEST_F(KelvroE2E, GeneralWriteMovesTheWindowAfterTheHoldAlsoWithAPasswordChangeBehind) {
  Start();
  TFormKelvroForm &w = Attach(kmKelvroPlus, 1, "W");
  OpenPage(w, KelvroPage::General);
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.General.DemandWndInterval == "15"; }));
  w.General.Address = "9";
  w.General.DemandWndInterval = "30";
  ASSERT_TRUE(w.WriteSection(GatePassed(), TKelvroSection::General));
  w.ChangePassword("0321");
  // The password goes out as a number: "0321" is 321, or 0x0141.
  const QString passwordWrite = "09,10,01,00,00,01,02,01,41";
  ASSERT_TRUE(WaitForReceived(passwordWrite)) << Received().join(' ').toStdString();
  ASSERT_TRUE(WaitFor([&] { return w.DevicePassword == "0321"; }));

  const QList<LoggedRequest> log = sim->bank().requests();
  const QStringList received = Received();
  // Nineteen registers (0x13) from 0x0100 in 38 bytes (0x26): the second word is the new address
  // 9, the third 0x2580 = 9600 baud. The write itself still goes to address 1.
  const QString write = "01,10,01,00,00,13,26,00,00,00,09,25,80,00,00,00,00,00,00,01,90,01,90,00,64,00,00,00,01,"
                        "00,03,00,05,00,0A,00,01,01,F4,00,00,03,E8,00,05";
  const qsizetype at = received.indexOf(write);
  ASSERT_GE(at, 0) << received.join(' ').toStdString();
  // The block ends at 0x0112, so the demand interval at 0x0113 has its own write, 0x1E = 30. It
  // follows the address change and, like the read-backs, must already use address 9, with no other
  // request in between.
  EXPECT_EQ(received.mid(at + 1, 3),
            (QStringList{"09,03,01,00,00,13", "09,10,01,13,00,01,02,00,1E", "09,03,01,13,00,01"}));
  EXPECT_GE(log[at].received.msecsTo(log[at + 1].received), TFormDeviceLogic::kAddressChangeHoldMs - 100)
      << "the meter is left alone while it takes its new address";
  EXPECT_EQ(w.DevAddr, 9);
  EXPECT_EQ(w.Caption(), "W (LAN,9)");
  EXPECT_TRUE(sim->bank().hasSlave(9));
  EXPECT_FALSE(sim->bank().hasSlave(1));
  EXPECT_EQ(sim->bank().read(9, KelvroH::HoldingRegisters, 0x0100, 2), (QList<quint16>{0x0141, 9}));
  ASSERT_TRUE(WaitFor([&] { return w.General.DemandWndInterval == "30"; }));
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_F(KelvroE2E, ParameterFileExportImportAndUpdateRoundTrips) {
  Start();
  TFormKelvroForm &w = Attach(kmKelvroPlus, 1, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  // Both pages are opened before saving, so that the mirror holds the general and the alarm
  // settings that the file has to restore.
  OpenPage(w, KelvroPage::General);
  ASSERT_TRUE(WaitFor([&] { return w.General.DemandWndInterval == "15"; }));
  OpenPage(w, KelvroPage::Alarm);
  ASSERT_TRUE(WaitFor([&] { return !w.Block(TKelvroBlock::AlarmSettings).isEmpty(); }));
  const QString file = TestDir() + "/classic.pmt";
  QFile::remove(file);
  w.SaveParameterFile(file, false);
  const QList<quint16> general = sim->bank().read(1, KelvroH::HoldingRegisters, 0x0100, 20);
  const QList<quint16> alarm = sim->bank().read(1, KelvroH::HoldingRegisters, 0x0330, 31);

  // Someone changes the meter at its keys; the file puts it back.
  sim->bank().write(1, KelvroH::HoldingRegisters, 0x0102, {19200, 2, 1});
  sim->bank().write(1, KelvroH::HoldingRegisters, 0x0113, {5});
  sim->bank().write(1, KelvroH::HoldingRegisters, 0x0330, {0, 9, 0, 0, 3, 0, 1});
  // The changed baud rate is read into the mirror first; otherwise the 9600 checked after loading
  // could be left from before.
  OpenPage(w, KelvroPage::General);
  ASSERT_TRUE(WaitFor([&] { return w.General.Baudrate == "19200"; }));

  EXPECT_TRUE(w.LoadParameterFile(file));
  // The mirror shows the file's values as soon as loading returns; SendAllSettings then writes
  // them to the meter.
  EXPECT_EQ(w.General.Baudrate, "9600");
  w.SendAllSettings();
  // The registers are compared after the queue has been worked off, because the writes may still
  // be on their way when SendAllSettings returns.
  ASSERT_TRUE(WaitForQueueHandled(w, QStringLiteral("01,03,05,2D,00,03")));
  EXPECT_EQ(sim->bank().read(1, KelvroH::HoldingRegisters, 0x0100, 20), general);
  EXPECT_EQ(sim->bank().read(1, KelvroH::HoldingRegisters, 0x0330, 31), alarm);
  EXPECT_EQ(w.ErrorCount, 0);
}

} // namespace
