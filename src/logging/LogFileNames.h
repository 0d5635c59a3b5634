#pragma once
// Names of a device's log sets and of the templates they start from, keeping
// an earlier set that a new one would overwrite, and the end of a set's
// duration.
//   set file:  <LogFilePath>/<LogFileName>.<yyyymmdd>.<category>.txt (or .csv)
//   template:  <program folder>/TMPL/<TemplateName>.<category>.txtt (or .csvt)
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// A log name as it may stand in a file name: the characters a name may not
// hold (path separators among them) and control characters removed, so a
// name can never place files outside the set's folder.
QString SafeLogFileName(const QString &LogFileName);

// "yyyymmdd".
QString LogFileDate(const QDateTime &Time);

QString LogFileExtension(int Format);     // ".txt", ".csv"
QString LogTemplateExtension(int Format); // ".txtt", ".csvt"

// The files of one set: Folder/Base.<category><extension>, Base being the
// log name and the date.
struct TLogSetName {
  QString Folder;
  QString Base;
  QString File(int Category, const QString &Extension) const;
};

TLogSetName LogSetName(const QString &LogFilePath, const QString &LogFileName, const QString &FileDate);
QString LogTemplateFile(const QString &TemplateName, int Category, int Format);

// The workbook of a set (Excel): Folder/Base.xlsx; its template:
// <program folder>/TMPL/<TemplateName>.xlsx.
QString LogWorkbookFile(const TLogSetName &Set);
QString LogWorkbookTemplate(const QString &TemplateName);

// Renames the existing files Folder/Base<suffix> (one per suffix) to the
// first numbered base that is free for every suffix, "Base(1)<suffix>".
// Throws ELogFileError when a file cannot be renamed, ELogFileInUse (and
// renames nothing) when another copy of the program writes one of them. Rename renames a file
// (QFile::rename when empty).
using TRenameFile = std::function<bool(const QString &From, const QString &To)>;
void KeepEarlierFiles(const QString &Folder, const QString &Base, const QStringList &Suffixes,
                      const TRenameFile &Rename = {});

// Renames the existing files of Set (any category, this Extension) to the
// first numbered base that is free in every category, "Name.20240105(1)",
// so a new set of the same name overwrites nothing. Throws ELogFileError
// when a file cannot be renamed; the files renamed before stay renamed.
void KeepEarlierSet(const TLogSetName &Set, const QString &Extension);

// When the duration MonDays of a set opened at Start ends: 0 the Monday
// 00:00 after the week of Start; 1 the first of the next month; n = 2..46
// 00:00 of the day Start + n - 1 days. Null (never) for other values.
QDateTime LogPeriodEnd(int MonDays, const QDateTime &Start);
bool LogPeriodEnded(int MonDays, const QDateTime &Start, const QDateTime &Now);
