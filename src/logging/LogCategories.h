#pragma once
// The logging items a user chooses and the log categories written for them,
// in the one fixed order every file, sheet, list and loop follows.
#include <QString>

#include <array>

inline constexpr int kLogItemCount = 11;
inline constexpr int kLogCategoryCount = 13;

// Index into LogItems.
enum TLogItem : int {
  liRealTime,
  liDemand,
  liEnergy,
  liEnergyTou,
  liPulseInput,
  liCounter,
  liAnalogInput,
  liTHD,
  liSpectrum,   // VHS and IHS
  liSpectrum32, // VHS32 and IHS32, only together with liSpectrum
  liPhaseAngle,
};

// Index into LogValues, CategoryReceived and the files of a set.
enum TLogCategory : int {
  lcRealTime,
  lcDemand,
  lcEnergy,
  lcEnergyTou,
  lcPulseInput,
  lcCounter,
  lcAnalogInput,
  lcTHD,
  lcVHS,
  lcIHS,
  lcVHS32,
  lcIHS32,
  lcPhaseAngle,
};

// LogFileFormat.
enum TLogFileFormat : int { lfText = 0, lfCsv = 1, lfExcel = 2 };

// A pulse or analog input channel: its column name, and what turns its
// count or signal into the logged value (the channel's category, as its
// family names it, and the ratio and offset texts it is scaled with).
struct TLogChannel {
  QString Name;
  QString Unit;
  QString Category;
  QString Ratio;
  QString Offset;
};

using TLogItems = std::array<bool, kLogItemCount>;
using TLogCategorySet = std::array<bool, kLogCategoryCount>;

// "Real-Time", "Demand", ... "PhaseAngle": the category's part of file and sheet names.
QString LogCategory(int Category);

// The categories written for Items; the 32nd-order spectrum files only when
// both spectrum items are set.
TLogCategorySet EnabledCategories(const TLogItems &Items);
