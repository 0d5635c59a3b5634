/*
 * Works on request texts, hex byte pairs with one separator between them, and on counters that
 * belong to the caller. ApplyRetryRule writes through the references in TRetryCounters, so the
 * window's fields change although the struct is passed as const.
 */
#include "framework/DeviceRequestRules.h"

#include "comm/DeviceWindow.h"
#include "logging/LogCycle.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace {
// Modbus over Serial Line 2.2: unicast addresses are 1 to 247.
constexpr int kFirstUnicast = 1;
constexpr int kLastUnicast = 247;
// Writes whose failure is never repeated: a repeated write could act twice.
const QString kWriteCoil = QStringLiteral("05");
const QString kWriteRegisters = QStringLiteral("10");

// Deletes OldCaption up to and including the first `mark`, when it has one.
void CutThrough(QString &text, QChar mark) {
  const qsizetype at = text.indexOf(mark);
  if (at >= 0) text.remove(0, at + 1);
}
} // namespace

QString SubstituteAddress(const QString &Request, uint8_t DevAddr) {
  bool ok = false;
  const int written = Request.left(2).toInt(&ok, 16);
  // Text that does not parse as hex counts as 0, below kFirstUnicast, and so leaves the request as
  // it is. With DevAddr 17, "01,03" becomes "11,03".
  const int address = ok ? (written & 0xFF) : 0;
  if (address < kFirstUnicast || address > kLastUnicast) return Request;
  return PutDeviceAddress(Request, DevAddr);
}

QString PutDeviceAddress(const QString &Request, uint8_t DevAddr) {
  // Both digits are overwritten in place, so they must exist.
  if (Request.size() < 2) return Request;
  // The address's two digits are the encoders' ",HH" without the comma.
  const QString address = HexByteText(DevAddr);
  QString text = Request;
  text[0] = address[1];
  text[1] = address[2];
  return text;
}

// The second byte starts at index 3: "01,03,00" gives "03". A text of three characters or fewer
// gives an empty one, which matches neither write code in ApplyRetryRule.
QString RequestFunctionText(const QString &Request) { return Request.mid(3, 2); }

TRetryOutcome ApplyRetryRule(bool RequestFailed, const QString &LastRequest, int RequestKind,
                             const TRetryCounters &Counters) {
  if (!RequestFailed) {
    Counters.CommStatus = csNormal;
    Counters.RetryCount = 0;
    return TRetryOutcome::Answered;
  }
  const QString function = RequestFunctionText(LastRequest);
  if (function == kWriteCoil || function == kWriteRegisters) {
    Counters.CommStatus = csFailure;
    ++Counters.LostDataCount;
    Counters.RetryCount = 0;
    return TRetryOutcome::Dropped;
  }
  // Counted before comparing: failures 1 to 3 return Requeue with status and loss counts
  // untouched, the fourth makes it 4 and falls through to the drop.
  if (++Counters.RetryCount <= kMaxRetries) return TRetryOutcome::Requeue;
  Counters.CommStatus = csFailure;
  ++Counters.LostDataCount;
  if (RequestKind == rkLogging) ++Counters.LostCount;
  // The next request starts with its full number of tries.
  Counters.RetryCount = 0;
  return TRetryOutcome::Dropped;
}

QString BuildCaptionText(const QString &DevMemo, const QString &ConnectionName, bool Attached, uint8_t DevAddr,
                         bool MonEnabled, bool ModelMismatch, const QString &OldCaption) {
  QString rest = OldCaption;
  // From "Main (COM1,5) *? - x" the three cuts leave " *? - x", "? - x" and " - x", so the old
  // prefix is not repeated in the new caption.
  CutThrough(rest, QChar(')'));
  CutThrough(rest, QChar('*'));
  CutThrough(rest, QChar('?'));
  QString marks;
  if (MonEnabled) marks += QChar('*');
  if (ModelMismatch) marks += QChar('?');
  if (!marks.isEmpty()) marks.prepend(QChar(' '));
  const QString connection = Attached ? ConnectionName + QChar(',') : QString();
  return DevMemo + QStringLiteral(" (") + connection + QString::number(DevAddr) + QChar(')') + marks + rest;
}

int LogIntervalSecondsFor(int MonIntervalMin, bool MonUnitIsSec) {
  // A value of 5 means 5 or 300 seconds, depending on the unit flag.
  return std::max(kLeastLogIntervalSeconds, MonUnitIsSec ? MonIntervalMin : MonIntervalMin * 60);
}
