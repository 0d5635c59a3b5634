#pragma once
// Globals of the running program. UI thread only. The routines every layer
// shares (number parsing, request texts, the program folder, the locale) are
// in platform/SysUtils.h, the row limit of a log file in logging/LogCycle.h.
#include "logging/LogCycle.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TMemIniFile;

// ---- Constants ---------------------------------------------------------
inline constexpr int MaxSumDevices = 256; // summary columns: "Time", at most 254 members, "Sum"
inline constexpr int MaxPorts = 128;      // connections
inline constexpr int MaxDevices = 128;    // device windows and [Meter_<i>] sections
inline constexpr int MaxInstance = 8;     // instance slots

// ---- Globals -----------------------------------------------------------
// "Pelora.ini" in AppDir(), open for the whole run.
extern std::unique_ptr<TMemIniFile> IniFile;
// The text of IniFile as loaded, to tell at the end whether anything changed.
extern QStringList IniStrings;
// The folders held in the instance slots "1" to "8".
extern std::array<QString, MaxInstance> InstanceList;
// Most device windows that stay not minimised, 1 to 20.
extern int MaxMDIChildCount;
// Set while the list of port objects changes or the program closes; tests
// over the port objects answer false meanwhile.
extern bool PortListBusy;
