// The port object and test family windows against the simulator, once over
// a serial line (a socat pty pair) and once over Modbus TCP on loopback:
// turn order, address substitution and routing, the retry rule as the meter
// sees it, counters and status, and stopping and starting.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "framework/DeviceWindowHooks.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestFamily.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using PortObjectLine = TSimLine;

constexpr int kPortObjectComNumber = 7;
// A read of eight coils from address 0, queued behind the requests under test. The tests rely on
// one window's queue going out in order, so its arrival at the simulator shows that the port is
// done with what was ahead of it. The port replaces the 01 by the window's address: windows at 16
// and 17 send it as 10,01,... and 11,01,..., and their tests wait for that form.
const QString kMarker = QStringLiteral("01,01,00,00,00,08");

class PortE2E : public TSimulatorFixture<TTestFamilyForm>, public testing::WithParamInterface<PortObjectLine> {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartSimulator({.slaves = {1, 2, 16, 17, 254}}, GetParam(), kPortObjectComNumber));
    for (int slave : {1, 2, 17, 254}) sim->bank().write(slave, Table::HoldingRegisters, 0x0100, Registers(slave));
    // Identification: the meter at 1 is the model its window expects, the one at 17 is not.
    sim->bank().write(1, Table::HoldingRegisters, 0x0000, {TTestFamilyForm::kModelCode, 0x0120});
    sim->bank().write(17, Table::HoldingRegisters, 0x0000, {0x0B02, 0x0120});
    port->Master().QueryInterval = 30;
    port->Master().QueryTimeout = 300;
  }

  void TearDown() override {
    // The hook set by the retry test captures a list local to that test by reference. It is
    // cleared before the base class tears down, since a row refresh during teardown would write to
    // a list that no longer exists.
    SetDeviceRowRefresh({});
    TSimulatorFixture::TearDown();
  }

  // Each meter's readings tell its address: 0x0100 x address + offset.
  static QList<quint16> Registers(int slave) {
    return {quint16(slave << 8), quint16((slave << 8) + 1), quint16((slave << 8) + 2), quint16((slave << 8) + 3)};
  }

  TTestFamilyForm &Attach(uint8_t address, const QString &memo = QStringLiteral("Meter"), bool polls = true) {
    auto window = std::make_unique<TTestFamilyForm>(address, memo);
    // With polls false the window opens on its Settings page, which keeps its cyclic readings read
    // out of the log. Tests that compare the exact request order depend on this.
    if (!polls) window->UI()->ShowPage(TTestFamilyUI::kSettingsPage);
    return TSimulatorFixture::Attach(std::move(window));
  }

  // A true result from StopPolling is not taken to mean that polling has ended, so Started is
  // waited for too. A failed ASSERT here returns from this helper alone; the calling test runs on.
  void StopAndWait() {
    ASSERT_TRUE(port->StopPolling());
    ASSERT_TRUE(WaitFor([&] { return !port->Started; }));
  }
};

TEST_P(PortE2E, LoggingReadsGoFirstThenTheActiveWindow) {
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  TTestFamilyForm &c = Attach(17, "C");
  a.IdentifyOnConnect = c.IdentifyOnConnect = true;
  port->ActiveDevice = &b;
  ASSERT_TRUE(port->StartPolling());
  // Three requests for the order check and at least two more for the remainder, which would
  // otherwise compare 0 with 0.
  ASSERT_TRUE(WaitFor([&] { return Received().size() >= 5; }));
  StopAndWait();
  const QStringList received = Received();
  EXPECT_EQ(received.mid(0, 3), (QStringList{"01,03,00,00,00,02", "11,03,00,00,00,02", "02,03,01,00,00,04"}));
  EXPECT_EQ(received.mid(3).count("02,03,01,00,00,04"), received.size() - 3) << "then only the active window";
  EXPECT_EQ(b.Readings, (std::array<uint16_t, 4>{0x0200, 0x0201, 0x0202, 0x0203}));
  EXPECT_FALSE(a.ModelMismatch);
  EXPECT_TRUE(c.ModelMismatch);
  EXPECT_EQ(c.Caption(), QStringLiteral("C (%1,17) ?").arg(port->ConnectionName));
}

TEST_P(PortE2E, AddressByteIsTheWindowsUnlessBroadcastOrFE) {
  TTestFamilyForm &w = Attach(17, "W", false);
  // The window is at 17, so a leading 01 becomes 11 on the line, while 00 (broadcast) and FE (254)
  // go out as queued.
  QueueRequests(w, QStringList() << "01,03,01,00,00,04" << "00,06,00,20,00,07" << "FE,03,01,00,00,04" << kMarker);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("11,01,00,00,00,08"));
  EXPECT_EQ(Received().mid(0, 3), (QStringList{"11,03,01,00,00,04", "00,06,00,20,00,07", "FE,03,01,00,00,04"}));
  if (Serial()) {
    EXPECT_EQ(sim->bank().read(17, Table::HoldingRegisters, 0x20, 1), QList<quint16>{7}) << "broadcast stored";
  }
  EXPECT_EQ(w.Readings, (std::array<uint16_t, 4>{0x1100, 0x1101, 0x1102, 0x1103})) << "254's reply was not taken";
  EXPECT_EQ(w.ReadingsDecoded, 1);
  EXPECT_EQ(w.ErrorCount, 0);
}

TEST_P(PortE2E, RepliesReachTheWindowOfTheirAddressAnd254OnlyTheVqKind) {
  TTestFamilyForm &vq = Attach(2, "VQ", false);
  TTestFamilyForm &other = Attach(1, "Other", false);
  vq.AnswersFrom254 = true;
  QueueRequests(vq, QStringList() << "FE,03,01,00,00,04");
  QueueRequests(other, QStringList() << "FE,03,01,00,00,04" << "01,03,01,00,00,04");
  host.Multiwindow = true;
  ASSERT_TRUE(port->StartPolling());
  // The other window queued the 254 read ahead of its own, so once its own block is decoded the
  // 254 exchange is over and the checks below can tell that its block was not taken.
  ASSERT_TRUE(WaitFor([&] { return other.ReadingsDecoded == 1 && vq.ReadingsDecoded == 1; }));
  EXPECT_EQ(vq.Readings, (std::array<uint16_t, 4>{0xFE00, 0xFE01, 0xFE02, 0xFE03}));
  EXPECT_EQ(other.Readings, (std::array<uint16_t, 4>{0x0100, 0x0101, 0x0102, 0x0103}));
  EXPECT_EQ(other.UI()->Shown, QStringList{"registers 0100 x4"}) << "254's block never reached it";
  EXPECT_EQ(other.CommStatus, csNormal);
  EXPECT_EQ(other.ErrorCount, 0);
}

TEST_P(PortE2E, FailingReadIsSentFourTimesThenCountedLost) {
  TTestFamilyForm &w = Attach(1, "W", false);
  QList<int> statusAtHandOut;
  // Samples the window's status at each row refresh. The first four samples belong to the four
  // tries of the read and the fifth to the marker, by which time the read has been given up.
  SetDeviceRowRefresh([&](QObject *window) {
    if (window == &w) statusAtHandOut << w.CommStatus;
  });
  // The fault matches function 3 and stays in force, so every try fails while the marker, function
  // 1, is still answered.
  sim->bank().addFault(Fault::noReply().forSlave(1).forFunction(3).untilCleared());
  QueueRequests(w, QStringList() << "01,03,01,00,00,04" << kMarker);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived(kMarker));
  EXPECT_EQ(Received().count("01,03,01,00,00,04"), 4);
  EXPECT_EQ(statusAtHandOut.mid(0, 5), (QList<int>{csUnknown, csUnknown, csUnknown, csUnknown, csFailure}))
      << "Failure only once the read was given up";
  // Losses count requests, errors count tries: one read given up after four unanswered tries gives
  // 1 lost, 4 errors and 4 missing replies.
  EXPECT_EQ(w.LostDataCount, 1);
  EXPECT_EQ(w.ErrorCount, 4);
  EXPECT_EQ(w.NoResponseCount, 4);
  // WaitForReceived returns once the simulator has the marker, which can be before the window has
  // handled the reply, so the status needs its own wait.
  EXPECT_TRUE(WaitFor([&] { return w.CommStatus == csNormal; })) << "the marker was answered";
}

TEST_P(PortE2E, FailedWritesAreNeverRetried) {
  ScriptedDialogs dialogs;
  TTestFamilyForm &w = Attach(16, "W", false);
  sim->bank().addFault(Fault::noReply().forSlave(16).forFunction(0x05).untilCleared());
  sim->bank().addFault(Fault::noReply().forSlave(16).forFunction(0x10).untilCleared());
  // 0x10 is address 16. Relay on becomes a function 05 write of FF00 to coil 0x0004, and
  // WriteGeneral(3) a function 10 write of the single value 3 to register 0x0200, which would move
  // the window to address 3 if acknowledged.
  w.WriteRelay(true);
  w.WriteGeneral(3);
  QueueRequests(w, QStringList() << kMarker);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("10,01,00,00,00,08"));
  const QStringList received = Received();
  EXPECT_EQ(received.mid(0, 2), (QStringList{"10,05,00,04,FF,00", "10,10,02,00,00,01,02,00,03"}));
  EXPECT_EQ(received.size(), 3) << "nothing sent twice";
  EXPECT_EQ(w.LostDataCount, 2);
  EXPECT_EQ(w.DevAddr, 16) << "an unacknowledged address write changes nothing";
  // Each write whose outcome is unknown is told, once.
  ASSERT_TRUE(WaitFor([&] { return dialogs.Shown.size() == 2; }));
  const QString unknown = QStringLiteral("Error: The device did not acknowledge the write to register %1: no reply "
                                         "came to the write to register %1. Whether the device stored it is unknown.");
  EXPECT_EQ(dialogs.Messages(), (QStringList{unknown.arg("0x0004"), unknown.arg("0x0200")}));
}

TEST_P(PortE2E, CountersAndStatusFollowTheExchanges) {
  TTestFamilyForm &w = Attach(1);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.ReadingsDecoded >= 3; }));
  EXPECT_EQ(w.CommStatus, csNormal);
  EXPECT_EQ(w.Readings, (std::array<uint16_t, 4>{0x0100, 0x0101, 0x0102, 0x0103}));
  // Polling is stopped first so that the window's count and the simulator's log have both come to
  // rest before they are compared.
  StopAndWait();
  EXPECT_EQ(w.SentCount, Received().size()) << "one request handed out per exchange";
  EXPECT_EQ(w.ErrorCount, 0);
  EXPECT_EQ(w.CommStatus, csUnknown) << "unknown once stopped";
}

TEST_P(PortE2E, RequestInFlightAtTheStopIsNotSentAgain) {
  TTestFamilyForm &w = Attach(1, "W", false);
  sim->bank().addFault(Fault::noReply().forSlave(1).forFunction(0x01));
  // Long enough for the stop to come while the marker is surely in flight.
  port->Master().QueryTimeout = 1500;
  QueueRequests(w, QStringList() << kMarker);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived(kMarker));
  StopAndWait();
  EXPECT_TRUE(QueuedRequests(w).isEmpty());
  EXPECT_EQ(w.ErrorCount, 1) << "the exchange in flight was still counted";

  // The Readings page gives the restarted port cyclic reads to send. Three of them leave time for
  // a marker put back in the queue to show up a second time in the log.
  w.UI()->ShowPage(TTestFamilyUI::kReadingsPage);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived(TTestFamilyForm::kCyclicRead, 3));
  StopAndWait();
  EXPECT_EQ(Received().count(kMarker), 1);
}

TEST_P(PortE2E, AcknowledgedAddressChangeMovesTheWindow) {
  TTestFamilyForm &w = Attach(1, "W");
  // Queued before polling starts, so the address write precedes the cyclic read. That read carries
  // the address current when it is sent, hence 02 once the write to 01 has been acknowledged.
  w.WriteGeneral(2);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("02,03,01,00,00,04"));
  EXPECT_EQ(w.DevAddr, 2);
  EXPECT_EQ(w.Caption(), QStringLiteral("W (%1,2)").arg(port->ConnectionName));
  EXPECT_EQ(Received().first(), "01,10,02,00,00,01,02,00,02");
  EXPECT_EQ(Received().count("01,03,01,00,00,04"), 0) << "no read went to the old address";
}

INSTANTIATE_TEST_SUITE_P(Lines, PortE2E, testing::Values(PortObjectLine::Serial, PortObjectLine::Tcp),
                         [](const auto &info) { return info.param == PortObjectLine::Serial ? "Serial" : "Tcp"; });

} // namespace
