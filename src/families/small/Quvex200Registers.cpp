/*
 * Holds the register map of both Quvex models and decides which blocks to read for a page, a
 * connection or a logging cycle. Quvex200Read leads from a block to its request, and
 * Quvex200BlockOf leads back from a reply's start address and values to the block. The page lists
 * feed polling, where Quvex200PollRead turns a step number into the next block. The remaining
 * functions locate words and registers and check the identity text against the model.
 */
#include "families/small/Quvex200Registers.h"

#include <QStringList>

#include <array>

namespace {

// A block of the map: its read on the Quvex 220 and on the Quvex 240; a
// count of 0 where the model does not have it.
struct TBlockRow {
  // Quvex200Read finds a row by position, while Quvex200BlockOf returns this field, so the two
  // must agree.
  TQuvex200Block Block;
  TRegisterRead Quvex220;
  TRegisterRead Quvex240;
};

constexpr uint8_t F01 = 0x01; // read coils ("Modbus Application Protocol" V1.1b3, 6.1)
constexpr uint8_t F02 = kReadDiscreteInputs;
constexpr uint8_t F03 = kReadHoldingRegisters;
constexpr TRegisterRead kNone{F03, 0, 0};

// Rows stand in enum order. An address has a meaning only together with the model: 0x0115 starts
// the 220's energy block but lies inside the 240's general block, which runs from 0x0100 to
// 0x0121.
const std::array<TBlockRow, kQuvex200BlockCount> kBlocks{{
    {TQuvex200Block::General, {F03, 0x0100, 21}, {F03, 0x0100, 34}},
    {TQuvex200Block::Energy220, {F03, 0x0115, 2}, kNone},
    {TQuvex200Block::VoltageSensor, {F03, 0x0117, 2}, kNone},
    {TQuvex200Block::Readings, {F03, 0x0200, 8}, {F03, 0x0200, 10}},
    {TQuvex200Block::RunTimes, kNone, {F03, 0x0280, 4}},
    {TQuvex200Block::Energy240, kNone, {F03, 0x0300, 8}},
    {TQuvex200Block::Identity, {F03, 0xF000, 9}, {F03, 0xF000, 9}},
    {TQuvex200Block::SerialNumber, kNone, {F03, 0xF040, 16}},
    {TQuvex200Block::AnalogOutput, {F03, 0xF200, 6}, {F03, 0xF200, 9}},
    {TQuvex200Block::Relays, {F01, 0x0000, 2}, {F01, 0x0000, 2}},
    {TQuvex200Block::DigitalInputs, {F02, 0x0000, 4}, {F02, 0x0000, 2}},
}};

const TRegisterRead &ReadOf(const TBlockRow &Row, int Model) {
  return Model == kmQuvex240 ? Row.Quvex240 : Row.Quvex220;
}

using B = TQuvex200Block;

B EnergyBlock(int Model) { return Model == kmQuvex240 ? B::Energy240 : B::Energy220; }

} // namespace

std::optional<TRegisterRead> Quvex200Read(TQuvex200Block Block, int Model) {
  const TRegisterRead &read = ReadOf(kBlocks[size_t(Block)], Model);
  if (read.Count == 0) return std::nullopt;
  return read;
}

std::optional<TQuvex200Block> Quvex200BlockOf(uint16_t StartAddr, const QVector<uint16_t> &Values, int Model) {
  for (const TBlockRow &row : kBlocks) {
    const TRegisterRead &read = ReadOf(row, Model);
    // Relays and digital inputs both start at 0x0000, so an address can't tell them apart and only
    // holding registers are matched. The count test keeps out kNone rows, which carry F03 too.
    if (read.Function == F03 && read.Count > 0 && read.Matches(StartAddr, Values)) return row.Block;
  }
  return std::nullopt;
}

QVector<TQuvex200Block> Quvex200PageRotation(int Page, int Model) {
  switch (Page) {
  case Quvex200Page::RealTime: return {B::Readings, B::Relays, B::DigitalInputs, EnergyBlock(Model)};
  case Quvex200Page::DeviceInformation: return Model == kmQuvex240 ? QVector<B>{B::RunTimes} : QVector<B>{};
  default: return {};
  }
}

// Step 0 and a step outside the rotation both give the first block, flagged true. On the real-time
// page, steps 1 to 3 give relays, digital inputs and energy, and step 4 starts over with the
// readings. A page without a rotation gives nothing.
std::optional<TQuvex200PollRead> Quvex200PollRead(int Page, int Model, int PollStep) {
  const QVector<TQuvex200Block> rotation = Quvex200PageRotation(Page, Model);
  if (rotation.isEmpty()) return std::nullopt;
  if (PollStep > 0 && PollStep < rotation.size()) return TQuvex200PollRead{rotation[PollStep], false};
  return TQuvex200PollRead{rotation.front(), true};
}

QVector<TQuvex200Block> Quvex200PageOpenReads(int Page, int Model) {
  const bool q240 = Model == kmQuvex240;
  switch (Page) {
  case Quvex200Page::DeviceInformation:
    return q240 ? QVector<B>{B::Identity, B::SerialNumber, B::AnalogOutput} : QVector<B>{B::Identity, B::AnalogOutput};
  case Quvex200Page::General: return q240 ? QVector<B>{B::General} : QVector<B>{B::General, B::VoltageSensor};
  default: return {};
  }
}

QVector<TQuvex200Block> Quvex200ConnectReads(int /*Model*/) { return {B::Identity, B::AnalogOutput, B::General}; }

QVector<TQuvex200Block> Quvex200LoggingReads(const TLogItems &Items, int Model) {
  QVector<TQuvex200Block> blocks;
  if (Items[liRealTime]) blocks << B::Readings;
  if (Items[liEnergy]) blocks << EnergyBlock(Model);
  return blocks;
}

// The models swap words 4 and 6. The -1 marks a word the 220 does not have: its readings block
// ends at word 7.
const TQuvex200ReadingWords &Quvex200ReadingWords(int Model) {
  static const TQuvex200ReadingWords quvex220{0, 2, 6, 4, -1};
  static const TQuvex200ReadingWords quvex240{0, 2, 4, 6, 8};
  return Model == kmQuvex240 ? quvex240 : quvex220;
}

int Quvex200SensorCodeWord(int Model) { return Model == kmQuvex240 ? 6 : 5; }

// Each counter takes two registers, so counter 1 is at 0x0302. Counter is not checked; the block's
// 8 words hold 0 to 3. The optional can be dereferenced because the 240 has this block.
uint16_t Quvex240EnergyRegister(int Counter) {
  return uint16_t(Quvex200Read(B::Energy240, kmQuvex240)->Start + 2 * Counter);
}

uint16_t Quvex220EnergyRegister() { return Quvex200Read(B::Energy220, kmQuvex220)->Start; }

uint16_t Quvex220VoltageSensorRegister() { return Quvex200Read(B::VoltageSensor, kmQuvex220)->Start; }

QString Quvex200IdentityText(const QVector<uint16_t> &Values) {
  return RegisterCharacters(Values, 0, kQuvex200IdentityCharacters);
}

// The code is the first two characters of the identity, and an empty identity matches neither
// model.
bool Quvex200ModelAccepts(int Model, const QString &Identity) {
  static const QStringList quvex220Codes{QStringLiteral("GA"), QStringLiteral("GB"), QStringLiteral("GC")};
  const QString code = Identity.left(2);
  return Model == kmQuvex240 ? code == QLatin1String("HF") : quvex220Codes.contains(code);
}
