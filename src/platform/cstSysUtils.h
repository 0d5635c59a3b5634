#pragma once
// The texts of the shared routines' errors. %1 stands where the user's text or value goes.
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
