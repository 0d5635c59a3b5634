#pragma once
// The serial query/response engine: the shared step machine over a TComm port,
// with the port's settings published under their own names.
#include "comm/VxPollingBase.h"
#include "platform/TComm.h"

class TVxPolling : public TVxPollingBase {
  Q_OBJECT
public:
  // comm: the port to use (owned); a real TComm when null. Tests pass an
  // in-memory port.
  explicit TVxPolling(QObject *owner = nullptr, TComm *comm = nullptr, TEngineTimerFactory timers = {});

  TComm *Comm() const { return comm_; }

  int PortNum() const;
  void SetPortNum(int number);
  int Baudrate() const { return comm_->BaudRate; }
  void SetBaudrate(int baud) { comm_->BaudRate = baud; }
  int DataBits() const;
  void SetDataBits(int bits);
  TParity Parity() const { return comm_->Parity; }
  virtual void SetParity(TParity parity) { comm_->Parity = parity; }
  TStopBits StopBits() const { return comm_->StopBits; }
  void SetStopBits(TStopBits stopBits) { comm_->StopBits = stopBits; }
  void SetRtsCtsFlow(bool on);

  bool Open() override;
  void Close() override;

protected:
  bool WriteLine(const QByteArray &frame) override;
  virtual void CommReceiveError(int eventMask);
  virtual void CommRequestHangup() {}

private:
  TComm *comm_;
  TRtsControl savedRtsControl_ = TRtsControl::RtsEnable;
};
