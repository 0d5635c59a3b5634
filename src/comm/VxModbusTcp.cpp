#include "comm/VxModbusTcp.h"

#include "comm/VxHandlerGuard.h"
#include "comm/VxModbusFrame.h"
#include "comm/VxModbusReply.h"

namespace {
// Modbus Messaging on TCP/IP, 3.1.3: the transaction identifier is 16 bits.
constexpr int kMaxTransactionId = 0xFFFF;
// MBAP prefix, unit identifier and function code: the shortest reply there is.
constexpr int kMinReply = kMbapPrefix + 2;
// The maker's write, whose acknowledgement raises its own event.
constexpr uint8_t kMakerWriteB0 = 0xB0;
} // namespace

TVxModbusTcp::TVxModbusTcp(QObject *owner, TcpClientSocket *client, TEngineTimerFactory timers)
    : TVxPollingTcp(owner, client, std::move(timers)) {
  framing_ = true;
  nullChar_ = NullChar;
  // A lone NullChar written into the stream would put the meter's frame
  // reader out of step with every later frame.
  IgnoreNullQuery = true;
}

bool TVxModbusTcp::Open() {
  transactionId_ = -1;
  return TVxPollingTcp::Open();
}

void TVxModbusTcp::PrepareQuery() {
  QByteArray text;
  if (OnQueryData) OnQueryData(this, text);
  // An empty answer sends the previous frame again, identifier and all.
  if (!text.isEmpty()) {
    const int next = !AutoMsgId ? 0 : transactionId_ >= kMaxTransactionId ? 0 : transactionId_ + 1;
    query_ = BuildTcpQuery(text, ProtocolVersion, next);
    if (query_.Valid) transactionId_ = next;
  }
  txFrame_ = query_.Frame;
  startChar_ = txFrame_.isEmpty() ? 0 : txFrame_[0];
  broadcast_ = query_.Broadcast;
}

void TVxModbusTcp::CheckComplete(bool) {
  rxComplete_ = startPos_ > 0 && (rxBuffer_.size() >= startPos_ + query_.ReplyLength - 1 ||
                                  (query_.ExceptionLength > 0 &&
                                   TcpExceptionReplyComplete(query_.Frame, rxBuffer_, startPos_ - 1)));
}

void TVxModbusTcp::ProcessResponse() {
  rxData_ = rxBuffer_;
  resultCode_ = mrSuccess;
  exceptionCode_ = -1;
  if (query_.Valid && !broadcast_ && query_.ReplyLength > 0) {
    if (ProtocolVersion == TProtocolVersion::pvOldFormat) ProcessOld();
    else ProcessStandard();
  }
  GuardedHandlerCall(this, *this, [this] {
    if (OnAfterResponse) OnAfterResponse(this);
  });
}

void TVxModbusTcp::ProcessStandard() {
  const int received = int(rxData_.size());
  if (received == 0) Fail(mrNoReply);
  else if (received < kMinReply && received < query_.ExceptionLength) Fail(mrBadFrame);
  else if (!CheckFrame()) Fail(mrBadFrame);
  else if (!MatchesRequest()) exceptionCode_ != -1 ? RaiseException() : Fail(mrMismatch);
  else RaiseFunction();
}

// The old set knows no exception event: an exception reply is reported as an
// error with result 4.
void TVxModbusTcp::ProcessOld() {
  if (rxData_.size() < kMinReply) Fail(mrNoReply);
  else if (!CheckFrame()) Fail(mrBadFrame);
  else if (!MatchesRequest()) Fail(exceptionCode_ != -1 ? mrException : mrMismatch);
  else RaiseFunction();
}

bool TVxModbusTcp::CheckFrame() {
  return CheckTcpFrame(query_.Frame, rxData_, query_.ReplyLength, query_.ExceptionLength, reply_);
}

bool TVxModbusTcp::MatchesRequest() {
  return ReplyMatchesRequest(query_.Frame, reply_, kMbapPrefix, TReplyRules::Tcp,
                             ProtocolVersion == TProtocolVersion::pvOldFormat, exceptionCode_);
}

void TVxModbusTcp::RaiseFunction() {
  // B0 is read with the standard rules over TCP but keeps its own event, which
  // the shared event table raises with the old set's events.
  const bool oldEvents = ProtocolVersion == TProtocolVersion::pvOldFormat ||
                         uint8_t(query_.Frame[kMbapPrefix + 1]) == kMakerWriteB0;
  GuardedHandlerCall(this, *this,
                     [&] { RaiseFunctionEvent(this, *this, query_.Frame, reply_, kMbapPrefix, oldEvents); });
}

void TVxModbusTcp::Fail(uint8_t code) {
  resultCode_ = code;
  GuardedHandlerCall(this, *this, [this] {
    if (OnResponseError) OnResponseError(this);
  });
}

void TVxModbusTcp::RaiseException() {
  resultCode_ = mrException;
  const uint8_t slave = uint8_t(query_.Frame[kMbapPrefix]);
  const uint8_t fc = uint8_t(query_.Frame[kMbapPrefix + 1]);
  GuardedHandlerCall(this, *this, [&] {
    if (OnFExResponse) OnFExResponse(this, slave, fc, exceptionCode_);
    else if (OnExceptionResponse) OnExceptionResponse(this, slave, exceptionCode_);
  });
}
