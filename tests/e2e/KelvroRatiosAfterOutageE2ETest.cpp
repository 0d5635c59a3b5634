// A Kelvro+ in the running main window, logging its real-time values to CSV,
// while its meter goes away and comes back restarted with CT1 put back from
// 200 to 100: the window reads the blocks its values are scaled by again
// before it shows or logs another value, so the page and the log show 100 A
// from then on, never the 200 A of the old ratio.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/PageFrame.h"
#include "logging/LogFileNames.h"
#include "shell/frmMain.h"
#include "support/FamilyWindowFixture.h"
#include "support/LogTemplates.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

constexpr uint8_t kKelvroRatiosAfterOutageAddress = 1;
constexpr uint16_t kCt1Register = 0x0108;
const QString kKelvroRatiosAfterOutageIdentityRead = QStringLiteral("01,03,05,10,00,09");
const QString kKelvroRatiosAfterOutageGeneralRead = QStringLiteral("01,03,01,00,00,13");
const QString kRealTimeRead = QStringLiteral("01,03,01,30,00,24");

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
                                public testing::WithParamInterface<OutageCase> {
protected:
  // The "I A" field of each record of the Real-Time log, in order ("" while the meter was away).
  QStringList LoggedCurrents(const TFormKelvroForm *w) const {
    const QStringList lines =
        ReadCrlfLines(LogSetName(w->LogFilePath, w->LogFileName, w->FileDate).File(lcRealTime, ".csv"));
    if (lines.isEmpty()) return {};
    const qsizetype column = lines[0].split(',').indexOf("I A(A)");
    QStringList currents;
    for (const QString &line : lines.mid(1))
      if (line != "EOF") currents << line.split(',').value(column);
    return currents;
  }

  void CopyTemplates() const {
    QDir().mkpath(TestDir() + "/TMPL");
    const QDir templates(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
    for (const QString &name : templates.entryList({"Mon_Kelvro.*"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(templates.filePath(name), TestDir() + "/TMPL/" + name));
  }
};

TEST_P(KelvroRatiosAfterOutage, PageAndLogFollowTheRestartedMetersCtRatio) {
  const OutageCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartSimulator({{kKelvroRatiosAfterOutageAddress, "kelvro-plus", 13, "Kelvro+", "Feeder Plus"}}, c.line,
                                         [](MeterBank &bank) {
                                           bank.write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters, kCt1Register, {200});
                                         }));
  ASSERT_NO_FATAL_FAILURE(CopyTemplates());
  ASSERT_NO_FATAL_FAILURE(StartMainWindow("Line", {"Baudrate=9600", "Parity=None 1"}));
  TFormKelvroForm *plus = Window(kmKelvroPlus);
  ASSERT_NE(plus, nullptr);
  TDeviceLogOptions options = plus->GetLogOptions();
  options.MonEnabled = true;
  options.LogItems = {};
  options.LogItems[liRealTime] = true;
  options.MonIntervalMin = 2;
  options.MonUnitIsSec = true;
  options.LogFileFormat = lfCsv;
  options.LogFilePath = TestDir() + "/MonData";
  options.LogFileName = "plus";
  plus->SetLogOptions(options);

  ASSERT_NO_FATAL_FAILURE(StartPolling());
  Activate(plus);
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelIa") == "200.0 A"; })) << "CT 200/5 A";
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStartMonitorExecute();
  ASSERT_TRUE(main->LoggingActive);
  ASSERT_TRUE(WaitFor([&] { return LoggedCurrents(plus).contains("200"); }));

  // The meter restarts with CT1 back at 100; from `back` on it answers.
  qsizetype back = 0;
  switch (c.outage) {
  case TOutage::Failure:
    sim->bank().addFault(Fault::noReply().untilCleared());
    ASSERT_TRUE(WaitFor([&] { return plus->CommStatus == csFailure; }));
    sim->bank().write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters, kCt1Register, {100});
    back = Received().size();
    sim->bank().clearFaults();
    break;
  case TOutage::Dropped:
    sim->bank().write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters, kCt1Register, {100});
    back = Received().size();
    sim->bank().addFault(Fault::dropConnection());
    break;
  case TOutage::Reconnect:
    ASSERT_NO_FATAL_FAILURE(StopPolling());
    sim->bank().write(kKelvroRatiosAfterOutageAddress, Table::HoldingRegisters, kCt1Register, {100});
    back = Received().size();
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    break;
  }

  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelIa") == "100.0 A"; }))
      << "the page shows " << Text(plus, "LabelIa").toStdString();
  ASSERT_TRUE(WaitFor([&] { return LoggedCurrents(plus).endsWith("100"); }))
      << LoggedCurrents(plus).join(' ').toStdString();
  // Once the meter answers again, its identity and settings are read before
  // its values: with a dropped connection, after at most the read answered
  // before the drop and the one the drop cut off.
  const QStringList after = Received().mid(back);
  const qsizetype general = after.indexOf(kKelvroRatiosAfterOutageGeneralRead);
  ASSERT_GE(general, 0) << after.join(' ').toStdString();
  EXPECT_TRUE(after.mid(0, general).contains(kKelvroRatiosAfterOutageIdentityRead)) << after.join(' ').toStdString();
  EXPECT_LE(after.mid(0, general).count(kRealTimeRead), c.outage == TOutage::Dropped ? 2 : 0)
      << after.join(' ').toStdString();
  // No record after the outage carries the old ratio's current.
  const QStringList logged = LoggedCurrents(plus);
  const qsizetype firstOld = logged.indexOf("200"), lastOld = logged.lastIndexOf("200");
  EXPECT_EQ(logged.mid(firstOld, lastOld - firstOld + 1), QStringList(lastOld - firstOld + 1, "200"))
      << logged.join(' ').toStdString();
  dialogs.Answer(TMsgResult::Yes);
  main->OperateStopMonitorExecute();
}

INSTANTIATE_TEST_SUITE_P(Outages, KelvroRatiosAfterOutage,
                         testing::Values(OutageCase{"FailureOverPty", TSimLine::Serial, TOutage::Failure},
                                         OutageCase{"FailureOverTcp", TSimLine::Tcp, TOutage::Failure},
                                         OutageCase{"DroppedTcpConnection", TSimLine::Tcp, TOutage::Dropped},
                                         OutageCase{"ReconnectOverPty", TSimLine::Serial, TOutage::Reconnect}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
