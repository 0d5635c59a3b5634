// The holiday-code rule dialog's rule files on an SJ window without a
// meter: a list without a choice saved as -1 and loaded as none, codes and
// schedules outside their lists loaded as none, a file without the rule
// section, saving into a device parameter file (only the rule keys change,
// the file stays its owner's), and Load then Close leaving the window's rules.
#include "comm/frmPModbus.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_TOUHolidaySettings.h"
#include "support/FakePortHost.h"
#include "support/FamilyLogicFixture.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with a dialog built on the window's holiday page. The members are destroyed in
// reverse order of declaration, so the dialog, declared last, would go before the window even
// without TearDown.
class TouHolidayRuleFile : public testing::Test {
protected:
  void SetUp() override {
    window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ, UIFrameClassOf<TFormKelvroSJ>());
    port.ConnectionName = QStringLiteral("COM3");
    port.AddDevice(window.get());
    window->UIFrame->ShowPage(KelvroSJPage::TOUHolidaySettings);
    page = qobject_cast<TFrameYJ_TOUHolidaySettings *>(window->UIFrame->CurrentPage);
    // qobject_cast gives null when the current page is of another class. The fatal check leaves
    // SetUp before the next line would dereference it.
    ASSERT_NE(page, nullptr);
    dialog = std::make_unique<TFormYJ_TOUHolidayCodeDefination>(*page);
  }
  void TearDown() override { dialog.reset(); }
  QString File(const char *Name) const { return TestDir() + QLatin1Char('/') + QLatin1String(Name); }
  // The path is handed over before the click because click() runs the button's handler before it
  // returns, so a file question asked there needs its answer waiting.
  void Save(const QString &Path) {
    dialogs.AnswerPath(Path);
    dialog->ButtonSave->click();
  }
  void Load(const QString &Path) {
    dialogs.AnswerPath(Path);
    dialog->ButtonLoad->click();
  }
  // ASSERT_TRUE leaves just this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well. The file is opened without the Text flag, which keeps the \r\n line
  // ends as given.
  static void Write(const QString &Path, const QByteArray &Text) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
  }

  FakePortHost host;
  TFormPModbus port;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormKelvroSJForm> window;
  TFrameYJ_TOUHolidaySettings *page = nullptr;
  std::unique_ptr<TTouHolidayCodeDialog> dialog;
};

TEST_F(TouHolidayRuleFile, AListWithoutAChoiceIsSavedAsMinusOneAndCodesOutsideTheListsLoadAsNone) {
  EXPECT_EQ(dialog->EditActualDate[0]->text(), "") << "a window that read no rules";
  EXPECT_EQ(dialog->CBHolidayCode[0]->currentText(), "0");
  EXPECT_EQ(dialog->CBSched[0]->currentText(), "1");
  // Index -1 is a combo box without a choice. The code of rule 1 and the schedule of rule 2 are
  // cleared, so both kinds of key are covered.
  dialog->CBHolidayCode[0]->setCurrentIndex(-1);
  dialog->CBSched[1]->setCurrentIndex(-1);
  dialog->EditActualDate[2]->setText("7/4/2013");
  const QString path = File("rules.txt");
  Save(path + QStringLiteral(".pmt"));
  const QByteArray text = FileBytes(path + QStringLiteral(".pmt"));
  EXPECT_TRUE(text.startsWith("[KelVro-SJ]\r\nActualDate1=\r\n")) << text.left(60).toStdString();
  // The line ends on both sides make these whole-line matches: a bare "Sched5" would also be found
  // in "Sched50".
  for (const char *line : {"\r\nHolidayCode1=-1\r\n", "\r\nSched2=-1\r\n", "\r\nActualDate3=7/4/2013\r\n",
                           "\r\nHolidayCode50=0\r\n", "\r\nSched50=0\r\n"})
    EXPECT_TRUE(text.contains(line)) << line;

  QByteArray edited = text;
  // The file holds list indexes, not the numbers shown. Schedule index 13 is the last entry, shown
  // as "14", and 14 is the first one past the list.
  edited.replace("\r\nHolidayCode3=0\r\n", "\r\nHolidayCode3=9\r\n");
  edited.replace("\r\nSched4=0\r\n", "\r\nSched4=14\r\n");
  edited.replace("\r\nSched5=0\r\n", "\r\nSched5=13\r\n");
  ASSERT_NO_FATAL_FAILURE(Write(path, edited));
  // Moves the code lists off index 0 first, so the "0" expected for rule 2 has to come from the
  // file.
  for (QComboBox *list : dialog->CBHolidayCode) list->setCurrentIndex(1);
  Load(path);
  EXPECT_EQ(dialog->CBHolidayCode[0]->currentIndex(), -1);
  EXPECT_EQ(dialog->CBSched[1]->currentIndex(), -1);
  EXPECT_EQ(dialog->CBHolidayCode[2]->currentIndex(), -1) << "code 9";
  EXPECT_EQ(dialog->CBSched[3]->currentIndex(), -1) << "schedule index 14";
  EXPECT_EQ(dialog->CBSched[4]->currentText(), "14");
  EXPECT_EQ(dialog->CBHolidayCode[1]->currentText(), "0");
  EXPECT_EQ(dialog->EditActualDate[2]->text(), "7/4/2013");
}

TEST_F(TouHolidayRuleFile, AFileWithoutTheRuleSectionGivesEmptyDatesCodeZeroAndScheduleOne) {
  const QString path = File("other.pmt");
  // The key has a rule's name but stands in another section, so its date must not be picked up.
  ASSERT_NO_FATAL_FAILURE(Write(path, "[Other]\r\nActualDate1=01/01/2013\r\n"));
  for (int r = 0; r < kTouHolidayRules; ++r) {
    dialog->EditActualDate[size_t(r)]->setText("x");
    dialog->CBHolidayCode[size_t(r)]->setCurrentIndex(3);
    dialog->CBSched[size_t(r)]->setCurrentIndex(-1);
  }
  Load(path);
  for (int r = 0; r < kTouHolidayRules; ++r) {
    EXPECT_EQ(dialog->EditActualDate[size_t(r)]->text(), "") << r;
    EXPECT_EQ(dialog->CBHolidayCode[size_t(r)]->currentText(), "0") << r;
    EXPECT_EQ(dialog->CBSched[size_t(r)]->currentText(), "1") << r;
  }
}

TEST_F(TouHolidayRuleFile, SavingIntoADeviceFileChangesOnlyTheRuleKeysAndKeepsItTheOwners) {
  const QString path = File("device.pmt");
  window->Tou.HolidayStartYear = QStringLiteral("2013");
  // Written before the dialog is edited, so the two files can differ just by what the dialog
  // saves.
  window->SaveParameterFile(path, false);
  const QByteArray before = FileBytes(path);
  dialog->EditActualDate[0]->setText("07/04/2013");
  dialog->CBHolidayCode[0]->setCurrentIndex(2);
  dialog->CBSched[49]->setCurrentIndex(-1);
  Save(path);
  const QByteArray after = FileBytes(path);
  const QList<QByteArray> was = before.split('\n'), is = after.split('\n');
  // Equal line counts mean no key was added or dropped, and they keep was[i] in range below.
  ASSERT_EQ(is.size(), was.size());
  int changed = 0;
  for (qsizetype i = 0; i < is.size(); ++i) {
    if (is[i] == was[i]) continue;
    ++changed;
    EXPECT_TRUE(is[i].startsWith("ActualDate") || is[i].startsWith("HolidayCode") || is[i].startsWith("Sched"))
        << is[i].toStdString();
  }
  // One line for each edit above: ActualDate1, HolidayCode1 and Sched50.
  EXPECT_EQ(changed, 3);
  EXPECT_TRUE(after.contains("\r\nActualDate1=07/04/2013\r\n"));
  EXPECT_TRUE(after.contains("\r\nSched50=-1\r\n"));
  // Qt keeps permissions in hex digits for owner, user, group and other, so the mask 0x7777 covers
  // them all. The expected value has no group or other bits.
  EXPECT_EQ(QFile(path).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(TouHolidayRuleFile, LoadThenCloseLeavesTheWindowsRules) {
  window->Tou.HolidayRules[0] = {QStringLiteral("01/01/2020"), 1, 4};
  // The dialog from SetUp was filled before the rule was set, so a new one is built to show it.
  dialog.reset();
  dialog = std::make_unique<TFormYJ_TOUHolidayCodeDefination>(*page);
  EXPECT_EQ(dialog->EditActualDate[0]->text(), "01/01/2020");
  EXPECT_EQ(dialog->CBSched[0]->currentText(), "5");
  const QString path = File("load.pmt");
  ASSERT_NO_FATAL_FAILURE(Write(path, "[KelVro-SJ]\r\nActualDate1=12/12/2012\r\nHolidayCode1=3\r\n"));
  Load(path);
  // Shows that the load reached the dialog; without this the unchanged window below would prove
  // nothing.
  EXPECT_EQ(dialog->EditActualDate[0]->text(), "12/12/2012");
  dialog->ButtonClose->click();
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "01/01/2020");
  EXPECT_EQ(window->Tou.HolidayRules[0].HolidayCode, 1);
  EXPECT_EQ(window->Tou.HolidayRules[0].Sched, 4);
}

} // namespace
