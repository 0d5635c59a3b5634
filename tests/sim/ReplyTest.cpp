// Replies without any line: libmodbus's answers through the socketpair, the
// maker's 6A/B0 encoder, the bank's slave rules, and the shaping of replies by
// fault injection.
#include "LineClient.h"

#include "core/Crc16.h"
#include "core/DemoProfile.h"
#include "core/MeterBank.h"

#include <gtest/gtest.h>

namespace {

// Drives the simulator core without a line: the fixture passes complete frames to
// MeterBank::answer and compares the bytes that come back with what the register stores then hold.
// The bank keeps stores, request log and pending faults together, so the requests within one test
// build on each other, while each test gets a fresh bank. The later tests take the fault path
// apart: FaultPlan picks the faults for a request, ParseFault builds them from text, and
// ShapeReply turns a finished reply and its faults into a Delivery.
QByteArray ReplyHex(const char *hex) { return QByteArray::fromHex(hex); }

// Slaves 1 and 2 with the demo profile: holding 0x0000 = 0x0100, 0x0101 for slave 1.
class ReplyTest : public testing::Test {
protected:
  ReplyTest() {
    for (int slave : {1, 2}) {
      bank.addSlave(slave);
      // The slave number goes into the loader because the demo values depend on it; that lets a
      // reply show which slave answered.
      bank.withStore(slave, [slave](RegisterStore &store) { LoadDemoProfile(store, slave); });
    }
  }
  // An empty result stands for anything but Send, so silence and a dropped connection look alike
  // here. Chunks are joined, which hides a split.
  QByteArray reply(Framing framing, const QByteArray &request) {
    const Delivery delivery = bank.answer(framing, request, QStringLiteral("test"));
    return delivery.action == Delivery::Action::Send ? delivery.chunks.join() : QByteArray();
  }
  MeterBank bank;
};

TEST_F(ReplyTest, AnswersStandardAndMakerFunctions) {
  // An exception sets the top bit of the function code: 6A becomes EA, 41 becomes C1. Two
  // registers need four data bytes, so a byte count of 3 gives code 03; two registers from 0xFFFF
  // run past the last one and give 02. B0 has that bit set already, so a refusal could not be told
  // from an acknowledgement.
  struct Case {
    const char *name;
    Framing framing;
    QByteArray request;
    QByteArray reply;
  } cases[] = {
      {"RTU read holding", Framing::Rtu, Rtu("010300000002"), Rtu("01030401000101")},
      {"RTU read input", Framing::Rtu, Rtu("020400000001"), Rtu("0204024200")},
      {"RTU read coils", Framing::Rtu, Rtu("010100000008"), Rtu("01010155")},
      {"TCP read holding echoes the transaction id", Framing::Tcp, Tcp(0xBEEF, "010301000002"),
       Tcp(0xBEEF, "01030403e803e9")},
      {"TCP read discrete inputs", Framing::Tcp, Tcp(7, "020200000008"), Tcp(7, "02020149")},
      {"RTU 6A acknowledged", Framing::Rtu, Rtu("016a00200002041234abcd"), Rtu("016a00200002")},
      {"RTU B0 acknowledged", Framing::Rtu, Rtu("01b000300001020102"), Rtu("01b000300001")},
      {"TCP 6A acknowledged in 12 bytes", Framing::Tcp, Tcp(0x0102, "016a00200002041234abcd"),
       Tcp(0x0102, "016a00200002")},
      {"TCP B0 acknowledged", Framing::Tcp, Tcp(0x0103, "01b000300001020102"), Tcp(0x0103, "01b000300001")},
      {"6A with a wrong byte count", Framing::Rtu, Rtu("016a00200002031234ab"), Rtu("01ea03")},
      {"6A past the last register", Framing::Tcp, Tcp(9, "016affff00020400010002"), Tcp(9, "01ea02")},
      {"B0 refused in silence: it has no exception form", Framing::Rtu, Rtu("01b0ffff00020400010002"), {}},
      {"illegal function from libmodbus", Framing::Tcp, Tcp(3, "0141"), Tcp(3, "01c101")},
      {"illegal address from libmodbus", Framing::Rtu, Rtu("0103fff00020"), Rtu("018302")},
      {"unknown slave is silent", Framing::Rtu, Rtu("090300000001"), {}},
      {"unknown unit is silent", Framing::Tcp, Tcp(1, "090300000001"), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reply(c.framing, c.request).toHex(' '), c.reply.toHex(' '));
  }
  // Six header bytes, then unit, function, start and count: 6 + 1 + 1 + 2 + 2 = 12.
  EXPECT_EQ(Tcp(0x0102, "016a00200002").size(), 12);
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x0020, 2), (QList<quint16>{0x1234, 0xABCD}));
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x0030, 1), QList<quint16>{0x0102});
  // Requests that were refused or met with silence are logged too, so the count equals the number
  // of cases.
  EXPECT_EQ(bank.requestCount(), static_cast<int>(std::size(cases)));
  // The log keeps the frame as it arrived, CRC included.
  EXPECT_EQ(bank.requests().first().frame, cases[0].request);
}

// Each write is acknowledged in its own function's form, then read back from the bank, so an
// acknowledgement without a store would fail.
TEST_F(ReplyTest, StoresWritesOfStandardFunctions) {
  EXPECT_EQ(reply(Framing::Rtu, Rtu("010600101234")), Rtu("010600101234"));
  EXPECT_EQ(reply(Framing::Tcp, Tcp(5, "02100040000204000a000b")), Tcp(5, "021000400002"));
  EXPECT_EQ(reply(Framing::Rtu, Rtu("01050003ff00")), Rtu("01050003ff00"));
  EXPECT_EQ(reply(Framing::Rtu, Rtu("010f0010000a02ff03")), Rtu("010f0010000a"));
  // 0x17 writes before it reads.
  EXPECT_EQ(reply(Framing::Tcp, Tcp(6, "0117000000020001000102abcd")), Tcp(6, "0117040100abcd"));
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x0010, 1), QList<quint16>{0x1234});
  EXPECT_EQ(bank.read(2, Table::HoldingRegisters, 0x0040, 2), (QList<quint16>{10, 11}));
  EXPECT_EQ(bank.read(1, Table::Coils, 0x0003, 1), QList<quint16>{1});
  // Coils are packed low bit first: eight come from FF and two from 03, which fills 0x0010 to
  // 0x0019. The eleventh, 0x001A, lies past the write.
  EXPECT_EQ(bank.read(1, Table::Coils, 0x0010, 11), (QList<quint16>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

// Address 0 means every slave. The standard 06 fills 0x0050 and the maker's B0 fills 0x0051, and
// neither may be answered, since several slaves would talk at once on a real bus.
TEST_F(ReplyTest, RtuBroadcastWritesEverySlaveAndStaysSilent) {
  EXPECT_TRUE(reply(Framing::Rtu, Rtu("000600505678")).isEmpty());
  EXPECT_TRUE(reply(Framing::Rtu, Rtu("00b000510001024321")).isEmpty());
  for (int slave : {1, 2})
    EXPECT_EQ(bank.read(slave, Table::HoldingRegisters, 0x0050, 2), (QList<quint16>{0x5678, 0x4321}));
}

TEST_F(ReplyTest, ExceptionFaultStoresNothing) {
  bank.addFault(Fault::exception(0x04));
  EXPECT_EQ(reply(Framing::Rtu, Rtu("010600101234")), Rtu("018604"));
  // 0x0110 is the demo value, so the refused 0x1234 never reached the store.
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x0010, 1), QList<quint16>{0x0110});
}

TEST(FaultPlan, CountsDownAndFilters) {
  FaultPlan plan;
  plan.add(Fault::delay(10).times(2));
  plan.add(Fault::noReply().forSlave(2).forFunction(0x03));
  plan.add(Fault::badCrc().untilCleared());
  // Asking is not free of effects: take() spends one reply of each counted fault it returns, so
  // the order of the calls below matters.
  const auto kinds = [&](int slave, int function) {
    QList<Fault::Kind> taken;
    for (const Fault &fault : plan.take(slave, function))
      taken.append(fault.kind);
    return taken;
  };
  using K = Fault::Kind;
  // The first two calls use up the delay. The second has the right slave but function 04, so it
  // leaves the no-reply fault unspent; the third takes it, and with no count given it lasts one
  // reply. Only the bad CRC is left for the fourth.
  EXPECT_EQ(kinds(1, 0x03), (QList<K>{K::Delay, K::BadCrc}));
  EXPECT_EQ(kinds(2, 0x04), (QList<K>{K::Delay, K::BadCrc}));
  EXPECT_EQ(kinds(2, 0x03), (QList<K>{K::NoReply, K::BadCrc}));
  EXPECT_EQ(kinds(2, 0x03), QList<K>{K::BadCrc});
  // Clearing also removes faults marked untilCleared.
  plan.clear();
  EXPECT_TRUE(kinds(2, 0x03).isEmpty());
}

TEST(FaultPlan, ARateSpoilsThatShareOfTheRepliesSpreadEvenly) {
  FaultPlan plan;
  plan.add(Fault::noReply().untilCleared().atRate(0.25));
  plan.add(Fault::badCrc().times(2).atRate(0.5));
  QString pattern;
  // At rate 0.25 the no-reply fault falls on calls 4, 8 and 12. At 0.5 the bad CRC falls on calls
  // 2 and 4, which spends its two replies. Call 4 gets both, in the order they were added.
  for (int i = 0; i < 12; ++i) {
    QString reply;
    for (const Fault &fault : plan.take(1, 0x03))
      reply += fault.kind == Fault::Kind::NoReply ? 'n' : 'c';
    pattern += (reply.isEmpty() ? QStringLiteral("-") : reply) + ' ';
  }
  // Only spoiled replies count towards a fault's number of replies.
  EXPECT_EQ(pattern, QStringLiteral("- c - nc - - - n - - - n "));
}

TEST(FaultPlan, AStartFilterTakesOnlyTheRequestsForThatRegister) {
  FaultPlan plan;
  plan.add(Fault::noReply().forStart(0x4190).untilCleared());
  const auto taken = [&](int function, int start) { return plan.take(1, function, start).size(); };
  EXPECT_EQ(taken(0x03, 0x4190), 1);
  EXPECT_EQ(taken(0x03, 0x4124), 0);
  // Without a start register, -1 is passed, and a fault filtered by start does not match it.
  EXPECT_EQ(taken(0x03, -1), 0) << "a request without a start register";
  EXPECT_EQ(taken(0x10, 0x4190), 1);
  // The argument begins at the function code, without slave address or CRC, so the start is in
  // bytes 1 and 2: 41 90. A lone function code is too short to have one.
  EXPECT_EQ(RequestStart(QByteArray::fromHex("0341900056")), 0x4190);
  EXPECT_EQ(RequestStart(QByteArray::fromHex("6a")), -1);
}

TEST_F(ReplyTest, AStartFaultSilencesOnlyThatBlocksReads) {
  bank.addFault(Fault::noReply().forStart(0x0010).untilCleared());
  EXPECT_TRUE(reply(Framing::Rtu, Rtu("010300100001")).isEmpty());
  // The filter compares the start register, so a read beginning one register later is answered.
  EXPECT_FALSE(reply(Framing::Rtu, Rtu("010300110001")).isEmpty());
}

// pelora-sim's --fault texts: every kind, its value, and the options.
TEST(ParseFault, ReadsEveryKindAndRefusesBadTexts) {
  using K = Fault::Kind;
  // In the filters -1 means no restriction. Function, start and exception codes are read as hex,
  // delays and gaps as decimal; wrong-address and wrong-length without a value shift by 1.
  const struct {
    const char *text;
    K kind;
    int value, gapMs;
    QByteArray bytes;
    double rate;
    int slave, function, start = -1;
  } good[] = {
      {"no-reply", K::NoReply, 0, 0, {}, 1.0, -1, -1},
      {"delay=300,rate=10%", K::Delay, 300, 0, {}, 0.1, -1, -1},
      {"split=3/20", K::Split, 3, 20, {}, 1.0, -1, -1},
      {"bad-crc,slave=2,function=03", K::BadCrc, 0, 0, {}, 1.0, 2, 3},
      {"wrong-address", K::WrongAddress, 1, 0, {}, 1.0, -1, -1},
      {"wrong-address=3", K::WrongAddress, 3, 0, {}, 1.0, -1, -1},
      {"exception=0b", K::Exception, 0x0B, 0, {}, 1.0, -1, -1},
      {"stray=ff00,rate=0.5", K::StrayBytes, 0, 0, QByteArray::fromHex("ff00"), 0.5, -1, -1},
      {"drop,rate=1%", K::DropConnection, 0, 0, {}, 0.01, -1, -1},
      {"wrong-tid=2", K::WrongTransactionId, 2, 0, {}, 1.0, -1, -1},
      {"wrong-length", K::WrongLength, 1, 0, {}, 1.0, -1, -1},
      {"no-reply,start=4190,slave=5", K::NoReply, 0, 0, {}, 1.0, 5, -1, 0x4190},
  };
  for (const auto &c : good) {
    SCOPED_TRACE(c.text);
    QString error;
    const std::optional<Fault> fault = ParseFault(QString::fromLatin1(c.text), &error);
    ASSERT_TRUE(fault) << qPrintable(error);
    EXPECT_EQ(fault->kind, c.kind);
    EXPECT_EQ(fault->value, c.value);
    EXPECT_EQ(fault->gapMs, c.gapMs);
    EXPECT_EQ(fault->bytes, c.bytes);
    EXPECT_DOUBLE_EQ(fault->rate, c.rate);
    EXPECT_EQ(fault->slave, c.slave);
    EXPECT_EQ(fault->function, c.function);
    EXPECT_EQ(fault->start, c.start);
    // A fault from text lasts until cleared, unlike one built in code, which by default lasts a
    // single reply.
    EXPECT_EQ(fault->replies, Fault::kUntilCleared);
  }
  // Where a text begins with a valid delay or no-reply, the option after it causes the refusal.
  // Since start is hex, 10000 is 0x10000, one past the 16-bit range.
  for (const char *bad : {"", "late", "delay", "delay=x", "no-reply=1", "split=3", "split=0/20", "exception",
                          "exception=0", "stray=f", "stray=zz", "delay=5,rate=0", "delay=5,rate=150%",
                          "delay=5,slave=300", "delay=5,when=now", "no-reply,start=10000", "no-reply,start=x"}) {
    QString error;
    EXPECT_FALSE(ParseFault(QString::fromLatin1(bad), &error)) << bad;
    EXPECT_TRUE(error.startsWith(QStringLiteral("bad fault"))) << bad;
  }
}

TEST(ShapeReply, AppliesEachFault) {
  const QByteArray rtu = Rtu("01030401000101");
  const QByteArray tcp = Tcp(0x0102, "01030401000101");
  QByteArray badCrc = rtu;
  // Flipping every bit of the last CRC byte guarantees a mismatch while the length stays the same.
  badCrc[badCrc.size() - 1] = static_cast<char>(badCrc.back() ^ 0xFF);
  using A = Delivery::Action;
  // Wrong address adds its value to the slave number and the CRC is computed anew. A bad CRC is
  // applied after that even when listed first, or the new CRC would hide it. A split of 4 cuts the
  // nine RTU bytes into 4, 4 and 1. Wrong length -2 turns the length field from 7 into 5 and
  // leaves the bytes after it alone.
  struct Case {
    const char *name;
    Framing framing;
    QList<Fault> faults;
    A action;
    QList<QByteArray> chunks;
    int delayMs;
  } cases[] = {
      {"none", Framing::Rtu, {}, A::Send, {rtu}, 0},
      {"no reply", Framing::Tcp, {Fault::noReply()}, A::Silence, {tcp}, 0},
      {"delay", Framing::Rtu, {Fault::delay(120)}, A::Send, {rtu}, 120},
      {"split", Framing::Rtu, {Fault::split(4, 30)}, A::Send, {rtu.left(4), rtu.mid(4, 4), rtu.mid(8)}, 0},
      {"bad CRC", Framing::Rtu, {Fault::badCrc()}, A::Send, {badCrc}, 0},
      {"wrong address keeps a good CRC", Framing::Rtu, {Fault::wrongAddress()}, A::Send, {Rtu("02030401000101")}, 0},
      {"wrong address and bad CRC", Framing::Rtu, {Fault::badCrc(), Fault::wrongAddress(2)}, A::Send,
       {Rtu("03030401000101").left(8) + QByteArray(1, static_cast<char>(Rtu("03030401000101").back() ^ 0xFF))}, 0},
      {"stray bytes", Framing::Rtu, {Fault::strayBytes(ReplyHex("00ff"))}, A::Send, {ReplyHex("00ff") + rtu}, 0},
      {"wrong transaction id", Framing::Tcp, {Fault::wrongTransactionId()}, A::Send, {Tcp(0x0103, "01030401000101")}, 0},
      {"wrong length", Framing::Tcp, {Fault::wrongLength(-2)}, A::Send,
       {ReplyHex("0102000000050103040100 0101")}, 0},
      {"wrong unit id", Framing::Tcp, {Fault::wrongAddress()}, A::Send, {Tcp(0x0102, "02030401000101")}, 0},
      {"drop connection", Framing::Tcp, {Fault::dropConnection()}, A::DropConnection, {tcp}, 0},
      {"drop on RTU is silence", Framing::Rtu, {Fault::dropConnection()}, A::Silence, {rtu}, 0},
      {"CRC faults do not touch TCP", Framing::Tcp, {Fault::badCrc()}, A::Send, {tcp}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Delivery delivery = ShapeReply(c.framing, c.framing == Framing::Rtu ? rtu : tcp, c.faults);
    EXPECT_EQ(delivery.action, c.action);
    // For silence the chunks and delay are not compared, as nothing is sent; a dropped connection
    // still has them checked.
    if (c.action != A::Silence) {
      EXPECT_EQ(delivery.chunks, c.chunks);
      EXPECT_EQ(delivery.delayMs, c.delayMs);
    }
  }
  // An empty reply is silence even with no fault.
  EXPECT_EQ(ShapeReply(Framing::Rtu, {}, {}).action, A::Silence);
}

} // namespace
