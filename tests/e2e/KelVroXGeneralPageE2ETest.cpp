// The -X family's General page in the running main window against
// pelora-sim's Kelvro-HZ: on a serial line it shows the meter's settings
// with the password to edit, "Update Device" writes a change that the
// read-back reloads, a new address moves the window and its caption, and an
// address of 300 from a file is shown as it stands and refused by name with
// nothing queued; on Modbus TCP it offers "Change Password" instead (a
// connection edited to serial swaps them), the dialog queues the new
// password and its read-back and refuses before the password has been read.
// The page is grabbed to a PNG file.
#include "families/x/frmYX_BaseSettings.h"
#include "families/x/frmYX_ChangePassword.h"
#include "framework/PasswordGate.h"
#include "support/LogPrinters.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedForms.h"

#include "KelVroXMainWindowFixture.h"

#include "../families/KelVroXRecordFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

const QString kKelVroXGeneralPageConfirmSend = QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");

class KelVroXGeneralPageE2E : public TKelVroXMainWindowFixture {
protected:
  // Opens the General page as the user does and waits for the meter's values.
  void OpenGeneral() {
    ASSERT_TRUE(WaitFor([&] { return Ui(x) && Ui(x)->CurrentPage; }));
    TFormKelVroX *ui = Ui(x);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
    QTreeWidgetItem *node = Node(ui->TreeViewSettings, "General");
    ASSERT_NE(node, nullptr);
    ui->TreeViewSettings->setCurrentItem(nullptr);
    ui->TreeViewSettings->setCurrentItem(node);
    ASSERT_NE(Page<TFrameYX_BaseSettings>(x), nullptr);
    ASSERT_TRUE(WaitFor([&] { return EditText("EditPT1") == "4000.0"; })) << EditText("EditPT1").toStdString();
    // The page's own read answered too: until then its section holds no values to send.
    ASSERT_TRUE(WaitFor([&] { return !x->Block(TKelVroXBlock::BacklightAndMore).isEmpty(); }));
  }
  QString EditText(const QString &Name) const {
    const auto *edit = Find<QLineEdit>(x, Name);
    return edit ? edit->text() : QString();
  }
  QString SpinText(const QString &Name) const {
    const auto *spin = Find<QSpinBox>(x, Name);
    return spin ? spin->text() : QString();
  }
  QString ComboText(const QString &Name) const {
    const auto *combo = Find<QComboBox>(x, Name);
    return combo ? combo->currentText() : QString();
  }
  int WritesQueued() const {
    const QStringList queued = QueuedRequests(*x);
    return int(std::count_if(queued.cbegin(), queued.cend(), [](const QString &r) { return r.mid(3, 2) == "10"; }));
  }
  bool PasswordEditShown() const { return !Find(x, "EditPassword")->isHidden(); }
  bool ChangeButtonShown() const { return !Find(x, "ButtonChangePassword")->isHidden(); }

  static ScriptedForms::Step FillPasswordDialog(const QString &Old, const QString &New, const QString &Repeat) {
    return [=](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYXChangePassword &>(form);
      dialog.EditOldPassword->setText(Old);
      dialog.EditNewPassword->setText(New);
      dialog.EditRepeatPassword->setText(Repeat);
      dialog.ButtonOK->click();
    };
  }
};

TEST_F(KelVroXGeneralPageE2E, OnASerialLineTheChangeIsWrittenReadBackAndANewAddressMovesTheWindow) {
  StartHZ(TSimLine::Serial);
  if (HasFatalFailure()) return;
  StartPollingHZ();
  if (HasFatalFailure()) return;
  ActivateHZ();
  if (HasFatalFailure()) return;
  OpenGeneral();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Ui(x)->LabelSheetPath->text(), "Settings > General");
  EXPECT_TRUE(PasswordEditShown());
  EXPECT_FALSE(ChangeButtonShown());
  EXPECT_EQ(EditText("EditPassword"), "0000");
  EXPECT_EQ(SpinText("EditDevAddr"), "5");
  EXPECT_EQ(ComboText("ComboDevBaud"), "9600");
  EXPECT_EQ(ComboText("ComboVWire"), "3LN");
  EXPECT_EQ(ComboText("ComboIWire"), "3CT");
  EXPECT_EQ(EditText("EditPT2"), "100.0");
  EXPECT_EQ(EditText("EditCT1"), "100");
  EXPECT_EQ(SpinText("EditLightTime"), "5");
  EXPECT_TRUE(Find<QRadioButton>(x, "RadioGroupIaDirection0")->isChecked());
  const std::vector<std::pair<const char *, const char *>> hints{
      {"EditPassword", "Range: 0~9999"},           {"EditDevAddr", "Range: 1~247"},
      {"EditPT1", "Range: 50.0~500000.0"},          {"EditPT2", "Range: 50.0~400.0"},
      {"EditCT1", "Range: 1~10000 or 5~50000"},     {"EditLightTime", "Range: 0~120"}};
  for (const auto &[name, hint] : hints) EXPECT_EQ(Find(x, name)->toolTip(), hint) << name;
  EXPECT_TRUE(Ui(x)->CurrentPage->grab().save(ScreenshotPath("KelVroX-General-serial.png")));

  Find<QLineEdit>(x, "EditPT1")->setText("400.0");
  Find<QSpinBox>(x, "EditLightTime")->setValue(30);
  Find<QRadioButton>(x, "RadioGroupIbDirection1")->setChecked(true);
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(x, "ButtonSetBaseSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{kKelVroXGeneralPageConfirmSend});
  }
  EXPECT_TRUE(WaitFor([&] { return Registers(0x1000, 9) == QList<quint16>({0, 5, 9600, 0, 0, 0, 4000, 1000, 100}); }));
  EXPECT_TRUE(WaitFor([&] { return Registers(0x1012, 1) == QList<quint16>{30}; }));
  EXPECT_TRUE(WaitFor([&] { return Registers(0x101A, 3) == QList<quint16>({0, 1, 0}); }));

  // The read-back shows what the meter holds: the backlight set at its keys.
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x1012, {7});
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,00,00,13"});
  ASSERT_TRUE(WaitFor([&] { return SpinText("EditLightTime") == "7"; }));
  EXPECT_EQ(EditText("EditPT1"), "400.0");
  EXPECT_TRUE(Find<QRadioButton>(x, "RadioGroupIbDirection1")->isChecked());

  // A new address moves the meter, then the window and its caption.
  Find<QSpinBox>(x, "EditDevAddr")->setValue(9);
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(x, "ButtonSetBaseSettings")->click();
  }
  ASSERT_TRUE(WaitFor([&] { return x->DevAddr == 9; }));
  // The caption's mark " *" says the window logs.
  EXPECT_TRUE(WaitFor([&] { return x->Caption().startsWith("Feeder (Line,9)"); })) << x->Caption().toStdString();
  EXPECT_TRUE(sim->bank().hasSlave(9));
  EXPECT_TRUE(WaitFor([&] { return Received().contains("09,03,10,1A,00,03"); })) << "the read-back at the new address";
  EXPECT_EQ(x->ErrorCount, 0);
}

TEST_F(KelVroXGeneralPageE2E, AnAddressOf300FromAFileIsShownAndRefusedByName) {
  StartHZ(TSimLine::Serial);
  if (HasFatalFailure()) return;
  StartPollingHZ();
  if (HasFatalFailure()) return;
  ActivateHZ();
  if (HasFatalFailure()) return;
  OpenGeneral();
  if (HasFatalFailure()) return;
  TFormKelVroXForm offline(nullptr, kmKelvroHZ);
  FillKelVroXRecord(offline.Settings);
  offline.Settings.Address = "300";
  const QString file = TestDir() + QStringLiteral("/Feeder.pmt");
  offline.SaveParameterFile(file, false);
  // The page's own reads have been answered: nothing reads the block again.
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(x->LoadParameterFile(file));
  EXPECT_EQ(SpinText("EditDevAddr"), "300");
  ASSERT_TRUE(Settled());
  const int writes = int(Received().filter(QRegularExpression("^05,10,")).size());
  ScriptedDialogs dialogs;
  Find<QPushButton>(x, "ButtonSetBaseSettings")->click();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages().first().contains("Address")) << dialogs.Messages().first().toStdString();
  EXPECT_EQ(WritesQueued(), 0);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(int(Received().filter(QRegularExpression("^05,10,")).size()), writes);
  EXPECT_EQ(SpinText("EditDevAddr"), "300") << "kept as it stands";
}

TEST_F(KelVroXGeneralPageE2E, OnTcpThePasswordIsChangedThroughTheDialog) {
  StartHZ(TSimLine::Tcp);
  if (HasFatalFailure()) return;
  StartPollingHZ();
  if (HasFatalFailure()) return;
  ActivateHZ();
  if (HasFatalFailure()) return;
  OpenGeneral();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(PasswordEditShown());
  EXPECT_TRUE(ChangeButtonShown());
  EXPECT_TRUE(Ui(x)->CurrentPage->grab().save(ScreenshotPath("KelVroX-General-tcp.png")));

  // A connection edited to serial shows the edit; back to TCP the button.
  Port().IsNetwork = false;
  x->Shell()->ReactivatePage();
  EXPECT_TRUE(PasswordEditShown());
  EXPECT_FALSE(ChangeButtonShown());
  Port().IsNetwork = true;
  x->Shell()->ReactivatePage();
  EXPECT_FALSE(PasswordEditShown());
  EXPECT_TRUE(ChangeButtonShown());

  auto *change = Find<QPushButton>(x, "ButtonChangePassword");
  ASSERT_TRUE(change->isEnabled());
  {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("0000", "0042", "0042"));
    ScriptedDialogs dialogs;
    change->click();
    EXPECT_EQ(forms.Shown, QStringList{"Change Password"});
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
    const QStringList queued = QueuedRequests(*x);
    EXPECT_EQ(queued.mid(queued.size() - 2), (QStringList{"00,10,10,00,00,01,02,00,2A", "00,03,10,00,00,13"}));
  }
  ASSERT_TRUE(WaitFor([&] { return x->Settings.DevicePassword == "0042"; })) << "written and read back";
  EXPECT_EQ(Registers(0x1000, 2), (QList<quint16>{42, kAddress})) << "the address stays";

  // Before the meter's password has been read nothing can be checked.
  StopPolling();
  x->Settings.DevicePassword.clear();
  {
    TFormYXChangePassword dialog(*x, Ui(x)->CurrentPage);
    ScriptedDialogs dialogs;
    FillPasswordDialog("", "1234", "1234")(dialog);
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SPasswordUnknown});
    EXPECT_EQ(WritesQueued(), 0);
  }
}

} // namespace
