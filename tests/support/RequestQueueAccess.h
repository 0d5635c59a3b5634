#pragma once
// The tests' one way to a device window's one-shot request queue, which the
// program keeps to the window's driver and its bases (TDeviceWindowState):
// what waits there, and a request put there or the queue emptied by hand
// where a test stands in for a writer.
#include "framework/DeviceWindowState.h"

#include <QList>
#include <QStringList>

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
