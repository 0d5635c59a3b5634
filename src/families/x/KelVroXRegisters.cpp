/*
 * Answers where a block of this family's registers lies and how it is read, and turns that into
 * write requests. One table, built at first use, maps a block to function, start register and word
 * count, and the other functions look their start registers up in it, so moving a block here also
 * moves the address register and the command writes that depend on it. A command write goes from
 * block and word offset to an absolute register, then to the framework's request text, and last to
 * the family's form with address "00".
 */
#include "families/x/KelVroXRegisters.h"

#include "framework/RegisterWords.h"

namespace {

// Shared by all rows but the last two: Relays and DigitalInputs are single bits, read with the
// coil and discrete input functions, so their counts of 2 and 4 are bits and not words.
constexpr TReadFunction F03 = kReadHoldingRegisters;

using B = TKelVroXBlock;
using TMap = TKelVroXMap;

// The first word of waveform capture Capture (0 to 4).
constexpr uint16_t WaveCaptureStart(int Capture) { return uint16_t(kXWaveLogStart + Capture * kXWaveCaptureWords); }

} // namespace

// Reads on the Kelvro-HU, -HV, -HW and -HZ.
const TKelVroXMap &KelVroXMap() {
  // Blocks may overlap, so one register can be reached through several rows: 0x1014 is word 11 of
  // Outputs (0x1009) and word 1 of DemandSettings (0x1013), and TrendPointer is word 3 of
  // SystemStatusLogs. Some reads also run past their own data: TouSchedule2 takes 76 words from
  // 0x10D1 and ends on 0x111C, the first word of TouSchedule3. A word offset therefore has meaning
  // only together with its block, and changing a start shifts the offsets that callers count from
  // it. The log rows take sizes from the header's constants; five captures of 970 words from
  // 0x1680 end just before TrendHeader at 0x2972, whose six words reach up to the ring at 0x2978.
  static const TMap map{
      TMap::Same(B::Identity, F03, 0x0400, 10),
      TMap::Same(B::DeviceInfoExtra, F03, 0x052D, 3),
      TMap::Same(B::General, F03, 0x1000, 19),
      TMap::Same(B::Outputs, F03, 0x1009, 22),
      TMap::Same(B::DemandSettings, F03, 0x1013, 7),
      TMap::Same(B::OtherSettings, F03, 0x1015, 1),
      TMap::Same(B::BacklightAndMore, F03, 0x101A, 3),
      TMap::Same(B::AlarmSettings, F03, 0x101D, 8),
      TMap::Same(B::AlarmEnable, F03, 0x1025, 1),
      TMap::Same(B::TrendInterval, F03, 0x1027, 2),
      TMap::Same(B::EnergySettings, F03, 0x1028, 20),
      TMap::Same(B::AlarmOutput, F03, 0x103D, 1),
      TMap::Same(B::EnergySettings2, F03, 0x103E, 2),
      TMap::Same(B::DemandSync, F03, 0x1040, 2),
      TMap::Same(B::SystemStatus, F03, 0x1046, 1),
      TMap::Same(B::SystemStatusLogs, F03, 0x1078, 7),
      TMap::Same(B::Clock, F03, 0x1080, 6),
      TMap::Same(B::TouSchedule1, F03, 0x1086, 75),
      TMap::Same(B::TouSchedule2, F03, 0x10D1, 76),
      TMap::Same(B::TouSchedule3, F03, 0x111C, 75),
      TMap::Same(B::TouSchedule4, F03, 0x1167, 76),
      TMap::Same(B::EnergyRealTime, F03, 0x11B2, 18),
      TMap::Same(B::FrozenTime, F03, 0x11C4, 6),
      TMap::Same(B::FrozenCumulativeTouA, F03, 0x11CA, 32),
      TMap::Same(B::FrozenCumulativeTouB, F03, 0x11EA, 32),
      TMap::Same(B::FrozenCumulativeTouC, F03, 0x120A, 32),
      TMap::Same(B::FrozenCumulativeTou, F03, 0x122A, 50),
      TMap::Same(B::FrozenCurrentMonthTouA, F03, 0x125C, 32),
      TMap::Same(B::FrozenCurrentMonthTouB, F03, 0x127C, 32),
      TMap::Same(B::FrozenCurrentMonthTouC, F03, 0x129C, 32),
      TMap::Same(B::FrozenCurrentMonthTou, F03, 0x12BC, 50),
      TMap::Same(B::FrozenRealTime, F03, 0x12EE, 18),
      TMap::Same(B::PriorMonthTime, F03, 0x1300, 6),
      TMap::Same(B::PriorMonthTouA, F03, 0x1306, 32),
      TMap::Same(B::PriorMonthTouB, F03, 0x1326, 32),
      TMap::Same(B::PriorMonthTouC, F03, 0x1346, 32),
      TMap::Same(B::PriorMonthTou, F03, 0x1366, 50),
      TMap::Same(B::CurrentMonthTouA, F03, 0x1398, 32),
      TMap::Same(B::CurrentMonthTouB, F03, 0x13B8, 32),
      TMap::Same(B::CurrentMonthTouC, F03, 0x13D8, 32),
      TMap::Same(B::CurrentMonthTou, F03, 0x13F8, 50),
      TMap::Same(B::CumulativeTouA, F03, 0x142A, 32),
      TMap::Same(B::CumulativeTouB, F03, 0x144A, 32),
      TMap::Same(B::CumulativeTouC, F03, 0x146A, 32),
      TMap::Same(B::CumulativeTou, F03, 0x148A, 50),
      TMap::Same(B::AlarmChannels, F03, 0x14F0, 80),
      TMap::Same(B::AlarmLog1, F03, 0x1540, kXAlarmBlockWords[0]),
      TMap::Same(B::AlarmLog2, F03, 0x1590, kXAlarmBlockWords[1]),
      TMap::Same(B::SoeLog1, F03, 0x15E0, kXSoeBlockWords[0]),
      TMap::Same(B::SoeLog2, F03, 0x1630, kXSoeBlockWords[1]),
      TMap::Same(B::WaveformLog1, F03, WaveCaptureStart(0), kXWaveHeaderWords),
      TMap::Same(B::WaveformLog2, F03, WaveCaptureStart(1), 11),
      TMap::Same(B::WaveformLog3, F03, WaveCaptureStart(2), 10),
      TMap::Same(B::WaveformLog4, F03, WaveCaptureStart(3), 11),
      TMap::Same(B::WaveformLog5, F03, WaveCaptureStart(4), 12),
      // 80 samples from any start inside the five captures; the headers' counts differ.
      TMap::Same(B::WaveformSamples, F03, 0x1681, kXWaveReadWords).Ranged(0x2970),
      TMap::Same(B::TrendPointer, F03, 0x107B, 1),
      TMap::Same(B::TrendHeader, F03, 0x2972, 6),
      // 17 records a read from any record's start, the last read of a part fewer.
      TMap::Same(B::TrendRecords, F03, kXTrendRingStart, kXTrendRecordsPerRead * kXTrendRecordWords)
          .Ranged(0x32A1, kXTrendRecordWords)
          .Counts({7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105, 112}),
      TMap::Same(B::EligibilitySettings, F03, 0x32A8, 22),
      TMap::Same(B::EligibilityDaily1, F03, 0x32CE, 10),
      TMap::Same(B::EligibilityMonthly1, F03, 0x32D8, 10),
      TMap::Same(B::EligibilityYearly1, F03, 0x32E2, 10),
      TMap::Same(B::EligibilityCumulative1, F03, 0x32EC, 10),
      TMap::Same(B::EligibilityDaily2, F03, 0x32F6, 8),
      TMap::Same(B::EligibilityMonthly2, F03, 0x32FE, 8),
      TMap::Same(B::EligibilityYearly2, F03, 0x3306, 8),
      TMap::Same(B::EligibilityCumulative2, F03, 0x330E, 8),
      TMap::Same(B::EligibilityFrozen1, F03, 0x3316, 10),
      TMap::Same(B::EligibilityFrozen3, F03, 0x3320, 10),
      TMap::Same(B::EligibilityFrozen5, F03, 0x332A, 10),
      TMap::Same(B::EligibilityFrozen7, F03, 0x3334, 10),
      TMap::Same(B::EligibilityFrozen2, F03, 0x333E, 8),
      TMap::Same(B::EligibilityFrozen4, F03, 0x3346, 8),
      TMap::Same(B::EligibilityFrozen6, F03, 0x334E, 8),
      TMap::Same(B::EligibilityFrozen8, F03, 0x3356, 8),
      TMap::Same(B::EligibilityDaily4, F03, 0x335E, 10),
      TMap::Same(B::EligibilityMonthly4, F03, 0x3368, 10),
      TMap::Same(B::EligibilityYearly4, F03, 0x3372, 10),
      TMap::Same(B::EligibilityDaily5, F03, 0x337C, 8),
      TMap::Same(B::EligibilityMonthly5, F03, 0x3384, 8),
      TMap::Same(B::EligibilityYearly5, F03, 0x338C, 8),
      TMap::Same(B::EligibilityDaily3, F03, 0x3394, 6),
      TMap::Same(B::EligibilityMonthly3, F03, 0x339A, 6),
      TMap::Same(B::EligibilityYearly3, F03, 0x33A0, 6),
      TMap::Same(B::EligibilityFrozenTime, F03, 0x33AC, 6),
      TMap::Same(B::RealTime, F03, 0x4000, 66),
      TMap::Same(B::Sequence, F03, 0x403C, 4),
      TMap::Same(B::Thd, F03, 0x4042, 8),
      TMap::Same(B::VoltageSpectrum, F03, 0x404A, 102),
      TMap::Same(B::CurrentSpectrum, F03, 0x40B0, 99),
      TMap::Same(B::DemandHead, F03, 0x411E, 6),
      TMap::Same(B::Demand, F03, 0x4124, 108),
      TMap::Same(B::PeakDemand, F03, 0x4190, 86),
      TMap::Same(B::MaxMinCurrent1, F03, 0x41E6, 91),
      TMap::Same(B::MaxMinCurrent2, F03, 0x4241, 84),
      TMap::Same(B::MaxMinCurrent3, F03, 0x4295, 91),
      TMap::Same(B::MaxMinCurrent4, F03, 0x42F0, 84),
      TMap::Same(B::MaxMinPriorTime, F03, 0x4344, 6),
      TMap::Same(B::MaxMinPrior1, F03, 0x434A, 91),
      TMap::Same(B::MaxMinPrior2, F03, 0x43A5, 84),
      TMap::Same(B::MaxMinPrior3, F03, 0x43F9, 91),
      TMap::Same(B::MaxMinPrior4, F03, 0x4454, 84),
      TMap::Same(B::Unbalance, F03, 0x44A8, kXSequenceWords),
      TMap::Same(B::PhaseAngles, F03, 0x44B4, kXPhaseAngleWords),
      TMap::Same(B::Relays, kReadCoils, kXRelayCoils, 2),
      TMap::Same(B::DigitalInputs, kReadDiscreteInputs, 0x0000, 4),
  };
  // The table is a function-local static, so it is filled once, on the first call, and the
  // reference stays valid for later callers; nothing can change it, as it is const.
  return map;
}

// The address is word 1 of the general block.
TAddressRegister KelVroXAddressRegister() { return {KelVroXMap().Read(B::General, 0)->Start, 1}; }

// Replaces the first two characters and keeps the rest from the comma on, so "01,10,10,30" becomes
// "00,10,10,30". It relies on the address being exactly two characters wide and does not look at
// what they were; a text of two characters or fewer comes back as just "00".
QString KelVroXRequestText(const QString &Text) { return QStringLiteral("00") + Text.mid(2); }

// Word counts from 0 at the block's first register, and Words go to consecutive registers from
// there. For EnergySettings, which starts at 0x1028, Word 8 with the words 0 and 1 gives start
// 0x1030, hence "10,30" for the register, "00,02" for two words and "04" for their four bytes in
// the request.
QString KelVroXCommandWriteText(TKelVroXBlock Block, int Word, const QVector<uint16_t> &Words) {
  // Reads are indexed from 0 while the model numbers start at 1, so this is index 3. The choice of
  // model makes no difference as long as the rows are declared with Same; a block whose start
  // differed between models would need the window's own model here.
  const std::optional<TRegisterRead> read = KelVroXMap().Read(Block, kmKelvroHZ - 1);
  // A block with no read for that model gives an empty text instead of a request. The sum is cast
  // back to 16 bits because adding the offset promotes the start to int.
  return read ? KelVroXRequestText(WriteRegistersText(uint16_t(read->Start + Word), Words)) : QString();
}
