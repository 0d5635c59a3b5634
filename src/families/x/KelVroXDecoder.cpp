// The -X window's reply entry: a function-03 block at its exact start and
// count fills the settings record, checks the identity or, while a logging
// cycle is open, captures the chosen groups' values; every block then goes
// to the UI frame, also one not decoded and one whose decoding stopped.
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
using namespace KelVroX;

inline const QString SCaptionConversionError = QStringLiteral("Conversion Error");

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

// Floats 1-8, 9-12, 14-17, 18-21, 22-25, 26-29, 0, 13, 30, 31 of the
// real-time block as indexes 0 to 31.
enum class TRealTimeFormat { Voltage, Current, Active, Reactive, Apparent, PowerFactor, Frequency, Unbalance };

// Records of block 0x4124 in the order of indexes 32 to 43.
constexpr std::array<int, 12> kDemandRecords{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11};
// Values of block 0x11B2 in the order of indexes 267 to 275, and their kinds.
constexpr std::array<int, 9> kEnergyValues{0, 1, 2, 3, 8, 4, 5, 6, 7};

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
  TKelVroXSettingsRecord &record = *this;
  switch (*block) {
  case B::Identity: CheckIdentity(Values); break;
  case B::General: DecodeGeneral(Values); break;
  case B::Outputs: WordsToSettings(KelVroXOutputSettings(), Values, record); break;
  case B::DemandSettings: WordsToSettings(KelVroXDemandSettings(), Values, record); break;
  case B::OtherSettings: WordsToSettings(KelVroXStatisticSettings(), Values, record); break;
  case B::BacklightAndMore: WordsToSettings(KelVroXDirectionSettings(), Values, record); break;
  case B::AlarmSettings: WordsToSettings(KelVroXAlarmControlSettings(), Values, record); break;
  case B::AlarmEnable: WordsToSettings(KelVroXDITriggerSettings(), Values, record); break;
  case B::TrendInterval:
    WordsToSettings(KelVroXTrendSettings(), Values, record);
    TrendIntervalMinutes = Values.at(0);
    break;
  case B::EnergySettings: WordsToSettings(KelVroXEnergySettings(), Values, record); break;
  case B::AlarmOutput: WordsToSettings(KelVroXBacklightSettings(), Values, record); break;
  case B::EnergySettings2: WordsToSettings(KelVroXEnergyModeSettings(), Values, record); break;
  case B::DemandSync: WordsToSettings(KelVroXDemandSyncSettings(), Values, record); break;
  // Seasons 2 and 4 are read with one word beyond the season, which is left.
  case B::TouSchedule1: WordsToSettings(KelVroXSeasonSettings(0), Values, record); break;
  case B::TouSchedule2: WordsToSettings(KelVroXSeasonSettings(1), Values, record); break;
  case B::TouSchedule3: WordsToSettings(KelVroXSeasonSettings(2), Values, record); break;
  case B::TouSchedule4: WordsToSettings(KelVroXSeasonSettings(3), Values, record); break;
  case B::AlarmChannels: WordsToSettings(KelVroXAlarmRuleSettings(), Values, record); break;
  case B::EligibilitySettings: WordsToSettings(KelVroXEligibilitySettings(), Values, record); break;
  case B::RealTime: CaptureRealTime(Values); break;
  case B::Thd: CaptureThd(Values); break;
  case B::VoltageSpectrum: CaptureVoltageSpectrum(Values); break;
  case B::CurrentSpectrum: CaptureCurrentSpectrum(Values); break;
  case B::Demand: CaptureDemand(Values); break;
  case B::PeakDemand: CapturePeakDemand(Values); break;
  case B::EnergyRealTime: CaptureEnergy(Values); break;
  default: break;
  }
}

void TFormKelVroXForm::CheckIdentity(const QVector<uint16_t> &Values) {
  const QString identity = RegisterCharacters(Values, 0, 20);
  RatedCurrent = RatedCurrentOf(identity);
  const QString code = identity.left(4);
  // The shared report keeps the printable characters and shows the message
  // once per mismatch episode, after the reply has been handled.
  ApplyIdentityVerdict(*this, ModelMismatch, ModelFits(ModelVariant, identity.left(2)), code, true);
}

void TFormKelVroXForm::DecodeGeneral(const QVector<uint16_t> &Values) {
  DeriveGeneralValues(Values, *this);
  WordsToSettings(KelVroXGeneralSettings(), Values, static_cast<TKelVroXSettingsRecord &>(*this));
  // The gate compares with the password as read; a network connection
  // never shows it.
  DevicePassword = Password;
  if (Port && Port->IsNetwork) Password.clear();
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

bool TFormKelVroXForm::Capturing(int LogItem) const { return LoggingCyclePending && LogItems[size_t(LogItem)]; }

void TFormKelVroXForm::StoreLogValue(int Index, double Value) {
  const TLogGroup &group = GroupOf(Index);
  LogValues[size_t(group.Category)][Index - group.First] = Value;
}

void TFormKelVroXForm::StoreLogText(int Index, const QString &Text) {
  StoreLogValue(Index, Text.isEmpty() ? kNoValue : TextToFloat(Text));
}

void TFormKelVroXForm::MarkReceived(int Index) { CategoryReceived[size_t(GroupOf(Index).Category)] = true; }

void TFormKelVroXForm::CaptureRealTime(const QVector<uint16_t> &Values) {
  if (!Capturing(liRealTime)) return;
  using F = TRealTimeFormat;
  struct TFloat {
    int Float;
    F Format;
  };
  static const std::array<TFloat, 32> floats = [] {
    std::array<TFloat, 32> list{};
    int i = 0;
    for (int f = 1; f <= 8; ++f) list[size_t(i++)] = {f, F::Voltage};
    for (int f = 9; f <= 12; ++f) list[size_t(i++)] = {f, F::Current};
    for (int f = 14; f <= 17; ++f) list[size_t(i++)] = {f, F::Active};
    for (int f = 18; f <= 21; ++f) list[size_t(i++)] = {f, F::Reactive};
    for (int f = 22; f <= 25; ++f) list[size_t(i++)] = {f, F::Apparent};
    for (int f = 26; f <= 29; ++f) list[size_t(i++)] = {f, F::PowerFactor};
    list[size_t(i++)] = {0, F::Frequency};
    list[size_t(i++)] = {13, F::Current};
    list[size_t(i++)] = {30, F::Unbalance};
    list[size_t(i++)] = {31, F::Unbalance};
    return list;
  }();
  const TMeterRatios ratios = Ratios();
  for (int index = 0; index < 32; ++index) {
    const int word = 2 * floats[size_t(index)].Float;
    QString text;
    switch (floats[size_t(index)].Format) {
    case F::Voltage: text = FormatFloatVoltageScaled(Values, word, ratios); break;
    case F::Current: text = FormatFloatCurrentScaled(Values, word, ratios); break;
    case F::Active: text = FormatFloatActivePowerScaled(Values, word, ratios); break;
    case F::Reactive: text = FormatFloatReactivePowerScaled(Values, word, ratios); break;
    case F::Apparent: text = FormatFloatApparentPowerScaled(Values, word, ratios); break;
    case F::PowerFactor: text = FormatFloatPowerFactor(Values, word); break;
    case F::Frequency: text = FormatFloatFrequency(Values, word); break;
    case F::Unbalance: text = FormatFloatUnbalance(Values, word); break;
    }
    StoreLogText(index, text);
  }
  MarkReceived(0);
}

void TFormKelVroXForm::CaptureDemand(const QVector<uint16_t> &Values) {
  if (!Capturing(liDemand)) return;
  const TMeterRatios ratios = Ratios();
  for (int i = 0; i < 12; ++i) {
    const int record = kDemandRecords[size_t(i)];
    const uint16_t raw = Values.at(9 * record + 1);
    StoreLogText(32 + i, record < 6 ? FormatActivePower(raw, ratios) : FormatReactivePower(raw, ratios));
    if (i == 0) MarkReceived(32);
  }
}

void TFormKelVroXForm::CapturePeakDemand(const QVector<uint16_t> &Values) {
  if (!Capturing(liDemand)) return;
  const TMeterRatios ratios = Ratios();
  enum class K { Active, Reactive, Apparent, Current };
  struct TWord {
    int Word;
    K Kind;
  };
  static constexpr std::array<TWord, 14> words{{{1, K::Active},
                                                {10, K::Active},
                                                {19, K::Reactive},
                                                {28, K::Reactive},
                                                {37, K::Apparent},
                                                {81, K::Active},
                                                {82, K::Active},
                                                {83, K::Reactive},
                                                {84, K::Reactive},
                                                {85, K::Apparent},
                                                {46, K::Current},
                                                {55, K::Current},
                                                {64, K::Current},
                                                {73, K::Current}}};
  for (size_t i = 0; i < words.size(); ++i) {
    const uint16_t raw = Values.at(words[i].Word);
    QString text;
    switch (words[i].Kind) {
    case K::Active: text = FormatActivePower(raw, ratios); break;
    case K::Reactive: text = FormatReactivePower(raw, ratios); break;
    case K::Apparent: text = FormatApparentPower(raw, ratios); break;
    case K::Current: text = FormatCurrent(raw, ratios); break;
    }
    StoreLogText(44 + int(i), text);
  }
}

void TFormKelVroXForm::CaptureThd(const QVector<uint16_t> &Values) {
  if (!Capturing(liTHD)) return;
  for (int i = 0; i < 8; ++i) StoreLogText(58 + i, FormatHarmonicPercent(Values.at(i)));
  MarkReceived(58);
}

// Per phase: its spectrum (when harmonics are logged), then its THD values
// (when THD is logged); the spectrum flag with phase A's spectrum.
void TFormKelVroXForm::CaptureVoltageSpectrum(const QVector<uint16_t> &Values) {
  for (int p = 0; p < 3; ++p) {
    const int first = 34 * p;
    if (Capturing(liSpectrum)) {
      for (int h = 0; h < 30; ++h) StoreLogValue(87 + 30 * p + h, Values.at(first + h) / 100.0);
      if (p == 0) MarkReceived(87);
    }
    if (Capturing(liTHD)) {
      StoreLogText(66 + 4 * p, FormatHarmonicPercent(Values.at(first + 30)));
      StoreLogText(67 + 4 * p, FormatHarmonicPercent(Values.at(first + 31)));
      StoreLogText(68 + 4 * p, FormatHarmonicPercent(Values.at(first + 33)));
      StoreLogText(69 + 4 * p, FormatCrestFactor(Values.at(first + 32)));
    }
  }
}

void TFormKelVroXForm::CaptureCurrentSpectrum(const QVector<uint16_t> &Values) {
  for (int p = 0; p < 3; ++p) {
    const int first = 33 * p;
    if (Capturing(liSpectrum)) {
      for (int h = 0; h < 30; ++h) StoreLogValue(177 + 30 * p + h, Values.at(first + h) / 100.0);
      if (p == 0) MarkReceived(177);
    }
    if (Capturing(liTHD)) {
      StoreLogText(78 + 3 * p, FormatHarmonicPercent(Values.at(first + 30)));
      StoreLogText(79 + 3 * p, FormatHarmonicPercent(Values.at(first + 31)));
      StoreLogText(80 + 3 * p, FormatKFactor(Values.at(first + 32)));
    }
  }
}

void TFormKelVroXForm::CaptureEnergy(const QVector<uint16_t> &Values) {
  if (!Capturing(liEnergy)) return;
  for (int i = 0; i < 9; ++i) {
    const int value = kEnergyValues[size_t(i)];
    const int word = 2 * value;
    // Values 0, 1, 4 and 5 are active energy, 2, 3, 6 and 7 reactive, 8 apparent.
    const QString text = value == 8                               ? FormatApparentEnergy(Values, word)
                         : (value == 2 || value == 3 || value >= 6) ? FormatReactiveEnergy(Values, word)
                                                                    : FormatActiveEnergy(Values, word);
    StoreLogText(267 + i, text);
  }
  MarkReceived(267);
}
