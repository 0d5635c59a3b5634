/*
 * Keeps a queue of reads whose head Take copies out and RequeueAfterExchange drops only once it is
 * answered, so a failed read goes out again.
 */
#include "framework/ConnectReadsDue.h"

#include "comm/DeviceWindow.h"

#include <utility>

void TConnectReadsDue::Clear() {
  due_.clear();
  inFlight_ = false;
}

QString TConnectReadsDue::Take() {
  if (due_.isEmpty()) return {};
  inFlight_ = true;
  return due_.first();
}

bool TConnectReadsDue::RequeueAfterExchange(bool RequestFailed, const QString &LastRequest, int RequestKind,
                                            const TRetryCounters &Counters,
                                            const std::function<QStringList()> &ConnectReads) {
  // Taken before ApplyRetryRule, which can move CommStatus; only a change into csFailure refills
  // the list, not staying there.
  const bool wasFailing = Counters.CommStatus == csFailure;
  const bool dueRead = std::exchange(inFlight_, false);
  const TRetryOutcome outcome = ApplyRetryRule(RequestFailed, LastRequest, RequestKind, Counters);
  if (dueRead && !RequestFailed && !due_.isEmpty()) due_.removeFirst();
  if (Counters.CommStatus == csFailure && !wasFailing) due_ = ConnectReads();
  return outcome == TRetryOutcome::Requeue && !dueRead;
}
