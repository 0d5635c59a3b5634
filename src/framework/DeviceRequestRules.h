#pragma once
// The rules every device window follows when it hands out requests and
// judges exchanges: address substitution, the retry rule with its counters,
// the caption and the logging interval. Plain functions over a window's
// fields, so both kinds of device window share them.
#include <QString>

#include <cstdint>

// Where the last request handed out came from.
enum TRequestKind : int { rkCyclic = 0, rkOneShot = 1, rkLogging = 2 };

// The framework's address rule: a request written to an address 1 to 247
// goes to the device's own address; "00" (broadcast), "F8" to "FF" (such as
// "FE"), the empty text and the null query stay as written.
QString SubstituteAddress(const QString &Request, uint8_t DevAddr);

// The -X family's address rule: its requests are written to "00" and every
// one goes to the device's own address, whatever its first byte says; only
// a request the family marks to go out as written (its demand
// synchronisation broadcast) is not passed through here. A text too short
// to carry an address (empty, the null query) stays as it is.
QString PutDeviceAddress(const QString &Request, uint8_t DevAddr);

// The function code of a request text (its second byte) as written, e.g. "03".
QString RequestFunctionText(const QString &Request);

// What the retry rule did with a request after its exchange.
enum class TRetryOutcome { Answered, Requeue, Dropped };

// The window's counters the retry rule updates.
struct TRetryCounters {
  int &RetryCount;
  int &CommStatus;
  int &LostDataCount;
  int &LostCount;
};

// After an exchange: a success sets the status Normal; a failed write of
// function 05 or 10 is dropped at once; another failed request is requeued
// up to three times and dropped at the fourth failure in a row. A dropped
// request counts as lost data, and a dropped logging read also in LostCount.
TRetryOutcome ApplyRetryRule(bool RequestFailed, const QString &LastRequest, int RequestKind,
                             const TRetryCounters &Counters);

// Most retries of one failed read before it is given up.
inline constexpr int kMaxRetries = 3;

// The caption: description, " (", connection name and "," (when attached),
// the address, ")", then " " and the marks "*" (logging) and "?" (model
// mismatch) when any is set, then whatever followed the marks in OldCaption.
QString BuildCaptionText(const QString &DevMemo, const QString &ConnectionName, bool Attached, uint8_t DevAddr,
                         bool MonEnabled, bool ModelMismatch, const QString &OldCaption);

// The logging interval in seconds, at least 2.
int LogIntervalSecondsFor(int MonIntervalMin, bool MonUnitIsSec);
