// Where two devices' name and folder lead their logs: the same files
// whatever blanks, separators or links the texts hold, other files when
// only the case differs (file names on this system differ by case).
#include "logging/LogSetPlace.h"
#include "platform/SysUtils.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(LogSetPlace, NamesAndFoldersAreComparedAsTheFileSystemSeesThem) {
  SetAppDirForTests(TestDir());
  const QString monData = TestDir() + "/MonData";
  ASSERT_TRUE(QDir().mkpath(monData));
  ASSERT_TRUE(QFile::link(monData, TestDir() + "/linked"));
  struct Case {
    QString folder;
    QString name;
    bool same;
  };
  const Case cases[] = {
      {monData, "Meter", true},         {monData + "/", "Meter", true},  {"MonData", "Meter", true},
      {"./MonData//", "Meter", true},   {monData, "Meter*", true},       {TestDir() + "/linked", "Meter", true},
      {monData, "meter", false},        {TestDir() + "/other", "Meter", false}, {monData, "Meter2", false},
  };
  const QString place = LogSetPlace(monData, "Meter");
  for (const Case &c : cases)
    EXPECT_EQ(LogSetPlace(c.folder, c.name) == place, c.same) << c.folder.toStdString() << " " << c.name.toStdString();
  SetAppDirForTests(QString());
}

TEST(LogSetPlace, TheRefusalNamesTheFirstTwoDevicesThatShareFiles) {
  SetAppDirForTests(TestDir());
  const QString monData = TestDir() + "/MonData";
  EXPECT_EQ(SharedLogSetRefusal({{"U1", monData, "Meter"}, {"U2", monData, "meter"}}), QString());
  EXPECT_EQ(SharedLogSetRefusal({{"U1", monData, "Meter"}, {"U2", monData, "Other"}, {"U3", monData + "/", "Other "}}),
            "'U2' and 'U3' would log into the same files \"" + monData +
                "/Other.*\". Choose another log file name or folder for one of them in Data Log Settings.");
  SetAppDirForTests(QString());
}

} // namespace
