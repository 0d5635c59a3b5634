// The shared page machinery: value texts, table-declared read-outs and
// setting editors, the write controls by polling state, range checks before
// anything is queued, and the settings hand-over with parameter files.
#include "comm/frmPModbus.h"
#include "framework/PasswordGate.h"
#include "platform/TMemIniFile.h"
#include "shell/cstMain.h"
#include "support/FakePortHost.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TestFamilyPages.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A decimals count of 0 or more fixes the digits after the point, and -1 selects the general form.
// The value 1234567 is there because it is large enough to show a group separator if one were put
// in.
TEST(PageValue, NumbersShowInTheSystemLocaleWithoutGroups) {
  struct Case {
    double value;
    int decimals;
    const char *text;
  };
  // With 1 decimal 230.06 rounds to 230.1, and with 3 decimals 0.5 is padded to 0.500. In the
  // general form 0.1 + 0.2, which as a double is slightly more than 0.3, shows as 0.3 because the
  // difference lies beyond the 15th digit.
  const Case cases[] = {{230.06, 1, "230.1"}, {1234567.0, 0, "1234567"}, {0.5, 3, "0.500"},
                        {-12.26, 1, "-12.3"}, {1500.0, -1, "1500"},      {0.1, -1, "0.1"},
                        // The general form: up to 15 significant digits, never an exponent.
                        {1000000.0, -1, "1000000"}, {100000.0, -1, "100000"}, {0.1 + 0.2, -1, "0.3"},
                        {-0.00002, -1, "-0.00002"}};
  for (const Case &c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
}

// FromText chooses its conversion by the type of the field it is given, so the same call parses an
// int, a byte, a double or a flag. Blanks around a number are ignored.
TEST(PageValue, TextsConvertToTheFieldsType) {
  struct Fields {
    QString text;
    int number = 0;
    uint8_t address = 0;
    double ratio = 0;
    bool flag = false;
  } f;
  PageValue::FromText("  42 ", f.number);
  EXPECT_EQ(f.number, 42);
  PageValue::FromText("247", f.address);
  EXPECT_EQ(f.address, 247);
  // A refusal has to come before the store. 300 cut to a byte would be 44, so finding the earlier
  // 247 afterwards shows that no wrapped value got in.
  EXPECT_THROW(PageValue::FromText("300", f.address), ERangeError) << "does not fit a byte";
  EXPECT_EQ(f.address, 247) << "nothing stored";
  EXPECT_THROW(PageValue::FromText("abc", f.number), EConvertError);
  // The unit after a floating point number is dropped, so a text shown as a read-out with its unit
  // can be converted back.
  PageValue::FromText("12.5 V", f.ratio);
  EXPECT_DOUBLE_EQ(f.ratio, 12.5);
  PageValue::FromText("1", f.flag);
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(PageValue::ToText(true, -1), "1");
  // A byte is written as a number; treated as a character type, 7 would give a control character
  // instead of "7".
  EXPECT_EQ(PageValue::ToText(uint8_t(7), -1), "7");
  EXPECT_EQ(PageValue::ToText(2.0, 2), "2.00");
}

// Fixture with one window attached to a port that is not polling until SetPolling(true). Requests
// stay in the window's queue, where the tests compare them as text.
class TablePage : public testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<TTestPagesForm>(nullptr, 0);
    window->DevAddr = 3;
    port.ConnectionName = QStringLiteral("COM3");
    port.AddDevice(window.get());
  }

  TTestPagesUI *UI() const { return static_cast<TTestPagesUI *>(window->UIFrame); }
  // ShowPage has to run before CurrentPage is read, because it decides which page that is. The
  // cast is unchecked, so Open is only for pages that are table pages.
  TTablePage *Open(int page) {
    UI()->ShowPage(page);
    return static_cast<TTablePage *>(UI()->CurrentPage);
  }
  // Looks on the current page only, so a test calls Open first and fetches its controls again
  // after opening another page.
  template <class T> T *Control(const char *name) const {
    return static_cast<TTablePage *>(UI()->CurrentPage)->ControlAs<T>(QString::fromLatin1(name));
  }
  // The flag is set before the window is told, so that whatever the notification refreshes already
  // finds the new state.
  void SetPolling(bool polling) {
    port.Started = polling;
    window->PollingStateChanged();
  }

  // Members are destroyed in reverse order: the window goes first, then the port it was added to,
  // then the host. Keep the window last when adding members.
  FakePortHost host;
  TFormPModbus port;
  std::unique_ptr<TTestPagesForm> window;
};

TEST_F(TablePage, ReadoutsStayEmptyUntilTheirBlockArrives) {
  TTablePage *page = Open(TTestFamilyUI::kReadingsPage);
  EXPECT_EQ(Control<QLabel>("LabelVa")->text(), "");
  EXPECT_EQ(page->CaptionLabel("LabelVa")->text(), "Volts AN");
  EXPECT_NE(page->findChild<QGroupBox *>("Panel147"), nullptr);

  // Each register has its own scale: 2301 is 230.1 V in tenths, 5123 is 5.123 A in thousandths and
  // 5000 is 50.00 Hz in hundredths. 0xFFF6 is read as a signed 16-bit value, which gives -10 kW.
  window->DecodeRegisters(0x0100, {2301, 5123, 5000, 0xFFF6});
  EXPECT_EQ(Control<QLabel>("LabelVa")->text(), "230.1 V");
  EXPECT_EQ(Control<QLabel>("LabelIa")->text(), "5.123 A");
  EXPECT_EQ(Control<QLabel>("LabelF")->text(), "50.00 Hz");
  EXPECT_EQ(Control<QLabel>("LabelPsum")->text(), "-10 kW");
  EXPECT_DOUBLE_EQ(TextToFloat(Control<QLabel>("LabelVa")->text()), 230.1) << "a logged value parses back";

  // The start address matches but there are three registers instead of four, so the block is
  // ignored as a whole. If it were decoded, the first label would change to 0.1 V.
  window->DecodeRegisters(0x0100, {1, 2, 3});
  EXPECT_EQ(Control<QLabel>("LabelVa")->text(), "230.1 V") << "a block of another length is not the page's";
}

TEST_F(TablePage, SettingsShowTheWindowsFieldsAndGoBack) {
  // The fields are filled before the page is opened, because opening is what copies them into the
  // editors. The wiring field holds the list index, so 2 selects "2LL".
  window->CT1 = 200;
  window->DemandPeriod = 15;
  window->VoltageWiring = 2;
  window->PT2 = 120.0;
  TTablePage *page = Open(TTestPagesForm::kGeneralPage);
  EXPECT_EQ(Control<QLineEdit>("EditCT1")->text(), "200");
  EXPECT_EQ(Control<QLineEdit>("EditPT2")->text(), "120.0");
  EXPECT_EQ(Control<QSpinBox>("EditDemandTime")->value(), 15);
  EXPECT_EQ(Control<QComboBox>("ComboVWire")->currentText(), "2LL");
  EXPECT_EQ(page->UnitLabel("EditPT2")->text(), "V");
  EXPECT_EQ(Control<QLineEdit>("EditPT2")->toolTip(), "Range: 50.0~400.0");
  EXPECT_EQ(Control<QLineEdit>("EditCT1")->toolTip(), "Range: 1~10000") << "the hint a range gives by default";

  // The words arrive in the order CT1, demand period, wiring, PT2. The last is in tenths, so 1105
  // shows as 110.5.
  window->DecodeRegisters(TTestPagesForm::kSettingsStart, {400, 30, 3, 1105});
  EXPECT_EQ(Control<QLineEdit>("EditCT1")->text(), "400") << "the settings block reloads the page";
  EXPECT_EQ(Control<QLineEdit>("EditPT2")->text(), "110.5");
  EXPECT_EQ(Control<QComboBox>("ComboVWire")->currentText(), "3LL");

  // Typing changes only the editor; the window's fields follow when SaveToData runs. An empty
  // selection is passed on as index -1 and not replaced by the earlier choice.
  Control<QLineEdit>("EditCT1")->setText("1000");
  Control<QComboBox>("ComboVWire")->setCurrentIndex(-1);
  page->SaveToData();
  EXPECT_EQ(window->CT1, 1000);
  EXPECT_EQ(window->VoltageWiring, -1) << "no selection";
}

// A row grid names its controls by the row, appended or in place of %1, and
// each row edits its own value; a hidden field takes its caption and unit along.
TEST_F(TablePage, RowGridControlsAreNamedByTheirRowAndAFieldHidesWhole) {
  using W = TTestPagesForm;
  // The accessor counts rows from 0 while control names count from 1, so row 0 (CT1) is edited by
  // EditLimit1Value and row 1 (DemandPeriod) by EditLimit2Value.
  const auto row = [](W &w, int Row) -> int & { return Row == 0 ? w.CT1 : w.DemandPeriod; };
  // The first column has %1 in its name and the second does not, so the second gets its row number
  // appended, as in EditCopy2.
  const TPageTable table{
      .Groups = {{QStringLiteral("Limits"),
                  QStringLiteral("GroupLimits"),
                  {Edit<W>(QStringLiteral("Value"), QStringLiteral("EditLimit%1Value"), row),
                   Edit<W>(QStringLiteral("Copy"), QStringLiteral("EditCopy"), row, QStringLiteral("A"))},
                  1,
                  2,
                  QStringLiteral("Limit %1")}}};
  window->CT1 = 40;
  window->DemandPeriod = 7;
  TTablePage page(UI(), table);
  EXPECT_EQ(page.ControlAs<QLineEdit>("EditLimit1Value")->text(), "40");
  EXPECT_EQ(page.ControlAs<QLineEdit>("EditLimit2Value")->text(), "7");
  EXPECT_EQ(page.ControlAs<QLineEdit>("EditCopy2")->text(), "7");
  EXPECT_EQ(page.findChild<QLabel *>("GroupLimitsRow2")->text(), "Limit 2");
  // Both editors of row 2 are bound to DemandPeriod, so both are set to 9. With only one changed,
  // the saved value would depend on which editor is copied last.
  page.ControlAs<QLineEdit>("EditLimit2Value")->setText("9");
  page.ControlAs<QLineEdit>("EditCopy2")->setText("9");
  page.SaveToData();
  EXPECT_EQ(window->DemandPeriod, 9);
  EXPECT_EQ(window->CT1, 40);

  TTablePage general(UI(), TFrameTT_General::Table());
  general.HideField(QStringLiteral("EditPT2"));
  // isVisibleTo asks whether the widget would show if the page did. Plain isVisible would be false
  // for every control here, since the page itself is never shown.
  EXPECT_FALSE(general.Control(QStringLiteral("EditPT2"))->isVisibleTo(&general));
  EXPECT_FALSE(general.CaptionLabel(QStringLiteral("EditPT2"))->isVisibleTo(&general));
  EXPECT_FALSE(general.UnitLabel(QStringLiteral("EditPT2"))->isVisibleTo(&general));
  EXPECT_TRUE(general.Control(QStringLiteral("EditCT1"))->isVisibleTo(&general));
}

// The lists of a row grid's column share one item list and its size hints:
// each row still shows and saves its own choice, every list is as wide as a
// list of its own with those items, and a list set apart (another font) is
// measured for itself.
TEST_F(TablePage, RowGridListsShareTheirItemsYetEachRowKeepsItsOwnChoice) {
  using W = TTestPagesForm;
  const auto row = [](W &w, int Row) -> int & { return Row == 0 ? w.CT1 : Row == 1 ? w.DemandPeriod : w.VoltageWiring; };
  QStringList items;
  // The number of Ws runs from 1 to 7 and starts again, so the items differ in width and the
  // widest is first met at index 6. Texts repeat too: 4 and 39 both have five Ws, which is why the
  // saved index is checked later as well.
  for (int i = 0; i < 40; ++i) items << QStringLiteral("Quantity %1").arg(QString(i % 7 + 1, QLatin1Char('W')));
  const TPageTable table{.Groups = {{QStringLiteral("Rules"),
                                     QStringLiteral("GroupRules"),
                                     {ComboIndex<W>(QStringLiteral("Item"), QStringLiteral("ComboItem%1"), row, items)},
                                     1,
                                     3}}};
  window->CT1 = 6;
  window->DemandPeriod = 39;
  window->VoltageWiring = 0;
  TTablePage page(UI(), table);
  const auto combo = [&](int Row) { return page.ControlAs<QComboBox>(QStringLiteral("ComboItem%1").arg(Row)); };
  EXPECT_EQ(combo(1)->currentText(), items[6]);
  EXPECT_EQ(combo(2)->currentText(), items[39]);
  EXPECT_EQ(combo(3)->currentText(), items[0]);
  EXPECT_EQ(combo(2)->count(), items.size());

  // The reference list has the same parent and the same items but is filled on its own, so its
  // size hints are what an unshared list would report.
  QComboBox own(&page);
  own.addItems(items);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(combo(r)->sizeHint(), own.sizeHint()) << r;
    EXPECT_EQ(combo(r)->minimumSizeHint(), own.minimumSizeHint()) << r;
  }
  // Only the third row and the reference list get the doubled font. The first row must keep its
  // old hint, or the change would have leaked through the shared measurement.
  QFont larger = combo(3)->font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  combo(3)->setFont(larger);
  own.setFont(larger);
  EXPECT_EQ(combo(3)->sizeHint(), own.sizeHint()) << "a list in another font is measured in it";
  EXPECT_NE(combo(1)->sizeHint(), combo(3)->sizeHint());

  // Only the second row changes, from 39 to 12. The other two saving their old 6 and 0 shows that
  // sharing the items does not share the selection.
  combo(2)->setCurrentIndex(12);
  page.SaveToData();
  EXPECT_EQ(window->CT1, 6);
  EXPECT_EQ(window->DemandPeriod, 12);
  EXPECT_EQ(window->VoltageWiring, 0);
}

TEST_F(TablePage, WriteControlsAreEnabledOnlyWhilePolling) {
  Open(TTestPagesForm::kGeneralPage);
  auto *update = Control<QPushButton>("ButtonSetBaseSettings");
  EXPECT_FALSE(update->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>("EditCT1")->isEnabled()) << "settings are edited off line too";
  SetPolling(true);
  EXPECT_TRUE(update->isEnabled());
  SetPolling(false);
  EXPECT_FALSE(update->isEnabled());
  // Here polling is already on when the page is opened and no further notification follows, so the
  // page has to take the state over by itself.
  SetPolling(true);
  Open(TTestPagesForm::kGeneralPage);
  EXPECT_TRUE(Control<QPushButton>("ButtonSetBaseSettings")->isEnabled()) << "a page opened while polling";
}

TEST_F(TablePage, UpdateDeviceRefusesWhatDoesNotFitBeforeAnythingIsQueued) {
  struct Case {
    const char *editor;
    const char *text;
    const char *message;
  };
  // A number outside the range gives a Prompt with the bounds, while a text that does not convert
  // gives an Error quoting it. 0, 10001 and 49.9 lie just outside their ranges, so a bound that is
  // off by one step is noticed.
  const Case cases[] = {
      {"EditCT1", "0", "Prompt: CT1 must be from 1 to 10000."},
      {"EditCT1", "10001", "Prompt: CT1 must be from 1 to 10000."},
      {"EditCT1", "2.5", "Error: CT1: '2.5' is not a valid integer value"},
      {"EditPT2", "49.9", "Prompt: PT2 must be from 50 to 400."},
      {"EditPT2", "abc", "Error: PT2: 'abc' is not a valid floating point value"},
  };
  SetPolling(true);
  for (const Case &c : cases) {
    // Opening the page again reloads the editors from the window's fields. Otherwise the "2.5"
    // left in EditCT1 would be refused again in the PT2 cases and hide their message.
    Open(TTestPagesForm::kGeneralPage);
    Control<QLineEdit>(c.editor)->setText(c.text);
    // A new object for each case starts with an empty message list. No answer is scripted, since
    // the refusal has to come before the Confirm question.
    ScriptedDialogs dialogs;
    Control<QPushButton>("ButtonSetBaseSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{c.message}) << c.editor << " " << c.text;
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << c.text;
    EXPECT_EQ(window->CT1, 5) << "fields keep their values";
  }
}

// A field the page does not show (a group the model lacks) is neither
// checked nor copied into the window: the window's value goes out.
TEST_F(TablePage, AFieldThePageDoesNotShowIsNeitherCheckedNorWritten) {
  window->DemandPeriod = 0; // outside the spin box's 1 to 30
  SetPolling(true);
  TTablePage *page = Open(TTestPagesForm::kGeneralPage);
  page->findChild<QWidget *>("GroupBox19")->hide();
  // Changed after the page has loaded its 0, so the page and the window now disagree and the value
  // sent tells which of them was used.
  window->DemandPeriod = 7;
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  Control<QPushButton>("ButtonSetBaseSettings")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: " + SConfirmSendSettings});
  EXPECT_EQ(window->DemandPeriod, 7) << "the hidden spin box's 0 stayed on the page";
  // After the head (function 10, start 0210, 4 registers, 8 bytes) come CT1 5, the demand period 7
  // from the window, wiring 0 and PT2 as 03E8, which is 1000 tenths or 100.0.
  EXPECT_EQ(QueuedRequests(*window), (QStringList{"01,10,02,10,00,04,08,00,05,00,07,00,00,03,E8", TTestPagesForm::kSettingsRead}));
}

TEST_F(TablePage, UpdateDeviceAsksAndQueuesTheWriteWithItsReadBack) {
  SetPolling(true);
  Open(TTestPagesForm::kGeneralPage);
  Control<QLineEdit>("EditCT1")->setText("250");
  Control<QLineEdit>("EditPT2")->setText("110.5");
  Control<QSpinBox>("EditDemandTime")->setValue(30);
  Control<QComboBox>("ComboVWire")->setCurrentIndex(3);
  {
    // The block ends this script before the next one is set up, so the No and the Yes belong to
    // separate clicks.
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    Control<QPushButton>("ButtonSetBaseSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: " + SConfirmSendSettings});
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    EXPECT_EQ(window->CT1, 5) << "No changes nothing";
  }
  // Nothing is typed again before the second click: refusing the question left the entered values
  // in the editors.
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  Control<QPushButton>("ButtonSetBaseSettings")->click();
  // The values go out as 00FA (250), 001E (30), 0003 and 0451, which is 1105 tenths for 110.5. The
  // read request stands behind the write, so it fetches the settings as they are after it.
  EXPECT_EQ(QueuedRequests(*window), (QStringList{"01,10,02,10,00,04,08,00,FA,00,1E,00,03,04,51", TTestPagesForm::kSettingsRead}));
  EXPECT_EQ(window->CT1, 250);
}

TEST_F(TablePage, OnANetworkConnectionThePasswordGateComesFirst) {
  // The connection type is what brings the gate in: the same click on a port without this flag
  // goes straight to the Confirm question.
  port.IsNetwork = true;
  SetPolling(true);
  Open(TTestPagesForm::kGeneralPage);
  ScriptedDialogs dialogs;
  Control<QPushButton>("ButtonSetBaseSettings")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SPasswordUnknown}) << "no Confirm without the password";
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

TEST_F(TablePage, ParameterFilesReachThePageOnShow) {
  const QString file = QDir(TestDir()).filePath("Meter (COM3,3).pmt");
  {
    TMemIniFile ini(file);
    ini.WriteInteger(TTestPagesForm::kSection, "CT1", 800);
    ini.WriteString(TTestPagesForm::kSection, "PT2", "100");
    // TMemIniFile keeps its changes in memory until UpdateFile, so without this call the window
    // would find no file to load.
    ini.UpdateFile();
  }
  Open(TTestPagesForm::kGeneralPage);
  ASSERT_TRUE(window->LoadParameterFile(file));
  EXPECT_EQ(Control<QLineEdit>("EditCT1")->text(), "800") << "shown at once, nothing sent";
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());

  Control<QLineEdit>("EditCT1")->setText("1200");
  // The second argument says whether the open page is saved first. With false the typed 1200 is
  // passed over and the field's 800 is written; with true it reaches the file.
  window->SaveParameterFile(file, false);
  EXPECT_EQ(TMemIniFile(file).ReadInteger(TTestPagesForm::kSection, "CT1", 0), 800) << "from the fields";
  window->SaveParameterFile(file, true);
  EXPECT_EQ(TMemIniFile(file).ReadInteger(TTestPagesForm::kSection, "CT1", 0), 1200) << "from the page";
}

} // namespace
