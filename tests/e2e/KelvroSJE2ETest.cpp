// The SJ family against pelora-sim's Kelvro-SJ and Kelvro-SG profiles
// through a real port object, over TCP and a pty: identification first,
// the settings mirror and ratios from the connect reads, the password kept
// on a serial line and hidden over TCP, a model mismatch reported once and
// cleared silently, the clock write at a pinned time in the place of a
// cyclic read, the daily clock setting reaching only the meter with a
// clock, and an acknowledged General write moving the window (the Digital
// I/O writes, an address of 0 and a password change move nothing; the
// module port's write holds the line without moving). A
// scripted run over TCP sends, request for request, the lists typed from
// the family's request tables (tests/e2e/golden/KelvroS{J,G}.requests).
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/FamilyRegistry.h"
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "logging/LogScheduler.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using SJLine = TSimLine;
using SJH = Table;
namespace SJPage = KelvroSJPage;

constexpr uint8_t kSJAddress = 3, kSGAddress = 4;
const QDateTime kPinnedTime(QDate(2026, 3, 15), QTime(9, 5, 30));

// An SJ window that runs a scripted step once the exchange of a given
// number has been handled (before the next request is taken from it), on
// the blank-page frame, with the PC's clock pinned.
class TScriptedSJ : public TFormKelvroSJForm {
public:
  explicit TScriptedSJ(int Model)
      : TFormKelvroSJForm(nullptr, *DeviceTypeRow(kKelvroSJFirstTypeIndex + Model), PageIndexUIClass()) {
    PcClock = [] { return kPinnedTime; };
  }

  void AfterResponse() override {
    TFormKelvroSJForm::AfterResponse();
    ++Exchanges;
    if (const auto step = Steps.find(Exchanges); step != Steps.end()) step->second();
  }

  void OpenPage(int Page) {
    PageIndexUI(*this)->ShowPage(Page);
    QueuePageReads();
  }

  int Exchanges = 0;
  std::map<int, std::function<void()>> Steps;
};

// Nine identity words of Text, two characters a word, high byte first.
QList<quint16> SJIdentityWords(const QByteArray &Text) {
  QList<quint16> words;
  for (int i = 0; i < 18; i += 2) words << quint16(uint8_t(Text.at(i)) << 8 | uint8_t(Text.at(i + 1)));
  return words;
}

class KelvroSJE2E : public TSimulatorFixture<TScriptedSJ>, public testing::WithParamInterface<SJLine> {
protected:
  void Start() {
    ASSERT_TRUE(StartSimulator(Profiles({{kSJAddress, "kelvro-sj"}, {kSGAddress, "kelvro-sg"}}), GetParam()));
  }

  TScriptedSJ &AttachSJ(int Model, const QString &Memo) {
    return Attach(Model == sjKelvroSJ ? kSJAddress : kSGAddress, Memo, Model);
  }

  static bool WaitForGeneral(TScriptedSJ &Window) {
    return WaitFor([&] { return !Window.Block(TKelvroSJBlock::General).isEmpty(); });
  }

  qsizetype Count(const QString &Prefix) const {
    const QStringList received = Received();
    return std::count_if(received.begin(), received.end(), [&](const QString &r) { return r.startsWith(Prefix); });
  }

  // The milliseconds between the request received at Index and the next.
  qint64 GapAfter(qsizetype Index) const {
    const QList<LoggedRequest> log = sim->bank().requests();
    return log[Index].received.msecsTo(log[Index + 1].received);
  }
};

TEST_P(KelvroSJE2E, EachModelIdentifiesFirstAndFillsItsMirror) {
  Start();
  ScriptedDialogs dialogs;
  // The meter's password 7: the gate compares four digits; a serial page shows "7".
  sim->bank().write(kSJAddress, SJH::HoldingRegisters, 0x0100, {7});
  sim->bank().write(kSGAddress, SJH::HoldingRegisters, 0x0100, {7});
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "SJ");
  TScriptedSJ &sg = AttachSJ(sjKelvroSG, "SG");
  PageIndexUI(sj)->ShowPage(SJPage::Base);
  port->ActiveDevice = &sj;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(sj));
  ASSERT_TRUE(WaitForGeneral(sg));

  const QStringList received = Received();
  for (TScriptedSJ *w : {&sj, &sg}) {
    SCOPED_TRACE(w->ModelIndex);
    const QString address = QStringLiteral("%1,").arg(w->DevAddr, 2, 10, QChar('0'));
    QStringList own;
    for (const QString &r : received)
      if (r.startsWith(address)) own << r.mid(3);
    ASSERT_GE(own.size(), 2);
    EXPECT_EQ(own[0], "03,F0,00,00,09") << "the identity read goes first";
    EXPECT_EQ(own[1], w->ModelIndex == sjKelvroSJ ? "03,01,00,00,14" : "03,01,00,00,13");
    EXPECT_FALSE(w->ModelMismatch);
    EXPECT_EQ(w->General.Address, QString::number(w->DevAddr));
    EXPECT_EQ(w->General.Baudrate, "9600");
    EXPECT_EQ(w->General.PT1, "400.0");
    EXPECT_EQ(w->General.CT1, "100");
    EXPECT_EQ(w->General.Parity, 3);
    EXPECT_DOUBLE_EQ(w->PtRatio, 1.0);
    EXPECT_DOUBLE_EQ(w->CtRatio, 20.0);
    EXPECT_EQ(w->DevicePassword, "0007");
    EXPECT_EQ(w->General.Password, GetParam() == SJLine::Tcp ? "" : "7");
  }
  EXPECT_EQ(sj.General.DemandWndInterval, "15");
  EXPECT_TRUE(sg.General.DemandWndInterval.isEmpty()) << "the SG reads no demand window";
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_EQ(sj.ErrorCount + sg.ErrorCount, 0);
}

TEST_P(KelvroSJE2E, TheGeneralBlockSetsTheRatiosAndAShortRealTimeBlockOnlyReachesTheFrame) {
  Start();
  // PT1 480.0 V (w5 = 0, w6 = 4800) over PT2 120.0 V (w7 = 1200).
  sim->bank().write(kSJAddress, SJH::HoldingRegisters, 0x0105, {0, 4800, 1200});
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "SJ");
  sj.LogItems[liRealTime] = true;
  port->ActiveDevice = &sj;
  PageIndexUI(sj)->ShowPage(SJPage::GeneralSettings);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(sj));
  EXPECT_EQ(sj.General.PT1, "480.0");
  EXPECT_EQ(sj.General.PT2, "120.0");
  EXPECT_DOUBLE_EQ(sj.PtRatio, 4.0);

  // PT2 = 0 read again: the ratio stays.
  sim->bank().write(kSJAddress, SJH::HoldingRegisters, 0x0107, {0});
  sj.OpenPage(SJPage::GeneralSettings);
  ASSERT_TRUE(WaitFor([&] { return sj.General.PT2 == "0.0"; }));
  EXPECT_DOUBLE_EQ(sj.PtRatio, 4.0);

  // A real-time block of 36 words, while a cycle is open: nothing logged, the frame has it.
  // It goes out in the place of the cycle's own read, so the cycle is open when it comes.
  ASSERT_TRUE(sj.StartLoggingCycle());
  LoggingQueue(sj) = QStringList{"01,03,01,30,00,24"};
  ASSERT_TRUE(WaitFor([&] { return PageIndexUI(sj)->Shown.contains("registers 0130 x36"); }));
  EXPECT_FALSE(sj.CategoryReceived[lcRealTime]);
  EXPECT_EQ(sj.LogValues[lcRealTime], QVector<double>(32, 0.0));
  EXPECT_EQ(sj.ErrorCount, 0);
}

TEST_P(KelvroSJE2E, TheSGAcceptsFEAndTheSJReportsAnFLMeterOnceUntilItsIdentityMatches) {
  Start();
  ScriptedDialogs dialogs;
  sim->bank().write(kSGAddress, SJH::HoldingRegisters, 0xF000, SJIdentityWords("FE01V1.02V1.05SG26"));
  // A control character among the first four: the report shows the printable ones.
  sim->bank().write(kSJAddress, SJH::HoldingRegisters, 0xF000, SJIdentityWords("FL\x07" "1V1.02V1.05SJ26"));
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "Feeder 3");
  TScriptedSJ &sg = AttachSJ(sjKelvroSG, "G");
  port->ActiveDevice = &sj;
  PageIndexUI(sj)->ShowPage(SJPage::MeterInfo);
  ASSERT_TRUE(port->StartPolling());
  const QString connection = port->ConnectionName;
  ASSERT_TRUE(WaitFor([&] { return sj.ModelMismatch && !dialogs.Shown.isEmpty(); }));
  ASSERT_TRUE(WaitForGeneral(sg));
  EXPECT_FALSE(sg.ModelMismatch);
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'FL1' - Feeder 3 (" + connection + ",3)"});
  ASSERT_TRUE(WaitFor([&] { return sj.Caption() == "Feeder 3 (" + connection + ",3) ?"; }));

  // The Device Information page reads the identity again when it opens.
  sj.OpenPage(SJPage::MeterInfo);
  ASSERT_TRUE(WaitForReceived("03,03,F0,00,00,09", 2));
  ASSERT_TRUE(WaitForQueueHandled(sj, QStringLiteral("01,03,F1,00,00,03")));
  EXPECT_EQ(dialogs.Shown.size(), 1) << "once";

  sim->bank().write(kSJAddress, SJH::HoldingRegisters, 0xF000, SJIdentityWords("FE01V1.02V1.05SJ26"));
  sj.OpenPage(SJPage::MeterInfo);
  ASSERT_TRUE(WaitFor([&] { return !sj.ModelMismatch; }));
  ASSERT_TRUE(WaitFor([&] { return sj.Caption() == "Feeder 3 (" + connection + ",3)"; }));
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "a matching identity removes the mark without a message";
}

TEST_P(KelvroSJE2E, TheClockWriteGoesFirstAtThePinnedTimeThenTheRotationResumes) {
  Start();
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "SJ");
  port->ActiveDevice = &sj;
  PageIndexUI(sj)->ShowPage(SJPage::Energy);
  sj.Steps = {{5, [&] { RequestClockSet(sj); }}};
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return sj.Exchanges >= 9; }));
  StopPolling();
  // Connect reads, totals, per-phase energies, the clock, then the counters where the turn was.
  EXPECT_EQ(Received().mid(0, 9), (QStringList{"03,03,F0,00,00,09", "03,03,01,00,00,14", "03,03,03,D0,00,02",
                                               "03,03,01,56,00,0A", "03,03,01,60,00,1E",
                                               "03,10,01,84,00,07,0E,07,EA,00,03,00,0F,00,09,00,05,00,1E,00,00",
                                               "03,03,03,A0,00,08", "03,03,01,56,00,0A", "03,03,01,60,00,1E"}));
  EXPECT_EQ(sim->bank().read(kSJAddress, SJH::HoldingRegisters, 0x0184, 7),
            (QList<quint16>{2026, 3, 15, 9, 5, 30, 0}));
  EXPECT_EQ(sj.DevAddr, kSJAddress) << "a clock write moves nothing";
  EXPECT_EQ(sj.ErrorCount, 0);
}

TEST_P(KelvroSJE2E, TheDailyClockSettingReachesTheSJAndNotTheSG) {
  ASSERT_TRUE(InstallProgramTemplates({"Mon_Kelvro-SJ"}));
  Start();
  ScriptedDialogs dialogs;
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "SJ");
  TScriptedSJ &sg = AttachSJ(sjKelvroSG, "SG");
  for (TScriptedSJ *w : {&sj, &sg}) {
    TDeviceLogOptions options = w->GetLogOptions();
    options.MonEnabled = true;
    options.LogItems = {};
    options.LogItems[liRealTime] = true;
    options.MonIntervalMin = 60;
    options.MonUnitIsSec = true;
    options.LogFileFormat = lfCsv;
    options.LogFilePath = TestDir() + "/SJClock";
    options.LogFileName = w->DevMemo;
    w->SetLogOptions(options);
  }
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(sj));
  ASSERT_TRUE(WaitForGeneral(sg));
  LogHost host;
  host.Windows << &sj << &sg;
  host.Settings.AutoTime = true;
  TLogScheduler scheduler(host);
  quint32 tick = 1000;
  scheduler.Clock = {[&] { return tick; }, [] { return QDateTime(QDate::currentDate(), QTime(3, 45, 0)); }};
  dialogs.Answer(TMsgResult::Yes);
  port->ActiveDevice = &sj;
  ASSERT_TRUE(scheduler.OperateStartMonitorExecute() && LoggingStarted(scheduler)) << dialogs.Messages().join(" | ").toStdString();
  EXPECT_FALSE(ClockSetRequested(sg)) << "never asked of a meter without a clock";
  ASSERT_TRUE(WaitForReceived("03,10,01,84,00,07,0E,07,EA,00,03,00,0F,00,09,00,05,00,1E,00,00"));
  port->ActiveDevice = &sg;
  ASSERT_TRUE(WaitForQueueHandled(sg, QStringLiteral("01,03,F1,00,00,03")));
  scheduler.StopLogging();
  EXPECT_EQ(Count("04,10"), 0);
  EXPECT_EQ(Count("03,10,01,84"), 1);
  SetAppDirForTests(QString());
}

// A General write carrying address 5 with a password change queued behind
// it: both go to 5, after the hold; the caption follows.
TEST_P(KelvroSJE2E, AnAcknowledgedGeneralWriteMovesTheWindowAndThePasswordChangeFollowsIt) {
  Start();
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "W");
  port->ActiveDevice = &sj;
  PageIndexUI(sj)->ShowPage(SJPage::Base);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(sj));
  sj.General.Address = "5";
  const QString write = WriteRegistersText(
      0x0100, SettingsToWords<TFormKelvroSJForm>(KelvroSJGeneralSettings(), sj, sj.Ratios(),
                              {{[](const TFormKelvroSJForm &w) -> const QString & { return w.General.Password; },
                                sj.DevicePassword}}));
  const QString password = "01,10,01,00,00,01,02,00,07";
  QueueRequests(sj, QStringList() << write << password << "01,03,01,00,00,14");
  ASSERT_TRUE(WaitFor([&] { return sj.DevAddr == 5; }));
  ASSERT_TRUE(WaitForReceived("05,03,01,00,00,14"));
  const QStringList received = Received();
  const qsizetype at = received.indexOf("03" + write.mid(2));
  ASSERT_GE(at, 0) << received.join(' ').toStdString();
  EXPECT_EQ(received.value(at + 1), "05" + password.mid(2)) << "the password change goes to the new address";
  EXPECT_GE(GapAfter(at), TFormDeviceLogic::kAddressChangeHoldMs - 100) << "nothing while the meter takes its address";
  EXPECT_EQ(received.value(at + 2), "05,03,01,00,00,14");
  EXPECT_EQ(sim->bank().read(5, SJH::HoldingRegisters, 0x0100, 2), (QList<quint16>{7, 5}));
  ASSERT_TRUE(WaitFor([&] { return sj.Caption() == "W (" + port->ConnectionName + ",5)"; }));
  ASSERT_TRUE(WaitFor([&] { return sj.DevicePassword == "0007"; })) << "the read-back at the new address";
  EXPECT_EQ(sj.ErrorCount, 0);
}

TEST_P(KelvroSJE2E, DigitalIOWritesAndAnAddressOfZeroMoveNothing) {
  Start();
  TScriptedSJ &sj = AttachSJ(sjKelvroSJ, "W");
  port->ActiveDevice = &sj;
  PageIndexUI(sj)->ShowPage(SJPage::Base);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForGeneral(sj));
  const QStringList writes{"01,10,03,C0,00,0D,1A,00,00,00,01,00,0A,00,05,00,01,00,00,00,0A,00,07,00,01,13,88,00,0E,00,01,"
                           "05,DC",
                           "01,10,03,CD,00,03,06,25,80,00,03,00,00", "01,10,03,D0,00,02,04,00,05,00,01"};
  for (const QString &write : writes) {
    QueueRequests(sj, QStringList() << write);
    ASSERT_TRUE(WaitForReceived("03" + write.mid(2)));
  }
  // An address of 0 in the General block: the meter keeps its address, and so does the window.
  QVector<uint16_t> words(20, 0);
  words[2] = 9600, words[7] = 4000, words[8] = 100, words[9] = 5;
  const QString zero = WriteRegistersText(0x0100, words);
  QueueRequests(sj, QStringList() << zero);
  ASSERT_TRUE(WaitForReceived("03" + zero.mid(2)));
  ASSERT_TRUE(WaitForQueueHandled(sj, QStringLiteral("01,03,F1,00,00,03")));
  EXPECT_EQ(sj.DevAddr, kSJAddress);
  EXPECT_TRUE(sim->bank().hasSlave(kSJAddress));
  const QStringList received = Received();
  for (const QString &write : writes) {
    const qsizetype at = received.indexOf("03" + write.mid(2));
    // The module port's settings are left their time; the outputs and inputs need none.
    if (write.startsWith("01,10,03,CD"))
      EXPECT_GE(GapAfter(at), TFormDeviceLogic::kAddressChangeHoldMs - 100) << "a hold after the module port's write";
    else
      EXPECT_LT(GapAfter(at), TFormDeviceLogic::kAddressChangeHoldMs / 2) << "no hold after " << write.left(14).toStdString();
  }
  EXPECT_EQ(sim->bank().read(kSJAddress, SJH::HoldingRegisters, 0x03D0, 2), (QList<quint16>{5, 1}));
  EXPECT_EQ(sj.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroSJE2E, testing::Values(SJLine::Serial, SJLine::Tcp),
                         [](const auto &info) { return info.param == SJLine::Serial ? "Serial" : "Tcp"; });

// ---- The scripted run against the typed request lists ----

struct KelvroSJRunCase {
  int Model;
  const char *Golden;
  int Exchanges;
};

QStringList SJGoldenLines(const QString &Name) {
  QFile file(QStringLiteral(PELORA_SOURCE_DIR "/tests/e2e/golden/") + Name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class KelvroSJRequestLog : public TSimulatorFixture<TScriptedSJ>, public testing::WithParamInterface<KelvroSJRunCase> {};

TEST_P(KelvroSJRequestLog, EveryPagesRotationAndOpeningReadsAreTheTypedLists) {
  const KelvroSJRunCase &c = GetParam();
  ScriptedDialogs dialogs;
  ASSERT_TRUE(StartSimulator(Profiles({{kSJAddress, "kelvro-sj"}, {kSGAddress, "kelvro-sg"}}), TSimLine::Tcp));
  // Generous: a retry after a late reply would change the run.
  port->Master().QueryTimeout = 3000;
  TScriptedSJ &w = Attach(c.Model == sjKelvroSJ ? kSJAddress : kSGAddress, "W", c.Model);
  port->ActiveDevice = &w;
  PageIndexUI(w)->ShowPage(SJPage::Base);
  namespace P = SJPage;
  if (c.Model == sjKelvroSJ)
    w.Steps = {
        {5, [&] { w.OpenPage(P::DigitalIO); }},
        {9, [&] { w.OpenPage(P::Energy); }},
        {11, [&] { RequestClockSet(w); }},
        {14, [&] { w.OpenPage(P::SumTimeEnergy); }},
        {17, [&] { w.OpenPage(P::UltimoTimeEnergy); }},
        {19, [&] { w.OpenPage(P::MaxMin); }},
        {21, [&] { w.OpenPage(P::SOE); }},
        {25, [&] { w.OpenPage(P::MeterInfo); }},
        {31, [&] { w.OpenPage(P::GeneralSettings); }},
        {32, [&] { w.OpenPage(P::OutputSettings); }},
        {36, [&] { w.OpenPage(P::TOUSettings); }},
        {56, [&] { w.OpenPage(P::TOUHolidaySettings); }},
        {69, [&] { w.OpenPage(P::PulseInputSettings); }},
        {70, [&] { w.OpenPage(P::Base); }},
    };
  else
    w.Steps = {
        {4, [&] { w.OpenPage(P::Energy); }},
        // The SG has no clock: its turn reads the page.
        {6, [&] { RequestClockSet(w); }},
        {8, [&] { w.OpenPage(P::MeterInfo); }},
        {13, [&] { w.OpenPage(P::GeneralSettings); }},
        {14, [&] { w.OpenPage(P::Base); }},
    };
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.Exchanges >= c.Exchanges; }));
  StopPolling();

  const QStringList received = Received().mid(0, c.Exchanges);
  const QStringList golden = SJGoldenLines(QString::fromLatin1(c.Golden));
  if (received != golden) {
    QFile actual(QCoreApplication::applicationDirPath() + "/" + c.Golden + ".actual");
    if (actual.open(QIODevice::WriteOnly)) actual.write((received.join('\n') + '\n').toLatin1());
  }
  EXPECT_EQ(received.join('\n').toStdString(), golden.join('\n').toStdString())
      << "the requests of this run are in " << c.Golden << ".actual beside the test";
  EXPECT_EQ(w.ErrorCount, 0);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, KelvroSJRequestLog,
                         testing::Values(KelvroSJRunCase{sjKelvroSJ, "KelvroSJ.requests", 72},
                                         KelvroSJRunCase{sjKelvroSG, "KelvroSG.requests", 16}),
                         [](const auto &info) { return info.param.Model == sjKelvroSJ ? "KelvroSJ" : "KelvroSG"; });

} // namespace
