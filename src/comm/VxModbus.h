#pragma once
// The Modbus master of a serial connection: asks its owner for the next
// request text, frames it (RTU or ASCII), times the exchange from the line
// speed, checks the reply against the request and reports the outcome as a
// result code and one event per reply function code. It retries nothing.
#include "comm/VxModbusFrame.h"
#include "comm/VxModbusTypes.h"
#include "comm/VxPolling.h"

class TVxModbus : public TVxPolling, public TVxModbusEvents {
  Q_OBJECT
public:
  explicit TVxModbus(QObject *owner = nullptr, TComm *comm = nullptr, TEngineTimerFactory timers = {});

  TTransmissionMode Mode = TTransmissionMode::tmRtu;
  bool EndCheck = true;
  TAsciiMode AsciiOutput = TAsciiMode::amUpperCase;

  TProtocolVersion ProtocolVersion() const { return protocolVersion_; }
  void SetProtocolVersion(TProtocolVersion version);
  void SetParity(TParity parity) override;

  uint8_t ResultCode() const { return resultCode_; }
  int ExceptionCode() const { return exceptionCode_; }
  const QByteArray &RequestBytes() const { return query_.RequestBytes; }
  int RequestLength() const { return query_.RequestLength; }
  int ReplyLength() const { return query_.ReplyLength; }
  int ExceptionLength() const { return query_.ExceptionLength; }
  const QByteArray &Reply() const { return reply_; }
  // The wait from the send after which an incomplete reply is evaluated.
  int EffectiveTimeout() const override;

protected:
  void PrepareQuery() override;
  void CheckComplete(bool found) override;
  void ProcessResponse() override;
  void CalcSendTime() override;
  void CalcFrameGap() override;
  void CommReceiveError(int eventMask) override;

private:
  bool RtuTimed() const;
  TSerialLineSettings LineSettings() const;
  bool CheckFrame();
  bool CheckRtuFrame();
  bool CheckAsciiFrame();
  bool MatchesRequest();
  void Fail(uint8_t code);
  void RaiseException();
  // Runs an owner's handler; an error it throws is reported, never passed on.
  template <typename F> void Guarded(F &&call);

  TProtocolVersion protocolVersion_ = TProtocolVersion::pvGB19582_2008;
  TSerialQuery query_;
  QByteArray rxData_;
  QByteArray reply_;
  int exceptionCode_ = -1;
  uint8_t resultCode_ = mrSuccess;
  bool lineErrorSeen_ = false;
  int replyTime_ = 0;
};
