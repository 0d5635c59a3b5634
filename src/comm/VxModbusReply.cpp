/*
 * Decides whether a reply belongs to its request and hands its data to the event of that function.
 * ReplyMatchesRequest has to accept the reply before RaiseFunctionEvent is called, since the
 * latter compares nothing itself. Both add base to their offsets, so the same code serves frames
 * with and without a header in front. The events combine addresses and quantities from the request
 * with data from the reply. Reading past the end yields 0 or a shorter list.
 */
#include "comm/VxModbusReply.h"

#include "comm/VxModbusFrame.h"

namespace {

uint8_t At(const QByteArray &b, int offset) { return offset < b.size() ? uint8_t(b[offset]) : 0; }

uint16_t WordAt(const QByteArray &b, int offset) {
  return offset + 1 < b.size() ? Word16(b, offset) : 0;
}

bool SameBytes(const QByteArray &a, const QByteArray &b, int offset, int count) {
  return a.size() >= offset + count && b.size() >= offset + count && a.mid(offset, count) == b.mid(offset, count);
}

QVector<uint16_t> WordsFrom(const QByteArray &b, int offset, int count) {
  QVector<uint16_t> words;
  for (int i = 0; i < count && offset + 2 * i + 1 < b.size(); ++i) words.append(Word16(b, offset + 2 * i));
  return words;
}

QVector<bool> BitsFrom(const QByteArray &b, int offset, int count) {
  QVector<bool> bits;
  // The lowest bit comes first: entry 9 is bit 1 of the second byte. Padding bits beyond count are
  // left out.
  for (int i = 0; i < count && offset + i / 8 < b.size(); ++i) bits.append(((At(b, offset + i / 8) >> (i % 8)) & 1) != 0);
  return bits;
}

// Functions whose acknowledgement echoes start address and quantity (or value).
bool EchoesRequest(uint8_t fc, TReplyRules rules, bool oldSet) {
  switch (fc) {
  case 0x05: case 0x06: case 0x0F: case 0x10:
    return true;
  case 0x6A:
    return !oldSet;
  case 0xB0:
    // The only case that depends on rules: over TCP, B0 is acknowledged like 10 in the standard
    // set too.
    return oldSet || rules == TReplyRules::Tcp;
  case 0x29: case 0x85:
    return oldSet;
  default:
    return false;
  }
}

bool FileRecordRepliesMatch(const QByteArray &request, const QByteArray &reply, int base) {
  const int count = At(request, base + 2) / 7;
  int a = 0;
  for (int i = 0; i < count; ++i) {
    const int recordLength = WordAt(request, base + 3 + 7 * i + 5);
    // The length byte of a group counts the type byte and the data: 2 words give 5, and the whole
    // group takes 6 bytes, the step of a. From 128 words on the value exceeds a byte and cannot
    // match.
    if (At(reply, base + a + 3) != 2 * recordLength + 1) return false;
    if (At(reply, base + a + 4) != At(request, base + 3 + 7 * i)) return false;
    a += 2 * recordLength + 2;
  }
  return At(reply, base + 2) == a;
}

QVector<TFileSubResp> ReadFileRecordResponses(const QByteArray &request, const QByteArray &reply, int base) {
  QVector<TFileSubResp> result;
  const int count = At(request, base + 2) / 7;
  int pos = base + 3;
  for (int i = 0; i < count; ++i) {
    // Two walks run side by side: sub moves through the request in steps of 7, pos through the
    // reply by each group's size. File and record numbers come from the request because the reply
    // does not repeat them.
    const int sub = base + 3 + 7 * i;
    TFileSubResp r;
    r.RefType = At(request, sub);
    r.FileNum = WordAt(request, sub + 1);
    r.RecordNum = WordAt(request, sub + 3);
    const int length = WordAt(request, sub + 5);
    r.RecordData = WordsFrom(reply, pos + 2, length);
    pos += 2 + 2 * length;
    result.append(r);
  }
  return result;
}

QVector<TFileSubResp> WriteFileRecordRequests(const QByteArray &request, int base) {
  QVector<TFileSubResp> result;
  const int end = base + 3 + At(request, base + 2);
  int pos = base + 3;
  // Both the announced length and the real size bound the walk. Each step is at least 7 bytes, so
  // a record length of 0 cannot stall it.
  while (pos + 7 <= end && pos + 7 <= request.size()) {
    TFileSubResp r;
    r.RefType = At(request, pos);
    r.FileNum = WordAt(request, pos + 1);
    r.RecordNum = WordAt(request, pos + 3);
    const int length = WordAt(request, pos + 5);
    r.RecordData = WordsFrom(request, pos + 7, length);
    pos += 7 + 2 * length;
    result.append(r);
  }
  return result;
}

} // namespace

bool ReplyMatchesRequest(const QByteArray &request, const QByteArray &reply, int base, TReplyRules rules,
                         bool oldSet, int &exceptionCode) {
  const uint8_t fc = At(request, base + 1);
  // A differing function code is taken as an exception reply. The other mismatches leave
  // exceptionCode untouched, so the caller must set it to -1 beforehand to tell the two apart.
  if (At(reply, base + 1) != fc) {
    exceptionCode = At(reply, base + 2);
    return false;
  }
  const int n = WordAt(request, base + 4);
  const int bc = At(reply, base + 2);
  if (EchoesRequest(fc, rules, oldSet)) return SameBytes(request, reply, base + 2, 4);
  switch (fc) {
  case 0x01: case 0x02:
    return bc == (n + 7) / 8;
  case 0x03: case 0x04:
    return bc == 2 * n;
  case 0x14:
    return FileRecordRepliesMatch(request, reply, base);
  case 0x15:
    return bc == At(request, base + 2) && SameBytes(request, reply, base + 3, bc);
  default:
    break;
  }
  if (oldSet) {
    switch (fc) {
    case 0x28: return bc == n;
    // The start address is echoed and a two-byte count follows, so the data begins at offset 6.
    case 0x83: return SameBytes(request, reply, base + 2, 2) && WordAt(reply, base + 4) == 2 * n;
    // The count includes the two words ahead of the data: n = 3 gives 10.
    case 0xC3: return WordAt(reply, base + 2) == 2 * n + 4;
    default: break;
    }
  }
  // Functions without a rule of their own are accepted on the function code alone.
  return true;
}

void RaiseFunctionEvent(QObject *sender, const TVxModbusEvents &ev, const QByteArray &request, const QByteArray &reply,
                        int base, bool oldSet) {
  const uint8_t slave = At(request, base);
  const uint8_t fc = At(request, base + 1);
  const uint16_t start = WordAt(request, base + 2);
  const uint16_t n = WordAt(request, base + 4);
  auto raise = [&](const auto &handler, auto &&...args) {
    if (handler) handler(sender, args...);
  };
  switch (fc) {
  case 0x01: raise(ev.OnF01Response, slave, start, BitsFrom(reply, base + 3, n)); return;
  case 0x02: raise(ev.OnF02Response, slave, start, BitsFrom(reply, base + 3, n)); return;
  case 0x03: raise(ev.OnF03Response, slave, start, WordsFrom(reply, base + 3, n)); return;
  case 0x04: raise(ev.OnF04Response, slave, start, WordsFrom(reply, base + 3, n)); return;
  // For 05 and 06 the word in n is the value written, not a quantity.
  case 0x05: raise(ev.OnF05Response, slave, start, n); return;
  case 0x06: raise(ev.OnF06Response, slave, start, n); return;
  case 0x0F: raise(ev.OnF0FResponse, slave, start, n); return;
  case 0x10: raise(ev.OnF10Response, slave, start, n); return;
  case 0x14: raise(ev.OnF14Response, slave, ReadFileRecordResponses(request, reply, base)); return;
  case 0x15: raise(ev.OnF15Response, slave, WriteFileRecordRequests(request, base)); return;
  default: break;
  }
  if (!oldSet) {
    if (fc == 0x6A) raise(ev.OnF6AResponse, slave, start, n);
    return;
  }
  switch (fc) {
  case 0x28: raise(ev.OnF28Response, slave, start, reply.mid(base + 3, n)); return;
  case 0x29: raise(ev.OnF29Response, slave, start, n); return;
  case 0xB0: raise(ev.OnFB0Response, slave, start, n); return;
  case 0x83: raise(ev.OnF83Response, slave, start, WordsFrom(reply, base + 6, n)); return;
  case 0x85: raise(ev.OnF85Response, slave, start, n); return;
  case 0x91: if (ev.OnF91Response) ev.OnF91Response(sender); return;
  case 0xC3:
    raise(ev.OnFC3Response, slave, WordAt(reply, base + 4), WordAt(reply, base + 6), WordsFrom(reply, base + 8, n));
    return;
  // The request for C4 has only two bytes, so both values are taken from the reply.
  case 0xC4: raise(ev.OnFC4Response, At(reply, base + 2), WordAt(reply, base + 3)); return;
  default: return;
  }
}
