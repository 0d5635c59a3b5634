// Stopping, detaching and holding on a port object: what an empty turn must
// leave alone, that no request outlives a stop, that a detached window gets
// nothing more, and that the hold after an address change defers the next
// exchange instead of blocking the thread.
#include "PortFixture.h"
#include "support/RequestQueueAccess.h"

#include <QElapsedTimer>

namespace {

using PortStop = PortFixture;

// This read differs from the window's own cyclic read, 01,03,01,00,00,04, so finding it among the
// texts means the queued request was sent.
const QString kMarker = QStringLiteral("01,03,0A,0A,00,01");

TEST_F(PortStop, AnEmptyTurnLeavesStatusAndRetryCountAlone) {
  TTestFamilyForm &a = Attach(1);
  a.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  QueueRequests(a, QStringList() << kMarker);
  silent << 1;
  ASSERT_TRUE(port->StartPolling());
  // A silent meter gets the read four times, the first attempt and three retries. The fifth text
  // is therefore the null query, and the failure status stands from then on.
  Turns(4);
  ASSERT_EQ(texts.mid(0, 4), QStringList(4, kMarker));
  EXPECT_EQ(texts.last(), NullQuery());
  EXPECT_EQ(a.CommStatus, csFailure) << "the read was given up";
  Turns(2);
  EXPECT_EQ(a.CommStatus, csFailure) << "a dead meter must not turn Normal in empty turns";

  // The count is set by hand to a value an empty turn could disturb, either by clearing it as
  // after a success or by raising it as after a failure.
  a.RetryCount = 2;
  Turn();
  EXPECT_EQ(a.RetryCount, 2);
  EXPECT_EQ(a.CommStatus, csFailure);
}

TEST_F(PortStop, RequestInFlightAtTheStopIsNotSentAtTheNextStart) {
  TTestFamilyForm &a = Attach(1);
  QueueRequests(a, QStringList() << kMarker);
  silent << 1;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts, QStringList{kMarker});
  // The stop comes during the first attempt, when a silent meter would normally still get three
  // more. None of them may stay queued, or the old request would go out at the next start.
  ASSERT_TRUE(port->StopPolling());
  RunToStop();
  EXPECT_FALSE(port->Started);
  EXPECT_TRUE(QueuedRequests(a).isEmpty()) << "the failed request must not wait for the next start";
  EXPECT_TRUE(LoggingQueue(a).isEmpty());
  EXPECT_EQ(a.CommStatus, csUnknown);

  silent.clear();
  texts.clear();
  ASSERT_TRUE(port->StartPolling());
  Turns(2);
  EXPECT_FALSE(texts.contains(kMarker));
}

TEST_F(PortStop, NoQueryStartsAfterTheStop) {
  Attach(1);
  ASSERT_TRUE(port->StartPolling());
  // Evaluate ends the exchange without going on to the next request, so the stop falls into the
  // pause between two queries.
  Evaluate();
  ASSERT_EQ(evaluations, 1);
  // The engine's pause before the next query is running now.
  const qsizetype written = comm->Written.size();
  const qsizetype asked = texts.size();
  ASSERT_TRUE(port->StopPolling());
  RunToStop();
  EXPECT_EQ(comm->Written.size(), written) << "nothing was sent after the stop";
  // The master may still ask for a request while stopping, but what it gets must be the null
  // query, which puts nothing on the line.
  for (qsizetype i = asked; i < texts.size(); ++i) EXPECT_EQ(texts[i], NullQuery());
  EXPECT_FALSE(port->Started);
}

TEST_F(PortStop, DetachedWindowGetsNoReplyAndKeepsItsCaption) {
  TTestFamilyForm &a = Attach(1, "A");
  TTestFamilyForm &b = Attach(2, "B");
  host.Multiwindow = true;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), "01,03,01,00,00,04");
  // A's request is in flight here. The meter still answers it in the next turn, but the port no
  // longer has a current window to hand the reply to.
  port->RemoveDevice(&a);
  EXPECT_FALSE(port->CurrentDevice);
  Turn();
  EXPECT_EQ(a.ReadingsDecoded, 0) << "the reply reached no window";
  EXPECT_EQ(a.SentCount, 1);
  EXPECT_TRUE(port->Started) << "the other window keeps polling";
  EXPECT_EQ(texts.last(), "02,03,01,00,00,04");
  Turn();
  EXPECT_EQ(a.Caption(), "A (1)");
  EXPECT_EQ(b.ReadingsDecoded, 1);
}

TEST_F(PortStop, RemovingTheLastWindowEndsPolling) {
  TTestFamilyForm &a = Attach(1);
  ASSERT_TRUE(port->StartPolling());
  port->RemoveDevice(&a);
  RunToStop();
  EXPECT_FALSE(port->Started);
  EXPECT_FALSE(port->ModbusRtu.Polling());
}

TEST_F(PortStop, AddressChangeHoldsTheNextExchangeWithoutBlocking) {
  TTestFamilyForm &a = Attach(1, "A");
  a.WriteGeneral(2);
  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), "01,10,02,00,00,01,02,00,02");
  // The hold runs on the virtual clock, so real time is measured separately: a sleeping thread
  // would take the full hold time here, and half of it is the limit.
  QElapsedTimer wall;
  wall.start();
  Evaluate();
  EXPECT_LT(wall.elapsed(), TTestFamilyForm::kAddressChangeHoldMs / 2) << "the thread was not put to sleep";
  EXPECT_EQ(a.DevAddr, 2);
  const qint64 acknowledged = evaluatedAt;
  NextQuery();
  // The next request is chosen one hold plus one frame gap of 2 ms after the acknowledgement. The
  // turn after it waits for the frame gap alone.
  EXPECT_EQ(queriedAt - acknowledged, TTestFamilyForm::kAddressChangeHoldMs + kFrameGapMs);
  EXPECT_EQ(texts.last(), "02,03,01,00,00,04") << "the next request goes to the new address";
  EXPECT_EQ(a.Caption(), "A (COM4,2)");
  Turn();
  EXPECT_EQ(queriedAt - evaluatedAt, kFrameGapMs) << "the hold applies once";
}

TEST_F(PortStop, StopResetsStatusAndLastLogLoss) {
  TTestFamilyForm &a = Attach(1);
  ASSERT_TRUE(port->StartPolling());
  Turn();
  EXPECT_EQ(a.CommStatus, csNormal);
  a.LostAtLastLog = 3;
  QueueRequests(a, QStringList() << kMarker);
  ASSERT_TRUE(port->StopPolling());
  // The queue is emptied as soon as the stop is asked for; status, loss count and caption are
  // checked after the exchange in flight has ended.
  EXPECT_TRUE(QueuedRequests(a).isEmpty());
  RunToStop();
  EXPECT_EQ(a.CommStatus, csUnknown);
  EXPECT_EQ(a.LostAtLastLog, 0);
  EXPECT_EQ(a.Caption(), "Meter (COM4,1)");
}

} // namespace
