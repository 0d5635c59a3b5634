#pragma once
// Whole files as bytes, for tests that write a file, change one key of it
// and read it back.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>

// The file's bytes, empty when it cannot be read.
inline QByteArray FileBytes(const QString &Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString &Path, const QByteArray &Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(Bytes), Bytes.size());
}

// Text (CRLF lines) with the line of Key replaced by Line.
inline QByteArray WithKeyLine(QByteArray Text, const QByteArray &Key, const QByteArray &Line) {
  const qsizetype from = Text.indexOf("\r\n" + Key + "=") + 2;
  EXPECT_GT(from, 1) << Key.toStdString();
  const qsizetype to = Text.indexOf("\r\n", from);
  return Text.replace(from, to - from, Line);
}

// Text with the line of each of Lines' keys replaced by that line ("Key=Value").
inline QByteArray WithKeyLines(QByteArray Text, std::initializer_list<QByteArray> Lines) {
  for (const QByteArray &line : Lines) Text = WithKeyLine(Text, line.left(line.indexOf('=')), line);
  return Text;
}
