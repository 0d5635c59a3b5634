#pragma once
// The tests' one way to what the program keeps from everything but a device
// window's driver and its bases (TDeviceWindowState): its one-shot request
// queue, its logging queue, the clock write asked for and the last request
// handed out; the logging's daily clock setting (TLogDevice); the permit
// a section's writer takes (TWritePermit); and a framework window of no
// family (TFormDeviceLogic, which the program builds only under a family's
// driver). A test reads them, or stands in for a writer, the logging
// scheduler or a page whose questions were answered. The program names this struct a friend only where this folder is
// on the include path (the test targets'), so no program file can be one.
#include "framework/DeviceWindowState.h"
#include "framework/WritePermit.h"
#include "framework/frmDeviceLogic.h"
#include "logging/LogDevice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

struct TRequestQueueAccess {
  static void Queue(TDeviceWindowState &Window, const QStringList &Requests) { Window.QueueRequests(Requests); }
  static void Queue(TDeviceWindowState &Window, const QList<TFamilyRequestText> &Requests) {
    Window.QueueRequests(Requests);
  }
  static void Clear(TDeviceWindowState &Window) { Window.ClearRequests(); }
  // The requests waiting as queued (with which go as written), and their texts in order.
  static const QList<TFamilyRequestText> &Pending(const TDeviceWindowState &Window) { return Window.requestQueue_; }
  static QStringList Texts(const TDeviceWindowState &Window) {
    QStringList texts;
    for (const TFamilyRequestText &request : Window.requestQueue_) texts << request.Text;
    return texts;
  }
  static QStringList &Logging(TDeviceWindowState &Window) { return Window.LoggingQueue; }
  static const QStringList &Logging(const TDeviceWindowState &Window) { return Window.LoggingQueue; }
  static bool &ClockRequested(TDeviceWindowState &Window) { return Window.ClockSetRequested; }
  static bool ClockRequested(const TDeviceWindowState &Window) { return Window.ClockSetRequested; }
  static const QString &Last(const TDeviceWindowState &Window) { return Window.LastRequest; }
  static void DailyClockSet(TLogDevice &Device) { Device.RequestClockSet(); }
  static const TWritePermit &Permit() {
    static TWritePermit permit;
    return permit;
  }
  // A framework window of model 0 without a family or a frame: the shared
  // rules alone (its address register the type row's).
  static std::unique_ptr<TFormDeviceLogic> BareWindow() {
    return std::unique_ptr<TFormDeviceLogic>(new TFormDeviceLogic(nullptr, 0, {}));
  }
};

// The short names the tests read by.
inline QStringList QueuedRequests(const TDeviceWindowState &Window) { return TRequestQueueAccess::Texts(Window); }
inline const QList<TFamilyRequestText> &PendingRequests(const TDeviceWindowState &Window) {
  return TRequestQueueAccess::Pending(Window);
}
inline void QueueRequests(TDeviceWindowState &Window, const QStringList &Requests) {
  TRequestQueueAccess::Queue(Window, Requests);
}
inline void QueueRequests(TDeviceWindowState &Window, const QList<TFamilyRequestText> &Requests) {
  TRequestQueueAccess::Queue(Window, Requests);
}
inline void ClearRequests(TDeviceWindowState &Window) { TRequestQueueAccess::Clear(Window); }
// Whether a write still waits in the one-shot queue: a test that ends
// before its writes went out would see them reported as not sent when
// polling stops.
inline bool WriteQueued(const TDeviceWindowState &Window) {
  const QStringList queued = QueuedRequests(Window);
  return std::any_of(queued.cbegin(), queued.cend(), [](const QString &Request) { return IsWriteRequest(Request); });
}
// The logging reads still to go out in the cycle; a test that stands in for
// a logging cycle puts its reads there or empties it.
inline QStringList &LoggingQueue(TDeviceWindowState &Window) { return TRequestQueueAccess::Logging(Window); }
inline const QStringList &LoggingQueue(const TDeviceWindowState &Window) { return TRequestQueueAccess::Logging(Window); }
// Whether the clock write was asked for (and not yet sent); a test that
// stands in for a clock writer sets it.
inline bool &ClockSetRequested(TDeviceWindowState &Window) { return TRequestQueueAccess::ClockRequested(Window); }
inline bool ClockSetRequested(const TDeviceWindowState &Window) { return TRequestQueueAccess::ClockRequested(Window); }
inline const QString &LastRequest(const TDeviceWindowState &Window) { return TRequestQueueAccess::Last(Window); }
// The logging scheduler's daily clock setting of Device.
inline void RequestClockSet(TLogDevice &Device) { TRequestQueueAccess::DailyClockSet(Device); }
// The permit of a page whose questions before a write were answered Yes.
inline const TWritePermit &GatePassed() { return TRequestQueueAccess::Permit(); }
