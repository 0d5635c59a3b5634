#pragma once
// Reading register blocks as meters send them and naming the reads a family
// asks for. Every family's register map is a table of blocks (start address
// and word count); its decoder recognises a reply by both, and its request
// texts are built from the same table, so a map and its requests never drift
// apart. Family-neutral.
#include <QString>
#include <QVector>

#include <cstdint>

// Modbus function codes of the reads and writes the families send
// ("Modbus Application Protocol" V1.1b3, 6.2, 6.3, 6.12).
inline constexpr uint8_t kReadDiscreteInputs = 0x02;
inline constexpr uint8_t kReadHoldingRegisters = 0x03;
inline constexpr uint8_t kWriteMultipleRegisters = 0x10;

// One read of a register map: function, first address, count. A family writes
// its requests to address 1; the device window puts in the meter's address.
struct TRegisterRead {
  uint8_t Function = kReadHoldingRegisters;
  uint16_t Start = 0;
  uint16_t Count = 0;

  // "01,03,01,30,00,25".
  QString RequestText() const;
  // A reply of this read: the same start address and exactly the word count asked for.
  bool Matches(uint16_t StartAddr, const QVector<uint16_t> &Values) const {
    return StartAddr == Start && Values.size() == Count;
  }
};

// The head of a write of Count registers at Start, before its data words:
// "01,10,01,00,00,0D,1A".
QString WriteRegistersHead(uint16_t Start, uint16_t Count);

// A word read as a 16-bit two's-complement number.
inline int16_t SignedWord(uint16_t Raw) { return static_cast<int16_t>(Raw); }
// The unsigned 32-bit value of Values[Index] (high word) and Values[Index + 1].
uint32_t DWordAt(const QVector<uint16_t> &Values, int Index);

// Count characters of a block read as text, high byte first, from character
// First (0 is the high byte of word 0). Characters past the block are left out.
QString RegisterCharacters(const QVector<uint16_t> &Values, int First, int Count);
// Text with every character outside " " to "~" removed, as identity codes
// and versions are shown.
QString PrintableText(const QString &Text);
