#pragma once
// The texts of the shared page machinery. %1 stands where the user's text or value goes.
#include <QString>

// A number that does not fit the field or range it is meant for.
inline const QString SValueNotInRange = QStringLiteral("The value %1 is not in the range %2 to %3.");
// A setting on a page outside the range it may be sent with; %1 is the setting's caption.
inline const QString SSettingOutOfRange = QStringLiteral("%1 must be from %2 to %3.");
// A setting whose text is not a number; %1 is the setting's caption, %2 the
// conversion error's own text ("'abc' is not a valid integer value").
inline const QString SSettingNotConverted = QStringLiteral("%1: %2");
// A page's hint of the values a setting takes; %1 is "50.0~400.0" or "1 or 5".
inline const QString SSettingRangeHint = QStringLiteral("Range: %1");
// A text setting longer than its registers hold; %1 is the caption, %2 the characters they hold.
inline const QString SSettingTextTooLong = QStringLiteral("%1 must be at most %2 characters.");
// A text setting with a character a meter cannot show; %1 is the caption.
inline const QString SSettingTextNotPlain = QStringLiteral("%1 may hold only the characters from \" \" to \"~\".");
// The question before a page sends its settings.
inline const QString SConfirmSendSettings = QStringLiteral("Are you sure you want to send these parameters to the device?");
// A text that is not a date or a time a page can store.
inline const QString SNotADate = QStringLiteral("'%1' is not a valid date");
inline const QString SNotATime = QStringLiteral("'%1' is not a valid time");
