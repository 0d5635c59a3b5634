/*
 * Defines the program's shared globals with the values they start with.
 */
#include "shell/glbMain.h"

#include "platform/TMemIniFile.h"

std::unique_ptr<TMemIniFile> IniFile;
QStringList IniStrings;
std::array<QString, MaxInstance> InstanceList;
int MaxMDIChildCount = 12;
bool PortListBusy = false;
