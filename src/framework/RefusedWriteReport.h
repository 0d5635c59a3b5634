#pragma once
// The report of a write the meter refused with an exception reply, or whose
// outcome is unknown (no reply, a reply that does not acknowledge it),
// shared by both kinds of device window (TDeviceWindowBase): what
// was refused (the settings section by its page's name, a command, an
// energy preset, the clock, the password, a relay, a log's selection), the
// exception code and its meaning, that the meter kept its values (for a
// selection: that nothing was read after it) and, within Import and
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

// How a write failed: the meter refused it with an exception reply, or its
// outcome is unknown: no reply came (after the tries the retry rule allows
// the same write), or the reply did not acknowledge it (another address,
// function, start or count); or it never went out (NotSent).
enum class TWriteFailure { Refused, NoReply, NotAcknowledged, NotSent };

// Why a write never went out: the reads that go before every other request
// of its window got no reply (the meter or the link to it is gone), or the
// connection was disconnected before its turn.
enum class TNotSentCause { NoReply, Disconnected };

// A failed write: what it was for (null: a write no writer named), the
// request handed out, its function and exception code (Refused), the
// sections of its write-all that the failure left unsent, how it failed,
// the registers of its own later writes that were not sent, and why it
// never went out (NotSent).
struct TRefusedWrite {
  TWriteOriginRef Origin;
  QString Request;
  uint8_t Function = 0;
  int Code = 0;
  QStringList NotSent;
  TWriteFailure How = TWriteFailure::Refused;
  QStringList OwnNotSent;
  TNotSentCause Cause = TNotSentCause::NoReply;
};

// The message, with the over-limit wording first where OverLimitWording
// and the refusal is a function-10 write of values (settings, a preset)
// refused with exception 04. What the meter holds after it: its values as
// they were when none of the write's earlier parts was acknowledged, else
// which writes it stored and which not; for a write whose outcome is
// unknown, that it is unknown. Within a write-all, which sections went
// before and which were not sent, then the write-all's Sequel remarks.
QString RefusedWriteText(const TRefusedWrite &Refusal, bool OverLimitWording);

// Shows RefusedWriteText once the reply has been handled (ShowAfterReply:
// no modal loop inside the port object's reply event; nothing when Window
// is gone by then): under "Confirm" for an over-limit refusal, else under
// "Error".
void ReportRefusedWrite(QObject *Window, const TRefusedWrite &Refusal, bool OverLimitWording);

// Shows the RefusedWriteText of every write of Unsent (each NotSent) in one
// message under "Error", the same way; nothing when Unsent is empty.
void ReportUnsentWrites(QObject *Window, const QList<TRefusedWrite> &Unsent);
