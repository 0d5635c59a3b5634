#pragma once
// Request texts and Modbus frames: reading the hex-pair text that device
// windows produce, the length rules of each function-code set, the serial
// check sums and the RTU/ASCII line framing. Pure functions, shared by the
// serial master and (for the length rules) the TCP master.
#include "comm/VxModbusTypes.h"

#include <QByteArray>
#include <cstdint>

// The text of the single character #0: nothing is sent in this cycle.
inline constexpr char NullChar = '\0';

// Modbus Application Protocol, 7: an exception reply carries the request's
// function code + 0x80, then one exception code.
inline constexpr int kExceptionFlag = 0x80;

// Which master reads the text: the TCP master has its own variant of the rules
// (unchecked broadcast counts, a restricted old set, exception replies in both sets).
enum class TQueryDialect { Serial, Tcp };

// Lengths of a request as bytes (address, function, data), before any check
// sum or header is added.
struct TRequestShape {
  int RequestLength = 0;
  int ReplyLength = 0;
  int ExceptionLength = 0;
  bool Broadcast = false;
  bool Cut = true; // false: the whole text is sent (unknown standard functions)
};

// Reads the hex pairs of a request text. Each pair is followed by one separator
// character that is never looked at. With rawAfter29 (old set), once six bytes
// are read and the function is 0x29, the rest of the text is taken unconverted.
// False when a pair is not hexadecimal or fewer than two bytes were read.
bool ReadRequestPairs(const QByteArray &text, QByteArray &bytes, bool rawAfter29);

// Length rules of the standard and the old vendor function sets. False when
// the request is not valid under the set.
bool ShapeStandard(const QByteArray &bytes, TQueryDialect dialect, TRequestShape &shape);
bool ShapeOld(const QByteArray &bytes, TQueryDialect dialect, TRequestShape &shape);

// CRC-16 of the Modbus serial line (reflected polynomial 0xA001, initial 0xFFFF),
// sent low byte first.
uint16_t ModbusCrc16(const char *data, int count);
inline uint16_t ModbusCrc16(const QByteArray &data) { return ModbusCrc16(data.constData(), int(data.size())); }
// Whether the Length-byte RTU frame at the start of d is there whole with a
// right CRC (low byte first).
bool RtuCrcValid(const QByteArray &d, int Length);
// LRC of Modbus ASCII: two's complement of the 8-bit sum of the bytes.
uint8_t AsciiLrc(const char *data, int count);

// A parsed request in the line form of the serial master.
struct TSerialQuery {
  QByteArray RequestBytes;
  QByteArray Frame;
  int RequestLength = 1;
  int ReplyLength = 0;
  int ExceptionLength = 0;
  bool Broadcast = false;
  bool Valid = false;
};

struct TSerialLineSettings {
  TProtocolVersion ProtocolVersion = TProtocolVersion::pvGB19582_2008;
  TTransmissionMode Mode = TTransmissionMode::tmRtu;
  TAsciiMode AsciiOutput = TAsciiMode::amUpperCase;
  bool EndCheck = true;
};

// Parses a request text and frames it for the serial line. An invalid text
// becomes the null query (the single NullChar, no reply expected).
TSerialQuery BuildSerialQuery(const QByteArray &text, const TSerialLineSettings &settings);

// The RTU frame of a request: the bytes followed by their CRC, low byte first.
QByteArray RtuFrame(const QByteArray &requestBytes);
// The ASCII frame: ':' + hex digits + LRC + CR LF. rawTail characters at the
// end of the request travel unconverted (old function 29).
QByteArray AsciiFrame(const QByteArray &requestBytes, int rawTail, TAsciiMode mode);

// Whether received, from offset From on, holds a whole RTU exception reply to
// the request RequestBytes: address, function + 0x80, exception code and a
// right CRC, where the first reply to the request (normal or exception)
// begins. An exception reply is shorter than the normal one, so the line
// would otherwise be waited on until the time-out.
bool RtuExceptionReplyComplete(const QByteArray &received, int From, const QByteArray &RequestBytes);

inline uint16_t Word16(const QByteArray &b, int offset) {
  return uint16_t((uint8_t(b[offset]) << 8) | uint8_t(b[offset + 1]));
}
