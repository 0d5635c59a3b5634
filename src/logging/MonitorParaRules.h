#pragma once
// The rules of the Data Log Settings dialog that need no widgets: which
// logging items a device type offers, the texts of the list's columns and of
// the time labels, and the default log name.
#include "logging/LogCategories.h"
#include "logging/LogFacts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

TRowItems RowItemsOf(const TLogItems &Items);
// The device's logging items from the row: the 32nd-order spectrum item
// equals the spectrum item where the device's type says so (Facts).
TLogItems LogItemsOf(const TRowItems &Items, const TLogFacts &Facts);

// The item boxes the device type offers (Facts) that the user may change;
// DI Counter and Harmonic Spectrum only while Pulse Input and Harmonics
// (THD) are checked.
TRowItems ItemBoxesEnabled(const TLogFacts &Facts, const TRowItems &Items);

// The row caption: the ten flags as "0" and "1" when the row is checked, else empty.
QString RowCaption(bool Checked, const TRowItems &Items);

// The items of ComboDays: "1 Week", "1 Month", "1 Day", "2 Days" ... "45 Days".
QStringList DurationTexts();
QString DurationText(int MonDays);
QString IntervalText(int Interval, bool UnitIsSec);
QString FormatText(int Format);
QString ColumnNameText(int LogColumnName);

// DevMemo (DevTypeName,connection,DevAddr).
QString DefaultLogName(const QString &DevMemo, const QString &DevTypeName, const QString &ConnectionName,
                       uint8_t DevAddr);

// "Monitoring Time Used" and "Remaining Available Timespan", in whole
// minutes: the seconds logged so far, and the interval times the rows left
// in the set (MaxSheetRow - CurrentRow - 2).
QString TimeUsedText(qint64 SecondsElapsed);
QString TimeRemainingText(int Interval, bool UnitIsSec, int CurrentRow, int MaxSheetRow);

// A log name begins the names of the set files, so it may not begin with
// "." (files whose names begin with "." are hidden, and "." and ".." name
// folders). Name: already cleaned of the characters no file name takes.
// Empty when Name may be used, else the message that says the rule.
QString LogNameFault(const QString &Name);

// The range of the interval field, in either unit.
inline constexpr int kLeastInterval = 1;
inline constexpr int kGreatestInterval = 1440;

// A typed interval: the whole number from 1 to 1440, or -1.
int IntervalValue(const QString &Text);
// The interval a left field keeps: unreadable 15, below 1 1, above 1440 1440.
int FixedInterval(const QString &Text);
