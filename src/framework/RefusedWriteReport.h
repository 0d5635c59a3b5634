#pragma once
// The report of a write the meter refused with an exception reply, shared by
// both kinds of device window (TDeviceWindowBase::OnExceptionResponse): what
// was refused (the settings section by its page's name, a command, an
// energy preset, the clock, the password, a relay), the exception code and
// its meaning, that the meter kept its values and, within Import and
// Update, which sections went before it and which were not sent. The
// meters that answer a write of values beyond their limits with exception
// 04 (the declaration's ReportsOverLimit) say "Parameters are over limit.
// Writing failed." first.
#include "framework/WriteOrigin.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

// Modbus exception code 04, server device failure ("Modbus Application
// Protocol" V1.1b3, 7): the over-limit meters' answer to a write of values
// outside their limits.
inline constexpr int kExceptionServerDeviceFailure = 0x04;

// Whether an exception reply with ExceptionCode to a request of FuncCode is
// the meter refusing a write. Exception 05 (acknowledge) is none: the meter
// took the write and carries it out later. A refused read is answered as
// before: it shows nothing.
bool IsRefusedWrite(uint8_t FuncCode, int ExceptionCode);

// A refused write: what it was for (null: a write no writer named), the
// request handed out, its function and exception code, and the sections of
// its write-all that the refusal left unsent.
struct TRefusedWrite {
  TWriteOriginRef Origin;
  QString Request;
  uint8_t Function = 0;
  int Code = 0;
  QStringList NotSent;
};

// The message, with the over-limit wording first where OverLimitWording
// and the refusal is a function-10 write refused with exception 04.
QString RefusedWriteText(const TRefusedWrite &Refusal, bool OverLimitWording);

// Shows RefusedWriteText once the reply has been handled (ShowAfterReply:
// no modal loop inside the port object's reply event; nothing when Window
// is gone by then): under "Confirm" for an over-limit refusal, else under
// "Error".
void ReportRefusedWrite(QObject *Window, const TRefusedWrite &Refusal, bool OverLimitWording);
