/*
 * Connects the polling engine to a serial port: the port's events are routed into the engine, and
 * frames leave through the port. Opening clears the query state before the port starts; closing
 * halts polling before the port stops. Changing the port number closes the line, and the caller
 * must open it again.
 */
#include "comm/VxPolling.h"

TVxPolling::TVxPolling(QObject *owner, TComm *comm, TEngineTimerFactory timers)
    : TVxPollingBase(owner, std::move(timers)), comm_(comm ? comm : new TComm) {
  comm_->setParent(this);
  comm_->TxContinueOnXoff = false;
  comm_->Inx_XonXoffFlow = false;
  comm_->Outx_XonXoffFlow = false;
  comm_->ReadIntervalTimeout = 5;
  comm_->OnReceiveData = [this](const QByteArray &data) { CommReceiveData(data); };
  comm_->OnReceiveError = [this](int mask) { CommReceiveError(mask); };
  comm_->OnRequestHangup = [this] { CommRequestHangup(); };
}

int TVxPolling::PortNum() const { return comm_->PortNumber(); }

void TVxPolling::SetPortNum(int number) {
  // Windows needs this device prefix for COM10 and above; it works for lower numbers too.
  const QString name = QStringLiteral("\\\\.\\COM%1").arg(number);
  if (name == comm_->CommName) return;
  Close();
  comm_->CommName = name;
}

int TVxPolling::DataBits() const {
  static constexpr int kBits[] = {5, 6, 7, 8};
  // Indexed by the enum's value, so the table must follow the order of TByteSize.
  return kBits[int(comm_->ByteSize)];
}

void TVxPolling::SetDataBits(int bits) {
  switch (bits) {
  case 5: comm_->ByteSize = TByteSize::_5; break;
  case 6: comm_->ByteSize = TByteSize::_6; break;
  case 7: comm_->ByteSize = TByteSize::_7; break;
  default: comm_->ByteSize = TByteSize::_8; break;
  }
}

void TVxPolling::SetRtsCtsFlow(bool on) {
  if (on) {
    // Switching on twice must not save the handshake mode itself, or switching off could not
    // restore the earlier one.
    if (comm_->RtsControl != TRtsControl::RtsHandshake) savedRtsControl_ = comm_->RtsControl;
    comm_->RtsControl = TRtsControl::RtsHandshake;
    comm_->Outx_CtsFlow = true;
  } else {
    comm_->RtsControl = savedRtsControl_;
    comm_->Outx_CtsFlow = false;
  }
}

bool TVxPolling::Open() {
  if (!opened_) {
    ResetQueryState();
    try {
      comm_->StartComm();
      SetOpened(true);
    } catch (const std::exception &) {
      // A port that fails to start is reported through the false result, not by an exception.
      SetOpened(false);
    }
  }
  return opened_;
}

void TVxPolling::Close() {
  Halt();
  if (opened_) {
    comm_->StopComm();
    SetOpened(false);
  }
}

bool TVxPolling::WriteLine(const QByteArray &frame) {
  // An RTU reply carries nothing that names its request: whatever came in
  // before this request (a late reply to an earlier one) must not be taken
  // for its reply.
  comm_->PurgeInput();
  return comm_->WriteCommData(frame);
}

void TVxPolling::CommReceiveError(int) {}
