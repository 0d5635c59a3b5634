// The Quvex family's device windows in the running main window against
// pelora-sim's quvex-220 and quvex-240, over Modbus TCP and over a serial
// pty: both windows come back from "Pelora.ini" with their trees, each page
// shows its meter's values and hides what the model does not have, the
// relays and inputs take their states, Device Information names the meter,
// the General page loads the settings and shows the password controls of
// its connection, the energy preset proposes the number shown, the write
// controls follow the polling state, a write the meter refuses as over its
// limits is reported once, naming its section, and ends its section or
// Import and Update there, a run-time reset the meter refuses is reported
// as that reset, a number longer than its box shows from its first
// character, the General pages' groups line up in their columns, and the
// pages are grabbed to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/small/quvex/frmQX2_ChangePassword.h"
#include "families/small/quvex/frmQX2_DeviceInfo.h"
#include "families/small/quvex/frmQX2_GeneralSettings.h"
#include "families/small/quvex/frmQX2_RTMetering.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "platform/SerialPortMap.h"
#include "platform/ShowModal.h"
#include "support/FamilyWindowFixture.h"
#include "support/PageLayoutChecks.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedForms.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <iostream>
#include <memory>

namespace {

constexpr uint8_t k220Address = 1;
constexpr uint8_t k240Address = 2;
const QString kQuvex200WindowConnection = QStringLiteral("Line");

using TLine = TSimLine;

class Quvex200WindowE2E : public TFamilyWindowFixture<TFormQuvex200Form, TFormQuvex200>,
                          public testing::WithParamInterface<TLine> {
protected:
  bool Serial() const { return GetParam() == TLine::Serial; }

  // A Quvex 240 at address 2 ([Meter_0], on top) and a Quvex 220 at address
  // 1 on one connection: Modbus TCP, or a serial line on a pty.
  void StartWithBothMeters() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{k240Address, "quvex-240", 15, "Quvex 240", "Feeder 240"},
                                            {k220Address, "quvex-220", 14, "Quvex 220", "Feeder 220"}},
                                           GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kQuvex200WindowConnection, {"Baudrate=19200"}));
    q240 = Window(kmQuvex240);
    q220 = Window(kmQuvex220);
    ASSERT_NE(q240, nullptr);
    ASSERT_NE(q220, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(q240)->CurrentPage && Ui(q220)->CurrentPage; })) << "the first pages open";
  }

  // Whether a field's control and caption are both hidden.
  static bool Hidden(const TFormQuvex200Form *window, const QString &name) {
    const QWidget *control = Find(window, name);
    const QWidget *caption = Find(window, name + "Caption");
    return control && control->isHidden() && (!caption || caption->isHidden());
  }

  static void OpenGeneral(TFormQuvex200Form *window) { OpenSettings(window, "General"); }

  TFormQuvex200Form *q240 = nullptr;
  TFormQuvex200Form *q220 = nullptr;
};

TEST_P(Quvex200WindowE2E, RealTimeMeteringShowsEachModelsValuesAndHidesWhatItDoesNotHave) {
  StartWithBothMeters();
  for (TFormQuvex200Form *window : {q240, q220}) {
    EXPECT_EQ(NodeTexts(Ui(window)->TreeViewData), (QStringList{"Real-Time Metering", "Device Information"}));
    EXPECT_EQ(NodeTexts(Ui(window)->TreeViewSettings), QStringList{"General"});
    EXPECT_EQ(Ui(window)->LabelSheetPath->text(), "Readings > Real-Time Metering");
    ASSERT_NE(Page<TFrameQX2_RTMetering>(window), nullptr);
  }
  // The 240 has four counters, two inputs and two analog outputs; the 220
  // one counter, four inputs and one analog output.
  const QStringList only220{"LabelEp_total", "LabelDI3", "LabelDI4", "LabelAO"};
  const QStringList only240{"LabelE_imp", "LabelE_total", "LabelE_exp", "LabelE_net", "LabelAO1", "LabelAO2"};
  for (const QString &name : only220) {
    EXPECT_TRUE(Hidden(q240, name)) << name.toStdString();
    EXPECT_FALSE(Find(q220, name)->isHidden()) << name.toStdString();
  }
  for (const QString &name : only240) {
    EXPECT_TRUE(Hidden(q220, name)) << name.toStdString();
    EXPECT_FALSE(Find(q240, name)->isHidden()) << name.toStdString();
  }

  StartPolling();
  Activate(q240);
  ASSERT_TRUE(WaitFor([&] { return Text(q240, "LabelE_net") == "12322.22 kWh" && Text(q240, "LabelDI2") == "ON"; }));
  const std::vector<std::pair<const char *, const char *>> values240{
      {"LabelVa", "220.5 V"},          {"LabelIa", "45.25 A"},        {"LabelPsum", "9.97762 kW"},
      {"LabelAO1", "14.000 mA"},       {"LabelAO2", "12.500 mA"},     {"LabelE_imp", "12345.67 kWh"},
      {"LabelE_exp", "23.45 kWh"},     {"LabelE_total", "12369.12 kWh"}, {"LabelRO1", "OFF"},
      {"LabelRO2", "ON"},              {"LabelDI1", "OFF"},           {"LabelDI3", ""},
      {"LabelDI4", ""},
  };
  for (const auto &[name, text] : values240) EXPECT_EQ(Text(q240, name), text) << name;
  EXPECT_EQ(Find<QLabel>(q240, "LabelRO2")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(Find<QLabel>(q240, "LabelDI1")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  EXPECT_EQ(Find(q240, "LabelE_imp")->toolTip(), "Click and modify it!");
  EXPECT_EQ(Find(q240, "SpeedRO1")->toolTip(), "Control Relay");

  Activate(q220);
  ASSERT_TRUE(WaitFor([&] { return Text(q220, "LabelEp_total") == "12345.67 kWh" && Text(q220, "LabelDI4") == "OFF"; }));
  const std::vector<std::pair<const char *, const char *>> values220{
      {"LabelVa", "220.5 V"},  {"LabelIa", "45.25 A"},  {"LabelPsum", "9.97762 kW"}, {"LabelAO", "14.000 mA"},
      {"LabelRO1", "OFF"},     {"LabelRO2", "ON"},      {"LabelDI1", "ON"},          {"LabelDI2", "OFF"},
      {"LabelDI3", "ON"},
  };
  for (const auto &[name, text] : values220) EXPECT_EQ(Text(q220, name), text) << name;

  // A reply of two input bits changes DI 1 and DI 2 only.
  StopPolling();
  Ui(q220)->ShowDiscreteInputs(0, {false, true});
  EXPECT_EQ(Text(q220, "LabelDI1"), "OFF");
  EXPECT_EQ(Text(q220, "LabelDI2"), "ON");
  EXPECT_EQ(Text(q220, "LabelDI3"), "ON");
  EXPECT_EQ(Text(q220, "LabelDI4"), "OFF");
  EXPECT_EQ(q220->ErrorCount, 0);
  EXPECT_EQ(q240->ErrorCount, 0);
}

TEST_P(Quvex200WindowE2E, DeviceInformationNamesTheMeterAndTheQuvex220NeverPollsRunTimes) {
  StartWithBothMeters();
  StartPolling();
  Activate(q240);
  OpenReadings(q240, "Device Information");
  ASSERT_NE(Page<TFrameQX2_DeviceInfo>(q240), nullptr);
  ASSERT_TRUE(WaitFor([&] {
    return !Text(q240, "LabelLoadRunTime").isEmpty() && !Text(q240, "labelSerial").isEmpty() &&
           !Text(q240, "LabelAOType").isEmpty();
  }));
  const std::vector<std::pair<const char *, const char *>> info240{
      {"LabelDevType", "HF01 (Quvex 241)"}, {"LabelSoftVersion", "V2.3"},        {"LabelHardVersion", "V1.0"},
      {"LabelAOType", "4 ~ 20mA"},          {"ModifyDate", "20231115"},          {"labelSerial", "QX240-2311-000123"},
      {"LabelDevRunTime", "12345.67 Hours"}, {"LabelLoadRunTime", "8765.43 Hours"},
  };
  for (const auto &[name, text] : info240) EXPECT_EQ(Text(q240, name), text) << name;
  EXPECT_FALSE(Find(q240, "PanelRunTime")->isHidden());

  // A readings block arriving now changes nothing on this page.
  const QString devType = Text(q240, "LabelDevType");
  Ui(q240)->ShowRegisters(0x0200, q240->Block(TQuvex200Block::Readings));
  EXPECT_EQ(Text(q240, "LabelDevType"), devType);

  Activate(q220);
  OpenReadings(q220, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return Text(q220, "LabelAOType") == "4 ~ 20mA" && !Text(q220, "LabelDevType").isEmpty(); }));
  EXPECT_EQ(Text(q220, "LabelDevType"), "GA01 (Quvex 221)");
  EXPECT_EQ(Text(q220, "LabelSoftVersion"), "V1.5");
  EXPECT_TRUE(Hidden(q220, "ModifyDate"));
  EXPECT_TRUE(Hidden(q220, "labelSerial"));
  EXPECT_TRUE(Find(q220, "PanelRunTime")->isHidden());
  // The page polls for a while: the 220 is never asked for run times.
  const QString identityRead = QStringLiteral("01,03,F0,00,00,09");
  const qsizetype before = Received().count(identityRead);
  QueueRequests(*q220, QStringList() << identityRead << identityRead);
  ASSERT_TRUE(WaitFor([&] { return Received().count(identityRead) >= before + 2; }));
  for (const QString &request : Received())
    EXPECT_FALSE(request.startsWith("01,03,02,80")) << request.toStdString();

  // A 240's identity in the 220 window: named as it is, the caption marked, one message.
  ScriptedDialogs dialogs;
  sim->bank().write(k220Address, Table::HoldingRegisters, 0xF000, {0x4846, 0x3031, 0x5631, 0x2E30});
  QueueRequests(*q220, QStringList() << identityRead);
  ASSERT_TRUE(WaitFor([&] { return Text(q220, "LabelDevType") == "HF01 (Quvex 241)"; }));
  QueueRequests(*q220, QStringList() << identityRead);
  ASSERT_TRUE(Answered(identityRead, before + 3));
  EXPECT_TRUE(q220->Caption().endsWith("?")) << q220->Caption().toStdString();
  EXPECT_EQ(dialogs.Messages().size(), 1) << dialogs.Messages().join('|').toStdString();
  EXPECT_TRUE(dialogs.Messages().value(0).startsWith("Error: Unknown device type 'HF01'"));
}

TEST_P(Quvex200WindowE2E, GeneralPagesLoadTheSettingsAndShowThePasswordControlsOfTheConnection) {
  StartWithBothMeters();
  // Relay 1 of the 220 in a mode past the last button: the last is checked.
  sim->bank().write(k220Address, Table::HoldingRegisters, 0x0105, {5});
  StartPolling();
  Activate(q220);
  OpenGeneral(q220);
  ASSERT_NE(Page<TFrameQX22_GeneralSettings>(q220), nullptr);
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(q220, "EditVSensorInput")->text() == "500"; }));
  EXPECT_EQ(Ui(q220)->LabelSheetPath->text(), "Settings > General");
  EXPECT_EQ(Find<QSpinBox>(q220, "EditDevAddr")->value(), 1);
  EXPECT_EQ(Find<QComboBox>(q220, "ComboDevBaud")->currentText(), "9600");
  EXPECT_EQ(Find<QLineEdit>(q220, "EditUmax")->text(), "75 mV");
  EXPECT_EQ(Find<QLineEdit>(q220, "EditHighLimit")->text(), "300.0");
  EXPECT_EQ(Find<QLineEdit>(q220, "EditAlarmSetpoint")->text(), "260.0");
  EXPECT_EQ(Find<QComboBox>(q220, "ComboAlarmVar")->currentText(), "Voltage (V)");
  EXPECT_EQ(Find<QComboBox>(q220, "ComboAlarmVar")->itemText(3), "Watt    (W)");
  EXPECT_EQ(Find<QComboBox>(q220, "ComboAlarmOutput")->itemText(2), "RO1 & RO2");
  EXPECT_EQ(Find<QSpinBox>(q220, "EditLightTime")->value(), 30);
  EXPECT_TRUE(Find<QRadioButton>(q220, "RadioGroupRO1Output2")->isChecked()) << "5 checks Alarm";
  EXPECT_TRUE(Find<QRadioButton>(q220, "RadioGroupRO2Output1")->isChecked());
  EXPECT_EQ(Find(q220, "EditHighLimit")->toolTip(), "Range: The same as reading data");
  EXPECT_EQ(Find(q220, "EditRO1PulseWidth")->toolTip(), "Range: 30~5000");
  EXPECT_EQ(Find(q220, "EditUmax")->toolTip(), "Range: 1~100, 0:None");
  EXPECT_EQ(Find<QLabel>(q220, "EditHighLimitCaption")->text(), "Hight Limit");

  // A serial connection shows the meter's password; a network connection asks for it.
  EXPECT_EQ(Find(q220, "EditPassword")->isHidden(), !Serial());
  EXPECT_EQ(Find(q220, "EditPasswordCaption")->isHidden(), !Serial());
  EXPECT_EQ(Find(q220, "ButtonChangePassword")->isHidden(), Serial());
  if (Serial()) {
    EXPECT_EQ(Find<QLineEdit>(q220, "EditPassword")->text(), "0000");
  }

  Activate(q240);
  OpenGeneral(q240);
  ASSERT_NE(Page<TFrameQX24_GeneralSettings>(q240), nullptr);
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(q240, "EditRO2AlarmSetpoint")->text() == "180.0"; }));
  EXPECT_EQ(Find<QSpinBox>(q240, "EditDevAddr")->value(), 2);
  EXPECT_EQ(Find<QComboBox>(q240, "ComboDevBaud")->count(), 6);
  EXPECT_TRUE(Find<QRadioButton>(q240, "RadioGroupParity0")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(q240, "EditIMaxInput")->text(), "200");
  EXPECT_EQ(Find<QComboBox>(q240, "ComboAO2Channel")->currentText(), "Current");
  EXPECT_EQ(Find<QComboBox>(q240, "ComboAO2LLOpt")->currentText(), " -");
  EXPECT_EQ(Find<QLineEdit>(q240, "EditAO2LowLimit")->text(), "50");
  EXPECT_EQ(Find<QComboBox>(q240, "ComboRO1AlarmVar")->currentText(), "Voltage (V)");
  EXPECT_EQ(Find<QComboBox>(q240, "ComboRO2AlarmVar")->itemText(3), "Watt   (kW)");
  EXPECT_EQ(Find<QLineEdit>(q240, "EditRO1AlarmSetpoint")->text(), "550.0");
  EXPECT_EQ(Find<QLineEdit>(q240, "EditRO2AlarmDelay")->text(), "5");
  EXPECT_EQ(Find<QSpinBox>(q240, "EditLightTime")->value(), 3);
  EXPECT_EQ(Find(q240, "EditRO1PulseWidth")->toolTip(), "Range: 300~5000");
  EXPECT_EQ(Find(q240, "ButtonChangePassword")->isHidden(), Serial());

  // "Update Device": the gate (a password on a network connection), then "Confirm".
  Find<QLineEdit>(q240, "EditRO1AlarmDelay")->setText("9");
  Find<QComboBox>(q240, "ComboAO1HLOpt")->setCurrentIndex(2);
  ScriptedDialogs dialogs;
  if (!Serial()) dialogs.AnswerText("0000");
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(q240, "ButtonUpdate")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to send these parameters to the device?"});
  EXPECT_EQ(dialogs.Shown.size(), Serial() ? 1 : 2);
  EXPECT_TRUE(WaitFor([&] {
    return sim->bank().read(k240Address, Table::HoldingRegisters, 0x0117, 1) == QList<quint16>{9} &&
           sim->bank().read(k240Address, Table::HoldingRegisters, 0x010C, 1) == QList<quint16>{2};
  }));
  EXPECT_TRUE(WaitFor([&] { return q240->General.RO1AlarmDelay == "9" && q240->General.AO1HLOpt == 2; })) << "read back";
  EXPECT_EQ(q240->ErrorCount, 0);
}

TEST_P(Quvex200WindowE2E, ChangePasswordDialogWritesTheNewPasswordOnANetworkConnection) {
  if (Serial()) GTEST_SKIP() << "a serial connection edits the password on the page";
  StartWithBothMeters();
  StartPolling();
  Activate(q240);
  OpenGeneral(q240);
  ASSERT_TRUE(WaitFor([&] { return q240->DevicePassword == "0000"; }));
  ScriptedForms forms;
  forms.Then([](QDialog &form) {
    auto &dialog = dynamic_cast<TFormQX2_Changepassword &>(form);
    dialog.EditOldPassword->setText("0000");
    dialog.EditNewPassword->setText("4321");
    dialog.EditRepeatPassword->setText("4321");
    dialog.ButtonOK->click();
  });
  Find<QPushButton>(q240, "ButtonChangePassword")->click();
  EXPECT_EQ(forms.Shown, QStringList{"Change password"});
  ASSERT_TRUE(WaitFor([&] { return q240->DevicePassword == "4321"; })) << "written and read back";
  EXPECT_EQ(sim->bank().read(k240Address, Table::HoldingRegisters, 0x0100, 2), (QList<quint16>{4321, k240Address}));
  EXPECT_EQ(q240->DevAddr, k240Address);
  EXPECT_FALSE(q240->PasswordEntered) << "the next write asks for the new password";
}

TEST_P(Quvex200WindowE2E, AnEnergyClickProposesTheNumberShownAndTheRelayButtonsSwitchTheRelays) {
  StartWithBothMeters();
  sim->bank().write(k240Address, Table::HoldingRegisters, 0x0304, {0x0001, 0xE240}); // E_total 1234.56 kWh
  StartPolling();
  Activate(q240);
  ASSERT_TRUE(WaitFor([&] { return Text(q240, "LabelE_total") == "1234.56 kWh" && Text(q240, "LabelRO2") == "ON"; }));
  // A network connection asks for the password before every write.
  const auto passGate = [&](ScriptedDialogs &dialogs) {
    if (!Serial()) dialogs.AnswerText("0000");
  };
  {
    ScriptedDialogs dialogs;
    passGate(dialogs);
    dialogs.AnswerText("-2.5");
    QTest::mouseClick(Find(q240, "LabelE_total"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Shown.size(), Serial() ? 1 : 2);
    const ScriptedDialogs::ShownDialog &preset = dialogs.Shown.last();
    EXPECT_EQ(preset.Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(preset.Text, "Please input new value: (kWh)");
    EXPECT_EQ(preset.Offered, "1234.56");
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "its OK is the confirmation";
    EXPECT_TRUE(WaitFor([&] { return Text(q240, "LabelE_total") == "-2.50 kWh"; }));
    EXPECT_EQ(sim->bank().read(k240Address, Table::HoldingRegisters, 0x0304, 2), (QList<quint16>{0xFFFF, 0xFF06}));
  }
  {
    // Relay 2 reads "ON": the button offers to switch it off.
    ScriptedDialogs dialogs;
    passGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    passGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(q240, "SpeedRO2")->click();
    Find<QPushButton>(q240, "SpeedRO2")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: Are you sure you want to switch Relay 2 off?"));
    EXPECT_TRUE(WaitFor([&] { return Text(q240, "LabelRO2") == "OFF"; }));
    EXPECT_EQ(sim->bank().read(k240Address, Table::Coils, 1, 1), QList<quint16>{0});
  }
  ScriptedDialogs dialogs;
  passGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(q240, "SpeedRO1")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to switch Relay 1 on?"});
  EXPECT_TRUE(WaitFor([&] { return Text(q240, "LabelRO1") == "ON"; }));
}

TEST_P(Quvex200WindowE2E, WriteControlsAreDisabledWhileTheConnectionDoesNotPoll) {
  StartWithBothMeters();
  Activate(q240);
  struct PageControls {
    bool Settings;
    QString Node;
    QStringList Controls;
  };
  const std::vector<PageControls> pages{
      {false, "Real-Time Metering",
       {"LabelE_imp", "LabelE_exp", "LabelE_total", "LabelE_net", "LabelEp_total", "ButtonClearEnergy", "SpeedRO1",
        "SpeedRO2"}},
      {false, "Device Information", {"ButtonClearRunTime", "ButtonResetLoadTime"}},
      {true, "General", {"ButtonUpdate", "ButtonChangePassword"}},
  };
  const auto expectEnabled = [&](const PageControls &page, bool enabled) {
    for (const QString &name : page.Controls) {
      const QWidget *control = Find(q240, name);
      ASSERT_NE(control, nullptr) << name.toStdString();
      EXPECT_EQ(control->isEnabled(), enabled) << page.Node.toStdString() << " " << name.toStdString();
    }
  };
  const auto open = [&](const PageControls &page) { page.Settings ? OpenGeneral(q240) : OpenReadings(q240, page.Node); };
  for (const PageControls &page : pages) {
    open(page);
    expectEnabled(page, false);
  }
  {
    // A click on an energy value does nothing: no dialog is shown.
    ScriptedDialogs dialogs;
    OpenReadings(q240, "Real-Time Metering");
    QTest::mouseClick(Find(q240, "LabelE_imp"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.Shown.isEmpty());
  }
  StartPolling();
  ASSERT_TRUE(WaitFor([&] { return Find(q240, "SpeedRO1")->isEnabled(); })) << "the open page follows at once";
  for (const PageControls &page : pages) {
    open(page);
    expectEnabled(page, true);
  }
  StopPolling();
  expectEnabled(pages.back(), false);
}

// The General page's "Update Device", whose first write the meter refuses
// with exception 04 (the Quvex's answer to values beyond its limits): the
// message names the section, comes once, after the reply has been handled;
// the section's second write is not sent, and the General block read back
// shows what the meter kept.
TEST_P(Quvex200WindowE2E, ARefusedUpdateIsReportedOnceAndTheRestOfItsSectionIsNotSent) {
  StartWithBothMeters();
  StartPolling();
  Activate(q240);
  OpenGeneral(q240);
  ASSERT_TRUE(WaitFor([&] { return Find<QSpinBox>(q240, "EditDevAddr")->value() == 2; }));
  auto *edit = Find<QLineEdit>(q240, "EditIMaxInput");
  const QString kept = edit->text();
  sim->bank().addFault(Fault::exception(4).forSlave(k240Address).forFunction(0x10).forStart(0x0100));
  sim->bank().clearRequests();
  edit->setText("60000");
  ScriptedDialogs dialogs;
  if (!Serial()) dialogs.AnswerText("0000");
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(q240, "ButtonUpdate")->click();
  EXPECT_TRUE(dialogs.Messages().filter("refused").isEmpty()) << "nothing is shown inside the reply";
  const QString report = "Confirm: Parameters are over limit. Writing failed.\nThe device refused the settings of "
                         "General (exception 04: server device failure). The device kept its values.";
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(report); }));
  ASSERT_TRUE(WaitFor([&] { return edit->text() == kept; })) << "the page shows what the meter kept";
  const QString marker = QStringLiteral("02,03,F0,00,00,09");
  QueueRequests(*q240, QStringList() << marker);
  ASSERT_TRUE(WaitFor([&] { return Received().contains(marker); }));
  EXPECT_EQ(dialogs.Messages().count(report), 1);
  EXPECT_EQ(Received().filter(QRegularExpression("^02,10,")).size(), 1) << "only the refused write went out";
  EXPECT_EQ(sim->bank().read(k240Address, Table::HoldingRegisters, 0x0104, 1), QList<quint16>{200})
      << "the meter kept its setting";
}

// Import and Update of the window's own export, whose General write the
// meter refuses: the report says so, and nothing more is written.
TEST_P(Quvex200WindowE2E, ARefusedImportAndUpdateIsReportedAndWritesNothingMore) {
  StartWithBothMeters();
  StartPolling();
  Activate(q240);
  OpenGeneral(q240);
  ASSERT_TRUE(WaitFor([&] { return Find<QSpinBox>(q240, "EditDevAddr")->value() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return q240->DevicePassword == "0000"; }));
  const QString file = QDir(TestDir()).filePath("quvex240.pmt");
  q240->SaveParameterFile(file, true);
  sim->bank().addFault(Fault::exception(4).forSlave(k240Address).forFunction(0x10).forStart(0x0100));
  sim->bank().clearRequests();

  ScriptedDialogs reported;
  {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(file);
    dialogs.Answer(TMsgResult::Yes);
    if (!Serial()) dialogs.AnswerText("0000");
    main->UpdateActions();
    main->ToolsDeviceAllPara->trigger();
    EXPECT_TRUE(dialogs.Replies.isEmpty()) << "every answer was asked for";
  }
  ASSERT_TRUE(WaitFor([&] { return !reported.Shown.isEmpty(); }));
  const QString marker = QStringLiteral("02,03,F0,00,00,09");
  QueueRequests(*q240, QStringList() << marker);
  ASSERT_TRUE(WaitFor([&] { return Received().contains(marker); }));
  EXPECT_EQ(reported.Messages(),
            QStringList{"Confirm: Parameters are over limit. Writing failed.\nThe device refused the settings of "
                        "General (exception 04: server device failure). The device kept its values.\nSending the "
                        "settings of all pages stopped there."});
  EXPECT_EQ(Received().filter(QRegularExpression("^02,10,")).size(), 1) << "only the refused write went out";
}

// A run-time reset of the 240 clicked on Device Information, which the
// meter refuses with exception 04: the report names the reset (a command,
// not values beyond the meter's limits, nor an energy preset), says the
// meter did not carry it out, and the run times stay as they were.
TEST_P(Quvex200WindowE2E, ARefusedRunTimeResetIsReportedAsThatReset) {
  struct TReset {
    const char *Button;
    quint16 Register;
    QString Question;
    QString Reset;
  };
  const TReset resets[] = {
      {"ButtonClearRunTime", 0x0123, "Confirm: Are you sure you want to reset Device Run-Time?",
       "the reset of Device Run-Time"},
      {"ButtonResetLoadTime", 0x0124, "Confirm: Are you sure you want to reset Load Run-Time?",
       "the reset of Load Run-Time"},
  };
  StartWithBothMeters();
  StartPolling();
  Activate(q240);
  OpenReadings(q240, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return Text(q240, "LabelLoadRunTime") == "8765.43 Hours"; }));
  const QList<quint16> runTimes = sim->bank().read(k240Address, Table::HoldingRegisters, 0x0280, 4);
  for (const TReset &reset : resets) {
    SCOPED_TRACE(reset.Button);
    sim->bank().addFault(Fault::exception(4).forSlave(k240Address).forFunction(0x10).forStart(reset.Register));
    sim->bank().clearRequests();
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(q240, reset.Button)->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == 2; })) << dialogs.Messages().join('|').toStdString();
    EXPECT_EQ(dialogs.Messages(),
              (QStringList{reset.Question, "Error: The device refused " + reset.Reset +
                                               " (exception 04: server device failure). The device did not carry it "
                                               "out."}));
    const QStringList writes = Received().filter(QRegularExpression("^02,10,"));
    ASSERT_EQ(writes.size(), 1) << writes.join(' ').toStdString();
    EXPECT_TRUE(writes[0].startsWith(QStringLiteral("02,10,01,%1,00,01,").arg(reset.Register & 0xFF, 2, 16)))
        << writes[0].toStdString();
    EXPECT_EQ(sim->bank().read(k240Address, Table::HoldingRegisters, 0x0280, 4), runTimes);
  }
}

TEST_P(Quvex200WindowE2E, ThePagesAreGrabbedToPng) {
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  StartWithBothMeters();
  StartPolling();
  QStringList shots;
  const auto shoot = [&](TFormQuvex200Form *window, const QString &name) {
    Sub(window)->showMaximized();
    // The layouts settle on the texts that just arrived.
    QTest::qWait(100);
    // Both tabs of the explorer bar show whole, however the window was first sized.
    const QTabWidget *bar = window->UIFrame->PageControlIndex;
    EXPECT_GE(bar->width(), bar->tabBar()->sizeHint().width()) << name.toStdString();
    const QString path = ScreenshotPath(name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    shots << path;
  };
  Activate(q240);
  ASSERT_TRUE(WaitFor([&] { return Text(q240, "LabelE_net") == "12322.22 kWh" && Text(q240, "LabelDI2") == "ON"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(q240, "LabelRO2") == "ON" && !Text(q240, "LabelAO2").isEmpty(); }));
  shoot(q240, "quvex-240-real-time.png");

  OpenReadings(q240, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return !Text(q240, "LabelLoadRunTime").isEmpty() && !Text(q240, "labelSerial").isEmpty(); }));
  shoot(q240, "quvex-240-device-information.png");

  // The groups line up in their columns, the relays' side by side, RO1 left;
  // so too at a larger text size (the page is built anew).
  const std::vector<QStringList> columns240{
      {"Security", "Raw Channel of AO1", "RO1 Output Mode", "Current", "Other"},
      {"Communication", "Raw Channel of AO2", "RO2 Output Mode", "Voltage", "RO Alarm Limit"}};
  const auto expectRelaysSideBySide = [&](const QWidget *page) {
    const QGroupBox *ro1 = ShownGroup(page, "RO1 Output Mode");
    const QGroupBox *ro2 = ShownGroup(page, "RO2 Output Mode");
    ASSERT_TRUE(ro1 && ro2);
    EXPECT_EQ(ro1->mapTo(page, QPoint(0, 0)).y(), ro2->mapTo(page, QPoint(0, 0)).y());
  };
  OpenGeneral(q240);
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(q240, "EditRO2AlarmSetpoint")->text() == "180.0"; }));
  shoot(q240, "quvex-240-general.png");
  ExpectGroupColumns(Ui(q240)->CurrentPage, columns240);
  expectRelaysSideBySide(Ui(q240)->CurrentPage);
  main->SetTextLarge2->trigger();
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(q240, "EditRO2AlarmSetpoint")->text() == "180.0"; }));
  shoot(q240, "quvex-240-general-12pt.png");
  ExpectGroupColumns(Ui(q240)->CurrentPage, columns240);
  expectRelaysSideBySide(Ui(q240)->CurrentPage);
  main->SetTextNormal->trigger();

  Activate(q220);
  ASSERT_TRUE(WaitFor([&] { return Text(q220, "LabelEp_total") == "12345.67 kWh" && Text(q220, "LabelDI4") == "OFF"; }));
  ASSERT_TRUE(WaitFor([&] { return Text(q220, "LabelRO2") == "ON"; }));
  shoot(q220, "quvex-220-real-time.png");

  OpenGeneral(q220);
  ASSERT_TRUE(WaitFor([&] { return Find<QLineEdit>(q220, "EditVSensorInput")->text() == "500"; }));
  shoot(q220, "quvex-220-general.png");
  ExpectGroupColumns(Ui(q220)->CurrentPage,
                     {{"Security", "Raw Channel of AO", "RO1 Output Mode", "Current Divider", "Voltage Sensor"},
                      {"Communication", "Other", "RO2 Output Mode", "Alarm Limit"}});
  expectRelaysSideBySide(Ui(q220)->CurrentPage);

  for (const QString &path : shots) {
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.size(), QSize(1280, 860));
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
}

// A number longer than its box shows from its first character: the largest
// single as the 220's High Limit (word 19 of the General block), which the
// box once showed only the tail of.
TEST_P(Quvex200WindowE2E, ANumberLongerThanItsBoxShowsFromItsFirstCharacter) {
  if (Serial()) GTEST_SKIP() << "the page looks the same on either line";
  StartWithBothMeters();
  sim->bank().write(k220Address, Table::HoldingRegisters, 0x0113, {0x7F7F, 0xFFFF});
  StartPolling();
  Sub(q220)->showMaximized();
  Activate(q220);
  OpenGeneral(q220);
  auto *edit = Find<QLineEdit>(q220, "EditHighLimit");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitFor([&] { return edit->text().startsWith("340282346638528859811704183484516925440"); }))
      << edit->text().toStdString();
  // The layouts settle on the texts that just arrived.
  QTest::qWait(100);
  EXPECT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width()) << "longer than its box";
  EXPECT_EQ(edit->cursorPosition(), 0) << "the box shows the text from its first character";
  const QString path = ScreenshotPath(QStringLiteral("quvex-220-general-largest-high-limit.png"));
  ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
  std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Lines, Quvex200WindowE2E, testing::Values(TLine::Tcp, TLine::Serial),
                         [](const auto &info) { return info.param == TLine::Serial ? "Serial" : "Tcp"; });

} // namespace
