// Request texts under the TCP master's rules, and the MBAP check of replies.
#include "comm/VxModbusFrame.h"
#include "support/HexBytes.h"
#include "comm/VxModbusTcpFrame.h"

#include <gtest/gtest.h>

namespace {


// Checks both directions of Modbus TCP framing: request texts turned into MBAP frames with
// predicted reply lengths, and received bytes accepted or refused against such a request. The
// first table drives BuildTcpQuery under both function-code sets. The second alters one correct
// reply in different places and passes it to CheckTcpFrame, using the frame and lengths of a query
// built in the same test. Requests and replies therefore have to share transaction id 0x0013.
constexpr auto Std = TProtocolVersion::pvGB19582_2008;
constexpr auto Old = TProtocolVersion::pvOldFormat;

struct QueryCase {
  const char *name;
  const char *text;
  TProtocolVersion version;
  bool valid;
  // The length field counts the unit byte and what follows it: 6 for a plain read, 0x000B = 11 for
  // the write of two registers. No check sum follows.
  const char *frame; // with transaction id 0x0013
  // Six header bytes come before the unit, so 13 registers give 6 + 3 + 26 = 35 and a write
  // acknowledgement gives 6 + 6 = 12. Broadcasts expect 0.
  int replyLength;
  // Header, unit, function and code make 9 under both sets, unlike the serial rows, where the old
  // set has 0.
  int exceptionLength;
  bool broadcast;
};

class TcpQueryTest : public testing::TestWithParam<QueryCase> {};

TEST_P(TcpQueryTest, ParsesAndFrames) {
  const QueryCase &c = GetParam();
  const TTcpQuery q = BuildTcpQuery(c.text, c.version, 0x0013);
  EXPECT_EQ(q.Valid, c.valid);
  // A refused text is checked against fixed values and leaves early, because its frame column is
  // empty. The broadcast flag is not compared in that case.
  if (!c.valid) {
    EXPECT_EQ(q.Frame, QByteArray(1, NullChar));
    EXPECT_EQ(q.RequestLength, 1);
    EXPECT_EQ(q.ReplyLength, 0);
    EXPECT_EQ(q.ExceptionLength, 0);
    return;
  }
  // Both sides go through toHex so that a mismatch prints as readable bytes and the grouping in
  // the table does not matter.
  EXPECT_EQ(q.Frame.toHex(' '), HexBytes(c.frame).toHex(' '));
  EXPECT_EQ(q.RequestLength, q.Frame.size());
  EXPECT_EQ(q.ReplyLength, c.replyLength);
  EXPECT_EQ(q.ExceptionLength, c.exceptionLength);
  EXPECT_EQ(q.Broadcast, c.broadcast);
}

// Bytes beyond the length that the function calls for are dropped, whereas an unknown function
// such as 30 is sent whole. Slave 0 is a broadcast under Std but an ordinary address under Old. A
// broadcast write with byte count 3 for two registers still passes, and a broadcast read is
// refused.
const QueryCase kQueries[] = {
    {"ReadHolding", "01,03,01,00,00,0D", Std, true, "0013 0000 0006 01 03 0100 000D", 35, 9, false},
    {"ExtraByteDropped", "01,03,01,00,00,0D,FF", Std, true, "0013 0000 0006 01 03 0100 000D", 35, 9, false},
    {"ReadHoldingOld", "01,03,01,00,00,0D", Old, true, "0013 0000 0006 01 03 0100 000D", 35, 9, false},
    {"TooShort", "01,03,01,00", Std, false, "", 0, 0, false},
    {"ReadCoils", "01,01,00,00,00,0A", Std, true, "0013 0000 0006 01 01 0000 000A", 11, 9, false},
    {"WriteCoil", "01,05,00,10,FF,00", Std, true, "0013 0000 0006 01 05 0010 FF00", 12, 9, false},
    {"CoilValueOnlyStandard", "01,05,00,10,12,34", Std, true, "0013 0000 0006 01 05 0010 1234", 12, 9, false},
    {"CoilValueRefusedOld", "01,05,00,10,12,34", Old, false, "", 0, 0, false},
    {"ZeroCountStandard", "01,03,00,00,00,00", Std, true, "0013 0000 0006 01 03 0000 0000", 9, 9, false},
    {"ZeroCountOld", "01,03,00,00,00,00", Old, false, "", 0, 0, false},
    {"WriteMultiple", "01,10,00,10,00,02,04,00,01,00,02", Std, true, "0013 0000 000B 01 10 0010 0002 04 0001 0002", 12, 9,
     false},
    // A request shorter than its byte count goes out as it is, and the
    // length field counts what is sent.
    {"ShortWriteSentAsIs", "01,10,00,10,00,02,04,00,01", Std, true, "0013 0000 0009 01 10 0010 0002 04 0001", 12, 9,
     false},
    {"Maker6A", "01,6A,00,10,00,01,02,00,05", Std, true, "0013 0000 0009 01 6A 0010 0001 02 0005", 12, 9, false},
    // B0 is the maker's write with the layout of 10: its 6-byte PDU
    // acknowledgement is expected under both sets.
    {"MakerB0", "01,B0,01,00,00,01,02,00,05", Std, true, "0013 0000 0009 01 B0 0100 0001 02 0005", 12, 9, false},
    {"MakerB0Old", "01,B0,01,00,00,01,02,00,05", Old, true, "0013 0000 0009 01 B0 0100 0001 02 0005", 12, 9, false},
    {"MakerB0ExtraDropped", "01,B0,01,00,00,01,02,00,05,77", Std, true, "0013 0000 0009 01 B0 0100 0001 02 0005", 12, 9,
     false},
    {"UnknownSentWhole", "01,30,00", Std, true, "0013 0000 0003 01 30 00", 9, 9, false},
    {"BroadcastWrite", "00,06,00,10,00,01", Std, true, "0013 0000 0006 00 06 0010 0001", 0, 0, true},
    {"BroadcastAddressedInOldSet", "00,06,00,10,00,01", Old, true, "0013 0000 0006 00 06 0010 0001", 12, 9, false},
    {"BroadcastCountsUnchecked", "00,10,00,10,00,02,03,00,01,00", Std, true, "0013 0000 000A 00 10 0010 0002 03 000100",
     0, 0, true},
    {"BroadcastMakerB0", "00,B0,00,10,00,01,02,00,05", Std, true, "0013 0000 0009 00 B0 0010 0001 02 0005", 0, 0, true},
    {"BroadcastReadRefused", "00,03,00,00,00,01", Std, false, "", 0, 0, false},
    {"OldCharactersRefused", "01,29,00,00,00,01,41", Old, false, "", 0, 0, false},
    {"OldStatusRefused", "01,C4", Old, false, "", 0, 0, false},
    {"NotHex", "01,03,01,00,00,0G", Std, false, "", 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Rules, TcpQueryTest, testing::ValuesIn(kQueries),
                         [](const auto &info) { return std::string(info.param.name); });

struct FrameCase {
  const char *name;
  QByteArray received;
  bool accepted;
};

// 26 data bytes: the reply to 13 registers.
QByteArray Registers13() { return QByteArray(26, '\x5A'); }
// 0x1D = 29 counts unit, function, byte count and 26 data bytes; with the 6 bytes before them the
// frame is 35 long, exactly the predicted length.
QByteArray GoodReply() { return HexBytes("0013 0000 001D 01 03 1A") + Registers13(); }
// Function 0x83 is 0x03 with the top bit set; 3 counts unit, function and code.
QByteArray Exception() { return HexBytes("0013 0000 0003 01 83 02"); }

// Changes one byte in its own copy, so calls can be nested. The offset must lie inside the array.
QByteArray With(QByteArray bytes, int offset, char value) {
  bytes[offset] = value;
  return bytes;
}

class TcpFrameCheckTest : public testing::TestWithParam<FrameCase> {};

TEST_P(TcpFrameCheckTest, ChecksHeaderAndLength) {
  const TTcpQuery q = BuildTcpQuery("01,03,01,00,00,0D", Std, 0x0013);
  QByteArray reply;
  EXPECT_EQ(CheckTcpFrame(q.Frame, GetParam().received, q.ReplyLength, q.ExceptionLength, reply), GetParam().accepted);
  if (GetParam().accepted) {
    // Bytes past the predicted length are cut off. An exception has only 9 bytes, so left()
    // returns it whole.
    EXPECT_EQ(reply, GetParam().received.left(q.ReplyLength));
  }
}

// Offsets 0-1 hold the transaction id, 2-3 the protocol, 4-5 the length, 6 the unit and 7 the
// function. Two extra bytes after a normal reply are tolerated, but a single one after an
// exception is not.
const FrameCase kFrames[] = {
    {"Good", GoodReply(), true},
    {"TrailingBytesCut", GoodReply() + HexBytes("0102"), true},
    {"Exception", Exception(), true},
    {"WrongTransactionHigh", With(GoodReply(), 0, 0x01), false},
    {"WrongTransactionLow", With(GoodReply(), 1, 0x14), false},
    {"WrongProtocol", With(GoodReply(), 3, 0x01), false},
    {"WrongUnit", With(GoodReply(), 6, 0x02), false},
    {"WrongFunction", With(GoodReply(), 7, 0x04), false},
    {"LengthFieldTooLarge", With(GoodReply(), 5, 0x1E), false},
    {"LengthFieldTooSmall", With(GoodReply(), 5, 0x1C), false},
    {"LengthFieldHuge", With(With(GoodReply(), 4, char(0xFF)), 5, char(0xFF)), false},
    {"Truncated", GoodReply().left(34), false},
    {"HeaderOnly", GoodReply().left(7), false},
    {"Empty", QByteArray(), false},
    {"ExceptionWithTrailingByte", Exception() + HexBytes("00"), false},
    {"ExceptionLengthFieldWrong", With(Exception(), 5, 0x04), false},
};

INSTANTIATE_TEST_SUITE_P(Replies, TcpFrameCheckTest, testing::ValuesIn(kFrames),
                         [](const auto &info) { return std::string(info.param.name); });

// A request whose reply could not fit a Modbus TCP frame: a reply that
// announces it is refused even when its length field matches its size.
TEST(TcpFrameCheck, RefusesLengthBeyondTheLargestFrame) {
  const TTcpQuery q = BuildTcpQuery("01,03,00,00,00,C8", Std, 0x0013); // 200 registers
  ASSERT_EQ(q.ReplyLength, 6 + 3 + 400);
  // The two zero bytes are overwritten below once the total size is known. The byte count shows
  // 0x90 because 400 = 0x190 does not fit one byte.
  QByteArray received = HexBytes("0013 0000") + QByteArray(2, 0) + HexBytes("01 03 90") + QByteArray(400, '\x11');
  const int lengthField = int(received.size()) - 6;
  // High byte first: 409 - 6 = 403 = 0x0193 is stored as 01 93, so the field agrees with the size
  // and cannot be the cause of the refusal.
  received[4] = char(lengthField >> 8);
  received[5] = char(lengthField & 0xFF);
  QByteArray reply;
  EXPECT_FALSE(CheckTcpFrame(q.Frame, received, q.ReplyLength, q.ExceptionLength, reply));
}

} // namespace
