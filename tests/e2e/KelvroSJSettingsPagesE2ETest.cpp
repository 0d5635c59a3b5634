// The SJ family's General, Digital I/O and Pulse Input settings pages and
// its Change Password dialog in the running main window against
// pelora-sim's kelvro-sj and kelvro-sg, over Modbus TCP and over a serial
// pty: the meter's settings shown, "No" sending nothing, "Yes" writing and
// the read-back refreshing the page; the password edit on a serial line
// and "Change Password" on TCP; the SG page without the demand group,
// writing the SG's words; a baud rate no list holds sent back as it came,
// an address of 0 refused before anything is sent; the password change and its refusals;
// the pulse rows (types from the input block, ratio 0 stored as 1, a State
// input's record unnamed, the lock while logging runs, the selections
// kept after Advanced Options "OK"); the General and Digital I/O pages
// grabbed to PNG.
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_BaseSettings.h"
#include "families/sj/frmYJ_ChangePassword.h"
#include "families/sj/frmYJ_OutputSettings.h"
#include "families/sj/frmYJ_PulseInputSettings.h"
#include "framework/frmAdvancedOptionsSettings.h"
#include "support/FamilyWindowFixture.h"
#include "support/NamedPageControls.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours' in a unity batch.
namespace KelvroSJSettingsPagesE2ETest {
namespace {

constexpr Table kHolding = Table::HoldingRegisters;
const QString kConfirmSend = QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");
const QString kGeneralNode = QStringLiteral("General");
const QString kDigitalIONode = QStringLiteral("Digital I/O");
const QString kPulseNode = QStringLiteral("Pulse Input");
// Ample for a loopback reply to reach the window once the meter has the request.
constexpr int kReplyHandledMs = 300;

class KelvroSJSettingsPagesE2E : public TFamilyWindowFixture<TFormKelvroSJForm, TFormKelvroSJ>,
                                 public testing::WithParamInterface<TSimLine>,
                                 public TNamedPageControls {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // One meter of Model at Address, polling, its window in front and its General block read.
  void StartMeter(int Model, const std::function<void(MeterBank &)> &Prepare = {}) {
    const bool sg = Model == sjKelvroSG;
    address = sg ? 2 : 1;
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{address, sg ? "kelvro-sg" : "kelvro-sj", sg ? 7 : 6,
                                             sg ? "Kelvro-SG" : "Kelvro-SJ", "Feeder"}},
                                           GetParam(), Prepare));
    ASSERT_NO_FATAL_FAILURE(StartPollingWindow(Model, w));
    ASSERT_TRUE(WaitFor([&] { return !w->Block(TKelvroSJBlock::General).isEmpty(); }));
  }

  // The request text as the meter receives it: this meter's address in place of "01".
  QString AtMeter(const QString &Request) const {
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper() + Request.mid(2);
  }

  // Opens settings page Node and waits until the meter received its last
  // read, LastRead, and the window handled the reply (a settings page sends
  // nothing after its reads, so no later request tells).
  void OpenWithReads(const QString &Node, const QString &LastRead) {
    const qsizetype before = Received().count(AtMeter(LastRead));
    OpenSettings(w, Node);
    ASSERT_TRUE(WaitFor([&] { return Received().count(AtMeter(LastRead)) > before; }))
        << Received().join(' ').toStdString();
    ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*w).isEmpty(); }));
    QTest::qWait(kReplyHandledMs);
  }

  QList<quint16> Held(quint16 Start, int Count = 1) const {
    return sim->bank().read(address, kHolding, Start, Count);
  }
  int Writes() const { return WriteCount(Received()); }
  QWidget *ControlPage() const override { return Ui(w) ? Ui(w)->CurrentPage : nullptr; }
  TTablePage &CurrentTablePage() const { return *static_cast<TTablePage *>(Ui(w)->CurrentPage); }

  void Gate(ScriptedDialogs &Dialogs) const {
    if (!Serial()) Dialogs.AnswerText(meterPassword);
  }

  // "Update Device" (Button) refused at the question, then confirmed: the
  // first sends nothing, the second writes.
  void NoThenYes(const QString &Button) {
    const int before = Writes();
    {
      ScriptedDialogs dialogs;
      Gate(dialogs);
      dialogs.Answer(TMsgResult::No);
      Click(Button);
      EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
      QTest::qWait(300);
      EXPECT_EQ(Writes(), before) << "No sends nothing";
    }
    ScriptedDialogs dialogs;
    Gate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Click(Button);
    EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
  }

  static ScriptedForms::Step FillPasswordDialog(const QString &Old, const QString &New, const QString &Repeat) {
    return [=](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYJ_ChangePassword &>(form);
      dialog.EditOldPassword->setText(Old);
      // Wide enough for the values the dialog itself must refuse.
      dialog.EditNewPassword->setMaxLength(5);
      dialog.EditRepeatPassword->setMaxLength(5);
      dialog.EditNewPassword->setText(New);
      dialog.EditRepeatPassword->setText(Repeat);
      dialog.ButtonOK->click();
    };
  }

  void Shoot(const QString &Name) {
    Sub(w)->showMaximized();
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  uint8_t address = 1;
  // The meter's password, which the gate of a network connection asks for.
  QString meterPassword = QStringLiteral("0000");
  TFormKelvroSJForm *w = nullptr;
};

TEST_P(KelvroSJSettingsPagesE2E, TheSJGeneralPageShowsTheMeterAndWritesOnYesOnly) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ, [](MeterBank &bank) {
    bank.write(1, kHolding, 0x0100, {7});    // password
    bank.write(1, kHolding, 0x0113, {1});    // VAR/PF "IEEE"
  }));
  meterPassword = QStringLiteral("0007");
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kGeneralNode, "01,03,01,00,00,14"));
  ASSERT_NE(Page<TFrameYJ_BaseSettings>(w), nullptr);
  EXPECT_EQ(EditText("EditPT1"), "400.0");
  EXPECT_EQ(EditText("EditPT2"), "400.0");
  EXPECT_EQ(EditText("EditCT1"), "100");
  EXPECT_EQ(EditText("EditCT2"), "5");
  EXPECT_EQ(Find<QSpinBox>(w, "EditDevAddr")->value(), 1);
  EXPECT_EQ(Find<QSpinBox>(w, "EditLightTime")->value(), 5);
  EXPECT_EQ(Find<QSpinBox>(w, "EditDemandTime")->value(), 15);
  EXPECT_EQ(Combo("ComboDevBaud")->currentText(), "9600");
  EXPECT_EQ(Combo("ComboVWire")->currentText(), "3LN");
  EXPECT_EQ(Combo("ComboVWire")->count(), 3);
  EXPECT_TRUE(Checked("RadioGroupParity3")) << "None 1";
  EXPECT_TRUE(Checked("RadioGroupQMode0"));
  EXPECT_TRUE(Checked("RadioGroupVARPF1"));
  // Serial: the password to edit; network: "Change Password" in its place.
  EXPECT_EQ(Find(w, "EditPassword")->isHidden(), !Serial());
  EXPECT_EQ(Find(w, "ButtonChangePassword")->isHidden(), Serial());
  if (Serial()) {
    EXPECT_EQ(EditText("EditPassword"), "7");
  }
  const std::pair<const char *, const char *> hints[] = {
      {"EditPT1", "Range: 50.0~1000000.0"}, {"EditCT1", "Range: 1~10000 or 5~50000"},
      {"EditCT2", "Range: 1 or 5"},          {"EditPassword", "Range: 0~9999"},
      {"EditDevAddr", "Range: 1~247"},       {"EditLightTime", "Range: 0~120"},
      {"EditDemandTime", "Range: 1~30"}};
  for (const auto &[name, hint] : hints) EXPECT_EQ(Find(w, name)->toolTip(), hint) << name;
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-settings-general.png"));

  SetEdit("EditPT1", "480");
  SetEdit("EditDemandTime", "20");
  Check("RadioGroupVARPF0");
  Combo("ComboDevBaud")->setCurrentText("19200");
  if (Serial()) SetEdit("EditPassword", "0012");
  // The page reloads only with a read-back: "No" leaves the page's edits.
  NoThenYes("ButtonSetBaseSetting");
  ASSERT_TRUE(WaitFor([&] { return Held(0x0106) == QList<quint16>{4800}; })) << Received().join(' ').toStdString();
  EXPECT_EQ(Held(0x0102), QList<quint16>{19200});
  EXPECT_EQ(Held(0x010C), QList<quint16>{20});
  EXPECT_EQ(Held(0x0113), QList<quint16>{0});
  EXPECT_EQ(Held(0x0101), QList<quint16>{1});
  EXPECT_EQ(Held(0x0100), QList<quint16>{quint16(Serial() ? 12 : 7)})
      << "the edit's password on a serial line, the meter's own on TCP";
  // The read-back refreshes the page with the meter's words.
  ASSERT_TRUE(WaitFor([&] { return EditText("EditPT1") == "480.0"; }));
  EXPECT_EQ(w->DevAddr, 1);
  EXPECT_EQ(w->ErrorCount, 0);
}

TEST_P(KelvroSJSettingsPagesE2E, TheSGGeneralPageHasNoDemandGroupAndWritesTheSGWords) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSG));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kGeneralNode, "01,03,01,00,00,13"));
  ASSERT_NE(Page<TFrameYG_BaseSettings>(w), nullptr);
  EXPECT_EQ(Find(w, "GroupBox19"), nullptr);
  EXPECT_EQ(Find(w, "EditDemandTime"), nullptr);
  EXPECT_EQ(Find(w, "RadioGroupVARPF0"), nullptr);
  EXPECT_NE(Find(w, "RadioGroupQMode1"), nullptr);
  EXPECT_EQ(EditText("EditCT1"), "100");
  SetEdit("EditCT1", "250");
  Check("RadioGroupParity1");
  NoThenYes("ButtonSetBaseSetting");
  // The SG's parity word goes in a write of its own, after words 0 to 11.
  ASSERT_TRUE(WaitFor([&] { return Held(0x0112) == QList<quint16>{1}; })) << Received().join(' ').toStdString();
  EXPECT_EQ(Held(0x0108), QList<quint16>{250});
  const QStringList received = Received();
  EXPECT_EQ(received.filter(QRegularExpression("^02,10,01,00,00,0C,18,")).size(), 1);
  EXPECT_TRUE(received.contains("02,10,01,12,00,01,02,00,01"));
  EXPECT_TRUE(received.filter(QRegularExpression("^02,10,01,00,00,14")).isEmpty()) << "not the SJ's 20 words";
  ASSERT_TRUE(WaitFor([&] { return EditText("EditCT1") == "250"; }));
}

// A password typed on the General page (a serial line shows it) is held to
// 0 to 9999, as the Change Password dialog holds it, so the password box of a
// network connection can always be given it; the one the meter holds goes
// back as read, however wide.
TEST_P(KelvroSJSettingsPagesE2E, ATypedPasswordKeepsToFourDigitsWhileTheMetersOwnGoesBack) {
  if (!Serial()) GTEST_SKIP() << "a network connection shows no password to type";
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ, [](MeterBank &bank) { bank.write(1, kHolding, 0x0100, {12345}); }));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kGeneralNode, "01,03,01,00,00,14"));
  EXPECT_EQ(EditText("EditPassword"), "12345");
  const auto update = [&] {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    Click("ButtonSetBaseSetting");
    return dialogs.Messages();
  };
  // As read: sent back as it is.
  int before = Writes();
  EXPECT_EQ(update(), QStringList{kConfirmSend});
  ASSERT_TRUE(WaitFor([&] { return Writes() > before; }));
  EXPECT_EQ(Received().filter(QRegularExpression("^01,10,01,00,00,14,28,30,39,")).size(), 1)
      << Received().join(' ').toStdString();
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*w).isEmpty(); }));

  // Typed above 9999: refused by name, nothing queued or sent.
  for (const char *typed : {"12346", "65535"}) {
    SetEdit("EditPassword", typed);
    before = Writes();
    const QStringList messages = update();
    ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.last().contains("Password must be from 0 to 9999.")) << messages.last().toStdString();
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << typed;
    EXPECT_EQ(Writes(), before) << typed;
  }
  EXPECT_EQ(Held(0x0100), QList<quint16>{12345});

  // Four digits: sent.
  SetEdit("EditPassword", "9999");
  EXPECT_EQ(update(), QStringList{kConfirmSend});
  ASSERT_TRUE(WaitFor([&] { return Held(0x0100) == QList<quint16>{9999}; })) << Received().join(' ').toStdString();
}

TEST_P(KelvroSJSettingsPagesE2E, ABaudRateNoListHoldsGoesBackAndAnAddressOfZeroWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ, [](MeterBank &bank) { bank.write(1, kHolding, 0x0102, {600}); }));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kGeneralNode, "01,03,01,00,00,14"));
  EXPECT_EQ(w->General.Baudrate, "600");
  EXPECT_EQ(Combo("ComboDevBaud")->currentIndex(), -1);
  int before = Writes();
  {
    // The rate the meter held is its own: the unchanged page sends it back.
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Click("ButtonSetBaseSetting");
    EXPECT_EQ(dialogs.Messages().filter("Baud Rate").join('\n').toStdString(), "");
    ASSERT_TRUE(WaitFor([&] { return Writes() > before; }));
    ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*w).isEmpty(); }));
    QTest::qWait(kReplyHandledMs);
    EXPECT_EQ(Held(0x0102), QList<quint16>{600});
    before = Writes();
  }

  // An address of 0 in the spin box is refused by its name before the password or the question.
  Combo("ComboDevBaud")->setCurrentText("9600");
  w->General.Address = "0";
  CurrentTablePage().LoadFromData();
  Combo("ComboDevBaud")->setCurrentText("9600");
  EXPECT_EQ(EditText("EditDevAddr"), "0");
  ScriptedDialogs dialogs;
  Click("ButtonSetBaseSetting");
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages().value(0).contains("Address must be from 1 to 247."))
      << dialogs.Messages().join('\n').toStdString();
  QTest::qWait(300);
  EXPECT_EQ(Writes(), before);
}

TEST_P(KelvroSJSettingsPagesE2E, OverTcpThePasswordChangesAndTheNextWriteAsksAgain) {
  if (Serial()) GTEST_SKIP() << "a serial line shows the password on the page";
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kGeneralNode, "01,03,01,00,00,14"));
  ASSERT_EQ(w->DevicePassword, "0000");
  ASSERT_FALSE(Find(w, "ButtonChangePassword")->isHidden());
  struct Case {
    QString Old, New, Repeat, Message;
  };
  const Case refused[] = {
      {"0", "1234", "1234", "Confirm: Old password is incorrect"},
      {"0000", "1234", "1235", "Confirm: The new password entered twice is inconsistent"},
      {"0000", "10000", "10000", "Password"},
      {"0000", "-999", "-999", "Password"},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.New.toStdString());
    ScriptedForms forms;
    forms.Then(FillPasswordDialog(c.Old, c.New, c.Repeat));
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*w);
    Click("ButtonChangePassword");
    EXPECT_EQ(forms.Shown, QStringList{"Change Password"});
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.Messages().first().contains(c.Message)) << dialogs.Messages().first().toStdString();
    EXPECT_EQ(QueuedRequests(*w), queued);
  }
  {
    // Before the meter's password is read nothing can be checked: refused, nothing queued.
    const QString read = w->DevicePassword;
    w->DevicePassword.clear();
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("", "1234", "1234"));
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*w);
    Click("ButtonChangePassword");
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(QueuedRequests(*w), queued);
    w->DevicePassword = read;
  }
  const qsizetype readsBefore = Received().count("01,03,01,00,00,14");
  ScriptedForms forms;
  forms.Then(FillPasswordDialog("0000", "0042", "0042"));
  ScriptedDialogs dialogs;
  Click("ButtonChangePassword");
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  ASSERT_TRUE(WaitFor([&] { return Held(0x0100) == QList<quint16>{42} && w->DevicePassword == "0042"; }));
  const QStringList received = Received();
  const qsizetype write = received.indexOf("01,10,01,00,00,01,02,00,2A");
  ASSERT_GE(write, 0) << received.join(' ').toStdString();
  EXPECT_GT(received.count("01,03,01,00,00,14"), readsBefore);
  EXPECT_EQ(received.indexOf("01,03,01,00,00,14", write), write + 1) << "the General block read back next";
  EXPECT_EQ(w->DevAddr, 1) << "the password write moves no window";

  // The next write asks for the new password.
  ExpectWriteAsksForPassword(QStringLiteral("ButtonSetBaseSetting"), QStringLiteral("0042"), kConfirmSend);
}

TEST_P(KelvroSJSettingsPagesE2E, TheDigitalIOPageShowsTheMeterAndWritesOnYesOnly) {
  // The input mask's bits 12 to 15, past the four inputs the page shows, set.
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ, [](MeterBank &bank) { bank.write(1, kHolding, 0x03D0, {0xF00D}); }));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kDigitalIONode, "01,03,03,D0,00,02"));
  ASSERT_NE(Page<TFrameYJ_OutputSettings>(w), nullptr);
  // The simulator's blocks: DO1 energy pulse of Ep_imp, DO2 alarm; 10 x 0.1 kWh,
  // 100 ms pulses, 3000 ms delay; module port 9600 "None 1", backlight on;
  // DI1, DI3 and DI4 counting.
  EXPECT_TRUE(Checked("RadioGroupDO1Type0"));
  EXPECT_TRUE(Checked("RadioGroupDO2Type1"));
  EXPECT_EQ(Combo("ComboDO1Output")->currentText(), "Ep_imp");
  EXPECT_EQ(Combo("ComboDO2Output")->currentText(), "None");
  EXPECT_EQ(EditText("EditDOPulseWidth"), "100");
  EXPECT_EQ(EditText("EditDOPulseConst"), "10");
  EXPECT_EQ(EditText("EditDOAlarmDelay"), "3000");
  EXPECT_EQ(Combo("ComboDO1AlarmVar")->count(), 35);
  EXPECT_EQ(Combo("ComboDO1AlarmVar")->itemText(0), "Frequency (Hz)");
  EXPECT_EQ(Combo("ComboDO1AlarmVar")->itemText(34), "Dmd VA Total (kVA)");
  EXPECT_EQ(Combo("ComboDO1AlarmVar")->currentIndex(), 7);
  EXPECT_EQ(Combo("ComboDO2AlarmVar")->currentIndex(), 14);
  EXPECT_EQ(Combo("ComboDO1AlarmOperator")->currentText(), " >");
  EXPECT_FALSE(EditText("EditDO1AlarmSetpoint").isEmpty());
  EXPECT_EQ(Find(w, "ComboDO1AlarmVar")->toolTip(), "Channel name and unit");
  EXPECT_TRUE(Checked("RadioGroupAlarmBacklight0"));
  EXPECT_EQ(Combo("ComboDevBaud")->currentText(), "9600");
  EXPECT_TRUE(Checked("RadioGroupParity3"));
  auto *addressEdit = Find<QLineEdit>(w, "EditDevAddr");
  EXPECT_EQ(addressEdit->text(), "1");
  EXPECT_TRUE(addressEdit->isReadOnly());
  EXPECT_TRUE(Checked("RadioGroupDI1Type1"));
  EXPECT_TRUE(Checked("RadioGroupDI2Type0"));
  EXPECT_TRUE(Checked("RadioGroupDI4Type1"));
  EXPECT_EQ(EditText("EditDIPulseConst"), "1");
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-settings-digital-io.png"));

  Combo("ComboDO1Output")->setCurrentIndex(4);
  SetEdit("EditDOPulseWidth", "200");
  Combo("ComboDO2AlarmOperator")->setCurrentIndex(0);
  Check("RadioGroupDI2Type1");
  Combo("ComboDevBaud")->setCurrentText("19200");
  Check("RadioGroupAlarmBacklight1");
  NoThenYes("ButtonSetOutputSettings");
  // DI2 now counts too; the bits the page does not show go back as read.
  ASSERT_TRUE(WaitFor([&] { return Held(0x03D0) == QList<quint16>{0xF00F}; })) << Received().join(' ').toStdString();
  EXPECT_EQ(Held(0x03C4), QList<quint16>{4});
  EXPECT_EQ(Held(0x03C3), QList<quint16>{10}) << "200 ms in steps of 20 ms";
  EXPECT_EQ(Held(0x03CB), QList<quint16>{0});
  EXPECT_EQ(Held(0x03CD, 3), (QList<quint16>{19200, 3, 1}));
  EXPECT_EQ(Held(0x0101), QList<quint16>{1}) << "the address stays";
  // The read-backs refresh the page.
  ASSERT_TRUE(WaitFor([&] { return EditText("EditDOPulseWidth") == "200" && Checked("RadioGroupDI2Type1"); }));
  EXPECT_EQ(Combo("ComboDO1Output")->currentText(), "Eq_exp");
  EXPECT_EQ(w->DevAddr, 1);
  EXPECT_EQ(w->ErrorCount, 0);
}

TEST_P(KelvroSJSettingsPagesE2E, ThePulseRowsFollowTheInputTypesAndApplyStoresTheChannels) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kPulseNode, "01,03,03,D0,00,02"));
  auto *page = Page<TFrameYJ_PulseInputSettings>(w);
  ASSERT_NE(page, nullptr);
  const TInputRowsLayout &rows = TFrameYJ_PulseInputSettings::RowsLayout();
  // 0x000D: DI1, DI3 and DI4 count, DI2 reads states.
  const std::pair<QString, bool> types[] = {{"1", true}, {"2", false}, {"3", true}, {"4", true}};
  for (const auto &[code, counts] : types) {
    EXPECT_EQ(Text(w, "LabelDI" + code), counts ? "Counter" : "State") << code.toStdString();
    for (const QString &name : rows.Editors(code)) EXPECT_EQ(Find(w, name)->isEnabled(), counts) << name.toStdString();
  }
  EXPECT_EQ(Find<QLineEdit>(w, "EditDI1")->maxLength(), 40);
  EXPECT_TRUE(Find(w, "ButtonUpdate")->isEnabled());
  EXPECT_TRUE(Find(w, "ButtonAdvanced")->isEnabled());

  const int writes = Writes();
  Find<QLineEdit>(w, "EditDI1")->setText("Main: meter.");
  Find<QLineEdit>(w, "EditDI1_Ratio")->setText("0");
  Combo("ComboBoxDI1")->setCurrentText("Water");
  Combo("ComboBoxDI1_Unit")->setCurrentText("m3");
  Find<QLineEdit>(w, "EditDI3_Ratio")->setText("2.5");
  // A State input keeps the name it is given; its channel has none.
  Find<QLineEdit>(w, "EditDI2")->setText("Door");
  Click("ButtonUpdate");
  const TKelvroSJPulseInput &first = w->PulseInputs[0];
  EXPECT_EQ(first.Name, "Main meter");
  EXPECT_DOUBLE_EQ(first.Ratio, 1.0);
  EXPECT_EQ(first.Category, "Water");
  EXPECT_EQ(first.Unit, "m3");
  EXPECT_EQ(Find<QLineEdit>(w, "EditDI1_Ratio")->text(), "1");
  EXPECT_EQ(w->PulseChannels[0].Name, "Main meter");
  EXPECT_EQ(w->PulseChannels[0].Ratio, "1");
  EXPECT_EQ(w->PulseChannels[0].Category, "Water");
  EXPECT_EQ(w->PulseChannels[2].Ratio, "2.5");
  EXPECT_EQ(w->PulseInputs[1].Name, "Door");
  EXPECT_EQ(w->PulseChannels[1].Name, "") << "a State input logs nothing";
  QTest::qWait(300);
  EXPECT_EQ(Writes(), writes) << "Apply sends nothing";

  // Advanced Options closed with OK: the lists offered anew, every row's category and unit kept.
  w->PulseInputs[3] = {"Spare", "Gas", "ft3", 1};
  page->LoadFromData();
  ScriptedForms forms;
  forms.Then([](QDialog &Form) {
    auto &dialog = static_cast<TFormAdvancedOptionsSettings &>(Form);
    dialog.EditAddCategory->setText("Steam");
    dialog.ButtonAddCategory->click();
    dialog.ButtonOk->click();
  });
  Click("ButtonAdvanced");
  EXPECT_EQ(forms.Shown, QStringList{"Advanced Options "});
  EXPECT_GE(Combo("ComboBoxDI1")->findText("Steam"), 0);
  EXPECT_EQ(Combo("ComboBoxDI1")->currentText(), "Water");
  EXPECT_EQ(Combo("ComboBoxDI4_Unit")->currentText(), "ft3");
  Click("ButtonUpdate");
  EXPECT_EQ(w->PulseInputs[0].Category, "Water");
  EXPECT_EQ(w->PulseInputs[0].Unit, "m3");
  EXPECT_EQ(w->PulseInputs[3].Category, "Gas");
  EXPECT_EQ(w->PulseInputs[3].Unit, "ft3");
}

TEST_P(KelvroSJSettingsPagesE2E, WhileLoggingRunsThePulseRowsAndButtonsAreLocked) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(sjKelvroSJ));
  main->LoggingActive = true;
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kPulseNode, "01,03,03,D0,00,02"));
  main->LoggingActive = false;
  const TInputRowsLayout &rows = TFrameYJ_PulseInputSettings::RowsLayout();
  for (const QString &code : rows.Codes)
    for (const QString &name : rows.Editors(code)) EXPECT_FALSE(Find(w, name)->isEnabled()) << name.toStdString();
  EXPECT_FALSE(Find(w, "ButtonUpdate")->isEnabled());
  EXPECT_FALSE(Find(w, "ButtonAdvanced")->isEnabled());
  EXPECT_EQ(Text(w, "LabelDI1"), "Counter") << "the types still show";
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroSJSettingsPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? std::string("Tcp") : std::string("Serial");
                         });

} // namespace
} // namespace KelvroSJSettingsPagesE2ETest
