#pragma once
// Reading register blocks as meters send them and naming the reads a family
// asks for. Every family's register map is a table of blocks (start address
// and word count); its decoder recognises a reply by both, and its request
// texts are built from the same table, so a map and its requests never drift
// apart. Family-neutral.
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// The function of a read of a register map: one of the Modbus reads the
// families' maps send, and nothing else. A read is made only with one of
// the constants below, never from a number, so a read plan, a map row or a
// log's reads that would write (05, 06, 10) does not compile.
class TReadFunction {
public:
  static const TReadFunction Coils, DiscreteInputs, HoldingRegisters;

  // The function byte on the wire.
  constexpr uint8_t Code() const { return code_; }
  constexpr bool operator==(const TReadFunction &) const = default;

private:
  constexpr explicit TReadFunction(uint8_t Code) : code_(Code) {}
  uint8_t code_;
};
// "Modbus Application Protocol" V1.1b3, 6.1 to 6.3: read coils, read
// discrete inputs, read holding registers.
inline constexpr TReadFunction TReadFunction::Coils{0x01};
inline constexpr TReadFunction TReadFunction::DiscreteInputs{0x02};
inline constexpr TReadFunction TReadFunction::HoldingRegisters{0x03};
inline constexpr TReadFunction kReadCoils = TReadFunction::Coils;
inline constexpr TReadFunction kReadDiscreteInputs = TReadFunction::DiscreteInputs;
inline constexpr TReadFunction kReadHoldingRegisters = TReadFunction::HoldingRegisters;

// Modbus function code of the register write the families send
// ("Modbus Application Protocol" V1.1b3, 6.12).
inline constexpr uint8_t kWriteMultipleRegisters = 0x10;
// The maker's own write functions. Both carry the body of a function-10
// write (address, count, byte count, data): 6A writes the holiday rule
// tables, B0 the network-module settings of older VQ firmware.
inline constexpr uint8_t kWriteRegisters6A = 0x6A;
inline constexpr uint8_t kWriteRegistersB0 = 0xB0;
// Most registers one write carries: 123 words fill the 256-byte RTU frame
// ("Modbus Application Protocol" V1.1b3, 6.12).
inline constexpr int kMaxWriteRegisters = 123;

// One read of a register map: function, first address, count. A family writes
// its requests to address 1; the device window puts in the meter's address.
struct TRegisterRead {
  TReadFunction Function = kReadHoldingRegisters;
  uint16_t Start = 0;
  uint16_t Count = 0;
  // The address byte the read is written with: 01, which a window puts its
  // device's address into, or a unit the read goes to as written (254: a
  // module that answers there whatever the meter's address).
  uint8_t Unit = 0x01;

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
// The same head for the write function Function (kWriteMultipleRegisters,
// kWriteRegisters6A or kWriteRegistersB0): "01,6A,F7,00,00,64,C8". Another
// function, or a Count outside 1 to kMaxWriteRegisters (whose byte count
// would not fit its byte), raises ERangeError.
QString WriteRegistersHead(uint8_t Function, uint16_t Start, uint16_t Count);

// A function-10 write of Words at Start, head and data: "01,10,01,0D,00,01,02,00,0A".
QString WriteRegistersText(uint16_t Start, const QVector<uint16_t> &Words);
// The same write with the write function Function (raises as WriteRegistersHead).
QString WriteRegistersText(uint8_t Function, uint16_t Start, const QVector<uint16_t> &Words);

// A function-05 write of one coil ("Modbus Application Protocol" V1.1b3,
// 6.5): FF00 switches it on, 0000 off: "01,05,00,01,FF,00".
QString WriteCoilText(uint16_t Coil, bool On);

// The order of the two words of a 32-bit value in the registers. The
// families' meters send and take the high word first.
enum class TWordOrder { HighFirst, LowFirst };
using TWordPair = std::array<uint16_t, 2>;

// A 32-bit pattern as two register words in Order.
TWordPair SplitDWord(uint32_t Value, TWordOrder Order = TWordOrder::HighFirst);

// A word read as a 16-bit two's-complement number.
inline int16_t SignedWord(uint16_t Raw) { return static_cast<int16_t>(Raw); }
// The unsigned 32-bit value of Values[Index] (high word) and Values[Index + 1],
// or of the two words in the order Order says.
uint32_t DWordAt(const QVector<uint16_t> &Values, int Index, TWordOrder Order = TWordOrder::HighFirst);
// The signed 32-bit value of two words (two's complement), high word first
// unless Order says otherwise: 0xFFFF,0xFF9C gives -100.
int32_t Int32At(const QVector<uint16_t> &Values, int Index, TWordOrder Order = TWordOrder::HighFirst);
// The IEEE 754 single of two words, high word first unless Order says
// otherwise: 0x3FC0,0x0000 gives 1.5. NaN and infinity come back as they
// were sent; the caller decides how to show them.
float SingleAt(const QVector<uint16_t> &Values, int Index, TWordOrder Order = TWordOrder::HighFirst);

// Count characters of a block read as text, high byte first, from character
// First (0 is the high byte of word 0). Characters past the block are left out.
QString RegisterCharacters(const QVector<uint16_t> &Values, int First, int Count);
// Count characters of a block whose text is held one character per word, in
// the low byte, from word First. Words past the block are left out.
QString LowByteCharacters(const QVector<uint16_t> &Values, int First, int Count);
// Text with every character outside " " to "~" removed, as identity codes
// and versions are shown.
QString PrintableText(const QString &Text);
