// The port object serving test family windows on an in-memory line: the
// order of turns, address routing, the protocol choice per request, the
// window list, traffic texts and the load check.
#include "PortFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

using PortObject = PortFixture;

// StartPolling chooses the first request itself, so three turns leave four texts: three exchanges
// that have ended and one still in flight. The identification reads of A and C go out in window
// order before B's cyclic read gets its first turn.
TEST_F(PortObject, LoggingReadsGoFirstThenTheActiveWindowsCyclicRead) {
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  TTestFamilyForm &c = Attach(3, "C");
  a.IdentifyOnConnect = c.IdentifyOnConnect = true;
  host.Active = &b;
  // Attaching leaves the last window, C, active. This step makes B the active one, whose cyclic
  // read is expected once the identification reads are done.
  port->DeviceActivate();
  ASSERT_TRUE(port->StartPolling());
  Turns(3);
  EXPECT_EQ(texts, (QStringList{"01,03,00,00,00,02", "03,03,00,00,00,02", "02,03,01,00,00,04",
                                "02,03,01,00,00,04"}));
  // MeterReply fills register i with address x 0x100 + i, so A's first register reads 0x0100. That
  // counts as a model mismatch, which the caption marks with a question mark.
  EXPECT_EQ(a.ModelCode, 0x0100) << "identification decoded by its window";
  EXPECT_TRUE(a.ModelMismatch);
  EXPECT_EQ(a.Caption(), "A (COM4,1) ?");
}

TEST_F(PortObject, MultiwindowRefreshServesEveryWindowInTurn) {
  Attach(1, "A");
  Attach(2, "B");
  Attach(3, "C");
  host.Multiwindow = true;
  ASSERT_TRUE(port->StartPolling());
  Turns(3);
  EXPECT_EQ(texts, (QStringList{"01,03,01,00,00,04", "02,03,01,00,00,04", "03,03,01,00,00,04",
                                "01,03,01,00,00,04"}));
  // Three turns end one exchange per window; the fourth text is A's second read, still unanswered.
  // Register 0 holds address x 0x100, so window 2 must show 0x0200, and a reply decoded by the
  // wrong window would show up here.
  for (const auto &w : windows) EXPECT_EQ(w->Readings[0], w->DevAddr << 8) << "values from the window's own address";
}

TEST_F(PortObject, NullQueryWhenTheActiveWindowHasNothing) {
  Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  b.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  ASSERT_TRUE(port->StartPolling());
  Turns(2);
  // An empty turn sends no frame but still ends in an evaluation, so Evaluate returns and two
  // turns add two texts to the one from the start.
  EXPECT_EQ(texts, (QStringList{NullQuery(), NullQuery(), NullQuery()}));
  EXPECT_TRUE(comm->Written.isEmpty());
  EXPECT_EQ(windows[0]->SentCount, 0) << "A is never asked for a cyclic read";
}

TEST_F(PortObject, SerialRequestChoosesItsFunctionSet) {
  TTestFamilyForm &a = Attach(1);
  QueueRequests(a, QStringList() << "01,B0,00,04,00,01,02,00,01");
  ASSERT_TRUE(port->StartPolling());
  // The function set is switched while the request is being chosen, so it can be checked right
  // after the start, before the meter has answered. The ordinary read that follows must switch it
  // back.
  EXPECT_EQ(port->ModbusRtu.ProtocolVersion(), TProtocolVersion::pvOldFormat);
  // The meter here does not answer B0 as the old set wants: it may be retried.
  for (int i = 0; i < 5 && !texts.last().startsWith("01,03"); ++i) Turn();
  EXPECT_EQ(texts.last(), "01,03,01,00,00,04");
  EXPECT_EQ(port->ModbusRtu.ProtocolVersion(), TProtocolVersion::pvGB19582_2008);
}

TEST_F(PortObject, RepliesAreRoutedByAddress) {
  TTestFamilyForm &vq = Attach(2, "VQ");
  TTestFamilyForm &other = Attach(1, "Other");
  vq.AnswersFrom254 = true;
  for (TTestFamilyForm *w : {&vq, &other}) {
    // The settings page has no cyclic read, so the first two texts can come only from the two
    // queued requests.
    w->UI()->ShowPage(TTestFamilyUI::kSettingsPage);
    QueueRequests(*w, QStringList() << "FE,03,01,00,00,04");
  }
  host.Multiwindow = true;
  ASSERT_TRUE(port->StartPolling());
  Turns(2);
  EXPECT_EQ(texts.mid(0, 2), (QStringList{"FE,03,01,00,00,04", "FE,03,01,00,00,04"}));
  // MeterReply builds values from the address in the request, here FE, so the registers read
  // 0xFE00 to 0xFE03. VQ takes them because it accepts answers from 254. Other is at address 1 and
  // does not, so it decodes nothing although its exchange counts as answered.
  EXPECT_EQ(vq.Readings, (std::array<uint16_t, 4>{0xFE00, 0xFE01, 0xFE02, 0xFE03}));
  EXPECT_EQ(other.ReadingsDecoded, 0);
  EXPECT_TRUE(other.UI()->Shown.isEmpty());
  EXPECT_EQ(other.CommStatus, csNormal) << "the exchange itself was answered";
}

// A read refused with an exception reply is an answered exchange: not
// retried, not counted, nothing shown (a refused write: RefusedWriteReportTest).
TEST_F(PortObject, AnExceptionReplyToAReadIsAnsweredAndShowsNothing) {
  ScriptedDialogs dialogs;
  TTestFamilyForm &a = Attach(1);
  // The reply becomes 01 83 02 and its checksum: the read function 03 with the high bit set, then
  // the exception code.
  exceptionCode = 2;
  ASSERT_TRUE(port->StartPolling());
  Turn();
  // A refusal message is shown from the event loop, not inside the reply, so without this step an
  // empty dialog list would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_TRUE(a.UI()->Shown.isEmpty());
  EXPECT_EQ(a.CommStatus, csNormal);
  EXPECT_EQ(a.ErrorCount, 0);
  EXPECT_TRUE(QueuedRequests(a).isEmpty()) << "not retried";
}

TEST_F(PortObject, AddressChecks) {
  TTestFamilyForm &first = Attach(1);
  TTestFamilyForm &second = Attach(1);
  Attach(5);
  EXPECT_FALSE(port->AddressesUnique());
  // The second argument is the window left out of the search. First is ignored here but the second
  // window also holds 1; the window at 5 is the one left out in the next check; null leaves out no
  // window.
  EXPECT_FALSE(port->AddressFree(1, &first)) << "the second window holds 1";
  EXPECT_TRUE(port->AddressFree(5, windows[2].get()));
  EXPECT_TRUE(port->AddressFree(7, nullptr));
  second.DevAddr = 2;
  EXPECT_TRUE(port->AddressesUnique());
}

TEST_F(PortObject, DetachingTheActiveWindowActivatesTheOneInItsPlace) {
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  TTestFamilyForm &c = Attach(3, "C");
  EXPECT_EQ(port->ActiveDevice.get(), &c) << "the window attached last";
  EXPECT_EQ(b.Caption(), "B (COM4,2)");
  port->ActiveDevice = &b;
  port->RemoveDevice(&b);
  // Removing B from A, B, C puts C in B's place, so C becomes active. Removing C then leaves
  // nothing in that place, and the last remaining window, A, is taken instead.
  EXPECT_EQ(port->ActiveDevice.get(), &c);
  EXPECT_EQ(b.Caption(), "B (2)");
  EXPECT_EQ(b.Port, nullptr);
  port->RemoveDevice(&c);
  EXPECT_EQ(port->ActiveDevice.get(), &a) << "the last one moved up";
  port->RemoveDevice(&a);
  EXPECT_FALSE(port->ActiveDevice);
  EXPECT_FALSE(port->IsReady());
}

TEST_F(PortObject, AttachingElsewhereDetachesFirst) {
  TTestFamilyForm &a = Attach(1, "A");
  TFormPModbus other;
  other.ConnectionName = "LAN";
  other.AddDevice(&a);
  EXPECT_TRUE(port->Devices.isEmpty());
  EXPECT_EQ(a.Port, &other);
  EXPECT_EQ(a.Caption(), "A (LAN,1)");
  // The fixture owns the window, which outlives this local port, so it is detached before the port
  // is destroyed.
  other.RemoveDevice(&a);
}

TEST_F(PortObject, RenamingTheConnectionRefreshesCaptions) {
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  host.Multiwindow = true;
  ASSERT_TRUE(port->StartPolling());
  port->ConnectionName = "Feeder";
  port->RefreshCaptions();
  // A's request is in flight when the name changes. Two turns then serve both windows, which shows
  // that serving a window does not bring the old name back into its caption.
  Turns(2);
  EXPECT_EQ(a.Caption(), "A (Feeder,1)") << "the window served at the rename keeps the new name";
  EXPECT_EQ(b.Caption(), "B (Feeder,2)");
}

TEST_F(PortObject, ActivatingAnMdiChildMakesItTheActiveDevice) {
  QMdiArea area;
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  // addSubWindow makes the window a child of the subwindow, which would delete it along with the
  // area. The fixture holds it in a unique_ptr as well, so the parent has to be cleared again
  // before the area goes.
  QMdiSubWindow *subA = area.addSubWindow(&a);
  QMdiSubWindow *subB = area.addSubWindow(&b);
  QObject::connect(&area, &QMdiArea::subWindowActivated, [&](QMdiSubWindow *sub) {
    host.Active = sub ? dynamic_cast<TDeviceWindow *>(sub->widget()) : nullptr;
  });
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  area.setActiveSubWindow(subA);
  // Window activation arrives through the event loop, so the test waits up to 5 seconds for the
  // port to follow instead of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return port->ActiveDevice.get() == &a; }, 5000));
  area.setActiveSubWindow(subB);
  EXPECT_TRUE(QTest::qWaitFor([&] { return port->ActiveDevice.get() == &b; }, 5000));
  port->RemoveAllDevices();
  // The windows belong to the fixture, not to the area.
  for (TTestFamilyForm *w : {&a, &b}) w->setParent(nullptr);
}

TEST_F(PortObject, TrafficPanelsShowTheActiveDevicesFrames) {
  TTestFamilyForm &a = Attach(1, "A");
  host.Active = &a;
  a.WriteGeneral(1);
  ASSERT_TRUE(port->StartPolling());
  // The write is 11 bytes with its checksum, and the panel shows the first 8 followed by dots. The
  // read sent next is exactly 8 bytes and is shown whole.
  EXPECT_EQ(host.Panels[TPortHost::TxdPanel], "TXD:  01 10 02 00 00 01 02 00 ...");
  EXPECT_EQ(host.Panels[TPortHost::RxdPanel], "RXD:  ");
  Turn();
  EXPECT_EQ(host.Panels[TPortHost::TxdPanel], "TXD:  01 03 01 00 00 04 45 F5 ") << "8 bytes fit";
  // The 13-byte reply arrives as 2, 9 and 2 bytes. After the second chunk 11 bytes are in, one
  // more than the ten shown, so the text is cut there and the third chunk no longer changes it.
  const QByteArray reply = RtuFrame(QByteArray::fromHex("0103080001000200030004"));
  comm->Deliver(reply.left(2));
  comm->Deliver(reply.mid(2, 9));
  comm->Deliver(reply.mid(11));
  EXPECT_EQ(host.Panels[TPortHost::RxdPanel], "RXD:  01 03 08 00 01 00 02 00 03 00 ...")
      << "chunks accumulate until the first cut";
  a.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  // The reply was delivered by hand above, so the frame is marked as answered; otherwise Evaluate
  // would deliver a second reply to it.
  answered = int(comm->Written.size());
  Turn();
  EXPECT_EQ(texts.last(), NullQuery());
  EXPECT_EQ(host.Panels[TPortHost::TxdPanel], "") << "the null query clears the panels";

  // This window is not attached to the port. While it is the host's active window the panels
  // belong to another connection, so the real read chosen in the next turn must leave them alone.
  TTestFamilyForm other(9);
  host.Active = &other;
  host.Panels[TPortHost::TxdPanel] = "another connection";
  a.UI()->ShowPage(TTestFamilyUI::kReadingsPage);
  Turn();
  EXPECT_EQ(host.Panels[TPortHost::TxdPanel], "another connection");
}

struct LoadWindow {
  bool logging;
  int requests;
  int intervalSeconds;
};

struct LoadCase {
  const char *name;
  bool network;
  int queryInterval;
  std::vector<LoadWindow> windows;
  int costMs;
  bool feasible;
};

TEST_F(PortObject, LoadCheckComparesLoggingWorkWithTheShortestInterval) {
  // The serial costs are the query interval plus 100 ms. Two windows with 6 and 4 reads need 10 x
  // 600 = 6000 ms, which fits a shortest interval of 10 s but not one of 5 s. At 1100 ms a read, 9
  // reads take 9900 ms and fit 10 s, while 10 take 11000 ms and do not.
  const LoadCase cases[] = {
      {"serial, fits", false, 500, {{true, 6, 10}, {true, 4, 15}}, 600, true},
      {"serial, 5 s too short", false, 500, {{true, 6, 10}, {true, 4, 5}}, 600, false},
      {"network floor", true, 500, {{true, 6, 10}}, 850, true},
      {"slow polling", false, 1000, {{true, 9, 10}}, 1100, true},
      {"slow polling, one more", false, 1000, {{true, 10, 10}}, 1100, false},
      {"windows not logging do not count", false, 500, {{false, 100, 2}, {true, 3, 2}}, 600, true},
      {"no logging window", false, 500, {{false, 100, 2}}, 600, true},
  };
  for (const LoadCase &c : cases) {
    // The port keeps pointers to the windows, so they are detached before clear() destroys them.
    port->RemoveAllDevices();
    windows.clear();
    port->IsNetwork = c.network;
    port->Master().QueryInterval = c.queryInterval;
    for (const LoadWindow &lw : c.windows) {
      TTestFamilyForm &w = Attach(uint8_t(windows.size() + 1));
      w.MonEnabled = lw.logging;
      w.LoggingReads = lw.requests;
      w.MonUnitIsSec = true;
      w.MonIntervalMin = lw.intervalSeconds;
    }
    EXPECT_EQ(port->PollCostMs(), c.costMs) << c.name;
    EXPECT_EQ(port->PollLoadFeasible(), c.feasible) << c.name;
  }
}

// Logging runs at intervals of at least 2 s, so a window whose user chose
// one second would be logged every two: the check refuses it whatever its
// load, rather than accept a set-up that logs at another interval.
TEST_F(PortObject, LoadCheckRefusesAWindowThatWouldBeLoggedAtAnotherInterval) {
  const struct {
    const char *name;
    int interval;
    bool seconds;
    bool logging;
    bool feasible;
  } cases[] = {
      {"one second", 1, true, true, false},
      {"two seconds", 2, true, true, true},
      {"one minute", 1, false, true, true},
      {"one second, not logging", 1, true, false, true},
  };
  for (const auto &c : cases) {
    port->RemoveAllDevices();
    windows.clear();
    // One read on a network line costs 850 ms here, as in the test above, so even a one-second
    // interval would have room for it. The refusal of the first case therefore comes from the
    // interval and not from the load.
    port->IsNetwork = true;
    port->Master().QueryInterval = 500;
    TTestFamilyForm &w = Attach(1);
    w.MonEnabled = c.logging;
    w.LoggingReads = 1;
    w.MonUnitIsSec = c.seconds;
    w.MonIntervalMin = c.interval;
    EXPECT_EQ(port->PollLoadFeasible(), c.feasible) << c.name;
  }
}

TEST_F(PortObject, ReadinessAndPollingTests) {
  EXPECT_FALSE(port->IsReady()) << "no window";
  EXPECT_FALSE(port->StartPolling());
  TTestFamilyForm &a = Attach(1);
  EXPECT_TRUE(port->IsReady());
  EXPECT_FALSE(port->IsLogging());
  ASSERT_TRUE(port->StartPolling());
  EXPECT_FALSE(port->StartPolling()) << "already started";
  EXPECT_TRUE(port->IsActive());
  EXPECT_FALSE(port->IsLogging());
  a.MonEnabled = true;
  EXPECT_TRUE(port->IsLogging());
  EXPECT_EQ(a.UI()->PageControlUpdates, 1);
  ASSERT_TRUE(port->StopPolling());
  // Stopping has two stages: IsPolling turns false as soon as the stop is asked for, while Started
  // stays true until the exchange in flight has ended, which RunToStop brings about by stepping
  // the clock.
  EXPECT_FALSE(port->IsPolling()) << "from the moment stopping is asked";
  EXPECT_TRUE(port->Started);
  EXPECT_EQ(a.UI()->PageControlUpdates, 2);
  RunToStop();
  EXPECT_FALSE(port->Started);
  EXPECT_FALSE(port->StopPolling());
}

} // namespace
