// The -X window's decoding of a function-03 block the driver matched at its
// exact start and count (TDriverWindow::DecodeRegisters, which then hands
// the block to the UI frame): it fills the settings record from the rows of
// its settings table, checks the identity or, while a logging cycle is
// open, captures the chosen groups' values from the rows of the logging table.
#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/IdentityReport.h"
#include "framework/LogRuns.h"
#include "framework/PasswordGate.h"
#include "framework/RegisterWords.h"
#include "framework/SettingsBlocks.h"
#include "framework/cstFramework.h"
#include "framework/frmDeviceUI.h"
#include "platform/SysUtils.h"


namespace {

using B = TKelVroXBlock;
using R = TKelVroXSettingsRecord;
using namespace KelVroX;

// The settings blocks: each fills the record from its table's rows, after
// Derive (the values a table row does not say) when given, and before Then. Seasons 2 and 4
// are read with one word beyond the season, which is left.
const TSettingsBlock<R, B> kSettingsBlocks[] = {
    {B::General, TableRows<KelVroXGeneralSettings>, DeriveGeneralValues},
    {B::Outputs, TableRows<KelVroXOutputSettings>},
    {B::DemandSettings, TableRows<KelVroXDemandSettings>, nullptr, HoldDemandMethod},
    {B::OtherSettings, TableRows<KelVroXStatisticSettings>},
    {B::BacklightAndMore, TableRows<KelVroXDirectionSettings>},
    {B::AlarmSettings, TableRows<KelVroXAlarmControlSettings>},
    {B::AlarmEnable, TableRows<KelVroXDITriggerSettings>},
    {B::TrendInterval, TableRows<KelVroXTrendSettings>,
     [](const QVector<uint16_t> &Values, R &Record) { Record.TrendIntervalMinutes = Values.at(0); }},
    {B::EnergySettings, TableRows<KelVroXEnergySettings>},
    {B::AlarmOutput, TableRows<KelVroXBacklightSettings>},
    {B::EnergySettings2, TableRows<KelVroXEnergyModeSettings>},
    {B::DemandSync, TableRows<KelVroXDemandSyncSettings>},
    {B::TouSchedule1, TableRows<KelVroXSeason1Settings>},
    {B::TouSchedule2, TableRows<KelVroXSeason2Settings>},
    {B::TouSchedule3, TableRows<KelVroXSeason3Settings>},
    {B::TouSchedule4, TableRows<KelVroXSeason4Settings>},
    {B::AlarmChannels, TableRows<KelVroXAlarmRuleSettings>, HoldAlarmSetpoints},
    {B::EligibilitySettings, TableRows<KelVroXEligibilitySettings>, HoldEligibilityLimits},
};

// The logging buffers' sizes: Real-Time 32, Demand 26, THD 29, VHS 90, IHS 90, Energy 9.
constexpr TLogValueRange kLogBuffers[] = {{lcRealTime, 0, 32}, {lcDemand, 0, 26}, {lcTHD, 0, 29},
                                          {lcVHS, 0, 90},      {lcIHS, 0, 90},    {lcEnergy, 0, 9}};

// Values whose reads set no flag: block 0x4190 (Demand 12-25) and the
// phases' THD values of blocks 0x404A and 0x40B0 (THD 8-28).
constexpr TLogValueRange kUnflaggedValues[] = {{lcDemand, 12, 14}, {lcTHD, 8, 21}};

using K = TQuantityKind;
constexpr TLogText<TMeterRatios> kActive = WordRunText<K::ActivePower>, kReactive = WordRunText<K::ReactivePower>,
                                 kApparent = WordRunText<K::ApparentPower>, kPercent = WordRunText<K::HarmonicPercent>,
                                 kCrest = WordRunText<K::CrestFactor>, kKFactor = WordRunText<K::KFactor>;

// The logged values by block, in the order they are stored.
const TLogRun<B, TMeterRatios> kLogRuns[] = {
    // Real-time block 0x4000: floats 1-8, 9-12, 14-17, 18-21, 22-25, 26-29, 0, 13, 30, 31.
    {B::RealTime, liRealTime, lcRealTime, 0, 8, 2, 2, FloatRunText<K::Voltage>},
    {B::RealTime, liRealTime, lcRealTime, 8, 4, 18, 2, FloatRunText<K::Current>},
    {B::RealTime, liRealTime, lcRealTime, 12, 4, 28, 2, FloatRunText<K::ActivePower>},
    {B::RealTime, liRealTime, lcRealTime, 16, 4, 36, 2, FloatRunText<K::ReactivePower>},
    {B::RealTime, liRealTime, lcRealTime, 20, 4, 44, 2, FloatRunText<K::ApparentPower>},
    {B::RealTime, liRealTime, lcRealTime, 24, 4, 52, 2, FloatRunText<K::PowerFactor>},
    {B::RealTime, liRealTime, lcRealTime, 28, 1, 0, 2, FloatRunText<K::Frequency>},
    {B::RealTime, liRealTime, lcRealTime, 29, 1, 26, 2, FloatRunText<K::Current>},
    {B::RealTime, liRealTime, lcRealTime, 30, 2, 60, 2, FloatRunText<K::Unbalance>, true},
    // Demand block 0x4124: word 1 of records 0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11 (9 words each).
    {B::Demand, liDemand, lcDemand, 0, 1, 1, 27, kActive, true},
    {B::Demand, liDemand, lcDemand, 1, 1, 28, 27, kActive},
    {B::Demand, liDemand, lcDemand, 2, 2, 55, 27, kReactive},
    {B::Demand, liDemand, lcDemand, 4, 2, 10, 27, kActive},
    {B::Demand, liDemand, lcDemand, 6, 2, 64, 27, kReactive},
    {B::Demand, liDemand, lcDemand, 8, 2, 19, 27, kActive},
    {B::Demand, liDemand, lcDemand, 10, 2, 73, 27, kReactive},
    // Peak demand block 0x4190.
    {B::PeakDemand, liDemand, lcDemand, 12, 2, 1, 9, kActive},
    {B::PeakDemand, liDemand, lcDemand, 14, 2, 19, 9, kReactive},
    {B::PeakDemand, liDemand, lcDemand, 16, 1, 37, 9, kApparent},
    {B::PeakDemand, liDemand, lcDemand, 17, 2, 81, 1, kActive},
    {B::PeakDemand, liDemand, lcDemand, 19, 2, 83, 1, kReactive},
    {B::PeakDemand, liDemand, lcDemand, 21, 1, 85, 1, kApparent},
    {B::PeakDemand, liDemand, lcDemand, 22, 4, 46, 9, WordRunText<K::Current>},
    // THD block 0x4042.
    {B::Thd, liTHD, lcTHD, 0, 8, 0, 1, kPercent, true},
    // Voltage spectra 0x404A, 34 words a phase: harmonics 2 to 31, then THD, TOHD, crest factor, TEHD.
    {B::VoltageSpectrum, liSpectrum, lcVHS, 0, 30, 0, 1, nullptr, true},
    {B::VoltageSpectrum, liTHD, lcTHD, 8, 2, 30, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 10, 1, 33, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 11, 1, 32, 1, kCrest},
    {B::VoltageSpectrum, liSpectrum, lcVHS, 30, 30, 34, 1, nullptr},
    {B::VoltageSpectrum, liTHD, lcTHD, 12, 2, 64, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 14, 1, 67, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 15, 1, 66, 1, kCrest},
    {B::VoltageSpectrum, liSpectrum, lcVHS, 60, 30, 68, 1, nullptr},
    {B::VoltageSpectrum, liTHD, lcTHD, 16, 2, 98, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 18, 1, 101, 1, kPercent},
    {B::VoltageSpectrum, liTHD, lcTHD, 19, 1, 100, 1, kCrest},
    // Current spectra 0x40B0, 33 words a phase: harmonics 2 to 31, then THD, TOHD, K factor.
    {B::CurrentSpectrum, liSpectrum, lcIHS, 0, 30, 0, 1, nullptr, true},
    {B::CurrentSpectrum, liTHD, lcTHD, 20, 2, 30, 1, kPercent},
    {B::CurrentSpectrum, liTHD, lcTHD, 22, 1, 32, 1, kKFactor},
    {B::CurrentSpectrum, liSpectrum, lcIHS, 30, 30, 33, 1, nullptr},
    {B::CurrentSpectrum, liTHD, lcTHD, 23, 2, 63, 1, kPercent},
    {B::CurrentSpectrum, liTHD, lcTHD, 25, 1, 65, 1, kKFactor},
    {B::CurrentSpectrum, liSpectrum, lcIHS, 60, 30, 66, 1, nullptr},
    {B::CurrentSpectrum, liTHD, lcTHD, 26, 2, 96, 1, kPercent},
    {B::CurrentSpectrum, liTHD, lcTHD, 28, 1, 98, 1, kKFactor},
    // Energy block 0x11B2: values 0, 1, 2, 3, 8, 4, 5, 6, 7 (two words each).
    {B::EnergyRealTime, liEnergy, lcEnergy, 0, 2, 0, 2, PairRunText<K::ActiveEnergy>},
    {B::EnergyRealTime, liEnergy, lcEnergy, 2, 2, 4, 2, PairRunText<K::ReactiveEnergy>},
    {B::EnergyRealTime, liEnergy, lcEnergy, 4, 1, 16, 2, PairRunText<K::ApparentEnergy>},
    {B::EnergyRealTime, liEnergy, lcEnergy, 5, 2, 8, 2, PairRunText<K::ActiveEnergy>},
    {B::EnergyRealTime, liEnergy, lcEnergy, 7, 2, 12, 2, PairRunText<K::ReactiveEnergy>, true},
};

// The model code of each variant (ModelVariant - 1); "BD" fits every one.
const QStringList kXModelCodes{"BA", "BB", "BC", "BD"};

} // namespace

void TFormKelVroXForm::DecodeBlock(TKelVroXBlock Which, const QVector<uint16_t> &Values) {
  if (Which == B::Identity) CheckIdentity(Values);
  DecodeSettingsBlock(kSettingsBlocks, Which, Values, Settings);
  // The gate compares with the password as read; a network connection never shows it.
  if (Which == B::General) KeepDevicePassword(Port, Settings.Password, Settings.DevicePassword);
  // While a logging cycle is open, the chosen groups' values of the block.
  if (LoggingCyclePending) CaptureLogRuns(kLogRuns, Which, Values, Settings.Ratios(), *this);
}

void TFormKelVroXForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = RegisterCharacters(Values, 0, 20);
  Settings.RatedCurrent = RatedCurrentOf(identity);
  // The shared report keeps the printable characters and shows the message
  // once per mismatch episode, after the reply has been handled.
  const QString code = identity.left(2);
  const bool fits = code == QLatin1String("BD") || code == kXModelCodes.value(ModelVariant - 1);
  ApplyIdentityVerdict(*this, ModelMismatch, fits, identity.left(4), true);
}

// ---- Logging captures --------------------------------------------------------------

void TFormKelVroXForm::SizeLogValues() { EmptyLogValues(kLogBuffers, *this); }

// A lost read of these blocks would otherwise leave the previous cycle's
// values in the record under the new time; empty values are written as empty
// fields and count as missing in the summary.
void TFormKelVroXForm::LoggingCycleStarted() { EmptyLogValues(kUnflaggedValues, *this); }
