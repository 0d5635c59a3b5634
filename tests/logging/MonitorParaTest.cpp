// The Data Log Settings dialog over test family windows: rows and their
// texts, the item boxes each device type offers, editing a row, applying
// every row with OK and the load check, and the read-only view while logging
// runs.
#include "LogFixture.h"
#include "families/FamilyRegistry.h"
#include "logging/frmMonitorPara.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Windows are added and set up before Open() builds the dialog, because its rows take their
// settings from them. Edits then go through the dialog's own widgets and handlers, and the test
// reads back the row cells, the dialogs shown or the window's fields.
class MonitorPara : public LogFixture {
protected:
  std::unique_ptr<TFormMonitorPara> Open(bool loggingActive = false) {
    return std::make_unique<TFormMonitorPara>(host.Windows, loggingActive, 2);
  }
  // The row must exist: topLevelItem() returns null for an index outside the list, and the result
  // is used unchecked.
  static QString Cell(const TFormMonitorPara &form, int row, int column) {
    return form.ListViewMeters->topLevelItem(row)->text(column);
  }
  // The edit fields belong to the current row, so a test that changes several rows selects each
  // one before it touches the fields.
  static void Select(TFormMonitorPara &form, int row) {
    form.ListViewMeters->setCurrentItem(form.ListViewMeters->topLevelItem(row));
  }
  // The flags follow the order of ItemBoxes(). A box also counts as disabled when a widget around
  // it is disabled.
  static QList<bool> Enabled(const TFormMonitorPara &form) {
    QList<bool> enabled;
    for (const QCheckBox *box : form.ItemBoxes()) enabled << box->isEnabled();
    return enabled;
  }
};

// The flags are compared as a row of ten digits, one per item box, so a failure shows at once
// which box differs. Type 6 gives 1111100000 without parent items and 1111110000 with them: the
// sixth box opens only with its parent.
TEST(MonitorParaRules, ItemBoxesByDeviceType) {
  TRowItems none{};
  TRowItems parents{};
  parents[riPulseInput] = parents[riTHD] = true;
  const struct {
    int type;
    TRowItems items;
    const char *enabled;
  } cases[] = {
      {0, none, "1110000100"},     {5, parents, "1110000110"},  {13, none, "1110000100"},
      {6, none, "1111100000"},     {6, parents, "1111110000"},  {7, parents, "1010000000"},
      {8, none, "1110101101"},     {10, parents, "1111111111"}, {9, none, "1110101101"},
      {14, parents, "1010000000"}, {15, none, "1010000000"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RowCaption(true, ItemBoxesEnabled(DeviceTypeRow(c.type)->LogFacts, c.items)), c.enabled) << "type " << c.type;
}

// IntervalValue() judges a text and gives -1 for what is no whole number from 1 to 1440.
// FixedInterval() repairs it: a number outside the range goes to the nearer limit, even one too
// long for an integer, and text that is no whole number, such as "12.5", becomes 15.
TEST(MonitorParaRules, IntervalTextsAndTimes) {
  const struct {
    const char *text;
    int value, fixed;
  } cases[] = {{"15", 15, 15},   {" 7 ", 7, 7},     {"0", -1, 1},     {"5000", -1, 1440},  {"abc", -1, 15},
               {"-3", -1, 1},    {"1440", 1440, 1440}, {"", -1, 15}, {"99999999999999999999", -1, 1440},
               {"12.5", -1, 15}};
  for (const auto &c : cases) {
    EXPECT_EQ(IntervalValue(c.text), c.value) << c.text;
    EXPECT_EQ(FixedInterval(c.text), c.fixed) << c.text;
  }
  // Two rows are held back from the limit: 64803 - 1 - 2 leaves 64800 records of 15 minutes each.
  EXPECT_EQ(TimeRemainingText(15, false, 1, 64803), QString::number(15 * 64800) + " min");
  // Here 64803 - 64799 - 2 leaves 2 records of 30 seconds, which make 1 minute.
  EXPECT_EQ(TimeRemainingText(30, true, 64799, 64803), "1 min");
  EXPECT_EQ(TimeUsedText(-1), "0 min");
  // Part minutes are dropped, so 125 seconds give 2 minutes; a negative time counts as 0.
  EXPECT_EQ(TimeUsedText(125), "2 min");
  EXPECT_EQ(DurationTexts().size(), 47);
  // The argument is a position in the list, not a number of days: position 46, the last of the 47,
  // reads 45 days.
  EXPECT_EQ(DurationText(46), "45 Days");
  EXPECT_EQ(DurationText(3), "2 Days");
}

TEST_F(MonitorPara, RowsListTheWindowsLastFirstWithTheirSettings) {
  TTestFamilyForm &a = Add(1, "A");
  TTestFamilyForm &b = Add(7, "B");
  // Name and default name are the same text, which makes this a default name. It still says COM1
  // while the window is on COM4, so the dialog has to build it anew.
  a.DefaultLogFileName = a.LogFileName = "A (Test meter,COM1,1)";
  // The duration cell depends on this flag: B shows "1 Day" for position 2 of the list, while A,
  // without the flag, shows an empty cell.
  b.LogFileDurationFlag = true;
  b.MonDays = 2;
  b.LogFileFormat = lfCsv;
  b.LogColumnName = 0;
  // An unchecked row shows no item digits, hence the empty first cell expected for B.
  b.MonEnabled = false;
  const auto form = Open();
  ASSERT_EQ(form->RowCount(), 2);
  // Row 0 is B's window (address 7), row 1 A's (address 1), as the cells show.
  const QStringList rowB{"", "Test meter", "COM4", "7", "B", "2 sec", "1 Day", "CSV", Folder(), "B", "Name"};
  const QStringList rowA{"1010000000", "Test meter", "COM4", "1", "A", "2 sec", "", "Text", Folder(),
                         "A (Test meter,COM4,1)", "Name"};
  for (int column = 0; column < TFormMonitorPara::colCount; ++column) {
    EXPECT_EQ(Cell(*form, 0, column), rowB[column]) << column;
    EXPECT_EQ(Cell(*form, 1, column), rowA[column]) << column;
  }
  EXPECT_EQ(form->SelectedRow(), 1) << "the last row";
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->foreground(0).color(), QColor(Qt::gray)) << "unchecked";
  EXPECT_EQ(form->ListViewMeters->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
  EXPECT_EQ(form->EditFilename->text(), "A (Test meter,COM4,1)") << "a default name follows the connection";
  EXPECT_EQ(form->EditRecordInterval->text(), "2");
  EXPECT_EQ(form->ComboIUnit->currentText(), "sec");
  EXPECT_TRUE(form->RBLogFileFull->isChecked());
  EXPECT_TRUE(form->FileFormatButtons[0]->isChecked());
  // A has written no record yet, so its current row is 1, the header. The remaining rows times 2
  // seconds are divided by 60 as integers, which drops a part minute.
  EXPECT_EQ(form->LabelRemainTime->text(), QString::number(2 * (MaxSheetRow - 1 - 2) / 60) + " min");
  EXPECT_FALSE(form->LabelUsingTime->isEnabled()) << "times only while logging runs";
}

// The device type is set before Open(), since it decides which boxes can be changed. Type 7 leaves
// the first and third, the same pattern as 1010000000 in the table of ItemBoxesByDeviceType.
TEST_F(MonitorPara, OnlyTheItemsOfTheDeviceTypeCanBeChanged) {
  Add(1, "A").SetDeviceType(*DeviceTypeRow(7)); // SG model of the SJ family
  const auto form = Open();
  EXPECT_EQ(Enabled(*form), (QList<bool>{true, false, true, false, false, false, false, false, false, false}));
}

TEST_F(MonitorPara, UncheckingTheParentItemClearsAndLocksItsChild) {
  TTestFamilyForm &w = Add(1, "A");
  w.SetDeviceType(*DeviceTypeRow(8)); // VQ
  // Both parents are set together with their children, so the test starts with the child boxes
  // open and ticked. In the digits, Pulse Input and its child are the fifth and sixth, THD and its
  // child the eighth and ninth.
  w.LogItems[liTHD] = w.LogItems[liSpectrum] = w.LogItems[liPulseInput] = w.LogItems[liCounter] = true;
  const auto form = Open();
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->text(TFormMonitorPara::colEnabled), "1010110110");
  EXPECT_TRUE(form->CheckHD_U_I->isEnabled());
  // One click clears two digits: the eighth for THD itself and the ninth for the child, which must
  // not stay ticked once its parent is off.
  form->CheckTHD->setChecked(false);
  EXPECT_FALSE(form->CheckHD_U_I->isChecked());
  EXPECT_FALSE(form->CheckHD_U_I->isEnabled());
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->text(TFormMonitorPara::colEnabled), "1010110000") << "the ninth digit follows";
  form->CheckPulseInput->setChecked(false);
  EXPECT_FALSE(form->CheckDI->isEnabled());
  EXPECT_FALSE(form->ComboPulse->isEnabled()) << "neither Pulse Input nor Analog Input";
  // The pulse list serves two items, so either of them is enough to open it. Analog Input sets the
  // seventh digit, while the fifth and sixth were cleared with Pulse Input.
  form->CheckAnalogInput->setChecked(true);
  EXPECT_TRUE(form->ComboPulse->isEnabled());
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->text(TFormMonitorPara::colEnabled), "1010001000");
  // These three are the last ticked items. The row itself stays checked, a device that would log
  // nothing, and its address turns red while the device type cell keeps its black text.
  form->CheckBase->setChecked(false);
  form->CheckRTEnergy->setChecked(false);
  form->CheckAnalogInput->setChecked(false);
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->foreground(TFormMonitorPara::colAddress).color(), QColor(Qt::red))
      << "checked without items";
  EXPECT_EQ(form->ListViewMeters->topLevelItem(0)->foreground(TFormMonitorPara::colDeviceType).color(),
            QColor(Qt::black));
}

TEST_F(MonitorPara, LeavingTheIntervalKeepsItInRange) {
  Add(1, "A");
  const auto form = Open();
  const struct {
    const char *typed, *kept, *column;
  } cases[] = {{"0", "1", "1 sec"}, {"5000", "1440", "1440 sec"}, {"abc", "15", "15 sec"}, {"30", "30", "30 sec"}};
  for (const auto &c : cases) {
    form->EditRecordInterval->setText(c.typed);
    // Setting the text does not move the focus, so the handler for leaving the field is called
    // directly. It writes the corrected number into both the field and the row's cell.
    form->EditRecordIntervalExit();
    EXPECT_EQ(form->EditRecordInterval->text(), c.kept);
    EXPECT_EQ(Cell(*form, 0, TFormMonitorPara::colInterval), c.column);
  }
  // Index 0 is minutes. The interval is still 30 from the last case, so the remaining time is now
  // 30 minutes per row, without the division by 60.
  form->ComboIUnit->setCurrentIndex(0);
  EXPECT_EQ(Cell(*form, 0, TFormMonitorPara::colInterval), "30 min");
  EXPECT_EQ(form->LabelRemainTime->text(), QString::number(30 * (MaxSheetRow - 3)) + " min");
  form->EditRecordInterval->setText("1440");
  // One step up from 1440 lands on 1, and one step down from 1 returns to 1440.
  form->UpDownIntervalClick(1);
  EXPECT_EQ(form->EditRecordInterval->text(), "1") << "the arrows wrap around";
  form->UpDownIntervalClick(-1);
  EXPECT_EQ(form->EditRecordInterval->text(), "1440");
}

TEST_F(MonitorPara, OkAppliesEveryRowAndRebuildsTheCaptions) {
  TTestFamilyForm &a = Add(1, "A");
  TTestFamilyForm &vqd = Add(2, "VQD");
  vqd.SetDeviceType(*DeviceTypeRow(9));
  // The folder has to exist before OK is pressed; a missing one would be replaced by MonData and
  // the path check below would fail.
  QDir().mkpath(TestDir() + "/elsewhere");
  const auto form = Open();
  // Row 0 is the VQD.
  Select(*form, 0);
  // The parent is ticked first, because the child box is locked while THD is off.
  form->CheckTHD->setChecked(true);
  form->CheckHD_U_I->setChecked(true);
  // Unchecking the row switches the device's logging off but keeps its ticked items, so the
  // spectrum flags are still applied to the VQD below.
  form->ListViewMeters->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  // Row 1 is A.
  Select(*form, 1);
  form->CheckRTEnergy->setChecked(false);
  form->EditRecordInterval->setText("5");
  form->ComboIUnit->setCurrentIndex(0);
  form->RBLogFileDuration->setChecked(true);
  form->ComboDays->setCurrentIndex(0);
  form->FileFormatButtons[1]->setChecked(true);
  form->ComboPulse->setCurrentIndex(0);
  // The two slashes are dropped and the dots stay, which turns "up/../and away" into "up..and
  // away".
  form->EditFilename->setText("up/../and away");
  form->EditFilePath->setText("elsewhere/");
  // One OK applies both rows, the unselected VQD row as well as the one shown in the fields.
  form->ButtonOkClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  // Only the first item is left, since the energy box was cleared above.
  EXPECT_EQ(a.LogItems, (TLogItems{true, false, false, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(a.MonIntervalMin, 5);
  EXPECT_FALSE(a.MonUnitIsSec);
  EXPECT_TRUE(a.LogFileDurationFlag);
  EXPECT_EQ(a.MonDays, 0);
  EXPECT_EQ(a.LogFileFormat, lfCsv);
  EXPECT_EQ(a.LogColumnName, 0);
  EXPECT_EQ(a.LogFileName, "up..and away") << "a name never carries a path";
  EXPECT_EQ(a.LogFilePath, TestDir() + "/elsewhere") << "relative to the program folder, no trailing separator";
  EXPECT_EQ(a.DefaultLogFileName, "A (Test meter,COM4,1)");
  // The asterisk stands on the caption of A, whose row is checked, and is absent from that of the
  // VQD, whose row is not.
  EXPECT_EQ(a.Caption(), "A (COM4,1) *");

  EXPECT_FALSE(vqd.MonEnabled);
  EXPECT_TRUE(vqd.LogItems[liSpectrum]);
  EXPECT_TRUE(vqd.LogItems[liSpectrum32]) << "the VQD logs the 32nd order with the spectrum";
  EXPECT_EQ(vqd.Caption(), "VQD (COM4,2)");
  EXPECT_EQ(vqd.LogFilePath, Folder());
}

// The fallback is tested on both ways a folder is taken over: OK without leaving the field, then
// leaving the field. In the second case the handler returns true, because replacing the folder is
// not a refusal.
TEST_F(MonitorPara, AFolderThatIsNoFolderBecomesMonData) {
  TTestFamilyForm &a = Add(1, "A");
  const auto form = Open();
  form->EditFilePath->setText(TestDir() + "/missing");
  form->ButtonOkClick();
  EXPECT_EQ(a.LogFilePath, TestDir() + "/MonData");
  form->EditFilePath->setText(TestDir() + "/missing");
  EXPECT_TRUE(form->EditFilenameExit(form->EditFilePath));
  EXPECT_EQ(form->EditFilePath->text(), TestDir() + "/MonData") << "also when the field is left";
}

TEST_F(MonitorPara, TooMuchLoadKeepsTheDialogOpenAndTheDevicesAsTheyWere) {
  TTestFamilyForm &a = Add(1, "A");
  // Four reads of 600 ms need 2.4 s per record, so an interval of 1 second cannot hold them and 3
  // is the first whole second that can.
  a.LoggingReads = 4; // 4 x 600 ms in 2 s
  const auto form = Open();
  form->EditRecordInterval->setText("1");
  form->ButtonOkClick();
  // A refused OK leaves the dialog usable: the row keeps the typed value for correction, while the
  // window keeps its old interval until a later OK passes the check.
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(dialogs.Shown.size(), 1);
  EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
  const QStringList lines = dialogs.Shown[0].Text.split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Too many monitoring devices and options in list.")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("'COM4'"));
  EXPECT_EQ(lines[1], "'COM4': one record of its logging devices takes 2.4 s on the line; the shortest logging "
                      "interval that fits is 3 sec.");
  EXPECT_EQ(a.MonIntervalMin, 2) << "the refused interval is not applied";
  EXPECT_EQ(Cell(*form, 0, TFormMonitorPara::colInterval), "1 sec") << "the row keeps the edit";
  // The same dialog is used again with the same load, and 3 seconds now cover the 2.4 s.
  form->EditRecordInterval->setText("3");
  form->ButtonOkClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(a.MonIntervalMin, 3);
}

// Leaving the field checks the name against the other rows. The handler returns false when it
// refuses, and then both the field and the row's cell hold the former name. Row 1, which is A, is
// selected when the dialog opens.
TEST_F(MonitorPara, TwoRowsCannotShareNameAndFolder) {
  Add(1, "A");
  Add(2, "B");
  const auto form = Open();
  form->EditFilename->setText("B");
  EXPECT_FALSE(form->EditFilenameExit(form->EditFilename));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: The file already exists!"});
  EXPECT_EQ(form->EditFilename->text(), "A") << "the edit is undone";
  EXPECT_EQ(Cell(*form, 1, TFormMonitorPara::colName), "A");
  form->EditFilename->setText("C");
  EXPECT_TRUE(form->EditFilenameExit(form->EditFilename));
  form->EditFilename->setText("   ");
  EXPECT_TRUE(form->EditFilenameExit(form->EditFilename));
  EXPECT_EQ(form->EditFilename->text(), "A (Test meter,COM4,1)") << "an empty name becomes the default";
}

// Names and folders are compared as OK applies them: a trailing blank or
// separator, or a folder given relative to the program folder, leads to the
// same files; a name that differs by case leads to other files.
TEST_F(MonitorPara, TwoRowsCannotShareTheFilesTheirNameAndFolderLeadTo) {
  TTestFamilyForm &a = Add(1, "A");
  Add(2, "B").LogFileName = "Meter";
  // Both folders must exist. If "elsewhere" were missing it would become MonData, and the case
  // that expects separate files would find a clash.
  QDir().mkpath(Folder());
  QDir().mkpath(TestDir() + "/elsewhere");
  struct Case {
    const char *name;
    QString folder;
    bool leaveFolder; // else the name field is left
    bool shared;
  };
  // " ./MonData// " leads to Folder() once the blanks, the "./" and the trailing separators are
  // gone.
  const Case cases[] = {
      {"Meter ", Folder(), false, true},          {" Meter", Folder(), false, true},
      {"Meter", Folder() + "/", true, true},      {"Meter", "MonData", true, true},
      {"Meter", " ./MonData// ", true, true},     {"meter", Folder(), false, false},
      {"Meter", "elsewhere", true, false},
  };
  // OK reports a clash with its own text, which names both devices and the files; leaving a field
  // gives just the short prompt. The extension is a star because the clash concerns name and
  // folder.
  const QString sharedText =
      "Error: 'B (Test meter,COM4,2)' and 'A (Test meter,COM4,1)' would log into the same files \"" + Folder() +
      "/Meter.*\". Choose another log file name or folder for one of them in Data Log Settings.";
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("name \"%1\", folder \"%2\"").arg(c.name, c.folder).toStdString());
    // A case that is accepted changes the window, so name, folder and recorded dialogs are reset
    // before each pass.
    a.LogFileName = "A";
    a.LogFilePath = Folder();
    dialogs.Shown.clear();
    const auto form = Open();
    // Row 1, A, is selected.
    form->EditFilename->setText(c.name);
    form->EditFilePath->setText(c.folder);
    // Only the field being left is undone, so the check below looks at that one.
    QLineEdit *left = c.leaveFolder ? form->EditFilePath : form->EditFilename;
    EXPECT_EQ(form->EditFilenameExit(left), !c.shared);
    if (c.shared) {
      EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: The file already exists!"});
      EXPECT_EQ(left->text(), c.leaveFolder ? Folder() : "A") << "the edit is undone";
    } else {
      EXPECT_TRUE(dialogs.Shown.isEmpty());
    }

    // The second half presses OK without leaving a field first. Both texts are set again because
    // the refusal above has undone one of them, and OK must find the clash by itself.
    dialogs.Shown.clear();
    form->EditFilename->setText(c.name);
    form->EditFilePath->setText(c.folder);
    form->ButtonOkClick();
    EXPECT_EQ(form->result() == QDialog::Accepted, !c.shared);
    if (c.shared) {
      EXPECT_EQ(dialogs.Messages(), QStringList{sharedText});
      EXPECT_EQ(a.LogFileName, "A") << "nothing is applied";
    } else {
      EXPECT_TRUE(dialogs.Shown.isEmpty());
      EXPECT_EQ(a.LogFileName, QString(c.name).trimmed());
    }
  }

  // A device that does not log shares no files.
  a.LogFileName = "A";
  a.LogFilePath = Folder();
  dialogs.Shown.clear();
  const auto form = Open();
  // Row 0 is B. Once it is unchecked, A can take the name "Meter" in the same folder without any
  // message.
  form->ListViewMeters->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  form->EditFilename->setText("Meter");
  form->ButtonOkClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_EQ(a.LogFileName, "Meter");
}

TEST_F(MonitorPara, TypingRefusesWhatCannotStandInANameOrFolder) {
  Add(1, "A");
  const auto form = Open();
  form->EditFilename->clear();
  // Key clicks go in one by one, as a user types, and each refused character is dropped while the
  // rest stay. setText() would put the whole text in at once.
  QTest::keyClicks(form->EditFilename, "a/b*c:d?e");
  EXPECT_EQ(form->EditFilename->text(), "abcde");
  form->EditFilePath->clear();
  // A folder may hold slashes and a colon, so here only the bar is dropped.
  QTest::keyClicks(form->EditFilePath, "/data/lo|gs:");
  EXPECT_EQ(form->EditFilePath->text(), "/data/logs:");
}

TEST_F(MonitorPara, BrowseAndDefaultFillTheFields) {
  Add(1, "A");
  const auto form = Open();
  // The answer is queued before the click, since the handler asks for the folder while it runs.
  dialogs.AnswerPath(TestDir() + "/chosen");
  form->ButtonBrowerClick();
  EXPECT_EQ(dialogs.Shown.value(0).Caption, "Choose the destination folder");
  EXPECT_EQ(form->EditFilePath->text(), TestDir() + "/chosen");
  dialogs.Replies.append({TMsgResult::Cancel, QString(), 1});
  form->ButtonBrowerClick();
  EXPECT_EQ(form->EditFilePath->text(), TestDir() + "/chosen") << "a cancelled choice keeps the folder";
  form->ButtonDefaultClick();
  EXPECT_EQ(form->EditFilename->text(), "A (Test meter,COM4,1)");
}

TEST_F(MonitorPara, WhileLoggingRunsTheSettingsAreOnlyShown) {
  TTestFamilyForm &a = Add(1, "A");
  // Row 101 and 200 seconds stand for a log in progress: the used time is 200 / 60, cut to 3
  // minutes, and the remaining time counts from row 101.
  a.CurrentRow = 101;
  a.SecondsElapsed = 200;
  const auto form = Open(true);
  // An item without check state data is drawn without a box, which differs from an unchecked one.
  EXPECT_FALSE(form->ListViewMeters->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid()) << "no check boxes";
  EXPECT_FALSE(form->EditRecordInterval->isEnabled());
  EXPECT_FALSE(form->ButtonDefault->isEnabled());
  EXPECT_FALSE(form->RadioGroupFileFormat->isEnabled());
  EXPECT_EQ(Enabled(*form), QList<bool>(kRowItemCount, false));
  EXPECT_TRUE(form->LabelUsingTime->isEnabled());
  EXPECT_EQ(form->LabelUsingTime->text(), "3 min");
  EXPECT_EQ(form->LabelRemainTime->text(), QString::number(2 * (MaxSheetRow - 101 - 2) / 60) + " min");
  // ShowLogTimes() reads the window anew, so the open dialog follows the running log: 400 seconds
  // give 6 minutes.
  a.SecondsElapsed = 400;
  form->ShowLogTimes();
  EXPECT_EQ(form->LabelUsingTime->text(), "6 min");
  // The window is changed behind the dialog, whose row still holds 2. Had OK applied the row, the
  // 99 would be gone.
  a.MonIntervalMin = 99;
  form->ButtonOkClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(a.MonIntervalMin, 99) << "nothing applied";
}

} // namespace
