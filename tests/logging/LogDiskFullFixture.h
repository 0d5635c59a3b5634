#pragma once
// Writing a Text log set until the disk is full, and checking that its file
// holds whole rows only: header, the records written, "EOF".
#include "support/LogPrinters.h"
#include "logging/LogFileError.h"
#include "logging/LogFileNames.h"
#include "logging/TextLogWriter.h"
#include "support/LogTemplates.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

inline const QString kDiskFullDate = QStringLiteral("20240105");
inline const QDateTime kDiskFullFirst(QDate(2024, 1, 5), QTime(10, 0, 0));
inline const char *const kNoSpace = "No space left on device";

class LogDiskFull : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }

  TLogSetSpec Spec(const QString &Folder) const {
    TLogSetSpec spec;
    spec.LogFilePath = Folder;
    spec.LogFileName = QStringLiteral("Boiler");
    spec.FileDate = kDiskFullDate;
    spec.TemplateName = TTestFamilyForm::kTemplateName;
    spec.Format = lfText;
    spec.Categories[lcRealTime] = true;
    return spec;
  }

  QString File(const QString &Folder) const {
    return LogSetName(Folder, QStringLiteral("Boiler"), kDiskFullDate).File(lcRealTime, LogFileExtension(lfText));
  }

  // Record n: a Real-Time row with a long tail of values, so a record is
  // larger than the room a nearly full disk leaves.
  void Write(TLogWriter &Writer, int n, const TLogSettings &Settings = {}) {
    values[lcRealTime].clear();
    for (int i = 0; i < 40; ++i) values[lcRealTime] << 1000.0 * n + i + 0.25;
    received[lcRealTime] = true;
    time = kDiskFullFirst.addSecs(n);
    Writer.Write({time, values, received}, Settings);
  }

  QString Line(int n) const {
    QStringList fields{QLocale().toString(kDiskFullFirst.addSecs(n), QStringLiteral("M/d/yyyy h:mm:ss AP"))};
    for (int i = 0; i < 40; ++i) fields << QString::number(1000.0 * n + i + 0.25, 'g', 15);
    return fields.join(QLatin1Char('\t'));
  }

  // The file holds its header, exactly the records Written in order, and "EOF".
  void ExpectWholeRows(const QString &FileName, const QList<int> &Written) const {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\nEOF\r\n")) << "ends " << bytes.right(40).toStdString();
    const QStringList lines = ReadCrlfLines(FileName);
    QStringList expected{lines.value(0)};
    for (const int n : Written) expected << Line(n);
    expected << QStringLiteral("EOF");
    EXPECT_EQ(lines, expected);
  }

  // Writes records from n on until one fails (Written: those in the file
  // so far); checks the failure and the file after each of two failed
  // records; then MakeRoom and the next record lands after the last good one.
  void FillThenFree(TTextLogWriter &writer, QList<int> written, int n, const QString &Folder,
                    const std::function<void()> &MakeRoom) {
    QString error;
    for (; n < 5000 && error.isEmpty(); ++n) {
      try {
        Write(writer, n);
        written << n;
      } catch (const ELogFileError &e) {
        error = e.Message();
      }
    }
    ASSERT_FALSE(error.isEmpty()) << "the disk never filled";
    ASSERT_GE(written.size(), 2);
    EXPECT_TRUE(error.contains(QLatin1String(kNoSpace))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(File(Folder)))) << error.toStdString();
    ExpectWholeRows(File(Folder), written);
    EXPECT_THROW(Write(writer, n++), ELogFileError) << "still full";
    ExpectWholeRows(File(Folder), written);
    MakeRoom();
    Write(writer, n);
    written << n;
    ExpectWholeRows(File(Folder), written);
  }

  TLogValues values;
  TCategoryReceived received{};
  QDateTime time;
};

