// An -X window (Kelvro-HZ) beside a classic window on one connection to
// pelora-sim, over TCP and on a pty: the identification reads first, the
// Demand rotation, the demand synchronisation broadcast sent as written
// behind the requests to the meter, the Device Manager's counters and Reset
// Counters, and the General write that moves the meter, answered from the
// old address, held, then polled at the new one, also with a password
// change queued behind it.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "shell/frmDeviceManager.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using KelVroXWindowLine = TSimLine;

// The expected request strings below spell these addresses out in their first byte, 05 and 09, and
// the General write carries 9 in its last word. Changing a constant means changing those strings
// as well.
constexpr uint8_t kClassic = 1;
constexpr uint8_t kKelVroXWindowX = 5;
constexpr uint8_t kMovedTo = 9;

// Puts both windows on one port, so the order in which the simulator receives requests shows how
// the port shares the connection between them.
class KelVroXWindowE2E : public testing::TestWithParam<KelVroXWindowLine>, public TSimulatorRig {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartSimulator(Profiles({{kClassic, "kelvro"}, {kKelVroXWindowX, "kelvro-hz"}}), GetParam()));
    classic = new TFormKelvroForm(nullptr, kmKelvro, PageIndexUIClass());
    classic->DevAddr = kClassic;
    classic->DevMemo = QStringLiteral("Classic");
    x = new TFormKelVroXForm(nullptr, kmKelvroHZ);
    x->DevAddr = kKelVroXWindowX;
    x->DevMemo = QStringLiteral("HZ");
    // The element type is written out because the two pointers have different types, from which no
    // initializer_list type can be deduced. addSubWindow wraps the window in a QMdiSubWindow,
    // which becomes its parent and owner.
    for (TDeviceWindow *window : std::initializer_list<TDeviceWindow *>{classic, x}) {
      area.addSubWindow(qobject_cast<QWidget *>(window->WindowObject()));
      port->AddDevice(window);
      window->SetCaption(window->BuildCaption(window->Caption()));
    }
    // Pass 2 serves both windows in turn.
    host.Multiwindow = true;
  }

  void TearDown() override {
    // Polling ends before a window goes, and a window leaves the port before its sub-window
    // deletes it; otherwise the port could be left with a pointer to a deleted window.
    // subWindowList returns its list by value, so the deletions don't disturb the loop.
    StopPolling();
    for (QMdiSubWindow *sub : area.subWindowList()) {
      if (auto *window = dynamic_cast<TDeviceWindow *>(sub->widget())) port->RemoveDevice(window);
      delete sub;
    }
    Shutdown();
  }

  // The requests the meter at Address received, in order.
  QStringList ReceivedBy(uint8_t Address) const {
    // Two hex digits and the comma match the log's notation: address 5 gives "05,". arg writes hex
    // digits in lower case, hence toUpper.
    const QString prefix = QStringLiteral("%1,").arg(uint(Address), 2, 16, QChar('0')).toUpper();
    QStringList requests;
    for (const QString &request : Received())
      if (request.startsWith(prefix)) requests << request;
    return requests;
  }

  QMdiArea area;
  TFormKelvroForm *classic = nullptr;
  TFormKelVroXForm *x = nullptr;
};

TEST_P(KelVroXWindowE2E, IdentificationFirstThenTheDemandRotationAndTheBroadcastAsWritten) {
  x->PageIndex = KelVroXPage::Demand;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("05,03,41,1E,00,06", 2)) << Received().join(' ').toStdString();
  const QStringList xRequests = ReceivedBy(kKelVroXWindowX);
  ASSERT_GE(xRequests.size(), 6);
  // Two identification reads come first, then the page's three reads, then the first of the three
  // again. The three cover one unbroken register range: 0x411E plus 6 is 0x4124, and that plus
  // 0x6C is 0x4190. Waiting for the second 411E read guarantees that six requests are in the list.
  EXPECT_EQ(xRequests.mid(0, 6), QStringList({"05,03,04,00,00,0A", "05,03,10,00,00,13", "05,03,41,1E,00,06",
                                              "05,03,41,24,00,6C", "05,03,41,90,00,56", "05,03,41,1E,00,06"}));
  EXPECT_FALSE(ReceivedBy(kClassic).isEmpty()) << "the classic window is served on the same connection";

  // The Demand page's reads, its synchronisation and a read behind it.
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,13,00,07"});
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    x->PasswordEntered = true;
    ASSERT_TRUE(x->RunCommand(TKelVroXCommand::DemandSync));
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to synchronize demand calculation of all "
                                              "the devices on the bus?"});
  }
  // The queued reads start with 00, and the window's own address takes its place on the line: this
  // one arrives as 05,03,10,40,00,02. The synchronisation must keep its 00, since that is the
  // broadcast address.
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,40,00,02"});
  ASSERT_TRUE(WaitForReceived("05,03,10,40,00,02")) << Received().join(' ').toStdString();
  const QStringList received = Received();
  const qsizetype settings = received.indexOf("05,03,10,13,00,07");
  const qsizetype sync = received.indexOf("00,10,80,00,00,01,02,FF,00");
  const qsizetype after = received.indexOf("05,03,10,40,00,02");
  // indexOf gives -1 for a missing request. A first index of 0 or more, with the others larger in
  // turn, also proves that the three requests are present.
  EXPECT_TRUE(settings >= 0 && settings < sync && sync < after) << received.join(' ').toStdString();
  EXPECT_EQ(received.filter(QRegularExpression("^00,03,")), QStringList()) << "no read goes out as a broadcast";
  // A Modbus broadcast gets no reply, so the silence after it must not count as an error.
  EXPECT_EQ(x->ErrorCount, 0);
  EXPECT_EQ(x->CommStatus, csNormal);
}

TEST_P(KelVroXWindowE2E, TheDeviceManagerShowsAndResetsTheCounters) {
  x->PageIndex = KelVroXPage::RealTime;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("05,03,40,00,00,42", 3));
  // The counters must stand still, because the manager's row is compared with the window's live
  // SentCount.
  StopPolling();
  TFormDeviceManager manager(nullptr, area);
  manager.show();
  QTreeWidgetItem *row = nullptr;
  for (int i = 0; i < manager.ListViewMeters->topLevelItemCount(); ++i)
    if (manager.ListViewMeters->topLevelItem(i)->text(TFormDeviceManager::colDescription) == "HZ")
      row = manager.ListViewMeters->topLevelItem(i);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(TFormDeviceManager::colSent), QString::number(x->SentCount));
  // Two identification reads and the three page reads waited for above make at least five.
  EXPECT_GE(x->SentCount, 5);
  EXPECT_EQ(row->text(TFormDeviceManager::colErrors), "0");
  EXPECT_EQ(row->text(TFormDeviceManager::colAddress), "5");
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  manager.ButtonReset->click();
  EXPECT_EQ(x->SentCount, 0);
  EXPECT_EQ(classic->SentCount, 0);
  for (int i = 0; i < manager.ListViewMeters->topLevelItemCount(); ++i)
    EXPECT_EQ(manager.ListViewMeters->topLevelItem(i)->text(TFormDeviceManager::colSent), "0");
}

TEST_P(KelVroXWindowE2E, AGeneralWriteMovesTheWindowAfterTheHoldAlsoWithAPasswordChangeBehind) {
  x->PageIndex = KelVroXPage::RealTime;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("05,03,40,00,00,42"));
  // The General write carries the address 9; the password change behind it none.
  const QString generalWrite = "05,10,10,00,00,02,04,00,00,00,09";
  // Both requests are queued together, so the password change is already waiting when the meter
  // takes its new address. It must still go out to address 9. Its value 0x04D2 is 1234, which the
  // register check below expects.
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,10,10,00,00,02,04,00,00,00,09"}
                  << TFamilyRequestText{"00,10,10,00,00,01,02,04,D2"});
  ASSERT_TRUE(WaitForReceived("09,03,40,00,00,42")) << Received().join(' ').toStdString();

  const QList<LoggedRequest> log = sim->bank().requests();
  const QStringList received = Received();
  const qsizetype at = received.indexOf(generalWrite);
  ASSERT_GE(at, 0) << received.join(' ').toStdString();
  // The next logged request may belong to either window, so the gap shows that the classic window
  // is held back too. The 100 ms are tolerance for timing.
  EXPECT_GE(log[at].received.msecsTo(log[at + 1].received), kAddressChangeHoldMs - 100)
      << "the connection is left alone while the meter takes its new address";
  EXPECT_EQ(ReceivedBy(kMovedTo).value(0), "09,10,10,00,00,01,02,04,D2")
      << "the password change goes to the new address";
  EXPECT_EQ(x->DevAddr, kMovedTo);
  EXPECT_EQ(x->Caption(), QStringLiteral("HZ (%1,9)").arg(port->ConnectionName));
  EXPECT_TRUE(sim->bank().hasSlave(kMovedTo));
  EXPECT_FALSE(sim->bank().hasSlave(kKelVroXWindowX));
  EXPECT_EQ(sim->bank().read(kMovedTo, Table::HoldingRegisters, 0x1000, 2), (QList<quint16>{1234, kMovedTo}));
  EXPECT_EQ(x->ErrorCount, 0);
}

TEST_P(KelVroXWindowE2E, TheConnectionServesTheXWindowOnceTheUserActivatesIt) {
  host.Multiwindow = false;
  // Without Multiwindow, pass 2 serves the active window. This keeps host.Active in step with the
  // activated sub-window; sub is null when none is active.
  QObject::connect(&area, &QMdiArea::subWindowActivated, [this](QMdiSubWindow *sub) {
    host.Active = sub ? dynamic_cast<TDeviceWindow *>(sub->widget()) : nullptr;
  });
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  const auto subOf = [](QWidget *window) { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); };
  area.setActiveSubWindow(subOf(classic));
  ASSERT_TRUE(WaitFor([&] { return port->ActiveDevice.get() == classic; }));
  x->PageIndex = KelVroXPage::RealTime;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("05,03,10,00,00,13")) << "the identification reads go out in pass 1";
  // Six requests to the classic window give the port time to poll the HZ window too, if it were
  // going to. The absence checked next would prove little without this wait.
  ASSERT_TRUE(WaitFor([&] { return ReceivedBy(kClassic).size() >= 6; })) << "the active classic window is polled";
  EXPECT_EQ(ReceivedBy(kKelVroXWindowX).filter("05,03,40,00,00,42"), QStringList()) << "pass 2 serves only the active window";
  area.setActiveSubWindow(subOf(x));
  ASSERT_TRUE(WaitFor([&] { return port->ActiveDevice.get() == x; }));
  // A second read shows that the page is polled cyclically, not read once.
  EXPECT_TRUE(WaitForReceived("05,03,40,00,00,42", 2));
}

TEST_P(KelVroXWindowE2E, AnExceptionReplyIsNotRetriedAndASilentReadIsDroppedAtTheFourthFailure) {
  x->PageIndex = KelVroXPage::DigitalIOSettings;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitForReceived("05,03,10,00,00,13"));
  // Exception 0x02 is Modbus's illegal data address. It is an answer from the meter, so it ends
  // the request without a retry and counts neither as an error nor as lost data.
  sim->bank().addFault(Fault::exception(0x02).forSlave(kKelVroXWindowX).forFunction(0x03));
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,05,2D,00,03"} << TFamilyRequestText{"00,03,10,1A,00,03"});
  ASSERT_TRUE(WaitForReceived("05,03,10,1A,00,03")) << Received().join(' ').toStdString();
  EXPECT_EQ(ReceivedBy(kKelVroXWindowX).count("05,03,05,2D,00,03"), 1) << "the exception reply ends the request";
  EXPECT_EQ(x->ErrorCount, 0);
  EXPECT_EQ(x->LostDataCount, 0);

  // Four dropped replies use up the first request's four attempts. The read queued behind it must
  // then be answered, which shows that giving up one request doesn't block the queue.
  sim->bank().addFault(Fault::noReply().forSlave(kKelVroXWindowX).times(4));
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,09,00,16"} << TFamilyRequestText{"00,03,10,13,00,07"});
  ASSERT_TRUE(WaitForReceived("05,03,10,13,00,07")) << Received().join(' ').toStdString();
  const QStringList xRequests = ReceivedBy(kKelVroXWindowX);
  // The page's own read of the block went out when polling started.
  EXPECT_EQ(xRequests.mid(xRequests.indexOf("05,03,10,1A,00,03")).count("05,03,10,09,00,16"), 4)
      << "sent four times, then given up";
  // Four unanswered attempts count in NoResponseCount, but the abandoned request is one loss.
  EXPECT_EQ(x->NoResponseCount, 4);
  EXPECT_EQ(x->LostDataCount, 1);
  EXPECT_TRUE(WaitFor([&] { return x->CommStatus == csNormal; })) << "the next read was answered";
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXWindowE2E, testing::Values(KelVroXWindowLine::Tcp, KelVroXWindowLine::Serial),
                         [](const testing::TestParamInfo<KelVroXWindowLine> &info) {
                           return std::string(info.param == KelVroXWindowLine::Tcp ? "Tcp" : "Pty");
                         });

} // namespace
