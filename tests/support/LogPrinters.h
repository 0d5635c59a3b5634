#pragma once
// Readable failure output for the Qt texts the logging tests compare.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &Text, std::ostream *Out) { *Out << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QStringList &Lines, std::ostream *Out) {
  *Out << "{";
  for (const QString &line : Lines) *Out << "\n  \"" << line.toStdString() << '"';
  *Out << " }";
}
