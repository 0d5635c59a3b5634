// The device window base on its own: hand-out of requests, the retry rule
// through a window's queues, the logging cycle and its record message, reply
// forwarding and the UI frame's life while minimised.
#include "framework/DeviceWindowHooks.h"
#include "support/RequestQueueAccess.h"
#include "support/TestFamily.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One exchange as the port object runs it: the window hands out a one-shot
// or cyclic request, the exchange fails or succeeds, then the retry rule.
QString Exchange(TTestFamilyForm &window, bool fail) {
  QString request;
  // The text is an output argument: the window writes its next request into it, with its own
  // address already in the first byte.
  window.NextRequest(request);
  // This must come before AfterResponse, which takes the exchange as answered when no error was
  // reported. True also counts a missing reply: the tests below see NoResponseCount follow
  // ErrorCount with true and stay 0 with false.
  if (fail) window.OnResponseError(true);
  window.AfterResponse();
  return request;
}

TEST(DeviceLogic, HandsOutOneShotRequestsBeforeTheCyclicRead) {
  TTestFamilyForm window(17);
  QueueRequests(window, QStringList() << QStringLiteral("01,03,00,00,00,02") << QStringLiteral("FE,03,00,00,00,02"));
  QString request;
  window.NextRequest(request);
  // Address 17 is 11 hex, so the queued 01 becomes 11. The second text keeps its FE, which is no
  // unicast address.
  EXPECT_EQ(request, "11,03,00,00,00,02");
  EXPECT_EQ(window.RequestKind, rkOneShot);
  // Clearing the text shows that the next hand-out wrote it, since a call that left it alone would
  // otherwise seem to repeat the last request.
  request.clear();
  window.NextRequest(request);
  EXPECT_EQ(request, "FE,03,00,00,00,02");
  request.clear();
  window.NextRequest(request);
  // With both queued texts gone, the turn falls to the cyclic read of the page shown.
  EXPECT_EQ(request, "11,03,01,00,00,04");
  EXPECT_EQ(window.RequestKind, rkCyclic);
  EXPECT_EQ(LastRequest(window), "11,03,01,00,00,04");
  EXPECT_EQ(window.SentCount, 3);
}

TEST(DeviceLogic, EmptyCyclicReadStillCountsAsSent) {
  TTestFamilyForm window(1);
  // The test family has no cyclic read for this page, so the hand-out leaves the text empty. The
  // turn still counts, and the empty text replaces the last request.
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  QString request;
  window.NextRequest(request);
  EXPECT_TRUE(request.isEmpty());
  EXPECT_EQ(window.SentCount, 1);
  EXPECT_EQ(LastRequest(window), "");
}

TEST(DeviceLogic, PageChangeRestartsTheRotation) {
  TTestFamilyForm window(1);
  QString request;
  window.NextRequest(request);
  // The position is moved by hand, as if the family had already sent some reads of this page's
  // rotation.
  window.PollStep = 3;
  window.NextRequest(request);
  EXPECT_EQ(window.PollStep, 3) << "same page: the family's position stays";
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  // The hand-out compares the page with LastPageIndex. A difference sets PollStep back to 0 and
  // stores the new page.
  window.NextRequest(request);
  EXPECT_EQ(window.PollStep, 0);
  EXPECT_EQ(window.LastPageIndex, TTestFamilyUI::kSettingsPage);
  // Without a frame the page reads as -1. That differs from the settings page stored before, so it
  // counts as one more page change and clears PollStep again.
  window.FreeUIFrame();
  window.PollStep = 2;
  window.NextRequest(request);
  EXPECT_EQ(window.LastPageIndex, -1) << "a minimised window has no page";
  EXPECT_EQ(window.PollStep, 0);
}

TEST(DeviceLogic, FailingReadIsSentFourTimesThenLost) {
  TTestFamilyForm window(1);
  QueueRequests(window, QStringList() << QStringLiteral("01,03,05,00,00,01"));
  for (int sending = 1; sending <= 4; ++sending) {
    EXPECT_EQ(Exchange(window, true), "01,03,05,00,00,01") << "sending " << sending;
    // The first three failures put the read back and leave the status unknown. The fourth gives it
    // up, and only then does the window report a failure.
    EXPECT_EQ(window.CommStatus, sending < 4 ? csUnknown : csFailure) << "sending " << sending;
  }
  EXPECT_TRUE(QueuedRequests(window).isEmpty());
  // LostDataCount rises once per request given up, while ErrorCount and NoResponseCount rise with
  // each of the four failed sendings.
  EXPECT_EQ(window.LostDataCount, 1);
  EXPECT_EQ(window.ErrorCount, 4);
  EXPECT_EQ(window.NoResponseCount, 4);
  EXPECT_EQ(window.RetryCount, 0);
  EXPECT_EQ(Exchange(window, false), "01,03,01,00,00,04") << "the fifth request is the next in turn";
  EXPECT_EQ(window.CommStatus, csNormal);
}

// A meter that was away may come back with other settings: its connect
// reads go in place of the window's other requests, also after a logging
// cycle was closed, until the meter has answered them. They take only the
// turns the window would have taken.
TEST(DeviceLogic, ConnectReadsGoFirstAfterAFailureOrAReopenedConnectionUntilAnswered) {
  TTestFamilyForm window(5);
  window.IdentifyOnConnect = true;
  const QString ident = QStringLiteral("05,03,00,00,00,02");
  const QString logging = QStringLiteral("05,03,03,00,00,08");
  // Runs one logging turn as Exchange runs a normal one. When the window has no logging request it
  // returns an empty text and skips AfterResponse, because nothing was sent that could be
  // answered.
  const auto loggingTurn = [&](bool fail) {
    QString request;
    if (!window.NextLoggingRequest(request)) return QString();
    if (fail) window.OnResponseError(true);
    window.AfterResponse();
    return request;
  };
  QueueRequests(window, QStringList() << QStringLiteral("01,03,05,00,00,01"));
  // Four failures use up the queued read and bring the window to csFailure, the state that makes
  // the connect reads due.
  for (int sending = 1; sending <= 4; ++sending) Exchange(window, true);
  ASSERT_EQ(window.CommStatus, csFailure);
  EXPECT_EQ(loggingTurn(true), QString()) << "no logging read, no extra turn";
  EXPECT_EQ(Exchange(window, true), ident) << "the meter is still away";
  LoggingQueue(window) << TTestFamilyForm::kLoggingRead;
  EXPECT_EQ(loggingTurn(true), ident) << "in the logging read's place";
  // Closing the cycle empties the logging queue, yet the connect read must stay due for the next
  // normal turns.
  window.FinishLoggingCycle();
  for (int sending = 1; sending <= 4; ++sending) EXPECT_EQ(Exchange(window, true), ident) << "sending " << sending;
  // Both queues are empty and the read is still handed out next, so what keeps it due is not an
  // entry in either queue.
  EXPECT_TRUE(QueuedRequests(window).isEmpty());
  EXPECT_TRUE(LoggingQueue(window).isEmpty());
  EXPECT_EQ(Exchange(window, false), ident) << "the meter is back";
  EXPECT_EQ(window.CommStatus, csNormal);
  EXPECT_EQ(Exchange(window, false), "05,03,01,00,00,04") << "answered once, it is no longer due";

  // The window was answering normally here, so it is the reopened connection alone that makes the
  // connect read due again.
  window.ConnectionReopened();
  LoggingQueue(window) << TTestFamilyForm::kLoggingRead;
  // The connect read takes this turn without using up the waiting logging read, which follows on
  // the next one.
  EXPECT_EQ(loggingTurn(false), ident);
  EXPECT_EQ(loggingTurn(false), logging);
}

TEST(DeviceLogic, FailedCyclicReadComesBackAsOneShot) {
  TTestFamilyForm window(2);
  EXPECT_EQ(Exchange(window, true), "02,03,01,00,00,04");
  // The text goes back as it was sent, with address 02 in it. Handing it out again puts in the
  // same address, so the request does not change.
  EXPECT_EQ(QueuedRequests(window), QStringList{"02,03,01,00,00,04"});
  QString request;
  window.NextRequest(request);
  EXPECT_EQ(request, "02,03,01,00,00,04");
  EXPECT_EQ(window.RequestKind, rkOneShot);
}

TEST(DeviceLogic, FailedWritesAreNeverRetried) {
  // The address equals the function code in both cases (16 is 10 hex), so the texts start with
  // 10,10 and 05,05. The rule has to recognise the write whichever of the two bytes is which.
  for (const auto &[address, write] : {std::pair{16, true}, std::pair{5, false}}) {
    TTestFamilyForm window{uint8_t(address)};
    if (write) window.WriteGeneral(3);
    else window.WriteRelay(true);
    const QString sent = Exchange(window, true);
    EXPECT_TRUE(sent.startsWith(write ? "10,10" : "05,05")) << sent.toStdString();
    EXPECT_TRUE(QueuedRequests(window).isEmpty()) << sent.toStdString();
    // One failure is enough here: the write is lost and the window in csFailure at once, where a
    // read would have had three more sendings.
    EXPECT_EQ(window.LostDataCount, 1);
    EXPECT_EQ(window.CommStatus, csFailure);
  }
}

TEST(DeviceLogic, SuccessBetweenFailuresRestartsTheCount) {
  TTestFamilyForm window(1);
  QueueRequests(window, QStringList() << QStringLiteral("01,03,05,00,00,01"));
  Exchange(window, true);
  Exchange(window, true);
  // A logging read serves as the success in between, which leaves the failing one-shot read in its
  // own queue. The retry count is shared by both kinds of request.
  LoggingQueue(window) << TTestFamilyForm::kLoggingRead;
  QString request;
  ASSERT_TRUE(window.NextLoggingRequest(request));
  window.AfterResponse();
  // Two failures had brought the count to 2. From 0 the next three failures bring it to 1, 2 and
  // 3, each a requeue; from 2 the second of them would already have dropped the read.
  EXPECT_EQ(window.RetryCount, 0);
  for (int i = 0; i < 3; ++i) Exchange(window, true);
  EXPECT_EQ(QueuedRequests(window).size(), 1) << "three more failures are retries again";
}

TEST(DeviceLogic, FailedLoggingReadGoesBackToTheLoggingQueueAndCountsLost) {
  TTestFamilyForm window(1);
  window.MonEnabled = true;
  ASSERT_TRUE(window.StartLoggingCycle());
  QString request;
  for (int sending = 1; sending <= 4; ++sending) {
    // Each of the first three failures puts the read back, so the next call finds it again. After
    // the fourth the queue stays empty and the cycle has one lost read.
    ASSERT_TRUE(window.NextLoggingRequest(request)) << sending;
    EXPECT_EQ(window.RequestKind, rkLogging);
    window.OnResponseError(false);
    window.AfterResponse();
  }
  EXPECT_TRUE(LoggingQueue(window).isEmpty());
  EXPECT_EQ(window.LostCount, 1);
  EXPECT_EQ(window.NoResponseCount, 0);
  EXPECT_EQ(window.ErrorCount, 4);
}

// Collects the log records the windows post, as pairs of table row and window, so a test can tell
// when a record arrives and from which window.
class LogRecordReceiver : public testing::Test {
protected:
  void SetUp() override {
    SetLogRecordReceiver(&context, [this](int row, const QPointer<QObject> &window) {
      rows << row;
      windows << window;
    });
  }
  // The receiver captures the fixture and outlives a single test unless it is taken out, so it
  // must go before the fixture does.
  void TearDown() override { SetLogRecordReceiver(nullptr, {}); }

  QObject context;
  QList<int> rows;
  // A QPointer turns null when its window is destroyed, so a record that arrives late cannot leave
  // a dangling pointer here.
  QList<QPointer<QObject>> windows;
};

TEST_F(LogRecordReceiver, CycleEndsWhenTheLoggingQueueRunsEmpty) {
  TTestFamilyForm window(1);
  window.LoggingReads = 2;
  window.CurrentRow = 7;
  ASSERT_TRUE(window.StartLoggingCycle());
  EXPECT_TRUE(window.IsLoggingCyclePending());
  QString request;
  ASSERT_TRUE(window.NextLoggingRequest(request));
  // Set by hand between the two reads, as if one had been lost. Closing the cycle copies it to
  // LostAtLastLog; no read is left unsent, so the sum stays 1.
  window.LostCount = 1;
  ASSERT_TRUE(window.NextLoggingRequest(request));
  // The call that finds the queue empty is the one that closes the cycle, not the hand-out of the
  // last read.
  EXPECT_FALSE(window.NextLoggingRequest(request));
  EXPECT_FALSE(window.IsLoggingCyclePending());
  EXPECT_EQ(window.LostAtLastLog, 1);
  EXPECT_EQ(window.SentCount, 2) << "closing the cycle sends nothing";
  EXPECT_TRUE(rows.isEmpty()) << "the record is written after the current event";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !rows.isEmpty(); }, 5000));
  EXPECT_EQ(rows, QList<int>{7});
  EXPECT_EQ(windows.value(0).data(), &window);
}

TEST_F(LogRecordReceiver, NothingIsPostedWithoutAPendingCycle) {
  TTestFamilyForm window(1);
  QString request;
  EXPECT_FALSE(window.NextLoggingRequest(request));
  // Runs the event loop, so a record that had been posted would arrive before the check.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_EQ(window.SentCount, 0);
}

TEST(DeviceLogic, FinishLoggingCycleCountsWhatWasNotSent) {
  TTestFamilyForm window(1);
  window.LoggingReads = 3;
  // Taken before the cycle starts, as an upper bound: a start at 10:15:42 is stamped 10:15:00. The
  // second added below allows for a minute that begins between the two calls.
  const QDateTime before = QDateTime::currentDateTime();
  ASSERT_TRUE(window.StartLoggingCycle());
  EXPECT_EQ(window.RecordTime.time().second(), 0) << "minute logging stamps whole minutes";
  EXPECT_EQ(window.RecordTime.time().msec(), 0);
  EXPECT_LE(window.RecordTime, before.addSecs(1));
  QString request;
  window.NextLoggingRequest(request);
  window.FinishLoggingCycle();
  // Three reads were queued and one was handed out; the two still waiting count as lost when the
  // cycle is closed.
  EXPECT_EQ(window.LostAtLastLog, 2);
  EXPECT_TRUE(LoggingQueue(window).isEmpty());
  EXPECT_FALSE(window.IsLoggingCyclePending());
  window.LoggingReads = 0;
  EXPECT_FALSE(window.StartLoggingCycle()) << "a family that queued nothing starts no cycle";
}

TEST(DeviceLogic, RepliesReachTheUIFrameOnlyWhileItExists) {
  TTestFamilyForm window(1);
  window.DecodeRegisters(TTestFamilyForm::kReadingsStart, {1, 2, 3, 4});
  window.OnCoilsResponse(4, {true});
  window.OnWriteDone(0x0300, 2);
  EXPECT_EQ(window.UI()->Shown, (QStringList{"registers 0100 x4", "coils 0004 x1", "written 0300 x2"}));
  window.FreeUIFrame();
  // Decoding goes on without a frame: the values reach the window's own Readings, and the
  // forwarding step has to cope with the null frame.
  window.DecodeRegisters(TTestFamilyForm::kReadingsStart, {5, 6, 7, 8});
  EXPECT_EQ(window.Readings, (std::array<uint16_t, 4>{5, 6, 7, 8})) << "a minimised window still decodes";
}

TEST(DeviceLogic, EditFocusBringsTheUIFrameBack) {
  TTestFamilyForm window(1);
  ASSERT_NE(window.UIFrame, nullptr);
  EXPECT_TRUE(window.EditFocus->isHidden());
  window.FreeUIFrame();
  EXPECT_EQ(window.UIFrame, nullptr);
  EXPECT_FALSE(window.EditFocus->isHidden());
  // Sending the event straight to the edit field runs its handling at once and does not depend on
  // the window being active on the desktop.
  QFocusEvent focusIn(QEvent::FocusIn);
  QCoreApplication::sendEvent(window.EditFocus, &focusIn);
  ASSERT_NE(window.UIFrame, nullptr);
  EXPECT_TRUE(window.EditFocus->isHidden());
  EXPECT_EQ(window.UIFrame->parentWidget(), &window);
}

TEST(DeviceLogic, ResetRequestsClearsQueuesAndSessionFlags) {
  TTestFamilyForm window(1);
  QueueRequests(window, QStringList() << "01,03,00,00,00,01");
  LoggingQueue(window) << "01,03,00,00,00,01";
  // The accessor returns a reference to the window's own flag, so this sets the pending clock
  // write directly.
  ClockSetRequested(window) = true;
  window.PasswordEntered = true;
  window.ResetRequests();
  EXPECT_TRUE(QueuedRequests(window).isEmpty());
  EXPECT_TRUE(LoggingQueue(window).isEmpty());
  EXPECT_FALSE(ClockSetRequested(window));
  EXPECT_FALSE(window.PasswordEntered);
}

TEST(DeviceLogic, QueuePageReadsOnlyWhilePolling) {
  TTestFamilyForm window(1);
  EXPECT_FALSE(window.QueuePageReads()) << "no connection";
  window.IdentifyOnConnect = true;
  // False does not mean that nothing was queued: the ident read is on the logging queue
  // afterwards, even without a connection.
  EXPECT_FALSE(window.QueueConnectReads());
  EXPECT_EQ(LoggingQueue(window), QStringList{TTestFamilyForm::kIdentRead});
}

} // namespace
