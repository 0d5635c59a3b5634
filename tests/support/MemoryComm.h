#pragma once
// An in-memory serial port: records what the engine writes and lets a test
// deliver reply bytes, so framing and timing are tested without a device.
#include "platform/TComm.h"

#include <QList>

class MemoryComm : public TComm {
public:
  bool FailOpen = false;
  QList<QByteArray> Written;

  void StartComm() override {
    if (FailOpen) throw ECommsError("port busy");
    open_ = true;
  }
  void StopComm() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool WriteCommData(const QByteArray &data) override {
    if (!open_ || data.isEmpty()) return false;
    Written.append(data);
    return true;
  }
  void Deliver(const QByteArray &data) { DeliverReceived(data); }

private:
  bool open_ = false;
};
