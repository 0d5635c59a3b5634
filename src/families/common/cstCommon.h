#pragma once
// Texts of the conversions the VQ and SJ families share. %1, %2 stand where
// a value goes.
#include <QString>

// A setting that would be divided by a ratio of 0 read from the meter (PT1 or CT1 of 0).
inline const QString SZeroPtRatioValue =
    QStringLiteral("The PT ratio read from the device is 0: '%1' cannot be converted to a register value.");
inline const QString SZeroCtRatioValue =
    QStringLiteral("The CT ratio read from the device is 0: '%1' cannot be converted to a register value.");
// A number no register of a meter can hold.
inline const QString SValueTooLarge = QStringLiteral("The value '%1' does not fit in a register of the device.");
// Texts packed into request bytes.
inline const QString SDigitsExpected = QStringLiteral("'%1' is not a text of %2 digits.");
// A field of more than two digits in a packed rule date; %1 is the text, %2 the field.
inline const QString SFieldTooLong = QStringLiteral("'%1' has the field '%2', longer than two digits.");
// Time-of-use texts of one word a field; %1 is the text, %2 the count or the field.
inline const QString SFieldsExpected = QStringLiteral("'%1' does not hold %2 fields.");
inline const QString SFieldNotWord = QStringLiteral("'%1' has the field '%2', not a number from 0 to 65535.");
inline const QString SHexAddressExpected = QStringLiteral("'%1' is not a register address of four hexadecimal digits.");
inline const QString SValueNotSixteenBits = QStringLiteral("The value %1 does not fit in 0 to 65535.");
