/*
 * Picks the faults due for a request, applies them to the reply and turns command-line text into
 * faults. take() matches the request and uses up each fault's count; ShapeReply() runs a list of
 * faults over a finished reply and returns what to send, when and in which pieces. ParseFault()
 * and FaultHelp() share one table of kinds, so the help lists the same names the parser accepts.
 */
#include "core/FaultPlan.h"

#include "core/Crc16.h"

#include <algorithm>

QList<Fault> FaultPlan::take(int slave, int function, int start) {
  QList<Fault> taken;
  for (auto it = faults_.begin(); it != faults_.end();) {
    // A negative field matches everything. A fault that does not match is passed over before its
    // credit or count changes, so other requests do not use it up.
    if ((it->slave >= 0 && it->slave != slave) || (it->function >= 0 && it->function != function) ||
        (it->start >= 0 && it->start != start)) {
      ++it;
      continue;
    }
    if (it->rate < 1.0) {
      // Credit grows by the rate on each match and a whole unit buys one spoiled reply: at 0.25 it
      // reads 0.25, 0.5, 0.75, 1.0, so the fourth match is taken and credit returns to 0.
      it->credit += it->rate;
      if (it->credit < 1.0) {
        ++it;
        continue;
      }
      it->credit -= 1.0;
    }
    taken.append(*it);
    // The first test keeps the -1 of an unlimited fault from being counted down. A fault with one
    // reply left drops to 0 and is erased; erase() already yields the next element, so only the
    // other branch advances.
    if (it->replies != Fault::kUntilCleared && --it->replies <= 0)
      it = faults_.erase(it);
    else
      ++it;
  }
  return taken;
}

// "Modbus Application Protocol" V1.1b3, 6.1-6.12: function code (1), then the starting address (2).
int RequestStart(const QByteArray &pdu) { return pdu.size() >= 3 ? adu::Word(pdu, 1) : -1; }

namespace {

void AddToWord(QByteArray &bytes, int offset, int amount) {
  // The sum wraps at 16 bits: 0xFFFF + 1 becomes 0, and a negative amount counts down.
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
    // A new CRC keeps the frame valid, so that only the address is wrong.
    if (rtu) {
      reply.chop(2);
      AppendCrc(reply);
    }
    break;
  }
  case Fault::Kind::BadCrc:
    // Flipping all bits of the last byte ensures that it differs from the CRC byte it replaces.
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
  case Fault::Kind::WrongStart: {
    // Write Single Coil, Write Single Register, Write Multiple Coils and
    // Write Multiple Registers echo their start register after the function
    // code ("Modbus Application Protocol" V1.1b3, 6.5, 6.6, 6.11, 6.12).
    const int function = adu::HeaderLength(framing);
    // An exception reply has the high bit set in its function code (0x86 for 0x06), so it matches
    // none of these and stays as it is.
    const quint8 code = static_cast<quint8>(reply.at(function));
    if (code != 0x05 && code != 0x06 && code != 0x0F && code != 0x10)
      break;
    AddToWord(reply, function + 1, fault.value);
    if (rtu) {
      reply.chop(2);
      AppendCrc(reply);
    }
    break;
  }
  default:
    break;
  }
}

} // namespace

Delivery ShapeReply(Framing framing, QByteArray reply, const QList<Fault> &faults) {
  Delivery delivery;
  // With no reply to shape, delays and stray bytes are dropped as well.
  if (reply.isEmpty()) {
    delivery.action = Delivery::Action::Silence;
    return delivery;
  }
  // The check is spoiled last, so a wrong address keeps a wrong CRC.
  QList<Fault> ordered = faults;
  // WrongAddress and WrongStart recompute the CRC and would repair one spoiled earlier. The
  // partition is stable, so the other faults keep their order.
  std::stable_partition(ordered.begin(), ordered.end(), [](const Fault &f) { return f.kind != Fault::Kind::BadCrc; });
  QByteArray stray;
  int chunkSize = 0;
  for (const Fault &fault : ordered) {
    switch (fault.kind) {
    case Fault::Kind::NoReply:
      delivery.action = Delivery::Action::Silence;
      break;
    case Fault::Kind::DropConnection:
      // Silence wins over a drop whichever comes first. RTU has no connection to close, so a drop
      // there means silence.
      if (delivery.action == Delivery::Action::Send)
        delivery.action = framing == Framing::Tcp ? Delivery::Action::DropConnection : Delivery::Action::Silence;
      break;
    case Fault::Kind::Delay:
      delivery.delayMs += fault.value;
      break;
    case Fault::Kind::Split:
      // Delays add up, but the last split replaces earlier ones. The minimum of 1 keeps the chunk
      // loop below moving forward.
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
  // Stray bytes are joined on before splitting, so they count towards the chunks: 2 stray and 6
  // reply bytes in chunks of 3 go out as 3, 3 and 2.
  const QByteArray bytes = stray + reply;
  if (chunkSize == 0) {
    delivery.chunks.append(bytes);
  } else {
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
      delivery.chunks.append(bytes.mid(at, chunkSize));
  }
  return delivery;
}

namespace {

// One row ties a kind's command-line name to its enum value and help. `value` is both the usage
// text and the sign that the kind takes a value.
struct FaultKindText {
  const char *name;
  Fault::Kind kind;
  const char *value; // how the value is written after the name; nullptr: takes none
  const char *help;
};

const FaultKindText kFaultKinds[] = {
    {"no-reply", Fault::Kind::NoReply, nullptr, "the slave stays silent (writes are still stored)"},
    {"delay", Fault::Kind::Delay, "=<ms>", "the reply waits <ms> milliseconds"},
    {"split", Fault::Kind::Split, "=<bytes>/<ms>", "the reply goes out in chunks of <bytes>, <ms> apart"},
    {"bad-crc", Fault::Kind::BadCrc, nullptr, "RTU: the reply's CRC is wrong"},
    {"wrong-address", Fault::Kind::WrongAddress, "[=<offset>]", "the reply names another slave (address + offset, default 1)"},
    {"exception", Fault::Kind::Exception, "=<code>", "an exception reply with <code> (hex); nothing is stored"},
    {"stray", Fault::Kind::StrayBytes, "=<hex>", "the bytes <hex> go on the line before the reply"},
    {"drop", Fault::Kind::DropConnection, nullptr, "TCP: the connection is closed instead of a reply"},
    {"wrong-tid", Fault::Kind::WrongTransactionId, "[=<offset>]", "TCP: transaction id + offset (default 1)"},
    {"wrong-length", Fault::Kind::WrongLength, "[=<offset>]", "TCP: MBAP length field + offset (default 1)"},
    {"wrong-start", Fault::Kind::WrongStart, "[=<offset>]",
     "a write's acknowledgement names its start register + offset (default 1; the write is stored)"},
};

bool ParseCount(const QString &text, int base, int low, int high, int *value) {
  bool ok = false;
  *value = text.toInt(&ok, base);
  // The bounds are inclusive. `*value` is overwritten even when the text is refused.
  return ok && *value >= low && *value <= high;
}

bool ParseRate(QString text, double *rate) {
  bool ok = false;
  const bool percent = text.endsWith(QLatin1Char('%'));
  if (percent)
    text.chop(1);
  *rate = text.toDouble(&ok) / (percent ? 100.0 : 1.0);
  // "10%" gives 0.1, while a bare "10" is refused as more than the whole. Zero is refused too, as
  // such a fault would never earn a credit.
  return ok && *rate > 0.0 && *rate <= 1.0;
}

// The kind's own value; false when it is missing, extra or out of range.
bool ParseKindValue(const FaultKindText &kind, const QString &value, bool given, Fault &fault) {
  if (!kind.value)
    return !given;
  switch (kind.kind) {
  case Fault::Kind::Delay:
    return given && ParseCount(value, 10, 0, 600000, &fault.value);
  case Fault::Kind::Split:
    // "3/20" gives chunks of 3 bytes, 20 ms apart. Without the slash the gap is empty text, which
    // does not parse.
    return given && ParseCount(value.section(QLatin1Char('/'), 0, 0), 10, 1, 260, &fault.value) &&
           ParseCount(value.section(QLatin1Char('/'), 1), 10, 0, 60000, &fault.gapMs);
  case Fault::Kind::Exception:
    return given && ParseCount(value, 16, 1, 0xFF, &fault.value);
  case Fault::Kind::StrayBytes:
    fault.bytes = QByteArray::fromHex(value.toLatin1());
    // fromHex() skips characters that are not hex digits, so the length is compared as well:
    // "ff00" gives 2 bytes for 4 characters and passes, "fff" does not.
    return given && !fault.bytes.isEmpty() && fault.bytes.size() * 2 == value.size();
  default: // an offset, 1 unless given
    fault.value = 1;
    return !given || ParseCount(value, 10, -0xFFFF, 0xFFFF, &fault.value);
  }
}

} // namespace

std::optional<Fault> ParseFault(const QString &text, QString *error) {
  const QStringList parts = text.split(QLatin1Char(','));
  const QString head = parts.first();
  const QString name = head.section(QLatin1Char('='), 0, 0);
  const auto *kind = std::find_if(std::begin(kFaultKinds), std::end(kFaultKinds),
                                  [&](const FaultKindText &k) { return name == QLatin1String(k.name); });
  // Names the whole text in the message and returns the empty result, so each check can end the
  // parse in one statement.
  const auto fail = [&](const QString &why) {
    *error = QStringLiteral("bad fault \"%1\": %2").arg(text, why);
    return std::nullopt;
  };
  if (kind == std::end(kFaultKinds))
    return fail(QStringLiteral("unknown kind \"%1\"").arg(name));
  Fault fault{kind->kind};
  // Replaces the struct's default of a single reply; no option here sets a count.
  fault.replies = Fault::kUntilCleared;
  if (!ParseKindValue(*kind, head.section(QLatin1Char('='), 1), head.contains(QLatin1Char('=')), fault))
    return fail(kind->value ? QStringLiteral("give %1%2").arg(name, QLatin1String(kind->value))
                            : QStringLiteral("%1 takes no value").arg(name));
  // Options may come in any order, and a repeated one overrides the earlier. Function and start
  // are read as hex, so "function=10" means 16. An unknown key reaches the final `true` and is
  // refused.
  for (const QString &option : parts.mid(1)) {
    const QString key = option.section(QLatin1Char('='), 0, 0);
    const QString value = option.section(QLatin1Char('='), 1);
    // "Modbus Application Protocol" V1.1b3, 4.1: function codes are 1..255; TCP units 0..255;
    // 6.1-6.12: a start address is one 16-bit word.
    if (key == QLatin1String("rate") ? !ParseRate(value, &fault.rate)
        : key == QLatin1String("slave") ? !ParseCount(value, 10, 0, 255, &fault.slave)
        : key == QLatin1String("function") ? !ParseCount(value, 16, 1, 255, &fault.function)
        : key == QLatin1String("start") ? !ParseCount(value, 16, 0, 0xFFFF, &fault.start)
        : true)
      return fail(
          QStringLiteral("bad option \"%1\" (rate=<0..1 or %>, slave=<n>, function=<hex>, start=<hex>)").arg(option));
  }
  return fault;
}

QString FaultHelp() {
  QStringList lines;
  for (const FaultKindText &kind : kFaultKinds) {
    const QString usage = QLatin1String(kind.name) + QLatin1String(kind.value ? kind.value : "");
    // Padding to 22 columns lines up the descriptions; a longer usage text would be kept whole and
    // push its own description right.
    lines.append(QStringLiteral("  %1  %2").arg(usage.leftJustified(22), QLatin1String(kind.help)));
  }
  return lines.join(QLatin1Char('\n'));
}
