// A framework window (Kelvro+) and an -X window (Kelvro-HZ) in the running
// main window, each logging its real-time values to CSV, while its meter goes
// away and comes back restarted with CT1 put back from 200 to 100: the window
// reads its identification and settings blocks (the ratios its values are
// scaled by) again before it shows or logs another value, so the page and the
// log show the current of the new ratio from then on, never the old one.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/DeviceRequestRules.h"
#include "logging/LogFileNames.h"
#include "logging/LogScheduler.h"
#include "shell/frmMain.h"
#include "support/FamilyWindowFixture.h"
#include "support/LogHost.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QLabel>

namespace {

constexpr uint8_t kKelvroRatiosAfterOutageAddress = 1;

// A meter family as the test restarts it: where CT1 is, the page label and
// the logged value of the meter's current at CT1 200 and at 100, and the
// requests (to address 1) that read its identity, its settings and its values.
struct TOutageMeter {
  const char *name;
  QString profile;
  int typeIndex;
  QString typeName;
  QString templates;
  uint16_t ct1Register;
  QString label;
  QString shownAt100;
  QString loggedAt200, loggedAt100;
  QString identityRead, generalRead, realTimeRead;
};

const TOutageMeter kOutagePlus{"KelvroPlus", "kelvro-plus", 13, "Kelvro+", "Mon_Kelvro", 0x0108, "LabelIa", "100.0 A",
                               "200", "100", "01,03,05,10,00,09", "01,03,01,00,00,13", "01,03,01,30,00,24"};
// 2.5 A secondary through CT1 / 5 A.
const TOutageMeter kOutageHZ{"KelvroHZ", "kelvro-hz", 3, "Kelvro-HZ", "Mon_Kelvro-X", 0x1008, "LabelIa_float",
                             "50.000 A", "100", "50", "01,03,04,00,00,0A", "01,03,10,00,00,13", "01,03,40,00,00,42"};

// How the meter is away while it restarts.
enum class TOutage {
  Failure,   // it stops answering until the window is in Failure
  Dropped,   // Modbus TCP: it drops the connection, which is opened again
  Reconnect, // the user disconnects and connects again
};

struct OutageCase {
  const char *name;
  TSimLine line;
  TOutage outage;
};

class KelvroRatiosAfterOutage : public TFamilyWindowFixture<TFormKelvroForm, TFormKelvro>,
                                public testing::WithParamInterface<std::tuple<TOutageMeter, OutageCase>> {
protected:
  void TearDown() override {
    if (main && main->LoggingActive) main->LogScheduler->StopLogging();
    TFamilyWindowFixture::TearDown();
  }

  // The "I A" field of each record of the Real-Time log, in order ("" while the meter was away).
  static QStringList LoggedCurrents(TDeviceWindow *w) {
    const TDeviceLogOptions options = w->LogDevice()->GetLogOptions();
    const QStringList lines = ReadCrlfLines(
        LogSetName(options.LogFilePath, options.LogFileName, w->LogDevice()->GetFileDate()).File(lcRealTime, ".csv"));
    if (lines.isEmpty()) return {};
    const qsizetype column = lines[0].split(',').indexOf("I A(A)");
    QStringList currents;
    for (const QString &line : lines.mid(1))
      if (line != "EOF") currents << line.split(',').value(column);
    return currents;
  }

  static QString Shown(TDeviceWindow *w, const QString &Name) {
    const auto *label = w->WindowObject()->findChild<QLabel *>(Name);
    return label ? label->text() : QString();
  }
};

TEST_P(KelvroRatiosAfterOutage, PageAndLogFollowTheRestartedMetersCtRatio) {
  const TOutageMeter &meter = std::get<0>(GetParam());
  const OutageCase &c = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(StartSimulator({{kKelvroRatiosAfterOutageAddress, meter.profile, meter.typeIndex,
                                           meter.typeName, "Feeder"}},
                                         c.line, [&](MeterBank &bank) {
                                           bank.write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters,
                                                      meter.ct1Register, {200});
                                         }));
  ASSERT_TRUE(InstallProgramTemplates({meter.templates}));
  ASSERT_NO_FATAL_FAILURE(StartMainWindow("Line", {"Baudrate=9600", "Parity=None 1"}));
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  TDeviceWindow *window = main->DeviceWindows().first();
  TDeviceLogOptions options = window->LogDevice()->GetLogOptions();
  options.MonEnabled = true;
  options.LogItems = {};
  options.LogItems[liRealTime] = true;
  options.MonIntervalMin = 2;
  options.MonUnitIsSec = true;
  options.LogFileFormat = lfCsv;
  options.LogFilePath = TestDir() + "/MonData";
  options.LogFileName = "feeder";
  window->LogDevice()->SetLogOptions(options);

  ASSERT_NO_FATAL_FAILURE(StartPolling());
  Port().ActiveDevice = window;
  ASSERT_TRUE(WaitFor([&] { return !Shown(window, meter.label).isEmpty(); }));
  ASSERT_TRUE(WaitFor([&] { return Shown(window, meter.label) != meter.shownAt100; })) << "CT 200";
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitorExecute();
  ASSERT_TRUE(LoggingStarted(*main->LogScheduler)) << dialogs.Messages().join(" | ").toStdString();
  ASSERT_TRUE(WaitFor([&] { return LoggedCurrents(window).contains(meter.loggedAt200); }))
      << LoggedCurrents(window).join(' ').toStdString();

  // The meter restarts with CT1 back at 100; from `back` on it answers.
  const auto restart = [&] {
    sim->bank().write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters, meter.ct1Register, {100});
  };
  qsizetype back = 0;
  switch (c.outage) {
  case TOutage::Failure:
    sim->bank().addFault(Fault::noReply().untilCleared());
    // The failure comes after the request and its retries each waited out
    // the query time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetCommStatus() == csFailure; },
                                (kMaxRetries + 1) * kQueryTimeoutMs + kWindowWaitMs));
    restart();
    back = Received().size();
    sim->bank().clearFaults();
    break;
  case TOutage::Dropped:
    restart();
    back = Received().size();
    sim->bank().addFault(Fault::dropConnection());
    break;
  case TOutage::Reconnect:
    ASSERT_NO_FATAL_FAILURE(StopPolling());
    restart();
    back = Received().size();
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    break;
  }

  ASSERT_TRUE(WaitFor([&] { return Shown(window, meter.label) == meter.shownAt100; }))
      << "the page shows " << Shown(window, meter.label).toStdString();
  ASSERT_TRUE(WaitFor([&] { return LoggedCurrents(window).endsWith(meter.loggedAt100); }))
      << LoggedCurrents(window).join(' ').toStdString();
  // Once the meter answers again, its identity and settings are read before
  // its values: with a dropped connection, after at most the read answered
  // before the drop and the one the drop cut off.
  const QStringList after = Received().mid(back);
  const qsizetype general = after.indexOf(meter.generalRead);
  ASSERT_GE(general, 0) << after.join(' ').toStdString();
  EXPECT_TRUE(after.mid(0, general).contains(meter.identityRead)) << after.join(' ').toStdString();
  EXPECT_LE(after.mid(0, general).count(meter.realTimeRead), c.outage == TOutage::Dropped ? 2 : 0)
      << after.join(' ').toStdString();
  // No record after the outage carries the old ratio's current.
  const QStringList logged = LoggedCurrents(window);
  const qsizetype firstOld = logged.indexOf(meter.loggedAt200), lastOld = logged.lastIndexOf(meter.loggedAt200);
  EXPECT_EQ(logged.mid(firstOld, lastOld - firstOld + 1), QStringList(lastOld - firstOld + 1, meter.loggedAt200))
      << logged.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Outages, KelvroRatiosAfterOutage,
    testing::Combine(testing::Values(kOutagePlus, kOutageHZ),
                     testing::Values(OutageCase{"FailureOverPty", TSimLine::Serial, TOutage::Failure},
                                     OutageCase{"FailureOverTcp", TSimLine::Tcp, TOutage::Failure},
                                     OutageCase{"DroppedTcpConnection", TSimLine::Tcp, TOutage::Dropped},
                                     OutageCase{"ReconnectOverPty", TSimLine::Serial, TOutage::Reconnect})),
    [](const auto &info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
