#include "families/small/kelvro/KelvroRegisters.h"


namespace {

constexpr TReadFunction F01 = kReadCoils;
constexpr TReadFunction F02 = kReadDiscreteInputs;
constexpr TReadFunction F03 = kReadHoldingRegisters;

using B = TKelvroBlock;
using K = TQuantityKind;
using TMap = TKelvroMap;

} // namespace

// Reads on the Kelvro and on the Kelvro+; both models have the same map.
const TKelvroMap &KelvroMap() {
  static const TMap map{
      TMap::Same(B::General, F03, 0x0100, 19),
      TMap::Same(B::DemandWindow, F03, 0x0113, 1),
      TMap::Same(B::RealTime, F03, 0x0130, 36),
      TMap::Same(B::Energy, F03, 0x0156, 16),
      TMap::Same(B::Thd, F03, 0x0168, 8),
      TMap::Same(B::VoltageHarmonics, F03, 0x0170, 102),
      TMap::Same(B::CurrentHarmonics, F03, 0x01D6, 99),
      TMap::Same(B::Maxima, F03, 0x0239, 120),
      TMap::Same(B::Minima, F03, 0x02B0, 119),
      TMap::Same(B::Clock, F03, 0x032A, 6),
      TMap::Same(B::AlarmSettings, F03, 0x0330, 31),
      TMap::Same(B::AlarmLog, F03, 0x0354, 73),
      TMap::Same(B::PhaseAngles, F03, 0x039D, 8),
      TMap::Same(B::Identity, F03, 0x0510, 9),
      TMap::Same(B::DefaultFrequency, F03, 0x052D, 3),
      TMap::Same(B::Relays, F01, 0x0000, 2),
      TMap::Same(B::DigitalInputs, F02, 0x0000, 4),
  };
  return map;
}

std::optional<TRegisterRead> KelvroRead(TKelvroBlock Block, int Model) { return KelvroMap().Read(Block, Model); }

const std::array<TQuantityKind, kKelvroRealTimeWords> KelvroRealTimeKinds{{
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

const std::array<TQuantityKind, kKelvroEnergyCounters> KelvroEnergyKinds{
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy,
    K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy, K::ReactiveEnergy};

uint16_t KelvroEnergyRegister(int Counter) {
  return uint16_t(KelvroRead(B::Energy, kmKelvro)->Start + 2 * Counter);
}

const std::array<TQuantityKind, kKelvroMaxMinRecords> KelvroMaxMinKinds{{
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
