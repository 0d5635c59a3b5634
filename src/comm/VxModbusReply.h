#pragma once
// Reply checks and reply events shared by the serial and the TCP masters. Both
// work on the request and the reply without check sum; base is the offset of
// the address (unit identifier) byte: 0 on the serial line, 6 behind the MBAP
// header.
#include "comm/VxModbusTypes.h"

#include <QByteArray>

enum class TReplyRules { SerialStandard, SerialOld, Tcp };

// Whether a framed reply answers the request. A reply carrying the function
// code + 0x80 is an exception reply: exceptionCode is set and the answer is false.
bool ReplyMatchesRequest(const QByteArray &request, const QByteArray &reply, int base, TReplyRules rules,
                         bool oldSet, int &exceptionCode);

// Raises the event of the request's function code with the reply's data.
// The reply has been framed and matched, so its length is known to be right.
void RaiseFunctionEvent(QObject *sender, const TVxModbusEvents &events, const QByteArray &request,
                        const QByteArray &reply, int base, bool oldSet);
