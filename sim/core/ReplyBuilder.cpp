#include "core/ReplyBuilder.h"

#include "core/RegisterStore.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {
// "Modbus Application Protocol" V1.1b3, 7: exception codes.
constexpr quint8 kIllegalDataAddress = 0x02;
constexpr quint8 kIllegalDataValue = 0x03;
// 6.12: a write of multiple registers carries 1..123 (0x7B) words; the maker's
// functions keep the limit of the function they copy.
constexpr int kMaxWriteWords = 0x7B;
// An exception reply sets the top bit of the function code (7).
constexpr quint8 kExceptionFlag = 0x80;

modbus_t *NewContext(Framing framing, int socket) {
  // Never connected: the context only formats replies into `socket`.
  modbus_t *ctx = framing == Framing::Rtu ? modbus_new_rtu("/dev/null", 19200, 'N', 8, 1)
                                          : modbus_new_tcp("127.0.0.1", MODBUS_TCP_DEFAULT_PORT);
  if (!ctx)
    throw std::runtime_error("libmodbus context");
  modbus_set_socket(ctx, socket);
  // libmodbus waits its response time-out before some exception replies
  // (illegal function, illegal data value) to flush the line; there is no line
  // to flush here, so make that wait as short as libmodbus allows.
  modbus_set_response_timeout(ctx, 0, 1);
  return ctx;
}
} // namespace

ReplyBuilder::ReplyBuilder() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error("socketpair");
  libmodbusEnd_ = fds[0];
  replyEnd_ = fds[1];
  rtu_ = NewContext(Framing::Rtu, libmodbusEnd_);
  tcp_ = NewContext(Framing::Tcp, libmodbusEnd_);
}

ReplyBuilder::~ReplyBuilder() {
  // modbus_free does not close the socket set with modbus_set_socket.
  modbus_free(rtu_);
  modbus_free(tcp_);
  ::close(libmodbusEnd_);
  ::close(replyEnd_);
}

QByteArray ReplyBuilder::reply(Framing framing, const QByteArray &request, RegisterStore &store) {
  const quint8 function = adu::Function(framing, request);
  if (function == kMakerWrite6A || function == kMakerWriteB0)
    return makerWriteReply(framing, request, store);
  return libmodbusReply(framing, request, store);
}

QByteArray ReplyBuilder::libmodbusReply(Framing framing, const QByteArray &request, RegisterStore &store) {
  // modbus_reply trusts the byte counts inside the request; a zero-filled
  // buffer of the largest ADU keeps a short TCP request from reading past it.
  uint8_t buffer[MODBUS_MAX_ADU_LENGTH] = {};
  const int length = std::min<int>(request.size(), MODBUS_MAX_ADU_LENGTH);
  std::copy_n(request.constData(), length, reinterpret_cast<char *>(buffer));
  drainReplyEnd();
  if (modbus_reply(framing == Framing::Rtu ? rtu_ : tcp_, buffer, length, store.mapping()) <= 0)
    return {};
  QByteArray reply = drainReplyEnd();
  // A TCP reply carries the request's transaction id (Modbus Messaging on
  // TCP/IP V1.0b, 3.1.3), whatever the libmodbus version does with it.
  if (framing == Framing::Tcp && reply.size() >= 2) {
    reply[0] = request.at(0);
    reply[1] = request.at(1);
  }
  return reply;
}

QByteArray ReplyBuilder::makerWriteReply(Framing framing, const QByteArray &request, RegisterStore &store) {
  // PDU: function, start (2), word count (2), byte count, words high byte first.
  const QByteArray pdu = adu::Pdu(framing, request);
  const quint8 function = static_cast<quint8>(pdu.at(0));
  const auto refuse = [&](quint8 code) {
    // B0 already has the exception bit set, so no exception reply can be told
    // from it (the old protocol that uses B0 knows none): the meter is silent.
    return (function & kExceptionFlag) ? QByteArray() : exception(framing, request, code);
  };
  if (pdu.size() < 6)
    return refuse(kIllegalDataValue);
  const quint16 start = adu::Word(pdu, 1);
  const int count = adu::Word(pdu, 3);
  const int byteCount = static_cast<quint8>(pdu.at(5));
  if (count < 1 || count > kMaxWriteWords || byteCount != 2 * count || pdu.size() != 6 + byteCount)
    return refuse(kIllegalDataValue);
  if (start + count > RegisterStore::kTableSize)
    return refuse(kIllegalDataAddress);
  QList<quint16> words;
  for (int i = 0; i < count; ++i)
    words.append(adu::Word(pdu, 6 + 2 * i));
  store.write(Table::HoldingRegisters, start, words);
  return adu::Wrap(framing, request, pdu.left(5)); // function, start, count
}

QByteArray ReplyBuilder::exception(Framing framing, const QByteArray &request, quint8 code) {
  QByteArray pdu;
  pdu.append(static_cast<char>(adu::Function(framing, request) | kExceptionFlag));
  pdu.append(static_cast<char>(code));
  return adu::Wrap(framing, request, pdu);
}

QByteArray ReplyBuilder::drainReplyEnd() {
  QByteArray bytes;
  char chunk[MODBUS_MAX_ADU_LENGTH];
  for (;;) {
    const ssize_t n = ::recv(replyEnd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0)
      bytes.append(chunk, n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  return bytes;
}
