// The shared state of the transport threads: queues, errors and the rule that
// one thread ending ends the other.
#include "comm/VxCommGlob.h"
#include "comm/VxCommThreads.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Exercises the state that the transport's reader and writer threads share, with no socket
// involved. Received data enters the queue through PushRead, is announced to the NotifyWindow, and
// leaves through PopRead, so the tests run the event loop before they judge the message count. The
// last test starts both real threads on one global and watches them end together.
constexpr int kVxCommGlobLimitMs = 5000;

class CountingWindow : public TVxNotifyWindow {
public:
  int messages = 0;
  void DataMessage() override { ++messages; }
};

TEST(VxCommErrors, CarryTheirMessagesAndFamily) {
  struct Case {
    std::function<void()> raise;
    const char *message;
  } cases[] = {
      {[] { throw EVxCommThreadError(); }, "Global not assigned."},
      {[] { throw EVxCommTcpThreadError(); }, "TcpClient not assigned."},
      {[] { throw EVxCommTcpError(); }, "Connection not allowed by ruleset."},
  };
  // Catching by the base class checks the family along with the text: a type outside EVxCommError
  // would escape the handler and fail the test.
  for (const Case &c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << "nothing raised";
    } catch (const EVxCommError &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(throw EVxCommTcpThreadError(), EVxCommThreadError);
}

TEST(VxThreadGlobal, AThreadNeedsItsSharedState) {
  EXPECT_THROW(TVxTcpReadThread(nullptr), EVxCommThreadError);
  EXPECT_THROW(TVxTcpWriteThread(nullptr), EVxCommThreadError);
}

TEST(VxThreadGlobal, QueuesAreFirstInFirstOutAndNeedTheirReceiver) {
  TVxTcpGlobal global;
  EXPECT_EQ(global.ReadTimeout, 100);
  EXPECT_FALSE(global.PushRead({"a"}));
  EXPECT_FALSE(global.PushWrite({"a"}));
  TVxThreadData item;
  // The refused PushRead must leave nothing behind, so the queue is still empty here.
  EXPECT_FALSE(global.PopRead(item));

  CountingWindow window;
  global.NotifyWindow = &window;
  EXPECT_TRUE(global.PushRead({"first"}));
  EXPECT_TRUE(global.PushRead({"second"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.messages == 2; }, kVxCommGlobLimitMs));
  ASSERT_TRUE(global.PopRead(item));
  EXPECT_EQ(item.Data, "first");
  ASSERT_TRUE(global.PopRead(item));
  EXPECT_EQ(item.Data, "second");
  EXPECT_FALSE(global.PopRead(item));
}

// While reads are held they queue without a data message; the release
// counts them, and later reads are announced again.
TEST(VxThreadGlobal, HeldReadsQueueUnannouncedUntilReleased) {
  TVxTcpGlobal global;
  CountingWindow window;
  global.NotifyWindow = &window;
  global.HoldReads();
  EXPECT_TRUE(global.PushRead({"first"}));
  EXPECT_TRUE(global.PushRead({"second"}));
  QCoreApplication::processEvents();
  EXPECT_EQ(window.messages, 0);
  // The release returns how many reads were queued during the hold, here 2, and resets that count,
  // so a second release returns 0.
  EXPECT_EQ(global.ReleaseReads(), 2);
  EXPECT_EQ(global.ReleaseReads(), 0);
  EXPECT_TRUE(global.PushRead({"third"}));
  // Three items are queued but only "third" is announced. An owner that counts messages alone
  // would miss the two held ones, which is why ReleaseReads reports them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.messages == 1; }, kVxCommGlobLimitMs));
  TVxThreadData item;
  for (const char *expected : {"first", "second", "third"}) {
    ASSERT_TRUE(global.PopRead(item));
    EXPECT_EQ(item.Data, expected);
  }
  EXPECT_FALSE(global.PopRead(item));
}

// Without a connection the reader's first step fails; it ends and takes the
// writer with it.
TEST(VxThreadGlobal, OneThreadEndingEndsTheOther) {
  TVxTcpGlobal global;
  CountingWindow window;
  global.NotifyWindow = &window;
  // Both threads exist before either is resumed, so whichever ends first finds the other in the
  // global.
  global.WriteThread = std::make_unique<TVxTcpWriteThread>(&global);
  global.ReadThread = std::make_unique<TVxTcpReadThread>(&global);
  global.WriteThread->Resume();
  ASSERT_TRUE(global.WaitWriteReady(kVxCommGlobLimitMs));
  global.ReadThread->Resume();
  global.StartReading();
  // The wait comes before the Stop calls, so the writer can only have ended because the reader
  // did.
  EXPECT_TRUE(QTest::qWaitFor([&] { return global.ReadThread->Stopped() && global.WriteThread->Stopped(); }, kVxCommGlobLimitMs));
  global.StopWriteThread();
  global.StopReadThread();
  EXPECT_EQ(global.ReadThread, nullptr);
  EXPECT_EQ(global.WriteThread, nullptr);
}

} // namespace
