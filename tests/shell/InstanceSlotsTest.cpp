// The instance slots: which folders may run a copy, which slot each copy
// takes, and slots that free themselves when their copy is gone.
#include "shell/InstanceSlots.h"
#include "shell/glbMain.h"

#include "support/TestEnv.h"
#include "support/TestShell.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class InstanceSlotsTest : public testing::Test {
protected:
  TInstanceStore store = TestInstanceStore(TestDir());

  std::unique_ptr<TInstanceSlots> Copy() { return std::make_unique<TInstanceSlots>(store); }

  // A copy from Dir that passed the check and took its slot.
  std::unique_ptr<TInstanceSlots> Running(const QString &Dir) {
    auto copy = Copy();
    EXPECT_TRUE(copy->MayRun(Dir)) << Dir.toStdString();
    EXPECT_TRUE(copy->Claim(Dir)) << Dir.toStdString();
    return copy;
  }

  QStringList Values() const {
    const auto settings = store.OpenSettings();
    settings->beginGroup(QStringLiteral("Instance"));
    QStringList values;
    for (int slot = 1; slot <= MaxInstance; ++slot)
      values << (settings->contains(QString::number(slot)) ? settings->value(QString::number(slot)).toString()
                                                           : QStringLiteral("<missing>"));
    return values;
  }

  static QString Folder(int n) { return QStringLiteral("/opt/pelora-%1/").arg(n); }
};

TEST_F(InstanceSlotsTest, FirstStartWritesEightEmptySlotsAndClaimsTheFirst) {
  auto copy = Copy();
  ASSERT_TRUE(copy->MayRun(Folder(1)));
  EXPECT_EQ(Values(), QStringList(MaxInstance, QString()));
  ASSERT_TRUE(copy->Claim(Folder(1)));
  EXPECT_EQ(Values().first(), Folder(1));
  EXPECT_EQ(InstanceList[0], Folder(1));
}

TEST_F(InstanceSlotsTest, AnotherFolderTakesTheNextSlotAndTheSameFolderEnds) {
  const auto first = Running(Folder(1));
  const auto second = Running(Folder(2));
  EXPECT_EQ(Values().mid(0, 3), (QStringList{Folder(1), Folder(2), QString()}));

  const QStringList before = Values();
  EXPECT_FALSE(Copy()->MayRun(Folder(1)));
  EXPECT_EQ(Values(), before);
  // The comparison is exact: the folder written in other letters counts as another folder.
  EXPECT_TRUE(Copy()->MayRun(Folder(1).toUpper()));
}

TEST_F(InstanceSlotsTest, ANinthCopyEndsAndAFreedSlotIsTakenAgain) {
  std::vector<std::unique_ptr<TInstanceSlots>> copies;
  for (int n = 1; n <= MaxInstance; ++n) copies.push_back(Running(Folder(n)));
  EXPECT_FALSE(Copy()->MayRun(Folder(9)));

  copies[2].reset();
  EXPECT_EQ(Values()[2], QString());
  auto ninth = Copy();
  ASSERT_TRUE(ninth->MayRun(Folder(9)));
  ASSERT_TRUE(ninth->Claim(Folder(9)));
  EXPECT_EQ(Values()[2], Folder(9));
}

TEST_F(InstanceSlotsTest, ASlotWhoseCopyNoLongerRunsIsFreedWhileOthersRun) {
  const auto other = Running(Folder(1));
  {
    // A copy that ended without releasing its slot leaves the value but no lock.
    const auto settings = store.OpenSettings();
    settings->setValue(QStringLiteral("Instance/2"), Folder(2));
    settings->sync();
  }
  auto restarted = Copy();
  ASSERT_TRUE(restarted->MayRun(Folder(2)));
  ASSERT_TRUE(restarted->Claim(Folder(2)));
  EXPECT_EQ(Values().mid(0, 3), (QStringList{Folder(1), Folder(2), QString()}));
}

TEST_F(InstanceSlotsTest, SettingsThatCannotBeOpenedEndTheProgram) {
  // A folder where the settings file should be cannot be read or written as one.
  const QString blocked = TestDir() + QStringLiteral("/blocked.ini");
  ASSERT_TRUE(QDir().mkpath(blocked));
  store.OpenSettings = [blocked] { return std::make_unique<QSettings>(blocked, QSettings::IniFormat); };
  EXPECT_FALSE(Copy()->MayRun(Folder(1)));
}

} // namespace
