#pragma once
#include <QString>

// The temporary folder of the running test (removed when the test ends).
// Benchmarks set their own.
QString TestDir();
void SetTestDir(const QString &path);
