/*
 * Computes the CRC bit by bit, appends it to outgoing frames and checks it on received ones.
 */
#include "core/Crc16.h"

quint16 Crc16Modbus(const char *data, qsizetype size) {
  quint16 crc = 0xFFFF;
  for (qsizetype i = 0; i < size; ++i) {
    // Each byte enters at the low end because the polynomial is reflected and bits shift out to
    // the right.
    crc ^= static_cast<quint8>(data[i]);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
  }
  return crc;
}

void AppendCrc(QByteArray &frame) {
  const quint16 crc = Crc16Modbus(frame.constData(), frame.size());
  frame.append(static_cast<char>(crc & 0xFF));
  frame.append(static_cast<char>(crc >> 8));
}

bool HasValidCrc(const QByteArray &frame) {
  // The shortest frame accepted is one byte plus the CRC.
  if (frame.size() < 3)
    return false;
  const quint16 crc = Crc16Modbus(frame.constData(), frame.size() - 2);
  return static_cast<quint8>(frame.at(frame.size() - 2)) == (crc & 0xFF) &&
         static_cast<quint8>(frame.at(frame.size() - 1)) == (crc >> 8);
}
