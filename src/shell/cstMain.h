#pragma once
// The shell's message texts. %1 stands where the user's text or value goes.
#include <QString>

// Conversion errors of the number parsers, worded as the platform's
// conversion errors have always been.
inline const QString SInvalidFloat = QStringLiteral("'%1' is not a valid floating point value");
inline const QString SInvalidInteger = QStringLiteral("'%1' is not a valid integer value");

// Values that do not fit the register they are written to.
inline const QString SValueNotWord =
    QStringLiteral("The value %1 does not fit in a 16-bit register (-32768 to 65535).");
inline const QString SValueNotLong = QStringLiteral(
    "The value %1 does not fit in a 32-bit register (-2147483648 to 4294967295).");
inline const QString SInvalidDeviceDate =
    QStringLiteral("The date is not one a device can hold (years 1 to 65535).");
inline const QString SInvalidDeviceTime = QStringLiteral("The time is not a valid time of day.");

// Degree texts; empty, so the routines choose by the system's language.
inline const QString SDegreeSign;
inline const QString SCelsius;
inline const QString SFahrenheit;

// A number that does not fit the field or range it is meant for.
inline const QString SValueNotInRange = QStringLiteral("The value %1 is not in the range %2 to %3.");
// A setting on a page outside the range it may be sent with; %1 is the setting's caption.
inline const QString SSettingOutOfRange = QStringLiteral("%1 must be from %2 to %3.");
// The question before a page sends its settings.
inline const QString SConfirmSendSettings = QStringLiteral("Are you sure you want to send these parameters to the device?");
// Two devices on one connection at one address; %1 is the connection's name.
inline const QString SDuplicateAddress = QStringLiteral("Device address in '%1' does not allow duplicates");
