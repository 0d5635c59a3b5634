// Request texts: parsing under both function-code sets, line lengths and framing.
#include "comm/VxModbusFrame.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {


// Turns request texts into serial Modbus frames and checks the bytes together with the line
// lengths predicted for request, reply and exception. The table rows run through BuildSerialQuery
// in RTU mode, several of them with the same text under both function-code sets to show where the
// rules part. Separate tests pin the check sums and the ASCII form. A refused text has one fixed
// outcome: a one-byte frame, lengths 1, 0 and 0, and no broadcast.
struct ParseCase {
  const char *name;
  const char *text;
  TProtocolVersion version;
  bool valid;
  const char *frame; // expected request bytes (without check sum), spaced hex
  int requestLength; // line form (RTU: + CRC)
  // For 13 registers: address, function, byte count, 26 data bytes and 2 CRC bytes make 31. In an
  // accepted row 0 means that no reply is expected.
  int replyLength;
  // Address, function, code and CRC make 5 under pvGB19582_2008. Rows of the old set and
  // broadcasts hold 0.
  int exceptionLength;
  bool broadcast;
};

constexpr auto GB = TProtocolVersion::pvGB19582_2008;
constexpr auto OLD = TProtocolVersion::pvOldFormat;

// The reader takes two digits and skips one character, whatever it is, so 010301 gives 01 and 30.
// The old set stops at 0x7D = 125 registers, whose reply is 250 + 5 = 255 bytes. Ten broadcast
// coils need two data bytes, so a count of one is refused. In the file record write, 7 header
// bytes and 2 data bytes make the count 9; with 8 the walk over the records does not end on the
// count.
const ParseCase kCases[] = {
    {"Read13Registers", "01,03,01,00,00,0D", GB, true, "01 03 01 00 00 0D", 8, 31, 5, false},
    {"ExtraByteDropped", "01,03,01,00,00,0D,FF", GB, true, "01 03 01 00 00 0D", 8, 31, 5, false},
    {"LowerCaseHex", "0a,03,01,00,00,0d", GB, true, "0A 03 01 00 00 0D", 8, 31, 5, false},
    {"AnySeparator", "01;03 01/00-00.0D", GB, true, "01 03 01 00 00 0D", 8, 31, 5, false},
    {"FourBytesTooShort", "01,03,01,00", GB, false, "", 1, 0, 0, false},
    {"SingleByte", "01", GB, false, "", 1, 0, 0, false},
    {"NotHex", "01,03,01,00,00,0G", GB, false, "", 1, 0, 0, false},
    {"NoSeparatorsReadsEveryThirdChar", "010301", GB, true, "01 30", 4, 5, 5, false},
    {"BroadcastWrite", "00,06,00,10,00,01", GB, true, "00 06 00 10 00 01", 8, 0, 0, true},
    {"Slave0AddressedUnderOldSet", "00,06,00,10,00,01", OLD, true, "00 06 00 10 00 01", 8, 8, 0, false},
    {"BroadcastCoilsCountMustFit", "00,0F,00,00,00,0A,01,FF", GB, false, "", 1, 0, 0, false},
    {"BroadcastUnknownFunction", "00,03,00,00,00,01", GB, false, "", 1, 0, 0, false},
    {"OldWriteRegisters", "01,10,00,10,00,02,04,00,01,00,02", OLD, true, "01 10 00 10 00 02 04 00 01 00 02", 13, 8, 0, false},
    {"OldWriteRegistersBadByteCount", "01,10,00,10,00,02,03,00,01,00", OLD, false, "", 1, 0, 0, false},
    {"StandardWriteByteCountNotChecked", "01,10,00,10,00,02,03,00,01,00,02", GB, true, "01 10 00 10 00 02 03 00 01 00", 12, 8, 5, false},
    {"OldVendorWrite", "01,B0,01,00,00,01,02,00,05", OLD, true, "01 B0 01 00 00 01 02 00 05", 11, 8, 0, false},
    {"VendorWriteUnderStandardSentWhole", "01,B0,01,00,00,01,02,00,05", GB, true, "01 B0 01 00 00 01 02 00 05", 11, 5, 5, false},
    {"OldCoilValueMustBeOnOrOff", "01,05,00,10,12,34", OLD, false, "", 1, 0, 0, false},
    {"StandardCoilAnyValue", "01,05,00,10,12,34", GB, true, "01 05 00 10 12 34", 8, 8, 5, false},
    {"OldZeroCount", "01,03,00,00,00,00", OLD, false, "", 1, 0, 0, false},
    {"StandardZeroCount", "01,03,00,00,00,00", GB, true, "01 03 00 00 00 00", 8, 5, 5, false},
    {"OldLongestRead", "01,03,00,00,00,7D", OLD, true, "01 03 00 00 00 7D", 8, 255, 0, false},
    {"OldReadTooLong", "01,03,00,00,00,7E", OLD, false, "", 1, 0, 0, false},
    {"OldF83LongReply", "01,83,00,00,03,E8", OLD, true, "01 83 00 00 03 E8", 8, 2008, 0, false},
    {"OldC4", "01,C4", OLD, true, "01 C4", 4, 7, 0, false},
    {"OldC5NoReply", "01,C5,00,01,FF,00", OLD, true, "01 C5 00 01 FF 00", 8, 0, 0, false},
    {"OldF29RawText", "01,29,00,10,00,03,ABC", OLD, true, "01 29 00 10 00 03 41 42 43", 11, 8, 0, false},
    {"OldF29TextTooShort", "01,29,00,10,00,05,ABC", OLD, false, "", 1, 0, 0, false},
    {"ReadFileRecord", "01,14,07,06,00,04,00,01,00,02", GB, true, "01 14 07 06 00 04 00 01 00 02", 12, 11, 5, false},
    {"WriteFileRecord", "01,15,09,06,00,04,00,01,00,01,12,34", GB, true, "01 15 09 06 00 04 00 01 00 01 12 34", 14, 14, 5, false},
    {"WriteFileRecordWalkMisses", "01,15,08,06,00,04,00,01,00,01,12,34", GB, false, "", 1, 0, 0, false},
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, LengthsAndBytes) {
  const ParseCase &c = GetParam();
  const TSerialQuery q = BuildSerialQuery(c.text, {c.version, TTransmissionMode::tmRtu, TAsciiMode::amUpperCase, true});
  EXPECT_EQ(q.Valid, c.valid);
  EXPECT_EQ(q.RequestLength, c.requestLength);
  EXPECT_EQ(q.ReplyLength, c.replyLength);
  EXPECT_EQ(q.ExceptionLength, c.exceptionLength);
  EXPECT_EQ(q.Broadcast, c.broadcast);
  if (c.valid) {
    // toHex gives lower-case digits, hence toUpper before comparing with the table.
    EXPECT_EQ(q.RequestBytes.toHex(' ').toUpper(), QByteArray(c.frame));
    EXPECT_EQ(q.Frame.size(), c.requestLength);
    // Only the leading bytes are compared here; the CRC behind them is covered by KnownVectors.
    EXPECT_EQ(q.Frame.left(q.RequestBytes.size()), q.RequestBytes);
  } else {
    EXPECT_EQ(q.Frame, QByteArray(1, NullChar));
  }
}

INSTANTIATE_TEST_SUITE_P(RequestText, ParseTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ModbusChecksums, KnownVectors) {
  // The CRC goes out low byte first, so the value 0xF385 appears as 85 F3.
  EXPECT_EQ(RtuFrame(HexBytes("01 03 01 00 00 0D")), HexBytes("01 03 01 00 00 0D 85 F3"));
  EXPECT_EQ(RtuFrame(HexBytes("01 03 00 00 00 01")), HexBytes("01 03 00 00 00 01 84 0A"));
  EXPECT_EQ(ModbusCrc16(QByteArray("123456789")), 0x4B37); // CRC-16/MODBUS check value
  const QByteArray lrcInput = HexBytes("01 03 01 00 00 0D");
  // The bytes add up to 0x12, and the LRC is the two's complement of that sum: 0x100 - 0x12 =
  // 0xEE.
  EXPECT_EQ(AsciiLrc(lrcInput.constData(), int(lrcInput.size())), 0xEE);
}

TEST(AsciiFraming, FrameAndLineLengths) {
  TSerialLineSettings ascii{GB, TTransmissionMode::tmAscii, TAsciiMode::amUpperCase, true};
  TSerialQuery q = BuildSerialQuery("01,03,01,00,00,0D", ascii);
  EXPECT_EQ(q.Frame, QByteArray(":01030100000DEE\r\n"));
  EXPECT_EQ(q.RequestLength, 17);
  // The 29 reply bytes before the check sum take two characters each; 3 covers the colon and the
  // LRC, 2 the closing CR LF.
  EXPECT_EQ(q.ReplyLength, 29 * 2 + 3 + 2);

  ascii.AsciiOutput = TAsciiMode::amLowerCase;
  // Takes the CR LF out of the expected reply length only; the request still ends with it.
  ascii.EndCheck = false;
  q = BuildSerialQuery("01,03,01,00,00,0D", ascii);
  EXPECT_EQ(q.Frame, QByteArray(":01030100000dee\r\n"));
  EXPECT_EQ(q.ReplyLength, 29 * 2 + 3);

  // The characters of old function 29 travel unconverted.
  ascii.ProtocolVersion = OLD;
  q = BuildSerialQuery("01,29,00,10,00,02,hi", ascii);
  EXPECT_TRUE(q.Frame.startsWith(":012900100002hi"));
  // Colon, 12 hex digits for the six numeric bytes, the two raw characters, LRC and CR LF: 1 + 12
  // + 2 + 2 + 2 = 19.
  EXPECT_EQ(q.RequestLength, 8 + 11);
}

} // namespace
