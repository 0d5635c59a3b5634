#pragma once
// A device as "Pelora.ini" keeps it: one [Meter_<i>] section per device
// window saved at exit, restored at the next start.
#include <QString>

class TMemIniFile;

struct TDeviceSection {
  QString PortID; // the connection's name
  int DevTypeIndex = 0;
  QString DevTypeName;
  int DevAddr = 0;
  QString DevMemo;
  bool MonEnabled = true;
  QString MonItems; // logging flags as 0 and 1 joined by ",", in the family's order
  int MonIntervalMin = 15;
  bool MonUnitIsSec = false;
  bool LogFileDurationFlag = false;
  int MonDays = 1;
  int LogFileFormat = 0;
  int LogColumnName = 1;
  QString LogFileName; // empty: DefaultLogFileName
  QString LogFilePath; // empty: AppDir + "MonData"
  // Not stored: DevMemo + " (" + DevTypeName + "," + connection + "," + DevAddr + ")".
  QString DefaultLogFileName;
};

// "Meter_<Index>".
QString DeviceSectionName(int Index);

// Reads a [Meter_<i>] section; PortID and DevMemo are filtered as typed names are.
TDeviceSection ReadDeviceSection(const TMemIniFile &Ini, const QString &Section);

// A section names a device the program can drive: a type of the family
// registry and a
// Modbus address 1 to 247. Address 0 would turn every settings write into a
// broadcast to every meter on the line.
bool DeviceSectionValid(const TDeviceSection &Device);

// The limits and defaults a restored device takes: MonIntervalMin 1 to 1440,
// MonDays 0 to 46, the default log file name and folder.
void CompleteDeviceSection(TDeviceSection &Device, const QString &AppDir);

// Writes the section's keys; LogFileName is written empty when it is the default one.
void WriteDeviceSection(TMemIniFile &Ini, const QString &Section, const TDeviceSection &Device);
