// The kinds of table fields beyond plain member editors: dates and times,
// fields reached through accessors into arrays, radio groups past their
// last button, combo boxes filled at run time, a row grid of nine rows,
// write controls behind a page predicate, tree nodes inserted at a
// position, and a page that keeps the design text size.
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowHooks.h"
#include "support/FakePortHost.h"
#include "support/TestFamilyPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A record of a table the meter keeps nine of (alarm rules, holiday rules).
struct TPageTableKindsRule {
  QString Setpoint;
  int Item = 0;
  bool Enabled = false;
  QDate Start;
};

class TKindsForm;

// Declared ahead because TKindsUI::CreatePage hands out the table, while its definition takes
// pointers to members of TKindsForm and so has to follow that class's full body.
const TPageTable &KindsTable();

class TKindsUI : public TFormDeviceUI {
public:
  explicit TKindsUI(TFormDeviceLogic *owner) : TFormDeviceUI(owner) {}
  TPageFrame *CreatePage(int Index) override { return Index == 0 ? new TTablePage(this, KindsTable()) : nullptr; }
};

// The window is also its own data store: the table's member pointers and accessors read and write
// these public fields, which the tests set before a load and check after a save.
class TKindsForm : public TTestPagesForm {
public:
  TKindsForm() : TTestPagesForm(nullptr, 0, UIFrameClassOf<TKindsUI>()) {}

  // Nine is odd, so kRules / 2 gives four pairs and leaves rule 9 outside RuleAnd.
  static constexpr int kRules = 9;
  std::array<TPageTableKindsRule, kRules> Rules{};
  // RuleAnd[p]: rules 2p + 1 and 2p + 2 are joined (the ninth has no pair).
  std::array<bool, kRules / 2> RuleAnd{};
  std::array<QString, 3> Limits;
  QDate HolidayDate{2024, 1, 1};
  QTime SwitchTime{6, 0, 0};
  // Times and dates held as the texts of a meter's words.
  QString CloseTime = QStringLiteral("18:00:00");
  QString LastDay = QStringLiteral("2024-12-31");
  int Method = 0;
  QStringList ZoneNames;
  QString Zone;
  // A page flag: the module the page writes to is fitted.
  bool ModuleFitted = true;
  int Writes = 0;
};

using W = TKindsForm;

// The table mixes two ways of binding: a pointer to member for a plain field, and an accessor
// returning a reference for an array element. In the row grid the accessor gets a row counted from
// 0, while the control names and captions count from 1: row 0 is EditSetpoint1 under "Rule 1". The
// AND box's accessor gets a pair number instead, so pair 1 is RuleAnd[1] and the box
// CheckRule3And4.
const TPageTable &KindsTable() {
  static const TPageTable table{
      .Groups = {{QStringLiteral("Schedule"),
                  QStringLiteral("GroupSchedule"),
                  {DateField(QStringLiteral("Holiday"), QStringLiteral("DateHoliday"), &W::HolidayDate),
                   TimeField(QStringLiteral("Switch at"), QStringLiteral("TimeSwitch"), &W::SwitchTime),
                   TimeField(QStringLiteral("Close at"), QStringLiteral("TimeClose"), &W::CloseTime),
                   DateField(QStringLiteral("Last day"), QStringLiteral("DateLast"), &W::LastDay),
                   Edit<W>(QStringLiteral("Limit 2"), QStringLiteral("EditLimit2"),
                           [](W &w) -> QString & { return w.Limits[1]; }),
                   Radio(QStringLiteral("Method"), QStringLiteral("RadioMethod"), &W::Method,
                         {QStringLiteral("Method 1"), QStringLiteral("Method 2")}, 2),
                   ComboText(QStringLiteral("Zone"), QStringLiteral("ComboZone"), &W::Zone, {})
                       .ItemsFrom<W>([](const W &w) { return w.ZoneNames; })}},
                 {QStringLiteral("Rules"),
                  QStringLiteral("GroupRules"),
                  {Edit<W>(QStringLiteral("Setpoint"), QStringLiteral("EditSetpoint"),
                           [](W &w, int Row) -> QString & { return w.Rules[size_t(Row)].Setpoint; }, QStringLiteral("V")),
                   ComboIndex<W>(QStringLiteral("Item"), QStringLiteral("ComboItem"),
                                 [](W &w, int Row) -> int & { return w.Rules[size_t(Row)].Item; },
                                 {QStringLiteral("Volts"), QStringLiteral("Amps"), QStringLiteral("Watts")}),
                   Check<W>(QStringLiteral("On"), QStringLiteral("CheckOn"),
                            [](W &w, int Row) -> bool & { return w.Rules[size_t(Row)].Enabled; }),
                   DateField<W>(QStringLiteral("From"), QStringLiteral("DateFrom"),
                                [](W &w, int Row) -> QDate & { return w.Rules[size_t(Row)].Start; })},
                  1,
                  TKindsForm::kRules,
                  QStringLiteral("Rule %1"),
                  {},
                  Check<W>(QStringLiteral("AND"), QStringLiteral("CheckRule%1And%2"),
                           [](W &w, int Pair) -> bool & { return w.RuleAnd[size_t(Pair)]; }),
                  2}},
      .Buttons = {{QStringLiteral("ButtonWrite"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { ++Page.WindowAs<W>().Writes; }}},
      .WritesEnabled = [](const TTablePage &Page, bool Polling) {
        return Polling && Page.WindowAs<W>().ModuleFitted;
      }};
  return table;
}

class PageTableKinds : public testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<TKindsForm>();
    port.AddDevice(window.get());
  }
  // Shows the page and returns it loaded from the window's present fields. The tests call it again
  // on a page already open and rely on a fresh load. The cast holds because CreatePage makes a
  // TTablePage for index 0.
  TTablePage *Open() {
    window->UIFrame->ShowPage(0);
    return static_cast<TTablePage *>(window->UIFrame->CurrentPage);
  }
  // Needs a page opened first, since it goes through CurrentPage. A name the page does not have
  // gives null, which the tests use to prove that a tenth row or a fifth AND box is absent.
  template <class T> T *Control(const QString &name) const {
    return static_cast<TTablePage *>(window->UIFrame->CurrentPage)->ControlAs<T>(name);
  }
  // The radio field names its buttons by the group's name and an index from 0, so Method 1 is
  // RadioMethod0 and Method 2 is RadioMethod1.
  QRadioButton *MethodButton(int index) const {
    return window->UIFrame->CurrentPage->findChild<QRadioButton *>(QStringLiteral("RadioMethod%1").arg(index));
  }

  // Members are destroyed in reverse order: the window goes first, then the port it was added to,
  // then the host. Keep this order of declaration, or the window could outlive its port.
  FakePortHost host;
  TFormPModbus port;
  std::unique_ptr<TKindsForm> window;
};

TEST_F(PageTableKinds, DatesAndTimesRoundTrip) {
  struct Case {
    QDate date;
    QTime time;
  };
  const Case cases[] = {{{2024, 2, 29}, {0, 0, 0}}, {{1999, 12, 31}, {23, 59, 59}}, {{2037, 7, 4}, {12, 30, 5}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    window->HolidayDate = c.date;
    window->SwitchTime = c.time;
    TTablePage *page = Open();
    EXPECT_EQ(Control<QDateEdit>("DateHoliday")->date(), c.date);
    EXPECT_EQ(Control<QTimeEdit>("TimeSwitch")->time(), c.time);
    // Cleared to null so that the equalities below can only come from what the editors hold;
    // without this a SaveToData that wrote nothing would pass too.
    window->HolidayDate = {};
    window->SwitchTime = {};
    page->SaveToData();
    EXPECT_EQ(window->HolidayDate, c.date);
    EXPECT_EQ(window->SwitchTime, c.time);
  }
  EXPECT_EQ(PageValue::ToText(QDate(2024, 5, 1), -1), "2024-05-01");
  QDate date;
  EXPECT_THROW(PageValue::FromText("2024-13-01", date), EConvertError);
}

// Three numbers the pickers cannot show (a meter's hour 24, its date of all
// 0) are shown as they are and saved as they are until the user steps; a
// time or date they can show replaces them.
TEST_F(PageTableKinds, ATimeOrDateThePickersCannotShowIsShownAndKept) {
  window->CloseTime = "24:00:00";
  window->LastDay = "0000-00-00";
  TTablePage *page = Open();
  EXPECT_EQ(Control<QTimeEdit>("TimeClose")->text(), "24:00:00");
  EXPECT_EQ(Control<QDateEdit>("DateLast")->text(), "0000-00-00");
  window->CloseTime.clear();
  window->LastDay.clear();
  page->SaveToData();
  EXPECT_EQ(window->CloseTime, "24:00:00");
  EXPECT_EQ(window->LastDay, "0000-00-00");

  window->CloseTime = "18:30:00";
  window->LastDay = "2025-06-30";
  // The page is already open, so the new values need an explicit load. It must also drop the kept
  // "24:00:00", or the save further down would write that instead of 18:30:00.
  page->LoadFromData();
  EXPECT_EQ(Control<QTimeEdit>("TimeClose")->time(), QTime(18, 30));
  EXPECT_EQ(Control<QDateEdit>("DateLast")->text(), "2025-06-30");
  window->CloseTime.clear();
  page->SaveToData();
  EXPECT_EQ(window->CloseTime, "18:30:00");

  window->CloseTime = "65535:65535:65535";
  page->LoadFromData();
  EXPECT_EQ(Control<QTimeEdit>("TimeClose")->text(), "65535:65535:65535");
  // One step counts as the user's edit and ends the keeping of the raw text. The test asks for a
  // valid time after it, not for a particular one.
  Control<QTimeEdit>("TimeClose")->stepBy(1);
  page->SaveToData();
  EXPECT_TRUE(QTime::fromString(window->CloseTime, "HH:mm:ss").isValid()) << window->CloseTime.toStdString();
}

TEST_F(PageTableKinds, AnAccessorFieldEditsItsArrayElement) {
  window->Limits = {"1", "22", "3"};
  TTablePage *page = Open();
  EXPECT_EQ(Control<QLineEdit>("EditLimit2")->text(), "22");
  Control<QLineEdit>("EditLimit2")->setText("250");
  page->SaveToData();
  EXPECT_EQ(window->Limits, (std::array<QString, 3>{"1", "250", "3"}));
}

TEST_F(PageTableKinds, ARadioValuePastTheLastButtonSelectsTheLast) {
  struct Case {
    int value;
    int checked; // -1: the buttons stay as they were
  };
  // value is the window's code, checked the button that must be on. With two buttons 2 and 7 both
  // fall on button 1, while -1 chooses none and changes nothing.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {7, 1}, {-1, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    // Loading 0 first puts button 0 on, a known state for the -1 case, whose expected button is
    // the one left from here.
    window->Method = 0;
    TTablePage *page = Open();
    window->Method = c.value;
    page->LoadFromData();
    const int expected = c.checked < 0 ? 0 : c.checked;
    EXPECT_TRUE(MethodButton(expected)->isChecked());
    EXPECT_FALSE(MethodButton(1 - expected)->isChecked());
    // Traced: 7 shows button 1 and the save leaves 7 in the window; -1 leaves button 0 on and the
    // save writes 0.
    page->SaveToData();
    // A code past the buttons stays the window's unless another button is chosen.
    EXPECT_EQ(window->Method, c.value > 1 ? c.value : expected);
  }
  window->Method = 7;
  TTablePage *page = Open();
  MethodButton(0)->setChecked(true);
  page->SaveToData();
  EXPECT_EQ(window->Method, 0) << "the user's choice";
}

TEST_F(PageTableKinds, ACombosItemsComeFromTheWindowAndMatchWithoutRegardToCase) {
  window->ZoneNames = {"North", "South"};
  window->Zone = "south";
  TTablePage *page = Open();
  auto *combo = Control<QComboBox>("ComboZone");
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "South");

  window->ZoneNames = {"East", "West", "Harbour"};
  window->Zone = "HARBOUR";
  // The second load must replace the two old items, not add to them: three names give a count of
  // three. The combo pointer stays in use, so the refill has to keep the same control.
  page->LoadFromData();
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "Harbour");
  EXPECT_EQ(combo->currentIndex(), 2);
  page->SaveToData();
  EXPECT_EQ(window->Zone, "Harbour") << "the item as the list holds it";

  window->Zone = "Nowhere";
  page->LoadFromData();
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(PageTableKinds, ARowGridOfNineRowsLoadsAndSavesEveryRow) {
  // Neighbouring rows differ in every column, so a mix-up of rows shows. Row r = 4 gets "104",
  // item 1, unchecked and 5 January 2024.
  for (int r = 0; r < TKindsForm::kRules; ++r)
    window->Rules[size_t(r)] = {QString::number(100 + r), r % 3, r % 2 == 1, QDate(2024, 1, 1 + r)};
  TTablePage *page = Open();
  for (int r = 0; r < TKindsForm::kRules; ++r) {
    SCOPED_TRACE(r);
    const QString row = QString::number(r + 1);
    EXPECT_EQ(Control<QLineEdit>("EditSetpoint" + row)->text(), QString::number(100 + r));
    EXPECT_EQ(Control<QComboBox>("ComboItem" + row)->currentIndex(), r % 3);
    EXPECT_EQ(Control<QCheckBox>("CheckOn" + row)->isChecked(), r % 2 == 1);
    EXPECT_EQ(Control<QDateEdit>("DateFrom" + row)->date(), QDate(2024, 1, 1 + r));
    EXPECT_EQ(page->CaptionLabel("EditSetpoint" + row)->text(), "Rule " + row);
    Control<QLineEdit>("EditSetpoint" + row)->setText(QString::number(200 + r));
    // Mirrors the item: 0 becomes 2, 2 becomes 0, and 1 stays, so on rows 2, 5 and 8 the other
    // columns carry the proof of an edit.
    Control<QComboBox>("ComboItem" + row)->setCurrentIndex(2 - r % 3);
    Control<QCheckBox>("CheckOn" + row)->setChecked(r % 2 == 0);
    Control<QDateEdit>("DateFrom" + row)->setDate(QDate(2025, 2, 1 + r));
  }
  EXPECT_EQ(Control<QWidget>("EditSetpoint10"), nullptr) << "nine rows";
  EXPECT_EQ(page->findChild<QLabel *>("EditSetpointCaption")->text(), "Setpoint (V)");
  page->resize(page->sizeHint());
  const QString folder = QStringLiteral(PELORA_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(page->grab().save(folder + QStringLiteral("/PageTableKinds.png")));
  page->SaveToData();
  for (int r = 0; r < TKindsForm::kRules; ++r) {
    SCOPED_TRACE(r);
    const TPageTableKindsRule &rule = window->Rules[size_t(r)];
    EXPECT_EQ(rule.Setpoint, QString::number(200 + r));
    EXPECT_EQ(rule.Item, 2 - r % 3);
    EXPECT_EQ(rule.Enabled, r % 2 == 0);
    EXPECT_EQ(rule.Start, QDate(2025, 2, 1 + r));
  }
}

TEST_F(PageTableKinds, AnAndBoxStandsBetweenTheRowsOfEachPairAndRoundTrips) {
  window->RuleAnd = {true, false, false, true};
  TTablePage *page = Open();
  std::array<QCheckBox *, 4> boxes{};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    boxes[size_t(p)] = Control<QCheckBox>(QStringLiteral("CheckRule%1And%2").arg(2 * p + 1).arg(2 * p + 2));
    ASSERT_NE(boxes[size_t(p)], nullptr);
    EXPECT_EQ(boxes[size_t(p)]->isChecked(), window->RuleAnd[size_t(p)]);
  }
  EXPECT_EQ(Control<QWidget>("CheckRule9And10"), nullptr) << "the ninth rule has no pair";
  // The column's caption takes the name with both placeholders dropped: CheckRule%1And%2 becomes
  // CheckRuleAnd, then Caption.
  EXPECT_EQ(page->findChild<QLabel *>("CheckRuleAndCaption")->text(), "AND");
  page->resize(page->sizeHint());
  page->grab(); // lays the page out
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    // In its column between the item and the check box, its middle between the pair's two rows.
    const QWidget *upper = Control<QWidget>(QStringLiteral("ComboItem%1").arg(2 * p + 1));
    const QWidget *lower = Control<QWidget>(QStringLiteral("ComboItem%1").arg(2 * p + 2));
    const QWidget *next = Control<QWidget>(QStringLiteral("CheckOn%1").arg(2 * p + 1));
    // geometry() is relative to the parent, so these comparisons hold as long as the box and the
    // row's controls are siblings; y grows downwards, so a greater centre lies lower on the page.
    const QRect box = boxes[size_t(p)]->geometry();
    EXPECT_GT(box.left(), upper->geometry().right());
    EXPECT_LT(box.right(), next->geometry().left());
    EXPECT_GT(box.center().y(), upper->geometry().center().y());
    EXPECT_LT(box.center().y(), lower->geometry().center().y());
  }
  boxes[0]->setChecked(false);
  boxes[1]->setChecked(true);
  page->SaveToData();
  EXPECT_EQ(window->RuleAnd, (std::array<bool, 4>{false, true, false, true}));
  window->RuleAnd = {true, true, true, false};
  page->LoadFromData();
  for (int p = 0; p < 4; ++p) EXPECT_EQ(boxes[size_t(p)]->isChecked(), p < 3) << p;
}

TEST_F(PageTableKinds, WriteControlsFollowThePagesPredicate) {
  struct Case {
    bool polling;
    bool fitted;
    bool enabled;
  };
  const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
  TTablePage *page = Open();
  for (const Case &c : cases) {
    port.Started = c.polling;
    window->ModuleFitted = c.fitted;
    page->UpdatePageControls(c.polling);
    EXPECT_EQ(Control<QPushButton>("ButtonWrite")->isEnabled(), c.enabled) << c.polling << c.fitted;
  }
  EXPECT_TRUE(Control<QLineEdit>("EditLimit2")->isEnabled()) << "editors are not write controls";
}

// The last argument is a node's page index, the number after the parent its place among its
// siblings. The list grows from Metering, Information to Metering, Energy, Information; Overview
// then goes in front, and 99, being past the end, appends.
TEST(PageTree, NodesAreInsertedAtTheirPosition) {
  QTreeWidget tree;
  TFormDeviceUI::AddNode(&tree, nullptr, "Real-Time Metering", 0);
  TFormDeviceUI::AddNode(&tree, nullptr, "Device Information", 2);
  QTreeWidgetItem *energy = TFormDeviceUI::InsertNode(&tree, nullptr, 1, "Energy", 1);
  TFormDeviceUI::InsertNode(&tree, nullptr, 0, "Overview", 5);
  TFormDeviceUI::InsertNode(&tree, nullptr, 99, "Last", 6);
  QStringList texts;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) texts << tree.topLevelItem(i)->text(0);
  EXPECT_EQ(texts, (QStringList{"Overview", "Real-Time Metering", "Energy", "Device Information", "Last"}));
  // Energy now stands third, yet its page index is still 1: place and page are separate numbers.
  EXPECT_EQ(TFormDeviceUI::NodePageIndex(energy), 1);
  TFormDeviceUI::AddNode(&tree, energy, "Import", 7);
  QTreeWidgetItem *first = TFormDeviceUI::InsertNode(&tree, energy, 0, "Total", 8);
  EXPECT_EQ(energy->child(0), first);
  EXPECT_EQ(TFormDeviceUI::GetNodePath(first), "Energy > Total");
}

TEST_F(PageTableKinds, APageMayKeepTheDesignTextSize) {
  // The sizer is set for the whole program, not for one window, and has to be in place before the
  // pages are built, since they pick it up during construction.
  SetPageTextSizer([](QWidget *page) {
    QFont font = page->font();
    font.setPointSizeF(font.pointSizeF() * 3);
    page->setFont(font);
  });
  const double design = QApplication::font().pointSizeF();
  // A copy, because the table from KindsTable is const and shared with the other tests. It is
  // declared before the page built from it and so outlives that page.
  TPageTable fixed = KindsTable();
  fixed.KeepsDesignTextSize = true;
  const TTablePage scaledPage(window->UIFrame, KindsTable());
  const TTablePage fixedPage(window->UIFrame, fixed);
  // Taken away again at once so that pages of later tests keep their size; the two pages here have
  // already been sized.
  SetPageTextSizer({});
  EXPECT_DOUBLE_EQ(scaledPage.font().pointSizeF(), design * 3);
  EXPECT_DOUBLE_EQ(fixedPage.font().pointSizeF(), design);
}

} // namespace
