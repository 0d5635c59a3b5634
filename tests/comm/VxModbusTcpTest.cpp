// The Modbus TCP master on an in-memory client and a virtual clock: framing
// and transaction identifiers, the computed waits, result codes and events,
// and reconnection (including handlers that close or destroy the master while
// a reconnect is awaited).
#include "comm/VxCommTcp.h"
#include "support/HexBytes.h"
#include "comm/VxModbusTcp.h"
#include "comm/TcpClientSocket.h"
#include "support/VirtualClock.h"

#include "MemoryTcpClient.h"
#include "ModbusEventLog.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {


// Drives a TVxModbusTcp without network or real waiting: texts are queued, the master fetches them
// through OnQueryData, and sent frames, result codes and events are recorded with virtual times.
// Replies are pushed in by CommReceiveData, and the virtual clock is then fired until a result
// appears. SetUp opens the master, so every fixture test starts with one successful connect
// already counted. The reconnection tests steer the in-memory client instead and use real Qt
// timers where the master has to wait inside Start.
class TcpMasterTest : public testing::Test {
protected:
  void SetUp() override {
    master->QueryInterval = 50;
    master->QueryTimeout = 500;
    // An empty queue yields an empty text, which makes the master repeat its previous frame. A
    // test that polls continuously must therefore call Halt.
    master->OnQueryData = [this](QObject *, QByteArray &text) {
      ++queryDataCalls;
      text = texts.isEmpty() ? QByteArray() : texts.takeFirst();
    };
    // Tests that install their own OnSendData replace this one, so sentAt is not filled in them.
    master->OnSendData = [this](QObject *, const QByteArray &frame) {
      sent << frame;
      sentAt << clock.Now();
    };
    // One entry per finished query. The loops in the tests watch the size of results to know when
    // an exchange has ended.
    master->OnAfterResponse = [this](QObject *) {
      results << master->ResultCode();
      evaluatedAt << clock.Now();
    };
    eventLog.Attach(*master, [this] { return master->ResultCode(); });
    ASSERT_TRUE(master->Open());
  }

  // Runs before the fixture's members are destroyed, so the lists and the clock that the handlers
  // refer to still exist. A test that has destroyed the master itself sets the pointer to null,
  // which delete accepts.
  void TearDown() override { delete master; }

  // Runs one query for `text`; `reply` (when not empty) arrives `replyAfter`
  // ms after the send. Returns the result code.
  uint8_t Exchange(const QByteArray &text, const QByteArray &reply = {}, int replyAfter = 0) {
    texts << text;
    const qsizetype before = results.size();
    EXPECT_TRUE(master->Start(false));
    if (!reply.isEmpty()) {
      clock.Advance(replyAfter);
      master->CommReceiveData(reply);
    }
    while (results.size() == before && clock.FireNext()) {
    }
    EXPECT_EQ(results.size(), before + 1);
    return results.isEmpty() ? 0xFF : results.last();
  }

  // Lets the posted disconnect notice reach the master.
  void DropConnection() {
    client->Drop();
    // Drop alone is not enough: the notice is queued, and without this call NeedReconnect would
    // not be set yet.
    QCoreApplication::processEvents();
  }

  VirtualClock clock;
  // Handed to the master's constructor; the fixture itself never deletes it.
  MemoryTcpClient *client = new MemoryTcpClient;
  // Must stay below clock and client, since members are initialised in the order of declaration
  // and this initialiser uses both.
  TVxModbusTcp *master = new TVxModbusTcp(nullptr, client, clock.Factory());
  QList<QByteArray> texts;
  QList<QByteArray> sent;
  QList<qint64> sentAt;
  QList<uint8_t> results;
  QList<qint64> evaluatedAt;
  ModbusEventLog eventLog;
  // Refers to the list inside eventLog, which therefore has to be declared first.
  QStringList &events = eventLog.Events;
  int queryDataCalls = 0;
};

TEST_F(TcpMasterTest, FramesTheRequestWithTheNextTransactionId) {
  // Sets the last id used, not the next one: the frame goes out with 0x0012 + 1.
  master->SetTransactionId(0x0012);
  Exchange("01,03,01,00,00,0D");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0], HexBytes("0013 0000 0006 01 03 0100 000D"));
  EXPECT_EQ(master->TransactionId(), 0x0013);
  EXPECT_EQ(master->RequestLength(), 12);
  EXPECT_EQ(master->ReplyLength(), 35);
  EXPECT_EQ(master->ExceptionLength(), 9);
}

TEST_F(TcpMasterTest, TransactionIdsStartAtZeroAfterOpenAndWrap) {
  Exchange("01,03,00,00,00,01");
  Exchange("01,03,00,00,00,01");
  // The id has 16 bits, so the one after 0xFFFF is 0.
  master->SetTransactionId(0xFFFF);
  Exchange("01,03,00,00,00,01");
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].left(2), HexBytes("0000"));
  EXPECT_EQ(sent[1].left(2), HexBytes("0001"));
  EXPECT_EQ(sent[2].left(2), HexBytes("0000"));

  master->Close();
  ASSERT_TRUE(master->Open());
  Exchange("01,03,00,00,00,01");
  // Opening again restarts the numbering; without that this frame would carry 0001.
  EXPECT_EQ(sent.last().left(2), HexBytes("0000"));
}

TEST_F(TcpMasterTest, WithoutAutoMsgIdEveryFrameCarriesZero) {
  master->AutoMsgId = false;
  master->SetTransactionId(0x0042);
  Exchange("01,03,00,00,00,01");
  Exchange("01,06,00,10,00,01");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].left(2), HexBytes("0000"));
  EXPECT_EQ(sent[1].left(2), HexBytes("0000"));
}

TEST_F(TcpMasterTest, EmptyTextResendsThePreviousFrameAndAnInvalidOneSendsNothing) {
  Exchange("01,03,00,00,00,01");
  Exchange("");
  ASSERT_EQ(sent.size(), 2);
  // The whole frame is equal, transaction id included, so a repeat does not use up a new id.
  EXPECT_EQ(sent[1], sent[0]);

  events.clear();
  // A text of three bytes is refused, yet the query ends as mrSuccess. That nothing happened shows
  // only in the unchanged send count, the unchanged id and the missing events.
  EXPECT_EQ(Exchange("01,03,00"), mrSuccess);
  EXPECT_EQ(sent.size(), 2);
  EXPECT_EQ(master->TransactionId(), 0);
  EXPECT_TRUE(events.isEmpty());
}

// The engine's waits with no line time: a complete reply is evaluated
// QueryInterval + 1 ms after the send, an incomplete one at QueryTimeout + 1
// ms, and one that completes during that wait 1 ms after it completes.
TEST_F(TcpMasterTest, EvaluatesAtTheComputedTimes) {
  const QByteArray reply = HexBytes("0000 0000 0005 01 03 02 0007");
  struct Case {
    int replyAfter;
    QByteArray reply;
    qint64 evaluatedAfterSend;
  } cases[] = {
      {10, reply, 51},
      {200, reply, 201},
      {10, reply.left(8), 501},
      {0, {}, 501},
  };
  for (const Case &c : cases) {
    QByteArray withId = c.reply;
    // The query has not started yet, so the id to answer is one above the last. The empty reply is
    // skipped because it has no byte 1 to change.
    if (!withId.isEmpty()) withId[1] = char(master->TransactionId() + 1);
    Exchange("01,03,00,00,00,01", withId, c.replyAfter);
    EXPECT_EQ(evaluatedAt.last() - sentAt.last(), c.evaluatedAfterSend) << "reply after " << c.replyAfter;
  }
}

// The thread is woken once per evaluation: a reply complete before the query
// interval ends (whole or in pieces) is evaluated on a single timer tick 1 ms
// after the interval, one that completes later on a single tick 1 ms after it
// completes.
TEST_F(TcpMasterTest, EvaluatesOnASingleTimerTick) {
  const QByteArray reply = HexBytes("0000 0000 0005 01 03 02 0007");
  struct Case {
    QList<std::pair<int, QByteArray>> pieces; // arrival in ms after the send
    qint64 evaluatedAfterSend;
  } cases[] = {
      {{{10, reply}}, 51},
      {{{10, reply.left(5)}, {30, reply.mid(5)}}, 51},
      {{{10, reply.left(5)}, {200, reply.mid(5)}}, 201},
  };
  for (const Case &c : cases) {
    texts << "01,03,00,00,00,01";
    const qsizetype before = results.size();
    ASSERT_TRUE(master->Start(false));
    const qint64 sendAt = clock.Now();
    for (auto [at, piece] : c.pieces) {
      // Here the query has already been sent, so TransactionId() is its own id. Only the piece
      // that opens with 00 00 holds the id; the later piece starts at byte 5 and stays as it is.
      // The piece is a copy, so the table keeps its values.
      if (piece.startsWith(reply.left(2))) piece[1] = char(master->TransactionId());
      // Arrival times count from the send, while Advance takes a step, hence the difference to the
      // current time.
      clock.Advance(sendAt + at - clock.Now());
      master->CommReceiveData(piece);
    }
    // Counts timers fired after the last piece. An extra wake-up would give 2 even if the
    // evaluation time were still right.
    int ticks = 0;
    while (results.size() == before && clock.FireNext()) ++ticks;
    EXPECT_EQ(ticks, 1) << c.evaluatedAfterSend;
    ASSERT_EQ(results.size(), before + 1);
    EXPECT_EQ(results.last(), mrSuccess);
    EXPECT_EQ(evaluatedAt.last() - sendAt, c.evaluatedAfterSend);
  }
}

// An exception reply completes at the length its MBAP header gives, as a
// normal reply does at its own: evaluated 1 ms after the query interval, or
// 1 ms after it completes during the wait for the rest. One that is not this
// exchange's, or not whole, waits for the time-out.
TEST_F(TcpMasterTest, AnExceptionReplyIsEvaluatedWhenItIsWhole) {
  // 0x86 is 0x06 with the top bit set, and length 3 covers unit, function and code: nine bytes in
  // all, against 12 for the normal reply.
  const QByteArray refusal = HexBytes("0000 0000 0003 01 86 04");
  struct Case {
    const char *name;
    TProtocolVersion version;
    QList<std::pair<int, QByteArray>> pieces; // arrival in ms after the send, to transaction id 0
    qint64 evaluatedAfterSend;
    uint8_t result;
  } cases[] = {
      {"WithinTheQueryInterval", TProtocolVersion::pvGB19582_2008, {{10, refusal}}, 51, mrException},
      {"DuringTheWait", TProtocolVersion::pvGB19582_2008, {{200, refusal}}, 201, mrException},
      {"InTwoPieces", TProtocolVersion::pvGB19582_2008, {{10, refusal.left(7)}, {300, refusal.mid(7)}}, 301,
       mrException},
      {"UnderTheOldSet", TProtocolVersion::pvOldFormat, {{200, refusal}}, 201, mrException},
      {"LengthFieldCountsMore", TProtocolVersion::pvGB19582_2008, {{200, HexBytes("0000 0000 0004 01 86 04")}}, 501,
       mrBadFrame},
      {"AnotherTransaction", TProtocolVersion::pvGB19582_2008, {{200, HexBytes("00F5 0000 0003 01 86 04")}}, 501,
       mrBadFrame},
      {"AnotherFunction", TProtocolVersion::pvGB19582_2008, {{200, HexBytes("0000 0000 0003 01 83 04")}}, 501,
       mrBadFrame},
  };
  for (const Case &c : cases) {
    master->ProtocolVersion = c.version;
    texts << "01,06,00,10,00,01";
    const qsizetype before = results.size();
    ASSERT_TRUE(master->Start(false));
    const qint64 sendAt = clock.Now();
    const int id = master->TransactionId();
    for (auto [at, piece] : c.pieces) {
      // The AnotherTransaction row starts with 00 F5 and so escapes the change. Its id stays wrong
      // on purpose, as the ids in this loop only run from 0 to 6.
      if (piece.startsWith(refusal.left(2))) piece[1] = char(id);
      clock.Advance(sendAt + at - clock.Now());
      master->CommReceiveData(piece);
    }
    while (results.size() == before && clock.FireNext()) {
    }
    ASSERT_EQ(results.size(), before + 1) << c.name;
    EXPECT_EQ(evaluatedAt.last() - sendAt, c.evaluatedAfterSend) << c.name;
    EXPECT_EQ(results.last(), c.result) << c.name;
  }
}

// One exchange with its expected outcome. In the result column 0 is success, 1 no reply, 2 a frame
// that does not fit the request or its own header, 3 a well-framed reply whose content disagrees,
// and 4 an exception. The events column joins what the log recorded with spaces and is empty when
// no handler ran.
struct ReplyCase {
  const char *name;
  TProtocolVersion version;
  const char *text;
  const char *reply; // to transaction id 0
  uint8_t result;
  const char *events;
};

// Uses WithParamInterface because TestWithParam would bring in testing::Test a second time beside
// the fixture's own.
class TcpMasterReplyTest : public TcpMasterTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(TcpMasterReplyTest, ReportsResultAndEvent) {
  const ReplyCase &c = GetParam();
  master->ProtocolVersion = c.version;
  // Each row gets a fresh fixture, so its request carries id 0, as the reply texts assume. An
  // empty reply text means that nothing arrives.
  EXPECT_EQ(Exchange(c.text, HexBytes(c.reply)), c.result);
  EXPECT_EQ(events.join(' ').toStdString(), c.events);
}

constexpr auto VxModbusTcpStd = TProtocolVersion::pvGB19582_2008;
constexpr auto VxModbusTcpOld = TProtocolVersion::pvOldFormat;

// Coils are unpacked lowest bit first: 05 02 for ten coils gives 1,0,1,0,0,0,0,0 and then 0,1.
// Byte count 3 in a frame of the right size is a content error (3), while a reply with one
// register instead of two is too short and a frame error (2). Seven bytes count as a bad frame
// under the standard set but as no reply under the old one. An exception raises FEx only under the
// standard set; the old one reports Error(4).
const ReplyCase kReplies[] = {
    {"ReadHolding", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0007 01 03 04 0001 0002", 0, "F03(1,256,[1,2])"},
    {"ReadHoldingOld", VxModbusTcpOld, "01,03,01,00,00,02", "0000 0000 0007 01 03 04 0001 0002", 0, "F03(1,256,[1,2])"},
    {"ReadCoils", VxModbusTcpStd, "01,01,00,00,00,0A", "0000 0000 0005 01 01 02 05 02", 0,
     "F01(1,0,[1,0,1,0,0,0,0,0,0,1])"},
    {"ReadInputs", VxModbusTcpStd, "01,02,00,08,00,03", "0000 0000 0004 01 02 01 06", 0, "F02(1,8,[0,1,1])"},
    {"WriteCoil", VxModbusTcpStd, "01,05,00,10,FF,00", "0000 0000 0006 01 05 0010 FF00", 0, "F05(1,16,65280)"},
    {"WriteMultiple", VxModbusTcpStd, "01,10,00,10,00,02,04,00,01,00,02", "0000 0000 0006 01 10 0010 0002", 0, "F10(1,16,2)"},
    {"Maker6A", VxModbusTcpStd, "01,6A,00,10,00,01,02,00,05", "0000 0000 0006 01 6A 0010 0001", 0, "F6A(1,16,1)"},
    {"MakerB0", VxModbusTcpStd, "01,B0,01,00,00,01,02,00,05", "0000 0000 0006 01 B0 0100 0001", 0, "FB0(1,256,1)"},
    {"MakerB0Old", VxModbusTcpOld, "01,B0,01,00,00,01,02,00,05", "0000 0000 0006 01 B0 0100 0001", 0, "FB0(1,256,1)"},
    {"Exception", VxModbusTcpStd, "01,03,01,00,00,0D", "0000 0000 0003 01 83 02", 4, "FEx(1,3,2)"},
    {"ExceptionOld", VxModbusTcpOld, "01,03,01,00,00,0D", "0000 0000 0003 01 83 02", 4, "Error(4)"},
    {"ByteCountMismatch", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0007 01 03 03 0001 0002", 3, "Error(3)"},
    {"ByteCountShortensReply", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0005 01 03 02 0001", 2, "Error(2)"},
    {"WriteEchoMismatch", VxModbusTcpStd, "01,06,00,10,00,01", "0000 0000 0006 01 06 0010 0002", 3, "Error(3)"},
    {"WrongTransactionId", VxModbusTcpStd, "01,03,01,00,00,02", "0001 0000 0007 01 03 04 0001 0002", 2, "Error(2)"},
    {"WrongLengthField", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0008 01 03 04 0001 0002", 2, "Error(2)"},
    {"WrongUnit", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0007 02 03 04 0001 0002", 2, "Error(2)"},
    {"Short", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0007 01", 2, "Error(2)"},
    {"ShortOld", VxModbusTcpOld, "01,03,01,00,00,02", "0000 0000 0007 01", 1, "Error(1)"},
    {"Truncated", VxModbusTcpStd, "01,03,01,00,00,02", "0000 0000 0007 01 03 04 0001", 2, "Error(2)"},
    {"Silence", VxModbusTcpStd, "01,03,01,00,00,02", "", 1, "Error(1)"},
    {"Broadcast", VxModbusTcpStd, "00,06,00,10,00,01", "", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Replies, TcpMasterReplyTest, testing::ValuesIn(kReplies),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TcpMasterTest, AFailingHandlerNeitherSkipsAfterResponseNorStopsPolling) {
  QStringList handlerErrors;
  master->OnHandlerError = [&](QObject *, const QString &message) { handlerErrors << message; };
  master->OnF03Response = [](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &) {
    throw std::runtime_error("decoder failed");
  };
  texts << "01,03,00,00,00,01" << "01,03,00,00,00,01";
  ASSERT_TRUE(master->Start(true));
  for (int id = 0; id < 2; ++id) {
    clock.Advance(5);
    // Answers the query in flight by putting 0, then 1, into the low byte of the transaction id.
    master->CommReceiveData(HexBytes("0000 0000 0005 01 03 02 0007").replace(1, 1, QByteArray(1, char(id))));
    while (results.size() == id && clock.FireNext()) {
    }
  }
  // Start(true) keeps polling, and with the queue empty it would go on repeating the last frame.
  master->Halt();
  // The exception thrown by the handler does not alter the result code: both replies were good,
  // and both reached OnAfterResponse.
  EXPECT_EQ(results, (QList<uint8_t>{0, 0}));
  EXPECT_EQ(handlerErrors, (QStringList{"decoder failed", "decoder failed"}));
}

TEST_F(TcpMasterTest, ReconnectsBeforeTheNextQueryAfterTheConnectionWasLost) {
  DropConnection();
  EXPECT_TRUE(master->NeedReconnect());
  client->FailConnect = true;
  EXPECT_EQ(Exchange("01,03,00,00,00,01"), mrNoReply);
  EXPECT_TRUE(master->NeedReconnect());
  // The connect failed, so there was no connection to take the frame, and the query still ended
  // with a result.
  EXPECT_TRUE(sent.isEmpty());

  client->FailConnect = false;
  bool activeAtSend = false;
  master->OnSendData = [&](QObject *, const QByteArray &frame) {
    sent << frame;
    activeAtSend = master->Transport().Active();
  };
  Exchange("01,03,00,00,00,01");
  EXPECT_FALSE(master->NeedReconnect());
  // One connect from SetUp, one that failed and one that succeeded.
  EXPECT_EQ(client->ConnectCalls, 3);
  EXPECT_EQ(sent.size(), 1);
  EXPECT_TRUE(activeAtSend);
}

// The transport's reader and writer run only while the master polls: an
// open master left alone keeps its connection and no thread.
TEST_F(TcpMasterTest, TheTransportThreadsRunOnlyWhilePolling) {
  const auto threadsRun = [this] { return master->Transport().Global().ReadThread && master->Transport().Global().WriteThread; };
  EXPECT_FALSE(threadsRun());
  bool runningAtSend = false;
  master->OnSendData = [&](QObject *, const QByteArray &frame) {
    sent << frame;
    runningAtSend = threadsRun() && master->Transport().Active();
  };
  for (int round = 0; round < 2; ++round) {
    // The ids follow the rounds, 0 and then 1, since the master stays open in between and its
    // numbering goes on.
    EXPECT_EQ(Exchange("01,03,00,00,00,01", HexBytes("0000 0000 0005 01 03 02 0007").replace(1, 1, QByteArray(1, char(round))), 5),
              mrSuccess);
    EXPECT_TRUE(runningAtSend);
    EXPECT_FALSE(threadsRun());
    EXPECT_TRUE(master->Transport().Suspended());
    EXPECT_TRUE(master->Opened());
  }
  // Halted while polling: the same.
  texts << "01,03,00,00,00,01";
  ASSERT_TRUE(master->Start(true));
  EXPECT_TRUE(threadsRun());
  master->Halt();
  EXPECT_FALSE(threadsRun());
  // Still the connect from SetUp: stopping and restarting the threads must not cost a new
  // connection.
  EXPECT_EQ(client->ConnectCalls, 1);
}

// A connection found ended when polling starts again (the peer closed it
// while nothing read it) is connected again before the first query.
TEST_F(TcpMasterTest, AConnectionThatEndedWhileNotPolledIsConnectedBeforeTheFirstQuery) {
  // Unlike DropConnection, this does not run the event loop, so the master has to find the ended
  // connection when it starts.
  client->Disconnect();
  Exchange("01,03,00,00,00,01");
  // The connect from SetUp and the one made ahead of the query.
  EXPECT_EQ(client->ConnectCalls, 2);
  EXPECT_EQ(sent.size(), 1);
  EXPECT_FALSE(master->NeedReconnect());
}

// A frame the lost connection cannot take reaches no meter: its query fails
// when the query interval has passed, not at the time-out, so a window
// counts the failures of a meter that is gone at the pace of the query
// interval. A sent frame without a reply still waits for the time-out.
TEST_F(TcpMasterTest, AQueryWhoseFrameTheLostConnectionRefusesFailsAfterTheQueryInterval) {
  DropConnection();
  client->FailConnect = true;
  for (int query = 0; query < 2; ++query) {
    const qint64 start = clock.Now();
    EXPECT_EQ(Exchange("01,03,00,00,00,01"), mrNoReply);
    // QueryInterval + 1 = 51. The second round shows that a repeated failure keeps the same pace.
    EXPECT_EQ(evaluatedAt.last() - start, 51) << query;
  }
  EXPECT_TRUE(sent.isEmpty());
  client->FailConnect = false;
  const qint64 start = clock.Now();
  EXPECT_EQ(Exchange("01,03,00,00,00,01"), mrNoReply);
  EXPECT_EQ(sent.size(), 1);
  // The reconnect takes no virtual time, so the full wait is QueryTimeout + 1 = 501, counted from
  // before Start.
  EXPECT_EQ(evaluatedAt.last() - start, 501);
}

TEST_F(TcpMasterTest, WithoutAutoConnectTheLostConnectionStaysLost) {
  master->AutoConnect = false;
  DropConnection();
  Exchange("01,03,00,00,00,01");
  // Only the connect from SetUp; the query was not allowed to add another.
  EXPECT_EQ(client->ConnectCalls, 1);
  EXPECT_TRUE(master->NeedReconnect());
}

TEST_F(TcpMasterTest, KeepsTheEventLoopRunningWhileAReconnectIsAwaited) {
  DropConnection();
  client->HoldConnect = true;
  int ticks = 0;
  // A real timer, because the virtual clock does not drive Qt's event loop. Its ticks arrive only
  // if Start processes events while it waits, and the fifth one lets the connect finish.
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (++ticks == 5) client->ReleaseConnect();
  });
  ticker.start(5);
  texts << "01,03,00,00,00,01";
  ASSERT_TRUE(master->Start(false));
  EXPECT_GE(ticks, 5);
  EXPECT_FALSE(master->NeedReconnect());
  EXPECT_EQ(sent.size(), 1);
  // No reply is supplied, so the query is still open and is ended here.
  master->Halt();
}

TEST_F(TcpMasterTest, CloseDuringAReconnectAbandonsItAndAsksForNothing) {
  DropConnection();
  client->HoldConnect = true;
  // Fires while Start is still waiting further up the stack, so Close runs nested inside it.
  QTimer::singleShot(20, [this] { master->Close(); });
  texts << "01,03,00,00,00,01";
  master->Start(false);
  EXPECT_TRUE(client->ConnectCancelled);
  EXPECT_FALSE(master->Opened());
  EXPECT_FALSE(master->Polling());
  EXPECT_FALSE(master->Transport().Connecting());
  // The connection is restored before the text is asked for, so an abandoned reconnect never gets
  // as far as OnQueryData.
  EXPECT_EQ(queryDataCalls, 0);
  EXPECT_TRUE(sent.isEmpty());
}

TEST_F(TcpMasterTest, DestroyingTheMasterDuringAReconnectIsSafe) {
  DropConnection();
  client->HoldConnect = true;
  // The master is deleted while its own Start is still on the stack, so Start must not touch its
  // members after the wait. Setting the pointer to null keeps TearDown from deleting it again.
  QTimer::singleShot(20, [this] {
    delete master;
    master = nullptr;
  });
  texts << "01,03,00,00,00,01";
  master->Start(false);
  EXPECT_EQ(master, nullptr);
  // The counter belongs to the fixture, so it can still be read after the master is gone.
  EXPECT_EQ(queryDataCalls, 0);
}

TEST(TcpMasterOpen, FailsWhenTheConnectFails) {
  auto *client = new MemoryTcpClient;
  client->FailConnect = true;
  TVxModbusTcp master(nullptr, client);
  EXPECT_FALSE(master.Open());
  EXPECT_FALSE(master.Opened());
  // Polling needs an opened master; Start refuses and does not try to connect by itself.
  EXPECT_FALSE(master.Start(true));
}

TEST(TcpMasterOpen, ChangingHostOrPortClosesTheConnection) {
  auto *client = new MemoryTcpClient;
  TVxModbusTcp master(nullptr, client);
  EXPECT_EQ(master.Port(), 502);
  EXPECT_EQ(master.QueryTimeout, 10000);
  EXPECT_EQ(master.ConnectTimeout(), 30000u);
  ASSERT_TRUE(master.Open());
  // Writing the values already in force must leave the connection open; only a real change closes
  // it.
  master.SetPort(502);
  master.SetHost(master.Host());
  EXPECT_TRUE(master.Opened());
  master.SetPort(1502);
  EXPECT_FALSE(master.Opened());
  ASSERT_TRUE(master.Open());
  // Counts as a change only because the default host is not this same text.
  master.SetHost("localhost");
  EXPECT_FALSE(master.Opened());
  EXPECT_FALSE(client->Connected());
}

} // namespace
