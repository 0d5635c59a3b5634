// A full disk never tears a log, on a real disk: PELORA_TINY_DISK names a
// folder on a tmpfs of 24 KiB mounted by tests/support/tiny-tmpfs.sh (the
// ctest LogDiskFull.OnARealTinyTmpfs); skipped without it.
#include "LogDiskFullFixture.h"

namespace {

// A filler file takes part of the disk and is deleted to make room.
TEST_F(LogDiskFull, OnATinyTmpfs) {
  const QString disk = qEnvironmentVariable("PELORA_TINY_DISK");
  if (disk.isEmpty()) GTEST_SKIP() << "run by tests/support/tiny-tmpfs.sh on a tmpfs of its own";
  const QString filler = disk + "/filler";
  {
    QFile file(filler);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(8192, 'x')), 8192);
  }
  TTextLogWriter writer;
  writer.Open(Spec(disk + "/MonData"), false, {});
  FillThenFree(writer, {}, 0, disk + "/MonData", [&] { ASSERT_TRUE(QFile::remove(filler)); });
}

} // namespace
