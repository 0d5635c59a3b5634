// The -L family's device windows in the running main window against
// pelora-sim's Kelvro-PJ and Kelvro-PY: both windows come back from
// "Pelora.ini" with their model's trees, the pages show the meters' values
// with their units, the wiring greys the real-time page, the digital inputs
// take their colours, the General settings are loaded, changed, confirmed,
// written and read back, every command control follows the polling state,
// the harmonic spectra draw, and the pages are grabbed to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_Base.h"
#include "families/small/kelvrol/frmYL_BaseSettings.h"
#include "families/small/kelvrol/frmYL_MaxMin.h"
#include "families/small/kelvrol/frmYL_MeterInfo.h"
#include "families/small/kelvrol/frmYL_THD.h"
#include "framework/BarChart.h"
#include "platform/ShowModal.h"
#include "families/small/kelvrol/frmYL_ChangePassword.h"
#include "framework/PasswordGate.h"
#include "support/ListChecks.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedForms.h"
#include "support/ScreenshotPath.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

constexpr uint8_t kPJAddress = 1;
constexpr uint8_t kPYAddress = 2;
// The connection both meters share. StartWithBothMeters passes it to StartMainWindow when it
// brings the windows up.
const QString kKelvroLWindowConnection = QStringLiteral("LAN");

// Runs one main window with a Kelvro-PY and a Kelvro-PJ against one simulator. SetUp puts both
// meters in the simulator, and a test then calls StartWithBothMeters before it touches py or pj.
// Polling stays off until the test starts it, so a test can set the simulator's registers or
// faults, or check the idle state, beforehand.
class KelvroLWindowE2E : public TFamilyWindowFixture<TFormKelvroLForm, TFormKelvroL> {
protected:
  void SetUp() override {
    // The base fixture is set up before the simulator is started on it. ASSERT_NO_FATAL_FAILURE is
    // needed because a failed ASSERT inside a called function returns from that function alone;
    // without it SetUp would carry on with no simulator.
    TFamilyWindowFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kPYAddress, "kelvro-py", 5, "Kelvro-PY", "Feeder PY"},
                                            {kPJAddress, "kelvro-pj", 4, "Kelvro-PJ", "Feeder PJ"}},
                                           TSimLine::Tcp));
  }

  // The configuration of the demo: a Kelvro-PY and a Kelvro-PJ on one
  // Modbus TCP connection; [Meter_0] ends on top.
  void StartWithBothMeters() {
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kKelvroLWindowConnection, {}));
    // The windows are looked up by model, so the order in which the main window opens them does
    // not matter here.
    py = Window(kmKelvroPY);
    pj = Window(kmKelvroPJ);
    ASSERT_NE(py, nullptr);
    ASSERT_NE(pj, nullptr);
    // A window can exist before its first page does. The tests look up controls on the open page
    // straight away, so both pages must be there first.
    ASSERT_TRUE(WaitFor([&] { return Ui(py)->CurrentPage && Ui(pj)->CurrentPage; })) << "the first pages open";
  }

  // The Change Password dialog's step: its three edits, then "OK".
  static ScriptedForms::Step FillPasswordDialog(const char *oldPassword, const char *newPassword, const char *repeat) {
    // The step runs later, when the dialog is up, so it captures the three pointers by value; the
    // texts they point to must still exist then, as string literals do. The cast is to a
    // reference: any other dialog throws std::bad_cast instead of being filled in wrongly.
    return [=](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYLChangePassword &>(form);
      dialog.EditOldPassword->setText(oldPassword);
      dialog.EditNewPassword->setText(newPassword);
      dialog.EditRepeatPassword->setText(repeat);
      dialog.ButtonOK->click();
    };
  }

  // Both pointers are null until StartWithBothMeters has found the windows.
  TFormKelvroLForm *py = nullptr;
  TFormKelvroLForm *pj = nullptr;
};

TEST_F(KelvroLWindowE2E, BothModelsOpenWithTheirTreesAndShowTheMetersRealTimeValues) {
  StartWithBothMeters();
  EXPECT_EQ(NodeTexts(Ui(py)->TreeViewData),
            (QStringList{"Real-Time Metering", "Energy and Harmonics", "Voltage Harmonic Spectrum",
                         "Current Harmonic Spectrum", "Max and Min", "Device Information"}));
  // value(4) gives an empty string when the tree has fewer than five nodes, so a short tree fails
  // the comparison instead of indexing out of range.
  EXPECT_EQ(NodeTexts(Ui(pj)->TreeViewData).value(4), "Max, Min and Peak");
  EXPECT_EQ(NodeTexts(Ui(py)->TreeViewSettings), (QStringList{"General", "Digital I/O"}));
  EXPECT_EQ(NodeTexts(Ui(pj)->TreeViewSettings), QStringList{"General"});
  EXPECT_EQ(Ui(py)->LabelSheetPath->text(), "Readings > Real-Time Metering");

  StartPolling();
  Activate(py);
  // Readings arrive by polling, so the test waits for one known value. The table below is then
  // read once, without further waits, and relies on the page being filled by this point.
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelVa") == "230.1 V"; }));
  // The profile's registers through the meter's PT 400/400 V and CT 100/5 A.
  const std::vector<std::pair<const char *, const char *>> values{
      {"LabelVb", "229.8 V"},      {"LabelVab", "398.5 V"},      {"LabelIa", "100.0 A"},
      {"LabelIn", "2.400 A"},      {"LabelPa", "21.86 kW"},      {"LabelPsum", "65.66 kW"},
      {"LabelQc", "-0.240 kvar"},  {"LabelSsum", "69.10 kVA"},   {"LabelSa", "23.00 kVA"},
      {"LabelPFc", "-0.999"},      {"LabelPFavg", "0.950"},      {"LabelF", "50.02 Hz"},
      {"LabelU_unbl", "1.2 %"},    {"LabelI_unbl", "2.5 %"},     {"LabelRT", "L"},
      {"LabelDmd_Psum", "64.60 kW"}, {"LabelDmd_Qsum", "21.20 kvar"}, {"LabelDmd_Ssum", "68.00 kVA"},
      {"LabelDmd_Ia", "98.00 A"}};
  for (const auto &[name, text] : values) EXPECT_EQ(Text(py, name), text) << name;

  // Digital inputs 1 and 3 are on: red "ON"; 2 and 4 off: lime "OFF".
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelDI4") == "OFF"; }));
  // isHidden() reports whether the widget itself was hidden, not whether it can be seen at the
  // moment. The check therefore does not depend on which window or parent is showing.
  EXPECT_FALSE(Find(py, "Panel20")->isHidden());
  for (int input = 1; input <= 4; ++input) {
    const auto *label = Find<QLabel>(py, QStringLiteral("LabelDI%1").arg(input));
    // Odd inputs are the ones switched on: 1 % 2 is 1, so input 1 must read "ON" in red, while 4 %
    // 2 is 0, so input 4 must read "OFF" in lime.
    const bool on = input % 2 == 1;
    EXPECT_EQ(label->text(), on ? "ON" : "OFF") << input;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), on ? QColor(Qt::red) : QColor(0, 255, 0)) << input;
  }

  Activate(pj);
  ASSERT_TRUE(WaitFor([&] { return Text(pj, "LabelVca") == "397.9 V"; }));
  EXPECT_EQ(Text(pj, "LabelIc"), "100.4 A");
  EXPECT_TRUE(Find(pj, "Panel20")->isHidden()) << "a Kelvro-PJ has no digital inputs";
  EXPECT_EQ(pj->ErrorCount, 0);
  EXPECT_EQ(py->ErrorCount, 0);
}

TEST_F(KelvroLWindowE2E, TwoLineToLineWiringGreysThePhaseToNeutralValues) {
  StartWithBothMeters();
  StartPolling();
  Activate(py);
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelVa") == "230.1 V"; }));
  // The list comes from the page class itself, so a label added there is checked here too. The
  // kept list is written out by hand and names values that do not need a neutral.
  const QStringList greyed = TFrameYL_Base::PhaseToNeutralValues();
  const QStringList kept{"LabelVab", "LabelVbc", "LabelVca", "LabelIa", "LabelIb", "LabelIc", "LabelPsum",
                         "LabelQsum", "LabelSsum", "LabelPFavg", "LabelF", "LabelDmd_Psum"};
  // Every label must start out enabled; otherwise the disabled state checked later would not prove
  // that the wiring caused it.
  for (const QString &name : greyed + kept) EXPECT_TRUE(Find(py, name)->isEnabled()) << name.toStdString();

  // Someone wires the meter "2LL"; the settings read brings it in.
  const QString settingsRead = QStringLiteral("02,03,01,00,00,0D");
  // The change goes straight into the simulator's registers, behind the window's back. 0x0103 is
  // the fourth register of the settings block, and the window learns of it through a read. The
  // request reads as slave 02, function 03, start 0x0100, count 0x0D, which covers 0x0100 to
  // 0x010C.
  sim->bank().write(kPYAddress, Table::HoldingRegisters, 0x0103, {2});
  // The test queues the settings read itself, so it does not depend on the open page asking for
  // that block.
  QueueRequests(*py, QStringList() << settingsRead);
  ASSERT_TRUE(WaitFor([&] { return !Find(py, "LabelVa")->isEnabled(); }));
  for (const QString &name : greyed) EXPECT_FALSE(Find(py, name)->isEnabled()) << name.toStdString();
  for (const QString &name : kept) EXPECT_TRUE(Find(py, name)->isEnabled()) << name.toStdString();
  EXPECT_FALSE(Text(py, "LabelVa").isEmpty()) << "the value stays on the page";

  // A page opened anew follows the wiring at once.
  OpenReadings(py, "Energy and Harmonics");
  // Going to another page and back makes the window show Real-Time Metering anew. There is no wait
  // before the check on LabelIn: the page has to take the wiring the window already knows, not
  // stay enabled until another settings read arrives.
  OpenReadings(py, "Real-Time Metering");
  ASSERT_NE(Page<TFrameYL_Base>(py), nullptr);
  EXPECT_FALSE(Find(py, "LabelIn")->isEnabled());

  // Restoring the register shows that the greying is undone as well as applied.
  sim->bank().write(kPYAddress, Table::HoldingRegisters, 0x0103, {0});
  QueueRequests(*py, QStringList() << settingsRead);
  ASSERT_TRUE(WaitFor([&] { return Find(py, "LabelVa")->isEnabled(); }));
  for (const QString &name : greyed) EXPECT_TRUE(Find(py, name)->isEnabled()) << name.toStdString();
}

TEST_F(KelvroLWindowE2E, GeneralSettingsAreLoadedChangedConfirmedWrittenAndReadBack) {
  StartWithBothMeters();
  StartPolling();
  Activate(py);
  OpenSettings(py, "General");
  ASSERT_NE(Page<TFrameYL_BaseSettings>(py), nullptr);
  // The fields are empty or stale until the settings block has been read. Once PT1 shows its
  // value, the other fields are checked without waiting again.
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(py, "EditPT1")->text() == "400.0"; }));
  EXPECT_EQ(Ui(py)->LabelSheetPath->text(), "Settings > General");
  EXPECT_EQ(Find<QLineEdit>(py, "EditPT2")->text(), "400.0");
  EXPECT_EQ(Find<QLineEdit>(py, "EditCT1")->text(), "100");
  EXPECT_EQ(Find<QLineEdit>(py, "EditCT2")->text(), "5");
  EXPECT_EQ(Find<QComboBox>(py, "ComboVWire")->currentText(), "3LN");
  EXPECT_EQ(Find<QComboBox>(py, "ComboIWire")->currentText(), "3CT");
  EXPECT_EQ(Find<QComboBox>(py, "ComboDevBaud")->currentText(), "9600");
  EXPECT_EQ(Find<QSpinBox>(py, "EditDevAddr")->value(), 2);
  EXPECT_EQ(Find<QSpinBox>(py, "EditLightTime")->value(), 5);
  EXPECT_EQ(Find<QSpinBox>(py, "EditDemandTime")->value(), 15);
  EXPECT_TRUE(Find<QRadioButton>(py, "RadioGroupQMode0")->isChecked());
  // A network connection: the password is asked, not shown.
  EXPECT_TRUE(Find(py, "EditPassword")->isHidden());
  EXPECT_FALSE(Find(py, "ButtonChangePassword")->isHidden());
  EXPECT_EQ(Find(py, "EditPT1")->toolTip(), "Range: 50.0~1000000.0");

  Find<QLineEdit>(py, "EditCT1")->setText("200");
  // The list index is also the register value: entry 3 is "3LL", and 3 is what the expected block
  // below holds at 0x0103.
  Find<QComboBox>(py, "ComboVWire")->setCurrentIndex(3);
  Find<QSpinBox>(py, "EditDemandTime")->setValue(20);
  Find<QRadioButton>(py, "RadioGroupQMode1")->setChecked(true);
  auto *update = Find<QPushButton>(py, "ButtonSetBaseSettings");
  ASSERT_TRUE(update->isEnabled());
  {
    // "No" sends nothing.
    ScriptedDialogs dialogs;
    // Answers are used in the order the dialogs appear: first the password query, then the
    // confirmation. Both must be scripted before the click that opens them.
    dialogs.AnswerText("0000");
    dialogs.Answer(TMsgResult::No);
    update->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to send these parameters to the device?"});
    // The edit already says 200, but the window's own copy still holds the meter's 100. That copy
    // must not take over the page's values when the user declines.
    EXPECT_EQ(py->General.CT1, "100") << "the page's values stay on the page";
  }
  ScriptedDialogs dialogs;
  dialogs.AnswerText("0000");
  dialogs.Answer(TMsgResult::Yes);
  update->click();
  // This is an ASSERT because the next line indexes Shown[0]. Two dialogs also mean the password
  // is asked again: entering it before answering "No" did not unlock the next write.
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[0].Kind, ScriptedDialogs::DialogKind::PasswordQuery);
  // Registers 0x0100 to 0x010C after the write. A PT of 400.0 V is held in tenths as 4000; the
  // edits appear as wiring 3, CT1 200, reactive mode 1 and demand time 20. Comparing the whole
  // block also catches a setting that was not edited but changed on the way, such as the address 2
  // or the baud rate 9600.
  const QList<quint16> expected{0, 2, 9600, 3, 0, 0, 4000, 4000, 200, 5, 1, 5, 20};
  EXPECT_TRUE(WaitFor([&] { return sim->bank().read(kPYAddress, Table::HoldingRegisters, 0x0100, 13) == expected; }));

  // Read back: the mirror and the page show what the meter now holds.
  sim->bank().write(kPYAddress, Table::HoldingRegisters, 0x010B, {7}); // the backlight, changed at the meter's keys
  QueueRequests(*py, QStringList() << QStringLiteral("02,03,01,00,00,0D"));
  // The test never typed 7 into the page, so seeing it proves that a fresh read has reached the
  // controls. The checks that follow then test what came back from the meter, not edits left over
  // from before the write.
  ASSERT_TRUE(WaitFor([&] { return Find<QSpinBox>(py, "EditLightTime")->value() == 7; }));
  EXPECT_EQ(py->General.CT1, "200");
  EXPECT_EQ(Find<QLineEdit>(py, "EditCT1")->text(), "200");
  EXPECT_EQ(Find<QComboBox>(py, "ComboVWire")->currentText(), "3LL");
  EXPECT_EQ(Find<QSpinBox>(py, "EditDemandTime")->value(), 20);
  EXPECT_TRUE(Find<QRadioButton>(py, "RadioGroupQMode1")->isChecked());
  // The ratio follows the new settings: 200 A / 5 A = 40, where the old 100 / 5 gave 20.
  EXPECT_DOUBLE_EQ(py->CtRatio, 40.0);
  EXPECT_EQ(py->ErrorCount, 0);
}

TEST_F(KelvroLWindowE2E, ChangePasswordChecksTheOldPasswordAndTheRepetitionThenWritesTheNewOne) {
  StartWithBothMeters();
  StartPolling();
  Activate(py);
  OpenSettings(py, "General");
  // The dialog compares the old password with the one read from the meter, so that read must be
  // complete first. Register value 0 is shown as the four-digit text "0000".
  ASSERT_TRUE(WaitFor([&] { return py->DevicePassword == "0000"; }));
  const auto fill = FillPasswordDialog;
  ScriptedForms forms;
  // The steps are queued before the clicks, one per opening of the dialog. "0" has the same
  // numeric value as "0000" but must be refused, because the passwords are compared as text.
  forms.Then(fill("0", "1234", "1234"));     // the meter's "0000" without its leading zeros
  forms.Then(fill("0000", "1234", "1243"));
  forms.Then(fill("0000", "0321", "0321"));
  ScriptedDialogs dialogs;
  auto *change = Find<QPushButton>(py, "ButtonChangePassword");
  for (int i = 0; i < 3; ++i) change->click();
  EXPECT_EQ(forms.Shown, (QStringList{"Change Password", "Change Password", "Change Password"}));
  // Three dialogs but two messages: the wrong old password and the mismatched repetition are
  // reported, and the third attempt goes through without one.
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{"Confirm: Old password is incorrect", "Confirm: The new password entered twice is inconsistent"}));
  ASSERT_TRUE(WaitFor([&] { return py->DevicePassword == "0321"; })) << "written and read back";
  // The text "0321" is stored as the number 321, and reading it back has to restore the leading
  // zero. The second register is the meter's address, read along to show that the password write
  // left it alone.
  EXPECT_EQ(sim->bank().read(kPYAddress, Table::HoldingRegisters, 0x0100, 2), (QList<quint16>{321, kPYAddress}));
  EXPECT_FALSE(py->PasswordEntered) << "the next write asks for the new password";
}

// Right after Connect the meter's password has not been read: an empty old
// password must not match the unread one and let a new password be written.
TEST_F(KelvroLWindowE2E, ChangePasswordIsRefusedUntilTheMetersPasswordHasBeenRead) {
  StartWithBothMeters();
  // The Kelvro-PY stays silent, so its settings block is not read.
  sim->bank().addFault(Fault::noReply().forSlave(kPYAddress).untilCleared());
  StartPolling();
  Activate(py);
  OpenSettings(py, "General");
  auto *change = Find<QPushButton>(py, "ButtonChangePassword");
  // The button follows the polling state, not whether the password has been read, so the dialog
  // can be opened in exactly the state this test is about.
  ASSERT_TRUE(WaitFor([&] { return change->isEnabled(); }));
  ASSERT_TRUE(py->DevicePassword.isEmpty());
  const auto fill = [](const char *oldPassword, const char *newPassword) {
    return FillPasswordDialog(oldPassword, newPassword, newPassword);
  };
  // Counts queued writes by function code. In a request such as "02,10,01,..." characters 3 and 4
  // are "10", Modbus Write Multiple Registers; a read such as "02,03,01,..." gives "03" and is not
  // counted.
  const auto writesQueued = [&] {
    const QStringList queued = QueuedRequests(*py);
    return std::count_if(queued.cbegin(), queued.cend(),
                         [](const QString &request) { return request.mid(3, 2) == "10"; });
  };
  {
    ScriptedForms forms;
    forms.Then(fill("", "1234"));
    ScriptedDialogs dialogs;
    change->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SPasswordUnknown});
    // The queue is checked, not the meter's registers: a silent meter would show no change even if
    // a write were waiting, and that write could still go out once the fault is cleared.
    EXPECT_EQ(writesQueued(), 0) << QueuedRequests(*py).join(' ').toStdString();
  }
  // The meter answers again. Once its password has been read, register 0x0100 must still be 0,
  // which shows that the refused attempt left nothing behind to be sent late.
  sim->bank().clearFaults();
  QueueRequests(*py, QStringList() << QStringLiteral("02,03,01,00,00,0D"));
  ASSERT_TRUE(WaitFor([&] { return py->DevicePassword == "0000"; }));
  EXPECT_EQ(sim->bank().read(kPYAddress, Table::HoldingRegisters, 0x0100, 1), QList<quint16>{0}) << "nothing was written";

  ScriptedForms forms;
  // The same empty old password is tried again with the meter's password now known. It must be
  // refused as incorrect, where before it was refused because there was nothing to compare with.
  forms.Then(fill("", "1234"));
  forms.Then(fill("0000", "4321"));
  ScriptedDialogs dialogs;
  change->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Old password is incorrect"});
  EXPECT_EQ(writesQueued(), 0);
  change->click();
  ASSERT_TRUE(WaitFor([&] { return py->DevicePassword == "4321"; })) << "written and read back";
  EXPECT_EQ(sim->bank().read(kPYAddress, Table::HoldingRegisters, 0x0100, 1), QList<quint16>{4321});
}

TEST_F(KelvroLWindowE2E, EveryCommandControlIsDisabledWhileTheConnectionDoesNotPoll) {
  StartWithBothMeters();
  Activate(py);
  // One page and the controls on it that send something to the meter. Settings selects the tree in
  // which Node is looked up.
  struct PageControls {
    bool Settings;
    QString Node;
    QStringList Controls;
  };
  const std::vector<PageControls> pages{
      {false, "Energy and Harmonics",
       {"LabelEp_pos", "LabelEp_neg", "LabelEq_L", "LabelEq_C", "LabelEs", "ButtonClearEnergy"}},
      {false, "Max and Min", {"ButtonReset"}},
      {false, "Device Information", {"ButtonResetDevRunTime", "ButtonResetLoadRunTime", "ButtonSetDeviceClock"}},
      {true, "General", {"ButtonSetBaseSettings", "ButtonChangePassword"}},
      {true, "Digital I/O", {"ButtonSetOutputSettings"}},
  };
  // The page must be open when this is called, since its controls are looked up by name. A failed
  // ASSERT leaves just this lambda, so the loops below go on to the next page.
  const auto expectEnabled = [&](const PageControls &page, bool enabled) {
    for (const QString &name : page.Controls) {
      const QWidget *control = Find(py, name);
      ASSERT_NE(control, nullptr) << name.toStdString();
      EXPECT_EQ(control->isEnabled(), enabled) << page.Node.toStdString() << " " << name.toStdString();
    }
  };
  for (const PageControls &page : pages) {
    page.Settings ? OpenSettings(py, page.Node) : OpenReadings(py, page.Node);
    expectEnabled(page, false);
  }
  {
    // A click on an energy value does nothing: no dialog is shown.
    ScriptedDialogs dialogs;
    // The loop above ended on a settings page, so the energy page has to be opened again for
    // LabelEs to be found.
    OpenReadings(py, "Energy and Harmonics");
    QTest::mouseClick(Find(py, "LabelEs"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.Shown.isEmpty());
    EXPECT_TRUE(Find(py, "ButtonSave") == nullptr);
  }
  OpenReadings(py, "Max and Min");
  EXPECT_TRUE(Find(py, "ButtonSave")->isEnabled()) << "saving the list writes nothing to the meter";

  StartPolling();
  // Max and Min was opened before polling started and is not reopened here, so its button must
  // react to the change of state itself, not just pick it up when the page is shown.
  ASSERT_TRUE(WaitFor([&] { return Find(py, "ButtonReset")->isEnabled(); })) << "the open page follows at once";
  for (const PageControls &page : pages) {
    page.Settings ? OpenSettings(py, page.Node) : OpenReadings(py, page.Node);
    expectEnabled(page, true);
  }
  StopPolling();
  // Digital I/O, the last page of the loop, is still open. The check follows StopPolling without a
  // wait, so the button must be disabled by the time that call returns.
  expectEnabled(pages.back(), false);
}

TEST_F(KelvroLWindowE2E, TheHarmonicSpectraDrawAndTheirAxesStep) {
  StartWithBothMeters();
  StartPolling();
  Activate(py);
  OpenReadings(py, "Voltage Harmonic Spectrum");
  auto *voltage = Page<TFrameYL_THD_V>(py);
  ASSERT_NE(voltage, nullptr);
  // The page holds a chart per phase for each of the two models. Chart(0) gives the one in use for
  // phase A on this meter, and the other model's chart stays hidden.
  TBarChart *va = voltage->Chart(0);
  EXPECT_EQ(va->objectName(), "ChartTHD_DVa");
  EXPECT_FALSE(va->isHidden());
  EXPECT_TRUE(Find(py, "ChartTHD_Va")->isHidden()) << "the Kelvro-PJ's chart";
  EXPECT_EQ(va->Title(), "Harmonic Spectrum Volts AN/AB (2nd~25th)");
  EXPECT_EQ(va->BottomFirst(), 2);
  EXPECT_EQ(va->BottomLast(), 25);
  // Values are indexed by harmonic order, so orders up to 25 need 26 entries, 0 to 25. An order
  // can then be looked up directly: Values()[3] is the 3rd.
  ASSERT_TRUE(WaitFor([&] { return va->Values().size() == 26; }));
  EXPECT_DOUBLE_EQ(va->Values()[0], 0.0);
  EXPECT_DOUBLE_EQ(va->Values()[2], 0.14) << "2nd order of Va";
  EXPECT_DOUBLE_EQ(va->Values()[3], 1.83) << "3rd order of Va";
  EXPECT_DOUBLE_EQ(voltage->Chart(2)->Values()[25], 0.27) << "25th order of Vc";
  EXPECT_EQ(va->MarkText(3), "1.8");
  EXPECT_EQ(va->MarkText(0), "") << "a bar of 0.0 has no mark";
  EXPECT_EQ(va->AxisLabelText(2.5), "2.5%");

  // The phase's up and down buttons step the axis of both its charts.
  QList<double> steps;
  for (int i = 0; i < 3; ++i) {
    voltage->findChild<QToolButton *>(QStringLiteral("SpBtnUp_Va"))->click();
    steps << va->LeftAxisMaximum();
  }
  for (int i = 0; i < 5; ++i) {
    voltage->findChild<QToolButton *>(QStringLiteral("SpBtnDown_Va"))->click();
    steps << va->LeftAxisMaximum();
  }
  // The axis moves along the steps 5, 10, 15, 20, 30. Starting from 10, three clicks up give 15,
  // 20 and 30; four down give 20, 15, 10 and 5; the fifth finds no lower step and stays at 5.
  EXPECT_EQ(steps, (QList<double>{15, 20, 30, 20, 15, 10, 5, 5}));
  // The hidden chart of the other model must have moved too, because one pair of buttons serves
  // both charts of a phase.
  EXPECT_EQ(qobject_cast<TBarChart *>(Find(py, "ChartTHD_Va"))->LeftAxisMaximum(), 5);
  EXPECT_EQ(voltage->Chart(1)->LeftAxisMaximum(), TFrameYL_Spectrum::kInitialMaximum) << "phase B keeps its axis";

  // Red bars are drawn.
  va->resize(600, 240);
  // A fixed size keeps the number of bar pixels independent of the window's layout. The limit
  // below is deliberately loose: it shows that bars are painted without tying the test to their
  // exact width.
  const QImage image = va->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(Qt::red)) ++red;
  EXPECT_GT(red, 200);

  // A Kelvro-PJ reads its current spectra at 0x0430, orders 2 to 15.
  Activate(pj);
  OpenReadings(pj, "Current Harmonic Spectrum");
  auto *current = Page<TFrameYL_THD_I>(pj);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Chart(0)->objectName(), "ChartTHD_CIa");
  EXPECT_EQ(current->Chart(1)->Title(), "Harmonic Spectrum I B (2nd~15th)");
  // Orders up to 15 give 16 entries, against 26 on the Kelvro-PY.
  ASSERT_TRUE(WaitFor([&] { return current->Chart(2)->Values().size() == 16; }));
  EXPECT_DOUBLE_EQ(current->Chart(1)->Values()[3], 9.06) << "3rd order of Ib";

  // A 25th-order voltage block is not a Kelvro-PJ's: its page ignores it.
  OpenReadings(pj, "Voltage Harmonic Spectrum");
  auto *pjVoltage = Page<TFrameYL_THD_V>(pj);
  ASSERT_TRUE(WaitFor([&] { return pjVoltage->Chart(0)->Values().size() == 16; }));
  // Polling is stopped before the values are copied, so that no real reading can change the chart
  // between the copy and the comparison.
  StopPolling();
  const QVector<double> before = pjVoltage->Chart(0)->Values();
  // Hands the window a block directly, as if it had been read. Had the page accepted it, the chart
  // would no longer equal the copy taken above.
  Ui(pj)->ShowRegisters(0x0406, QVector<uint16_t>(73, 5000));
  EXPECT_EQ(pjVoltage->Chart(0)->Values(), before);
}

TEST_F(KelvroLWindowE2E, MaxMinAndDeviceInformationShowTheMetersRecords) {
  StartWithBothMeters();
  StartPolling();
  Activate(py);
  OpenReadings(py, "Max and Min");
  auto *pyList = Page<TFrameYLP_MaxMin>(py);
  ASSERT_NE(pyList, nullptr);
  // Columns on the Kelvro-PY: 1 is the maximum, 2 its time, 3 the minimum and 4 its time. The
  // expected times go through FormatDeviceDateTime, so they follow the program's own date format.
  ASSERT_TRUE(WaitFor([&] { return pyList->CellText(0, 1) == "245.0 V"; }));
  EXPECT_EQ(pyList->CellText(0, 2), FormatDeviceDateTime(2024, 5, 1, 0, 30, 0));
  EXPECT_EQ(pyList->CellText(0, 3), "220.0 V");
  EXPECT_EQ(pyList->CellText(8, 3), "1.800 A");
  EXPECT_EQ(pyList->CellText(9, 1), "70.00 kW") << "Watt Total (Demand)";
  EXPECT_EQ(pyList->CellText(11, 1), "74.00 kVA") << "VA Total (Demand), sent last";
  EXPECT_EQ(pyList->CellText(12, 1), "102.0 A") << "I A (Demand)";
  EXPECT_EQ(pyList->CellText(12, 2), FormatDeviceDateTime(2024, 5, 12, 11, 30, 11));
  // Demand rows have no minimum, so both its value and its time show the placeholder instead of a
  // zero that could pass for a reading.
  EXPECT_EQ(pyList->CellText(9, 3), "  --");
  EXPECT_EQ(pyList->CellText(9, 4), "  --");

  OpenReadings(py, "Device Information");
  // Clock, device name and serial number are waited for one by one, since one of them being shown
  // does not mean the others have arrived.
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelDeviceTime") == "2024-05-15 14:30:00"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelDevName") == "FD10 (Kelvro-PY)"; }));
  ASSERT_TRUE(WaitFor([&] { return !Text(py, "LabelSerialNo").isEmpty(); }));
  EXPECT_EQ(Text(py, "LabelFirmVersion"), "V1.0");
  EXPECT_EQ(Text(py, "LabelSoftVersion"), "V3.0");
  EXPECT_EQ(Text(py, "LabelReleaseDate"), "2023-04-15");
  EXPECT_EQ(Text(py, "LabelSerialNo").trimmed(), "PY23041500012345");
  EXPECT_EQ(Text(py, "LabelSysFreq"), "50 Hz");
  EXPECT_EQ(Text(py, "LabelDevRunTime"), "10000.0 Hours");
  EXPECT_EQ(Text(py, "LabelLoadRunTime"), "5000.0 Hours");
  EXPECT_TRUE(Find(py, "LabelDevTemp")->isHidden());
  EXPECT_FALSE(Find(py, "GroupClockSource")->isHidden());

  Activate(pj);
  OpenReadings(pj, "Max, Min and Peak");
  auto *pjList = Page<TFrameYL_MaxMin>(pj);
  ASSERT_NE(pjList, nullptr);
  ASSERT_TRUE(WaitFor([&] { return pjList->CellText(0, 1) == "245.0 V"; }));
  // The Kelvro-PJ's list has other columns: 1 is the maximum, 2 the minimum and 3 the peak.
  // Measured rows such as row 0 have no peak, while demand rows from row 9 on have a peak and no
  // maximum.
  EXPECT_EQ(pjList->CellText(0, 2), "220.0 V");
  EXPECT_EQ(pjList->CellText(0, 3), "  --");
  EXPECT_EQ(pjList->CellText(9, 1), "  --");
  EXPECT_EQ(pjList->CellText(9, 3), "70.00 kW");
  EXPECT_EQ(pjList->CellText(11, 3), "74.00 kVA");
  EXPECT_EQ(pjList->CellText(14, 3), "103.0 A");

  OpenReadings(pj, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return Text(pj, "LabelDevName") == "FC10 (Kelvro-PJ 1A)"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(pj, "LabelDevRunTime") == "10000.0 Hours"; }));
  EXPECT_EQ(Text(pj, "LabelDevTemp"), "31.2 " + CelsiusText());
  // These need a clock, a serial number or a load counter that this model's page does not offer;
  // the Kelvro-PY half of the test reads several of them.
  for (const char *name : {"LabelReleaseDate", "LabelSerialNo", "LabelLoadRunTime", "LabelDeviceTime",
                           "ButtonResetLoadRunTime", "ButtonSetDeviceClock", "GroupClockSource"})
    EXPECT_TRUE(Find(pj, name)->isHidden()) << name;
}

// The Kelvro-PY max/min list shows every value and time stamp in full,
// beside its channel, at Normal and at the largest text size.
TEST_F(KelvroLWindowE2E, TheMaxMinListFitsItsTextsAtEveryTextSize) {
  StartWithBothMeters();
  Sub(py)->showMaximized();
  StartPolling();
  Activate(py);
  for (const auto &[size, name] : {std::pair{1, "kelvro-py-max-min-normal.png"}, {6, "kelvro-py-max-min-extra-large-3.png"}}) {
    SCOPED_TRACE(name);
    main->SetTextSizeExecute(size);
    OpenReadings(py, "Max and Min");
    // The page is checked for null because the condition is tried repeatedly while it may still be
    // opening. The two cells lie in different parts of the list, a demand maximum and the time of
    // a minimum, so the widths are not measured on a half-filled list.
    ASSERT_TRUE(WaitFor([&] {
      const auto *page = Page<TFrameYLP_MaxMin>(py);
      return page && page->CellText(14, 1) == "103.0 A" && !page->CellText(8, 4).isEmpty();
    }));
    QTest::qWait(100);
    const auto *list = Find<QTreeWidget>(py, "ListViewMaxMin");
    ASSERT_NE(list, nullptr);
    // Size 1 leaves the application's font size as it is and size 6 triples it: a 9-point font
    // would give 27 points in the list.
    EXPECT_EQ(list->font().pointSizeF(), QApplication::font().pointSizeF() * (size == 1 ? 1 : 3));
    // Three times the design size is wider than the window: the list then scrolls sideways.
    ExpectColumnsShowTheirTexts(*list, size == 1);
    const QString path = ScreenshotPath(QString::fromLatin1(name));
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
}

TEST_F(KelvroLWindowE2E, ThePagesAreGrabbedToPng) {
  StartWithBothMeters();
  Sub(py)->showMaximized();
  StartPolling();
  Activate(py);
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelDI1") == "ON"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(py, "LabelDmd_Ic") == "99.00 A"; }));
  QStringList shots;
  // A path is added to shots after its image was saved, so the final loop opens files written by
  // this run. A failed save ends this lambda, not the test.
  const auto shoot = [&](const QString &name) {
    // The layouts settle on the texts that just arrived.
    QTest::qWait(100);
    const QString path = ScreenshotPath(name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    shots << path;
  };
  shoot("kelvro-py-real-time.png");

  OpenReadings(py, "Voltage Harmonic Spectrum");
  auto *voltage = Page<TFrameYL_THD_V>(py);
  ASSERT_NE(voltage, nullptr);
  ASSERT_TRUE(WaitFor([&] { return voltage->Chart(2)->Values().size() == 26; }));
  // One step down takes the axis from 10 to 5, which makes small bars readable in the picture: the
  // 1.83 % third harmonic rises from under a fifth of the height to over a third.
  voltage->findChild<QToolButton *>(QStringLiteral("SpBtnDown_Va"))->click();
  shoot("kelvro-py-voltage-harmonics.png");

  OpenSettings(py, "General");
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(py, "EditPT1") && Find<QLineEdit>(py, "EditPT1")->text() == "400.0"; }));
  shoot("kelvro-py-general-settings.png");

  OpenSettings(py, "Digital I/O");
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(py, "EditDO2AlarmSetpoint")->text() == "30.00"; }));
  shoot("kelvro-py-digital-io.png");

  OpenReadings(py, "Device Information");
  ASSERT_TRUE(WaitFor([&] {
    return Text(py, "LabelDevName") == "FD10 (Kelvro-PY)" && !Text(py, "LabelSerialNo").isEmpty() &&
           !Text(py, "LabelDeviceTime").isEmpty() && !Text(py, "LabelLoadRunTime").isEmpty();
  }));
  shoot("kelvro-py-device-information.png");

  OpenReadings(py, "Max and Min");
  ASSERT_TRUE(WaitFor([&] { return Page<TFrameYLP_MaxMin>(py)->CellText(14, 1) == "103.0 A"; }));
  shoot("kelvro-py-max-min.png");

  OpenReadings(py, "Energy and Harmonics");
  ASSERT_TRUE(WaitFor([&] { return !Text(py, "LabelTHD_Ic").isEmpty() && !Text(py, "LabelEs").isEmpty(); }));
  shoot("kelvro-py-energy-thd.png");

  // The files are loaded back from disk, which shows that they are complete images. The equal size
  // also shows that no page has forced the main window to grow.
  for (const QString &path : shots) {
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.size(), QSize(1280, 860));
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
}

} // namespace
