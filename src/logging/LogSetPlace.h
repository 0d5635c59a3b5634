#pragma once
// Where a device's log sets go: the name and folder that Data Log Settings
// apply from what was typed, and the files those settings lead to as the
// file system sees them. Two logging devices of this copy never share files:
// the dialog refuses such settings at OK, and Start Data Logging refuses
// them however they were made (an edited "Pelora.ini" among them).
#include <QList>
#include <QString>

// The log name OK applies from the typed Name: trimmed and cleaned of what
// no file name takes (CleanLogFileName); Default when nothing is left.
QString AppliedLogFileName(const QString &Name, const QString &Default);
// The program folder's "MonData", where logs go by default.
QString DefaultLogFolder();
// The typed Folder names an existing folder (relative ones under the
// program folder).
bool IsLogFolder(const QString &Folder);
// The folder OK applies from the typed Folder: cleaned, without a trailing
// separator, when it is a log folder, else DefaultLogFolder.
QString AppliedLogFilePath(const QString &Folder);

// The files of a device's sets, without their date, category and extension:
// the folder as the file system names it (links resolved while it exists,
// else cleaned) and the name as it stands in the file names. Devices with
// the same place write the same files. Compared exactly: file names on this
// system differ by case, so "Meter" and "meter" are two places.
QString LogSetPlace(const QString &LogFilePath, const QString &LogFileName);

struct TLogSetOwner {
  QString Device; // as messages name it: DefaultLogName
  QString LogFilePath;
  QString LogFileName;
};

// The refusal of the first two Owners, in their order, that would log into
// the same files, naming both and the files; empty when each has its own.
QString SharedLogSetRefusal(const QList<TLogSetOwner> &Owners);
