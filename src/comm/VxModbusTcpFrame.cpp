/*
 * Builds the bytes of a request and judges replies against those bytes, keeping no state between
 * calls. A text is parsed, shaped by the rule set of the chosen version, cut if needed and then
 * prefixed. Both checks take the framed request, so a reply is compared with what was framed, not
 * with the text.
 */
#include "comm/VxModbusTcpFrame.h"

#include "comm/VxModbusFrame.h"

namespace {
// Modbus Messaging on TCP/IP, 4.1: an ADU is at most 260 bytes, so the length
// field (unit identifier and PDU) is at most 254.
constexpr int kMaxTcpAdu = 260;
constexpr int kMaxLengthField = kMaxTcpAdu - kMbapPrefix;
// Through the function code: MBAP prefix, unit identifier, function code.
constexpr int kFunctionOffset = kMbapPrefix + 1;
// Eight bytes, the smallest size at which offsets 6 and 7, read by both checks, exist.
constexpr int kMinFrame = kFunctionOffset + 1;

void AppendWord(QByteArray &bytes, int value) {
  // High byte first, keeping only the low 16 bits: 0x0103 becomes 01 03, and 65536 becomes 00 00.
  bytes.append(char((value >> 8) & 0xFF));
  bytes.append(char(value & 0xFF));
}
} // namespace

TTcpQuery BuildTcpQuery(const QByteArray &text, TProtocolVersion version, int transactionId) {
  TTcpQuery q;
  QByteArray bytes;
  TRequestShape shape;
  const bool valid = ReadRequestPairs(text, bytes, false) &&
                     (version == TProtocolVersion::pvOldFormat ? ShapeOld(bytes, TQueryDialect::Tcp, shape)
                                                               : ShapeStandard(bytes, TQueryDialect::Tcp, shape));
  if (!valid) {
    q.Frame = QByteArray(1, NullChar);
    return q;
  }
  // Surplus bytes must go before the length field is computed from the size below.
  if (shape.Cut && bytes.size() > shape.RequestLength) bytes.truncate(shape.RequestLength);
  q.Valid = true;
  q.Broadcast = shape.Broadcast;
  AppendWord(q.Frame, transactionId);
  AppendWord(q.Frame, 0); // protocol identifier: Modbus
  AppendWord(q.Frame, int(bytes.size()));
  q.Frame.append(bytes);
  q.RequestLength = int(q.Frame.size());
  // Zero means no reply is expected and must stay zero; a shape length of 7 becomes 13.
  q.ReplyLength = shape.ReplyLength > 0 ? shape.ReplyLength + kMbapPrefix : 0;
  q.ExceptionLength = shape.ExceptionLength > 0 ? shape.ExceptionLength + kMbapPrefix : 0;
  return q;
}

bool CheckTcpFrame(const QByteArray &request, const QByteArray &received, int replyLength, int exceptionLength,
                   QByteArray &reply) {
  if (request.size() < kMinFrame || received.size() < kMinFrame) return false;
  if (received.left(4) != request.left(4) || received[kMbapPrefix] != request[kMbapPrefix]) return false;
  const int fc = uint8_t(request[kFunctionOffset]);
  const int replyFc = uint8_t(received[kFunctionOffset]);
  const bool normal = replyFc == fc;
  if (!normal && replyFc != fc + kExceptionFlag) return false;
  // Bytes after the expected reply are dropped; a replyLength of 0 leaves nothing and fails the
  // next test.
  const QByteArray cut = received.left(replyLength);
  if (cut.size() < kMinFrame) return false;
  const int lengthField = Word16(cut, 4);
  if (lengthField > kMaxLengthField || lengthField != cut.size() - kMbapPrefix) return false;
  // An exception is shorter than replyLength, so the cut left it whole and it needs its own
  // length.
  if (cut.size() != (normal ? replyLength : exceptionLength)) return false;
  reply = cut;
  return true;
}

bool TcpExceptionReplyComplete(const QByteArray &request, const QByteArray &received, int from) {
  if (from < 0) return false;
  const QByteArray reply = received.mid(from);
  if (request.size() < kMinFrame || reply.size() < kMinFrame) return false;
  if (reply.left(4) != request.left(4) || reply[kMbapPrefix] != request[kMbapPrefix]) return false;
  if (uint8_t(reply[kFunctionOffset]) != uint8_t(request[kFunctionOffset]) + kExceptionFlag) return false;
  const int lengthField = Word16(reply, 4);
  // Surplus bytes are accepted here: a length field of 3 needs at least 9 bytes.
  return lengthField <= kMaxLengthField && reply.size() >= kMbapPrefix + lengthField;
}
