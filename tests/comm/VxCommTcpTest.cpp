// The threaded TCP transport against a loopback peer: hand-off in order on the
// UI thread, lost connections, Close joining both threads, and connects that
// are awaited while the event loop keeps running.
#include "comm/TcpClientSocket.h"
#include "comm/VxCommTcp.h"
#include "comm/VxCommThreads.h"

#include "MemoryTcpClient.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

constexpr int kVxCommTcpLimitMs = 5000;

class VxCommTcpTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    client.Port = server.serverPort();
    comm.ConnectTimeout = kVxCommTcpLimitMs;
    comm.SetCTClient(&client);
    comm.OnReceiveData = [this](QObject *, const QByteArray &data) {
      chunks << data;
      onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
    };
    comm.OnDisconnected = [this](QObject *) {
      ++disconnects;
      onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
    };
  }

  void OpenWithPeer() {
    ASSERT_TRUE(comm.Open());
    ASSERT_TRUE(comm.Active());
    ASSERT_TRUE(AcceptPending());
    peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
  }

  // The connect's local event loop may have accepted the connection already.
  bool AcceptPending() { return server.hasPendingConnections() || server.waitForNewConnection(kVxCommTcpLimitMs); }

  QByteArray ReadAtPeer(int count) {
    QByteArray data;
    while (data.size() < count && peer->waitForReadyRead(kVxCommTcpLimitMs)) data += peer->readAll();
    return data;
  }

  void WriteAtPeer(const QByteArray &data) {
    peer->write(data);
    peer->waitForBytesWritten(kVxCommTcpLimitMs);
  }

  QTcpServer server;
  QTcpSocket *peer = nullptr;
  TcpClientSocket client;
  TVxCommTcp comm;
  QList<QByteArray> chunks;
  int disconnects = 0;
  bool onUiThread = true;
};

TEST_F(VxCommTcpTest, SendRefusesAnEmptyFrameAndAClosedTransport) {
  EXPECT_FALSE(comm.Active());
  EXPECT_FALSE(comm.Send("frame"));
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  EXPECT_FALSE(comm.Send(QByteArray()));
  EXPECT_TRUE(comm.Send("frame"));
  EXPECT_EQ(ReadAtPeer(5), "frame");
}

TEST_F(VxCommTcpTest, WritesFramesInTheOrderTheyWereSent) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  EXPECT_TRUE(comm.Send("AB"));
  EXPECT_TRUE(comm.Send("CD"));
  EXPECT_EQ(ReadAtPeer(4), "ABCD");
}

// A frame larger than the socket takes at once (more than loopback's buffers
// hold, with the peer not reading yet): the writer finishes it, a frame sent
// meanwhile follows it, and once the writer is done frames go out directly
// again.
TEST_F(VxCommTcpTest, TheWriterFinishesWhatTheSocketDidNotTakeAtOnce) {
  // The peer's receive buffer (the accepted socket inherits it) stays small,
  // so a few megabytes cannot all go at once and the peer takes them well
  // within the writer's time limit, even on a loaded machine.
  const int receiveBuffer = 256 * 1024;
  ASSERT_EQ(setsockopt(int(server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer), 0);
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  QByteArray large(8 * 1024 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < large.size(); ++i) large[i] = char(i % 251);
  EXPECT_TRUE(comm.Send(large));
  EXPECT_TRUE(comm.Global().WritesPending());
  EXPECT_TRUE(comm.Send("tail"));
  EXPECT_TRUE(ReadAtPeer(int(large.size()) + 4) == large + "tail");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !comm.Global().WritesPending(); }, kVxCommTcpLimitMs));
  EXPECT_TRUE(comm.Send("next"));
  EXPECT_FALSE(comm.Global().WritesPending());
  EXPECT_EQ(ReadAtPeer(4), "next");
}

TEST_F(VxCommTcpTest, DeliversEachReadOnTheUiThreadInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  WriteAtPeer("12");
  ASSERT_TRUE(QTest::qWaitFor([&] { return chunks.size() == 1; }, kVxCommTcpLimitMs));
  WriteAtPeer("34");
  ASSERT_TRUE(QTest::qWaitFor([&] { return chunks.size() == 2; }, kVxCommTcpLimitMs));
  EXPECT_EQ(chunks, (QList<QByteArray>{"12", "34"}));
  EXPECT_TRUE(onUiThread);
}

TEST_F(VxCommTcpTest, ReportsALostConnectionOnceAndKeepsItsThreads) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  peer->abort();
  ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects == 1; }, kVxCommTcpLimitMs));
  EXPECT_TRUE(onUiThread);
  EXPECT_TRUE(comm.Active());
  EXPECT_FALSE(client.Connected());

  // Connect again: the threads are stopped for it and started afterwards.
  ASSERT_TRUE(comm.Connect());
  EXPECT_TRUE(comm.Active());
  ASSERT_TRUE(AcceptPending());
  peer = server.nextPendingConnection();
  EXPECT_TRUE(comm.Send("after"));
  EXPECT_EQ(ReadAtPeer(5), "after");
  EXPECT_EQ(disconnects, 1);
}

// Held data is delivered when the owner asks for it, and before a loss that
// followed it.
TEST_F(VxCommTcpTest, HeldDataReachesTheOwnerBeforeALaterLoss) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  comm.HoldReceivedData();
  comm.DeliverHeldData();
  EXPECT_TRUE(chunks.isEmpty());
  comm.HoldReceivedData();
  WriteAtPeer("held");
  peer->disconnectFromHost();
  QList<QByteArray> chunksAtLoss;
  comm.OnDisconnected = [&](QObject *) {
    ++disconnects;
    chunksAtLoss = chunks;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects == 1; }, kVxCommTcpLimitMs));
  EXPECT_EQ(chunksAtLoss, QList<QByteArray>{"held"});
  EXPECT_TRUE(onUiThread);
}

TEST_F(VxCommTcpTest, CloseJoinsBothThreadsAndDisconnects) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  comm.Close();
  EXPECT_EQ(comm.Global().ReadThread, nullptr);
  EXPECT_EQ(comm.Global().WriteThread, nullptr);
  EXPECT_FALSE(comm.Active());
  EXPECT_FALSE(client.Connected());
  EXPECT_FALSE(comm.Send("late"));
  EXPECT_TRUE(peer->state() == QAbstractSocket::UnconnectedState || peer->waitForDisconnected(kVxCommTcpLimitMs));
}

TEST_F(VxCommTcpTest, SuspendJoinsBothThreadsAndKeepsTheConnection) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  comm.Suspend();
  EXPECT_TRUE(comm.Suspended());
  EXPECT_EQ(comm.Global().ReadThread, nullptr);
  EXPECT_EQ(comm.Global().WriteThread, nullptr);
  EXPECT_FALSE(comm.Active());
  EXPECT_FALSE(comm.Send("while suspended"));
  EXPECT_TRUE(client.Connected());

  // What came while suspended answers nothing asked later: it is discarded.
  WriteAtPeer("stale");
  QTest::qWait(20);
  ASSERT_TRUE(comm.Resume());
  EXPECT_TRUE(comm.Active());
  WriteAtPeer("fresh");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !chunks.isEmpty(); }, kVxCommTcpLimitMs));
  EXPECT_EQ(chunks, QList<QByteArray>{"fresh"});
  EXPECT_TRUE(comm.Send("after"));
  EXPECT_EQ(ReadAtPeer(5), "after");
}

TEST_F(VxCommTcpTest, AResumeFindsAConnectionThatEndedWhileSuspended) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  comm.Suspend();
  peer->abort();
  QTest::qWait(20);
  EXPECT_FALSE(comm.Resume());
  EXPECT_FALSE(comm.Active());
  EXPECT_FALSE(client.Connected());
  // The caller connects again at once; no lost connection is announced later.
  ASSERT_TRUE(comm.Connect());
  EXPECT_TRUE(comm.Active());
  QTest::qWait(20);
  EXPECT_EQ(disconnects, 0);
  ASSERT_TRUE(AcceptPending());
  peer = server.nextPendingConnection();
  EXPECT_TRUE(comm.Send("again"));
  EXPECT_EQ(ReadAtPeer(5), "again");
}

TEST_F(VxCommTcpTest, AFailedOpenPassesTheErrorOnAndLeavesNothingRunning) {
  server.close();
  EXPECT_THROW(comm.Open(), ETcpSocketError);
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(comm.Global().WriteThread, nullptr);
}

TEST_F(VxCommTcpTest, SettingTheSameClientKeepsItOpenAnotherClosesIt) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  comm.SetCTClient(&client);
  EXPECT_TRUE(comm.Active());
  TcpClientSocket other;
  comm.SetCTClient(&other);
  EXPECT_FALSE(comm.Active());
  EXPECT_FALSE(client.Connected());
  comm.SetCTClient(&client);
}

// Both reader modes: each reply reaches the UI thread as it arrives, also when
// the pause between reads (SleepTime) is far longer than the test's limit, and
// a reply in two pieces arrives whole; a stop ends a reader in the middle of
// its wait. Without SleepAfterRead the reader is told to read again by every
// frame written.
class ReaderModeTest : public VxCommTcpTest, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    VxCommTcpTest::SetUp();
    comm.Global().SleepAfterRead = GetParam();
    comm.Global().SleepTime = 60000;
  }

  void Exchange(const QByteArray &request, const QList<QByteArray> &replyPieces) {
    const qsizetype before = chunks.size();
    ASSERT_TRUE(comm.Send(request));
    ASSERT_EQ(ReadAtPeer(int(request.size())), request);
    QByteArray expected;
    for (const QByteArray &piece : replyPieces) {
      WriteAtPeer(piece);
      expected += piece;
      ASSERT_TRUE(QTest::qWaitFor([&] { return chunks.mid(before).join() == expected; }, kVxCommTcpLimitMs))
          << piece.constData();
    }
  }
};

TEST_P(ReaderModeTest, EveryReplyArrivesAsItComes) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  // Let the reader's first read find nothing, as between polls.
  QTest::qWait(300);
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Exchange("q" + QByteArray::number(i), {"reply"}));
  ASSERT_NO_FATAL_FAILURE(Exchange("split", {"first ", "second"}));
  EXPECT_TRUE(onUiThread);
}

// Only a reader that waits to be told is woken by the frames written; one that
// reads on its own waits for the replies alone.
TEST_P(ReaderModeTest, TheWriterTellsOnlyAReaderThatWaitsToBeTold) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  const std::uint64_t before = comm.Global().ReadGo.Generation();
  for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Exchange("q" + QByteArray::number(i), {"reply"}));
  // The writer tells the reader after its write returns, which can come after
  // the reply has already reached the UI thread: wait for the third telling.
  const auto told = [&] { return comm.Global().ReadGo.Generation() - before; };
  if (GetParam()) {
    EXPECT_EQ(told(), 0u);
  } else {
    EXPECT_TRUE(QTest::qWaitFor([&] { return told() >= 3u; }, kVxCommTcpLimitMs));
    EXPECT_EQ(told(), 3u);
  }
}

TEST_P(ReaderModeTest, AStopWakesAWaitingReader) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPeer());
  ASSERT_NO_FATAL_FAILURE(Exchange("q", {"reply"}));
  // The reader now waits for more of the reply, up to SleepTime; then for the
  // next input. Close must not wait for either (the loop's own wait is 5 s).
  QElapsedTimer closing;
  closing.start();
  comm.Close();
  EXPECT_LT(closing.elapsed(), 2000);
  EXPECT_EQ(comm.Global().ReadThread, nullptr);

  ASSERT_TRUE(comm.Open());
  ASSERT_TRUE(AcceptPending());
  peer = server.nextPendingConnection();
  QTest::qWait(100);
  closing.restart();
  comm.Close();
  EXPECT_LT(closing.elapsed(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReaderModeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? std::string("SleepAfterRead") : std::string("ReadWhenTold");
                         });

// A connection that reads and writes but cannot be connected by the transport.
class PlainConnection : public TcpConnection {
public:
  bool Connected() const override { return false; }
  QByteArray ReadAvailable(int) override { return {}; }
  bool Write(const QByteArray &) override { return false; }
  void Disconnect() override {}
};

TEST(VxCommTcpConnect, NeedsAClient) {
  TVxCommTcp comm;
  EXPECT_FALSE(comm.Connect());
  EXPECT_FALSE(comm.Open());
  PlainConnection plain;
  comm.SetCTClient(&plain);
  try {
    comm.Connect();
    ADD_FAILURE() << "a connection that is not a client was connected";
  } catch (const EVxCommTcpError &e) {
    EXPECT_STREQ(e.what(), "Connection not allowed by ruleset.");
  }
  comm.SetCTClient(nullptr);
}

class HeldConnectTest : public testing::Test {
protected:
  void SetUp() override {
    client.HoldConnect = true;
    comm->SetCTClient(&client);
  }
  void TearDown() override { delete comm; }

  MemoryTcpClient client;
  TVxCommTcp *comm = new TVxCommTcp;
};

TEST_F(HeldConnectTest, TheEventLoopRunsWhileAConnectIsAwaited) {
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (++ticks == 5) client.ReleaseConnect();
  });
  ticker.start(5);
  EXPECT_TRUE(comm->Open());
  EXPECT_GE(ticks, 5);
  EXPECT_TRUE(comm->Active());
}

TEST_F(HeldConnectTest, CloseDuringTheWaitAbandonsTheConnect) {
  bool reentered = true;
  QTimer::singleShot(20, [&] {
    reentered = comm->Connect(); // a second connect while one is pending
    comm->Close();
  });
  EXPECT_FALSE(comm->Open());
  EXPECT_FALSE(reentered);
  EXPECT_TRUE(client.ConnectCancelled);
  EXPECT_FALSE(comm->Connecting());
  EXPECT_FALSE(comm->Active());
  EXPECT_EQ(client.ConnectCalls, 1);
}

TEST_F(HeldConnectTest, DestroyingTheTransportDuringTheWaitIsSafe) {
  QTimer::singleShot(20, [&] {
    delete comm;
    comm = nullptr;
  });
  EXPECT_FALSE(comm->Open());
  EXPECT_EQ(comm, nullptr);
  EXPECT_TRUE(client.ConnectCancelled);
}

} // namespace
