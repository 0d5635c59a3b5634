#pragma once
// The texts of the shared page machinery. %1 stands where the user's text or value goes.
#include <QString>

// A number that does not fit the field or range it is meant for.
inline const QString SValueNotInRange = QStringLiteral("The value %1 is not in the range %2 to %3.");
// A device address that is not 1 to 247.
inline const QString SInvalidDeviceAddress = QStringLiteral("Invalid device address");
// A setting on a page outside the range it may be sent with; %1 is the setting's caption.
inline const QString SSettingOutOfRange = QStringLiteral("%1 must be from %2 to %3.");
// A list left with no item chosen, where its register has no word for none.
inline const QString SSettingNothingChosen = QStringLiteral("%1: no item is chosen.");
// A setting whose text is not a number; %1 is the setting's caption, %2 the
// conversion error's own text ("'abc' is not a valid integer value").
inline const QString SSettingNotConverted = QStringLiteral("%1: %2");
// A write-all's refusal of a section; %1 is the section's settings page, %2
// the refusal of its setting ("Pulse Width (ms): '' is not a valid integer value").
inline const QString SSettingsSectionRefused = QStringLiteral("%1: %2");
// A section sent, by its page or the write-all, whose values the window
// neither read from the meter on this connection nor loaded from a file; %1
// its settings pages.
inline const QString SSectionNotHeld =
    QStringLiteral("The values of %1 were not read from the device on this connection nor loaded from a file.");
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

// A write the meter refused with an exception reply (RefusedWriteReport.h).
// The meters that answer values beyond their limits so (function 10,
// exception 04) say it first.
inline const QString SParametersOverLimit = QStringLiteral("Parameters are over limit. Writing failed.");
// %1 what was refused (one of the texts below), %2 the exception code as
// two hexadecimal digits, %3 its meaning.
inline const QString SWriteRefused = QStringLiteral("The device refused %1 (exception %2: %3).");
// %1 the settings section (its page's name).
inline const QString SRefusedSettings = QStringLiteral("the settings of %1");
// %1 the register written ("0x0100").
inline const QString SRefusedCommand = QStringLiteral("the command written to register %1");
inline const QString SRefusedPreset = QStringLiteral("the energy preset written to register %1");
inline const QString SRefusedClock = QStringLiteral("the setting of its clock");
inline const QString SRefusedPassword = QStringLiteral("the new password");
// %1 the relay's name ("311").
inline const QString SRefusedRelay = QStringLiteral("the switching of relay %1");
// A log's selection (LogSelection.h); %1 the log ("the event log", "Data Log 1").
inline const QString SRefusedSelection = QStringLiteral("the selection of records in %1");
// What a failed selection leaves; %1 the log.
inline const QString SSelectionStopped =
    QStringLiteral("Nothing was read after it: the read of %1 stopped there, and its records are selected again "
                   "only when you ask for them again or open its page again.");
// A write no writer named; %1 the register written.
inline const QString SRefusedWriteAt = QStringLiteral("the write to register %1");
inline const QString SRefusedValuesKept = QStringLiteral("The device kept its values.");
inline const QString SRefusedNotCarriedOut = QStringLiteral("The device did not carry it out.");
// A write whose outcome is unknown; %1 what it was for (the texts above),
// %2 why (one of the two below).
inline const QString SWriteNotAcknowledged = QStringLiteral("The device did not acknowledge %1: %2.");
// %1 the register written ("0x0100").
inline const QString SNoReplyTo = QStringLiteral("no reply came to the write to register %1");
inline const QString SReplyNotMatching = QStringLiteral("the reply to the write to register %1 did not match it");
inline const QString SOutcomeUnknown = QStringLiteral("Whether the device stored it is unknown.");
inline const QString SCarriedOutUnknown = QStringLiteral("Whether the device carried it out is unknown.");
// A write that never went out; %1 what it was for (the texts above, its
// first letter upper case), %2 why (one of the two below).
inline const QString SWriteNotSent = QStringLiteral("%1 did not go out to the device: %2.");
inline const QString SNotSentNoReply = QStringLiteral("no reply came from the device");
inline const QString SNotSentDisconnected = QStringLiteral("the connection was disconnected first");
// Earlier writes of the same section were acknowledged; %1 their
// registers, %2 the registers of the writes that did not go out.
inline const QString SPartStoredThenNotSent =
    QStringLiteral("The device stored the writes to %1; the writes to %2 were not sent.");
// A write failed after earlier writes of the same section were
// acknowledged; %1 the registers stored, %2 the failed write's register.
inline const QString SPartStoredThenRefused =
    QStringLiteral("The device stored the writes to %1 before it; the write to %2 is not stored.");
inline const QString SPartStoredThenUnknown = QStringLiteral(
    "The device stored the writes to %1 before it; whether it stored the write to %2 is unknown.");
// The same section's writes after the failed one, dropped; %1 their registers.
inline const QString SOwnWritesNotSent = QStringLiteral("The writes to %1 after it were not sent.");
// More writes than a message lists one by one: %1 how many, %2 the first register, %3 the last.
inline const QString SRegisterRun = QStringLiteral("%1 blocks from %2 to %3");
// A refusal within Import and Update; %1 the sections sent before the
// refused one, %2 those not sent after it.
inline const QString SWriteAllStopped = QStringLiteral("Sending the settings of all pages stopped there.");
inline const QString SWriteAllSentBefore = QStringLiteral("Sent before it: %1.");
inline const QString SWriteAllNotSent = QStringLiteral("Not sent: %1.");
// The meanings of the exception codes ("Modbus Application Protocol" V1.1b3, 7).
inline const QString SExceptionIllegalFunction = QStringLiteral("illegal function");
inline const QString SExceptionIllegalAddress = QStringLiteral("illegal data address");
inline const QString SExceptionIllegalValue = QStringLiteral("illegal data value");
inline const QString SExceptionDeviceFailure = QStringLiteral("server device failure");
inline const QString SExceptionDeviceBusy = QStringLiteral("server device busy");
inline const QString SExceptionMemoryParity = QStringLiteral("memory parity error");
inline const QString SExceptionGatewayPath = QStringLiteral("gateway path unavailable");
inline const QString SExceptionGatewayTarget = QStringLiteral("gateway target device failed to respond");
inline const QString SExceptionUnknown = QStringLiteral("a code the Modbus standard does not define");

// An imported parameter file refused as a whole; %1 is the file, %2 why.
inline const QString SParameterFileRefused =
    QStringLiteral("The file \"%1\" was not imported; the device settings were not changed.\n%2");
inline const QString SParameterFileUnreadable = QStringLiteral("It cannot be read: %1");
inline const QString SParameterFileTooLarge = QStringLiteral("It is larger than %1 MiB, which no parameter file is.");
inline const QString SParameterSectionMissing = QStringLiteral("It has no section [%1].");
// A line of the section that is not "key=value" (a file cut short); %1 the section, %2 the line.
inline const QString SParameterStrayLine = QStringLiteral("[%1] \"%2\": not a key=value line.");
// %1 the section, %2 the key, %3 the value, %4 why it is refused.
inline const QString SParameterValueRefused = QStringLiteral("[%1] %2=\"%3\": %4");
// Why a value is refused.
inline const QString SParameterControlCharacter = QStringLiteral("It holds a control character.");
inline const QString SParameterNotInteger = QStringLiteral("Not an integer.");
inline const QString SParameterNotNumber = QStringLiteral("Not a number.");
inline const QString SParameterNotDate = QStringLiteral("Not a date (%1).");
inline const QString SParameterNotTime = QStringLiteral("Not a time (%1).");
