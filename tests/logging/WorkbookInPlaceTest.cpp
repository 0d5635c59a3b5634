// A log workbook takes its records in place: between the rewrites that give
// a sheet more room the file keeps its size, every state of it is a
// complete workbook and it stays within twice its compressed size; a
// workbook of an earlier version is written anew once and then goes on
// taking records; a set started after its template changed takes the
// changed template; a writer killed with SIGKILL in the middle of a run of
// records leaves a workbook that openpyxl reads with every record but at
// most the one in flight, and the set goes on from it. A closed workbook is
// compressed off the calling thread with every record, also when a set of
// the same name opens right after it, and a kill during the compression
// leaves a complete workbook with every record.
#include "logging/ExcelLogWriter.h"
#include "logging/LogFileNames.h"
#include "logging/LogWorkbookPackage.h"
#include "logging/LogWorkbookPool.h"
#include "logging/LogWorkbookSaver.h"
#include "platform/Workbook.h"
#include "support/LogPrinters.h"
#include "support/LogTemplates.h"
#include "support/Openpyxl.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kWorkbookInPlaceDate = QStringLiteral("20240105");
const QDateTime kFirst(QDate(2024, 1, 5), QTime(10, 0, 0));
constexpr int kValues = 12;
// The categories the records fill: two sheets of the test family's template.
constexpr int kCategories[] = {lcRealTime, lcEnergy};

TLogSetSpec Spec(const QString &Folder) {
  TLogSetSpec spec;
  spec.LogFilePath = Folder;
  spec.LogFileName = QStringLiteral("Boiler");
  spec.FileDate = kWorkbookInPlaceDate;
  spec.TemplateName = TTestFamilyForm::kTemplateName;
  spec.Format = lfExcel;
  for (const int c : kCategories) spec.Categories[c] = true;
  return spec;
}

QString SetFile(const QString &Folder) { return LogWorkbookFile(LogSetName(Folder, QStringLiteral("Boiler"), kWorkbookInPlaceDate)); }

double Value(int Record, int Category, int Column) { return Record * 1000.0 + Category * 100 + Column + 0.5; }

void WriteRecord(TLogWriter &Writer, int Record) {
  TLogValues values;
  TCategoryReceived received{};
  for (const int c : kCategories) {
    for (int i = 0; i < kValues; ++i) values[c] << Value(Record, c, i);
    received[c] = true;
  }
  Writer.Write({kFirst.addSecs(Record), values, received}, {});
}

// How many records each sheet of the file holds, read by our reader, all
// checked: rows from 2 on, in order, each with its values, then "EOF". An
// error text when the file is not such a workbook.
QString CountRecords(const QString &FileName, std::vector<int> &Records) {
  TWorkbook book;
  QString error;
  if (!book.Open(FileName, &error)) return error;
  Records.clear();
  for (const int c : kCategories) {
    const TWorksheet *sheet = book.Sheet(LogCategory(c));
    if (!sheet) return QStringLiteral("no sheet ") + LogCategory(c);
    int n = 0;
    for (; sheet->Cell(n + 2, 1).typeId() == QMetaType::QDateTime; ++n) {
      if (sheet->Cell(n + 2, 1).toDateTime() != kFirst.addSecs(n)) return QStringLiteral("record %1 out of place").arg(n);
      for (int i = 0; i < kValues; ++i)
        if (sheet->Cell(n + 2, i + 2).toDouble() != Value(n, c, i))
          return QStringLiteral("record %1, value %2 wrong").arg(n).arg(i);
    }
    if (n > 0 && sheet->Cell(n + 2, 1).toString() != QLatin1String("EOF")) return QStringLiteral("no EOF row");
    Records.push_back(n);
  }
  return {};
}

// Through openpyxl: per sheet the index of its last record (-1 for none).
// Every row's values must be those of its record (found by its time), and
// the records in order; after a kill a sheet may lack the one in flight.
QString LastRecordsWithOpenpyxl(const QString &FileName, std::vector<int> &Last) {
  const OpenpyxlBook book = ReadWithOpenpyxl(FileName);
  if (!book.Error.isEmpty()) return book.Error;
  Last.clear();
  for (const int c : kCategories) {
    const auto sheet = std::find_if(book.Sheets.cbegin(), book.Sheets.cend(),
                                    [&](const OpenpyxlSheet &s) { return s.Name == LogCategory(c); });
    if (sheet == book.Sheets.cend()) return QStringLiteral("no sheet ") + LogCategory(c);
    int row = 2, last = -1;
    for (; sheet->Cells.value({row, 1}).Type == QLatin1String("date"); ++row) {
      const int n = int(kFirst.secsTo(QDateTime::fromString(sheet->Cells.value({row, 1}).Value.toString(), Qt::ISODate)));
      if (n <= last) return QStringLiteral("row %1 out of order").arg(row);
      for (int i = 0; i < kValues; ++i)
        if (sheet->Cells.value({row, i + 2}).Value.toDouble() != Value(n, c, i))
          return QStringLiteral("row %1, value %2 wrong").arg(row).arg(i);
      last = n;
    }
    if (row > 2 && sheet->Cells.value({row, 1}).Value.toString() != QLatin1String("EOF"))
      return QStringLiteral("no EOF row");
    Last.push_back(last);
  }
  return {};
}

class WorkbookInPlace : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(InstallTestTemplates()); }
};

TEST_F(WorkbookInPlace, RecordsGoInPlaceAndEveryStateIsAWholeWorkbook) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  TExcelLogWriter writer;
  ASSERT_EQ(writer.Open(Spec(folder), false, {}), 1);
  int inPlace = 0, rewrites = 0;
  qint64 size = QFileInfo(file).size();
  for (int n = 0; n < 400; ++n) {
    WriteRecord(writer, n);
    writer.Flush();
    const qint64 now = QFileInfo(file).size();
    (now == size ? inPlace : rewrites) += 1;
    size = now;
    if (n % 37 != 0 && n != 399) continue;
    std::vector<int> records;
    const QString error = CountRecords(file, records);
    ASSERT_TRUE(error.isEmpty()) << "after record " << n << ": " << error.toStdString();
    EXPECT_EQ(records, std::vector<int>(std::size(kCategories), n + 1)) << "after record " << n;
    EXPECT_LE(QFileInfo(file).size(), 2 * RezippedSize(file)) << "after record " << n;
  }
  EXPECT_GT(inPlace, 300) << "records go into the file in place";
  EXPECT_GE(rewrites, 2) << "the sheets outgrew their room";
  std::vector<int> last;
  const QString error = LastRecordsWithOpenpyxl(file, last);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(last, std::vector<int>(std::size(kCategories), 399));
}

TEST_F(WorkbookInPlace, AWorkbookOfAnEarlierVersionIsWrittenAnewOnceAndGoesOn) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  // The earlier set, compressed as libxlsxwriter writes it.
  TWorkbook earlier;
  QString error;
  ASSERT_TRUE(earlier.Open(LogWorkbookTemplate(TTestFamilyForm::kTemplateName), &error)) << error.toStdString();
  for (const int c : kCategories) {
    TWorksheet *sheet = earlier.Sheet(LogCategory(c));
    ASSERT_TRUE(sheet);
    for (int n = 0; n < 30; ++n) {
      QVariantList cells{kFirst.addSecs(n)};
      for (int i = 0; i < kValues; ++i) cells << Value(n, c, i);
      sheet->SetRow(n + 2, 1, cells);
    }
    sheet->SetCell(32, 1, QStringLiteral("EOF"));
  }
  QDir().mkpath(folder);
  ASSERT_TRUE(earlier.SaveAs(file, &error)) << error.toStdString();
  const qint64 compressed = QFileInfo(file).size();

  TExcelLogWriter writer;
  ASSERT_EQ(writer.Open(Spec(folder), true, {}), 31);
  for (int n = 30; n < 60; ++n) WriteRecord(writer, n);
  writer.Flush();
  EXPECT_LE(QFileInfo(file).size(), 2 * RezippedSize(file)) << "written anew, with room";
  EXPECT_LT(QFileInfo(file).size(), 4 * compressed);
  std::vector<int> records;
  error = CountRecords(file, records);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(records, std::vector<int>(std::size(kCategories), 60));
  std::vector<int> last;
  error = LastRecordsWithOpenpyxl(file, last);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(last, std::vector<int>(std::size(kCategories), 59));
}

// The writer of WrittenUntilKilled, run as a child process: writes records
// into the set in PELORA_KILL_WORKBOOK (continued when it is there) and
// prints after each, once it is saved, how many it has written (the index
// of the next).
TEST_F(WorkbookInPlace, WriterToBeKilled) {
  const QString folder = qEnvironmentVariable("PELORA_KILL_WORKBOOK");
  if (folder.isEmpty()) GTEST_SKIP() << "run by WrittenUntilKilled";
  TExcelLogWriter writer;
  const int first = writer.Open(Spec(folder), QFileInfo::exists(SetFile(folder)), {}) - 1;
  for (int n = first;; ++n) {
    WriteRecord(writer, n);
    writer.Flush();
    std::printf("written %d\n", n + 1);
    std::fflush(stdout);
  }
}

TEST_F(WorkbookInPlace, WrittenUntilKilled) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  int next = 0;
  for (int round = 0; round < 3; ++round) {
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELORA_KILL_WORKBOOK"), folder);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=WorkbookInPlace.WriterToBeKilled")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    // Killed at some record of the run, the sheets' rooms used up or not.
    const int killAt = next + 20 + int(QRandomGenerator::global()->bounded(300));
    int written = 0;
    QByteArray output;
    while (written < killAt && writer.state() == QProcess::Running) {
      writer.waitForReadyRead(10000);
      output += writer.readAllStandardOutput();
      const qsizetype last = output.lastIndexOf("written ");
      if (last >= 0) written = output.mid(last + 8).split('\n').value(0).toInt();
    }
    ASSERT_GE(written, killAt) << output.right(500).toStdString();
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    std::vector<int> last;
    const QString error = LastRecordsWithOpenpyxl(file, last);
    ASSERT_TRUE(error.isEmpty()) << "round " << round << ": " << error.toStdString();
    ASSERT_EQ(last.size(), std::size(kCategories));
    const auto [fewest, most] = std::minmax_element(last.cbegin(), last.cend());
    EXPECT_GE(*fewest, written - 1) << "round " << round << ": a record the writer had written is lost";
    EXPECT_LE(*most - *fewest, 1) << "round " << round << ": only the record in flight may be missing";
    next = *most + 1;
  }
}


// The set file of an earlier set of the same name, kept as "(n)".
QString KeptSetFile(const QString &Folder, int N) {
  return LogWorkbookFile(LogSetName(Folder, QStringLiteral("Boiler"), kWorkbookInPlaceDate + QStringLiteral("(%1)").arg(N)));
}

// A closed workbook is compressed on the workbook threads, within a tenth
// of its compressed size, and openpyxl reads every record from it. Its
// sheets hold more than a megabyte of text each, so their segments go on
// from the text before them and some start afresh.
TEST_F(WorkbookInPlace, AClosedWorkbookIsCompressedWithEveryRecord) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  auto writer = std::make_unique<TExcelLogWriter>();
  ASSERT_EQ(writer->Open(Spec(folder), false, {}), 1);
  for (int n = 0; n < 4000; ++n) WriteRecord(*writer, n);
  writer->Flush();
  std::vector<int> openRecords;
  ASSERT_TRUE(CountRecords(file, openRecords).isEmpty());
  EXPECT_EQ(openRecords, std::vector<int>(std::size(kCategories), 4000)) << "the open workbook";
  const qint64 open = QFileInfo(file).size();
  const qint64 openCompressed = RezippedSize(file);
  EXPECT_LE(open, 2 * openCompressed) << "the open workbook";
  writer.reset();
  TLogWorkbookSaver::WaitForJobs();
  const qint64 closed = QFileInfo(file).size();
  EXPECT_LT(closed, open);
  EXPECT_LE(double(closed), 1.1 * double(RezippedSize(file))) << "the closed workbook";
  std::vector<int> last;
  const QString error = LastRecordsWithOpenpyxl(file, last);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(last, std::vector<int>(std::size(kCategories), 3999));
  std::vector<int> records;
  ASSERT_TRUE(CountRecords(file, records).isEmpty());
  EXPECT_EQ(records, std::vector<int>(std::size(kCategories), 4000)) << "our reader too";
}

// A set of the same name opened right after the last one closed, before its
// compression ran: continued, it goes on from every record; started anew,
// the earlier workbook is kept as "(1)", compressed, with every record.
TEST_F(WorkbookInPlace, ASetOfTheSameNameRightAfterClosingLosesNothing) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  for (const bool continued : {true, false}) {
    SCOPED_TRACE(continued ? "continued" : "started anew");
    QDir(folder).removeRecursively();
    auto writer = std::make_unique<TExcelLogWriter>();
    ASSERT_EQ(writer->Open(Spec(folder), false, {}), 1);
    for (int n = 0; n < 300; ++n) WriteRecord(*writer, n);
    // Records that wait for a rewrite when the set closes.
    TLogWorkbookPool::Instance().Start([] { QThread::msleep(200); }, TLogWorkbookPool::Rewrite);
    TLogWorkbookPool::Instance().Start([] { QThread::msleep(200); }, TLogWorkbookPool::Rewrite);
    for (int n = 300; n < 330; ++n) WriteRecord(*writer, n);
    writer.reset();
    TExcelLogWriter next;
    ASSERT_EQ(next.Open(Spec(folder), continued, {}), continued ? 331 : 1);
    const int first = continued ? 330 : 0;
    for (int n = first; n < first + 10; ++n) WriteRecord(next, n);
    next.Flush();
    TLogWorkbookSaver::WaitForJobs();
    std::vector<int> last;
    QString error = LastRecordsWithOpenpyxl(file, last);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(last, std::vector<int>(std::size(kCategories), first + 9));
    if (continued) continue;
    const QString kept = KeptSetFile(folder, 1);
    error = LastRecordsWithOpenpyxl(kept, last);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(last, std::vector<int>(std::size(kCategories), 329)) << "the earlier set";
    EXPECT_LE(double(QFileInfo(kept).size()), 1.1 * double(RezippedSize(kept))) << "the earlier set, compressed";
  }
}

// Sets started one after the other read their template once, yet a set
// started after the template changed takes the changed template.
TEST_F(WorkbookInPlace, ASetStartedAfterItsTemplateChangedTakesTheChangedTemplate) {
  const QString folder = TestDir() + "/MonData";
  const QString sheet = LogCategory(kCategories[0]);
  const auto header = [&](const QString &FileName) {
    TWorkbook book;
    return book.Open(FileName) && book.Sheet(sheet) ? book.Sheet(sheet)->Cell(1, 1) : QVariant(QStringLiteral("unread"));
  };
  const QString templateFile = LogWorkbookTemplate(TTestFamilyForm::kTemplateName);
  const QVariant original = header(templateFile);
  ASSERT_TRUE(original.isValid());
  const auto startSet = [&](const QString &Name) {
    TLogSetSpec spec = Spec(folder);
    spec.LogFileName = Name;
    TExcelLogWriter writer;
    writer.Open(spec, false, {});
    writer.Flush();
    return LogWorkbookFile(LogSetName(folder, Name, kWorkbookInPlaceDate));
  };
  EXPECT_EQ(header(startSet("First")), original);
  EXPECT_EQ(header(startSet("Second")), original);

  TWorkbook changed;
  ASSERT_TRUE(changed.Open(templateFile));
  changed.Sheet(sheet)->SetCell(1, 1, QStringLiteral("Stamp"));
  ASSERT_TRUE(changed.SaveAs(templateFile));
  EXPECT_EQ(header(startSet("Third")), QVariant(QStringLiteral("Stamp")));
  EXPECT_EQ(header(startSet("First")), QVariant(QStringLiteral("Stamp"))) << "a set of an earlier name started anew";
}

// The writer of KilledWhileCompressing, run as a child process: continues
// the set in PELORA_KILL_COMPRESSION (or starts it), adds 400 records, says
// how many the set holds, closes it and says so, then waits for the
// compression and says so.
TEST_F(WorkbookInPlace, CompressorToBeKilled) {
  const QString folder = qEnvironmentVariable("PELORA_KILL_COMPRESSION");
  if (folder.isEmpty()) GTEST_SKIP() << "run by KilledWhileCompressing";
  auto writer = std::make_unique<TExcelLogWriter>();
  const int first = writer->Open(Spec(folder), QFileInfo::exists(SetFile(folder)), {}) - 1;
  for (int n = first; n < first + 400; ++n) WriteRecord(*writer, n);
  writer->Flush();
  std::printf("written %d\n", first + 400);
  std::fflush(stdout);
  writer.reset();
  std::printf("closed\n");
  std::fflush(stdout);
  TLogWorkbookSaver::WaitForJobs();
  std::printf("compressed\n");
  std::fflush(stdout);
}

TEST_F(WorkbookInPlace, KilledWhileCompressing) {
  const QString folder = TestDir() + "/MonData";
  const QString file = SetFile(folder);
  int written = 0, compressedBeforeKill = 0;
  for (int round = 0; round < 6; ++round) {
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELORA_KILL_COMPRESSION"), folder);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=WorkbookInPlace.CompressorToBeKilled")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("closed\n") && writer.state() == QProcess::Running) {
      writer.waitForReadyRead(10000);
      output += writer.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("closed\n")) << output.toStdString();
    written = output.mid(output.indexOf("written ") + 8).split('\n').value(0).toInt();
    // Killed at some point of the compression (or after it).
    QThread::usleep(QRandomGenerator::global()->bounded(20000));
    output += writer.readAllStandardOutput();
    if (output.contains("compressed\n")) ++compressedBeforeKill;
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(10000));
    std::vector<int> last;
    const QString error = LastRecordsWithOpenpyxl(file, last);
    ASSERT_TRUE(error.isEmpty()) << "round " << round << ": " << error.toStdString();
    EXPECT_EQ(last, std::vector<int>(std::size(kCategories), written - 1)) << "round " << round;
  }
  RecordProperty("compressed_before_kill", compressedBeforeKill);
}

} // namespace
