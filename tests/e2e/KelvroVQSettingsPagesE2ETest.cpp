// The VQ family's General and I/O module settings pages in the running main
// window against pelora-sim, over Modbus TCP and over a serial pty: the
// pages show the meter's values (the VQD's wiring codes, a baud rate not in
// the list shown as none and kept), "No" sends nothing, "Yes" writes and the read-back refreshes
// the page; an address change moves the window in both General layouts
// while a VQ from "2.21" sends its parities back as read; over TCP the
// password change and its refusals; an I/O page round-trips; an exception 4
// shows the over-limit message once; a General write made while the link
// is down is reported as of unknown outcome and the rest of its section
// never goes out, not even once the link is back; the pages are grabbed to
// PNG.
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_ChangePassword.h"
#include "framework/TablePage.h"
#include "support/FamilyWindowFixture.h"
#include "support/NamedPageControls.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <iostream>

namespace {

constexpr uint8_t kVQSettingsAddress = 1;
const QString kVQSettingsConfirm =
    QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");
const QString kVQSettingsOverLimit =
    QStringLiteral("Confirm: Parameters are over limit. Writing failed.\nThe device refused the settings of Power "
                   "Meter > I/O Modules *1 (exception 04: server device failure). The device kept its values.");
const QString kVQGeneralNode = QStringLiteral("General");
const QString kVQModules1Node = QStringLiteral("I/O Modules *1");
const QString kVQAlarmRead = QStringLiteral("01,03,10,46,00,58");
const QString kVQNetModuleNode = QStringLiteral("Net Module");
const QString kVQNetModule2Node = QStringLiteral("Net Module 2");
const QString kVQNetModuleRestart = QStringLiteral("Confirm: Are you sure you want to restart ZEM-Net module?");
const char *const kVQSettingsProfiles[] = {"kelvro-vq", "kelvro-vqd", "kelvro-vqt", "kelvro-vqf"};
const char *const kVQSettingsTypes[] = {"Kelvro VQ", "Kelvro VQD", "Kelvro VQT", "Kelvro VQF"};
const char *const kVQSettingsCodes[] = {"CA", "CB", "CG", "CM"};

// The identity of a meter of model code Code on firmware Version.
QList<quint16> VQSettingsIdentity(const QByteArray &Code, const QByteArray &Version) {
  const QByteArray text = Code + "-VQ-01" + Version;
  QList<quint16> words;
  for (int i = 0; i < 12; i += 2) words << quint16(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
  return words;
}

class KelvroVQSettingsPagesE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                                 public testing::WithParamInterface<TSimLine>,
                                 public TNamedPageControls {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // One meter of Model ("kelvro-vq" or "kelvro-vqd") on firmware Version,
  // Prepare writing its registers further; polling, its window in front.
  void StartMeter(int Model, const QByteArray &Version, const std::function<void(MeterBank &)> &Prepare = {}) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator(
        {{kVQSettingsAddress, kVQSettingsProfiles[Model], 8 + Model, kVQSettingsTypes[Model], "Feeder"}},
        GetParam(), [&](MeterBank &bank) {
          bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0xF000,
                     VQSettingsIdentity(kVQSettingsCodes[Model], Version));
          if (Prepare) Prepare(bank);
        }));
    ASSERT_NO_FATAL_FAILURE(StartPollingWindow(Model, w));
    ASSERT_TRUE(WaitFor([&] { return w->FirmwareVersion == QString::fromLatin1(Version); }));
  }

  // Opens settings page Node and waits until its last read, LastRead of
  // block Last, came back (a settings page sends nothing after its reads).
  void OpenWithReads(const QString &Node, const QString &LastRead, TKelvroVQBlock Last) {
    const qsizetype before = Received().count(LastRead);
    OpenSettings(w, Node);
    ASSERT_TRUE(WaitFor([&] { return Received().count(LastRead) > before && !w->Block(Last).isEmpty(); }))
        << Received().join(' ').toStdString();
  }

  quint16 Register(uint8_t Slave, quint16 Address) const {
    return sim->bank().read(Slave, Table::HoldingRegisters, Address, 1).value(0);
  }
  int Writes() const { return WriteCount(Received()); }
  QWidget *ControlPage() const override { return Ui(w) ? Ui(w)->CurrentPage : nullptr; }
  void OpenAlarm() {
    ASSERT_NO_FATAL_FAILURE(OpenWithReads(QStringLiteral("Alarm"), kVQAlarmRead, TKelvroVQBlock::AlarmSettings));
  }

  // On firmware Version every alarm channel list holds Items items; rule 1's
  // item 48 (a demand current) shows only where the list has it, and saves as the meter's either way.
  void AlarmChannelsFollowTheFirmware(const QByteArray &Version, int Items) {
    ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQD, Version, [](MeterBank &bank) {
      bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x104E, {48});
    }));
    ASSERT_NO_FATAL_FAILURE(OpenAlarm());
    for (int rule = 1; rule <= 16; ++rule) EXPECT_EQ(Combo(QStringLiteral("ComboAlarmVar%1").arg(rule))->count(), Items);
    QComboBox *channel = Combo("ComboAlarmVar1");
    EXPECT_EQ(channel->itemText(0), "Frequency (Hz)");
    EXPECT_EQ(channel->itemText(32), "Load Type (Integer)");
    EXPECT_EQ(channel->itemText(47), "VA Demand (kVA)");
    auto *page = static_cast<TTablePage *>(Ui(w)->CurrentPage);
    if (Items == 51) {
      EXPECT_EQ(channel->itemText(50), "Dmd I C (A)");
      EXPECT_EQ(channel->currentText(), "Dmd I A (A)");
      page->SaveToData();
      EXPECT_EQ(w->Alarm.Rules[0].Items, 48);
    } else {
      EXPECT_EQ(channel->currentIndex(), -1);
      page->SaveToData();
      EXPECT_EQ(w->Alarm.Rules[0].Items, 48) << "a code the list lacks is kept";
    }
  }

  static ScriptedForms::Step FillPasswordDialog(const QString &Old, const QString &New, const QString &Repeat) {
    return [=](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYQChangepassword &>(form);
      dialog.EditOldPassword->setText(Old);
      dialog.EditNewPassword->setText(New);
      dialog.EditRepeatPassword->setText(Repeat);
      dialog.ButtonOK->click();
    };
  }

  // The General page of a VQ on Version moves the window to address 9; from
  // "2.21" its parities go back as the meter holds them.
  void MovesTheWindow(const QByteArray &Version) {
    ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, Version, [](MeterBank &bank) {
      bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x0FFF, {3});
      bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x1030, {2});
    }));
    ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,2F,00,01", TKelvroVQBlock::Baudrate2));
    EXPECT_NE(Find(w, "RadioGroupEnergyMeasureMode"), nullptr);
    EXPECT_EQ(Find(w, "RadioGroupParity1"), nullptr) << "the VQ page shows no parity";
    SetEdit("EditDevAddr", "9");
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Click("ButtonSetBaseSettings");
    ASSERT_TRUE(WaitFor([&] { return w->DevAddr == 9; })) << Received().join(' ').toStdString();
    EXPECT_TRUE(sim->bank().hasSlave(9));
    const QString head = Version == "2.21" ? "01,10,0F,FF,00,1E,3C" : "01,10,10,00,00,1D,3A";
    EXPECT_EQ(Received().filter(head).size(), 1) << Received().join(' ').toStdString();
    EXPECT_EQ(Register(9, 0x0FFF), 3);
    EXPECT_EQ(Register(9, 0x1030), 2);
    EXPECT_EQ(dialogs.Messages().count(kVQSettingsConfirm), 1);
    EXPECT_TRUE(WaitFor([&] { return !WriteQueued(*w); })) << "the rest of the section goes out";
  }

  void Shoot(const QString &Name) {
    Sub(w)->showMaximized();
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  TFormKelvroVQForm *w = nullptr;
};

TEST_P(KelvroVQSettingsPagesE2E, TheVQDGeneralPageShowsTheMeterAndWritesOnYesOnly) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQD, "2.21", [](MeterBank &bank) {
    bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x1002, {4321}); // a baud rate no list has
    bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x1003, {1});    // "2LN", which the VQD shows as "2LL"
    bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x1030, {3});    // parity 2 "None 1"
  }));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,2F,00,01", TKelvroVQBlock::Baudrate2));
  EXPECT_EQ(Combo("ComboVWire")->currentText(), "2LL");
  EXPECT_EQ(Combo("ComboDevBaud")->currentIndex(), -1);
  EXPECT_EQ(Combo("ComboDevBaud2")->currentText(), "19200");
  EXPECT_EQ(EditText("EditPT1"), "400.0");
  EXPECT_TRUE(Checked("RadioGroupParity23"));
  EXPECT_TRUE(Find(w, "RadioGroupParity1")->isEnabled());
  EXPECT_EQ(Find(w, "EditPassword")->isHidden(), !Serial());
  EXPECT_EQ(Find(w, "ButtonChangePassword")->isHidden(), Serial());
  EXPECT_EQ(Find(w, "RadioGroupEnergyMeasureMode"), nullptr) << "the VQD page has no energy type";
  auto *page = static_cast<TTablePage *>(Ui(w)->CurrentPage);
  page->SaveToData();
  EXPECT_EQ(w->General.VoltageWiring, 2);
  EXPECT_EQ(w->General.Baudrate, "4321") << "a rate no item holds goes back as the meter held it";

  Combo("ComboDevBaud")->setCurrentText("9600");
  SetEdit("EditPT1", "12000.50");
  const int before = Writes();
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    Click("ButtonSetBaseSettings");
    EXPECT_TRUE(dialogs.Messages().contains(kVQSettingsConfirm));
    QTest::qWait(300);
    EXPECT_EQ(Writes(), before) << "No sends nothing";
    EXPECT_EQ(Register(kVQSettingsAddress, 0x1002), 4321);
  }
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonSetBaseSettings");
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x1006) == quint16(120005 & 0xFFFF); }));
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1005), 120005 >> 16);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1002), 9600);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1003), 2);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1030), 3) << "the parity goes back as read";
  // The read-back refreshes the page with the meter's words.
  ASSERT_TRUE(WaitFor([&] { return EditText("EditPT1") == "12000.5"; }));
  EXPECT_EQ(Combo("ComboDevBaud")->currentText(), "9600");
  EXPECT_TRUE(WaitFor([&] { return !WriteQueued(*w); })) << "the rest of the section goes out";
  EXPECT_EQ(w->ErrorCount, 0);
}

TEST_P(KelvroVQSettingsPagesE2E, AnAddressChangeMovesTheWindowFromTheFirstLayout) { MovesTheWindow("2.20"); }
TEST_P(KelvroVQSettingsPagesE2E, AnAddressChangeMovesTheWindowFromTheSecondLayout) { MovesTheWindow("2.21"); }

TEST_P(KelvroVQSettingsPagesE2E, OverTcpThePasswordChangesAndTheNextWriteAsksAgain) {
  if (Serial()) GTEST_SKIP() << "a serial line shows the password on the page";
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQD, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,2F,00,01", TKelvroVQBlock::Baudrate2));
  ASSERT_EQ(w->DevicePassword, "0000");
  struct Case {
    QString Old, New, Repeat, Message;
  };
  const Case refused[] = {
      {"0", "1234", "1234", "Confirm: Old password is incorrect"},
      {"0000", "1234", "1235", "Confirm: The new password entered twice is inconsistent"},
  };
  for (const Case &c : refused) {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog(c.Old, c.New, c.Repeat));
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*w);
    Click("ButtonChangePassword");
    EXPECT_EQ(forms.Shown, QStringList{"Change password"});
    EXPECT_EQ(dialogs.Messages(), QStringList{c.Message});
    EXPECT_EQ(QueuedRequests(*w), queued);
  }
  {
    // 70000 is no four-digit password: refused, nothing written.
    ScriptedForms forms;
    forms.Then([](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYQChangepassword &>(form);
      dialog.EditOldPassword->setText("0000");
      dialog.EditNewPassword->setMaxLength(5);
      dialog.EditRepeatPassword->setMaxLength(5);
      dialog.EditNewPassword->setText("70000");
      dialog.EditRepeatPassword->setText("70000");
      dialog.ButtonOK->click();
    });
    ScriptedDialogs dialogs;
    const QStringList queued = QueuedRequests(*w);
    Click("ButtonChangePassword");
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(QueuedRequests(*w), queued);
  }
  ScriptedForms forms;
  forms.Then(FillPasswordDialog("0000", "0042", "0042"));
  ScriptedDialogs dialogs;
  Click("ButtonChangePassword");
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x1000) == 42 && w->DevicePassword == "0042"; }));
  EXPECT_EQ(w->DevAddr, kVQSettingsAddress);

  // The next write asks for the new password.
  ExpectWriteAsksForPassword(QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("0042"), kVQSettingsConfirm);
}

TEST_P(KelvroVQSettingsPagesE2E, AnIOModulePageRoundTrips) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "1.39", [](MeterBank &bank) {
    bank.write(kVQSettingsAddress, Table::HoldingRegisters, 0x10A1, {2}); // relay output mode 2
  }));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQModules1Node, "01,03,10,9E,00,28", TKelvroVQBlock::IOModules));
  EXPECT_TRUE(Checked("RadioButtonM11_ROOutput1")) << "a mode of 2 shows Momentary";
  EXPECT_TRUE(Checked("RadioGroupM11_DI1Type1"));
  EXPECT_TRUE(Checked("RadioGroupM11_DI3Type0"));
  EXPECT_EQ(Combo("ComboM21_DO2Output")->currentText(), "Eq_imp");
  EXPECT_EQ(Combo("ComboM21_AO1RawCh")->currentText(), "Volts CN");
  EXPECT_EQ(Combo("ComboM21_AO1RawCh")->count(), 30);
  EXPECT_FALSE(Combo("ComboM21_AOType")->isEnabled()) << "below 1.40";
  EXPECT_FALSE(Combo("ComboM31_AIType")->isEnabled());
  EXPECT_EQ(Combo("ComboM31_AIType")->currentText(), "0 ~ 5V");

  Find<QRadioButton>(w, "RadioGroupM11_DI6Type1")->setChecked(true);
  Find<QRadioButton>(w, "RadioButtonM31_ROOutput1")->setChecked(true);
  SetEdit("EditM21_DOPulseWidth", "0250");
  Combo("ComboM21_AO2RawCh")->setCurrentIndex(29);
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonSetIOModules1Settings");
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x10C3) == 29; }));
  EXPECT_EQ(Register(kVQSettingsAddress, 0x109E), 0x0023);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x10A6), 250);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x10AD), 1);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x10A1), 2) << "the mode the meter held stays";
  // The read-back refills the page.
  ASSERT_TRUE(WaitFor([&] { return EditText("EditM21_DOPulseWidth") == "250"; }));
  EXPECT_EQ(Combo("ComboM21_AO2RawCh")->currentText(), "Pwr Factor Total");
}

TEST_P(KelvroVQSettingsPagesE2E, AnExceptionFourShowsTheOverLimitMessageOnce) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQD, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQModules1Node, "01,03,10,9E,00,28", TKelvroVQBlock::IOModules));
  sim->bank().addFault(Fault::exception(4).forSlave(kVQSettingsAddress).forFunction(0x10));
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonSetIOModules1Settings");
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(kVQSettingsOverLimit); }))
      << dialogs.Messages().join('|').toStdString();
  QTest::qWait(300);
  EXPECT_EQ(dialogs.Messages().count(kVQSettingsOverLimit), 1);
}

// The link to the meter goes down before a VQT's General "Update Device"
// (PT2 400.0 -> 410.0): nothing the window sends reaches the meter (a write
// is not stored) and nothing comes back. The user is told that the first
// write got no reply, that whether the meter stored it is unknown and that
// the section's later writes were not sent; once the link is back they
// still never go out, and the meter holds its PT2 word as before.
TEST_P(KelvroVQSettingsPagesE2E, AGeneralWriteWhileTheLinkIsDownIsReportedAndTheRestOfItsSectionNeverGoes) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQT, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,2F,00,01", TKelvroVQBlock::Baudrate2));
  ASSERT_EQ(EditText("EditPT2"), "400.0");
  ASSERT_EQ(Register(kVQSettingsAddress, 0x1007), 4000);
  SetEdit("EditPT2", "410.0");
  // The page's reads are all answered before the link goes down: a read of
  // the identity goes out behind them (the window may send its own too).
  const QString marker = QStringLiteral("01,03,F0,00,00,06");
  const auto markerHandled = [&] {
    const qsizetype before = Received().count(marker);
    QueueRequests(*w, QStringList() << marker);
    return WaitFor([&] { return Received().count(marker) > before && QueuedRequests(*w).isEmpty(); });
  };
  ASSERT_TRUE(markerHandled());

  // The link is down: every request is lost on its way (the exception keeps
  // a write from being stored, the silence from being answered).
  sim->bank().clearRequests();
  sim->bank().addFault(Fault::exception(4).forSlave(kVQSettingsAddress).untilCleared());
  sim->bank().addFault(Fault::noReply().forSlave(kVQSettingsAddress).untilCleared());
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonSetBaseSettings");
  const QString report = QStringLiteral(
      "Error: The device did not acknowledge the settings of Power Meter > General: no reply came to the write to "
      "register 0x0FFF. Whether the device stored it is unknown. The writes to 0x101D, 0x102F after it were not "
      "sent.");
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(report); }))
      << dialogs.Messages().join('|').toStdString() << "\n" << Received().join(' ').toStdString();

  // The link is back: everything the window queued goes out before the marker.
  sim->bank().clearFaults();
  ASSERT_TRUE(markerHandled()) << Received().join(' ').toStdString();
  const QStringList writes = Received().filter(QRegularExpression(QStringLiteral("^01,10,")));
  ASSERT_EQ(writes.size(), 1) << "only the General block's write went out: " << writes.join(' ').toStdString();
  EXPECT_TRUE(writes[0].startsWith(QStringLiteral("01,10,0F,FF,00,1E,"))) << writes[0].toStdString();
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1007), 4000) << "the meter holds its PT2 word";
  EXPECT_EQ(dialogs.Messages().count(report), 1);
}

TEST_P(KelvroVQSettingsPagesE2E, TheSettingsPagesAreGrabbedToPng) {
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQD, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,2F,00,01", TKelvroVQBlock::Baudrate2));
  ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vqd-general-settings.png"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQModules1Node, "01,03,10,9E,00,28", TKelvroVQBlock::IOModules));
  ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vq-io-modules-1-settings.png"));
}

TEST_P(KelvroVQSettingsPagesE2E, TheVQGeneralPageIsGrabbedToPng) {
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "2.00"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQGeneralNode, "01,03,10,1D,00,01", TKelvroVQBlock::RTReadingFlag));
  EXPECT_TRUE(Find(w, "ComboDevBaud2")->isHidden()) << "below 2.01";
  ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vq-general-settings.png"));
}

TEST_P(KelvroVQSettingsPagesE2E, TheVQFWaveformPageRoundTrips) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQF, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(QStringLiteral("Waveform"), "01,03,80,01,00,0D", TKelvroVQBlock::WaveformTriggers));
  EXPECT_EQ(Combo("ComboDI111")->currentText(), "From OFF to ON");
  EXPECT_EQ(Combo("ComboDI112")->currentText(), "From ON to OFF");
  EXPECT_EQ(Combo("ComboDI113")->currentText(), "Disabled");
  EXPECT_EQ(Combo("ComboDI211")->currentText(), "Any Change");
  EXPECT_EQ(EditText("EditRatedI"), "5");
  EXPECT_EQ(EditText("EditSAGHalfcycle"), "4");
  EXPECT_EQ(Find<QLabel>(w, "LabelNote")->text(), "Voltage swells and voltage sags will trigger the event log.");

  Combo("ComboDI113")->setCurrentText("Any Change");
  SetEdit("EditRatedI", "2.50");
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonUpdate");
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x8001) == 0x0039; }));
  EXPECT_EQ(Register(kVQSettingsAddress, 0x800B), 2500);
  ASSERT_TRUE(WaitFor([&] { return EditText("EditRatedI") == "2.5"; })) << "the read-back reloads the page";
  EXPECT_EQ(w->Waveform.DIWave[2], 3);

  // A parameter file loaded while the page is open reaches the page.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("waveform.pmt"));
  w->Waveform.DIWave[1] = 3;
  w->SaveParameterFile(file, false);
  Combo("ComboDI112")->setCurrentIndex(0);
  ASSERT_TRUE(w->LoadParameterFile(file));
  EXPECT_EQ(Combo("ComboDI112")->currentText(), "Any Change");

  // A trigger outside the four shows none and is saved as -1.
  auto *page = static_cast<TTablePage *>(Ui(w)->CurrentPage);
  w->Waveform.DIWave[0] = 7;
  page->LoadFromData();
  EXPECT_EQ(Combo("ComboDI111")->currentIndex(), -1);
  page->SaveToData();
  EXPECT_EQ(w->Waveform.DIWave[0], -1);
  if (!Serial()) ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vqf-waveform-settings.png"));
}

TEST_P(KelvroVQSettingsPagesE2E, BelowFirmware140TheAlarmChannelListsHold48Items) {
  if (!Serial()) AlarmChannelsFollowTheFirmware("1.39", 48);
}
TEST_P(KelvroVQSettingsPagesE2E, FromFirmware140TheAlarmChannelListsHold51Items) {
  if (!Serial()) AlarmChannelsFollowTheFirmware("1.40", 51);
}

TEST_P(KelvroVQSettingsPagesE2E, AnAlarmRuleWrittenIsReadBackWithItsAndBox) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "2.21"));
  ASSERT_NO_FATAL_FAILURE(OpenAlarm());
  // The meter's rules as the profile holds them.
  EXPECT_TRUE(Box("CheckEnabledAlarm")->isChecked());
  EXPECT_FALSE(Box("CheckEnabledAlarmFlashlight")->isChecked());
  EXPECT_TRUE(Box("CheckEnabledAlarmCh1")->isChecked());
  EXPECT_TRUE(Box("CheckEnabledAlarmCh2")->isChecked());
  EXPECT_FALSE(Box("CheckEnabledAlarmCh3")->isChecked());
  EXPECT_TRUE(Box("CheckEnabledAlarm1And2")->isChecked());
  EXPECT_FALSE(Box("CheckEnabledAlarm3And4")->isChecked());
  EXPECT_TRUE(Box("CheckEnabledAlarmOutputDO1_1")->isChecked());
  EXPECT_EQ(Combo("ComboAlarmVar1")->currentText(), "Volts AN (V)");
  EXPECT_EQ(Combo("ComboAlarmCondition1")->currentText(), "  >");
  EXPECT_EQ(EditText("EditAlarmDelay1"), "1000");
  EXPECT_EQ(Combo("ComboAlarmVar2")->currentText(), "Frequency (Hz)");
  EXPECT_EQ(Combo("ComboAlarmCondition2")->currentText(), "  <");
  EXPECT_EQ(EditText("EditAlarmTarget2"), "49.50");
  EXPECT_EQ(Combo("ComboAlarmOutputRO_2")->currentText(), "111");
  EXPECT_EQ(Combo("ComboAlarmOutputRO_1")->currentIndex(), 0) << "the empty item: no relay";
  EXPECT_EQ(Combo("ComboAlarmOutputRO_1")->count(), 9);
  EXPECT_EQ(Combo("ComboAlarmCondition1")->count(), 3);

  // Rule 4 joins rule 3 and drives DO221 and relay 312; rule 1 is untouched.
  Box("CheckEnabledAlarm3And4")->setChecked(true);
  Box("CheckEnabledAlarm1And2")->setChecked(false);
  Box("CheckEnabledAlarmCh4")->setChecked(true);
  Box("CheckEnabledAlarmOutputDO3_4")->setChecked(true);
  Combo("ComboAlarmVar4")->setCurrentText("Frequency (Hz)");
  Combo("ComboAlarmCondition4")->setCurrentText("  =");
  SetEdit("EditAlarmTarget4", "50.25");
  SetEdit("EditAlarmDelay4", "500");
  Combo("ComboAlarmOutputRO_4")->setCurrentText("312");
  const int before = Writes();
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    Click("ButtonSetAlarmSettings");
    EXPECT_TRUE(dialogs.Messages().contains(kVQSettingsConfirm));
    QTest::qWait(300);
    EXPECT_EQ(Writes(), before) << "No sends nothing";
  }
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const qsizetype reads = Received().count(kVQAlarmRead);
  Click("ButtonSetAlarmSettings");
  ASSERT_TRUE(WaitFor([&] { return Received().count(kVQAlarmRead) > reads; })) << Received().join(' ').toStdString();
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1048), 0x000B);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1049), 0x0002) << "the AND of rules 3 and 4 only";
  EXPECT_EQ(Register(kVQSettingsAddress, 0x104C), 0x0008);
  const quint16 rule4 = 0x104E + 15;
  EXPECT_EQ(Register(kVQSettingsAddress, rule4), 0);
  EXPECT_EQ(Register(kVQSettingsAddress, rule4 + 1), 2);
  EXPECT_EQ(Register(kVQSettingsAddress, rule4 + 2), 5025);
  EXPECT_EQ(Register(kVQSettingsAddress, rule4 + 3), 50);
  EXPECT_EQ(Register(kVQSettingsAddress, rule4 + 4), 4);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x1050), 2530) << "rule 1's setpoint as the meter held it";
  EXPECT_EQ(w->ErrorCount, 0);

  // Away and back: the page shows what the meter stored.
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQModules1Node, "01,03,10,9E,00,28", TKelvroVQBlock::IOModules));
  w->Alarm = {};
  ASSERT_NO_FATAL_FAILURE(OpenAlarm());
  ASSERT_TRUE(WaitFor([&] { return Box("CheckEnabledAlarm3And4")->isChecked(); }));
  EXPECT_FALSE(Box("CheckEnabledAlarm1And2")->isChecked());
  EXPECT_TRUE(Box("CheckEnabledAlarmOutputDO3_4")->isChecked());
  EXPECT_EQ(Combo("ComboAlarmCondition4")->currentText(), "  =");
  EXPECT_EQ(EditText("EditAlarmTarget4"), "50.25");
  EXPECT_EQ(EditText("EditAlarmDelay4"), "500");
  EXPECT_EQ(Combo("ComboAlarmOutputRO_4")->currentText(), "312");
  if (!Serial()) {
    ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vq-alarm-settings.png"));
  }
}

TEST_P(KelvroVQSettingsPagesE2E, TheNetModulePageShowsTheMacOverTcpAndWritesAFixedAddress) {
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "2.01"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQNetModuleNode, "01,03,01,02,00,0D", TKelvroVQBlock::NetModule));
  if (Serial()) {
    QTest::qWait(300);
    EXPECT_EQ(Received().filter("FE,").size(), 0) << "a serial line reads no MAC address";
    EXPECT_TRUE(Find(w, "LabelMACAddrCaption")->isHidden());
    EXPECT_TRUE(Find(w, "LabelMACAddr")->isHidden());
  } else {
    ASSERT_TRUE(WaitFor([&] { return !Find<QLabel>(w, "LabelMACAddrCaption")->text().isEmpty(); }));
    EXPECT_FALSE(Find(w, "LabelMACAddrCaption")->isHidden());
    EXPECT_FALSE(Find(w, "LabelMACAddr")->isHidden());
    EXPECT_EQ(Find<QLabel>(w, "LabelMACAddrCaption")->text(), w->MacAddressText);
  }
  EXPECT_TRUE(Find<QRadioButton>(w, "RadioManualIP")->isChecked());
  EXPECT_EQ(EditText("MaskEditIP"), "192.168.1.100");
  EXPECT_EQ(EditText("MaskEditSubnet"), "255.255.255.0");
  // Shown as the user writes an address, without placeholders.
  for (const auto &[name, shown] : {std::pair{"MaskEditIP", "192.168.1.100"}, std::pair{"MaskEditGateway", "192.168.1.1"},
                                    std::pair{"MaskEditDNS2", "8.8.4.4"}})
    EXPECT_EQ(Find<QLineEdit>(w, name)->displayText().toStdString(), shown) << name;
  EXPECT_EQ(EditText("EditModbusPort"), "502");
  EXPECT_TRUE(Find(w, "MaskEditGateway")->isEnabled());
  Find<QRadioButton>(w, "RadioAutoIP")->setChecked(true);
  EXPECT_FALSE(Find(w, "MaskEditGateway")->isEnabled()) << "automatic: the addresses grey";
  Find<QRadioButton>(w, "RadioManualIP")->setChecked(true);
  EXPECT_TRUE(Find(w, "MaskEditGateway")->isEnabled());

  SetEdit("MaskEditIP", "10.0.20.7");
  SetEdit("EditWebPort", "8080");
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  dialogs.Answer(TMsgResult::No); // no restart
  Click("ButtonSetNetModuleSettings");
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x010E) == 8080; })) << Received().join(' ').toStdString();
  EXPECT_EQ(w->NetModule.MNet_IPAddr, " 10.  0. 20.  7") << "the fixed columns the writer reads";
  EXPECT_EQ(Register(kVQSettingsAddress, 0x0103), 0x0A00);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x0104), 0x1407);
  EXPECT_EQ(Register(kVQSettingsAddress, 0x0105), 0xFFFF);
  EXPECT_TRUE(dialogs.Messages().contains(kVQNetModuleRestart));
  // The read-back refills the page.
  ASSERT_TRUE(WaitFor([&] { return Received().count("01,03,01,02,00,0D") >= 2; }));
  ASSERT_TRUE(WaitFor([&] { return EditText("MaskEditIP") == "10.0.20.7"; }));
  EXPECT_EQ(Find<QLineEdit>(w, "MaskEditIP")->displayText(), "10.0.20.7");
  EXPECT_EQ(Received().filter("01,10,10,1A").size(), 0) << "No restarts nothing";
  if (!Serial()) {
    ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vq-net-module-settings.png"));
  }
}

TEST_P(KelvroVQSettingsPagesE2E, NetModule2WritesFollowTheFirmwareAndConnection) {
  // Over TCP "2.09" may not write; on a serial line it writes with B0.
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "2.09"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQNetModule2Node, "01,03,02,61,00,3F", TKelvroVQBlock::NetModule2Server));
  EXPECT_EQ(EditText("EditMailFrom"), "meter@plant.example");
  EXPECT_EQ(Find<QLineEdit>(w, "EditDeviceDescription")->maxLength(), 30);
  EXPECT_EQ(Find<QLineEdit>(w, "EditWebPassword")->maxLength(), 12);
  EXPECT_FALSE(Find(w, "EditWebPassword")->isHidden()) << "the module's password shows on either line";
  EXPECT_EQ(Find<QLineEdit>(w, "EditWebPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Find<QLineEdit>(w, "EditMailTo1")->maxLength(), 40);
  EXPECT_EQ(Find<QLineEdit>(w, "EditSMTPUserPassword")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Find(w, "CheckTOUBillEvent")->isHidden());
  EXPECT_TRUE(Find(w, "CheckTOUCurrMonth")->isHidden());
  EXPECT_TRUE(Box("CheckRealTimeMetering")->isChecked());
  ASSERT_TRUE(w->NetModule2.MNet2_Mail_TOUBillEvent);
  if (!Serial()) {
    EXPECT_FALSE(Find(w, "ButtonSetNetModuleSettings")->isEnabled()) << "2.09 over TCP";
    ASSERT_NO_FATAL_FAILURE(Shoot("kelvro-vq-net-module-2-settings.png"));
    return;
  }
  EXPECT_TRUE(Find(w, "ButtonSetNetModuleSettings")->isEnabled());
  SetEdit("EditMailSubject", "Line 4");
  Box("CheckEnergy")->setChecked(false);
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  dialogs.Answer(TMsgResult::No);
  Click("ButtonSetNetModuleSettings");
  ASSERT_TRUE(WaitFor([&] { return Register(kVQSettingsAddress, 0x0261) == (quint16('L') << 8 | 'i'); }))
      << Received().join(' ').toStdString();
  EXPECT_EQ(Received().filter(QRegularExpression("^01,B0,02,")).size(), 4) << "old firmware writes with B0";
  EXPECT_EQ(Register(kVQSettingsAddress, 0x0261 + 62) & 0x4000, 0) << "energy off";
  EXPECT_EQ(Register(kVQSettingsAddress, 0x0261 + 62) & 0x0001, 1) << "the hidden billing flag kept";
  // The read-back refills the page.
  w->NetModule2.MNet2_MailSubject.clear();
  ASSERT_TRUE(WaitFor([&] { return w->NetModule2.MNet2_MailSubject == "Line 4" && EditText("EditMailSubject") == "Line 4"; }));
}

TEST_P(KelvroVQSettingsPagesE2E, NetModule2MayWriteFrom210OverTcp) {
  if (Serial()) GTEST_SKIP() << "a serial line writes on every firmware";
  ASSERT_NO_FATAL_FAILURE(StartMeter(vqVQ, "2.10"));
  ASSERT_NO_FATAL_FAILURE(OpenWithReads(kVQNetModule2Node, "01,03,02,61,00,3F", TKelvroVQBlock::NetModule2Server));
  EXPECT_TRUE(Find(w, "ButtonSetNetModuleSettings")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQSettingsPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
