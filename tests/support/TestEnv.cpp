/*
 * Holds one process-wide path, empty until SetTestDir sets it.
 */
#include "support/TestEnv.h"

namespace {
QString &CurrentTestDir() {
  static QString dir;
  return dir;
}
} // namespace

QString TestDir() { return CurrentTestDir(); }
void SetTestDir(const QString &path) { CurrentTestDir() = path; }
