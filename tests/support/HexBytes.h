#pragma once
// Bytes from a hex text that may be spaced for reading: "01 03 00 10" or "0103 0010".
#include <QByteArray>

inline QByteArray HexBytes(const char *Spaced) { return QByteArray::fromHex(QByteArray(Spaced).replace(' ', "")); }
