#pragma once
// The roles a device window plays towards its port object, the shell and the
// logging. Both kinds of device window (the framework's TFormDeviceLogic and
// the -X family's own window) implement it, so their callers never test which
// kind they hold. It knows no widgets: a window is reached as a QObject only
// for guarded pointers and queued calls.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class TDeviceWindowShell;
class TFormPModbus;
class TLogDevice;
class TParameterReading;

// Communication status shown in the Device Manager's "Com Status" column.
enum TCommStatus : int { csUnknown = 0, csNormal = 1, csFailure = 2 };

// The counters of the Device Manager's columns.
struct TCommCounters {
  int SentCount = 0;
  int ErrorCount = 0;
  int NoResponseCount = 0;
  int LostDataCount = 0;
};

// What the caller of a write-all says once the meter has answered it:
// WhenStored runs (on the UI thread, after the reply was handled) when the
// meter acknowledged every write the write-all queued; Remarks end the
// report of a write that stopped it (the sections it did not send, and why).
struct TWriteAllSequel {
  std::function<void()> WhenStored;
  QString Remarks;
};

// The settings sections of a window's write-all, by the names of their
// settings pages: those it sends; those it leaves out because the window
// holds no values of theirs (never read from the meter nor loaded from a
// file); those it leaves out because a file held some of their values but
// the meter has yet to give the rest on the present connection (settings
// the file lacks, or words no file holds: bits no page shows); and those
// that queued nothing after their own message or question (an invalid
// address, a refused rule code, No to a notice). Sequel, of a write-all
// that queued something, is filled by its caller before the meter's replies
// are handled.
struct TSettingsSend {
  QStringList Sent;
  QStringList LeftOut;
  QStringList Skipped;
  QStringList Unread;
  std::shared_ptr<TWriteAllSequel> Sequel;
};

// A write-all planned: what it would send and leave out (Planned, as
// CheckAllSettings answers) and Send, which queues what was planned as
// SendAllSettings does, without converting it again.
struct TSettingsPlan {
  TSettingsSend Planned;
  std::function<TSettingsSend()> Send;
};

class TDeviceWindow {
public:
  virtual ~TDeviceWindow() = default;

  // The window as a QObject (for guarded pointers and queued calls).
  virtual QObject *WindowObject() = 0;

  // Fields the port object and the shell read and write.
  virtual uint8_t GetDevAddr() const = 0;
  virtual void SetDevAddr(uint8_t Address) = 0;
  // Identity as the Add Device dialog and the Device Manager show it.
  virtual int GetDevTypeIndex() const = 0;
  virtual QString GetDevTypeName() const = 0;
  virtual QString GetDevMemo() const = 0;
  virtual void SetDevMemo(const QString &Memo) = 0;
  virtual bool GetMonEnabled() const = 0;
  virtual bool GetCaptionRefreshPending() const = 0;
  virtual void SetCaptionRefreshPending(bool pending) = 0;
  virtual int GetCommStatus() const = 0;
  virtual void SetCommStatus(int status) = 0;
  virtual int GetLostAtLastLog() const = 0;
  virtual void SetLostAtLastLog(int lost) = 0;
  // The window's last log record could not be written (a full disk, a file
  // that cannot be written); cleared when one is written again.
  virtual bool GetLogWriteFailed() const { return false; }
  virtual TFormPModbus *GetPort() const = 0;
  virtual void SetPort(TFormPModbus *port) = 0;
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString &caption) = 0;
  virtual TCommCounters Counters() const = 0;
  // The Device Manager's "Reset Counters": the four counters and LostAtLastLog.
  virtual void ResetCounters() = 0;
  // Takes function 03 replies from address 254 as its own (the VQ family's
  // meters answer identification reads there).
  virtual bool TakesReplyFrom254() const { return false; }

  // One turn of the port object: a logging read first, else the next request.
  virtual bool NextLoggingRequest(QString &Request) = 0;
  virtual void NextRequest(QString &Request) = 0;
  // Reply entry points; the port object passes only replies from DevAddr.
  virtual void OnResponseError(bool NoResponse) = 0;
  virtual void OnExceptionResponse(uint8_t FuncCode, int ExceptionCode) = 0;
  virtual void OnCoilsResponse(uint16_t StartAddr, const QVector<bool> &Values) = 0;
  virtual void OnInputsResponse(uint16_t StartAddr, const QVector<bool> &Values) = 0;
  virtual void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) = 0;
  virtual void OnWriteDone(uint16_t StartAddr, uint16_t Count) = 0;
  // After every exchange of the window: status, counters and retry rule.
  virtual void AfterResponse() = 0;

  // The caption rebuilt from OldCaption: description, connection, address, marks.
  virtual QString BuildCaption(const QString &OldCaption) const = 0;
  virtual void PollingStateChanged() = 0;
  virtual bool QueueConnectReads() = 0;
  virtual void ResetRequests() = 0;
  // The connection was lost and opened again while polling.
  virtual void ConnectionReopened() {}

  // Logging cycle, driven by the logging scheduler.
  virtual bool StartLoggingCycle() = 0;
  virtual void FinishLoggingCycle() = 0;
  virtual bool IsLoggingCyclePending() const = 0;
  // The interval the window is logged at, and the one its user chose: a
  // chosen interval shorter than the shortest the logging keeps is logged
  // at the shortest.
  virtual int LogIntervalSeconds() const = 0;
  virtual int ChosenLogIntervalSeconds() const { return LogIntervalSeconds(); }
  virtual int LoggingRequestCount() const = 0;

  // The window's data-logging role (options, open log set, clock setting);
  // null for a window that does not log.
  virtual TLogDevice *LogDevice() { return nullptr; }
  // The window's part towards the main window (framework/DeviceWindowShell.h):
  // its type row, page commands and password gate.
  virtual TDeviceWindowShell *Shell() = 0;

  // Parameter file and writing every setting. LoadParameterFile reads the
  // file as its caller's Reading says (an import, the window's own file at
  // start, or a plain read; framework/ParameterImport.h) and answers false
  // when the file holds none of the family's sections (a foreign or empty
  // file), so the shell sends nothing after it. SaveParameterFile
  // writes the window's own file, or with AsExport the user's export: the
  // settings pages' values first, and only what the window read from the
  // meter or loaded from a file; it answers the settings pages left out.
  virtual bool LoadParameterFile(const QString &FileName, const TParameterReading &Reading) = 0;
  virtual QStringList SaveParameterFile(const QString &FileName, bool AsExport) = 0;
  // What SendAllSettings would send now, every value of it converted and
  // checked and nothing queued: a refusal raises naming the section and the
  // setting, and opens the section's page. Nothing for a window that has no
  // settings writers.
  virtual TSettingsSend CheckAllSettings() = 0;
  // The write-all: every section that holds values, all or nothing; a
  // refusal raises as CheckAllSettings does, with nothing queued.
  virtual TSettingsSend SendAllSettings() = 0;
  // The check and, when its caller goes on, the write-all of what it
  // checked, each section converted once (Import and Update asks its
  // questions in between). A window that converts nothing of its own
  // checks and sends as above.
  virtual TSettingsPlan PlanAllSettings() {
    return {CheckAllSettings(), [this] { return SendAllSettings(); }};
  }

  // Raised when the window becomes the active MDI child; the port object sets
  // it while the window is attached.
  std::function<void()> OnActivate;
};

// A device window held by a port object: reads as null once the window is
// destroyed, so a window that goes away never leaves a dangling reference.
class TDeviceRef {
public:
  TDeviceRef() = default;
  TDeviceRef(TDeviceWindow *window) : object_(window ? window->WindowObject() : nullptr), window_(window) {}
  TDeviceWindow *get() const { return object_ ? window_ : nullptr; }
  TDeviceWindow *operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const TDeviceWindow *other) const { return get() == other; }

private:
  QPointer<QObject> object_;
  TDeviceWindow *window_ = nullptr;
};

// The window counts as a log failure in the totals of the status bar and
// the Device Manager: requests of its last cycle were lost, or its last
// record could not be written.
inline bool LogFailing(const TDeviceWindow &Window) {
  return Window.GetLostAtLastLog() > 0 || Window.GetLogWriteFailed();
}
