#pragma once
// TDeviceWindow's access to the state both kinds of device window hold
// (TDeviceWindowState: DevAddr, DevMemo, Port, CommStatus, the counters,
// the caption marks, ...) and to their logging marks, written once: W is the
// window class (a QWidget) and derives from TDeviceWindowFields<W>.
#include "comm/DeviceWindow.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceRequestRules.h"
#include "framework/DeviceWindowHooks.h"
#include "framework/DeviceWindowState.h"
#include "framework/ParameterImport.h"
#include "logging/LogRecordHook.h"

#include <QWidget>

template <class W> class TDeviceWindowFields : public TDeviceWindow, public TDeviceWindowState {
public:
  QObject *WindowObject() override { return &Self(); }
  // The file read plainly: neither an import nor the window's own file at start.
  using TDeviceWindow::LoadParameterFile;
  bool LoadParameterFile(const QString &FileName) { return LoadParameterFile(FileName, TParameterReading()); }
  uint8_t GetDevAddr() const override { return DevAddr; }
  void SetDevAddr(uint8_t Address) override { DevAddr = Address; }
  int GetDevTypeIndex() const override { return DevTypeIndex; }
  QString GetDevTypeName() const override { return DevTypeName; }
  QString GetDevMemo() const override { return DevMemo; }
  void SetDevMemo(const QString &Memo) override { DevMemo = Memo; }
  bool GetMonEnabled() const override { return Self().MonEnabled; }
  bool GetCaptionRefreshPending() const override { return CaptionRefreshPending; }
  void SetCaptionRefreshPending(bool Pending) override { CaptionRefreshPending = Pending; }
  int GetCommStatus() const override { return CommStatus; }
  void SetCommStatus(int Status) override { CommStatus = Status; }
  int GetLostAtLastLog() const override { return LostAtLastLog; }
  void SetLostAtLastLog(int Lost) override { LostAtLastLog = Lost; }
  bool GetLogWriteFailed() const override { return Self().LogWriteFailed; }
  TFormPModbus *GetPort() const override { return Port; }
  void SetPort(TFormPModbus *Connection) override { Port = Connection; }
  QString Caption() const override { return Self().windowTitle(); }
  void SetCaption(const QString &Text) override { Self().setWindowTitle(Text); }
  TCommCounters Counters() const override {
    return {SentCount, ErrorCount, NoResponseCount, LostDataCount};
  }
  void ResetCounters() override {
    SentCount = 0;
    ErrorCount = 0;
    NoResponseCount = 0;
    LostDataCount = 0;
    LostAtLastLog = 0;
  }
  QString BuildCaption(const QString &OldCaption) const override {
    return BuildCaptionText(DevMemo, Port ? Port->ConnectionName : QString(), Port != nullptr, DevAddr,
                            Self().MonEnabled, ModelMismatch, OldCaption);
  }

protected:
  // The logging reads are all handed out: a cycle still pending ends here,
  // with the reads lost in it and its record written.
  void EndPendingLoggingCycle() {
    if (!LoggingCyclePending) return;
    LostAtLastLog = LostCount;
    LoggingCyclePending = false;
    LogRecordMessage(Self().CurrentRow, &Self());
  }

private:
  // Only the request turns (TDeviceWindowBase) hand a request out.
  template <class> friend class TDeviceWindowBase;
  // A request goes to the port: it is the last one sent, it counts, and the
  // device list shows the new count.
  void HandOut(const QString &Request) {
    LastRequest = Request;
    ++SentCount;
    RefreshDeviceRow(&Self());
  }

  W &Self() { return static_cast<W &>(*this); }
  const W &Self() const { return static_cast<const W &>(*this); }
};
