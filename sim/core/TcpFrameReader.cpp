#include "core/TcpFrameReader.h"

#include "core/Adu.h"

namespace {
// Modbus Messaging on TCP/IP V1.0b, 3.1.3: transaction id (2), protocol id (2),
// length (2) counting the unit id and the PDU, unit id (1).
constexpr int kPrefix = 6;
constexpr int kMinLength = 2;                          // unit id + function code
constexpr int kMaxLength = adu::kMaxTcpAdu - kPrefix;  // 254
constexpr quint16 kModbusProtocol = 0;
} // namespace

QList<QByteArray> TcpFrameReader::feed(const QByteArray &bytes) {
  QList<QByteArray> frames;
  if (failed_)
    return frames;
  buffer_.append(bytes);
  while (buffer_.size() >= kPrefix) {
    const int length = adu::Word(buffer_, 4);
    if (length < kMinLength || length > kMaxLength) {
      failed_ = true;
      buffer_.clear();
      break;
    }
    if (buffer_.size() < kPrefix + length)
      break;
    if (adu::Word(buffer_, 2) == kModbusProtocol)
      frames.append(buffer_.left(kPrefix + length));
    buffer_.remove(0, kPrefix + length);
  }
  return frames;
}
