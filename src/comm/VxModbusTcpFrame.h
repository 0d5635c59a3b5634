#pragma once
// Modbus TCP frames: a request text read under the TCP master's rule table
// and wrapped in the MBAP header, and the header check of a reply. Pure
// functions, used by TVxModbusTcp.
#include "comm/VxModbusTypes.h"

#include <QByteArray>

// Modbus Messaging on TCP/IP, 3.1.3: transaction identifier (2), protocol
// identifier (2) and length (2) come before the unit identifier.
inline constexpr int kMbapPrefix = 6;

// A parsed request in its TCP form; every length counts the MBAP prefix.
struct TTcpQuery {
  QByteArray Frame; // RequestBytes on the wire: MBAP header, unit, PDU
  int RequestLength = 1;
  int ReplyLength = 0;
  int ExceptionLength = 0;
  bool Broadcast = false;
  bool Valid = false;
};

// Reads a request text under the TCP rules of `version` and frames it with
// `transactionId`. An invalid text becomes the null query (the single
// NullChar, no reply expected). The length field counts the bytes sent: a
// request shorter than its function's length goes out as it is.
TTcpQuery BuildTcpQuery(const QByteArray &text, TProtocolVersion version, int transactionId);

// Checks a received reply against the request frame: transaction, protocol
// and unit identifiers echoed, the request's function code or its exception
// code, a length field that matches the bytes and fits a Modbus frame, and
// exactly replyLength (normal) or exceptionLength (exception) bytes once cut
// to replyLength. On success `reply` holds the checked frame.
bool CheckTcpFrame(const QByteArray &request, const QByteArray &received, int replyLength, int exceptionLength,
                   QByteArray &reply);

// Whether received, from offset from on, holds a whole exception reply to
// request: the request's transaction, protocol and unit identifiers, its
// function code + 0x80, and every byte the MBAP length field counts. An
// exception reply is shorter than the normal one, so the connection would
// otherwise be waited on until the time-out.
bool TcpExceptionReplyComplete(const QByteArray &request, const QByteArray &received, int from);
