#include "core/RtuFrameReader.h"

#include "core/Adu.h"
#include "core/Crc16.h"

namespace {

// Request layouts from "Modbus Application Protocol" V1.1b3, section 6, with
// the address byte in front and the CRC (2) behind.
constexpr int kMinFrame = 4; // address, function, CRC

// A frame whose length is `fixed`, or `base` plus the byte count found at
// `countAt` when `countAt` >= 0.
struct LengthRule {
  int fixed;
  int countAt;
  int base;
};

LengthRule RuleFor(quint8 function) {
  switch (function) {
  case 0x01: case 0x02: case 0x03: case 0x04: // read: start, quantity
  case 0x05: case 0x06:                       // write single: address, value
  case 0x08:                                  // diagnostics: sub-function, data
    return {8, -1, 0};
  case 0x07: case 0x0B: case 0x0C: case 0x11: // no request data
    return {4, -1, 0};
  case 0x16: // mask write register: address, AND mask, OR mask
    return {10, -1, 0};
  case 0x18: // read FIFO queue: pointer address
    return {6, -1, 0};
  case 0x0F: case 0x10: // write multiple: start, quantity, byte count, data
  case 0x6A: case 0xB0: // the maker's writes: laid out like 0x10
    return {0, 6, 9};
  case 0x14: case 0x15: // file records: byte count, data
    return {0, 2, 5};
  case 0x17: // read/write multiple: read start, quantity, write start, quantity, byte count, data
    return {0, 10, 13};
  default:
    return {-1, -1, 0};
  }
}

} // namespace

int RtuRequestLength(const QByteArray &bytes) {
  if (bytes.size() < 2)
    return 0;
  const LengthRule rule = RuleFor(static_cast<quint8>(bytes.at(1)));
  if (rule.fixed != 0)
    return rule.fixed;
  if (bytes.size() <= rule.countAt)
    return 0;
  return rule.base + static_cast<quint8>(bytes.at(rule.countAt));
}

QList<QByteArray> RtuFrameReader::feed(const QByteArray &bytes) {
  buffer_.append(bytes);
  return extract(false);
}

QList<QByteArray> RtuFrameReader::lineQuiet() { return extract(true); }

QList<QByteArray> RtuFrameReader::extract(bool quiet) {
  QList<QByteArray> frames;
  while (!buffer_.isEmpty()) {
    const int length = RtuRequestLength(buffer_);
    if (length > adu::kMaxRtuAdu || (length < 0 && buffer_.size() > adu::kMaxRtuAdu)) {
      buffer_.remove(0, 1); // longer than any RTU frame: not the start of one
      continue;
    }
    if (length > 0 && buffer_.size() >= length) {
      const QByteArray frame = buffer_.left(length);
      const bool valid = HasValidCrc(frame);
      if (valid)
        frames.append(frame);
      buffer_.remove(0, valid ? length : 1);
      continue;
    }
    // Stalled: the frame at the start is incomplete or of unknown length.
    if (quiet && length < 0 && buffer_.size() >= kMinFrame && HasValidCrc(buffer_)) {
      frames.append(buffer_);
      buffer_.clear();
      break;
    }
    // Noise before a request: step to the next place where a whole request
    // starts, rather than wait for a gap the master may never leave.
    const qsizetype next = nextFrameStart(quiet);
    if (next > 0) {
      buffer_.remove(0, next);
      continue;
    }
    if (quiet)
      buffer_.clear();
    break;
  }
  return frames;
}

qsizetype RtuFrameReader::nextFrameStart(bool quiet) const {
  for (qsizetype at = 1; at + kMinFrame <= buffer_.size(); ++at) {
    const QByteArray rest = buffer_.mid(at);
    const int length = RtuRequestLength(rest);
    if (length > 0 && length <= rest.size() && HasValidCrc(rest.left(length)))
      return at;
    if (length < 0 && quiet && HasValidCrc(rest))
      return at;
  }
  return 0;
}
