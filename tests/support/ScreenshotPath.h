#pragma once
// Where the tests write their screenshots for a look: the build folder's
// "screenshots" (PELORA_SCREENSHOT_DIR), made when missing.
#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString ScreenshotPath(const QString &Name) {
#ifdef PELORA_SCREENSHOT_DIR
  const QString folder = QStringLiteral(PELORA_SCREENSHOT_DIR);
#else
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
#endif
  QDir().mkpath(folder);
  return QDir(folder).filePath(Name);
}
