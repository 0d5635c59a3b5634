#pragma once
#include <QByteArray>
#include <QtGlobal>

// CRC-16/MODBUS of an RTU frame ("Modbus over serial line" V1.02, 6.2.2:
// reflected polynomial 0xA001, initial value 0xFFFF, sent low byte first).
quint16 Crc16Modbus(const char *data, qsizetype size);

// Appends the CRC of `frame` low byte first, as it goes on the line.
void AppendCrc(QByteArray &frame);

// True when the last two bytes of `frame` are the CRC of the bytes before.
bool HasValidCrc(const QByteArray &frame);
