#pragma once
#include <QByteArray>
#include <QtGlobal>

// The two framings the simulator serves. Like libmodbus's backends they differ
// only in the header before the PDU and the check after it; everything else
// works on the PDU.
enum class Framing { Rtu, Tcp };

// Reading and wrapping application data units (ADU = header + PDU + check).
namespace adu {

// Modbus over serial line V1.02, 2.5.1: address (1) + PDU + CRC (2).
// Modbus Messaging on TCP/IP V1.0b, 3.1.3: MBAP header (7) + PDU, no check.
inline int HeaderLength(Framing framing) { return framing == Framing::Rtu ? 1 : 7; }
inline int CheckLength(Framing framing) { return framing == Framing::Rtu ? 2 : 0; }

// "Modbus Application Protocol" V1.1b3, 4.1: a PDU is at most 253 bytes, so an
// RTU ADU (address + PDU + CRC) at most 256 and a TCP ADU (MBAP + PDU) 260.
constexpr int kMaxRtuAdu = 256;
constexpr int kMaxTcpAdu = 260;

quint8 Slave(Framing framing, const QByteArray &adu);
quint8 Function(Framing framing, const QByteArray &adu);
QByteArray Pdu(Framing framing, const QByteArray &adu);
quint16 TransactionId(const QByteArray &tcpAdu);

// The reply ADU carrying `pdu` for `request`: on RTU the request's address and a
// CRC, on TCP an MBAP header with the request's transaction and unit id.
QByteArray Wrap(Framing framing, const QByteArray &request, const QByteArray &pdu);

// Reads the big-endian word at `offset` ("Modbus Application Protocol" V1.1b3, 4.2).
inline quint16 Word(const QByteArray &bytes, int offset) {
  return static_cast<quint16>((static_cast<quint8>(bytes.at(offset)) << 8) | static_cast<quint8>(bytes.at(offset + 1)));
}
void AppendWord(QByteArray &bytes, quint16 word);

} // namespace adu
