/*
 * Carries a device's settings between an ini section and a TDeviceSection. On the way in,
 * ReadDeviceSection takes the numbers without range checks, DeviceSectionValid tells whether type
 * and address can be used, and CompleteDeviceSection limits the logging times and fills in the log
 * file's name and folder. On the way out, WriteDeviceSection stores the same keys. It recognises a
 * default log file name by comparing it with DefaultLogFileName, which CompleteDeviceSection sets,
 * so that field must be up to date before writing.
 */
#include "shell/DeviceSection.h"

#include "families/FamilyRegistry.h"
#include "platform/TMemIniFile.h"
#include "shell/glbMain.h"

#include <QDir>

#include <algorithm>

namespace {
// Modbus slave addresses; 0 is the broadcast address, 248 to 255 are reserved.
constexpr int kFirstSlaveAddress = 1;
constexpr int kLastSlaveAddress = 247;
// Logging interval in minutes (or seconds): up to one day.
constexpr int kMaxMonIntervalMin = 1440;
// Days a log file set may span.
constexpr int kMaxMonDays = 46;
} // namespace

QString DeviceSectionName(int Index) { return QStringLiteral("Meter_%1").arg(Index); }

TDeviceSection ReadDeviceSection(const TMemIniFile &Ini, const QString &Section) {
  // A missing key takes the struct's own initial value, so the defaults are kept in one place. For
  // DevAddr that is 0, which DeviceSectionValid refuses.
  const TDeviceSection defaults;
  TDeviceSection device;
  device.PortID = CleanConnectionName(Ini.ReadString(Section, QStringLiteral("PortID"), QString()));
  device.DevTypeIndex = Ini.ReadInteger(Section, QStringLiteral("DevTypeIndex"), defaults.DevTypeIndex);
  device.DevTypeName = Ini.ReadString(Section, QStringLiteral("DevTypeName"), QString());
  device.DevAddr = Ini.ReadInteger(Section, QStringLiteral("DevAddr"), defaults.DevAddr);
  device.DevMemo = CleanDeviceMemo(Ini.ReadString(Section, QStringLiteral("DevMemo"), QString()));
  device.MonEnabled = Ini.ReadBool(Section, QStringLiteral("MonEnabled"), defaults.MonEnabled);
  device.MonItems = Ini.ReadString(Section, QStringLiteral("MonItems"), QString());
  device.MonIntervalMin = Ini.ReadInteger(Section, QStringLiteral("MonIntervalMin"), defaults.MonIntervalMin);
  device.MonUnitIsSec = Ini.ReadBool(Section, QStringLiteral("MonUnitIsSec"), defaults.MonUnitIsSec);
  device.LogFileDurationFlag =
      Ini.ReadBool(Section, QStringLiteral("LogFileDurationFlag"), defaults.LogFileDurationFlag);
  device.MonDays = Ini.ReadInteger(Section, QStringLiteral("MonDays"), defaults.MonDays);
  device.LogFileFormat = Ini.ReadInteger(Section, QStringLiteral("LogFileFormat"), defaults.LogFileFormat);
  device.LogColumnName = Ini.ReadInteger(Section, QStringLiteral("LogColumnName"), defaults.LogColumnName);
  device.LogFileName = Ini.ReadString(Section, QStringLiteral("LogFileName"), QString());
  device.LogFilePath = Ini.ReadString(Section, QStringLiteral("LogFilePath"), QString());
  return device;
}

// Both address limits are included: 1 and 247 pass, 0 and 248 do not. An index without a row in
// the type registry fails whatever the address.
bool DeviceSectionValid(const TDeviceSection &Device) {
  return DeviceTypeRow(Device.DevTypeIndex) != nullptr &&
         Device.DevAddr >= kFirstSlaveAddress && Device.DevAddr <= kLastSlaveAddress;
}

void CompleteDeviceSection(TDeviceSection &Device, const QString &AppDir) {
  // Out-of-range values move to the nearest limit instead of being refused: 0 becomes 1 and 2000
  // becomes 1440. The limit is the same number whether the unit is minutes or seconds.
  Device.MonIntervalMin = std::clamp(Device.MonIntervalMin, 1, kMaxMonIntervalMin);
  Device.MonDays = std::clamp(Device.MonDays, 0, kMaxMonDays);
  // Memo Pump, type T1, connection Line and address 5 give "Pump (T1,Line,5)". This is built
  // before the next test, which falls back on it.
  Device.DefaultLogFileName = QStringLiteral("%1 (%2,%3,%4)")
                                  .arg(Device.DevMemo, Device.DevTypeName, Device.PortID)
                                  .arg(Device.DevAddr);
  if (Device.LogFileName.isEmpty()) Device.LogFileName = Device.DefaultLogFileName;
  // AppDir is joined to the folder name without a separator, so it must already end with one. A
  // relative path is resolved and tidied: logs/../data under /app/ becomes /app/data. An absolute
  // path stays as it is.
  if (Device.LogFilePath.isEmpty())
    Device.LogFilePath = AppDir + QStringLiteral("MonData");
  else if (QDir::isRelativePath(Device.LogFilePath))
    // Relative to the program folder, as the Data Log Settings take it, not to the working folder.
    Device.LogFilePath = QDir::cleanPath(QDir(AppDir).absoluteFilePath(Device.LogFilePath));
}

void WriteDeviceSection(TMemIniFile &Ini, const QString &Section, const TDeviceSection &Device) {
  Ini.WriteString(Section, QStringLiteral("PortID"), Device.PortID);
  Ini.WriteInteger(Section, QStringLiteral("DevTypeIndex"), Device.DevTypeIndex);
  Ini.WriteString(Section, QStringLiteral("DevTypeName"), Device.DevTypeName);
  Ini.WriteInteger(Section, QStringLiteral("DevAddr"), Device.DevAddr);
  Ini.WriteString(Section, QStringLiteral("DevMemo"), Device.DevMemo);
  Ini.WriteBool(Section, QStringLiteral("MonEnabled"), Device.MonEnabled);
  Ini.WriteInteger(Section, QStringLiteral("MonIntervalMin"), Device.MonIntervalMin);
  Ini.WriteBool(Section, QStringLiteral("MonUnitIsSec"), Device.MonUnitIsSec);
  Ini.WriteBool(Section, QStringLiteral("LogFileDurationFlag"), Device.LogFileDurationFlag);
  Ini.WriteInteger(Section, QStringLiteral("MonDays"), Device.MonDays);
  Ini.WriteInteger(Section, QStringLiteral("LogFileFormat"), Device.LogFileFormat);
  Ini.WriteInteger(Section, QStringLiteral("LogColumnName"), Device.LogColumnName);
  // Storing an empty name for the default lets the next CompleteDeviceSection build it afresh, so
  // it follows a later change of memo, type, connection or address.
  Ini.WriteString(Section, QStringLiteral("LogFileName"),
                  Device.LogFileName == Device.DefaultLogFileName ? QString() : Device.LogFileName);
  Ini.WriteString(Section, QStringLiteral("LogFilePath"), Device.LogFilePath);
  Ini.WriteString(Section, QStringLiteral("MonItems"), Device.MonItems);
}
