// The VQ family's metering blocks into the logging arrays, whichever request
// brought them, while a logging cycle is pending and the block's item is
// chosen: the logged-value runs of the table below (framework/LogRuns.h),
// each value the page's text parsed back so a log keeps the display's
// scaling and precision, the spectra taken directly, the pulse and analog
// inputs scaled by their channels (empty where the column names none), the phase angles beside their reference
// phases. A float that is no finite number is logged as NaN (an empty
// field) and the rest of its block is still taken: a meter reports NaN for
// a power factor at no load, which must not cost the whole record. What no
// run says stays here: Demand is complete only with both of its blocks.
#include "families/vq/KelvroVQLogFormat.h"
#include "families/vq/frmKelvroVQForm.h"

#include "framework/LogRuns.h"

namespace {

using namespace KelvroVQ;
using B = TKelvroVQBlock;
using QK = TQuantityKind;
using LC = TKelvroVQReadingContext;

// Fk of the real-time block (words 2k, 2k + 1) as its page shows it.
template <QK Kind> constexpr TLogText<LC> ShownFloat = LogTextOfKind<FormatReading, Kind, LC>;
// Dk (words 2k, 2k + 1) by the meter's energy reading type.
template <QK Kind> constexpr TLogText<LC> MeterEnergyText = LogTextOfKind<FormatMeterEnergy, Kind, LC>;
// A word as the quantity table shows Kind.
template <QK Kind> constexpr TLogText<LC> ShownWord = LogTextOfKind<FormatQuantity, Kind, LC>;

constexpr TLogText<LC> kPercent = ShownWord<QK::HarmonicPercent>, kActiveEnergy = MeterEnergyText<QK::ActiveEnergy>,
                       kReactiveEnergy = MeterEnergyText<QK::ReactiveEnergy>,
                       kApparentEnergy = MeterEnergyText<QK::ApparentEnergy>, kAngle = ShownWord<QK::Angle>,
                       kReferenceAngle = LogTextOf<FormatReferenceAngle, LC>, kCounter = LogTextOf<FormatCounter, LC>;

// The logged values by block, in the order they are stored.
const TLogRun<B, LC> kVQLogRuns[] = {
    // Real-time block 0x4000: F1-8, F9-12, F14-17, F18-21, F22-25, F26-29, F0, F13, F30, F31.
    {B::RealTime, liRealTime, lcRealTime, 0, 8, 2, 2, ShownFloat<QK::Voltage>},
    {B::RealTime, liRealTime, lcRealTime, 8, 4, 18, 2, ShownFloat<QK::Current>},
    {B::RealTime, liRealTime, lcRealTime, 12, 4, 28, 2, ShownFloat<QK::ActivePower>},
    {B::RealTime, liRealTime, lcRealTime, 16, 4, 36, 2, ShownFloat<QK::ReactivePower>},
    {B::RealTime, liRealTime, lcRealTime, 20, 4, 44, 2, ShownFloat<QK::ApparentPower>},
    {B::RealTime, liRealTime, lcRealTime, 24, 4, 52, 2, ShownFloat<QK::PowerFactor>},
    {B::RealTime, liRealTime, lcRealTime, 28, 1, 0, 2, ShownFloat<QK::Frequency>},
    {B::RealTime, liRealTime, lcRealTime, 29, 1, 26, 2, ShownFloat<QK::Current>},
    {B::RealTime, liRealTime, lcRealTime, 30, 2, 60, 2, ShownFloat<QK::Unbalance>, true},
    // The demand powers F33-35 of the real-time block, then the demand
    // currents of 0x4600, which the meter keeps as secondary values whatever 0x101D says.
    {B::RealTime, liDemand, lcDemand, 0, 1, 66, 2, ShownFloat<QK::ActivePower>},
    {B::RealTime, liDemand, lcDemand, 1, 1, 68, 2, ShownFloat<QK::ReactivePower>},
    {B::RealTime, liDemand, lcDemand, 2, 1, 70, 2, ShownFloat<QK::ApparentPower>},
    {B::DemandCurrents, liDemand, lcDemand, 3, 3, 0, 2, LogTextOfKind<FormatScaledReading, QK::Current, LC>},
    // Energy block 0x4048: D0, D1, D2, D3, D8, D4, D5, D6, D7.
    {B::Energy, liEnergy, lcEnergy, 0, 2, 0, 2, kActiveEnergy},
    {B::Energy, liEnergy, lcEnergy, 2, 2, 4, 2, kReactiveEnergy},
    {B::Energy, liEnergy, lcEnergy, 4, 1, 16, 2, kApparentEnergy},
    {B::Energy, liEnergy, lcEnergy, 5, 2, 8, 2, kActiveEnergy},
    {B::Energy, liEnergy, lcEnergy, 7, 2, 12, 2, kReactiveEnergy, true},
    // Tariff energies 0x7200: five tariffs of five energies from D(5t) on.
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 0, 2, 0, 2, kActiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 2, 2, 4, 2, kReactiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 4, 1, 8, 2, kApparentEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 5, 2, 10, 2, kActiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 7, 2, 14, 2, kReactiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 9, 1, 18, 2, kApparentEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 10, 2, 20, 2, kActiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 12, 2, 24, 2, kReactiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 14, 1, 28, 2, kApparentEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 15, 2, 30, 2, kActiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 17, 2, 34, 2, kReactiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 19, 1, 38, 2, kApparentEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 20, 2, 40, 2, kActiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 22, 2, 44, 2, kReactiveEnergy},
    {B::TouEnergy, liEnergyTou, lcEnergyTou, 24, 1, 48, 2, kApparentEnergy, true},
    // The pulse counters of 0x4349, two words each.
    {B::PulseCounters, liCounter, lcCounter, 0, kKelvroVQPulseInputs, 0, 2, kCounter, true},
    // The same counters times their channels' ratios; a column headed
    // "Unused" (a state input, a module not fitted, an input no one named)
    // stays empty.
    {B::PulseCounters, liPulseInput, lcPulseInput, 0, kKelvroVQPulseInputs, 0, 2, kCounter, true,
     TLogChannels::PulseRatio},
    // The analog inputs of the module readings from word 4: ratio x register
    // - offset; empty under a column headed "Unused".
    {B::ModuleReadings, liAnalogInput, lcAnalogInput, 0, kKelvroVQAnalogInputs, 4, 1, nullptr, true,
     TLogChannels::AnalogRatioOffset},
    // The phase angles 0x42A0 (signed tenths of a degree) beside the
    // reference phases of the line-to-neutral and the line-to-line diagram.
    {B::PhaseAngles, liPhaseAngle, lcPhaseAngle, 0, 1, 0, 0, kReferenceAngle},
    {B::PhaseAngles, liPhaseAngle, lcPhaseAngle, 1, 5, 0, 1, kAngle},
    {B::PhaseAngles, liPhaseAngle, lcPhaseAngle, 6, 1, 0, 0, kReferenceAngle},
    {B::PhaseAngles, liPhaseAngle, lcPhaseAngle, 7, 4, 5, 1, kAngle, true},
    // THD block 0x405A.
    {B::Thd, liTHD, lcTHD, 0, 8, 0, 1, kPercent, true},
    // Voltage harmonics 0x4062, 34 words a phase: the 2nd to the 31st
    // harmonic, odd THD, even THD, crest factor, THFF.
    {B::VoltageHarmonics, liSpectrum, lcVHS, 0, 30, 0, 1, nullptr},
    {B::VoltageHarmonics, liSpectrum, lcVHS, 30, 30, 34, 1, nullptr},
    {B::VoltageHarmonics, liSpectrum, lcVHS, 60, 30, 68, 1, nullptr, true},
    {B::VoltageHarmonics, liTHD, lcTHD, 8, 2, 30, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 10, 1, 33, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 11, 1, 32, 1, ShownWord<QK::CrestFactor>},
    {B::VoltageHarmonics, liTHD, lcTHD, 12, 2, 64, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 14, 1, 67, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 15, 1, 66, 1, ShownWord<QK::CrestFactor>},
    {B::VoltageHarmonics, liTHD, lcTHD, 16, 2, 98, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 18, 1, 101, 1, kPercent},
    {B::VoltageHarmonics, liTHD, lcTHD, 19, 1, 100, 1, ShownWord<QK::CrestFactor>},
    // Current harmonics 0x40C8, 33 words a phase: the 2nd to the 31st
    // harmonic, odd THD, even THD, K factor.
    {B::CurrentHarmonics, liSpectrum, lcIHS, 0, 30, 0, 1, nullptr},
    {B::CurrentHarmonics, liSpectrum, lcIHS, 30, 30, 33, 1, nullptr},
    {B::CurrentHarmonics, liSpectrum, lcIHS, 60, 30, 66, 1, nullptr, true},
    {B::CurrentHarmonics, liTHD, lcTHD, 20, 2, 30, 1, kPercent},
    {B::CurrentHarmonics, liTHD, lcTHD, 22, 1, 32, 1, ShownWord<QK::KFactor>},
    {B::CurrentHarmonics, liTHD, lcTHD, 23, 2, 63, 1, kPercent},
    {B::CurrentHarmonics, liTHD, lcTHD, 25, 1, 65, 1, ShownWord<QK::KFactor>},
    {B::CurrentHarmonics, liTHD, lcTHD, 26, 2, 96, 1, kPercent},
    {B::CurrentHarmonics, liTHD, lcTHD, 28, 1, 98, 1, ShownWord<QK::KFactor>},
    // The 32nd to the 63rd harmonic blocks, read with VHS+IHS: the
    // VHS32+IHS32 item plays no part in this family.
    {B::VoltageHarmonics2, liSpectrum, lcVHS32, 0, 96, 0, 1, nullptr, true},
    {B::CurrentHarmonics2, liSpectrum, lcIHS32, 0, 96, 0, 1, nullptr, true},
};

// Demand is complete once the real-time block and the demand currents came.
const TLogPair<B> kVQDemandPair{B::RealTime, B::DemandCurrents, liDemand, lcDemand};

} // namespace

void TFormKelvroVQForm::CaptureLogValues(TKelvroVQBlock Which, const QVector<uint16_t> &Values) {
  if (!LoggingCyclePending) return;
  CaptureLogRuns(kVQLogRuns, Which, Values, LC{Context(), ReadingsArePrimary}, *this);
  // Below "1.40" the meter has no demand currents: the real-time block completes Demand.
  const bool noDemandCurrents = !KelvroVQFirmwareAtLeast(FirmwareVersion, kKelvroVQFirmware140);
  NoteLogPair(kVQDemandPair, Which, noDemandCurrents, DemandBlocks, *this);
}
