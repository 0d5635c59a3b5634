// A full disk never tears a log: a record that does not fit is not written
// at all, the file keeps its whole rows and its "EOF" line, the error names
// the cause, and once there is space again the next record lands whole after
// the last good one. Here on a fake file layer that stops part way through a
// write as a full disk does; LogTinyDiskTest does the same on a real tmpfs.
#include "LogDiskFullFixture.h"
#include "logging/LogFileIO.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// A disk on which no file grows past Capacity bytes: a write that would
// passes the part that fits and then fails with the system's reason, as
// write(2) does on a full disk.
class FakeFullDisk final : public TLogFileIO {
public:
  FakeFullDisk() { SetLogFileIO(this); }
  ~FakeFullDisk() override { SetLogFileIO(nullptr); }
  FakeFullDisk(const FakeFullDisk &) = delete;
  FakeFullDisk &operator=(const FakeFullDisk &) = delete;

  qint64 Capacity = std::numeric_limits<qint64>::max();

  bool WriteAt(QFileDevice &File, qint64 Offset, const QByteArray &Data, QString &Error) override {
    if (Offset + Data.size() <= Capacity) return TLogFileIO::WriteAt(File, Offset, Data, Error);
    QString ignored;
    TLogFileIO::WriteAt(File, Offset, Data.left(std::max<qint64>(0, Capacity - Offset)), ignored);
    Error = QString::fromLocal8Bit(std::strerror(ENOSPC));
    return false;
  }
};

TEST_F(LogDiskFull, ARecordThatDoesNotFitIsNotWrittenAndTheNextLandsAfterTheLastGoodOne) {
  FakeFullDisk disk;
  const QString folder = TestDir() + "/MonData";
  TTextLogWriter writer;
  writer.Open(Spec(folder), false, {});
  Write(writer, 0);
  Write(writer, 1);
  // Room for half a record more.
  disk.Capacity = QFileInfo(File(folder)).size() + Line(2).size() / 2;
  FillThenFree(writer, {0, 1}, 2, folder, [&] { disk.Capacity = std::numeric_limits<qint64>::max(); });
}

TEST_F(LogDiskFull, TheFirstRecordOfASetIsNotWrittenInPartEither) {
  FakeFullDisk disk;
  disk.Capacity = 20;
  const QString folder = TestDir() + "/MonData";
  TTextLogWriter writer;
  writer.Open(Spec(folder), false, {});
  try {
    Write(writer, 0);
    FAIL() << "the first record fitted";
  } catch (const ELogFileError &e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String(kNoSpace))) << e.what();
  }
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "no file with part of a record";
  disk.Capacity = std::numeric_limits<qint64>::max();
  Write(writer, 1);
  // The set's content waits in memory for its first save, the first record with it.
  ExpectWholeRows(File(folder), {0, 1});
}

} // namespace
