#pragma once
// The connect reads a device window owes before anything else. A meter that
// went into Failure, or whose connection was opened again, may have
// restarted with other ratios or wiring, so its window reads its
// identification and settings blocks (the blocks its values are scaled by)
// again before it shows or logs another value. Both kinds of device window
// keep one: the due reads go out in place of the requests the window would
// send (it takes no more turns of its connection than it would), in order,
// each until it is answered.
#include "framework/DeviceRequestRules.h"

#include <QString>
#include <QStringList>

#include <functional>

class TConnectReadsDue {
public:
  // Every connect read is due (texts as the family writes them).
  void Arm(const QStringList &Reads) { due_ = Reads; }
  void Clear();
  // The window is asked for a request: none of the due reads is in flight yet.
  void NewTurn() { inFlight_ = false; }
  // The first due read as written, now in flight; empty when none is due.
  QString Take();
  // The request of the window's turn is a due read.
  bool InFlight() const { return inFlight_; }
  // The retry rule after the window's exchange, with the due reads kept
  // apart: an answered due read is done, a failed one stays due instead of
  // going back to the window's queues, and a window that has just gone into
  // Failure owes every connect read again. True when the window puts
  // LastRequest back at the head of its queue.
  bool RequeueAfterExchange(bool RequestFailed, const QString &LastRequest, int RequestKind,
                            const TRetryCounters &Counters, const std::function<QStringList()> &ConnectReads);

private:
  QStringList due_;
  bool inFlight_ = false;
};
