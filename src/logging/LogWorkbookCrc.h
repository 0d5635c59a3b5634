#pragma once
// The CRC-32 of the zip archive (zlib's crc32) worked out for stretches of
// padding without going over them: a stored sheet entry keeps spaces after
// its end, and a row written over them in place keeps the entry's CRC by a
// short run of spaces and tabs chosen after the row (the CRC is affine in
// the bytes, so flipping chosen bytes between the two moves it to any
// value). Its size and CRC then stay as the central directory has them.
#include <QByteArray>
#include <QtGlobal>

// How many bytes the choice takes: more than the CRC's 32 bits need, so a
// choice exists for every value.
constexpr int kCrcForgeBytes = 64;

// The CRC of data whose CRC is Crc, continued by Count spaces.
quint32 CrcAfterSpaces(quint32 Crc, quint64 Count);
// kCrcForgeBytes spaces and tabs that, following data whose CRC is Crc and
// followed by Trailing spaces, make the CRC Target. Empty when none do.
QByteArray CrcForgeBytes(quint32 Crc, quint64 Trailing, quint32 Target);
