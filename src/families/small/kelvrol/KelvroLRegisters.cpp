#include "families/small/kelvrol/KelvroLRegisters.h"

#include "families/small/kelvrol/cstKelvroL.h"
#include "framework/BlockMap.h"
#include "platform/SysUtils.h"

namespace {

using B = TKelvroLBlock;
using K = TQuantityKind;
using TMap = TKelvroLMap;

constexpr TReadFunction F03 = kReadHoldingRegisters;

} // namespace

const TKelvroLMap &KelvroLMap() {
  // The Identity row stands above IdentityAtConnect: both start at 0xF000 and
  // the first matching row names a reply.
  static const TMap map{
      TMap::Same(B::Settings, F03, 0x0100, 13),
      TMap::Same(B::RealTime, F03, 0x0130, 37),
      TMap::Same(B::Energy, F03, 0x0156, 10),
      {B::RunTimes, {kNoRead, TRegisterRead{F03, 0x0180, 4}}},
      {B::Clock, {kNoRead, TRegisterRead{F03, 0x0184, 6}}},
      {B::DigitalIO, {kNoRead, TRegisterRead{F03, 0x03C0, 14}}},
      TMap::Same(B::Thd, F03, 0x0400, 6),
      {B::VoltageHarmonics, {TRegisterRead{F03, 0x0406, 43}, TRegisterRead{F03, 0x0406, 73}}},
      {B::CurrentHarmonics, {TRegisterRead{F03, 0x0430, 42}, TRegisterRead{F03, 0x044E, 72}}},
      {B::MaxMinPeak, {TRegisterRead{F03, 0x0460, 25}, kNoRead}},
      {B::DeviceRunTime, {TRegisterRead{F03, 0x047C, 2}, kNoRead}},
      {B::MaxMinStamps, {kNoRead, TRegisterRead{F03, 0x1000, 96}}},
      {B::Identity, {TRegisterRead{F03, 0xF000, 10}, TRegisterRead{F03, 0xF000, 9}}},
      TMap::Same(B::IdentityAtConnect, F03, 0xF000, 10),
      {B::SerialNumber, {kNoRead, TRegisterRead{F03, 0xF040, kKelvroLSerialCharacters / 2}}},
      TMap::Same(B::DefaultFrequency, F03, 0xF100, 3),
      {B::DigitalInputs, {kNoRead, TRegisterRead{kReadDiscreteInputs, 0x0000, 4}}},
  };
  return map;
}

std::optional<TRegisterRead> KelvroLRead(TKelvroLBlock Block, int Model) { return KelvroLMap().Read(Block, Model); }

const std::array<std::optional<TQuantityKind>, kKelvroLRealTimeWords> KelvroLRealTimeKinds{{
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

const std::array<TQuantityKind, kKelvroLEnergyCounters> KelvroLEnergyKinds{
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy, K::ApparentEnergy};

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
