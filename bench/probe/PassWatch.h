#pragma once
// The window thread's longest pass, as a user waiting on the window feels
// it: how long an event posted to the window thread waits until the event
// loop delivers it. The watch posts a marker event to itself and times its
// wait; a marker posted while a pass runs waits for the rest of that pass
// (and for whatever was queued before it), so the longest wait is the
// longest pass. A nested event loop (a message box) delivers markers, so
// time spent in a dialog counts as passes of that loop, not as one long pass.
//
// The markers run only while the window thread works: the watch sees every
// event the window thread delivers (an application event filter), and a
// delivered marker posts the next one only when other events were delivered
// since it was posted; otherwise the thread is idle and the chain stops
// until the next event starts it again. An idle program wakes nothing, and
// a busy one pays one posted event a round of its event loop. The watch
// times its own work (CostMs), so a measurement can say what it cost.
//
// Used by the benchmarks and by the probe loaded into the real program, so
// both measure alike. Create it on the window thread.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <chrono>

class TPassWatch : public QObject {
public:
  TPassWatch() {
    QCoreApplication::instance()->installEventFilter(this);
    Mark(TClock::now());
  }
  ~TPassWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  TPassWatch(const TPassWatch &) = delete;
  TPassWatch &operator=(const TPassWatch &) = delete;

  // The longest wait since the watch began or was last reset, in ms.
  double LongestMs() const { return longestMs_; }
  void Reset() { longestMs_ = 0; }
  // The window thread's time spent in the watch itself, in ms, and the markers posted.
  double CostMs() const { return std::chrono::duration<double, std::milli>(cost_).count(); }
  long long Markers() const { return markers_; }

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    // Markers (of this or another watch) are no work of the program: two
    // watches counting each other's markers would keep both chains running.
    if (Event->type() == MarkerType()) return false;
    ++delivered_;
    if (!chainRunning_) {
      const TClock::time_point now = TClock::now();
      Mark(now);
      cost_ += TClock::now() - now;
    }
    return false;
  }

  bool event(QEvent *Event) override {
    if (Event->type() != MarkerType()) return QObject::event(Event);
    const TClock::time_point now = TClock::now();
    longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - posted_).count());
    if (delivered_ > 0)
      Mark(now);
    else
      chainRunning_ = false;
    cost_ += TClock::now() - now;
    return true;
  }

private:
  using TClock = std::chrono::steady_clock;

  static QEvent::Type MarkerType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
  }

  void Mark(TClock::time_point Now) {
    chainRunning_ = true;
    delivered_ = 0;
    posted_ = Now;
    ++markers_;
    QCoreApplication::postEvent(this, new QEvent(MarkerType()));
  }

  TClock::time_point posted_;
  TClock::duration cost_{};
  double longestMs_ = 0;
  long long delivered_ = 0, markers_ = 0;
  bool chainRunning_ = false;
};
