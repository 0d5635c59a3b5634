/*
 * Holds the table that maps each block and model to the register read fetching it, and answers
 * lookups from it. Rows common to both models carry one read twice, rows for the SJ alone carry
 * kNoRead for the SG, and the time-of-use rows are appended from their shared placement table. The
 * logging list names blocks of that same table. The identity reply is turned into text, whose
 * leading characters decide whether a meter fits the selected model.
 */
#include "families/sj/KelvroSJRegisters.h"

#include "families/sj/KelvroSJScaling.h"

namespace {

constexpr TReadFunction kSJF02 = kReadDiscreteInputs;
constexpr TReadFunction kSJF03 = kReadHoldingRegisters;

using B = TKelvroSJBlock;
using TSJMap = TKelvroSJMap;

TSJMap::TRow SJBoth(B Block, uint16_t Start, uint16_t Count) { return TSJMap::Same(Block, kSJF03, Start, Count); }
// A block of the Kelvro-SJ only.
TSJMap::TRow SJOnly(B Block, uint16_t Start, uint16_t Count, TReadFunction Function = kSJF03) {
  // The reads stand in TKelvroSJModel order, SJ then SG, so swapping them would give the block to
  // the wrong model.
  return {Block, {TRegisterRead{Function, Start, Count}, kNoRead}};
}

} // namespace

const TKelvroSJMap &KelvroSJMap() {
  namespace G = KelvroSJGeneralWord;
  // General is spelled out because its lengths differ: 20 words on the SJ, 19 on the SG, which
  // lacks word 19 (VARPF). SOELog1's 51 words from 0x0300 end at 0x0332, the word SOELog2 starts
  // with, so that register is read twice.
  static const TSJMap map({
      {B::General, {TRegisterRead{kSJF03, kKelvroSJGeneralStart, G::Count}, TRegisterRead{kSJF03, kKelvroSJGeneralStart, G::CountSG}}},
      SJBoth(B::RealTime, 0x0130, 37),
      SJBoth(B::EnergyTotals, kKelvroSJEnergyTotalsStart, 10),
      SJOnly(B::EnergyPhases, 0x0160, 30),
      SJBoth(B::RunTimes, 0x0180, 4),
      SJOnly(B::Clock, 0x0184, kKelvroSJClockWords),
      SJOnly(B::TouEnergy, 0x0200, 50),
      SJOnly(B::TouLastMonthEnergy, 0x0232, 50),
      SJOnly(B::SOELog1, 0x0300, 51),
      SJOnly(B::SOELog2, 0x0332, 50),
      SJOnly(B::SOEPointer, 0x0385, 1),
      SJOnly(B::PulseCounters, 0x03A0, 8),
      SJOnly(B::DigitalOutputs, 0x03C0, KelvroSJOutputWord::Count),
      SJOnly(B::ModuleCommunication, 0x03CD, KelvroSJModuleWord::Count),
      SJOnly(B::DigitalInputConfig, 0x03D0, KelvroSJInputWord::Count),
      SJOnly(B::TouDemands, 0x0500, 120),
      SJOnly(B::MaxMin, 0x1000, 96),
      SJBoth(B::Identity, 0xF000, 9),
      SJBoth(B::MeterInfo, 0xF040, kKelvroSJSerialCharacters / 2),
      SJBoth(B::SystemFrequency, 0xF100, 3),
      SJOnly(B::DigitalInputs, 0x0000, kKelvroSJDigitalInputs, kSJF02),
  }, TouMapRows(kKelvroSJTou, [](B Block, uint16_t Start, uint16_t Count) { return SJOnly(Block, Start, Count); }));
  return map;
}

std::optional<TRegisterRead> KelvroSJRead(TKelvroSJBlock Block, int Model) { return KelvroSJMap().Read(Block, Model); }

const QVector<TKelvroSJMap::TLoggingRead> &KelvroSJLoggingReads() {
  // One read of the pulse counters serves both the pulse-input and the counter log.
  static const QVector<TSJMap::TLoggingRead> reads{
      {B::RealTime, {liRealTime, liDemand}},
      {B::EnergyTotals, {liEnergy}},
      {B::EnergyPhases, {liEnergy}},
      {B::TouEnergy, {liEnergyTou}},
      {B::PulseCounters, {liPulseInput, liCounter}},
  };
  return reads;
}

QString KelvroSJIdentityText(const QVector<uint16_t> &Values) {
  return RegisterCharacters(Values, 0, kKelvroSJIdentityCharacters);
}

bool KelvroSJModelAccepts(int Model, const QString &Identity) {
  // An identity shorter than two characters comes back whole and so matches no code.
  const QString code = Identity.left(kKelvroSJModelCodeLength);
  // "FE" passes for either model, so this check cannot tell an SJ from an SG.
  if (Model == sjKelvroSJ) return code == QLatin1String("FE");
  return Model == sjKelvroSG && (code == QLatin1String("FL") || code == QLatin1String("FE"));
}
