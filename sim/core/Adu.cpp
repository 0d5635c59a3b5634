/*
 * Takes Modbus frames apart and builds reply frames for both framings. The readers find their
 * bytes through HeaderLength() and CheckLength() and do not check the size, so callers must pass a
 * complete frame.
 */
#include "core/Adu.h"

#include "core/Crc16.h"

namespace adu {

quint8 Slave(Framing framing, const QByteArray &adu) {
  // The address is the header's last byte: index 0 on RTU, 6 on TCP.
  return static_cast<quint8>(adu.at(HeaderLength(framing) - 1));
}

quint8 Function(Framing framing, const QByteArray &adu) { return static_cast<quint8>(adu.at(HeaderLength(framing))); }

QByteArray Pdu(Framing framing, const QByteArray &adu) {
  return adu.mid(HeaderLength(framing), adu.size() - HeaderLength(framing) - CheckLength(framing));
}

quint16 TransactionId(const QByteArray &tcpAdu) { return Word(tcpAdu, 0); }

void AppendWord(QByteArray &bytes, quint16 word) {
  bytes.append(static_cast<char>(word >> 8));
  bytes.append(static_cast<char>(word & 0xFF));
}

QByteArray Wrap(Framing framing, const QByteArray &request, const QByteArray &pdu) {
  QByteArray reply;
  if (framing == Framing::Rtu) {
    reply.append(static_cast<char>(Slave(framing, request)));
    reply.append(pdu);
    AppendCrc(reply);
    return reply;
  }
  AppendWord(reply, TransactionId(request));
  AppendWord(reply, 0); // protocol identifier: 0 = Modbus
  // The length counts the unit id too: a 5-byte PDU gives 6.
  AppendWord(reply, static_cast<quint16>(pdu.size() + 1));
  reply.append(static_cast<char>(Slave(framing, request)));
  reply.append(pdu);
  return reply;
}

} // namespace adu
