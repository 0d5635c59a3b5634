// The -X window's reply entry: a function-03 block at its exact start and
// count (matched once, by the driver) fills the settings record from the
// rows of its settings table, checks the identity or, while a logging cycle
// is open, captures the chosen groups' values from the rows of the logging
// table; every block then goes to the UI frame, also one not decoded and
// one whose decoding stopped.
#include "comm/frmPModbus.h"
#include "families/x/KelVroXFrameView.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/IdentityReport.h"
#include "framework/RegisterWords.h"
#include "framework/cstFramework.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QMetaObject>

#include <array>
#include <limits>

namespace {

using B = TKelVroXBlock;
using R = TKelVroXSettingsRecord;
using namespace KelVroX;

inline const QString SCaptionConversionError = QStringLiteral("Conversion Error");

// The settings blocks: each fills the record from its table's rows, after
// Derive (the values a table row does not say) when given. Seasons 2 and 4
// are read with one word beyond the season, which is left.
struct TSettingsBlock {
  B Block;
  const TKelVroXSettingsTable &(*Table)();
  void (*Derive)(const QVector<uint16_t> &Values, R &Record) = nullptr;
};
const TSettingsBlock kSettingsBlocks[] = {
    {B::General, KelVroXGeneralSettings, DeriveGeneralValues},
    {B::Outputs, KelVroXOutputSettings},
    {B::DemandSettings, KelVroXDemandSettings},
    {B::OtherSettings, KelVroXStatisticSettings},
    {B::BacklightAndMore, KelVroXDirectionSettings},
    {B::AlarmSettings, KelVroXAlarmControlSettings},
    {B::AlarmEnable, KelVroXDITriggerSettings},
    {B::TrendInterval, KelVroXTrendSettings,
     [](const QVector<uint16_t> &Values, R &Record) { Record.TrendIntervalMinutes = Values.at(0); }},
    {B::EnergySettings, KelVroXEnergySettings},
    {B::AlarmOutput, KelVroXBacklightSettings},
    {B::EnergySettings2, KelVroXEnergyModeSettings},
    {B::DemandSync, KelVroXDemandSyncSettings},
    {B::TouSchedule1, KelVroXSeason1Settings},
    {B::TouSchedule2, KelVroXSeason2Settings},
    {B::TouSchedule3, KelVroXSeason3Settings},
    {B::TouSchedule4, KelVroXSeason4Settings},
    {B::AlarmChannels, KelVroXAlarmRuleSettings, HoldAlarmSetpoints},
    {B::EligibilitySettings, KelVroXEligibilitySettings},
};

// The family's 276 logged values in six groups, each written to its
// category's file: Real-Time 0-31, Demand 32-57, THD 58-86, VHS 87-176,
// IHS 177-266, Energy 267-275.
struct TLogGroup {
  int First;
  int Count;
  TLogCategory Category;
};
constexpr std::array<TLogGroup, 6> kLogGroups{{{0, 32, lcRealTime},
                                               {32, 26, lcDemand},
                                               {58, 29, lcTHD},
                                               {87, 90, lcVHS},
                                               {177, 90, lcIHS},
                                               {267, 9, lcEnergy}}};

// Values whose reads set no flag: block 0x4190 (Demand 44-57) and the
// phases' THD values of blocks 0x404A and 0x40B0 (THD 66-86).
struct TLogRange {
  int First;
  int Count;
};
constexpr std::array<TLogRange, 2> kUnflaggedValues{{{44, 14}, {66, 21}}};

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A logged value's text from word Word of a block (the displayed text, parsed back when stored).
using TLogFormat = QString (*)(const QVector<uint16_t> &Values, int Word, const TMeterRatios &Ratios);
template <QString (*F)(uint16_t, const TMeterRatios &)>
QString OfWord(const QVector<uint16_t> &Values, int Word, const TMeterRatios &Ratios) {
  return F(Values.at(Word), Ratios);
}
template <QString (*F)(uint16_t)> QString OfPlainWord(const QVector<uint16_t> &Values, int Word, const TMeterRatios &) {
  return F(Values.at(Word));
}
template <QString (*F)(const QVector<uint16_t> &, int)>
QString OfWords(const QVector<uint16_t> &Values, int Word, const TMeterRatios &) {
  return F(Values, Word);
}
constexpr TLogFormat kActive = OfWord<FormatActivePower>, kReactive = OfWord<FormatReactivePower>,
                     kApparent = OfWord<FormatApparentPower>, kPercent = OfPlainWord<FormatHarmonicPercent>;

// Count logged values from index First, taken from word Word of Block and
// every Step words after it, while Item is chosen in a logging cycle; by
// Format, or as the register value / 100 without a text step (the harmonic
// spectra). Marks: the values' group counts as received after the run.
struct TLogRun {
  B Block;
  int Item;
  int First;
  int Count;
  int Word;
  int Step;
  TLogFormat Format;
  bool Marks = false;
};
// In the order the values are stored.
const TLogRun kLogRuns[] = {
    // Real-time block 0x4000: floats 1-8, 9-12, 14-17, 18-21, 22-25, 26-29, 0, 13, 30, 31.
    {B::RealTime, liRealTime, 0, 8, 2, 2, FormatFloatVoltageScaled},
    {B::RealTime, liRealTime, 8, 4, 18, 2, FormatFloatCurrentScaled},
    {B::RealTime, liRealTime, 12, 4, 28, 2, FormatFloatActivePowerScaled},
    {B::RealTime, liRealTime, 16, 4, 36, 2, FormatFloatReactivePowerScaled},
    {B::RealTime, liRealTime, 20, 4, 44, 2, FormatFloatApparentPowerScaled},
    {B::RealTime, liRealTime, 24, 4, 52, 2, OfWords<FormatFloatPowerFactor>},
    {B::RealTime, liRealTime, 28, 1, 0, 2, OfWords<FormatFloatFrequency>},
    {B::RealTime, liRealTime, 29, 1, 26, 2, FormatFloatCurrentScaled},
    {B::RealTime, liRealTime, 30, 2, 60, 2, OfWords<FormatFloatUnbalance>, true},
    // Demand block 0x4124: word 1 of records 0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11 (9 words each).
    {B::Demand, liDemand, 32, 1, 1, 27, kActive, true},
    {B::Demand, liDemand, 33, 1, 28, 27, kActive},
    {B::Demand, liDemand, 34, 2, 55, 27, kReactive},
    {B::Demand, liDemand, 36, 2, 10, 27, kActive},
    {B::Demand, liDemand, 38, 2, 64, 27, kReactive},
    {B::Demand, liDemand, 40, 2, 19, 27, kActive},
    {B::Demand, liDemand, 42, 2, 73, 27, kReactive},
    // Peak demand block 0x4190.
    {B::PeakDemand, liDemand, 44, 2, 1, 9, kActive},
    {B::PeakDemand, liDemand, 46, 2, 19, 9, kReactive},
    {B::PeakDemand, liDemand, 48, 1, 37, 9, kApparent},
    {B::PeakDemand, liDemand, 49, 2, 81, 1, kActive},
    {B::PeakDemand, liDemand, 51, 2, 83, 1, kReactive},
    {B::PeakDemand, liDemand, 53, 1, 85, 1, kApparent},
    {B::PeakDemand, liDemand, 54, 4, 46, 9, OfWord<FormatCurrent>},
    // THD block 0x4042.
    {B::Thd, liTHD, 58, 8, 0, 1, kPercent, true},
    // Voltage spectra 0x404A, 34 words a phase: harmonics 2 to 31, then THD, TOHD, crest factor, TEHD.
    {B::VoltageSpectrum, liSpectrum, 87, 30, 0, 1, nullptr, true},
    {B::VoltageSpectrum, liTHD, 66, 2, 30, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 68, 1, 33, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 69, 1, 32, 1, OfPlainWord<FormatCrestFactor>},
    {B::VoltageSpectrum, liSpectrum, 117, 30, 34, 1, nullptr},
    {B::VoltageSpectrum, liTHD, 70, 2, 64, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 72, 1, 67, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 73, 1, 66, 1, OfPlainWord<FormatCrestFactor>},
    {B::VoltageSpectrum, liSpectrum, 147, 30, 68, 1, nullptr},
    {B::VoltageSpectrum, liTHD, 74, 2, 98, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 76, 1, 101, 1, kPercent},
    {B::VoltageSpectrum, liTHD, 77, 1, 100, 1, OfPlainWord<FormatCrestFactor>},
    // Current spectra 0x40B0, 33 words a phase: harmonics 2 to 31, then THD, TOHD, K factor.
    {B::CurrentSpectrum, liSpectrum, 177, 30, 0, 1, nullptr, true},
    {B::CurrentSpectrum, liTHD, 78, 2, 30, 1, kPercent},
    {B::CurrentSpectrum, liTHD, 80, 1, 32, 1, OfPlainWord<FormatKFactor>},
    {B::CurrentSpectrum, liSpectrum, 207, 30, 33, 1, nullptr},
    {B::CurrentSpectrum, liTHD, 81, 2, 63, 1, kPercent},
    {B::CurrentSpectrum, liTHD, 83, 1, 65, 1, OfPlainWord<FormatKFactor>},
    {B::CurrentSpectrum, liSpectrum, 237, 30, 66, 1, nullptr},
    {B::CurrentSpectrum, liTHD, 84, 2, 96, 1, kPercent},
    {B::CurrentSpectrum, liTHD, 86, 1, 98, 1, OfPlainWord<FormatKFactor>},
    // Energy block 0x11B2: values 0, 1, 2, 3, 8, 4, 5, 6, 7 (two words each).
    {B::EnergyRealTime, liEnergy, 267, 2, 0, 2, OfWords<FormatActiveEnergy>},
    {B::EnergyRealTime, liEnergy, 269, 2, 4, 2, OfWords<FormatReactiveEnergy>},
    {B::EnergyRealTime, liEnergy, 271, 1, 16, 2, OfWords<FormatApparentEnergy>},
    {B::EnergyRealTime, liEnergy, 272, 2, 8, 2, OfWords<FormatActiveEnergy>},
    {B::EnergyRealTime, liEnergy, 274, 2, 12, 2, OfWords<FormatReactiveEnergy>, true},
};

const TLogGroup &GroupOf(int Index) {
  for (const TLogGroup &group : kLogGroups)
    if (Index >= group.First && Index < group.First + group.Count) return group;
  Q_ASSERT(false);
  return kLogGroups.front();
}

// The model codes each variant accepts: "BD" fits every one.
bool ModelFits(int ModelVariant, const QString &Code) {
  static const char *const kOwn[] = {"BA", "BB", "BC", "BD"};
  return Code == QLatin1String("BD") ||
         (ModelVariant >= 1 && ModelVariant <= 4 && Code == QLatin1String(kOwn[ModelVariant - 1]));
}

} // namespace

void TFormKelVroXForm::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto handOff = [&] {
    if (auto *view = dynamic_cast<TKelVroXFrameView *>(UIFrame)) view->ShowRegisters(StartAddr, Values);
  };
  try {
    DecodeBlock(StartAddr, Values);
  } catch (const EConvertError &e) {
    // A time or date the platform cannot encode is reported once the
    // exchange has been handled; any other value that does not convert
    // ends the block silently. What was stored before it stays.
    if (e.Message() == SInvalidTimeDateEncode)
      QMetaObject::invokeMethod(
          this,
          [] { Dialogs().MessageBox(SInvalidTimeDateEncode, SCaptionConversionError, TMsgButtons::OK, TMsgIcon::Error); },
          Qt::QueuedConnection);
  } catch (...) {
    handOff();
    throw;
  }
  handOff();
}

void TFormKelVroXForm::DecodeBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const std::optional<TKelVroXBlock> block = driver_.Match(StartAddr, Values);
  if (!block) return;
  if (*block == B::Identity) CheckIdentity(Values);
  for (const TSettingsBlock &row : kSettingsBlocks) {
    if (row.Block != *block) continue;
    if (row.Derive) row.Derive(Values, Settings);
    WordsToSettings(row.Table(), Values, Settings);
  }
  if (*block == B::General) {
    // The gate compares with the password as read; a network connection never shows it.
    Settings.DevicePassword = Settings.Password;
    if (Port && Port->IsNetwork) Settings.Password.clear();
  }
  CaptureLogValues(*block, Values);
}

void TFormKelVroXForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = RegisterCharacters(Values, 0, 20);
  Settings.RatedCurrent = RatedCurrentOf(identity);
  // The shared report keeps the printable characters and shows the message
  // once per mismatch episode, after the reply has been handled.
  ApplyIdentityVerdict(*this, ModelMismatch, ModelFits(ModelVariant, identity.left(2)), identity.left(4), true);
}

// ---- Logging captures --------------------------------------------------------------

void TFormKelVroXForm::SizeLogValues() {
  for (const TLogGroup &group : kLogGroups) LogValues[size_t(group.Category)].fill(kNoValue, group.Count);
}

// A lost read of these blocks would otherwise leave the previous cycle's
// values in the record under the new time; empty values are written as empty
// fields and count as missing in the summary.
void TFormKelVroXForm::ForgetUnflaggedLogValues() {
  for (const TLogRange &range : kUnflaggedValues)
    for (int i = 0; i < range.Count; ++i) StoreLogValue(range.First + i, kNoValue);
}

void TFormKelVroXForm::StoreLogValue(int Index, double Value) {
  const TLogGroup &group = GroupOf(Index);
  LogValues[size_t(group.Category)][Index - group.First] = Value;
}

void TFormKelVroXForm::CaptureLogValues(TKelVroXBlock Block, const QVector<uint16_t> &Values) {
  if (!LoggingCyclePending) return;
  const TMeterRatios ratios = Settings.Ratios();
  for (const TLogRun &run : kLogRuns) {
    if (run.Block != Block || !LogItems[size_t(run.Item)]) continue;
    for (int i = 0; i < run.Count; ++i) {
      const int word = run.Word + i * run.Step;
      if (!run.Format) StoreLogValue(run.First + i, Values.at(word) / 100.0);
      else if (const QString text = run.Format(Values, word, ratios); text.isEmpty()) StoreLogValue(run.First + i, kNoValue);
      else StoreLogValue(run.First + i, TextToFloat(text));
    }
    if (run.Marks) CategoryReceived[size_t(GroupOf(run.First).Category)] = true;
  }
}
