/*
 * Answers by model which registers hold a block, at which word a value sits inside it, and whether
 * an identity text fits the model. The reads come from one static map that Quvex200Read and
 * Quvex220EnergyRegister look into. In the word layout and identity functions any model other than
 * kmQuvex240 is treated as the 220.
 */
#include "families/small/quvex/Quvex200Registers.h"

#include <QStringList>

namespace {

constexpr TReadFunction F01 = kReadCoils;
constexpr TReadFunction F02 = kReadDiscreteInputs;
constexpr TReadFunction F03 = kReadHoldingRegisters;

using B = TQuvex200Block;
using TMap = TQuvex200Map;

} // namespace

// Reads on the Quvex 220 and on the Quvex 240.
const TQuvex200Map &Quvex200Map() {
  // The pair is indexed by model, 220 first; kNoRead marks a block that model does not have.
  static const TMap map{
      {B::General, {{{F03, 0x0100, 21}, {F03, 0x0100, 34}}}},
      {B::Energy220, {{{F03, 0x0115, 2}, kNoRead}}},
      {B::VoltageSensor, {{{F03, 0x0117, 2}, kNoRead}}},
      {B::Readings, {{{F03, 0x0200, 8}, {F03, 0x0200, 10}}}},
      {B::RunTimes, {{kNoRead, {F03, 0x0280, 4}}}},
      {B::Energy240, {{kNoRead, {F03, 0x0300, 8}}}},
      TMap::Same(B::Identity, F03, 0xF000, 9),
      {B::SerialNumber, {{kNoRead, {F03, 0xF040, 16}}}},
      {B::AnalogOutput, {{{F03, 0xF200, 6}, {F03, 0xF200, 9}}}},
      TMap::Same(B::Relays, F01, 0x0000, 2),
      {B::DigitalInputs, {{{F02, 0x0000, 4}, {F02, 0x0000, 2}}}},
  };
  return map;
}

std::optional<TRegisterRead> Quvex200Read(TQuvex200Block Block, int Model) { return Quvex200Map().Read(Block, Model); }

const TQuvex200ReadingWords &Quvex200ReadingWords(int Model) {
  // The models swap words 4 and 6: the 220 has analog output 1 at 4 and power at 6, the 240 the
  // reverse.
  static const TQuvex200ReadingWords quvex220{0, 2, 6, 4, -1};
  static const TQuvex200ReadingWords quvex240{0, 2, 4, 6, 8};
  return Model == kmQuvex240 ? quvex240 : quvex220;
}

int Quvex200SensorCodeWord(int Model) { return Model == kmQuvex240 ? 6 : 5; }

// Relies on the Energy220 row keeping a read for the 220; it yields 0x0115.
uint16_t Quvex220EnergyRegister() { return Quvex200Read(B::Energy220, kmQuvex220)->Start; }

QString Quvex200IdentityText(const QVector<uint16_t> &Values) {
  return RegisterCharacters(Values, 0, kQuvex200IdentityCharacters);
}

bool Quvex200ModelAccepts(int Model, const QString &Identity) {
  static const QStringList quvex220Codes{QStringLiteral("GA"), QStringLiteral("GB"), QStringLiteral("GC")};
  const QString code = Identity.left(2);
  return Model == kmQuvex240 ? code == QLatin1String("HF") : quvex220Codes.contains(code);
}
