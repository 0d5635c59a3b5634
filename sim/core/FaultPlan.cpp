#include "core/FaultPlan.h"

#include "core/Crc16.h"

#include <algorithm>

QList<Fault> FaultPlan::take(int slave, int function) {
  QList<Fault> taken;
  for (auto it = faults_.begin(); it != faults_.end();) {
    if ((it->slave >= 0 && it->slave != slave) || (it->function >= 0 && it->function != function)) {
      ++it;
      continue;
    }
    taken.append(*it);
    if (it->replies != Fault::kUntilCleared && --it->replies <= 0)
      it = faults_.erase(it);
    else
      ++it;
  }
  return taken;
}

namespace {

void AddToWord(QByteArray &bytes, int offset, int amount) {
  const quint16 word = static_cast<quint16>(adu::Word(bytes, offset) + amount);
  bytes[offset] = static_cast<char>(word >> 8);
  bytes[offset + 1] = static_cast<char>(word & 0xFF);
}

// Changes the header or check of `reply`; a fault on a part the framing does
// not have (a CRC on TCP, a transaction id on RTU) leaves it alone.
void Spoil(Framing framing, QByteArray &reply, const Fault &fault) {
  const bool rtu = framing == Framing::Rtu;
  switch (fault.kind) {
  case Fault::Kind::WrongAddress: {
    const int at = adu::HeaderLength(framing) - 1;
    reply[at] = static_cast<char>(static_cast<quint8>(reply.at(at)) + fault.value);
    if (rtu) {
      reply.chop(2);
      AppendCrc(reply);
    }
    break;
  }
  case Fault::Kind::BadCrc:
    if (rtu)
      reply[reply.size() - 1] = static_cast<char>(reply.at(reply.size() - 1) ^ 0xFF);
    break;
  case Fault::Kind::WrongTransactionId:
    if (!rtu)
      AddToWord(reply, 0, fault.value);
    break;
  case Fault::Kind::WrongLength:
    if (!rtu)
      AddToWord(reply, 4, fault.value);
    break;
  default:
    break;
  }
}

} // namespace

Delivery ShapeReply(Framing framing, QByteArray reply, const QList<Fault> &faults) {
  Delivery delivery;
  if (reply.isEmpty()) {
    delivery.action = Delivery::Action::Silence;
    return delivery;
  }
  // The check is spoiled last, so a wrong address keeps a wrong CRC.
  QList<Fault> ordered = faults;
  std::stable_partition(ordered.begin(), ordered.end(), [](const Fault &f) { return f.kind != Fault::Kind::BadCrc; });
  QByteArray stray;
  int chunkSize = 0;
  for (const Fault &fault : ordered) {
    switch (fault.kind) {
    case Fault::Kind::NoReply:
      delivery.action = Delivery::Action::Silence;
      break;
    case Fault::Kind::DropConnection:
      if (delivery.action == Delivery::Action::Send)
        delivery.action = framing == Framing::Tcp ? Delivery::Action::DropConnection : Delivery::Action::Silence;
      break;
    case Fault::Kind::Delay:
      delivery.delayMs += fault.value;
      break;
    case Fault::Kind::Split:
      chunkSize = std::max(1, fault.value);
      delivery.gapMs = fault.gapMs;
      break;
    case Fault::Kind::StrayBytes:
      stray.append(fault.bytes);
      break;
    default:
      Spoil(framing, reply, fault);
      break;
    }
  }
  const QByteArray bytes = stray + reply;
  if (chunkSize == 0) {
    delivery.chunks.append(bytes);
  } else {
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
      delivery.chunks.append(bytes.mid(at, chunkSize));
  }
  return delivery;
}
