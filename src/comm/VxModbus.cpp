#include "comm/VxModbus.h"

#include "comm/VxHandlerGuard.h"
#include "comm/VxModbusReply.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// Bits per character on an RTU line: start, 8 data, parity (or a second stop
// bit) and stop (Modbus over Serial Line, 2.5.1).
constexpr double kBitsPerChar = 11.0;
// Silent interval of 3.5 characters that ends an RTU frame (2.5.1.1), added to
// the request's own length when the send time is computed.
constexpr double kInterFrameChars = 3.5;
// 3.5 characters x 11 bits x 1000 ms: the frame gap in ms is this over the baud rate.
constexpr double kFrameGapBitMs = 38500.0;
// Slack added to the time a reply needs on the line before it is given up.
constexpr int kReplyMarginMs = 100;

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }
} // namespace

TVxModbus::TVxModbus(QObject *owner, TComm *comm, TEngineTimerFactory timers)
    : TVxPolling(owner, comm, std::move(timers)) {
  framing_ = true;
  nullChar_ = NullChar;
  TVxPolling::SetParity(TParity::Even);
  SetProtocolVersion(TProtocolVersion::pvGB19582_2008);
}

void TVxModbus::SetProtocolVersion(TProtocolVersion version) {
  protocolVersion_ = version;
  Comm()->ParityCheck = version == TProtocolVersion::pvGB19582_2008 && Parity() != TParity::None;
}

void TVxModbus::SetParity(TParity parity) {
  TVxPolling::SetParity(parity);
  Comm()->ParityCheck = protocolVersion_ == TProtocolVersion::pvGB19582_2008 && parity != TParity::None;
}

TSerialLineSettings TVxModbus::LineSettings() const { return {protocolVersion_, Mode, AsciiOutput, EndCheck}; }

void TVxModbus::PrepareQuery() {
  lineErrorSeen_ = false;
  QByteArray text;
  if (OnQueryData) OnQueryData(this, text);
  if (!text.isEmpty()) query_ = BuildSerialQuery(text, LineSettings());
  // An empty answer sends the previous frame again.
  txFrame_ = query_.Frame;
  startChar_ = txFrame_.isEmpty() ? 0 : txFrame_[0];
  broadcast_ = query_.Broadcast;
}

bool TVxModbus::RtuTimed() const {
  return Mode == TTransmissionMode::tmRtu && protocolVersion_ == TProtocolVersion::pvGB19582_2008;
}

void TVxModbus::CalcSendTime() {
  const int baud = std::max(1, Baudrate());
  sendTime_ = RtuTimed() ? RoundHalfEven((query_.RequestLength + kInterFrameChars) * kBitsPerChar * 1000.0 / baud) : 0;
  const int longestReply = std::max(query_.ReplyLength, query_.ExceptionLength);
  replyTime_ = RoundHalfEven((query_.RequestLength + kInterFrameChars + longestReply) * kBitsPerChar * 1000.0 / baud);
}

void TVxModbus::CalcFrameGap() {
  frameGap_ = RtuTimed() ? RoundHalfEven(kFrameGapBitMs / std::max(1, Baudrate())) : 0;
}

int TVxModbus::EffectiveTimeout() const {
  // At slow speeds a long reply needs longer than the configured time-out to
  // cross the line; never give up on it before it can have arrived.
  const int pause = std::max(frameGap_, FrameInterval);
  return std::max(QueryTimeout, replyTime_ + pause + kReplyMarginMs);
}

void TVxModbus::CheckComplete(bool) {
  if (startPos_ == 0) {
    rxComplete_ = false;
    return;
  }
  // The old set knows no exception reply (its exception length is 0), and an
  // ASCII exception reply is not read as one: those wait for the normal length.
  rxComplete_ = rxBuffer_.size() >= startPos_ + query_.ReplyLength - 1 ||
                (Mode == TTransmissionMode::tmRtu && query_.ExceptionLength > 0 &&
                 RtuExceptionReplyComplete(rxBuffer_, startPos_ - 1, query_.RequestBytes));
}

void TVxModbus::CommReceiveError(int eventMask) {
  if (protocolVersion_ == TProtocolVersion::pvGB19582_2008 &&
      (eventMask & (TComm::kOverrunError | TComm::kParityError | TComm::kFramingError)))
    lineErrorSeen_ = true;
}

template <typename F> void TVxModbus::Guarded(F &&call) { GuardedHandlerCall(this, *this, std::forward<F>(call)); }

void TVxModbus::Fail(uint8_t code) {
  resultCode_ = code;
  // The reply may still be on its way. The line gets one more time-out
  // before the next request goes out, and the send discards what came in
  // meanwhile, so a late reply is never taken for the next exchange's (as
  // RTU masters do after a time-out).
  HoldNextQuery(EffectiveTimeout());
  Guarded([this] {
    if (OnResponseError) OnResponseError(this);
  });
}

void TVxModbus::RaiseException() {
  resultCode_ = mrException;
  const uint8_t slave = uint8_t(query_.RequestBytes[0]);
  const uint8_t fc = uint8_t(query_.RequestBytes[1]);
  Guarded([&] {
    if (OnFExResponse) OnFExResponse(this, slave, fc, exceptionCode_);
    else if (OnExceptionResponse) OnExceptionResponse(this, slave, exceptionCode_);
  });
}

void TVxModbus::ProcessResponse() {
  rxData_ = rxBuffer_;
  resultCode_ = mrSuccess;
  exceptionCode_ = -1;
  const bool old = protocolVersion_ == TProtocolVersion::pvOldFormat;
  const int received = int(rxData_.size());
  if (query_.Valid && !broadcast_ && query_.ReplyLength > 0) {
    if (!old) {
      if (received == 0) Fail(mrNoReply);
      else if (lineErrorSeen_ || (received < query_.ReplyLength && received < query_.ExceptionLength)) Fail(mrBadFrame);
      else if (!CheckFrame()) Fail(mrBadFrame);
      else if (!MatchesRequest()) exceptionCode_ != -1 ? RaiseException() : Fail(mrMismatch);
      else Guarded([this] { RaiseFunctionEvent(this, *this, query_.RequestBytes, reply_, 0, false); });
    } else {
      if (received < query_.ReplyLength) Fail(mrNoReply);
      else if (!CheckFrame()) Fail(mrBadFrame);
      else if (!MatchesRequest()) Fail(mrMismatch);
      else Guarded([this] { RaiseFunctionEvent(this, *this, query_.RequestBytes, reply_, 0, true); });
    }
  }
  Guarded([this] {
    if (OnAfterResponse) OnAfterResponse(this);
  });
}

bool TVxModbus::CheckFrame() { return Mode == TTransmissionMode::tmRtu ? CheckRtuFrame() : CheckAsciiFrame(); }

namespace {
// The length of the reply (or, in the standard set, exception reply) to Query
// that starts d, by its address and function code; 0 when d starts none.
int RtuFrameLength(const QByteArray &d, const TSerialQuery &Query, bool Old) {
  if (d.size() < 2 || uint8_t(d[0]) != uint8_t(Query.RequestBytes[0])) return 0;
  const int fc = uint8_t(Query.RequestBytes[1]);
  const int replyFc = uint8_t(d[1]);
  if (replyFc == fc) return Query.ReplyLength;
  return !Old && replyFc == fc + kExceptionFlag ? Query.ExceptionLength : 0;
}
} // namespace

// Synchronises on the request's address and function code, cuts the reply to
// its expected length and verifies the CRC. A reply shorter than expected
// fails: its data would not be there to read.
bool TVxModbus::CheckRtuFrame() {
  const bool old = protocolVersion_ == TProtocolVersion::pvOldFormat;
  QByteArray &d = rxData_;
  for (;;) {
    if (int expected = RtuFrameLength(d, query_, old)) {
      if (d.size() < expected || expected < 3) return false;
      if (!RtuCrcValid(d, expected)) return false;
      // Replies back to back: a slave answers one request at a time, in
      // order, so the earlier one answered an exchange that has ended (a
      // late reply) and the last one is this exchange's.
      for (int next = RtuFrameLength(d.mid(expected), query_, old); RtuCrcValid(d.mid(expected), next);
           next = RtuFrameLength(d.mid(expected), query_, old)) {
        d.remove(0, expected);
        expected = next;
      }
      d.truncate(expected);
      d.chop(2);
      reply_ = d;
      return true;
    }
    const bool longer = old ? d.size() > query_.ReplyLength
                            : (d.size() > query_.ReplyLength || d.size() > query_.ExceptionLength);
    if (!longer) return false;
    d.remove(0, 1);
  }
}

bool TVxModbus::CheckAsciiFrame() {
  const int expected = query_.ReplyLength;
  QByteArray &d = rxData_;
  auto framed = [&] {
    if (!d.startsWith(':')) return false;
    if (!EndCheck) return d.size() >= expected;
    return d.size() >= expected && d[expected - 2] == '\r' && d[expected - 1] == '\n';
  };
  while (!framed()) {
    if (d.size() <= expected) return false;
    d.remove(0, 1);
  }
  const QByteArray body = d.mid(1, expected - 1 - (EndCheck ? 2 : 0));
  if (body.size() < 2) return false;
  const QByteArray payload = body.left(body.size() - 2);
  const bool old28 = protocolVersion_ == TProtocolVersion::pvOldFormat && uint8_t(query_.RequestBytes[1]) == 0x28;
  const QByteArray hexPart = old28 ? payload.left(6) : payload;
  for (char c : hexPart + body.right(2))
    if (!std::isxdigit(uint8_t(c))) return false;
  QByteArray bytes = QByteArray::fromHex(hexPart);
  if (old28) bytes.append(payload.mid(6));
  const uint8_t lrc = uint8_t(QByteArray::fromHex(body.right(2)).at(0));
  if (AsciiLrc(bytes.constData(), int(bytes.size())) != lrc) return false;
  if (bytes.size() < 2 || bytes[0] != query_.RequestBytes[0] || bytes[1] != query_.RequestBytes[1]) return false;
  reply_ = bytes;
  return true;
}

bool TVxModbus::MatchesRequest() {
  const TReplyRules rules =
      protocolVersion_ == TProtocolVersion::pvOldFormat ? TReplyRules::SerialOld : TReplyRules::SerialStandard;
  return ReplyMatchesRequest(query_.RequestBytes, reply_, 0, rules, rules == TReplyRules::SerialOld, exceptionCode_);
}
