#pragma once
// The shell's message texts. %1 stands where the user's text or value goes.
#include "framework/cstFramework.h"
#include "platform/cstSysUtils.h"

#include <QString>

// Two devices on one connection at one address; %1 is the connection's name.
inline const QString SDuplicateAddress = QStringLiteral("Device address in '%1' does not allow duplicates");

// "Pelora.ini" could not be read at start; %1 is the file, %2 why, %3 the name it is kept under.
inline const QString SConfigUnreadable = QStringLiteral(
    "The configuration file \"%1\" cannot be read: %2\nPelora starts without it. Before a new one is written at "
    "Exit, it is kept as \"%3\".");
inline const QString SConfigTooLarge = QStringLiteral("it is larger than %1 MiB.");
inline const QString SConfigNotText = QStringLiteral("it is not a text file.");
// A window's parameter file read at start held values that are none of
// their keys; %1 is the file, %2 a line per value.
inline const QString SParameterValuesDefaulted = QStringLiteral(
    "The parameter file \"%1\" holds values that cannot be read; they were given their defaults:\n%2");
// The unreadable "Pelora.ini" could not be kept aside, so no new one was written; %1 the file, %2 why.
inline const QString SConfigNotKeptAside =
    QStringLiteral("The configuration file \"%1\" could not be kept aside (%2), so the settings were not saved.");
