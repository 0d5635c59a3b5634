#pragma once
#include "core/Adu.h"

#include <QByteArray>

#include <modbus/modbus.h>

class RegisterStore;

// Builds the reply of one slave to one request and stores the request's writes.
// Standard function codes are answered by libmodbus's modbus_reply from the
// slave's mapping: a libmodbus context that is never connected writes its
// reply into one end of a socketpair, and we read it from the other, so the
// bytes can be shaped by fault injection before they go on the real line. The
// maker's write functions 0x6A and 0xB0 have our own encoder.
// Not thread-safe: one caller at a time (the MeterBank's lock).
class ReplyBuilder {
public:
  ReplyBuilder();
  ~ReplyBuilder();
  ReplyBuilder(const ReplyBuilder &) = delete;
  ReplyBuilder &operator=(const ReplyBuilder &) = delete;

  // The reply to `request`, a whole ADU (RTU with its CRC, TCP with its MBAP
  // header), from the slave holding `store`. Empty when the slave stays silent
  // (libmodbus never answers an RTU broadcast).
  QByteArray reply(Framing framing, const QByteArray &request, RegisterStore &store);

  // The exception reply to `request` ("Modbus Application Protocol" V1.1b3, 7).
  static QByteArray exception(Framing framing, const QByteArray &request, quint8 code);

  // The maker's write functions: the layout of 0x10 under another code.
  static constexpr quint8 kMakerWrite6A = 0x6A;
  static constexpr quint8 kMakerWriteB0 = 0xB0;

private:
  QByteArray libmodbusReply(Framing framing, const QByteArray &request, RegisterStore &store);
  static QByteArray makerWriteReply(Framing framing, const QByteArray &request, RegisterStore &store);
  QByteArray drainReplyEnd();

  modbus_t *rtu_ = nullptr;
  modbus_t *tcp_ = nullptr;
  int libmodbusEnd_ = -1; // the socket libmodbus writes to
  int replyEnd_ = -1;     // the socket we read the reply from
};
