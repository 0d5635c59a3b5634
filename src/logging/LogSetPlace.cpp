/*
 * Turns typed log names and folders into the ones applied, and finds devices whose settings lead
 * to the same files. Typed folders go through CleanFolder first, so relative and absolute
 * spellings of one directory come out alike. LogSetPlace then resolves links, and
 * SharedLogSetRefusal compares the resulting strings.
 */
#include "logging/LogSetPlace.h"

#include "logging/LogFileNames.h"
#include "logging/cstLogging.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString CleanFolder(const QString &Folder) {
  return QDir::cleanPath(QDir(AppDir()).absoluteFilePath(Folder.trimmed()));
}

} // namespace

QString AppliedLogFileName(const QString &Name, const QString &Default) {
  // Kept cleaned: a name pasted with a path in it cannot lead out of the folder.
  const QString cleaned = CleanLogFileName(Name);
  return cleaned.isEmpty() ? Default : cleaned;
}

QString DefaultLogFolder() { return AppDir() + QStringLiteral("MonData"); }

bool IsLogFolder(const QString &Folder) {
  // A blank folder would resolve to the program folder itself and pass isDir, so it is ruled out
  // first.
  return !Folder.trimmed().isEmpty() && QFileInfo(CleanFolder(Folder)).isDir();
}

QString AppliedLogFilePath(const QString &Folder) {
  return IsLogFolder(Folder) ? CleanFolder(Folder) : DefaultLogFolder();
}

QString LogSetPlace(const QString &LogFilePath, const QString &LogFileName) {
  const QString folder = CleanFolder(LogFilePath);
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return QDir(canonical.isEmpty() ? folder : canonical).filePath(SafeLogFileName(LogFileName));
}

QString SharedLogSetRefusal(const QList<TLogSetOwner> &Owners) {
  QList<QString> places;
  for (const TLogSetOwner &owner : Owners) {
    const QString place = LogSetPlace(owner.LogFilePath, owner.LogFileName);
    // Each earlier owner added exactly one place, so the index found here is also that owner's
    // index in Owners.
    if (const qsizetype first = places.indexOf(place); first >= 0) {
      const QString files = QDir(CleanFolder(owner.LogFilePath)).filePath(SafeLogFileName(owner.LogFileName));
      return SSharedLogFiles.arg(Owners[first].Device, owner.Device, QDir::toNativeSeparators(files));
    }
    places << place;
  }
  return {};
}
