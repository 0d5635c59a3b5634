/*
 * Tells which registers hold each block of the meter and which models and firmware have it. The
 * gates defined first are attached to rows of the map, so a block's address and the condition for
 * reading it stay together. Two helpers serve the waveform samples: one builds the read of a page,
 * the other turns a word's place in the sample area into its place in the record, and both count
 * from the same origin.
 */
#include "families/vq/KelvroVQRegisters.h"

namespace {

constexpr TReadFunction F03 = kReadHoldingRegisters;

using B = TKelvroVQBlock;
using TMap = TKelvroVQMap;
using TFacts = TKelvroVQFacts;

// The sample area: replies from 0x8021 to 0x8C2E are sample pages, the
// record's first sample word is 0x8030.
constexpr uint16_t kWaveSamplesFirst = 0x8021, kWaveSamplesLast = 0x8C2E, kWaveSamplesOrigin = 0x8030;

TMap::TRow Same(B Block, uint16_t Start, uint16_t Count) { return TMap::Same(Block, F03, Start, Count); }
// A block of the time-of-use edition only (its time-of-use blocks: kKelvroVQTou).
TMap::TRow OnVQT(B Block, uint16_t Start, uint16_t Count) { return TMap::On(Block, {vqVQT}, F03, Start, Count); }

} // namespace

// One matching alternative is enough: a VQ from "2.21", a VQD without old firmware, a VQT or VQF
// whatever its firmware. Both parity rows of the map use this gate, so the two are read together
// or not at all.
const TAnyGate<TKelvroVQGate> KelvroVQReadsParities{{{.From = kKelvroVQFirmware221, .Models = OnlyModel(vqVQ)},
                                                     {.Unless = &TFacts::OldFirmware, .Models = OnlyModel(vqVQD)},
                                                     {.Models = OnlyModel(vqVQT) | OnlyModel(vqVQF)}}};
// The exact opposite of KelvroVQWeekdayClock, so a meter has one of the two clock blocks read,
// never both. Both blocks end at 0x1045; the weekday form only starts a word earlier, at 0x103F. A
// change to one gate needs the reverse change in the other.
const TAnyGate<TKelvroVQGate> KelvroVQOldClock{{{.Models = OnlyModel(vqVQ)}, {.Only = &TFacts::OldFirmware}}};
const TKelvroVQGate KelvroVQWeekdayClock{.Unless = &TFacts::OldFirmware, .Models = ~OnlyModel(vqVQ)};
const TKelvroVQGate KelvroVQGeneralFrom0FFFOf{.From = kKelvroVQFirmware221};

const TKelvroVQMap &KelvroVQMap() {
  // A start address alone does not name a block: DataLogStatus and DataLogWindow both start at
  // 0x6000, with 4 and 124 words, and Status spans the registers of Baudrate2 and Parity2. A
  // Modbus read of holding registers is limited to 125 words, which is why long areas are split:
  // the maxima's 175 words are 91 from 0x4136 and 84 from 0x4191.
  static const TMap map({
      Same(B::NetModule, 0x0102, 13),
      Same(B::NetModule2Device, 0x0200, 15),
      Same(B::NetModule2Password, 0x020F, 7),
      Same(B::NetModule2Mail, 0x0216, 75),
      Same(B::NetModule2Server, 0x0261, 63),
      Same(B::Parity1, 0x0FFF, 1).ReadIf(KelvroVQReadsParities),
      Same(B::General, 0x1000, 29),
      Same(B::RTReadingFlag, 0x101D, 1),
      Same(B::Status, 0x102E, 10),
      // A VQT and VQF always, the others from "2.01".
      Same(B::Baudrate2, 0x102F, 1)
          .ReadIf(TAnyGate<TKelvroVQGate>{
              {{.Models = OnlyModel(vqVQT) | OnlyModel(vqVQF)}, {.From = kKelvroVQFirmware201}}}),
      Same(B::Parity2, 0x1030, 1).ReadIf(KelvroVQReadsParities),
      TMap::On(B::ClockWithWeekday, {vqVQD, vqVQT, vqVQF}, F03, 0x103F, 7).ReadIf(KelvroVQWeekdayClock),
      Same(B::Clock, 0x1040, 6).ReadIf(KelvroVQOldClock),
      Same(B::AlarmSettings, 0x1046, 88),
      Same(B::IOModules, 0x109E, 40),
      Same(B::DataLog1Header, 0x1100, 2),
      Same(B::DataLog1Registers, 0x1102, 117),
      Same(B::DataLog1Timer, 0x11B2, 8),
      Same(B::DataLog2Header, 0x11C0, 2),
      Same(B::DataLog2Registers, 0x11C2, 117),
      Same(B::DataLog2Timer, 0x1272, 8),
      Same(B::DataLog3Header, 0x1280, 2),
      Same(B::DataLog3Registers, 0x1282, 117),
      Same(B::DataLog3Timer, 0x1332, 8),
      Same(B::RealTime, 0x4000, 72),
      Same(B::PhaseSequence, 0x403C, 4),
      Same(B::Energy, 0x4048, 18),
      Same(B::Thd, 0x405A, 8),
      Same(B::VoltageHarmonics, 0x4062, 102),
      Same(B::CurrentHarmonics, 0x40C8, 99),
      Same(B::Maxima1, 0x4136, 91),
      Same(B::Maxima2, 0x4191, 84),
      Same(B::Minima1, 0x41E5, 91),
      Same(B::Minima2, 0x4240, 84),
      Same(B::SequenceComponents, 0x4294, 12),
      Same(B::PhaseAngles, 0x42A0, 9),
      Same(B::AlarmLog1, 0x42A9, 81),
      Same(B::AlarmLog2, 0x42F9, 80),
      Same(B::PulseCounters, 0x4349, 56),
      Same(B::ModuleReadings, 0x4381, 24),
      Same(B::SOELog1, 0x4399, 80),
      Same(B::SOELog2, 0x43E9, 81),
      TMap::On(B::VoltageHarmonics2, {vqVQD, vqVQT, vqVQF}, F03, 0x4500, 96),
      TMap::On(B::CurrentHarmonics2, {vqVQD, vqVQT, vqVQF}, F03, 0x4560, 96),
      Same(B::DemandCurrents, 0x4600, 6).ReadIf(TKelvroVQGate{.From = kKelvroVQFirmware140}),
      Same(B::MaxMinDemand, 0x4606, 21).ReadIf(TKelvroVQGate{.From = kKelvroVQFirmware140}),
      Same(B::DataLogStatus, 0x6000, 4),
      Same(B::DataLog1Status, 0x6100, 12),
      Same(B::DataLog2Status, 0x6200, 12),
      Same(B::DataLog3Status, 0x6300, 12),
      Same(B::DataLogWindow, 0x6000, 124),
      TMap::On(B::TouEnergy, {vqVQT}, F03, 0x7200, 50),
      TMap::On(B::TouLastMonthEnergy, {vqVQT}, F03, 0x7232, 50),
      TMap::On(B::TouEnergySums1, {vqVQT}, F03, 0x7500, 96),
      TMap::On(B::TouEnergySums2, {vqVQT}, F03, 0x7560, 64),
      TMap::On(B::TouHolidaySwitch, {vqVQT}, F03, 0x1039, 1),
      TMap::On(B::TouClock, {vqVQT}, F03, 0x7184, 7),
      Same(B::WaveformTriggers, 0x8001, 13),
      Same(B::WaveformCount, 0x801E, 1),
      Same(B::EventCount, 0x8CFD, 1),
      Same(B::WaveformHeader, 0x801E, 18).SelectedAt(kKelvroVQWaveSelectRegister),
      // Every start inside the sample area, so a page read from an odd start is still taken.
      Same(B::WaveformSamples, kWaveSamplesFirst, kKelvroVQWavePageWords).Ranged(kWaveSamplesLast),
      Same(B::EventWindow, 0x8CFD, 83).SelectedAt(kKelvroVQEventSelectRegister),
      Same(B::Identity, 0xF000, 6),
      Same(B::MeterInfo1, 0xF009, kKelvroVQModuleEntries * kKelvroVQModuleEntryCharacters / 2),
      Same(B::MeterInfo2, 0xF040, kKelvroVQSerialCharacters / 2),
      // The network module answers at address 254 whatever the meter's address.
      Same(B::MacAddress, 0xF060, 3)
          .ReadIf(TKelvroVQGate{.From = kKelvroVQFirmware201, .Only = &TFacts::Network})
          .AtUnit(0xFE),
      Same(B::MeterInfo3, 0xF112, 3),
      Same(B::SystemFlag, 0xFF00, 1),
      TMap::Same(B::Relays, kReadCoils, 0x0000, 8),
      TMap::Same(B::DigitalInputs, kReadDiscreteInputs, 0x0000, 28),
  }, TouMapRows(kKelvroVQTou, OnVQT));
  return map;
}

// Pages count from 0 at 0x8030, the first sample, and follow each other without a gap. Page must
// not be negative, and the start must stay within 0x8C2E for the map's sample row to cover it.
TRegisterRead KelvroVQWavePageRead(int Page) {
  return {F03, uint16_t(kWaveSamplesOrigin + Page * kKelvroVQWavePageWords), uint16_t(kKelvroVQWavePageWords)};
}

// Index counts words from 0x8021, the start of the map's sample row, which lies 15 words before
// the first sample. Index 15 therefore gives position 0, and index 0 gives -15: a negative result
// is a word ahead of the samples, not one of them.
int KelvroVQWaveSamplePosition(int Index) { return kWaveSamplesFirst + Index - kWaveSamplesOrigin; }
