#pragma once
// TDeviceWindow's access to the fields both kinds of device window keep
// under the same names (DevAddr, DevMemo, Port, CommStatus, the counters,
// the caption marks, ...), written once: W is the window class (a QWidget
// whose fields are public) and derives from TDeviceWindowFields<W>.
#include "comm/DeviceWindow.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowHooks.h"
#include "logging/LogRecordHook.h"

#include <QWidget>

template <class W> class TDeviceWindowFields : public TDeviceWindow {
public:
  QObject *WindowObject() override { return &Self(); }
  uint8_t GetDevAddr() const override { return Self().DevAddr; }
  void SetDevAddr(uint8_t Address) override { Self().DevAddr = Address; }
  int GetDevTypeIndex() const override { return Self().DevTypeIndex; }
  QString GetDevTypeName() const override { return Self().DevTypeName; }
  QString GetDevMemo() const override { return Self().DevMemo; }
  void SetDevMemo(const QString &Memo) override { Self().DevMemo = Memo; }
  bool GetMonEnabled() const override { return Self().MonEnabled; }
  bool GetCaptionRefreshPending() const override { return Self().CaptionRefreshPending; }
  void SetCaptionRefreshPending(bool Pending) override { Self().CaptionRefreshPending = Pending; }
  int GetCommStatus() const override { return Self().CommStatus; }
  void SetCommStatus(int Status) override { Self().CommStatus = Status; }
  int GetLostAtLastLog() const override { return Self().LostAtLastLog; }
  void SetLostAtLastLog(int Lost) override { Self().LostAtLastLog = Lost; }
  bool GetLogWriteFailed() const override { return Self().LogWriteFailed; }
  TFormPModbus *GetPort() const override { return Self().Port; }
  void SetPort(TFormPModbus *Port) override { Self().Port = Port; }
  QString Caption() const override { return Self().windowTitle(); }
  void SetCaption(const QString &Text) override { Self().setWindowTitle(Text); }
  TCommCounters Counters() const override {
    const W &w = Self();
    return {w.SentCount, w.ErrorCount, w.NoResponseCount, w.LostDataCount};
  }
  void ResetCounters() override {
    W &w = Self();
    w.SentCount = 0;
    w.ErrorCount = 0;
    w.NoResponseCount = 0;
    w.LostDataCount = 0;
    w.LostAtLastLog = 0;
  }
  QString BuildCaption(const QString &OldCaption) const override {
    const W &w = Self();
    return BuildCaptionText(w.DevMemo, w.Port ? w.Port->ConnectionName : QString(), w.Port != nullptr, w.DevAddr,
                            w.MonEnabled, w.ModelMismatch, OldCaption);
  }

protected:
  // A request goes to the port: it is the last one sent, it counts, and the
  // device list shows the new count.
  void HandOut(const QString &Request) {
    W &w = Self();
    w.LastRequest = Request;
    ++w.SentCount;
    RefreshDeviceRow(&w);
  }
  // The logging reads are all handed out: a cycle still pending ends here,
  // with the reads lost in it and its record written.
  void EndPendingLoggingCycle() {
    W &w = Self();
    if (!w.LoggingCyclePending) return;
    w.LostAtLastLog = w.LostCount;
    w.LoggingCyclePending = false;
    LogRecordMessage(w.CurrentRow, &w);
  }

private:
  W &Self() { return static_cast<W &>(*this); }
  const W &Self() const { return static_cast<const W &>(*this); }
};
