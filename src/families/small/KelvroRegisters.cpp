#include "families/small/KelvroRegisters.h"

namespace {

// A block of the map: its read on the Kelvro and on the Kelvro+; a count of
// 0 where the model does not have it. Both models have the same map.
struct TBlockRow {
  TKelvroBlock Block;
  TRegisterRead Kelvro;
  TRegisterRead KelvroPlus;
};

constexpr uint8_t F01 = 0x01; // read coils ("Modbus Application Protocol" V1.1b3, 6.1)
constexpr uint8_t F02 = kReadDiscreteInputs;
constexpr uint8_t F03 = kReadHoldingRegisters;

// A block both models read alike.
constexpr TBlockRow Both(TKelvroBlock Block, uint8_t Function, uint16_t Start, uint16_t Count) {
  return {Block, {Function, Start, Count}, {Function, Start, Count}};
}

const std::array<TBlockRow, kKelvroBlockCount> kBlocks{{
    Both(TKelvroBlock::General, F03, 0x0100, 19),
    Both(TKelvroBlock::DemandWindow, F03, 0x0113, 1),
    Both(TKelvroBlock::RealTime, F03, 0x0130, 36),
    Both(TKelvroBlock::Energy, F03, 0x0156, 16),
    Both(TKelvroBlock::Thd, F03, 0x0168, 8),
    Both(TKelvroBlock::VoltageHarmonics, F03, 0x0170, 102),
    Both(TKelvroBlock::CurrentHarmonics, F03, 0x01D6, 99),
    Both(TKelvroBlock::Maxima, F03, 0x0239, 120),
    Both(TKelvroBlock::Minima, F03, 0x02B0, 119),
    Both(TKelvroBlock::Clock, F03, 0x032A, 6),
    Both(TKelvroBlock::AlarmSettings, F03, 0x0330, 31),
    Both(TKelvroBlock::AlarmLog, F03, 0x0354, 73),
    Both(TKelvroBlock::PhaseAngles, F03, 0x039D, 8),
    Both(TKelvroBlock::Identity, F03, 0x0510, 9),
    Both(TKelvroBlock::DefaultFrequency, F03, 0x052D, 3),
    Both(TKelvroBlock::Relays, F01, 0x0000, 2),
    Both(TKelvroBlock::DigitalInputs, F02, 0x0000, 4),
}};

const TRegisterRead &ReadOf(const TBlockRow &Row, int Model) {
  return Model == kmKelvroPlus ? Row.KelvroPlus : Row.Kelvro;
}

using B = TKelvroBlock;
using K = TKelvroKind;

// The reads of a logging cycle: a block and the items that need it.
struct TLoggingRead {
  B Block;
  QVector<TLogItem> Items;
};

} // namespace

std::optional<TRegisterRead> KelvroRead(TKelvroBlock Block, int Model) {
  const TRegisterRead &read = ReadOf(kBlocks[size_t(Block)], Model);
  if (read.Count == 0) return std::nullopt;
  return read;
}

std::optional<TKelvroBlock> KelvroBlockOf(uint16_t StartAddr, const QVector<uint16_t> &Values, int Model) {
  for (const TBlockRow &row : kBlocks) {
    const TRegisterRead &read = ReadOf(row, Model);
    if (read.Function == F03 && read.Count > 0 && read.Matches(StartAddr, Values)) return row.Block;
  }
  return std::nullopt;
}

QVector<TKelvroBlock> KelvroPageRotation(int Page, int /*Model*/) {
  switch (Page) {
  case KelvroPage::RealTime: return {B::RealTime};
  case KelvroPage::DigitalIO: return {B::Relays, B::DigitalInputs};
  case KelvroPage::Energy: return {B::Energy};
  case KelvroPage::Thd: return {B::Thd, B::VoltageHarmonics, B::CurrentHarmonics};
  case KelvroPage::VoltageSpectrum: return {B::VoltageHarmonics};
  case KelvroPage::CurrentSpectrum: return {B::CurrentHarmonics};
  case KelvroPage::PhaseAngles: return {B::PhaseAngles};
  case KelvroPage::MaxMin: return {B::Maxima, B::Minima};
  case KelvroPage::AlarmLog: return {B::AlarmLog};
  case KelvroPage::DeviceInformation: return {B::Identity, B::Clock};
  default: return {};
  }
}

std::optional<TKelvroPollRead> KelvroPollRead(int Page, int Model, int PollStep) {
  const QVector<TKelvroBlock> rotation = KelvroPageRotation(Page, Model);
  if (rotation.isEmpty()) return std::nullopt;
  if (PollStep > 0 && PollStep < rotation.size()) return TKelvroPollRead{rotation[PollStep], false};
  return TKelvroPollRead{rotation.front(), true};
}

QVector<TKelvroBlock> KelvroPageOpenReads(int Page) {
  switch (Page) {
  case KelvroPage::DeviceInformation: return {B::DefaultFrequency};
  case KelvroPage::General: return {B::General, B::DemandWindow};
  case KelvroPage::Alarm: return {B::AlarmSettings};
  default: return {};
  }
}

QVector<TKelvroBlock> KelvroConnectReads() { return {B::Identity, B::General}; }

QVector<TKelvroBlock> KelvroLoggingReads(const TLogItems &Items) {
  static const QVector<TLoggingRead> reads{
      {B::RealTime, {liRealTime, liDemand}},
      {B::Energy, {liEnergy}},
      {B::Thd, {liTHD}},
      // The harmonic blocks carry the odd/even THD, crest and K factors of the THD log too.
      {B::VoltageHarmonics, {liTHD, liSpectrum}},
      {B::CurrentHarmonics, {liTHD, liSpectrum}},
  };
  QVector<TKelvroBlock> blocks;
  for (const TLoggingRead &read : reads)
    for (const TLogItem item : read.Items)
      if (Items[item]) {
        blocks << read.Block;
        break;
      }
  return blocks;
}

const std::array<TKelvroKind, kKelvroRealTimeWords> KelvroRealTimeKinds{{
    K::Frequency,                                                           // 0
    K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,       // 1-4 Va, Vb, Vc, V LN average
    K::Voltage,       K::Voltage,       K::Voltage,       K::Voltage,       // 5-8 Vab, Vbc, Vca, V LL average
    K::Current,       K::Current,       K::Current,       K::Current,       // 9-12 Ia, Ib, Ic, I average
    K::Current,                                                             // 13 I N
    K::ActivePower,   K::ActivePower,   K::ActivePower,   K::ActivePower,   // 14-17 kW A, B, C, total
    K::ReactivePower, K::ReactivePower, K::ReactivePower, K::ReactivePower, // 18-21 kvar A, B, C, total
    K::ApparentPower, K::ApparentPower, K::ApparentPower, K::ApparentPower, // 22-25 kVA A, B, C, total
    K::PowerFactor,   K::PowerFactor,   K::PowerFactor,   K::PowerFactor,   // 26-29 PF A, B, C, total
    K::Unbalance,     K::Unbalance,                                         // 30, 31 voltage, current unbalance
    K::LoadType,                                                            // 32
    K::ActivePower,   K::ReactivePower, K::ApparentPower,                   // 33-35 demands
}};

const std::array<TKelvroKind, kKelvroEnergyCounters> KelvroEnergyKinds{
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy,
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy};

uint16_t KelvroEnergyRegister(int Counter) {
  return uint16_t(KelvroRead(B::Energy, kmKelvro)->Start + 2 * Counter);
}

const std::array<TKelvroKind, kKelvroMaxMinRecords> KelvroMaxMinKinds{{
    K::Voltage, K::Voltage, K::Voltage, K::Voltage, K::Voltage, K::Voltage, // Volts AN .. CA
    K::Current, K::Current, K::Current,                                     // I A, B, C
    K::ActivePower, K::ReactivePower, K::ApparentPower,                     // Watt, VAR, VA Total
    K::PowerFactor, K::Frequency,                                           // PF Total, frequency
    K::ActivePower, K::ReactivePower, K::ApparentPower,                     // the demands
}};

const std::array<int, kKelvroRealTimeLogValues> KelvroRealTimeLogWords{
    1,  2,  3,  4,  5,  6,  7,  8,  // voltages
    9,  10, 11, 12,                 // currents
    14, 15, 16, 17,                 // kW
    18, 19, 20, 21,                 // kvar
    22, 23, 24, 25,                 // kVA
    26, 27, 28, 29,                 // PF
    0,  13, 30, 31};                // frequency, I N, voltage and current unbalance

const std::array<int, kKelvroDemandLogValues> KelvroDemandLogWords{33, 34, 35};

QString KelvroIdentityText(const QVector<uint16_t> &Values) {
  return LowByteCharacters(Values, 0, kKelvroIdentityCharacters);
}

QString KelvroModelCode(const QString &Identity) { return Identity.mid(4, 2); }

namespace {
const QStringList kKelvroCodes{QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("AC"), QStringLiteral("AD")};
const QStringList kKelvroPlusCodes{QStringLiteral("AA"), QStringLiteral("AC")};
} // namespace

bool KelvroModelAccepts(int Model, const QString &Identity) {
  return (Model == kmKelvroPlus ? kKelvroPlusCodes : kKelvroCodes).contains(KelvroModelCode(Identity));
}

double KelvroCtSecondary(const QString &Identity) {
  return kKelvroCodes.contains(KelvroModelCode(Identity)) && Identity.mid(7, 1) == QLatin1String("2") ? 1.0 : 5.0;
}
