// The in-process simulator on one end of a pty pair, seen from a bare master on
// the other: the RTU bus rules (CRC, broadcast, unknown slaves, resync) and
// fault injection on the wire.
#include "LineClient.h"

#include "core/Crc16.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

namespace {

// Runs a real SimulatorThread on one end of a pty pair and talks to it as a bus master from the
// other. Bytes travel through the serial reader, the bank and the fault shaping and back, while
// the tests also reach into the bank to set faults and check stores and log. SetUp has to go in
// order: pty, simulator, then master.
QByteArray SimRtuHex(const char *hex) { return QByteArray::fromHex(hex); }

class SimRtuTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
    sim = std::make_unique<SimulatorThread>(SimulatorConfig{.rtuPaths = {pty.deviceA()}, .slaves = {1, 2}, .demo = true});
    ASSERT_TRUE(sim->isServing()) << qPrintable(sim->errorString());
    ASSERT_TRUE(master.openRtu(pty.deviceB()));
  }

  // Waits for the given number of bytes, so replySize must include the two CRC bytes.
  QByteArray exchange(const QByteArray &request, int replySize) {
    EXPECT_TRUE(master.send(request));
    return master.receive(replySize).bytes();
  }
  // Silence can only be shown by waiting it out: a single byte within kSilenceMs makes this false.
  bool silentAfter(const QByteArray &request) {
    EXPECT_TRUE(master.send(request));
    return master.receive(1, LineClient::kSilenceMs).chunks.isEmpty();
  }

  // Members are destroyed in reverse order, so the master and the simulator are gone before the
  // pty they use.
  PtyPair pty;
  std::unique_ptr<SimulatorThread> sim;
  LineClient master;
  const QByteArray request = Rtu("010300000002");
  const QByteArray reply = Rtu("01030401000101");
};

TEST_F(SimRtuTest, FollowsTheBusRules) {
  EXPECT_EQ(exchange(request, reply.size()), reply);
  QByteArray badCrc = request;
  // Byte 7 is the last of the eight request bytes and belongs to the CRC.
  badCrc[7] = static_cast<char>(badCrc.at(7) ^ 0x10);
  EXPECT_TRUE(silentAfter(badCrc));
  EXPECT_EQ(exchange(request, reply.size()), reply) << "in step again after a bad frame";
  EXPECT_TRUE(silentAfter(Rtu("090300000001"))) << "unknown slave";
  EXPECT_TRUE(silentAfter(Rtu("000600201234"))) << "broadcast";
  // The unanswered broadcast was still stored by both slaves.
  for (int slave : {1, 2})
    EXPECT_EQ(sim->bank().read(slave, Table::HoldingRegisters, 0x0020, 1), QList<quint16>{0x1234});
  // Two requests in one write, and a request dribbled out byte by byte.
  EXPECT_EQ(exchange(request + Rtu("020400000001"), reply.size() + 7), reply + Rtu("0204024200"));
  for (char byte : request)
    ASSERT_TRUE(master.send(QByteArray(1, byte)));
  // The eight single-byte writes must be joined into one request and get one reply.
  EXPECT_EQ(master.receive(reply.size()).bytes(), reply);
  // A function the reader has no length rule for is taken after the silent gap.
  EXPECT_EQ(exchange(Rtu("022b0e0100"), 5), Rtu("02ab01"));
}

TEST_F(SimRtuTest, AcknowledgesTheMakersWrites) {
  // The acknowledgement repeats address, function, start and count without the data: six bytes
  // plus CRC.
  EXPECT_EQ(exchange(Rtu("016af764000102abcd"), 8), Rtu("016af7640001"));
  EXPECT_EQ(exchange(Rtu("02b0010000020400050006"), 8), Rtu("02b001000002"));
  EXPECT_EQ(sim->bank().read(1, Table::HoldingRegisters, 0xF764, 1), QList<quint16>{0xABCD});
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x0100, 2), (QList<quint16>{5, 6}));
  const QList<LoggedRequest> log = sim->bank().requests();
  // Stops here if the log is empty, since first() needs an element.
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log.first().frame, Rtu("016af764000102abcd"));
  // The line is named after the simulator's end of the pair, not the master's.
  EXPECT_EQ(log.first().line, QStringLiteral("rtu:") + pty.deviceA());
}

TEST_F(SimRtuTest, InjectsFaults) {
  QByteArray badCrc = reply;
  badCrc[reply.size() - 1] = static_cast<char>(badCrc.back() ^ 0xFF);
  // Wrong address 6 turns slave 1 into 7. A split of 3 cuts the nine reply bytes into three
  // pieces; minChunks is a lower bound, since the line may break them up further.
  struct Case {
    const char *name;
    Fault fault;
    QByteArray expected; // empty: no reply
    int minChunks = 1;
  } cases[] = {
      {"bad CRC", Fault::badCrc(), badCrc},
      {"wrong address", Fault::wrongAddress(6), Rtu("07030401000101")},
      {"stray bytes", Fault::strayBytes(SimRtuHex("00ff55")), SimRtuHex("00ff55") + reply},
      {"exception", Fault::exception(0x02), Rtu("018302")},
      {"split", Fault::split(3, 40), reply, 3},
      {"no reply", Fault::noReply(), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty plan, so its fault acts alone.
    sim->bank().clearFaults();
    sim->bank().addFault(c.fault);
    if (c.expected.isEmpty()) {
      EXPECT_TRUE(silentAfter(request));
      continue;
    }
    ASSERT_TRUE(master.send(request));
    const LineClient::Received received = master.receive(c.expected.size());
    EXPECT_EQ(received.bytes().toHex(' '), c.expected.toHex(' '));
    EXPECT_GE(received.chunks.size(), c.minChunks);
  }
  // Confirms that the frame expected for the wrong address has a valid CRC, so only its address is
  // wrong.
  EXPECT_TRUE(HasValidCrc(Rtu("07030401000101")));
}

} // namespace
