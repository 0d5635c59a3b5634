// The blocking TCP client against a loopback peer.
#include "comm/TcpClientSocket.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

constexpr int kLimitMs = 5000;

class TcpClientSocketTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    client.Port = server.serverPort();
    client.OnDisconnected = [this] { ++disconnects; };
  }

  void ConnectPeer() {
    client.Connect(kLimitMs, {});
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(server.waitForNewConnection(kLimitMs));
    peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
  }

  QTcpServer server;
  QTcpSocket *peer = nullptr;
  TcpClientSocket client;
  int disconnects = 0;
};

TEST_F(TcpClientSocketTest, WritesAndReadsOverTheConnection) {
  ASSERT_NO_FATAL_FAILURE(ConnectPeer());
  EXPECT_TRUE(client.Write("request"));
  QByteArray atPeer;
  while (atPeer.size() < 7 && peer->waitForReadyRead(kLimitMs)) atPeer += peer->readAll();
  EXPECT_EQ(atPeer, "request");

  EXPECT_TRUE(client.ReadAvailable(10).isEmpty());
  peer->write("reply");
  ASSERT_TRUE(peer->waitForBytesWritten(kLimitMs));
  QByteArray atClient;
  while (atClient.size() < 5 && client.Connected()) atClient += client.ReadAvailable(kLimitMs);
  EXPECT_EQ(atClient, "reply");
  EXPECT_EQ(disconnects, 0);
}

TEST_F(TcpClientSocketTest, ThePeersCloseIsReportedOnce) {
  ASSERT_NO_FATAL_FAILURE(ConnectPeer());
  peer->abort();
  QByteArray data = client.ReadAvailable(kLimitMs);
  EXPECT_TRUE(data.isEmpty());
  EXPECT_FALSE(client.Connected());
  EXPECT_TRUE(client.ReadAvailable(10).isEmpty());
  EXPECT_FALSE(client.Write("late"));
  EXPECT_EQ(disconnects, 1);

  // A new connect starts afresh.
  ASSERT_NO_FATAL_FAILURE(ConnectPeer());
  EXPECT_TRUE(client.Write("again"));
}

// A write that must not wait takes what the socket takes at once and leaves
// the rest (more than loopback's buffers hold, with the peer not reading);
// after the peer is gone it fails, reported once.
TEST_F(TcpClientSocketTest, AWriteWithoutWaitingTakesWhatTheSocketTakes) {
  ASSERT_NO_FATAL_FAILURE(ConnectPeer());
  QByteArray frame(32 * 1024 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < frame.size(); ++i) frame[i] = char(i % 251);
  const qsizetype taken = client.WriteWithoutWaiting(frame);
  ASSERT_GT(taken, 0);
  ASSERT_LT(taken, frame.size());
  QByteArray atPeer;
  while (atPeer.size() < taken && peer->waitForReadyRead(kLimitMs)) atPeer += peer->readAll();
  EXPECT_TRUE(atPeer == frame.left(taken));
  EXPECT_EQ(disconnects, 0);

  peer->abort();
  // The peer's reset may come only in answer to the next segment written.
  qsizetype result = 0;
  for (int i = 0; i < 10 && result >= 0; ++i) result = client.WriteWithoutWaiting("late");
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(client.WriteWithoutWaiting("later"), 0);
  EXPECT_EQ(disconnects, 1);
}

// A read takes what has arrived, also more than its buffer holds; the peer's
// close after its last data is reported once, after that data was read.
TEST_F(TcpClientSocketTest, ReadsEverythingThatArrivedThenTheClose) {
  client.ReceiveBufferSize = 4;
  ASSERT_NO_FATAL_FAILURE(ConnectPeer());
  const QByteArray sent = "a reply longer than the buffer";
  peer->write(sent);
  ASSERT_TRUE(peer->waitForBytesWritten(kLimitMs));
  peer->disconnectFromHost();
  QByteArray atClient;
  while (client.Connected()) atClient += client.ReadAvailable(kLimitMs);
  EXPECT_EQ(atClient, sent);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(TcpClientSocketTest, ARefusedConnectThrows) {
  server.close();
  EXPECT_THROW(client.Connect(kLimitMs, {}), ETcpSocketError);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(disconnects, 0);
}

TEST_F(TcpClientSocketTest, ACancelledConnectThrows) {
  std::stop_source cancel;
  cancel.request_stop();
  EXPECT_THROW(client.Connect(kLimitMs, cancel.get_token()), ETcpSocketError);
  EXPECT_FALSE(client.Connected());
}

} // namespace
