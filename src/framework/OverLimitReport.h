#pragma once
// The report of a settings write the meter refused as over its limits,
// shared by the device windows whose meters answer such a write with an
// exception reply (Quvex, VQ, SJ). Only a function-10 write refused with
// exception code 04 is reported; every other exception reply is left
// unreported, as those windows ignore them.
#include <QObject>
#include <QString>

#include <cstdint>

inline const QString SParametersOverLimit = QStringLiteral("Parameters are over limit. Writing failed.");

// Modbus exception code 04, server device failure ("Modbus Application
// Protocol" V1.1b3, 7): these meters' answer to a write of values outside
// their limits.
inline constexpr int kExceptionServerDeviceFailure = 0x04;

// Whether an exception reply to FuncCode with ExceptionCode is the meter
// refusing a write as over limit.
bool IsOverLimitRefusal(uint8_t FuncCode, int ExceptionCode);

// For an over-limit refusal, shows "Parameters are over limit. Writing
// failed." (caption "Confirm", OK only) once the reply has been handled:
// the message is queued on Window, so no modal loop runs inside the port
// object's reply event, and it is dropped when Window is gone by then.
// Answers whether a message was queued.
bool ReportOverLimit(QObject *Window, uint8_t FuncCode, int ExceptionCode);
