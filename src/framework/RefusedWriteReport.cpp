#include "framework/RefusedWriteReport.h"

#include "framework/RegisterWords.h"
#include "framework/ReplyMessage.h"
#include "framework/cstFramework.h"

namespace {

// Modbus exception code 05, acknowledge ("Modbus Application Protocol" V1.1b3, 7).
constexpr int kExceptionAcknowledge = 0x05;

QString ExceptionMeaning(int Code) {
  switch (Code) {
  case 0x01: return SExceptionIllegalFunction;
  case 0x02: return SExceptionIllegalAddress;
  case 0x03: return SExceptionIllegalValue;
  case kExceptionServerDeviceFailure: return SExceptionDeviceFailure;
  case 0x06: return SExceptionDeviceBusy;
  case 0x08: return SExceptionMemoryParity;
  case 0x0A: return SExceptionGatewayPath;
  case 0x0B: return SExceptionGatewayTarget;
  default: return SExceptionUnknown;
  }
}

// Most registers a message names one by one; more are named by the first and last.
constexpr qsizetype kListedRegisters = 4;

QString RegisterList(const QStringList &Registers) {
  if (Registers.size() <= kListedRegisters) return Registers.join(QStringLiteral(", "));
  return SRegisterRun.arg(Registers.size()).arg(Registers.first(), Registers.last());
}

QString WhatWasRefused(const TRefusedWrite &Refusal) {
  const TWriteOrigin *origin = Refusal.Origin.get();
  if (!origin) return SRefusedWriteAt.arg(WrittenRegister(Refusal.Request));
  switch (origin->Kind) {
  case TWriteKind::Settings: return SRefusedSettings.arg(origin->Name);
  case TWriteKind::Command:
    return origin->Name.isEmpty() ? SRefusedCommand.arg(WrittenRegister(Refusal.Request)) : origin->Name;
  case TWriteKind::Preset: return SRefusedPreset.arg(WrittenRegister(Refusal.Request));
  case TWriteKind::Clock: return SRefusedClock;
  case TWriteKind::Password: return SRefusedPassword;
  case TWriteKind::Relay: return SRefusedRelay.arg(origin->Name);
  case TWriteKind::Selection: return SRefusedSelection.arg(origin->Name);
  }
  return SRefusedWriteAt.arg(WrittenRegister(Refusal.Request));
}

bool CarriesOutNothing(const TWriteOrigin *Origin) {
  return Origin && (Origin->Kind == TWriteKind::Command || Origin->Kind == TWriteKind::Relay);
}

// A write of values the meter holds (settings, a preset), which an
// over-limit meter refuses with exception 04; a command or a relay carries none.
bool IsOverLimit(const TRefusedWrite &Refusal) {
  const TWriteOrigin *origin = Refusal.Origin.get();
  const bool values = !origin || origin->Kind == TWriteKind::Settings || origin->Kind == TWriteKind::Preset;
  return Refusal.How == TWriteFailure::Refused && values && Refusal.Function == kWriteMultipleRegisters &&
         Refusal.Code == kExceptionServerDeviceFailure;
}

// A write that never went out: what it was for and why, then what the
// meter holds: its values as they were, or the writes of the same origin it
// stored before and those that were not sent.
QString NotSentLine(const TRefusedWrite &Failure) {
  QString what = WhatWasRefused(Failure);
  if (!what.isEmpty()) what[0] = what[0].toUpper();
  QString line = SWriteNotSent.arg(what, Failure.Cause == TNotSentCause::Disconnected ? SNotSentDisconnected
                                                                                         : SNotSentNoReply);
  if (Failure.Origin && Failure.Origin->Kind == TWriteKind::Selection)
    return line + QLatin1Char(' ') + SSelectionStopped.arg(Failure.Origin->Name);
  const QStringList stored = Failure.Origin ? Failure.Origin->Progress->Stored : QStringList();
  if (!stored.isEmpty())
    return line + QLatin1Char(' ') +
           SPartStoredThenNotSent.arg(RegisterList(stored),
                                      RegisterList(QStringList{WrittenRegister(Failure.Request)} + Failure.OwnNotSent));
  return line + QLatin1Char(' ') +
         (CarriesOutNothing(Failure.Origin.get()) ? SRefusedNotCarriedOut : SRefusedValuesKept);
}

// The first line: what failed and how, then what the meter holds after it.
QString FailureLine(const TRefusedWrite &Failure) {
  if (Failure.How == TWriteFailure::NotSent) return NotSentLine(Failure);
  const QString what = WhatWasRefused(Failure);
  const QString at = WrittenRegister(Failure.Request);
  const bool refused = Failure.How == TWriteFailure::Refused;
  QString line;
  if (refused) {
    const QString code = QStringLiteral("%1").arg(Failure.Code, 2, 16, QLatin1Char('0')).toUpper();
    line = SWriteRefused.arg(what, code, ExceptionMeaning(Failure.Code));
  } else {
    line = SWriteNotAcknowledged.arg(what, (Failure.How == TWriteFailure::NoReply ? SNoReplyTo : SReplyNotMatching).arg(at));
  }
  // A selection stores no values of the user's: what matters is that nothing was read after it.
  if (Failure.Origin && Failure.Origin->Kind == TWriteKind::Selection)
    return line + QLatin1Char(' ') + (refused ? QString() : SOutcomeUnknown + QLatin1Char(' ')) +
           SSelectionStopped.arg(Failure.Origin->Name);
  const bool command = CarriesOutNothing(Failure.Origin.get());
  const QStringList stored = Failure.Origin ? Failure.Origin->Progress->Stored : QStringList();
  if (!stored.isEmpty())
    line += QLatin1Char(' ') + (refused ? SPartStoredThenRefused : SPartStoredThenUnknown).arg(RegisterList(stored), at);
  else if (refused)
    line += QLatin1Char(' ') + (command ? SRefusedNotCarriedOut : SRefusedValuesKept);
  else
    line += QLatin1Char(' ') + (command ? SCarriedOutUnknown : SOutcomeUnknown);
  // A section whose values the meter kept needs no list of what it did not get.
  const bool allKept = refused && stored.isEmpty();
  if (!allKept && !Failure.OwnNotSent.isEmpty())
    line += QLatin1Char(' ') + SOwnWritesNotSent.arg(RegisterList(Failure.OwnNotSent));
  return line;
}

// Within a write-all: the sections it queued before the refused one.
QStringList SentBefore(const TWriteOrigin *Origin) {
  if (!Origin || !Origin->WriteAll) return {};
  const QStringList &names = Origin->WriteAll->Names;
  return names.mid(0, qMax<qsizetype>(0, names.indexOf(Origin->Name)));
}

} // namespace

bool IsRefusedWrite(uint8_t FuncCode, int ExceptionCode) {
  return IsWriteFunction(FuncCode) && ExceptionCode != kExceptionAcknowledge;
}

QString RefusedWriteText(const TRefusedWrite &Refusal, bool OverLimitWording) {
  QStringList lines;
  if (OverLimitWording && IsOverLimit(Refusal)) lines << SParametersOverLimit;
  lines << FailureLine(Refusal);
  if (Refusal.Origin && Refusal.Origin->WriteAll) {
    QString stopped = SWriteAllStopped;
    if (const QStringList before = SentBefore(Refusal.Origin.get()); !before.isEmpty())
      stopped += QLatin1Char(' ') + SWriteAllSentBefore.arg(before.join(QStringLiteral(", ")));
    if (!Refusal.NotSent.isEmpty())
      stopped += QLatin1Char(' ') + SWriteAllNotSent.arg(Refusal.NotSent.join(QStringLiteral(", ")));
    lines << stopped;
    if (const QString remarks = Refusal.Origin->WriteAll->Sequel->Remarks.trimmed(); !remarks.isEmpty())
      lines << remarks;
  }
  return lines.join(QLatin1Char('\n'));
}

void ReportRefusedWrite(QObject *Window, const TRefusedWrite &Refusal, bool OverLimitWording) {
  const bool overLimit = OverLimitWording && IsOverLimit(Refusal);
  ShowAfterReply(Window, RefusedWriteText(Refusal, OverLimitWording), overLimit ? SCaptionConfirm : SCaptionError,
                 overLimit ? TMsgIcon::Warning : TMsgIcon::Error);
}

void ReportUnsentWrites(QObject *Window, const QList<TRefusedWrite> &Unsent) {
  if (Unsent.isEmpty()) return;
  QStringList texts;
  for (const TRefusedWrite &write : Unsent) texts << RefusedWriteText(write, false);
  ShowAfterReply(Window, texts.join(QLatin1Char('\n')), SCaptionError, TMsgIcon::Error);
}
