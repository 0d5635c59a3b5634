#include "families/small/KelvroLRegisters.h"

#include "families/small/cstKelvroL.h"
#include "framework/PageTable.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace {

// A block of the map: its read on the Kelvro-PJ and on the Kelvro-PY; a count
// of 0 where the model does not have it.
struct TBlockRow {
  TKelvroLBlock Block;
  TRegisterRead PJ;
  TRegisterRead PY;
};

constexpr uint8_t F03 = kReadHoldingRegisters;
constexpr TRegisterRead kNone{F03, 0, 0};

const std::array<TBlockRow, kKelvroLBlockCount> kBlocks{{
    {TKelvroLBlock::Settings, {F03, 0x0100, 13}, {F03, 0x0100, 13}},
    {TKelvroLBlock::RealTime, {F03, 0x0130, 37}, {F03, 0x0130, 37}},
    {TKelvroLBlock::Energy, {F03, 0x0156, 10}, {F03, 0x0156, 10}},
    {TKelvroLBlock::RunTimes, kNone, {F03, 0x0180, 4}},
    {TKelvroLBlock::Clock, kNone, {F03, 0x0184, 6}},
    {TKelvroLBlock::DigitalIO, kNone, {F03, 0x03C0, 14}},
    {TKelvroLBlock::Thd, {F03, 0x0400, 6}, {F03, 0x0400, 6}},
    {TKelvroLBlock::VoltageHarmonics, {F03, 0x0406, 43}, {F03, 0x0406, 73}},
    {TKelvroLBlock::CurrentHarmonics, {F03, 0x0430, 42}, {F03, 0x044E, 72}},
    {TKelvroLBlock::MaxMinPeak, {F03, 0x0460, 25}, kNone},
    {TKelvroLBlock::DeviceRunTime, {F03, 0x047C, 2}, kNone},
    {TKelvroLBlock::MaxMinStamps, kNone, {F03, 0x1000, 96}},
    {TKelvroLBlock::Identity, {F03, 0xF000, 10}, {F03, 0xF000, 9}},
    {TKelvroLBlock::IdentityAtConnect, {F03, 0xF000, 10}, {F03, 0xF000, 10}},
    {TKelvroLBlock::SerialNumber, kNone, {F03, 0xF040, 16}},
    {TKelvroLBlock::DefaultFrequency, {F03, 0xF100, 3}, {F03, 0xF100, 3}},
    {TKelvroLBlock::DigitalInputs, kNone, {kReadDiscreteInputs, 0x0000, 4}},
}};

// A block a logging cycle reads, and the logging items that need it.
struct TLoggingRead {
  TKelvroLBlock Block;
  std::array<int, 2> Items; // -1: no second item
};

const std::array<TLoggingRead, 5> kLoggingReads{{
    {TKelvroLBlock::RealTime, {liRealTime, liDemand}},
    {TKelvroLBlock::Energy, {liEnergy, -1}},
    {TKelvroLBlock::Thd, {liTHD, -1}},
    {TKelvroLBlock::VoltageHarmonics, {liSpectrum, -1}},
    {TKelvroLBlock::CurrentHarmonics, {liSpectrum, -1}},
}};

const TRegisterRead &ReadOf(const TBlockRow &Row, int Model) { return Model == kmKelvroPY ? Row.PY : Row.PJ; }

using B = TKelvroLBlock;
using K = TKelvroLKind;

} // namespace

std::optional<TRegisterRead> KelvroLRead(TKelvroLBlock Block, int Model) {
  for (const TBlockRow &row : kBlocks)
    if (row.Block == Block) {
      const TRegisterRead &read = ReadOf(row, Model);
      if (read.Count == 0) return std::nullopt;
      return read;
    }
  return std::nullopt;
}

std::optional<TKelvroLBlock> KelvroLBlockOf(uint16_t StartAddr, const QVector<uint16_t> &Values, int Model) {
  for (const TBlockRow &row : kBlocks) {
    const TRegisterRead &read = ReadOf(row, Model);
    if (read.Function == F03 && read.Count > 0 && read.Matches(StartAddr, Values)) return row.Block;
  }
  return std::nullopt;
}

TPageBlock KelvroLPageBlock(TKelvroLBlock Block, TBlockAction Action) {
  const auto pj = KelvroLRead(Block, kmKelvroPJ);
  const auto py = KelvroLRead(Block, kmKelvroPY);
  const TRegisterRead &read = py ? *py : *pj;
  const bool sameCount = !pj || !py || pj->Count == py->Count;
  return {read.Start, sameCount ? int(read.Count) : -1, Action};
}

QVector<TKelvroLBlock> KelvroLPageRotation(int Page, int Model) {
  const bool py = Model == kmKelvroPY;
  switch (Page) {
  case kpRealTime: return py ? QVector<B>{B::RealTime, B::DigitalInputs} : QVector<B>{B::RealTime};
  case kpEnergyThd: return {B::Energy, B::Thd};
  case kpVoltageSpectrum: return {B::VoltageHarmonics};
  case kpCurrentSpectrum: return {B::CurrentHarmonics};
  case kpMaxMin: return {py ? B::MaxMinStamps : B::MaxMinPeak};
  case kpDeviceInformation:
    return py ? QVector<B>{B::Identity, B::RunTimes, B::Clock, B::SerialNumber}
              : QVector<B>{B::Identity, B::DeviceRunTime};
  default: return {};
  }
}

std::optional<TKelvroLBlock> KelvroLPageOpenRead(int Page) {
  switch (Page) {
  case kpDeviceInformation: return B::DefaultFrequency;
  case kpGeneral: return B::Settings;
  case kpDigitalIO: return B::DigitalIO;
  default: return std::nullopt;
  }
}

QVector<TKelvroLBlock> KelvroLConnectReads() { return {B::IdentityAtConnect, B::Settings}; }

QVector<TKelvroLBlock> KelvroLLoggingReads(const TLogItems &Items) {
  QVector<TKelvroLBlock> reads;
  for (const TLoggingRead &read : kLoggingReads)
    if (std::any_of(read.Items.begin(), read.Items.end(), [&](int Item) { return Item >= 0 && Items[size_t(Item)]; }))
      reads << read.Block;
  return reads;
}

uint16_t KelvroLAddressRegister() {
  return uint16_t(KelvroLRead(B::Settings, kmKelvroPJ)->Start + KelvroLSettingsWord::Address);
}

const std::array<std::optional<TKelvroLKind>, kKelvroLRealTimeWords> KelvroLRealTimeKinds{{
    K::Frequency,                                               // 0
    K::Voltage,       K::Voltage,       K::Voltage,             // 1-3 Volts AN, BN, CN
    K::Voltage,       K::Voltage,       K::Voltage,             // 4-6 Volts AB, BC, CA
    K::Current,       K::Current,       K::Current,             // 7-9 I A, B, C
    K::Current,                                                 // 10 I N
    K::ActivePower,   K::ActivePower,   K::ActivePower,   K::ActivePower,   // 11-14 Watt A, B, C, Total
    K::ReactivePower, K::ReactivePower, K::ReactivePower, K::ReactivePower, // 15-18 VAR A, B, C, Total
    K::ApparentPower,                                           // 19 VA Total
    K::PowerFactor,   K::PowerFactor,   K::PowerFactor,   K::PowerFactor,   // 20-23 PF A, B, C, Total
    K::Unbalance,     K::Unbalance,                             // 24, 25 voltage, current unbalance
    K::LoadType,                                                // 26
    K::ApparentPower, K::ApparentPower, K::ApparentPower,       // 27-29 VA A, B, C
    std::nullopt,                                               // 30
    K::ApparentPower,                                           // 31 demand VA Total
    K::ActivePower,                                             // 32 demand Watt Total
    K::ReactivePower,                                           // 33 demand VAR Total
    K::Current,       K::Current,       K::Current,             // 34-36 demand I A, B, C
}};

const std::array<TKelvroLKind, kKelvroLEnergyCounters> KelvroLEnergyKinds{
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy, K::ApparentEnergy};

uint16_t KelvroLEnergyRegister(int Counter) {
  return uint16_t(KelvroLRead(B::Energy, kmKelvroPJ)->Start + 2 * Counter);
}

int KelvroLHarmonicOrders(int Model) { return Model == kmKelvroPY ? 24 : 14; }

const std::array<int, kKelvroLRealTimeLogValues> KelvroLRealTimeLogWords{
    1, 2, 3, 4, 5, 6,       // Volts AN, BN, CN, AB, BC, CA
    7, 8, 9,                // I A, B, C
    11, 12, 13, 14,         // Watt A, B, C, Total
    15, 16, 17, 18,         // VAR A, B, C, Total
    27, 28, 29, 19,         // VA A, B, C, Total
    20, 21, 22, 23,         // PF A, B, C, Total
    0, 10, 24, 25};         // frequency, I N, voltage and current unbalance

const std::array<int, kKelvroLDemandLogValues> KelvroLDemandLogWords{
    32, 33, 31, 34, 35, 36}; // demand Watt, VAR, VA Total, I A, B, C

QString KelvroLTypeCodePrefix(int Model) {
  return Model == kmKelvroPY ? QStringLiteral("FD") : QStringLiteral("FC");
}

const TKelvroLCommandRow &KelvroLCommandRow(TKelvroLCommand Command) {
  // Each command writes fixed words to a register of the settings area.
  static const std::array<TKelvroLCommandRow, 4> rows{{
      {SConfirmResetMaxMin, WriteRegistersText(0x010D, {0x000A})},
      {SConfirmResetEnergy, WriteRegistersText(0x010E, {0x0001, 0x000A})},
      {SConfirmResetDeviceRunTime, WriteRegistersText(0x0110, {0x000A})},
      {SConfirmResetLoadRunTime, WriteRegistersText(0x0111, {0x000A})},
  }};
  return rows[static_cast<size_t>(Command)];
}
