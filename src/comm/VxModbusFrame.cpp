/*
 * Turns a request text into the bytes for the serial line and works out how long the reply must
 * be. BuildSerialQuery drives it: the text becomes bytes, one of the two shape functions checks
 * them and sets the lengths without check sum, and the RTU or ASCII branch converts these lengths
 * and adds the framing. A reply length of 0 means that no reply is expected. Nothing is kept
 * between calls; the CRC tables are constants.
 */
#include "comm/VxModbusFrame.h"

#include <array>

namespace {

// Modbus over Serial Line, appendix B: the CRC is computed with two 256-entry
// tables (high and low byte). They are built here from the generator
// polynomial instead of being written out.
struct CrcTables {
  std::array<uint8_t, 256> hi{};
  std::array<uint8_t, 256> lo{};
};

// Entry i is the CRC remainder of the single byte i, split into two halves. For i = 1 the eight
// shifts end at 0xC0C1, so lo[1] is 0xC1 and hi[1] is 0xC0.
constexpr CrcTables MakeCrcTables() {
  CrcTables t;
  for (int i = 0; i < 256; ++i) {
    uint16_t crc = uint16_t(i);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    t.lo[i] = uint8_t(crc & 0xFF);
    t.hi[i] = uint8_t(crc >> 8);
  }
  return t;
}

constexpr CrcTables kCrc = MakeCrcTables();

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int CeilDiv8(int n) { return (n + 7) / 8; }

uint8_t Byte(const QByteArray &b, int offset) { return uint8_t(b[offset]); }

// Walks the sub-requests of write file record from offset 3. Each one is 7
// bytes plus its record data; the walk must end exactly at b2 + 3.
// maxStep > 0 also requires every record length > 0 and every step within it.
bool WalkWriteFileRecord(const QByteArray &bytes, int maxStep) {
  // Callers run FileRecordRequestFits first, so the bytes up to end exist. With a byte count of 9
  // and one record of 1 word, end is 12 and pos goes from 3 to 3 + 7 + 2 = 12. A record length
  // that is too large moves pos past end, and the last comparison fails.
  const int end = Byte(bytes, 2) + 3;
  int pos = 3;
  while (pos < end) {
    if (end - pos < 7) return false;
    const int recordLength = Word16(bytes, pos + 5);
    if (maxStep > 0 && recordLength == 0) return false;
    pos += 7 + 2 * recordLength;
    if (maxStep > 0 && pos > maxStep) return false;
  }
  return pos == end;
}

// Reply length of read file record: 3 + (2 x record length + 2) per sub-request.
// maxReply > 0 also requires record lengths > 0 and the running total within it.
bool ReadFileRecordReply(const QByteArray &bytes, int maxReply, int &reply) {
  // Two sub-requests of 2 and 3 words give a reply of 3 + 6 + 8 = 17 bytes.
  const int count = Byte(bytes, 2) / 7;
  reply = 3;
  for (int i = 0; i < count; ++i) {
    const int recordLength = Word16(bytes, 8 + 7 * i);
    if (maxReply > 0 && recordLength == 0) return false;
    reply += 2 * recordLength + 2;
    if (maxReply > 0 && reply > maxReply) return false;
  }
  return true;
}

bool FileRecordRequestFits(const QByteArray &bytes) {
  const int len = int(bytes.size());
  return len >= 3 && Byte(bytes, 2) >= 7 && len >= Byte(bytes, 2) + 3;
}

} // namespace

uint16_t ModbusCrc16(const char *data, int count) {
  uint8_t hi = 0xFF, lo = 0xFF;
  for (int i = 0; i < count; ++i) {
    const uint8_t index = lo ^ uint8_t(data[i]);
    // lo has to be replaced before hi, because it needs the old high byte. The bytes 01 03 00 00
    // 00 02 give 0x0BC4, sent as C4 0B.
    lo = hi ^ kCrc.lo[index];
    hi = kCrc.hi[index];
  }
  return uint16_t((hi << 8) | lo);
}

bool RtuCrcValid(const QByteArray &d, int Length) {
  if (Length < 3 || d.size() < Length) return false;
  const uint16_t crc = ModbusCrc16(d.constData(), Length - 2);
  return uint8_t(d[Length - 2]) == (crc & 0xFF) && uint8_t(d[Length - 1]) == (crc >> 8);
}

bool RtuExceptionReplyComplete(const QByteArray &received, int From, const QByteArray &RequestBytes) {
  // Address, function + 0x80, exception code, CRC (Modbus over Serial Line, 2.5.1.1).
  constexpr int kRtuExceptionLength = 5;
  if (RequestBytes.size() < 2) return false;
  const char address = RequestBytes[0];
  const int fc = uint8_t(RequestBytes[1]);
  // An address value followed by an unrelated byte is skipped and the search goes on one byte
  // later, so stray bytes before the reply do not end it.
  for (qsizetype at = received.indexOf(address, From); at >= 0 && at + 1 < received.size();
       at = received.indexOf(address, at + 1)) {
    const int replyFc = uint8_t(received[at + 1]);
    // A normal reply found first ends the search; otherwise a matching byte pair inside its data
    // could pass for an exception reply.
    if (replyFc == fc) return false;
    // For a request function of 0x80 or more the sum does not fit in a byte, so this cannot match.
    // With fewer than 5 bytes from this address on, RtuCrcValid returns false.
    if (replyFc == fc + kExceptionFlag) return RtuCrcValid(received.mid(at), kRtuExceptionLength);
  }
  return false;
}

uint8_t AsciiLrc(const char *data, int count) {
  uint8_t sum = 0;
  for (int i = 0; i < count; ++i) sum = uint8_t(sum + uint8_t(data[i]));
  // Sum and LRC add up to 0 modulo 256: the bytes 01 03 00 00 00 02 sum to 6, so the LRC is 0xFA.
  return uint8_t(-sum);
}

bool ReadRequestPairs(const QByteArray &text, QByteArray &bytes, bool rawAfter29) {
  bytes.clear();
  qsizetype pos = 0;
  while (text.size() - pos >= 2) {
    const int high = HexValue(text[pos]);
    const int low = HexValue(text[pos + 1]);
    if (high < 0 || low < 0) return false;
    bytes.append(char(high * 16 + low));
    pos += 3;
    // pos is already past the separator of the sixth pair, so the tail starts at its first data
    // character. Pair reading must stop here because the tail need not be hexadecimal.
    if (rawAfter29 && bytes.size() == 6 && uint8_t(bytes[1]) == 0x29) {
      if (pos < text.size()) bytes.append(text.mid(pos));
      break;
    }
  }
  return bytes.size() >= 2;
}

bool ShapeStandard(const QByteArray &bytes, TQueryDialect dialect, TRequestShape &shape) {
  shape = {};
  const int len = int(bytes.size());
  if (len < 2) return false;
  const bool tcp = dialect == TQueryDialect::Tcp;
  // The maker's B0 write carries the layout of 10. Over TCP it is framed like
  // 10, so the meter's 6-byte acknowledgement is the reply expected.
  const uint8_t fc = tcp && Byte(bytes, 1) == 0xB0 ? 0x10 : Byte(bytes, 1);
  const int n = len >= 6 ? Word16(bytes, 4) : 0;
  const int bc = len >= 7 ? Byte(bytes, 6) : 0;

  // A broadcast is not answered, so ReplyLength and ExceptionLength keep their 0. Functions not
  // listed here, the reads among them, are refused.
  if (Byte(bytes, 0) == 0) {
    shape.Broadcast = true;
    switch (fc) {
    case 0x05: case 0x06:
      if (len < 6) return false;
      shape.RequestLength = 6;
      return true;
    case 0x0F:
      // On the serial line the byte count must fit the quantity: 10 coils need 2 bytes, which
      // makes a request of 9.
      if (len < 7 || (!tcp && (n == 0 || bc != CeilDiv8(n)))) return false;
      shape.RequestLength = bc + 7;
      return true;
    case 0x10: case 0x6A:
      if (len < 7 || (!tcp && (n == 0 || bc != 2 * n))) return false;
      shape.RequestLength = bc + 7;
      return true;
    case 0x15:
      if (len < 3 || Byte(bytes, 2) < 7) return false;
      shape.RequestLength = Byte(bytes, 2) + 3;
      return true;
    default:
      return false;
    }
  }

  shape.ExceptionLength = 3;
  switch (fc) {
  case 0x01: case 0x02:
    if (len < 6) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = CeilDiv8(n) + 3;
    return true;
  case 0x03: case 0x04:
    if (len < 6) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = 2 * n + 3;
    return true;
  case 0x05: case 0x06:
    if (len < 6) return false;
    shape.RequestLength = shape.ReplyLength = 6;
    return true;
  case 0x0F: case 0x10: case 0x6A:
    if (len < 7) return false;
    shape.RequestLength = bc + 7;
    shape.ReplyLength = 6;
    return true;
  case 0x14:
    if (!FileRecordRequestFits(bytes)) return false;
    shape.RequestLength = Byte(bytes, 2) + 3;
    ReadFileRecordReply(bytes, 0, shape.ReplyLength);
    return true;
  case 0x15:
    if (!FileRecordRequestFits(bytes) || !WalkWriteFileRecord(bytes, 0)) return false;
    shape.RequestLength = shape.ReplyLength = Byte(bytes, 2) + 3;
    return true;
  default:
    // The layout of an unlisted function is not known here, so the whole text is sent and a reply
    // of 3 bytes, the length of an exception reply, is expected.
    shape.RequestLength = len;
    shape.ReplyLength = 3;
    shape.Cut = false;
    return true;
  }
}

// On the serial line this set leaves ExceptionLength at 0; over TCP only the functions listed in
// the first switch pass. The upper limits are tested once, at the end, after the case has set the
// lengths.
bool ShapeOld(const QByteArray &bytes, TQueryDialect dialect, TRequestShape &shape) {
  // Lengths above this make a request invalid in the old set unless its row allows more.
  constexpr int kMaxOld = 254;
  constexpr int kMaxLongReply = 65534;
  shape = {};
  const int len = int(bytes.size());
  if (len < 2) return false;
  const uint8_t fc = Byte(bytes, 1);
  const int n = len >= 6 ? Word16(bytes, 4) : 0;
  const int bc = len >= 7 ? Byte(bytes, 6) : 0;
  int maxReply = kMaxOld;
  if (dialect == TQueryDialect::Tcp) {
    shape.ExceptionLength = 3;
    switch (fc) {
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06:
    case 0x0F: case 0x10: case 0xB0: case 0x14: case 0x15:
      break;
    default:
      return false;
    }
  }

  switch (fc) {
  case 0x01: case 0x02:
    if (len < 6 || n == 0) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = CeilDiv8(n) + 3;
    break;
  case 0x03: case 0x04:
    if (len < 6 || n == 0) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = 2 * n + 3;
    break;
  case 0x05: case 0x85:
    if (len < 6 || (n != 0x0000 && n != 0xFF00)) return false;
    shape.RequestLength = shape.ReplyLength = 6;
    break;
  case 0xC5:
    if (len < 6 || (n != 0x0000 && n != 0xFF00)) return false;
    // ReplyLength stays 0, so no reply is expected, unlike 05 and 85, whose reply has the
    // request's length.
    shape.RequestLength = 6;
    break;
  case 0x06:
    if (len < 6) return false;
    shape.RequestLength = shape.ReplyLength = 6;
    break;
  case 0x0F:
    if (len < 7 || n == 0 || bc != CeilDiv8(n) || len < bc + 7) return false;
    shape.RequestLength = bc + 7;
    shape.ReplyLength = 6;
    break;
  case 0x10: case 0xB0:
    if (len < 7 || n == 0 || bc != 2 * n || len < bc + 7) return false;
    shape.RequestLength = bc + 7;
    shape.ReplyLength = 6;
    break;
  case 0x14:
    if (!FileRecordRequestFits(bytes) || Byte(bytes, 2) % 7 != 0) return false;
    if (!ReadFileRecordReply(bytes, kMaxOld, shape.ReplyLength)) return false;
    shape.RequestLength = Byte(bytes, 2) + 3;
    break;
  case 0x15:
    if (!FileRecordRequestFits(bytes) || !WalkWriteFileRecord(bytes, kMaxOld)) return false;
    shape.RequestLength = shape.ReplyLength = Byte(bytes, 2) + 3;
    break;
  case 0x28:
    if (len < 6 || n == 0) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = n + 3;
    break;
  case 0x29:
    if (len < 6 || n == 0 || len < n + 6) return false;
    shape.RequestLength = n + 6;
    shape.ReplyLength = 6;
    break;
  case 0x83:
    if (len < 6 || n == 0) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = 2 * n + 6;
    // The raised limit lets n go up to 32764, where 2 * n + 6 is exactly 65534.
    maxReply = kMaxLongReply;
    break;
  case 0x91:
    if (len < 3 || len < Byte(bytes, 2) + 3) return false;
    shape.RequestLength = Byte(bytes, 2) + 3;
    shape.ReplyLength = 2;
    break;
  case 0xC3:
    if (len < 6) return false;
    shape.RequestLength = 6;
    shape.ReplyLength = 2 * n + 8;
    maxReply = kMaxLongReply;
    break;
  case 0xC4:
    shape.RequestLength = 2;
    shape.ReplyLength = 5;
    break;
  default:
    return false;
  }
  // With the limit of 254, function 03 can ask for at most 125 registers (2 * 125 + 3 = 253) and
  // function 10 can write at most 123 (246 + 7 = 253).
  return shape.RequestLength <= kMaxOld && shape.ReplyLength <= maxReply;
}

QByteArray RtuFrame(const QByteArray &requestBytes) {
  const uint16_t crc = ModbusCrc16(requestBytes);
  QByteArray frame = requestBytes;
  frame.append(char(crc & 0xFF));
  frame.append(char(crc >> 8));
  return frame;
}

QByteArray AsciiFrame(const QByteArray &requestBytes, int rawTail, TAsciiMode mode) {
  // The LRC is taken over the bytes before conversion, raw tail included. The bytes 01 03 00 00 00
  // 02 become :010300000002FA and CR LF. The upper-case step leaves the raw tail as it is.
  const uint8_t lrc = AsciiLrc(requestBytes.constData(), int(requestBytes.size()));
  QByteArray digits = requestBytes.left(requestBytes.size() - rawTail).toHex();
  QByteArray lrcDigits = QByteArray(1, char(lrc)).toHex();
  if (mode == TAsciiMode::amUpperCase) {
    digits = digits.toUpper();
    lrcDigits = lrcDigits.toUpper();
  }
  return ':' + digits + requestBytes.right(rawTail) + lrcDigits + "\r\n";
}

TSerialQuery BuildSerialQuery(const QByteArray &text, const TSerialLineSettings &settings) {
  TSerialQuery q;
  const bool old = settings.ProtocolVersion == TProtocolVersion::pvOldFormat;
  TRequestShape shape;
  QByteArray bytes;
  const bool valid = ReadRequestPairs(text, bytes, old) &&
                     (old ? ShapeOld(bytes, TQueryDialect::Serial, shape)
                          : ShapeStandard(bytes, TQueryDialect::Serial, shape));
  if (!valid) {
    q.Frame = QByteArray(1, NullChar);
    return q;
  }
  // The cut must come before the framing, because the check sum and the length of the raw tail are
  // both taken from bytes.
  if (shape.Cut && bytes.size() > shape.RequestLength) bytes.truncate(shape.RequestLength);
  const uint8_t fc = uint8_t(bytes[1]);
  q.Valid = true;
  q.RequestBytes = bytes;
  q.Broadcast = shape.Broadcast;
  if (settings.Mode == TTransmissionMode::tmRtu) {
    q.RequestLength = shape.RequestLength + 2;
    q.ReplyLength = shape.ReplyLength > 0 ? shape.ReplyLength + 2 : 0;
    q.ExceptionLength = shape.ExceptionLength > 0 ? shape.ExceptionLength + 2 : 0;
    q.Frame = RtuFrame(bytes);
  } else {
    const bool raw29 = old && fc == 0x29;
    const bool raw28 = old && fc == 0x28;
    const int endCheck = settings.EndCheck ? 2 : 0;
    // Two digits per byte, plus ':', two LRC digits and CR LF, make 5 extra characters. For 29 the
    // six head bytes take 12 digits and the n tail bytes one character each: 12 + n + 5 equals
    // RequestLength + 11.
    q.RequestLength = raw29 ? shape.RequestLength + 11 : shape.RequestLength * 2 + 5;
    // ':' and CR LF add 3, the LRC 2 more if EndCheck is set: 7 bytes become 19 characters. For 28
    // the three head bytes take 6 digits and the n data bytes one character each: 6 + n + 3 equals
    // ReplyLength + 6.
    if (shape.ReplyLength > 0)
      q.ReplyLength = (raw28 ? shape.ReplyLength + 6 : shape.ReplyLength * 2 + 3) + endCheck;
    if (shape.ExceptionLength > 0) q.ExceptionLength = shape.ExceptionLength * 2 + 3 + endCheck;
    q.Frame = AsciiFrame(bytes, raw29 ? int(bytes.size()) - 6 : 0, settings.AsciiOutput);
  }
  return q;
}
