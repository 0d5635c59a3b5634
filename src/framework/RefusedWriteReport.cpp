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

// The first register (or coil) a request text writes, as "0x0100": its
// bytes 2 and 3.
QString WrittenRegister(const QString &Request) {
  return QStringLiteral("0x") + Request.mid(6, 2) + Request.mid(9, 2);
}

QString WhatWasRefused(const TRefusedWrite &Refusal) {
  const TWriteOrigin *origin = Refusal.Origin.get();
  if (!origin) return SRefusedWriteAt.arg(WrittenRegister(Refusal.Request));
  switch (origin->Kind) {
  case TWriteKind::Settings: return SRefusedSettings.arg(origin->Name);
  case TWriteKind::Command: return SRefusedCommand.arg(WrittenRegister(Refusal.Request));
  case TWriteKind::Preset: return SRefusedPreset.arg(WrittenRegister(Refusal.Request));
  case TWriteKind::Clock: return SRefusedClock;
  case TWriteKind::Password: return SRefusedPassword;
  case TWriteKind::Relay: return SRefusedRelay.arg(origin->Name);
  }
  return SRefusedWriteAt.arg(WrittenRegister(Refusal.Request));
}

bool CarriesOutNothing(const TWriteOrigin *Origin) {
  return Origin && (Origin->Kind == TWriteKind::Command || Origin->Kind == TWriteKind::Relay);
}

bool IsOverLimit(const TRefusedWrite &Refusal) {
  return Refusal.Function == kWriteMultipleRegisters && Refusal.Code == kExceptionServerDeviceFailure;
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
  const QString code = QStringLiteral("%1").arg(Refusal.Code, 2, 16, QLatin1Char('0')).toUpper();
  lines << SWriteRefused.arg(WhatWasRefused(Refusal), code, ExceptionMeaning(Refusal.Code)) + QLatin1Char(' ') +
               (CarriesOutNothing(Refusal.Origin.get()) ? SRefusedNotCarriedOut : SRefusedValuesKept);
  if (Refusal.Origin && Refusal.Origin->WriteAll) {
    QString stopped = SWriteAllStopped;
    if (const QStringList before = SentBefore(Refusal.Origin.get()); !before.isEmpty())
      stopped += QLatin1Char(' ') + SWriteAllSentBefore.arg(before.join(QStringLiteral(", ")));
    if (!Refusal.NotSent.isEmpty())
      stopped += QLatin1Char(' ') + SWriteAllNotSent.arg(Refusal.NotSent.join(QStringLiteral(", ")));
    lines << stopped;
  }
  return lines.join(QLatin1Char('\n'));
}

void ReportRefusedWrite(QObject *Window, const TRefusedWrite &Refusal, bool OverLimitWording) {
  const bool overLimit = OverLimitWording && IsOverLimit(Refusal);
  ShowAfterReply(Window, RefusedWriteText(Refusal, OverLimitWording), overLimit ? SCaptionConfirm : SCaptionError,
                 overLimit ? TMsgIcon::Warning : TMsgIcon::Error);
}
