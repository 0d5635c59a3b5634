// Text log files stay open between records, within a budget of open files.
// What another program does to a file between two records is seen as it is
// when every record opens its file anew (a budget of no files); files beyond
// the budget are written the same, opened for their record; and a process
// that runs out of descriptors gets them back from the kept files.
#include "logging/LogFileNames.h"
#include "logging/OpenLogFile.h"
#include "logging/TextLogWriter.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Record n is stamped n minutes after this time, and every record falls on the date used in the
// file names.
const QDateTime kKeptLogFileFirst(QDate(2024, 1, 5), QTime(10, 0, 0));
// Each record writes one file per category listed here. The fixed counts of 4 files in the tests
// below depend on the length of this list.
constexpr int kKeptLogFileCategories[] = {lcRealTime, lcEnergy, lcPulseInput, lcAnalogInput};
// Every record opens its file and closes it after.
constexpr TOpenLogFileLimits kNoneKept{0, 0};
// The first number is how many files may stay open, the second how long one must be idle before it
// gives way. Both are far above what a test run reaches, so no file is closed by the budget.
constexpr TOpenLogFileLimits kAllKept{1000, 3600 * 1000};

class KeptLogFileTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }
  // The limits apply to the whole process and not to one writer, so they are reset here to keep
  // one test's budget out of the next.
  void TearDown() override { SetOpenLogFileLimits(std::nullopt); }

  static TLogSetSpec Spec(const QString &Folder) {
    TLogSetSpec spec;
    spec.LogFilePath = Folder;
    spec.LogFileName = QStringLiteral("Boiler");
    spec.FileDate = QStringLiteral("20240105");
    spec.TemplateName = TTestFamilyForm::kTemplateName;
    for (const int c : kKeptLogFileCategories) spec.Categories[c] = true;
    return spec;
  }
  // Builds the name from the same folder, set name and date as Spec. If one of the two changes,
  // the other must follow, or the tests will look for files that were not written.
  static QString File(const QString &Folder, int Category) {
    return LogSetName(Folder, QStringLiteral("Boiler"), QStringLiteral("20240105"))
        .File(Category, LogFileExtension(lfText));
  }

  // Record n in every category.
  void Write(TTextLogWriter &Writer, int n) {
    for (const int c : kKeptLogFileCategories) {
      // The first value names both record and category: record 2 holds 200 plus the category
      // number. A line in the wrong file or from the wrong record is thus recognisable.
      values[c] = {100.0 * n + c, 0.5};
      received[c] = true;
    }
    time = kKeptLogFileFirst.addSecs(60 * n);
    Writer.Write({time, values, received}, {});
  }

  // A file that cannot be opened gives an empty array, the same as an empty file.
  static QByteArray Bytes(const QString &FileName) {
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void WriteBytes(const QString &FileName, const QByteArray &Data) {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Data), Data.size());
  }

  // Every category's file in Folder after Records records.
  std::map<int, QByteArray> SetAfter(const QString &Folder, int Records,
                                     const std::function<void(int)> &AfterEach = {}) {
    // The writer lives until the return, so the files below are read while the set is still open.
    // Each record must therefore already be visible to another reader of the file, and not only
    // after closing.
    TTextLogWriter writer;
    writer.Open(Spec(Folder), false, {});
    for (int n = 0; n < Records; ++n) {
      Write(writer, n);
      if (AfterEach) AfterEach(n);
    }
    std::map<int, QByteArray> files;
    for (const int c : kKeptLogFileCategories) files[c] = Bytes(File(Folder, c));
    return files;
  }

  TLogValues values;
  TCategoryReceived received{};
  QDateTime time;
};

TEST_F(KeptLogFileTest, AnotherProgramsChangeBetweenRecordsIsSeenAsWithoutKeptFiles) {
  struct Case {
    const char *name;
    // Done to the Real-Time file after the second record.
    std::function<void(const QString &File)> change;
    // The Real-Time file's lines after the third record, the header left out.
    QStringList after;
  };
  const auto line = [](int n) {
    return QLocale().toString(kKeptLogFileFirst.addSecs(60 * n), QStringLiteral("M/d/yyyy h:mm:ss AP")) +
           QStringLiteral("\t%1\t0.5").arg(100 * n + lcRealTime);
  };
  const Case cases[] = {
      {"removed", [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); }, {line(2), "EOF"}},
      {"renamed away", [](const QString &file) { ASSERT_TRUE(QFile::rename(file, file + ".moved")); },
       {line(2), "EOF"}},
      {"replaced by a copy with a line more",
       [](const QString &file) {
         // The file ends with "EOF" and CR LF, 5 bytes, so the new line goes in just before that
         // end mark. The copy then takes over the name, while a handle kept from before would
         // still refer to the removed file.
         QByteArray bytes = Bytes(file);
         bytes.insert(bytes.size() - 5, "by hand\r\n");
         WriteBytes(file + ".copy", bytes);
         ASSERT_TRUE(QFile::remove(file));
         ASSERT_TRUE(QFile::rename(file + ".copy", file));
       },
       {line(0), line(1), "by hand", line(2), "EOF"}},
      {"cut back to its header in place",
       [](const QString &file) {
         // Keeps everything up to and including the first line break. It is still the same file,
         // only shorter, so a write position remembered from the last record would lie beyond its
         // end.
         const QByteArray bytes = Bytes(file);
         WriteBytes(file, bytes.left(bytes.indexOf('\n') + 1));
       },
       {line(2), "EOF"}},
  };
  for (const Case &c : cases) {
    // Both budgets are held to the same expected lines, which makes the run without kept files the
    // reference for the other.
    for (const TOpenLogFileLimits limits : {kNoneKept, kAllKept}) {
      SetOpenLogFileLimits(limits);
      const QString folder = TestDir() + QStringLiteral("/%1-%2").arg(c.name).arg(limits.Files);
      const QString file = File(folder, lcRealTime);
      QByteArray before;
      SetAfter(folder, 3, [&](int n) {
        // Records count from 0, so 1 is the second record; the third is then written to whatever
        // the change has left.
        if (n != 1) return;
        before = Bytes(file);
        c.change(file);
      });
      EXPECT_EQ(ReadCrlfLines(file).mid(1), c.after) << c.name << ", kept files: " << limits.Files;
      if (QFile::exists(file + ".moved")) {
        EXPECT_EQ(Bytes(file + ".moved"), before) << "the moved file gets nothing";
      }
    }
  }
}

TEST_F(KeptLogFileTest, FilesBeyondTheBudgetAreWrittenTheSame) {
  SetOpenLogFileLimits(kAllKept);
  // The run with every file kept open supplies the reference bytes for the tighter budgets.
  const std::map<int, QByteArray> expected = SetAfter(TestDir() + "/all", 4);
  ASSERT_EQ(OpenLogFileCount(), 0) << "a closed set keeps no file open";
  struct Case {
    const char *name;
    TOpenLogFileLimits limits;
  };
  // Four files compete for the places. With a long idle time the two files kept first hold theirs
  // and the others are opened for each record; with an idle time of 0 the single place can pass on
  // at once.
  const Case cases[] = {
      {"two kept, the others opened per record", {2, 3600 * 1000}},
      {"one kept, an idle file giving way to the next", {1, 0}},
  };
  for (const Case &c : cases) {
    SetOpenLogFileLimits(c.limits);
    const QString folder = TestDir() + "/" + c.name;
    const std::map<int, QByteArray> written = SetAfter(folder, 4, [&](int) {
      EXPECT_LE(OpenLogFileCount(), c.limits.Files) << c.name;
    });
    for (const int c2 : kKeptLogFileCategories) EXPECT_EQ(written.at(c2), expected.at(c2)) << c.name << ", category " << c2;
    EXPECT_EQ(OpenLogFileCount(), 0) << c.name;
  }
}

TEST_F(KeptLogFileTest, AFileMadeByAnotherProgramBeforeTheFirstRecordIsReplacedByTheSet) {
  const QString folder = TestDir() + "/made";
  TTextLogWriter writer;
  // The foreign file is put in place after Open and before the first record, so it is the first
  // Write that has to deal with it.
  writer.Open(Spec(folder), false, {});
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteBytes(File(folder, lcRealTime), "made by hand\r\n");
  Write(writer, 0);
  Write(writer, 1);
  const QStringList lines = ReadCrlfLines(File(folder, lcRealTime));
  EXPECT_EQ(lines.size(), 4) << "header, 2 records, EOF";
  EXPECT_EQ(lines.value(0), "Time\tUa(V)\tIa(A)") << "the template's header, not the other program's line";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << "no temporary file left";
}

// The process's open-file limit lowered to the descriptors in use: a new
// set can be written only with descriptors the kept files give back, and
// the sets then take turns with the few there are.
TEST_F(KeptLogFileTest, RunningOutOfDescriptorsClosesTheKeptFiles) {
  SetOpenLogFileLimits(kAllKept);
  TTextLogWriter first;
  first.Open(Spec(TestDir() + "/first"), false, {});
  Write(first, 0);
  ASSERT_EQ(OpenLogFileCount(), 4);
  TTextLogWriter second;
  second.Open(Spec(TestDir() + "/second"), false, {});
  // The folder is made before the limit is lowered, so that the files themselves are all the
  // second set still has to create.
  ASSERT_TRUE(QDir().mkpath(TestDir() + "/second"));

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // open returns the lowest free number, so every number below it is in use. The limit is one more
  // than the highest number allowed: if this gives 12, a limit of 12 allows 0 to 11, all taken.
  const int lowestFree = open("/dev/null", O_RDONLY);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit tight = saved;
  tight.rlim_cur = rlim_t(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);

  // An exception is kept as text so that the limit is restored on this path too. An early exit
  // from here would leave the whole test process without free descriptors.
  QString failure;
  try {
    // The sets alternate, so each must get by with descriptors the other gives up. The first set
    // already has record 0 and continues with 1 to 3, making 4 records against 3 in the second.
    for (int n = 0; n < 3; ++n) {
      Write(second, n);
      Write(first, n + 1);
    }
  } catch (const std::exception &e) {
    failure = QString::fromUtf8(e.what());
  }
  // Restored before the checks, because reading the files back needs descriptors as well.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_LE(OpenLogFileCount(), 2) << "the budget shrinks to half of what was kept";
  for (const int c : kKeptLogFileCategories) {
    EXPECT_EQ(ReadCrlfLines(File(TestDir() + "/first", c)).size(), 6) << "header, 4 records, EOF";
    EXPECT_EQ(ReadCrlfLines(File(TestDir() + "/second", c)).size(), 5) << "header, 3 records, EOF";
  }
}

} // namespace
