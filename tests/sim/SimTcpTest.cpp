// The in-process simulator over Modbus TCP, seen from a bare client socket:
// framing across segments, several clients, and fault injection on the wire.
#include "LineClient.h"

#include "core/MeterBank.h"
#include "core/SimulatorThread.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Connects plain sockets to a simulator serving Modbus TCP in the same process and checks the
// bytes each client gets back. Requests pass through the socket reader, the shared bank and the
// fault shaping, and the tests set faults and read stores directly in that bank. The simulator
// starts when the fixture is constructed, so SetUp only checks that it is serving before a client
// connects.
QByteArray SimTcpHex(const char *hex) { return QByteArray::fromHex(hex); }

class SimTcpTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(sim.isServing()) << qPrintable(sim.errorString()); }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void; a failed connection
  // is recorded and the client still returned.
  std::unique_ptr<LineClient> connect() {
    auto client = std::make_unique<LineClient>();
    EXPECT_TRUE(client->connectTcp(sim.tcpPort()));
    return client;
  }

  // Port 0 lets the system pick a free port, so connect() has to ask tcpPort() for the real one.
  SimulatorThread sim{{.tcpPort = 0, .slaves = {1, 2}, .demo = true}};
  // Holding registers 0x0000-0x0001 of slave 1 and the demo's answer.
  const QByteArray request = Tcp(0x0102, "010300000002");
  const QByteArray reply = Tcp(0x0102, "01030401000101");
};

TEST_F(SimTcpTest, ServesSeveralClientsWhateverTheSegments) {
  auto first = connect();
  auto second = connect();
  // A request in two segments, then two requests in one.
  ASSERT_TRUE(first->send(request.left(5)));
  // Five bytes end in the middle of the length field, so the simulator cannot know the frame's
  // size yet and has to wait. The pause also keeps the two segments apart.
  EXPECT_TRUE(first->receive(1, LineClient::kSilenceMs).chunks.isEmpty());
  ASSERT_TRUE(first->send(request.mid(5)));
  EXPECT_EQ(first->receive(reply.size()).bytes(), reply);
  const QByteArray other = Tcp(0xFFFF, "020400000001");
  ASSERT_TRUE(second->send(request + other));
  // The second reply is 11 bytes: six of header and five from the unit on. Replies keep the order
  // of the requests.
  EXPECT_EQ(second->receive(reply.size() + 11).bytes(), reply + Tcp(0xFFFF, "0204024200"));
  // The request sent in two segments counts once.
  EXPECT_EQ(sim.bank().requestCount(), 3);
  EXPECT_EQ(sim.bank().requests().last().frame, other);
}

TEST_F(SimTcpTest, UnknownUnitGetsNoReply) {
  auto client = connect();
  ASSERT_TRUE(client->send(Tcp(1, "070300000001")));
  const LineClient::Received received = client->receive(1, LineClient::kSilenceMs);
  EXPECT_TRUE(received.chunks.isEmpty());
  // Silence must not be mistaken for a closed connection: the socket stays open.
  EXPECT_FALSE(received.closed);
}

TEST_F(SimTcpTest, AcknowledgesTheMakersWrites) {
  auto client = connect();
  ASSERT_TRUE(client->send(Tcp(0x0A00, "016af70000020400640032")));
  EXPECT_EQ(client->receive(12).bytes(), Tcp(0x0A00, "016af7000002"));
  ASSERT_TRUE(client->send(Tcp(0x0A01, "02b001000001020005")));
  EXPECT_EQ(client->receive(12).bytes(), Tcp(0x0A01, "02b001000001"));
  // The data words are big-endian: 0064 is 100 and 0032 is 50.
  EXPECT_EQ(sim.bank().read(1, Table::HoldingRegisters, 0xF700, 2), (QList<quint16>{100, 50}));
  EXPECT_EQ(sim.bank().read(2, Table::HoldingRegisters, 0x0100, 1), QList<quint16>{5});
}

TEST_F(SimTcpTest, InjectsFaults) {
  // Wrong length defaults to one too many, so the field reads 8 instead of 7 while the bytes after
  // it stay as they were. The last two faults do not match slave 1 reading with function 03, so
  // the reply arrives untouched.
  struct Case {
    const char *name;
    Fault fault;
    QByteArray expected; // empty: no reply
    bool closed = false;
    int minChunks = 1;
  } cases[] = {
      {"wrong transaction id", Fault::wrongTransactionId(), Tcp(0x0103, "01030401000101")},
      {"wrong length field", Fault::wrongLength(), SimTcpHex("010200000008") + reply.mid(6)},
      {"wrong unit id", Fault::wrongAddress(), Tcp(0x0102, "02030401000101")},
      {"exception", Fault::exception(0x02), Tcp(0x0102, "018302")},
      {"stray bytes", Fault::strayBytes(SimTcpHex("ff00")), SimTcpHex("ff00") + reply},
      {"split", Fault::split(4, 40), reply, false, 3},
      {"no reply", Fault::noReply(), {}},
      {"dropped connection", Fault::dropConnection(), {}, true},
      {"fault for another slave", Fault::noReply().forSlave(2), reply},
      {"fault for another function", Fault::noReply().forFunction(0x04), reply},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fault whose filter did not match is not spent and would stay in the plan for later cases.
    sim.bank().clearFaults();
    sim.bank().addFault(c.fault);
    // A new connection for each case, as the dropped one cannot be used again.
    auto client = connect();
    ASSERT_TRUE(client->send(request));
    // With no reply expected, it asks for one byte and waits out the silence time, so a stray byte
    // would show up in the comparison below.
    const LineClient::Received received =
        client->receive(c.expected.isEmpty() ? 1 : c.expected.size(),
                        c.expected.isEmpty() ? LineClient::kSilenceMs : LineClient::kReplyLimitMs);
    EXPECT_EQ(received.bytes().toHex(' '), c.expected.toHex(' '));
    EXPECT_EQ(received.closed, c.closed);
    EXPECT_GE(received.chunks.size(), c.expected.isEmpty() ? 0 : c.minChunks);
  }
}

TEST_F(SimTcpTest, FaultsLastTheirCountThenRepliesAreClean) {
  sim.bank().addFault(Fault::delay(150).times(2));
  auto client = connect();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QElapsedTimer clock;
    // Started before the send, so the measured time includes the whole delay.
    clock.start();
    ASSERT_TRUE(client->send(request));
    EXPECT_EQ(client->receive(reply.size()).bytes(), reply);
    // Only the first two replies carry the delay; the third is checked for its bytes alone.
    if (i < 2) {
      EXPECT_GE(clock.elapsed(), 150);
    }
  }
}

} // namespace
