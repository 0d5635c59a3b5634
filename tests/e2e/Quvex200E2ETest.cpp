// The Quvex family against pelora-sim's quvex-220 and quvex-240 profiles
// through a real port object, over TCP and a serial pty: the identity check,
// the decoded settings, the readings rotation, a logging cycle with a NaN
// reading, the general write that moves the meter to a new address after
// the hold, and a refused write that is not retried.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Quvex200Line = TSimLine;

class Quvex200E2E : public TSimulatorFixture<TFormQuvex200Form>, public testing::WithParamInterface<Quvex200Line> {
protected:
  // Meters: 1 Quvex 220, 2 Quvex 240, 3 Quvex 220, 4 Quvex 240.
  void Start() {
    ASSERT_TRUE(StartSimulator(
        Profiles({{1, "quvex-220"}, {2, "quvex-240"}, {3, "quvex-220"}, {4, "quvex-240"}}), GetParam()));
  }
  TFormQuvex200Form &Attach(int model, uint8_t address, const QString &memo) {
    return TSimulatorFixture::Attach(address, memo, nullptr, FamilyTypeRow<TFormQuvex200Form>(model), PageIndexUIClass());
  }
  static void OpenPage(TFormQuvex200Form &window, int page) {
    PageIndexUI(window)->ShowPage(page);
    window.QueuePageReads();
  }
  // Two upper-case hex digits, as the request log writes them: 12 gives "0C".
  static QString Hex(uint8_t address) { return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper(); }
};

TEST_P(Quvex200E2E, IdentityMismatchIsReportedOnceAndSettingsMatchTheProfile) {
  Start();
  ScriptedDialogs dialogs;
  TFormQuvex200Form &q220 = Attach(kmQuvex220, 1, "Q220");
  TFormQuvex200Form &q240 = Attach(kmQuvex240, 2, "Q240");
  // The last two windows are opened as the other model than their meter's profile, so two reports
  // are due, one for each.
  TFormQuvex200Form &q240On220 = Attach(kmQuvex240, 3, "240 on 220");
  TFormQuvex200Form &q220On240 = Attach(kmQuvex220, 4, "220 on 240");
  port->ActiveDevice = &q240;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return dialogs.Shown.size() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return !q220On240.General.Address.isEmpty() && !q240.General.Address.isEmpty(); }));
  // A second identity read of the mismatching windows shows nothing more.
  for (TFormQuvex200Form *window : {&q240On220, &q220On240}) {
    OpenPage(*window, Quvex200Page::DeviceInformation);
    port->ActiveDevice = window;
    // The port puts the window's own address in place of the 01. The wait ends once the identity
    // read has been handled, so the messages are compared after each mismatch was seen again.
    ASSERT_TRUE(WaitForQueueHandled(*window, "01,03,F0,00,00,09"));
  }
  const QString connection = port->ConnectionName;
  QStringList messages = dialogs.Messages();
  // Either mismatch may be reported first, so the texts are sorted before they are compared; GA01
  // then comes ahead of HF01.
  messages.sort();
  EXPECT_EQ(messages, (QStringList{"Error: Unknown device type 'GA01' - 240 on 220 (" + connection + ",3)",
                                   "Error: Unknown device type 'HF01' - 220 on 240 (" + connection + ",4)"}));
  EXPECT_FALSE(q220.ModelMismatch);
  EXPECT_FALSE(q240.ModelMismatch);
  EXPECT_TRUE(q240On220.ModelMismatch);
  EXPECT_EQ(q220On240.Caption(), "220 on 240 (" + connection + ",4) ?");
  // The nine registers of the identity read hold 18 characters, two in each: HF01, V1.0, V2.3 and
  // 231115.
  EXPECT_EQ(Quvex200IdentityText(q240.Block(TQuvex200Block::Identity)), "HF01V1.0V2.3231115");

  // The connect reads filled each mirror from its meter's general block.
  EXPECT_EQ(q220.General.Address, "1");
  EXPECT_EQ(q220.General.Umax, "75 mV");
  EXPECT_EQ(q220.General.AlarmSetpoint, "260.0");
  EXPECT_EQ(q220.General.HighLimit, "300.0");
  EXPECT_EQ(q220.General.BacklightTime, "30");
  EXPECT_EQ(q220.DevicePassword, "0000");
  EXPECT_EQ(q240.General.Address, "2");
  EXPECT_EQ(q240.AOTypeCode, 1);
  EXPECT_EQ(q240.General.IMaxInput, "200");
  EXPECT_EQ(q240.General.AO2Channel, 1);
  EXPECT_EQ(q240.General.AO2LowLimit, "50");
  EXPECT_EQ(q240.General.RO1AlarmSetpoint, "550.0");
  EXPECT_EQ(q240.General.RO2AlarmSetpoint, "180.0") << "relay 2 alarms on the current";
  EXPECT_EQ(q240.General.BacklightTime, "3");
  EXPECT_EQ(q240.ErrorCount, 0);
}

TEST_P(Quvex200E2E, ReadingsRotateAndALoggingCycleKeepsANaNAsNaN) {
  Start();
  for (const int model : {kmQuvex220, kmQuvex240}) {
    const uint8_t address = model == kmQuvex240 ? 2 : 1;
    const QString a = Hex(address);
    TFormQuvex200Form &w = Attach(model, address, "W");
    // A NaN current, as a meter may report at no load.
    sim->bank().write(address, Table::HoldingRegisters, 0x0202, {0x7FC0, 0});
    OpenPage(w, Quvex200Page::RealTime);
    port->ActiveDevice = &w;
    if (!port->IsPolling()) {
      ASSERT_TRUE(port->StartPolling());
    }
    // One turn of the page's four reads, ending with the energy read. They differ by model: the
    // 240 has two inputs and four 32-bit counters (8 registers at 0x0300), the 220 four inputs and
    // one counter (2 registers at 0x0115).
    const QStringList turn{a + (model == kmQuvex240 ? ",03,02,00,00,0A" : ",03,02,00,00,08"), a + ",01,00,00,00,02",
                           a + (model == kmQuvex240 ? ",02,00,00,00,02" : ",02,00,00,00,04"),
                           a + (model == kmQuvex240 ? ",03,03,00,00,08" : ",03,01,15,00,02")};
    // Two arrivals of the last read enclose the three others of a turn, which makes the five
    // entries required below.
    ASSERT_TRUE(WaitForReceived(turn.last(), 2));
    // The page's reads come in turn, whatever else the window reads between them.
    QStringList received = Received();
    received.removeIf([&](const QString &r) { return !turn.contains(r); });
    ASSERT_GE(received.size(), 5);
    // The order is checked as a ring, index 3 being followed by 0, so the log may start at any
    // read of the turn.
    for (qsizetype i = 1; i < received.size(); ++i)
      EXPECT_EQ(turn.indexOf(received[i]), (turn.indexOf(received[i - 1]) + 1) % 4) << i;

    w.LogItems.fill(false);
    w.LogItems[liRealTime] = w.LogItems[liEnergy] = true;
    ASSERT_TRUE(w.StartLoggingCycle());
    ASSERT_TRUE(WaitFor([&] { return w.CategoryReceived[lcRealTime] && w.CategoryReceived[lcEnergy]; }));
    EXPECT_DOUBLE_EQ(w.LogValues[lcRealTime][0], 220.5);
    EXPECT_TRUE(std::isnan(w.LogValues[lcRealTime][1]));
    EXPECT_DOUBLE_EQ(w.LogValues[lcEnergy][0], 12345.67);
    // The 220 has one counter, so its second energy value stays 0.
    EXPECT_DOUBLE_EQ(w.LogValues[lcEnergy][1], model == kmQuvex240 ? 23.45 : 0.0);
    port->ActiveDevice = nullptr;
  }
}

TEST_P(Quvex200E2E, GeneralWriteMovesTheWindowToTheNewAddressAfterTheHold) {
  Start();
  for (const int model : {kmQuvex220, kmQuvex240}) {
    const uint8_t address = model == kmQuvex240 ? 2 : 1;
    // 11 and 12 are not among the simulated addresses 1 to 4, so hasSlave(moved) below holds only
    // if the meter itself took the new address.
    const uint8_t moved = model == kmQuvex240 ? 12 : 11;
    TFormQuvex200Form &w = Attach(model, address, "W");
    port->ActiveDevice = &w;
    if (!port->IsPolling()) {
      ASSERT_TRUE(port->StartPolling());
    }
    // The General page reads the 220's sensor pair when it opens.
    OpenPage(w, Quvex200Page::General);
    // The write is built from the General mirror, so the mirror must be loaded before its address
    // is changed. The 220 needs the second wait as well, because its sensor pair arrives by a
    // separate read.
    ASSERT_TRUE(WaitFor([&] { return w.General.Address == QString::number(address); }));
    ASSERT_TRUE(WaitFor([&] { return model == kmQuvex240 || w.General.VSensorInput == "500"; }));
    w.General.Address = QString::number(moved);
    ASSERT_TRUE(w.WriteSection(GatePassed(), TQuvex200Section::General));
    // Taken right after WriteSection, while the requests are still queued. Below, mid(2) strips
    // the two address digits, which lets the same text be looked for under the old address and the
    // new.
    const QStringList expected = QueuedRequests(w);
    ASSERT_TRUE(WaitForReceived(Hex(moved) + expected.last().mid(2)));

    const QList<LoggedRequest> log = sim->bank().requests();
    const QStringList received = Received();
    const qsizetype at = received.indexOf(Hex(address) + expected.first().mid(2));
    ASSERT_GE(at, 0) << received.join(' ').toStdString();
    EXPECT_EQ(received.value(at + 1), Hex(moved) + expected[1].mid(2)) << "the rest goes to the new address";
    // Both times are arrival stamps from the simulator, not from the port that keeps the hold, so
    // the gap may fall up to 100 ms short of it.
    EXPECT_GE(log[at].received.msecsTo(log[at + 1].received), TFormDeviceLogic::kAddressChangeHoldMs - 100);
    // Starts at 1 because the first request goes to the old address. Matching consecutive
    // positions also shows that nothing else was sent in between.
    for (qsizetype i = 1; i < expected.size(); ++i)
      EXPECT_EQ(received.value(at + i), Hex(moved) + expected[i].mid(2)) << i;
    EXPECT_EQ(w.DevAddr, moved);
    EXPECT_TRUE(sim->bank().hasSlave(moved));
    EXPECT_EQ(w.ErrorCount, 0);
    port->ActiveDevice = nullptr;
  }
}

TEST_P(Quvex200E2E, RefusedWriteIsNotRetried) {
  Start();
  TFormQuvex200Form &w = Attach(kmQuvex240, 2, "W");
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.General.Address == "2"; }));
  sim->bank().addFault(Fault::exception(4).forSlave(2).forFunction(0x10));
  ScriptedDialogs dialogs;
  dialogs.AnswerText("1.00");
  // Over TCP the user entered the meter's password before.
  w.PasswordEntered = true;
  ASSERT_TRUE(w.AskPresetEnergy(0, QString()));
  // The identity read comes behind the write and marks its end: a repeated write would be in the
  // log by the time this read is handled.
  ASSERT_TRUE(WaitForQueueHandled(w, "01,03,F0,00,00,09"));
  // The preset travels in hundredths as a 32-bit value, so 1.00 becomes 100, or 0x00000064.
  EXPECT_EQ(Received().count("02,10,03,00,00,02,04,00,00,00,64"), 1);
  // 0x0012D687 is 1234567, the 12345.67 the meter started with.
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x0300, 2), (QList<quint16>{0x0012, 0xD687}))
      << "the meter kept its counter";
  ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().isEmpty(); })) << "shown after the reply";
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Confirm: Parameters are over limit. Writing failed.\nThe device refused the energy preset "
                        "written to register 0x0300 (exception 04: server device failure). The device kept its values."})
      << "reported once, naming the preset";
}

INSTANTIATE_TEST_SUITE_P(Lines, Quvex200E2E, testing::Values(Quvex200Line::Serial, Quvex200Line::Tcp),
                         [](const auto &info) { return info.param == Quvex200Line::Serial ? "Serial" : "Tcp"; });

} // namespace
