// A full disk never tears a log, on a real disk: PELORA_TINY_DISK names a
// folder on a tmpfs of 128 KiB mounted by tests/support/tiny-tmpfs.sh (the
// ctest LogDiskFull.OnARealTinyTmpfs); skipped without it.
#include "LogDiskFullFixture.h"
#include "logging/ExcelLogWriter.h"
#include "logging/LogFileIO.h"
#include "platform/Workbook.h"

#include <QFileInfo>

#include <mutex>

#include <sys/statvfs.h>

namespace {

// A filler file takes part of the disk and is deleted to make room.
void WriteFiller(const QString &FileName, int Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray(Bytes, 'x')), Bytes);
}

TEST_F(LogDiskFull, OnATinyTmpfs) {
  const QString disk = qEnvironmentVariable("PELORA_TINY_DISK");
  if (disk.isEmpty()) GTEST_SKIP() << "run by tests/support/tiny-tmpfs.sh on a tmpfs of its own";
  const QString filler = disk + "/filler";
  WriteFiller(filler, 8192);
  TTextLogWriter writer;
  writer.Open(Spec(disk + "/MonData"), false, {});
  FillThenFree(writer, {}, 0, disk + "/MonData", [&] { ASSERT_TRUE(QFile::remove(filler)); });
}

// What the workbook on disk holds when read: the Real-Time rows under the
// header, or why it is no complete workbook.
struct TReadBack {
  QString Error;
  int Records = 0;
};

TReadBack ReadBack(const QString &FileName) {
  TWorkbook book;
  QString error;
  if (!book.Open(FileName, &error)) return {QStringLiteral("size %1: %2").arg(QFileInfo(FileName).size()).arg(error)};
  const TWorksheet *sheet = book.Sheet(LogCategory(lcRealTime));
  if (!sheet) return {QStringLiteral("no Real-Time sheet")};
  int records = 0;
  while (sheet->Cell(records + 2, 1).typeId() == QMetaType::QDateTime) ++records;
  // A set fresh from its template gets its "EOF" row with the first record.
  const QVariant end = sheet->Cell(records + 2, 1);
  if (records > 0 ? end.toString() != QLatin1String("EOF") : end.isValid()) return {QStringLiteral("no EOF row")};
  return {{}, records};
}

// The file layer, looking at the workbook after every write that reaches
// the disk: those are the states a crash (kill -9) can leave. A write and
// the look after it go together, so no look sees a write half done, which
// a process reading beside the writer could.
class TLookingIO final : public TLogFileIO {
public:
  explicit TLookingIO(QString FileName) : fileName_(std::move(FileName)) { SetLogFileIO(this); }
  ~TLookingIO() override { SetLogFileIO(nullptr); }
  TLookingIO(const TLookingIO &) = delete;
  TLookingIO &operator=(const TLookingIO &) = delete;

  bool WriteAt(QFileDevice &File, qint64 Offset, const QByteArray &Data, QString &Error) override {
    std::lock_guard<std::mutex> guard(lock_);
    const bool written = TLogFileIO::WriteAt(File, Offset, Data, Error);
    if (!QFileInfo::exists(fileName_)) return written;
    const TReadBack seen = ReadBack(fileName_);
    ++Looks;
    if (Torn.isEmpty() && !seen.Error.isEmpty()) Torn = seen.Error;
    if (Torn.isEmpty() && seen.Records < Held)
      Torn = QStringLiteral("%1 records where %2 were").arg(seen.Records).arg(Held);
    Held = std::max(Held, seen.Records);
    return written;
  }

  // How many looks, and the first one that found no whole workbook.
  std::pair<int, QString> Seen() {
    std::lock_guard<std::mutex> guard(lock_);
    return {Looks, Torn};
  }

private:
  QString fileName_;
  std::mutex lock_;
  int Looks = 0;
  int Held = 0;
  QString Torn;
};

// The workbook log on a disk that fills up: the file on disk is at every
// moment a complete workbook (looked at after each write and each record),
// it never loses a record it held, and once there is room again it holds
// every record.
TEST_F(LogDiskFull, WorkbookOnATinyTmpfs) {
  const QString disk = qEnvironmentVariable("PELORA_TINY_DISK");
  if (disk.isEmpty()) GTEST_SKIP() << "run by tests/support/tiny-tmpfs.sh on a tmpfs of its own";
  // Room for the workbook and a few records more.
  struct statvfs status{};
  ASSERT_EQ(statvfs(QFile::encodeName(disk).constData(), &status), 0);
  const qint64 room = qint64(status.f_bavail) * qint64(status.f_frsize);
  ASSERT_GT(room, 65536) << "the tmpfs is too small";
  const QString filler = disk + "/filler-workbook";
  WriteFiller(filler, int(room - 49152));
  const QString folder = disk + "/MonData";
  TLogSetSpec spec = Spec(folder);
  spec.Format = lfExcel;
  const QString fileName = LogWorkbookFile(LogSetName(folder, spec.LogFileName, spec.FileDate));
  TLogSettings settings;
  settings.AppendEOFLine = true;
  TLookingIO looking(fileName);
  int held = 0; // records the file is known to hold

  TExcelLogWriter writer;
  ASSERT_NO_THROW(writer.Open(spec, false, settings)) << "room for the workbook";
  int failures = 0, n = 0;
  for (; n < 2000 && failures < 3; ++n) {
    QString error;
    try {
      Write(writer, n, settings);
      writer.Flush();
    } catch (const ELogFileError &e) {
      error = e.Message();
    }
    const TReadBack now = ReadBack(fileName);
    ASSERT_TRUE(now.Error.isEmpty()) << "after record " << n << ": " << now.Error.toStdString();
    if (error.isEmpty()) {
      ASSERT_EQ(now.Records, n + 1);
    } else {
      EXPECT_TRUE(error.contains(QLatin1String(kNoSpace))) << error.toStdString();
      EXPECT_GE(now.Records, held) << "a record the file held is lost";
      ++failures;
    }
    held = now.Records;
  }
  ASSERT_EQ(failures, 3) << "the disk never filled";
  ASSERT_GE(n, 5) << "too little room for records";
  ASSERT_TRUE(QFile::remove(filler));
  ASSERT_NO_THROW(Write(writer, n, settings); writer.Flush()) << "room again";
  EXPECT_EQ(ReadBack(fileName).Records, n + 1) << "every record, those that waited for room too";
  const auto [looks, torn] = looking.Seen();
  EXPECT_GE(looks, n) << "every record was looked at";
  EXPECT_TRUE(torn.isEmpty()) << "seen on disk: " << torn.toStdString();
}

} // namespace
