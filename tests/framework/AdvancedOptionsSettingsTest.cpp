// The Advanced Options dialog of the input pages on its own: the lists of
// its mode, the enabling of "Add" and "Delete" (no empty category, one
// empty unit, no entry twice), the selection after a delete, and the lists
// changed only by "OK".
#include "framework/DeviceWindowHooks.h"
#include "framework/frmAdvancedOptionsSettings.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the dialog through its own widgets and compares what they show with the string lists
// behind it. The fixture registers a source that hands out pointers to its four lists by mode, so
// a dialog fills itself from them when created and "OK" writes back into them. A test that needs
// other entries must therefore change the fixture's lists before it creates the dialog.
QStringList ListEntries(const QListWidget *List) {
  QStringList entries;
  for (int i = 0; i < List->count(); ++i) entries << List->item(i)->text();
  return entries;
}

class AdvancedOptionsSettings : public testing::Test {
protected:
  void SetUp() override {
    // The source captures this and returns pointers into the fixture, so it is valid only while
    // the fixture lives. Any mode other than kAnalogListMode gets the pulse lists.
    SetChannelListSource([this](int Mode) {
      return Mode == kAnalogListMode ? TChannelLists{&analogCategories, &analogUnits}
                                     : TChannelLists{&pulseCategories, &pulseUnits};
    });
  }
  // Replaces the source with an empty one, because gtest destroys the fixture after each test and
  // the captured this would dangle.
  void TearDown() override { SetChannelListSource({}); }

  // The dialog is created without a parent, so the unique_ptr is its only owner.
  std::unique_ptr<TFormAdvancedOptionsSettings> Dialog(int Mode) {
    return std::unique_ptr<TFormAdvancedOptionsSettings>(TFormAdvancedOptionsSettings::CreateWithMode(nullptr, Mode));
  }

  QStringList pulseCategories{"Energy", "Water"}, pulseUnits{"kWh", "m3"};
  // The analog units start with an empty unit and the pulse units have none; the cases for an
  // empty unit rely on this difference.
  QStringList analogCategories{"Pressure"}, analogUnits{"", "bar"};
};

TEST_F(AdvancedOptionsSettings, TheListsOfItsMode) {
  const auto pulse = Dialog(kPulseListMode);
  EXPECT_EQ(pulse->windowTitle(), "Advanced Options ");
  EXPECT_EQ(ListEntries(pulse->ListBoxCategory), pulseCategories);
  EXPECT_EQ(ListEntries(pulse->ListBoxUnit), pulseUnits);
  EXPECT_FALSE(pulse->ButtonAddCategory->isEnabled());
  EXPECT_FALSE(pulse->ButtonDeleteUnit->isEnabled());
  const auto analog = Dialog(kAnalogListMode);
  EXPECT_EQ(ListEntries(analog->ListBoxCategory), analogCategories);
  EXPECT_EQ(ListEntries(analog->ListBoxUnit), analogUnits);
}

// "Add" is enabled for a cleaned text the list lacks: never an empty
// category; an empty unit while the list has none.
TEST_F(AdvancedOptionsSettings, AddIsEnabledForANewCleanedText) {
  struct Case {
    int Mode;
    bool Units;
    QString Text;
    bool Enabled;
  };
  // " Water " and "Wa.ter" both clean to "Water", which is listed, and " :, " cleans to nothing.
  // "water" counts as new because entries are compared with their case.
  const Case cases[] = {
      {kPulseListMode, false, "Gas", true},      {kPulseListMode, false, " Water ", false},
      {kPulseListMode, false, "Wa.ter", false},  {kPulseListMode, false, "", false},
      {kPulseListMode, false, " :, ", false},    {kPulseListMode, false, "water", true},
      {kPulseListMode, true, "", true},          {kPulseListMode, true, "m3", false},
      {kAnalogListMode, true, "", false},        {kAnalogListMode, true, "psi", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    const auto dialog = Dialog(c.Mode);
    QLineEdit *edit = c.Units ? dialog->EditAddUnit : dialog->EditAddCategory;
    QPushButton *add = c.Units ? dialog->ButtonAddUnit : dialog->ButtonAddCategory;
    // QLineEdit emits textChanged only when the text differs, so setting "" on an edit that is
    // already empty would signal nothing. The "x" makes the next line a real change for the empty
    // cases too.
    edit->setText("x");
    edit->setText(c.Text);
    EXPECT_EQ(add->isEnabled(), c.Enabled);
  }
}

TEST_F(AdvancedOptionsSettings, AddAppendsTheCleanedTextOnce) {
  const auto dialog = Dialog(kPulseListMode);
  dialog->EditAddCategory->setText(" Ga:s ");
  dialog->ButtonAddCategory->click();
  EXPECT_EQ(ListEntries(dialog->ListBoxCategory), (QStringList{"Energy", "Water", "Gas"}));
  // The edit still holds " Ga:s ", but its cleaned form "Gas" is now in the list, so a second
  // click can't add it twice.
  EXPECT_FALSE(dialog->ButtonAddCategory->isEnabled());
  EXPECT_EQ(dialog->EditAddCategory->text(), " Ga:s ") << "the edit keeps its text";
  // As above, a text must be typed and cleared for the edit to signal that it is empty.
  dialog->EditAddUnit->setText("x");
  dialog->EditAddUnit->clear();
  dialog->ButtonAddUnit->click();
  EXPECT_EQ(ListEntries(dialog->ListBoxUnit), (QStringList{"kWh", "m3", ""}));
  // A lone blank cleans to the empty unit, which was added just before.
  dialog->EditAddUnit->setText(" ");
  EXPECT_FALSE(dialog->ButtonAddUnit->isEnabled()) << "one empty unit only";
}

// A click on an entry puts it in the edit and enables "Delete"; a delete
// selects the entry that took its place, else the new last one.
TEST_F(AdvancedOptionsSettings, DeleteSelectsTheNextEntry) {
  pulseUnits = {"kWh", "m3", "L"};
  const auto dialog = Dialog(kPulseListMode);
  dialog->ListBoxUnit->item(1)->setSelected(true);
  EXPECT_EQ(dialog->EditAddUnit->text(), "m3");
  EXPECT_TRUE(dialog->ButtonDeleteUnit->isEnabled());
  EXPECT_FALSE(dialog->ButtonAddUnit->isEnabled());
  // Removing row 1 of kWh, m3, L moves L up to row 1, where it is selected. Removing L leaves no
  // row 1, so the selection falls back to kWh in row 0.
  dialog->ButtonDeleteUnit->click();
  EXPECT_EQ(ListEntries(dialog->ListBoxUnit), (QStringList{"kWh", "L"}));
  EXPECT_EQ(dialog->EditAddUnit->text(), "L");
  dialog->ButtonDeleteUnit->click();
  EXPECT_EQ(dialog->EditAddUnit->text(), "kWh") << "the new last entry";
  dialog->ButtonDeleteUnit->click();
  EXPECT_TRUE(ListEntries(dialog->ListBoxUnit).isEmpty());
  EXPECT_FALSE(dialog->ButtonDeleteUnit->isEnabled());
  EXPECT_TRUE(dialog->ButtonAddUnit->isEnabled()) << "kWh is no longer listed";
}

TEST_F(AdvancedOptionsSettings, OnlyOkChangesTheLists) {
  {
    // The inner scope destroys the cancelled dialog before the next one is created, which then
    // starts from the unchanged lists.
    const auto dialog = Dialog(kAnalogListMode);
    dialog->EditAddCategory->setText("Flow");
    dialog->ButtonAddCategory->click();
    dialog->ButtonCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(analogCategories, QStringList{"Pressure"});
  }
  const auto dialog = Dialog(kAnalogListMode);
  dialog->EditAddCategory->setText("Flow");
  dialog->ButtonAddCategory->click();
  dialog->ButtonOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(analogCategories, (QStringList{"Pressure", "Flow"}));
  // Accepting the analog dialog must leave its untouched units, empty entry included, and the
  // lists of the other mode as they were.
  EXPECT_EQ(analogUnits, (QStringList{"", "bar"}));
  EXPECT_EQ(pulseCategories, (QStringList{"Energy", "Water"}));
}

} // namespace
