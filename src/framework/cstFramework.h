#pragma once
// The texts of the shared page machinery. %1 stands where the user's text or value goes.
#include <QString>

// A number that does not fit the field or range it is meant for.
inline const QString SValueNotInRange = QStringLiteral("The value %1 is not in the range %2 to %3.");
// A setting on a page outside the range it may be sent with; %1 is the setting's caption.
inline const QString SSettingOutOfRange = QStringLiteral("%1 must be from %2 to %3.");
// The question before a page sends its settings.
inline const QString SConfirmSendSettings = QStringLiteral("Are you sure you want to send these parameters to the device?");
// A text that is not a date or a time a page can store.
inline const QString SNotADate = QStringLiteral("'%1' is not a valid date");
inline const QString SNotATime = QStringLiteral("'%1' is not a valid time");
