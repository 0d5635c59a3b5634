/*
 * Makes the test's folder the program folder and fills its TMPL with copied templates, then with
 * workbooks made from the same source folder; a separate reader splits a text file into lines.
 * Both installers stop at the first failure and leave what was copied so far.
 */
#include "support/LogTemplates.h"

#include "logging/WorkbookTemplates.h"
#include "shell/glbMain.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

bool InstallTestTemplates() {
  SetAppDirForTests(TestDir());
  const QDir source(QStringLiteral(PELORA_SOURCE_DIR "/tests/support/TMPL"));
  const QDir target(TestDir() + QStringLiteral("/TMPL"));
  if (!QDir().mkpath(target.path())) return false;
  const QStringList templates = source.entryList(QDir::Files);
  if (templates.isEmpty()) return false;
  // QFile::copy does not overwrite, so a file of the same name already in TMPL makes this answer
  // false.
  for (const QString &name : templates)
    if (!QFile::copy(source.filePath(name), target.filePath(name))) return false;
  // The workbook templates, as the build makes them for the program folder.
  return MakeWorkbookTemplates(source.path(), target.path(), nullptr);
}

bool InstallProgramTemplates(const QStringList &Names) {
  SetAppDirForTests(TestDir());
  const QDir source(QStringLiteral(PELORA_SOURCE_DIR "/resources/TMPL"));
  const QDir target(TestDir() + QStringLiteral("/TMPL"));
  if (!QDir().mkpath(target.path())) return false;
  for (const QString &name : Names) {
    const QStringList templates = source.entryList({name + QStringLiteral(".*")}, QDir::Files);
    if (templates.isEmpty()) return false;
    for (const QString &file : templates) {
      // Removing an earlier copy first lets the install be repeated in one folder.
      QFile::remove(target.filePath(file));
      if (!QFile::copy(source.filePath(file), target.filePath(file))) return false;
    }
    if (!MakeWorkbookTemplate(source.path(), target.path(), name, nullptr)) return false;
  }
  return true;
}

QStringList ReadCrlfLines(const QString &FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(file.readAll());
  // Without this, "a\r\nb\r\n" would split into three entries, the last one empty.
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  if (text.isEmpty()) return {};
  return text.split(QStringLiteral("\r\n"));
}
