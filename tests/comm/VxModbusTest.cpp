// The serial master on an in-memory port and a virtual clock: the step
// machine's waits as exact times, reply validation and result codes, and the
// loop's robustness against failing handlers.
#include "comm/VxModbus.h"
#include "support/HexBytes.h"
#include "support/MemoryComm.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {


// The reply to 01,03,01,00,00,0D: 13 registers holding 0x1000 + i.
QByteArray Read13Reply() {
  // The byte count 0x1A is 26, two bytes for each of the 13 registers. With address, function,
  // count and CRC the whole reply is 31 bytes, which the truncated cases below rely on.
  QByteArray pdu = HexBytes("01 03 1A");
  for (int i = 0; i < 13; ++i) {
    // High byte first, as Modbus sends registers: i = 12 gives 10 0C, read back as 0x100C.
    pdu.append(char(0x10));
    pdu.append(char(i));
  }
  return RtuFrame(pdu);
}

// One evaluation as OnAfterResponse saw it. The -1 defaults stand for "none happened" and are what
// RunOne's value(0) falls back on when the list is empty.
struct Evaluation {
  qint64 at = -1;
  int result = -1;
};

// Each test gets a fresh master that is already open, with handlers that record what it reports.
// Time moves only when a test advances the clock, so the waits can be compared as exact
// milliseconds.
class MasterFixture : public testing::Test {
protected:
  void SetUp() override {
    comm = new MemoryComm;
    // The master sends through comm and takes its timers from the virtual clock. The fixture keeps
    // a plain pointer to comm to deliver replies and read what was written, and does not delete it
    // itself.
    master = std::make_unique<TVxModbus>(nullptr, comm, clock.Factory());
    master->SetBaudrate(9600);
    // These two waits give the round numbers below: with a frame gap of 4 ms a complete reply is
    // evaluated at 500 - 4 + 1 = 497 and a missing one at 3000 - 4 + 1 = 2997.
    master->QueryInterval = 500;
    master->QueryTimeout = 3000;
    master->IgnoreNullQuery = true;
    master->OnQueryData = [this](QObject *, QByteArray &text) {
      ++queries;
      // Once the requests run out the handler returns empty text, which makes the master repeat
      // its last frame. A loop therefore goes on by itself, and tests count queries to see that it
      // stopped.
      text = requests.isEmpty() ? QByteArray() : requests.takeFirst();
    };
    master->OnAfterResponse = [this](QObject *) {
      // Stores the absolute clock time; RunOne turns it into a time since the start of the query.
      evaluations.append({clock.Now(), master->ResultCode()});
    };
    master->OnResponseError = [this](QObject *) { ++errorEvents; };
    master->OnF03Response = [this](QObject *, uint8_t slave, uint16_t start, const QVector<uint16_t> &values) {
      f03 = {slave, start, values};
    };
    master->OnFExResponse = [this](QObject *, uint8_t slave, uint8_t fc, int code) { fex = {slave, fc, code}; };
    ASSERT_TRUE(master->Open());
  }

  // Runs one query with the given request and a reply delivered at replyAt ms
  // after the send (or none), and returns its evaluation.
  Evaluation RunOne(const QByteArray &text, const QByteArray &reply = {}, qint64 replyAt = -1) {
    requests = {text};
    evaluations.clear();
    // The clock is not reset between two runs in one test, so times are taken relative to this
    // moment.
    const qint64 start = clock.Now();
    // With false the master makes a single query, so exactly one evaluation is expected below.
    // Tests of the loop pass true.
    EXPECT_TRUE(master->Start(false));
    if (replyAt >= 0) {
      // The clock stops exactly at replyAt before the bytes go in. What falls due up to then has
      // already run, so the reply meets the master in the state it has at that time.
      clock.Advance(replyAt);
      comm->Deliver(reply);
    }
    while (evaluations.isEmpty() && clock.Now() - start < 100000) clock.FireNext();
    // A query that never ends leaves the loop above after 100000 virtual ms and fails here instead
    // of hanging the test.
    EXPECT_EQ(evaluations.size(), 1);
    Evaluation e = evaluations.value(0);
    e.at -= start;
    return e;
  }

  // Declared before the master, and so destroyed after it: the master's timers come from this
  // clock.
  VirtualClock clock;
  MemoryComm *comm = nullptr;
  std::unique_ptr<TVxModbus> master;
  QList<QByteArray> requests;
  QList<Evaluation> evaluations;
  int queries = 0;
  int errorEvents = 0;
  // The -1 defaults let a test tell that the handler did not run, since no slave address is
  // negative.
  struct {
    int slave = -1, start = -1;
    QVector<uint16_t> values;
  } f03;
  struct {
    int slave = -1, fc = -1, code = -1;
  } fex;
};

// An 8-byte frame at 9600 baud takes 13 ms to send; the frame gap is 4 ms.
TEST_F(MasterFixture, LineTimesFollowTheBaudRate) {
  // Each rate is followed by a query before the times are read, so they are the ones the master
  // used for a frame at that rate. The later queries get no reply and simply run to the time-out.
  RunOne("01,03,01,00,00,0D", Read13Reply(), 40);
  EXPECT_EQ(master->SendTime(), 13);
  EXPECT_EQ(master->FrameGap(), 4);
  master->SetBaudrate(19200);
  RunOne("01,03,01,00,00,0D");
  EXPECT_EQ(master->SendTime(), 7);
  EXPECT_EQ(master->FrameGap(), 2);
  master->SetBaudrate(2400);
  RunOne("01,03,01,00,00,0D");
  EXPECT_EQ(master->FrameGap(), 16);
}

TEST_F(MasterFixture, CompleteReplyIsEvaluatedAfterTheQueryInterval) {
  const Evaluation e = RunOne("01,03,01,00,00,0D", Read13Reply(), 40);
  // The reply is whole at 40 ms but waits for the query interval: max(13, 500 - 4) + 1 = 497.
  EXPECT_EQ(e.at, 497);
  EXPECT_EQ(e.result, mrSuccess);
  EXPECT_EQ(f03.slave, 1);
  // The reply itself carries no start address; the handler gets it from the request, 01 00.
  EXPECT_EQ(f03.start, 0x0100);
  ASSERT_EQ(f03.values.size(), 13);
  EXPECT_EQ(f03.values[12], 0x100C);
  // The text holds six bytes; the master appends the CRC, low byte first.
  EXPECT_EQ(comm->Written.value(0), HexBytes("01 03 01 00 00 0D 85 F3"));
}

TEST_F(MasterFixture, MissingReplyIsEvaluatedAtTheTimeout) {
  const Evaluation e = RunOne("01,03,01,00,00,0D");
  // 3000 - 4 + 1: the frame gap is taken off the time-out as it is off the query interval.
  EXPECT_EQ(e.at, 2997);
  EXPECT_EQ(e.result, mrNoReply);
  EXPECT_EQ(errorEvents, 1);
}

TEST_F(MasterFixture, ReplyCompletingDuringTheTimeoutWaitIsEvaluatedAMillisecondLater) {
  // At 1000 ms the query interval is over, so the master is already waiting for the rest and needs
  // only the next millisecond.
  const Evaluation e = RunOne("01,03,01,00,00,0D", Read13Reply(), 1000);
  EXPECT_EQ(e.at, 1001);
  EXPECT_EQ(e.result, mrSuccess);
}

TEST_F(MasterFixture, ShortQueryIntervalEvaluatesAfterTheSendTime) {
  master->QueryInterval = 0;
  // With no interval the send time decides: max(13, 0 - 4) + 1 = 14, although the reply was in at
  // 5 ms. A reply at 100 ms comes during the later wait and is evaluated at 101.
  EXPECT_EQ(RunOne("01,03,01,00,00,0D", Read13Reply(), 5).at, 14);
  EXPECT_EQ(RunOne("01,03,01,00,00,0D", Read13Reply(), 100).at, 101);
}

TEST_F(MasterFixture, NullQuerySendsNothingAndSucceeds) {
  const Evaluation e = RunOne("not a request");
  // The time still passes as for a real query, so a null query keeps the polling rhythm without
  // touching the line.
  EXPECT_TRUE(comm->Written.isEmpty());
  EXPECT_EQ(e.result, mrSuccess);
  EXPECT_EQ(e.at, 497); // max(send time 5, 500 - 4) + 1
}

TEST_F(MasterFixture, EmptyTextSendsThePreviousFrameAgain) {
  RunOne("01,03,01,00,00,0D", Read13Reply(), 40);
  // Empty text differs from text that holds no request: it repeats the last frame, where the other
  // sends nothing.
  RunOne("");
  ASSERT_EQ(comm->Written.size(), 2);
  EXPECT_EQ(comm->Written[1], comm->Written[0]);
}

TEST_F(MasterFixture, NextSendFollowsTheFrameGapAfterEvaluation) {
  requests = {"01,03,01,00,00,0D", "01,03,01,00,00,0D"};
  QList<qint64> sends;
  master->OnSendData = [&](QObject *, const QByteArray &) { sends.append(clock.Now()); };
  ASSERT_TRUE(master->Start(true));
  clock.Advance(40);
  comm->Deliver(Read13Reply());
  // Brings the clock to 640 ms, past the second send but far from its time-out, so exactly two
  // sends are seen.
  clock.Advance(600);
  ASSERT_EQ(sends.size(), 2);
  // Evaluation at 497 plus the frame gap of 4.
  EXPECT_EQ(sends[1] - sends[0], 501);
  // Ends the polling before sends goes out of scope, which the handler captured by reference.
  master->Halt();
}

TEST_F(MasterFixture, HaltAlsoCancelsThePendingGap) {
  master->FrameInterval = 50;
  requests = {"01,03,01,00,00,0D"};
  // Replaces the fixture's recorder, so evaluations stays empty here and the count of queries is
  // the evidence. Halting inside the handler comes before the 50 ms gap to the next query has run.
  master->OnAfterResponse = [this](QObject *) { master->Halt(); };
  ASSERT_TRUE(master->Start(true));
  // Without the halt a second query would follow about 50 ms after the time-out at 2997, well
  // inside this span.
  clock.Advance(10000);
  EXPECT_EQ(queries, 1);
  EXPECT_FALSE(master->Polling());
}

TEST_F(MasterFixture, StopLoopFinishesTheQueryInFlightThenReportsTheFinish) {
  int finished = 0;
  master->OnQueryFinish = [&](QObject *) { ++finished; };
  requests = {"01,03,01,00,00,0D"};
  ASSERT_TRUE(master->Start(true));
  master->StopLoop();
  // Start returns true while the loop is still winding down and takes back the stop, so a second
  // StopLoop is needed. The query in flight is not asked for again, and the finish is reported
  // once.
  ASSERT_TRUE(master->Start(true)); // restarting before the end simply continues
  master->StopLoop();
  // Long enough for the unanswered query to reach its time-out, after which the loop ends.
  clock.Advance(10000);
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(master->Polling());
}

TEST_F(MasterFixture, StartOnAClosedPortIsRefused) {
  master->Close();
  EXPECT_FALSE(master->Start(true));
  EXPECT_FALSE(master->Polling());
  // Makes the port refuse to open, so that Open reports the failure as false.
  comm->FailOpen = true;
  EXPECT_FALSE(master->Open());
}

TEST_F(MasterFixture, PortNumberChangeClosesThePort) {
  master->SetPortNum(4);
  ASSERT_TRUE(master->Open());
  // Setting the number it already has leaves the port open; only a real change closes it.
  master->SetPortNum(4);
  EXPECT_TRUE(master->Opened());
  master->SetPortNum(5);
  EXPECT_FALSE(master->Opened());
  EXPECT_EQ(master->PortNum(), 5);
}

// A slow line gets the time its reply needs, even past the configured time-out.
TEST_F(MasterFixture, TimeoutCoversTheReplyLineTimeAtLowSpeed) {
  master->SetBaudrate(1200);
  master->QueryTimeout = 1000;
  // 0xFA is 250 bytes for the 0x7D = 125 registers asked for. With header and CRC the reply is 255
  // bytes, over two seconds of line time at 1200 baud.
  QByteArray pdu = HexBytes("01 03 FA");
  pdu.append(QByteArray(250, '\x11'));
  const Evaluation e = RunOne("01,03,00,00,00,7D", RtuFrame(pdu), 2300);
  EXPECT_EQ(e.result, mrSuccess);
  // The reply arrives at 2300 ms, long after the configured 1000, and is still taken one
  // millisecond later.
  EXPECT_EQ(e.at, 2301);
}

TEST_F(MasterFixture, FailingHandlerDoesNotStopPolling) {
  QStringList reported;
  master->OnHandlerError = [&](QObject *, const QString &message) { reported << message; };
  master->OnF03Response = [](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &) {
    // The message reaches OnHandlerError unchanged, as the check on reported shows.
    throw std::runtime_error("'12a' is not a valid floating point value");
  };
  requests = {"01,03,01,00,00,0D", "01,03,01,00,00,0D"};
  ASSERT_TRUE(master->Start(true));
  clock.Advance(40);
  comm->Deliver(Read13Reply());
  clock.Advance(600);
  // The evaluation is still reported although the reply handler threw, and a second query has gone
  // out by 640 ms. That one is unanswered and not yet evaluated, hence a single evaluation but two
  // queries.
  EXPECT_EQ(evaluations.size(), 1);
  EXPECT_EQ(reported, QStringList{"'12a' is not a valid floating point value"});
  EXPECT_EQ(queries, 2);
  master->Halt();
}

// One reply and the result code it must give. An empty reply means that nothing is delivered, and
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct VxModbusReplyCase {
  const char *name;
  TProtocolVersion version;
  const char *request;
  QByteArray reply;
  int result;
};

QByteArray WithCrcBroken(QByteArray frame) {
  // The XOR with a non-zero value always changes the byte, for example F3 to A6, so the check must
  // fail. The frame must not be empty; it is a copy, and the caller's stays whole.
  frame[frame.size() - 1] = char(frame[frame.size() - 1] ^ 0x55);
  return frame;
}

// A reply claiming 26 data bytes but carrying 16, with a valid CRC over what is there.
QByteArray TruncatedWithValidCrc() {
  // The frame is 3 + 16 + 2 = 21 bytes, as long as the reply cut by ten bytes, but here the CRC
  // fits. Its length alone must give it away.
  QByteArray pdu = HexBytes("01 03 1A");
  pdu.append(QByteArray(16, '\x22'));
  return RtuFrame(pdu);
}

QByteArray WrongByteCount() {
  // Claims 0x18 = 24 bytes but carries the 26 that were asked for. Length and CRC are right, so
  // only the count disagrees with the request and the result is a mismatch, not a bad frame.
  QByteArray pdu = HexBytes("01 03 18");
  pdu.append(QByteArray(26, '\x33'));
  return RtuFrame(pdu);
}

constexpr auto VxModbusGB = TProtocolVersion::pvGB19582_2008;
constexpr auto VxModbusOLD = TProtocolVersion::pvOldFormat;

// Several replies appear under both protocol versions because the result depends on it: a reply
// too short for the request is a bad frame under one set and no reply under the old one.
std::vector<VxModbusReplyCase> ReplyCases() {
  return {
      {"Good", VxModbusGB, "01,03,01,00,00,0D", Read13Reply(), mrSuccess},
      {"StrayLeadingBytesSkipped", VxModbusGB, "01,03,01,00,00,0D", HexBytes("FF 00") + Read13Reply(), mrSuccess},
      {"BadCrc", VxModbusGB, "01,03,01,00,00,0D", WithCrcBroken(Read13Reply()), mrBadFrame},
      {"ByteCountMismatch", VxModbusGB, "01,03,01,00,00,0D", WrongByteCount(), mrMismatch},
      {"EndsTenBytesEarly", VxModbusGB, "01,03,01,00,00,0D", Read13Reply().left(21), mrBadFrame},
      {"EndsTenBytesEarlyOldSet", VxModbusOLD, "01,03,01,00,00,0D", Read13Reply().left(21), mrNoReply},
      {"ShortReplyWithValidCrc", VxModbusGB, "01,03,01,00,00,0D", TruncatedWithValidCrc(), mrBadFrame},
      {"WrongSlave", VxModbusGB, "01,03,01,00,00,0D", RtuFrame(HexBytes("02 03 1A") + QByteArray(26, 0)), mrBadFrame},
      {"Exception", VxModbusGB, "01,03,01,00,00,0D", RtuFrame(HexBytes("01 83 02")), mrException},
      {"ExceptionUnderOldSetIsTooShort", VxModbusOLD, "01,03,01,00,00,0D", RtuFrame(HexBytes("01 83 02")), mrNoReply},
      {"WriteCoil", VxModbusGB, "01,05,00,10,FF,00", RtuFrame(HexBytes("01 05 00 10 FF 00")), mrSuccess},
      {"WriteCoilWrongEcho", VxModbusGB, "01,05,00,10,FF,00", RtuFrame(HexBytes("01 05 00 11 FF 00")), mrMismatch},
      {"WriteRegisters", VxModbusGB, "01,10,00,10,00,02,04,00,01,00,02", RtuFrame(HexBytes("01 10 00 10 00 02")), mrSuccess},
      {"VendorWriteOldSet", VxModbusOLD, "01,B0,01,00,00,01,02,00,05", RtuFrame(HexBytes("01 B0 01 00 00 01")), mrSuccess},
      {"Broadcast", VxModbusGB, "00,06,00,10,00,01", QByteArray(), mrSuccess},
      {"NoReply", VxModbusGB, "01,03,01,00,00,0D", QByteArray(), mrNoReply},
  };
}

class ReplyTest : public MasterFixture, public testing::WithParamInterface<VxModbusReplyCase> {};

TEST_P(ReplyTest, ResultCode) {
  const VxModbusReplyCase &c = GetParam();
  master->SetProtocolVersion(c.version);
  // Both branches use the fixture's waits; 40 ms lies inside the query interval.
  const Evaluation e = c.reply.isEmpty() ? RunOne(c.request) : RunOne(c.request, c.reply, 40);
  EXPECT_EQ(e.result, c.result);
  // The error event is expected once for the codes from mrNoReply to mrMismatch and not at all for
  // the others.
  EXPECT_EQ(errorEvents, (c.result >= mrNoReply && c.result <= mrMismatch) ? 1 : 0);
  if (c.result == mrException) {
    EXPECT_EQ(fex.slave, 1);
    // The handler gets the function without the exception bit: 0x83 - 0x80 = 3.
    EXPECT_EQ(fex.fc, 3);
    EXPECT_EQ(fex.code, 2);
    EXPECT_EQ(e.at, 497); // complete at its own length, evaluated as a complete reply is
  }
  if (c.result != mrSuccess) {
    // Values of a reply that failed must not reach the read handler.
    EXPECT_EQ(f03.slave, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest, testing::ValuesIn(ReplyCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// An RTU exception reply (address, function + 0x80, code, CRC) completes at
// its own length as a normal reply does at its: evaluated when the query
// interval ends, or 1 ms after it completes during the wait for the rest.
// One with a broken CRC, and any under the old set (which knows no exception
// reply), still waits for the time-out.
struct ExceptionTimingCase {
  const char *name;
  TProtocolVersion version;
  QList<std::pair<qint64, QByteArray>> pieces; // arrival in ms after the send
  qint64 evaluatedAt;
  int result;
};

TEST_F(MasterFixture, AnExceptionReplyIsEvaluatedWhenItIsWhole) {
  // Slave 1 refuses function 06 with code 4: three bytes and the CRC, five in all. Cutting at 3
  // leaves the CRC for the second piece.
  const QByteArray refusal = RtuFrame(HexBytes("01 86 04"));
  const ExceptionTimingCase cases[] = {
      {"WithinTheQueryInterval", VxModbusGB, {{40, refusal}}, 497, mrException},
      {"DuringTheWait", VxModbusGB, {{1000, refusal}}, 1001, mrException},
      {"InTwoPieces", VxModbusGB, {{40, refusal.left(3)}, {1200, refusal.mid(3)}}, 1201, mrException},
      {"AfterStrayBytes", VxModbusGB, {{1000, HexBytes("FF 00") + refusal}}, 1001, mrException},
      {"BrokenCrc", VxModbusGB, {{1000, WithCrcBroken(refusal)}}, 2997, mrBadFrame},
      // The old set times no RTU frames: the time-out runs from the send.
      {"UnderTheOldSet", VxModbusOLD, {{1000, refusal}}, 3001, mrNoReply},
  };
  // The cases share one master and one clock, so requests, evaluations and the start time are set
  // anew for each.
  for (const ExceptionTimingCase &c : cases) {
    master->SetProtocolVersion(c.version);
    requests = {"01,06,00,10,00,01"};
    evaluations.clear();
    const qint64 start = clock.Now();
    ASSERT_TRUE(master->Start(false));
    for (const auto &[at, piece] : c.pieces) {
      // Advance takes a span, while the pieces give times after the send. For pieces at 40 and
      // 1200 ms the second step is 1160.
      clock.Advance(start + at - clock.Now());
      comm->Deliver(piece);
    }
    while (evaluations.isEmpty() && clock.Now() - start < 100000) clock.FireNext();
    ASSERT_EQ(evaluations.size(), 1) << c.name;
    EXPECT_EQ(evaluations[0].at - start, c.evaluatedAt) << c.name;
    EXPECT_EQ(evaluations[0].result, c.result) << c.name;
  }
}

// A slave answers one request at a time: of two replies back to back, the
// first answered an earlier exchange that had ended (a late reply).
TEST_F(MasterFixture, OfTwoRepliesBackToBackTheLaterIsTaken) {
  QByteArray own = HexBytes("01 03 1A");
  // The explicit length 2 appends exactly these two bytes. Every register is 0x1234, unlike the
  // 0x1000 + i of the first reply, so the values show which one was taken.
  for (int i = 0; i < 13; ++i) own.append("\x12\x34", 2);
  const Evaluation e = RunOne("01,03,01,00,00,0D", Read13Reply() + RtuFrame(own), 40);
  EXPECT_EQ(e.result, mrSuccess);
  EXPECT_EQ(f03.values, QVector<uint16_t>(13, 0x1234));
}

TEST_F(MasterFixture, ParityErrorDuringTheQueryFailsAGoodReply) {
  requests = {"01,03,01,00,00,0D"};
  ASSERT_TRUE(master->Start(false));
  clock.Advance(10);
  // The error comes before the reply, while the query is under way. The bytes that follow carry a
  // valid CRC, so only the remembered error can fail them.
  comm->OnReceiveError(TComm::kParityError);
  comm->Deliver(Read13Reply());
  clock.Advance(5000);
  ASSERT_EQ(evaluations.size(), 1);
  EXPECT_EQ(evaluations[0].result, mrBadFrame);
}

TEST_F(MasterFixture, AsciiRoundTrip) {
  master->Mode = TTransmissionMode::tmAscii;
  const Evaluation e = RunOne("01,03,00,00,00,01", ":010302002AD0\r\n", 40);
  // The LRC is the two's complement of the byte sum: 01 + 03 + 01 = 05 gives FB.
  EXPECT_EQ(comm->Written.value(0), QByteArray(":010300000001FB\r\n"));
  EXPECT_EQ(e.result, mrSuccess);
  EXPECT_EQ(f03.values, QVector<uint16_t>{42});
  // The reply's bytes 01, 03, 02, 00 and 2A add up to 30, so D0 is right and D1 must be refused.
  EXPECT_EQ(RunOne("01,03,00,00,00,01", ":010302002AD1\r\n", 40).result, mrBadFrame);
}

} // namespace
