#pragma once
// The shell's message texts. %1 stands where the user's text or value goes.
#include "framework/cstFramework.h"
#include "platform/cstSysUtils.h"

#include <QString>

// Two devices on one connection at one address; %1 is the connection's name.
inline const QString SDuplicateAddress = QStringLiteral("Device address in '%1' does not allow duplicates");
