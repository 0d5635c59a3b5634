/*
 * Builds the paths of log sets and their templates, moves earlier files out of a new set's way and
 * works out when a set's duration ends. A log name is cleaned before the date is added, and the
 * resulting base serves both the category files and the workbook. Keeping an earlier set turns
 * each category into a suffix and renames the files found under one common number.
 */
#include "logging/LogFileNames.h"

#include "logging/LogFileLock.h"

#include "logging/LogCategories.h"
#include "logging/LogFileError.h"
#include "logging/cstLogging.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>

QString SafeLogFileName(const QString &LogFileName) {
  QString name = CleanLogFileName(LogFileName);
  name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return name;
}

QString LogFileDate(const QDateTime &Time) { return Time.toString(QStringLiteral("yyyyMMdd")); }

QString LogFileExtension(int Format) { return Format == lfCsv ? QStringLiteral(".csv") : QStringLiteral(".txt"); }

QString LogTemplateExtension(int Format) {
  return Format == lfCsv ? QStringLiteral(".csvt") : QStringLiteral(".txtt");
}

QString TLogSetName::File(int Category, const QString &Extension) const {
  return QDir(Folder).filePath(Base + QLatin1Char('.') + LogCategory(Category) + Extension);
}

TLogSetName LogSetName(const QString &LogFilePath, const QString &LogFileName, const QString &FileDate) {
  return {LogFilePath, SafeLogFileName(LogFileName) + QLatin1Char('.') + FileDate};
}

QString LogTemplateFile(const QString &TemplateName, int Category, int Format) {
  return AppDir() + QStringLiteral("TMPL/") + TemplateName + QLatin1Char('.') + LogCategory(Category) +
         LogTemplateExtension(Format);
}

QString LogWorkbookFile(const TLogSetName &Set) { return QDir(Set.Folder).filePath(Set.Base + QStringLiteral(".xlsx")); }

QString LogWorkbookTemplate(const QString &TemplateName) {
  return AppDir() + QStringLiteral("TMPL/") + TemplateName + QStringLiteral(".xlsx");
}

void KeepEarlierFiles(const QString &Folder, const QString &Base, const QStringList &Suffixes,
                      const TRenameFile &Rename) {
  const QDir dir(Folder);
  QStringList existing;
  for (const QString &suffix : Suffixes)
    if (QFile::exists(dir.filePath(Base + suffix))) existing << suffix;
  if (existing.isEmpty()) return;
  // Another copy's log is neither moved nor written over.
  for (const QString &suffix : existing) CheckLogFileFree(dir.filePath(Base + suffix));
  QString kept;
  for (int n = 1;; ++n) {
    kept = Base + QStringLiteral("(%1)").arg(n);
    bool free = true;
    // Every suffix is tested, not just the existing ones, so files moved together share one
    // number: if only Base.a has to move but Base(1).b is there, n goes on to 2.
    for (const QString &suffix : Suffixes) free = free && !QFile::exists(dir.filePath(kept + suffix));
    if (free) break;
  }
  for (const QString &suffix : existing) {
    const QString from = dir.filePath(Base + suffix);
    const QString to = dir.filePath(kept + suffix);
    if (!(Rename ? Rename(from, to) : QFile::rename(from, to)))
      throw ELogFileError(SCannotKeepFile.arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
  }
}

void KeepEarlierSet(const TLogSetName &Set, const QString &Extension) {
  QStringList suffixes;
  for (int c = 0; c < kLogCategoryCount; ++c) suffixes << QLatin1Char('.') + LogCategory(c) + Extension;
  KeepEarlierFiles(Set.Folder, Set.Base, suffixes);
}

QDateTime LogPeriodEnd(int MonDays, const QDateTime &Start) {
  const QDate day = Start.date();
  QDate end;
  // Qt numbers the days from Monday 1 to Sunday 7, so a Wednesday adds 7 - 2 = 5 days and a Monday
  // a full 7; both land on the next Monday, never on the start day itself.
  if (MonDays == 0) end = day.addDays(7 - (day.dayOfWeek() - 1));
  else if (MonDays == 1) end = QDate(day.year(), day.month(), 1).addMonths(1);
  else if (MonDays >= 2 && MonDays <= 46) end = day.addDays(MonDays - 1);
  else return {};
  return QDateTime(end, QTime(0, 0));
}

bool LogPeriodEnded(int MonDays, const QDateTime &Start, const QDateTime &Now) {
  const QDateTime end = LogPeriodEnd(MonDays, Start);
  // A MonDays outside 0 to 46 gives a null end, so validity is tested before the comparison and
  // such a set never ends by its duration.
  return end.isValid() && Now >= end;
}
