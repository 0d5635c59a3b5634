// Two copies of the program logging the same device names into one folder:
// a set another copy is writing is neither continued, nor moved aside, nor
// written over; the opening is refused naming the file, and the set opens
// once the other copy has let it go, or has ended without letting go (a
// crash). The other copy is a real process: this test program started
// again, logging the set with the same writers until its input closes.
#include "logging/ExcelLogWriter.h"
#include "logging/LogFileError.h"
#include "logging/LogFileNames.h"
#include "logging/TextLogWriter.h"
#include "logging/cstLogging.h"
#include "LogFixture.h"
#include "support/LogTemplates.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

const QString kDate = QStringLiteral("20240105");
const QString kName = QStringLiteral("Feeder");
const QDateTime kFirstRecord(QDate(2024, 1, 5), QTime(10, 0, 0));
// What the other copy is told through its environment.
constexpr char kHolderFolder[] = "PELORA_LOG_HOLDER_FOLDER";
constexpr char kHolderFormat[] = "PELORA_LOG_HOLDER_FORMAT";
constexpr char kHolderDate[] = "PELORA_LOG_HOLDER_DATE";
constexpr char kLogging[] = "holder-logged-its-record";
// Ample for a process to start and open its set on a loaded machine.
constexpr int kProcessLimitMs = 60000;

TLogSetSpec Spec(const QString &Folder, int Format, const QString &Date = kDate) {
  TLogSetSpec spec;
  spec.LogFilePath = Folder;
  spec.LogFileName = kName;
  spec.FileDate = Date;
  spec.TemplateName = TTestFamilyForm::kTemplateName;
  spec.Format = Format;
  spec.Categories[lcRealTime] = spec.Categories[lcEnergy] = true;
  return spec;
}

std::unique_ptr<TLogWriter> Writer(int Format) {
  if (Format == lfExcel) return std::make_unique<TExcelLogWriter>();
  return std::make_unique<TTextLogWriter>();
}

void WriteRecord(TLogWriter &Writer, int Minutes) {
  TLogValues values;
  values[lcRealTime] = {230.5, 1.5};
  values[lcEnergy] = {100.0 + Minutes, 200};
  TCategoryReceived received{};
  received[lcRealTime] = received[lcEnergy] = true;
  const QDateTime time = kFirstRecord.addSecs(60 * Minutes);
  Writer.Write({time, values, received}, {});
  Writer.Flush();
}

// The other copy: opens the set named by its environment as a new set,
// logs a record, says so and keeps the set open until its input closes.
TEST(LogFileHolder, LogsItsSetUntilItsInputCloses) {
  const QString folder = qEnvironmentVariable(kHolderFolder);
  if (folder.isEmpty()) GTEST_SKIP() << "the other copy of LogFileLockTest, started by it";
  ASSERT_TRUE(InstallTestTemplates());
  const int format = qEnvironmentVariableIntValue(kHolderFormat);
  const std::unique_ptr<TLogWriter> writer = Writer(format);
  writer->Open(Spec(folder, format, qEnvironmentVariable(kHolderDate)), false, {});
  WriteRecord(*writer, 0);
  std::cout << kLogging << std::endl;
  while (std::cin.get() != EOF) {
  }
}

// The other copy, logging the set Feeder.<Date> of Format into Folder.
class TOtherCopy {
public:
  ~TOtherCopy() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(kProcessLimitMs);
  }
  // Starts it and waits until it has logged its record.
  void Start(const QString &Folder, int Format, const QString &Date = kDate) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHolderFolder), Folder);
    environment.insert(QString::fromLatin1(kHolderFormat), QString::number(Format));
    environment.insert(QString::fromLatin1(kHolderDate), Date);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=LogFileHolder.LogsItsSetUntilItsInputCloses")});
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          said += process.readAllStandardOutput();
          return said.contains(kLogging) || process.state() == QProcess::NotRunning;
        },
        kProcessLimitMs));
    ASSERT_TRUE(said.contains(kLogging)) << said.toStdString();
  }
  bool Ended() {
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kProcessLimitMs);
  }

  QProcess process;
};

class TwoCopiesLogging : public testing::TestWithParam<int> {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }
  int Format() const { return GetParam(); }
  QString Folder() const { return TestDir() + QStringLiteral("/MonData"); }
  TLogSetSpec SetSpec() const { return Spec(Folder(), Format()); }
  // The files of the set, and what they hold.
  QStringList Files() const {
    const TLogSetName set = LogSetName(Folder(), kName, kDate);
    if (Format() == lfExcel) return {LogWorkbookFile(set)};
    return {set.File(lcRealTime, LogFileExtension(Format())), set.File(lcEnergy, LogFileExtension(Format()))};
  }
  QList<QByteArray> Contents() const {
    QList<QByteArray> contents;
    for (const QString &file : Files()) {
      QFile in(file);
      contents << (in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    }
    return contents;
  }
  QStringList Listing() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

  // Every opening of the set is refused, naming its file, and leaves the
  // other copy's files as they were.
  void ExpectRefused() {
    const QList<QByteArray> before = Contents();
    const QStringList listing = Listing();
    for (const bool continued : {true, false}) {
      const std::unique_ptr<TLogWriter> writer = Writer(Format());
      try {
        writer->Open(SetSpec(), continued, {});
        ADD_FAILURE() << "opened " << (continued ? "to continue" : "anew");
      } catch (const ELogFileInUse &e) {
        EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(Files().first())) ||
                    e.Message().contains(QDir::toNativeSeparators(Files().last())))
            << e.what();
        EXPECT_TRUE(e.Message().contains("another copy of the program")) << e.what();
      }
    }
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Listing(), listing) << "nothing moved aside or added";
  }

  // Opens the set to continue it and logs a record after the other copy's.
  void ExpectContinued() {
    const std::unique_ptr<TLogWriter> writer = Writer(Format());
    EXPECT_GT(writer->Open(SetSpec(), true, {}), 1) << "continued after the other copy's record";
    WriteRecord(*writer, 1);
    EXPECT_EQ(Listing().filter("(1)"), QStringList()) << "continued, not started anew";
  }

  TOtherCopy other;
};

TEST_P(TwoCopiesLogging, ASetAnotherCopyWritesIsRefusedUntilItLetsGo) {
  ASSERT_NO_FATAL_FAILURE(other.Start(Folder(), Format()));
  ExpectRefused();
  other.process.closeWriteChannel();
  ASSERT_TRUE(other.Ended());
  EXPECT_EQ(other.process.exitCode(), 0);
  ExpectContinued();
}

TEST_P(TwoCopiesLogging, ASetOfACopyThatEndedWithoutLettingGoOpens) {
  ASSERT_NO_FATAL_FAILURE(other.Start(Folder(), Format()));
  other.process.kill();
  ASSERT_TRUE(other.Ended());
  ExpectContinued();
}

// Within one copy the set is opened again as before (a new period, a
// restart of logging): the copy's own lock does not stand in its way.
TEST_P(TwoCopiesLogging, OneCopyOpensItsOwnSetAgain) {
  const std::unique_ptr<TLogWriter> first = Writer(Format());
  first->Open(SetSpec(), false, {});
  WriteRecord(*first, 0);
  const std::unique_ptr<TLogWriter> second = Writer(Format());
  EXPECT_NO_THROW(second->Open(SetSpec(), false, {}));
  EXPECT_EQ(Listing().filter("(1)").size(), Files().size()) << "the earlier set kept under a numbered name";
}

// Start Data Logging where another copy logs a device's set: logging does
// not start, and the message names the file, with no other failure's heading.
class TwoCopiesStarting : public LogFixture {
protected:
  TOtherCopy other;
};

TEST_F(TwoCopiesStarting, TheSecondIsToldWhichFileTheFirstWrites) {
  Add(1, kName);
  ASSERT_NO_FATAL_FAILURE(other.Start(Folder(), lfText, LogFileDate(now)));
  const QString file = LogSetName(Folder(), kName, LogFileDate(now)).File(lcRealTime, LogFileExtension(lfText));
  EXPECT_FALSE(Start());
  EXPECT_FALSE(scheduler->LoggingActive());
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[1].Caption, "Error");
  EXPECT_EQ(dialogs.Shown[1].Text, SLogFileInUse.arg(QDir::toNativeSeparators(file)));
  EXPECT_TRUE(host.ActiveChanges.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, TwoCopiesLogging, testing::Values(lfText, lfCsv, lfExcel),
                         [](const auto &info) {
                           return info.param == lfText ? "Text" : info.param == lfCsv ? "Csv" : "Excel";
                         });

} // namespace
