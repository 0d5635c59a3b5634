#include "logging/LogFileNames.h"

#include "logging/LogCategories.h"
#include "logging/LogFileError.h"
#include "logging/cstLogging.h"
#include "shell/glbMain.h"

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

void KeepEarlierSet(const TLogSetName &Set, const QString &Extension) {
  QList<int> existing;
  for (int c = 0; c < kLogCategoryCount; ++c)
    if (QFile::exists(Set.File(c, Extension))) existing << c;
  if (existing.isEmpty()) return;
  TLogSetName kept = Set;
  for (int n = 1;; ++n) {
    kept.Base = Set.Base + QStringLiteral("(%1)").arg(n);
    bool free = true;
    for (int c = 0; c < kLogCategoryCount && free; ++c) free = !QFile::exists(kept.File(c, Extension));
    if (free) break;
  }
  for (const int c : existing) {
    const QString from = Set.File(c, Extension);
    const QString to = kept.File(c, Extension);
    if (!QFile::rename(from, to))
      throw ELogFileError(SCannotKeepFile.arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
  }
}

QDateTime LogPeriodEnd(int MonDays, const QDateTime &Start) {
  const QDate day = Start.date();
  QDate end;
  if (MonDays == 0) end = day.addDays(7 - (day.dayOfWeek() - 1));
  else if (MonDays == 1) end = QDate(day.year(), day.month(), 1).addMonths(1);
  else if (MonDays >= 2 && MonDays <= 46) end = day.addDays(MonDays - 1);
  else return {};
  return QDateTime(end, QTime(0, 0));
}

bool LogPeriodEnded(int MonDays, const QDateTime &Start, const QDateTime &Now) {
  const QDateTime end = LogPeriodEnd(MonDays, Start);
  return end.isValid() && Now >= end;
}
