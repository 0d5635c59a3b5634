/*
 * Holds fixed texts as inline constants, so that the source files including them share one QString
 * per text.
 */
#pragma once
// Texts of the trend view: menu captions, read-out names, units and the
// printout's lines.
#include <QString>

inline const QString STrendVA = QStringLiteral("V A");
inline const QString STrendVB = QStringLiteral("V B");
inline const QString STrendVC = QStringLiteral("V C");
inline const QString STrendIA = QStringLiteral("I A");
inline const QString STrendIB = QStringLiteral("I B");
inline const QString STrendIC = QStringLiteral("I C");

// Units after the axis values.
inline const QString STrendVoltUnit = QStringLiteral(" V");
// The leading blank belongs to the unit: appended directly, it turns 5 into "5 A".
inline const QString STrendAmpereUnit = QStringLiteral(" A");

inline const QString STrendMillisecond = QStringLiteral("Millisecond");
// The ampersand makes V the menu's shortcut letter, the same in both captions.
inline const QString STrendHideValues = QStringLiteral("Hide &Values");
inline const QString STrendShowValues = QStringLiteral("Show &Values");
// Filled with QString::arg, the page first: "Page 2 of 3".
inline const QString STrendPageOf = QStringLiteral("Page %1 of %2");

inline const QString STrendGraphDescription = QStringLiteral("Graph Description: ");
inline const QString STrendRecordingTime = QStringLiteral("Recording Time: ");
inline const QString STrendRecordingReason = QStringLiteral("Recording Reason: ");

inline const QString STrendPrintFailed = QStringLiteral("The printer could not be opened. Nothing was printed.");
