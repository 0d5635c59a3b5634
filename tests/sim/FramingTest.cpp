// The simulator's framing: CRC-16/MODBUS, the RTU frame reader's length rules
// and resync, and the TCP reader's MBAP handling.
#include "LineClient.h"

#include "core/Crc16.h"
#include "core/RtuFrameReader.h"
#include "core/TcpFrameReader.h"

#include <gtest/gtest.h>

namespace {

// fromHex() skips characters that are not hex digits, so a table entry may hold a space:
// "01b000100001 02" is seven bytes.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

TEST(Crc16, MatchesTheStandardsExample) {
  // The request "01 03 01 00 00 0D" goes on the line followed by 85 F3.
  QByteArray frame = Hex("01030100000d");
  AppendCrc(frame);
  // The CRC goes low byte first, so the value 0xF385 is sent as 85 F3.
  EXPECT_EQ(frame.right(2), Hex("85f3"));
  EXPECT_TRUE(HasValidCrc(frame));
  frame[3] = 0x01;
  EXPECT_FALSE(HasValidCrc(frame));
}

TEST(RtuRequestLength, FollowsTheFunctionCode) {
  // A length of 0 means more bytes are needed to tell, and -1 an unknown function. Where a byte
  // count is carried, it sets the length: "01100000000204" gives 7 bytes up to the count, 4 of
  // data and 2 of CRC, so 13.
  struct Case {
    const char *start;
    int length;
  } cases[] = {
      {"0103", 8},                 {"0106", 8},         {"0111", 4},
      {"0110000000", 0},           {"011000000002", 0}, {"01100000000204", 13},
      {"016a0010000306", 15},      {"01b000100001 02", 11},
      {"010f0000000a02", 11},      {"0116", 10},        {"01170000000100100002 04", 17},
      {"0141", -1},                {"01", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(RtuRequestLength(Hex(c.start)), c.length);
  }
}

TEST(RtuFrameReader, CutsRequestsOutOfTheByteStream) {
  const QByteArray read = Rtu("010300000002");
  const QByteArray write = Rtu("0110001000020400010002");
  const QByteArray maker = Rtu("026a0010000102abcd");
  const QByteArray unknown = Rtu("012b0e0100");
  QByteArray corrupt = read;
  // Flips one bit in the last CRC byte; length and function stay good, so the CRC check alone can
  // reject it.
  corrupt[7] = static_cast<char>(corrupt.at(7) ^ 0x01);

  struct Case {
    const char *name;
    QList<QByteArray> chunks;
    QList<QByteArray> framesBeforeQuiet;
    QList<QByteArray> framesOnQuiet;
  } cases[] = {
      {"whole", {read}, {read}, {}},
      {"in pieces", {read.left(1), read.mid(1, 4), read.mid(5)}, {read}, {}},
      {"coalesced", {read + write + maker}, {read, write, maker}, {}},
      {"bad CRC gets nothing", {corrupt}, {}, {}},
      {"bad CRC then a good request", {corrupt + read}, {read}, {}},
      {"noise with a known code before a request", {Hex("55") + read}, {read}, {}},
      {"noise with an unknown code before a request", {Hex("00ff") + read}, {read}, {}},
      {"noise before an unknown function", {Hex("00ff") + unknown}, {}, {unknown}},
      {"unknown function taken when the line goes quiet", {unknown}, {}, {unknown}},
      {"truncated request dropped when the line goes quiet", {read.left(6)}, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RtuFrameReader reader;
    QList<QByteArray> frames;
    for (const QByteArray &chunk : c.chunks)
      frames += reader.feed(chunk);
    EXPECT_EQ(frames, c.framesBeforeQuiet);
    // lineQuiet() ends a frame of unknown length, so it must run before the check that nothing is
    // left over. The same reader then gets a good request, which would fail if stale bytes stayed
    // in front of it.
    EXPECT_EQ(reader.lineQuiet(), c.framesOnQuiet);
    EXPECT_FALSE(reader.hasPartialFrame());
    EXPECT_EQ(reader.feed(read), QList<QByteArray>{read}) << "in step again after the gap";
  }
}

TEST(TcpFrameReader, FollowsTheMbapLength) {
  const QByteArray a = Tcp(0x0001, "0103000000 02");
  const QByteArray b = Tcp(0xBEEF, "021000100001020102");
  TcpFrameReader reader;
  EXPECT_EQ(reader.feed(a + b), (QList<QByteArray>{a, b}));
  QList<QByteArray> frames;
  // No frame may come out before the last byte, and exactly one then.
  for (char byte : b)
    frames += reader.feed(QByteArray(1, byte));
  EXPECT_EQ(frames, QList<QByteArray>{b});
  QByteArray otherProtocol = a;
  // A protocol identifier other than 0: the frame is dropped, yet its length still leads to the
  // next one.
  otherProtocol[3] = 0x01;
  EXPECT_EQ(reader.feed(otherProtocol + a), QList<QByteArray>{a});
  EXPECT_FALSE(reader.failed());
  // A length of 65535 cannot belong to a Modbus frame.
  EXPECT_TRUE(reader.feed(Hex("00010000ffff01")).isEmpty());
  EXPECT_TRUE(reader.failed());
}

} // namespace
