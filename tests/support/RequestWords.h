#pragma once
// The parts of a write request's text ("01,10,08,20,00,24,48,00,03,…"):
// its head, up to the byte count, and its data words, high byte first.
#include <QString>
#include <QStringList>
#include <QVector>

#include <bit>
#include <cstdint>

inline QString WriteRequestHead(const QString &Request) { return Request.section(QLatin1Char(','), 0, 6); }

inline QVector<uint16_t> WriteRequestWords(const QString &Request) {
  const QStringList bytes = Request.split(QLatin1Char(',')).mid(7);
  QVector<uint16_t> words;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    words << uint16_t(bytes[i].toUInt(nullptr, 16) << 8 | bytes[i + 1].toUInt(nullptr, 16));
  return words;
}

// The two words of a single (IEEE 754), high word first, as a register pair holds it.
inline QVector<uint16_t> SingleRegisterWords(float Value) {
  const uint32_t bits = std::bit_cast<uint32_t>(Value);
  return {uint16_t(bits >> 16), uint16_t(bits & 0xFFFF)};
}
