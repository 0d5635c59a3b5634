#pragma once
// Message texts and captions of data logging. %1 stands where a name or an
// error text goes.
#include <QString>

inline const QString SLoadTooHigh = QStringLiteral(
    "Too many monitoring devices and options in list. Please disable some devices in '%1', or change the Logging "
    "Data Interval to a greater value, or deselect some Logging Items.");
// Follows SLoadTooHigh on a line of its own: the connection, the seconds one
// record of its logging devices takes on the line, the shortest interval.
inline const QString SLoadDetail =
    QStringLiteral("'%1': one record of its logging devices takes %2 s on the line; the shortest logging interval "
                   "that fits is %3.");
// Follows SLoadTooHigh when a logging device's interval is below the least
// one: the connection, the device's description, its interval, the least.
inline const QString SLoadBelowLeastInterval =
    QStringLiteral("'%1': the logging interval of '%2' is %3, below the least logging interval of %4.");
inline const QString SStartLogging = QStringLiteral("Are you sure you want to start data logging?");
inline const QString SStopLogging = QStringLiteral("Are you sure you want to stop data logging?");
inline const QString SOpenTemplateFailed = QStringLiteral("Failed to open the template - ");
inline const QString SWriteSummaryFailed = QStringLiteral("Failed to write the summary log - ");
inline const QString SWriteLogFailed = QStringLiteral("Failed to write the data log of '%1' - ");
inline const QString SCannotReadFile = QStringLiteral("Cannot read the file \"%1\": %2");
inline const QString SEmptyLogFile = QStringLiteral("The file \"%1\" is empty.");
inline const QString SCannotWriteFile = QStringLiteral("Cannot write the file \"%1\": %2");
inline const QString SCannotCreateFolder = QStringLiteral("Cannot create the folder \"%1\".");
inline const QString SMissingSheet = QStringLiteral("The workbook \"%1\" has no sheet \"%2\".");
inline const QString SOtherSumMembers = QStringLiteral("The summary file \"%1\" names other devices.");
inline const QString SCannotKeepFile = QStringLiteral("Cannot keep the earlier file \"%1\" as \"%2\".");
inline const QString SLogFileInUse =
    QStringLiteral("The log file \"%1\" is being written by another copy of the program; data logging is "
                   "stopped. Choose another log file name or folder in Data Log Settings, or stop logging in the "
                   "other copy.");
// Two logging devices of this copy whose name and folder lead to the same
// files: both devices (DefaultLogName) and the files without their date.
inline const QString SSharedLogFiles =
    QStringLiteral("'%1' and '%2' would log into the same files \"%3.*\". Choose another log file name or folder "
                   "for one of them in Data Log Settings.");

// Data Log Settings dialog.
inline const QString SFileAlreadyExists = QStringLiteral("The file already exists!");
inline const QString SChooseFolder = QStringLiteral("Choose the destination folder");
