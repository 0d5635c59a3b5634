// The -L family against pelora-sim's Kelvro-PJ and Kelvro-PY profiles through
// a real port object: identification, the reads of every page, decoding,
// a logging cycle down to the text log, the General write that moves the
// meter to a new address, the exact requests of the writers and commands,
// and the parameter file exported, imported and written back.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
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

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using KelvroLLine = TSimLine;

class KelvroLE2E : public TSimulatorFixture<TFormKelvroLForm> {
protected:
  // Meters: 1 Kelvro-PJ, 2 Kelvro-PY, 3 Kelvro-PJ, 4 Kelvro-PY.
  void Start(KelvroLLine line = KelvroLLine::Tcp) {
    ASSERT_TRUE(
        StartSimulator(Profiles({{1, "kelvro-pj"}, {2, "kelvro-py"}, {3, "kelvro-pj"}, {4, "kelvro-py"}}), line));
  }

  void TearDown() override {
    SetLogRecordReceiver(nullptr, {});
    TSimulatorFixture::TearDown();
    SetAppDirForTests(QString());
  }

  TFormKelvroLForm &Attach(int model, uint8_t address, const QString &memo) {
    return TSimulatorFixture::Attach(address, memo, nullptr, FamilyTypeRow<TFormKelvroLForm>(model), PageIndexUIClass());
  }

  // Shows a page as its tree node does: the page, then its opening reads.
  static void OpenPage(TFormKelvroLForm &window, int page) {
    PageIndexUI(window)->ShowPage(page);
    window.QueuePageReads();
  }

  bool WaitForQueueHandled(TFormKelvroLForm &window) const {
    // The base class waits with this read, three registers at 0xF100. The pages don't poll it
    // cyclically; Device Information reads it once on opening.
    return TSimulatorFixture::WaitForQueueHandled(window, QStringLiteral("01,03,F1,00,00,03"));
  }
  // The settings block was read back into the mirror.
  static bool WaitForSettings(TFormKelvroLForm &window) {
    return WaitFor([&] { return !window.Block(TKelvroLBlock::Settings).isEmpty(); });
  }
};

class KelvroLIdentify : public KelvroLE2E, public testing::WithParamInterface<KelvroLLine> {};

TEST_P(KelvroLIdentify, BothModelsConnectAndAWindowOfTheOtherModelShowsTheMismatch) {
  Start(GetParam());
  ScriptedDialogs dialogs;
  TFormKelvroLForm &pj = Attach(kmKelvroPJ, 1, "PJ");
  TFormKelvroLForm &py = Attach(kmKelvroPY, 2, "PY");
  // Addresses 3 and 4 hold the opposite model: a Kelvro-PY window faces a Kelvro-PJ, and the other
  // way round. The two cases aren't mirror images, since the models check the identity at
  // different times.
  TFormKelvroLForm &pyOnPj = Attach(kmKelvroPY, 3, "PY on PJ");
  TFormKelvroLForm &pjOnPy = Attach(kmKelvroPJ, 4, "PJ on PY");
  OpenPage(py, kpDeviceInformation);
  port->ActiveDevice = &py;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return py.TypeCode() == "FD10"; }));
  ASSERT_TRUE(WaitFor([&] { return !dialogs.Shown.isEmpty(); }));
  const QStringList received = Received();
  for (const char *address : {"01", "02", "03", "04"}) {
    // Ten registers (0x0A) at 0xF000 are the connect read. The Kelvro-PY's page read of the same
    // place asks for nine, so for that model the two can be told apart in the log.
    EXPECT_TRUE(received.contains(QString(address) + ",03,F0,00,00,0A")) << address;
    EXPECT_TRUE(received.contains(QString(address) + ",03,01,00,00,0D")) << address;
  }
  EXPECT_FALSE(pj.ModelMismatch);
  EXPECT_FALSE(py.ModelMismatch);
  EXPECT_TRUE(pjOnPy.ModelMismatch) << "a Kelvro-PJ checks the identity read at connect";
  EXPECT_FALSE(pyOnPj.ModelMismatch) << "a Kelvro-PY checks only the Device Information page's read";
  const QString connection = port->ConnectionName;
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'FD10' - PJ on PY (" + connection + ",4)"});
  EXPECT_EQ(pjOnPy.Caption(), "PJ on PY (" + connection + ",4) ?");
  EXPECT_EQ(pj.Caption(), "PJ (" + connection + ",1)");

  OpenPage(pyOnPj, kpDeviceInformation);
  port->ActiveDevice = &pyOnPj;
  ASSERT_TRUE(WaitFor([&] { return dialogs.Shown.size() == 2; }));
  EXPECT_TRUE(pyOnPj.ModelMismatch);
  EXPECT_EQ(dialogs.Messages().last(), "Error: Unknown device type 'FC10' - PY on PJ (" + connection + ",3)");

  // The connect reads filled every mirror from its meter's settings block.
  for (TFormKelvroLForm *window : {&pj, &py, &pyOnPj, &pjOnPy}) {
    // A mismatch doesn't hold back the settings: the two windows on the other model have their
    // mirrors filled as well. 100/5 A gives the CT ratio 20.
    EXPECT_EQ(window->General.Address, QString::number(window->DevAddr));
    EXPECT_EQ(window->General.PT1, "400.0");
    EXPECT_EQ(window->General.CT1, "100");
    EXPECT_DOUBLE_EQ(window->CtRatio, 20.0);
    EXPECT_EQ(window->DevicePassword, "0000");
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroLIdentify, testing::Values(KelvroLLine::Serial, KelvroLLine::Tcp),
                         [](const auto &info) { return info.param == KelvroLLine::Serial ? "Serial" : "Tcp"; });

// The cyclic reads a page makes, in turn, as the meter receives them.
struct PageCase {
  int Page;
  QStringList Opening; // read once when the page opens
  QStringList Turn;    // the cyclic reads, in order
};

// Checks a stretch of the log that may start anywhere in the turn: each request after the first
// must follow the read before it in the turn, wrapping at the front. With two reads and at = 0, (0
// + 2 - 1) % 2 = 1, the last read. indexOf finds the first match, so a turn must not list the same
// read twice. It returns void because the ASSERT macros need that, and a failed one ends this
// function, not the test.
void ExpectTurn(const QStringList &received, const QStringList &turn, int page) {
  ASSERT_FALSE(received.isEmpty()) << "page " << page;
  for (qsizetype i = 0; i < received.size(); ++i) {
    const qsizetype at = turn.indexOf(received[i]);
    ASSERT_GE(at, 0) << "page " << page << ": " << received[i].toStdString() << " is not a read of the page";
    if (i > 0) {
      EXPECT_EQ(turn.indexOf(received[i - 1]), (at + turn.size() - 1) % turn.size()) << "page " << page;
    }
  }
}

class KelvroLPages : public KelvroLE2E, public testing::WithParamInterface<int> {};

TEST_P(KelvroLPages, EveryPageReadsItsBlocksInTurn) {
  Start();
  const int model = GetParam();
  const bool py = model == kmKelvroPY;
  const uint8_t address = py ? 2 : 1;
  const QString a = QStringLiteral("%1").arg(address, 2, 10, QLatin1Char('0'));
  TFormKelvroLForm &w = Attach(model, address, "W");
  port->ActiveDevice = &w;
  // The two models read different amounts. The current spectrum, for example, is 0x48 = 72
  // registers on the Kelvro-PY, 24 orders for three phases, and 0x2A = 42 on the Kelvro-PJ, 14
  // orders for three phases. Max/Min is 0x60 = 96 registers against 0x19 = 25, the block sizes
  // checked at the end. The Kelvro-PY's second Real Time read uses function 2, discrete inputs,
  // for its four digital inputs.
  const std::vector<PageCase> pages{
      {kpRealTime, {}, py ? QStringList{a + ",03,01,30,00,25", a + ",02,00,00,00,04"} : QStringList{a + ",03,01,30,00,25"}},
      {kpEnergyThd, {}, {a + ",03,01,56,00,0A", a + ",03,04,00,00,06"}},
      {kpVoltageSpectrum, {}, {a + (py ? ",03,04,06,00,49" : ",03,04,06,00,2B")}},
      {kpCurrentSpectrum, {}, {a + (py ? ",03,04,4E,00,48" : ",03,04,30,00,2A")}},
      {kpMaxMin, {}, {a + (py ? ",03,10,00,00,60" : ",03,04,60,00,19")}},
      {kpDeviceInformation,
       {a + ",03,F1,00,00,03"},
       py ? QStringList{a + ",03,F0,00,00,09", a + ",03,01,80,00,04", a + ",03,01,84,00,06", a + ",03,F0,40,00,10"}
          : QStringList{a + ",03,F0,00,00,0A", a + ",03,04,7C,00,02"}},
  };
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  for (const PageCase &page : pages) {
    OpenPage(w, page.Page);
    for (const QString &opening : page.Opening) ASSERT_TRUE(WaitForReceived(opening)) << page.Page;
    // From the read after the next one on, only this page's reads arrive.
    const int from = sim->bank().requestCount() + 1;
    // Two full turns and one more request: the Kelvro-PY's Device Information page, with four
    // reads, needs nine. That is enough to see the order repeat and wrap.
    ASSERT_TRUE(WaitFor([&] { return sim->bank().requestCount() >= from + 2 * int(page.Turn.size()) + 1; }));
    ExpectTurn(Received().mid(from), page.Turn, page.Page);
  }
  // Settings pages read once, when they open.
  const QString marker = a + ",03,F1,00,00,03";
  const std::vector<std::pair<int, QString>> settings{{kpGeneral, a + ",03,01,00,00,0D"},
                                                       {kpDigitalIO, a + ",03,03,C0,00,0E"}};
  for (const auto &[page, opening] : settings) {
    if (!py && page == kpDigitalIO) continue;
    OpenPage(w, page);
    // The connect read of the settings is the same request, so on the General page a second one
    // has to be waited for.
    ASSERT_TRUE(WaitForReceived(opening, page == kpGeneral ? 2 : 1));
    const int from = sim->bank().requestCount();
    // The queued read marks the end of the stretch to inspect. Its leading 01 gives way to the
    // window's address, so the Kelvro-PY's meter receives 02,03,F1,00,00,03. The search starts at
    // from because the Device Information page already sent the same read.
    QueueRequests(w, QStringList() << "01,03,F1,00,00,03");
    ASSERT_TRUE(WaitFor([&] { return Received().mid(from).contains(marker); }));
    EXPECT_EQ(Received().mid(from), QStringList{marker}) << "page " << page << " reads nothing cyclically";
  }

  // What the reads brought in, against the profile's registers.
  EXPECT_EQ(w.RealTimeText(1), "230.1 V");
  EXPECT_EQ(w.RealTimeText(7), "100.0 A") << "5.000 A secondary through a 100/5 A CT";
  EXPECT_EQ(w.RealTimeText(14), "65.66 kW");
  EXPECT_EQ(w.RealTimeText(17), "-0.240 kvar");
  EXPECT_EQ(w.RealTimeText(22), "-0.999");
  EXPECT_EQ(w.RealTimeText(26), "L");
  EXPECT_EQ(w.EnergyText(0), "1234567.8 kWh");
  EXPECT_EQ(w.EnergyText(4), "1300000.0 kVAh");
  EXPECT_EQ(w.ThdText(3), "12.50 %");
  EXPECT_EQ(w.TypeCode(), py ? "FD10" : "FC10");
  EXPECT_EQ(w.Block(TKelvroLBlock::DefaultFrequency), (QVector<uint16_t>{0, 0, 0}));
  if (py) {
    EXPECT_EQ(w.DigitalInputs, (QVector<bool>{true, false, true, false}));
    EXPECT_EQ(w.Block(TKelvroLBlock::Clock), (QVector<uint16_t>{2024, 5, 15, 14, 30, 0}));
    EXPECT_EQ(w.Block(TKelvroLBlock::MaxMinStamps).size(), 96);
    EXPECT_EQ(w.DigitalIO.DO1AlarmSetpoint, "253.0");
    EXPECT_EQ(w.DigitalIO.DO2AlarmItems, 14);
    EXPECT_EQ(w.DigitalIO.DO2AlarmSetpoint, "30.00") << "1.500 kW secondary through the CT ratio of 20";
    EXPECT_EQ(w.DigitalIO.DOPulseWidth, "100");
    EXPECT_EQ(w.DigitalIO.DOAlarmDelay, "3000");
    EXPECT_EQ(w.DigitalIO.Baudrate2, "9600");
  } else {
    EXPECT_EQ(w.Block(TKelvroLBlock::MaxMinPeak).size(), 25);
    // Two registers, high word first: 0x000186A0 is 100000.
    EXPECT_EQ(w.Block(TKelvroLBlock::DeviceRunTime), (QVector<uint16_t>{1, 0x86A0}));
  }
  EXPECT_EQ(w.General.Baudrate, "9600");
  EXPECT_EQ(w.General.BacklightTime, "5");
  EXPECT_EQ(w.General.DemandWndInterval, "15");
  EXPECT_EQ(w.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroLPages, testing::Values(int(kmKelvroPJ), int(kmKelvroPY)),
                         [](const auto &info) { return info.param == kmKelvroPY ? "KelvroPY" : "KelvroPJ"; });

// The fields of a record line of a log file, time stamp first.
QStringList RecordFields(const QString &fileName) {
  // Gives the fields of a file with exactly one record between header and EOF, and an empty list
  // otherwise, so that a missing or doubled record fails the size and value checks.
  const QStringList lines = ReadCrlfLines(fileName);
  return lines.size() == 3 && lines[2] == "EOF" ? lines[1].split('\t') : QStringList{};
}

class KelvroLLogging : public KelvroLE2E, public testing::WithParamInterface<int> {};

TEST_P(KelvroLLogging, CycleFillsTheArraysAndARecordLandsInTheTextLog) {
  Start();
  const int model = GetParam();
  const bool py = model == kmKelvroPY;
  SetAppDirForTests(TestDir());
  QDir().mkpath(TestDir() + "/TMPL");
  const QDir templates(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  for (const QString &name : templates.entryList({"Mon_Kelvro-L.*"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(templates.filePath(name), TestDir() + "/TMPL/" + name));

  TFormKelvroLForm &w = Attach(model, py ? 2 : 1, "W");
  // The General page polls nothing cyclically, so the logged values can't come from a page's
  // reads. They must come from the logging cycle.
  OpenPage(w, kpGeneral);
  port->ActiveDevice = &w;
  TDeviceLogOptions options = w.GetLogOptions();
  options.MonEnabled = true;
  options.LogItems = {};
  // These five items lead to five requests but fill six categories, because the spectrum covers
  // both voltage (lcVHS) and current (lcIHS).
  for (const int item : {liRealTime, liDemand, liEnergy, liTHD, liSpectrum}) options.LogItems[size_t(item)] = true;
  options.LogFileFormat = lfText;
  options.LogFilePath = TestDir();
  options.LogFileName = "kl";
  w.SetLogOptions(options);
  const TLogSettings settings;
  w.OpenLogFiles(false, settings);
  QObject context;
  bool written = false;
  SetLogRecordReceiver(&context, [&](int row, const QPointer<QObject> &window) {
    if (window == &w) written = w.WriteLogRecord(row, settings);
  });

  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  ASSERT_TRUE(w.StartLoggingCycle());
  EXPECT_EQ(w.LoggingRequestCount(), 5);
  ASSERT_TRUE(WaitFor([&] { return written; }));
  for (const int category : {lcRealTime, lcDemand, lcEnergy, lcTHD, lcVHS, lcIHS})
    EXPECT_TRUE(w.CategoryReceived[size_t(category)]) << category;

  const QVector<double> &rt = w.LogValues[lcRealTime];
  EXPECT_DOUBLE_EQ(rt[0], 230.1);
  // Logged values are primary ones: the 5 A on the secondary side become 100 A through the CT
  // ratio of 20.
  EXPECT_DOUBLE_EQ(rt[6], 100.0);
  EXPECT_DOUBLE_EQ(rt[12], 65.66);
  EXPECT_DOUBLE_EQ(rt[15], -0.24);
  EXPECT_DOUBLE_EQ(rt[23], -0.999);
  EXPECT_DOUBLE_EQ(rt[25], 50.02);
  EXPECT_EQ(w.LogValues[lcDemand], (QVector<double>{64.6, 21.2, 68.0, 98.0, 97.8, 99.0}));
  EXPECT_EQ(w.LogValues[lcEnergy], (QVector<double>{1234567.8, 123.4, 45678.9, 234.5, 1300000.0}));
  EXPECT_EQ(w.LogValues[lcTHD], (QVector<double>{2.35, 2.41, 2.28, 12.5, 13.1, 11.9}));
  // Orders start at the 2nd and a phase has 24 places, so order n sits n - 2 places from the start
  // of its phase: the 3rd at 1, the 16th at 14, and Ib begins at 24. The Kelvro-PJ's 14 orders end
  // with the 15th, so its place 14 stays 0.
  EXPECT_DOUBLE_EQ(w.LogValues[lcVHS][0], 0.14) << "Va, 2nd order";
  EXPECT_DOUBLE_EQ(w.LogValues[lcVHS][1], 1.83) << "Va, 3rd order";
  EXPECT_DOUBLE_EQ(w.LogValues[lcIHS][24 + 1], 9.06) << "Ib, 3rd order";
  EXPECT_DOUBLE_EQ(w.LogValues[lcIHS][14], py ? 0.13 : 0.0) << "Ia, 16th order";

  const TLogSetName set = LogSetName(TestDir(), "kl", w.FileDate);
  const QStringList realTime = RecordFields(set.File(lcRealTime, ".txt"));
  // The time stamp shifts the fields by one against LogValues: value 23 is field 24 here, and the
  // 16th order, place 14, is field 15 below. Thirty fields are the stamp and 29 values; the
  // spectrum's 73 are the stamp and 3 x 24 values.
  ASSERT_EQ(realTime.size(), 30);
  EXPECT_EQ(realTime.mid(1, 3), (QStringList{"230.1", "229.8", "230.5"}));
  EXPECT_EQ(realTime[24], "-0.999") << "PF C";
  const QStringList energy = RecordFields(set.File(lcEnergy, ".txt"));
  EXPECT_EQ(energy.mid(1), (QStringList{"1234567.8", "123.4", "45678.9", "234.5", "1300000"}));
  const QStringList vhs = RecordFields(set.File(lcVHS, ".txt"));
  ASSERT_EQ(vhs.size(), 73);
  EXPECT_EQ(vhs[15], py ? "0.13" : "0") << "Va, 16th order";
  const QStringList header = ReadCrlfLines(set.File(lcDemand, ".txt")).value(0).split('\t');
  EXPECT_EQ(header.value(1), "Dmd Watt Total(kW)");
  EXPECT_EQ(header.size(), 7);
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroLLogging, testing::Values(int(kmKelvroPJ), int(kmKelvroPY)),
                         [](const auto &info) { return info.param == kmKelvroPY ? "KelvroPY" : "KelvroPJ"; });

TEST_F(KelvroLE2E, GeneralWriteMovesTheWindowToTheNewAddressAfterTheHold) {
  Start();
  TFormKelvroLForm &w = Attach(kmKelvroPY, 2, "W");
  OpenPage(w, kpGeneral);
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  w.General.Address = "9";
  w.General.PT1 = "10000.0";
  w.General.CT1 = "200";
  w.General.BacklightTime = "0";
  ASSERT_TRUE(w.WriteSection(GatePassed(), TKelvroLSection::General));
  ASSERT_TRUE(WaitForReceived("09,03,01,00,00,0D"));
  ASSERT_TRUE(WaitFor([&] { return w.General.Address == "9"; }));

  const QList<LoggedRequest> log = sim->bank().requests();
  const QStringList received = Received();
  // Thirteen registers (0x0D) from 0x0100. PT1 goes in tenths over two registers, so 10000.0 is
  // 100000 = 0x000186A0, and 0x0FA0 = 4000 is the unchanged 400.0 behind it. 0x00C8 is the new CT1
  // of 200. The write is still addressed to 2.
  const QString write = "02,10,01,00,00,0D,1A,00,00,00,09,25,80,00,00,00,00,00,01,86,A0,0F,A0,00,C8,00,05,00,00,00,00,00,0F";
  const qsizetype at = received.indexOf(write);
  ASSERT_GE(at, 0) << received.join(' ').toStdString();
  EXPECT_EQ(received.value(at + 1), "09,03,01,00,00,0D") << "the read-back goes to the new address, next";
  EXPECT_GE(log[at].received.msecsTo(log[at + 1].received), TFormDeviceLogic::kAddressChangeHoldMs - 100)
      << "the meter is left alone while it takes its new address";
  EXPECT_EQ(w.DevAddr, 9);
  EXPECT_EQ(w.Caption(), "W (LAN,9)");
  EXPECT_TRUE(sim->bank().hasSlave(9));
  EXPECT_FALSE(sim->bank().hasSlave(2));
  // 10000/400 gives 25 and 200/5 gives 40.
  EXPECT_DOUBLE_EQ(w.PtRatio, 25.0);
  EXPECT_DOUBLE_EQ(w.CtRatio, 40.0);
  EXPECT_EQ(w.General.BacklightTime, "0");
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_F(KelvroLE2E, PasswordChangeQueuedBehindAnAddressChangeLeavesTheWindowAtTheNewAddress) {
  Start();
  TFormKelvroLForm &w = Attach(kmKelvroPY, 2, "W");
  OpenPage(w, kpGeneral);
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  w.General.Address = "5";
  ASSERT_TRUE(w.WriteSection(GatePassed(), TKelvroLSection::General));
  // Queued before the meter acknowledged the address change.
  w.ChangePassword("0321");
  // The password write was queued while the window was still at address 2, yet it has to arrive
  // with 05 in front. 0x0141 is 321, the password as a number.
  const QString passwordWrite = "05,10,01,00,00,01,02,01,41";
  ASSERT_TRUE(WaitForReceived(passwordWrite)) << Received().join(' ').toStdString();
  ASSERT_TRUE(WaitFor([&] { return w.DevicePassword == "0321"; }));

  const QStringList received = Received();
  EXPECT_EQ(received.value(received.indexOf(passwordWrite) + 1), "05,03,01,00,00,0D")
      << "the exchange after the password write goes to the new address";
  EXPECT_EQ(w.DevAddr, 5);
  EXPECT_EQ(w.Caption(), "W (LAN,5)");
  // The two registers are the password, 0x0141, and the address. The password write covers one
  // register and so leaves the address behind it untouched.
  EXPECT_EQ(sim->bank().read(5, Table::HoldingRegisters, 0x0100, 2), (QList<quint16>{0x0141, 5}));
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_F(KelvroLE2E, WritersAndCommandsSendExactlyTheirRequests) {
  Start();
  ScriptedDialogs dialogs;
  TFormKelvroLForm &w = Attach(kmKelvroPY, 2, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  // This page reads nothing in turn, so the requests of the commands can follow one another in the
  // log without polled reads among them. The exact comparison below relies on that.
  OpenPage(w, kpDigitalIO);
  ASSERT_TRUE(WaitFor([&] { return !w.Block(TKelvroLBlock::DigitalIO).isEmpty(); }));

  w.DigitalIO.DOPulseWidth = "1000";
  // Entered as a primary value: with a PT ratio of 1, -12.5 kW divided by the CT ratio of 20 is
  // -0.625 kW, sent as -625, which is 0xFD8F in two's complement. It reads back as -12.50.
  w.DigitalIO.DO2AlarmSetpoint = "-12.5";
  w.DigitalIO.DOAlarmDelay = "450";
  w.DigitalIO.Baudrate2 = "19200";
  w.WriteSection(GatePassed(), TKelvroLSection::DigitalIO);
  // On the network connection each command asks the meter's password first (PasswordAlways).
  const QString password = w.DevicePassword;
  // The answers are lined up before the command runs, because its dialogs open inside the call.
  dialogs.AnswerText(password);
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(w.RunCommand(TKelvroLCommand::ResetMaxMin));
  dialogs.AnswerText(password);
  // Energy is sent in tenths over two registers: 77.7 becomes 777 = 0x0309 at 0x0158.
  dialogs.AnswerText("77.7");
  ASSERT_TRUE(w.AskPresetEnergy(1, w.EnergyText(1)));
  dialogs.AnswerText(password);
  dialogs.Answer(TMsgResult::Yes);
  // The fixed time goes out as six plain numbers, year first: 2030 is 0x07EE.
  ASSERT_TRUE(w.SetDeviceClock(false, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))));
  w.ChangePassword("0321");
  ASSERT_TRUE(WaitFor([&] { return w.DevicePassword == "0321"; }));

  // The Digital I/O block takes 13 registers from 0x03C0, and Baudrate2 right behind it at 0x03CD
  // has a write of its own (0x4B00 = 19200). One read of 14 registers then covers both. The three
  // commands after it have no read-back, while the password change is followed by a read of the
  // settings.
  const QStringList sent{
      "02,10,03,C0,00,0D,1A,00,00,00,01,00,0A,00,32,00,01,00,00,00,02,00,01,00,01,09,E2,00,0E,00,01,FD,8F",
      "02,10,03,CD,00,01,02,4B,00",
      "02,03,03,C0,00,0E",
      "02,10,01,0D,00,01,02,00,0A",
      "02,10,01,58,00,02,04,00,00,03,09",
      "02,10,01,84,00,06,0C,07,EE,00,01,00,02,00,03,00,04,00,05",
      "02,10,01,00,00,01,02,01,41",
      "02,03,01,00,00,0D"};
  const QStringList received = Received();
  const qsizetype first = received.indexOf(sent.first());
  ASSERT_GE(first, 0);
  // The slice must match item by item, so a polled read, a repeat or a changed order in between
  // fails the test.
  EXPECT_EQ(received.mid(first, sent.size()), sent);
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x03C0, 14),
            (QList<quint16>{0, 1, 10, 50, 1, 0, 2, 1, 1, 2530, 14, 1, 0xFD8F, 19200}));
  EXPECT_EQ(w.DigitalIO.DO2AlarmSetpoint, "-12.50");
  EXPECT_EQ(w.DigitalIO.DOAlarmDelay, "600");
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x0158, 2), (QList<quint16>{0, 777}));
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x0184, 6), (QList<quint16>{2030, 1, 2, 3, 4, 5}));
  EXPECT_EQ(w.DevAddr, 2) << "the password write keeps the address";

  // "Use PC Time": the next poll carries the computer's clock. The gate asks the new password.
  dialogs.AnswerText("0321");
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(w.SetDeviceClock(true, {}));
  // The register still holds 2030 from the fixed time, so a different year shows that the second
  // clock write has arrived.
  ASSERT_TRUE(WaitFor([&] { return sim->bank().read(2, Table::HoldingRegisters, 0x0184, 1).value(0) != 2030; }));
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x0184, 1).value(0), QDate::currentDate().year());
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_F(KelvroLE2E, ParameterFileExportImportAndUpdateRoundTrips) {
  Start();
  ScriptedDialogs dialogs;
  TFormKelvroLForm &w = Attach(kmKelvroPY, 4, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForSettings(w));
  OpenPage(w, kpDigitalIO);
  ASSERT_TRUE(WaitFor([&] { return !w.Block(TKelvroLBlock::DigitalIO).isEmpty(); }));
  const QString file = TestDir() + "/W.pmt";
  w.SaveParameterFile(file, false);
  // The registers are kept before the change, as the state that the file has to restore. Fourteen
  // registers from 0x03C0 include Baudrate2 at 0x03CD.
  const QList<quint16> settings = sim->bank().read(4, Table::HoldingRegisters, 0x0100, 13);
  const QList<quint16> digitalIO = sim->bank().read(4, Table::HoldingRegisters, 0x03C0, 14);

  // Someone changes the meter at its keys; the file puts it back.
  sim->bank().write(4, Table::HoldingRegisters, 0x0102, {19200, 3, 1});
  sim->bank().write(4, Table::HoldingRegisters, 0x03C0, {1, 0, 99});
  sim->bank().write(4, Table::HoldingRegisters, 0x03CD, {38400});
  // The changed settings are read into the mirror, so that the 9600 found after loading must come
  // from the file.
  OpenPage(w, kpGeneral);
  ASSERT_TRUE(WaitFor([&] { return w.General.Baudrate == "19200"; }));

  EXPECT_TRUE(w.LoadParameterFile(file));
  EXPECT_EQ(w.General.Baudrate, "9600");
  EXPECT_EQ(w.General.VoltageWiring, 0);
  w.SendAllSettings();
  // The registers are compared once the queue has been handled, because the writes may still be
  // under way when SendAllSettings returns.
  ASSERT_TRUE(WaitForQueueHandled(w));
  EXPECT_EQ(sim->bank().read(4, Table::HoldingRegisters, 0x0100, 13), settings);
  EXPECT_EQ(sim->bank().read(4, Table::HoldingRegisters, 0x03C0, 14), digitalIO);

  // The mirror read back from the meter saves as the same file.
  const QString again = TestDir() + "/again.pmt";
  w.SaveParameterFile(again, false);
  // The files are compared byte for byte, so a field whose text changed on the way through the
  // meter, such as a lost decimal, would show up.
  QFile a(file), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

} // namespace
