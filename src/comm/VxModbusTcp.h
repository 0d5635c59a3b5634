#pragma once
// The Modbus master of a network connection: asks its owner for the next
// request text, frames it with the MBAP header and a transaction identifier,
// checks the reply by its header and exact length, and reports the outcome as
// a result code and the same events as the serial master. It retries nothing.
#include "comm/VxModbusTcpFrame.h"
#include "comm/VxModbusTypes.h"
#include "comm/VxPollingTcp.h"

class TVxModbusTcp : public TVxPollingTcp, public TVxModbusEvents {
  Q_OBJECT
public:
  explicit TVxModbusTcp(QObject *owner = nullptr, TcpClientSocket *client = nullptr, TEngineTimerFactory timers = {});

  // Number each request (wrapping after 0xFFFF); false: every frame carries 0.
  bool AutoMsgId = true;
  TProtocolVersion ProtocolVersion = TProtocolVersion::pvGB19582_2008;

  // The first frame after Open carries transaction identifier 0.
  bool Open() override;

  uint8_t ResultCode() const { return resultCode_; }
  int ExceptionCode() const { return exceptionCode_; }
  // The identifier of the last frame built; -1 after Open.
  int TransactionId() const { return transactionId_; }
  void SetTransactionId(int id) { transactionId_ = id; }
  const QByteArray &RequestBytes() const { return query_.Frame; }
  int RequestLength() const { return query_.RequestLength; }
  int ReplyLength() const { return query_.ReplyLength; }
  int ExceptionLength() const { return query_.ExceptionLength; }
  const QByteArray &Reply() const { return reply_; }

protected:
  void PrepareQuery() override;
  void CheckComplete(bool found) override;
  void ProcessResponse() override;

private:
  void ProcessStandard();
  void ProcessOld();
  bool CheckFrame();
  bool MatchesRequest();
  void RaiseFunction();
  void Fail(uint8_t code);
  void RaiseException();

  TTcpQuery query_;
  QByteArray rxData_;
  QByteArray reply_;
  int transactionId_ = -1;
  int exceptionCode_ = -1;
  uint8_t resultCode_ = mrSuccess;
};
