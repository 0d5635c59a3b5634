#pragma once
// Failure messages that show Qt values as text.
#include <QColor>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &Text, std::ostream *Out) { *Out << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QColor &Color, std::ostream *Out) { *Out << Color.name().toStdString(); }
