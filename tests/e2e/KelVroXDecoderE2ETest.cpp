// -X windows against pelora-sim over TCP and on a pty: after the connect
// reads an HZ window holds the meter's settings and ratios, the settings
// pages' reads fill seasons, alarm rules and eligibility limits, a logging
// capture keeps a NaN float's neighbours, a season time of 24:00 is reported
// once, and an HV window on a "BA" meter reports the mismatch once and keeps
// polling.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/ProfileKelvroX.h"
#include "core/RegisterStore.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/KelVroXReadText.h"

#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using KelVroXDecoderLine = TSimLine;

// The simulated meter and the window share this address. The request texts awaited in the mismatch
// test begin with the same "05", so they have to change along with it.
constexpr uint8_t kKelVroXDecoderX = 5;

class KelVroXDecoderE2E : public testing::TestWithParam<KelVroXDecoderLine>, public TSimulatorRig {
protected:
  // Builds a device window by hand, without the main window: the simulator starts first, then the
  // window gets its address and memo, joins the MDI area and is added to the port. The caption is
  // built last because it draws on those values. Polling is left to the caller, so a test can
  // change registers or window state before the first read.
  void Start(const char *Profile, int Model) {
    ASSERT_TRUE(StartSimulator(Profiles({{kKelVroXDecoderX, Profile}}), GetParam()));
    x = new TFormKelVroXForm(nullptr, Model);
    x->DevAddr = kKelVroXDecoderX;
    x->DevMemo = QStringLiteral("X");
    area.addSubWindow(x);
    port->AddDevice(x);
    x->SetCaption(x->BuildCaption(x->Caption()));
    host.Multiwindow = true;
  }

  // Polling stops before the window leaves the port, and the window leaves the port before it is
  // deleted, so the port does not keep a pointer to a dead window. The null check covers a Start
  // that failed before creating it.
  void TearDown() override {
    StopPolling();
    if (x) port->RemoveDevice(x);
    delete x;
    Shutdown();
  }

  void Queue(TKelVroXBlock Block) { QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{KelVroXReadText(Block, x->ModelVariant)}); }
  // Reads the simulated meter's own registers directly, past the connection, so expected values
  // follow the profile and not copied constants.
  QList<quint16> Registers(quint16 Start, int Count) const {
    return sim->bank().read(kKelVroXDecoderX, Table::HoldingRegisters, Start, Count);
  }

  QMdiArea area;
  TFormKelVroXForm *x = nullptr;
};

TEST_P(KelVroXDecoderE2E, AfterTheConnectReadsTheRecordAndRatiosMatchTheMeter) {
  Start("kelvro-hz", kmKelvroHZ);
  ASSERT_TRUE(port->StartPolling());
  // A filled PT1 marks the arrival of the general settings, which the comparisons below rely on.
  ASSERT_TRUE(WaitFor([&] { return !x->Settings.PT1.isEmpty(); }));
  // Index n in this list is register 0x1000 + n.
  const QList<quint16> general = Registers(0x1000, 19);
  EXPECT_EQ(x->Settings.Address, QString::number(general[1]));
  EXPECT_EQ(x->Settings.Baudrate, QString::number(general[2]));
  // PT1 spans two registers, high word first, in tenths of a volt: words 0 and 40000 give 40000 /
  // 10 = "4000.0".
  EXPECT_EQ(x->Settings.PT1, QString::number(((general[5] << 16) | general[6]) / 10.0, 'f', 1));
  EXPECT_EQ(x->Settings.PT2, QString::number(general[7] / 10.0, 'f', 1));
  EXPECT_EQ(x->Settings.CT1, QString::number(general[8]));
  EXPECT_DOUBLE_EQ(x->Settings.RatedCurrent, 5.0) << "fourth identity character '1'";
  EXPECT_DOUBLE_EQ(x->Settings.PtRatio, 40.0) << "4000.0 V / 100.0 V";
  EXPECT_DOUBLE_EQ(x->Settings.CtRatio, 20.0) << "100 A / 5 A";
  EXPECT_EQ(x->Settings.DevicePassword, "0000");
  EXPECT_EQ(x->Settings.Password, Serial() ? "0000" : "") << "a network connection never shows it";

  // These blocks are queued by hand, as the connect reads are not relied on to fetch them. The two
  // waits that follow hold the comparisons back until late fields have been filled.
  for (const TKelVroXBlock block : {TKelVroXBlock::TouSchedule1, TKelVroXBlock::TouSchedule2,
                                    TKelVroXBlock::TouSchedule3, TKelVroXBlock::TouSchedule4,
                                    TKelVroXBlock::AlarmChannels, TKelVroXBlock::AlarmSettings,
                                    TKelVroXBlock::AlarmEnable, TKelVroXBlock::EligibilitySettings,
                                    TKelVroXBlock::EnergySettings})
    Queue(block);
  ASSERT_TRUE(WaitFor([&] { return x->Settings.VoltageEligibilityFreezeAssignedTime == "23:59:59"; }));
  ASSERT_TRUE(WaitFor([&] { return x->Settings.EnabledTOU; }));
  // The season block is 75 words: 11 for the season itself, then 8 sectors of 8 words each (11 +
  // 64 = 75).
  const QList<quint16> season4 = Registers(0x1167, 75);
  // The meter counts months from 1 and the record from 0, so a register value of 12 would be held
  // as 11.
  EXPECT_EQ(x->Settings.Seasons[3].FromMonth, season4[1] - 1);
  EXPECT_EQ(x->Settings.Seasons[3].ToTime, QTime(season4[8], season4[9], season4[10]).toString("HH:mm:ss"));
  // Sector index 3 starts at 11 + 3 x 8 = 35, and its tariff is word 7 of the sector, register
  // offset 42.
  EXPECT_EQ(x->Settings.Seasons[3].Sectors[3].Tariff, season4[11 + 24 + 7]);
  EXPECT_FALSE(x->Settings.Seasons[3].Sectors[4].Enabled);
  EXPECT_EQ(x->Settings.AlarmRules[0].TargetValue, "9680") << "242.0 V x PT 40";
  EXPECT_EQ(x->Settings.AlarmRules[0].Delay, "1000");
  EXPECT_EQ(x->Settings.AlarmRules[1].Operator, 2) << "\"<\" carried as 3";
  EXPECT_EQ(x->Settings.AlarmRules[1].TargetValue, "-80.00") << "-100 x 40 x 20 / 1000 kW";
  EXPECT_TRUE(x->Settings.AlarmRules[1].Enabled);
  EXPECT_TRUE(x->Settings.AlarmRules[1].ToRO2);
  EXPECT_TRUE(x->Settings.AlarmRuleAnd[0]);
  EXPECT_EQ(x->Settings.DITriggerWaveformCapture, (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(x->Settings.UaEligibleUpperLimit, "9680");
  EXPECT_EQ(x->Settings.VoltageEligibilityClearAssignedDate, "2026-01-01");
  EXPECT_EQ(x->Settings.TOUClearAssignedMonth, 11);
}

// A sector's start hour of 24 is no time of day: it is kept as its numbers,
// the rest of the season is decoded, and nothing is reported.
TEST_P(KelVroXDecoderE2E, ANaNFloatIsLoggedEmptyAndAnHourOf24IsKeptAsItsNumbers) {
  // Created before the window and polling start, so that a message raised by the very first reply
  // is recorded too.
  ScriptedDialogs dialogs;
  Start("kelvro-hz", kmKelvroHZ);
  // The faults go into the store after the simulator is up but before polling, so the first reads
  // already meet them.
  ASSERT_TRUE(sim->bank().withStore(kKelVroXDecoderX, SetKelvroXFaults));
  ASSERT_TRUE(port->StartPolling());
  // Logged values are scaled by the ratios, so the logging read waits until the PT ratio is known.
  // Queued earlier, 57.7 V might not come out as 2308.0.
  ASSERT_TRUE(WaitFor([&] { return x->Settings.PtRatio == 40.0; }));
  // A cycle of the real-time group: its read in the logging queue.
  x->LogItems[liRealTime] = true;
  LoggingQueue(*x) << KelVroXReadText(TKelVroXBlock::RealTime, x->ModelVariant);
  // Set together with the queued read to imitate a cycle in progress, without waiting for a
  // logging interval to elapse.
  x->LoggingCyclePending = true;
  Queue(TKelVroXBlock::TouSchedule1);
  ASSERT_TRUE(WaitFor([&] { return x->CategoryReceived[lcRealTime]; }));
  const QVector<double> &rt = x->LogValues[lcRealTime];
  EXPECT_NEAR(rt[0], 2308.0, 1e-9) << "Volts AN: 57.7 V x 40";
  // NaN compares unequal even to itself, so an equality check could not be used. The neighbour at
  // index 9 shows that the bad float does not shift or spoil the values after it.
  EXPECT_TRUE(std::isnan(rt[8])) << "I A";
  EXPECT_NEAR(rt[9], 48.0, 1e-9) << "I B: 2.4 A x 20";
  ASSERT_TRUE(WaitFor([&] { return x->Settings.Seasons[0].Sectors[2].FromTime == "24:00:00"; }));
  EXPECT_TRUE(x->Settings.Seasons[0].Sectors[2].Enabled);
  EXPECT_EQ(x->Settings.Seasons[0].Sectors[2].ToTime, "08:59:59");
  EXPECT_EQ(x->Settings.Seasons[0].Sectors[2].Tariff, 2) << "the rows after the time decoded";
  EXPECT_TRUE(x->Settings.Seasons[0].Sectors[3].Enabled);
  // Lets events still pending run first, so a message posted late would be caught by the
  // empty-list check.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(), QStringList());
}

TEST_P(KelVroXDecoderE2E, AnHvWindowOnABaMeterReportsTheMismatchOnceAndKeepsPolling) {
  ScriptedDialogs dialogs;
  // The mismatch is made here: the simulator plays a Kelvro-HU while the window is built as an HV.
  Start("kelvro-hu", kmKelvroHV);
  // The test picks the page itself before polling starts. The repeated reads at 0x4000 awaited
  // below are its sign that polling is alive.
  x->PageIndex = KelVroXPage::RealTime;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return !dialogs.Shown.isEmpty(); }));
  EXPECT_TRUE(x->ModelMismatch);
  EXPECT_TRUE(WaitFor([&] { return x->Caption().endsWith(QLatin1String("?")); })) << x->Caption().toStdString();
  EXPECT_TRUE(dialogs.Messages().value(0).startsWith("Error: Unknown device type 'BA1")) << dialogs.Messages().join('|').toStdString();
  // Asks for the identity a second time, so the same wrong answer comes in again. The wait for two
  // identity requests and then three real-time reads gives a repeated report time to appear before
  // the dialogs are counted.
  Queue(TKelVroXBlock::Identity);
  ASSERT_TRUE(WaitForReceived("05,03,04,00,00,0A", 2));
  ASSERT_TRUE(WaitForReceived("05,03,40,00,00,42", 3)) << "polling goes on";
  EXPECT_EQ(dialogs.Shown.size(), 1);
}

// Runs each test over both lines; checks that depend on the line, such as the shown password,
// branch on Serial().
INSTANTIATE_TEST_SUITE_P(Lines, KelVroXDecoderE2E, testing::Values(KelVroXDecoderLine::Tcp, KelVroXDecoderLine::Serial),
                         [](const testing::TestParamInfo<KelVroXDecoderLine> &info) {
                           // The name becomes part of the test's name, where googletest accepts
                           // only letters, digits and underscores.
                           return std::string(info.param == KelVroXDecoderLine::Tcp ? "Tcp" : "Pty");
                         });

} // namespace
