// The classic family's settings pages in the running main window against
// pelora-sim's Kelvro+ (address 1) and Kelvro (address 2), over Modbus TCP
// and over a serial line on a pty pair: the General page loads the meter's
// settings, a change is confirmed, written and read back; a baud rate the
// list lacks goes back as the meter held it; the Alarm page's nine rules round-trip; the
// password dialog compares the old password with the meter's four digits,
// needs the new one for a second change, refuses before the password is
// read and refuses a password the register cannot hold; the write buttons
// follow the polling state; a Kelvro writes its General block whatever its
// hidden demand window holds; a text that is no number is refused by name
// before the password; the pages' groups line up in their columns and the
// pages are grabbed to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvro/frmYB_AlarmSettings.h"
#include "families/small/kelvro/frmYB_BaseSettings.h"
#include "families/small/kelvro/frmYB_ChangePassword.h"
#include "framework/PasswordGate.h"
#include "platform/ShowModal.h"
#include "support/FamilyWindowFixture.h"
#include "support/PageLayoutChecks.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedForms.h"
#include "support/SimulatorFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr uint8_t kPlusAddress = 1;
constexpr uint8_t kKelvroAddress = 2;
const QString kKelvroSettingsPagesConnection = QStringLiteral("Line");
const QString kConfirmSend = QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");
using KelvroSettingsPagesH = Table;

class KelvroSettingsPagesE2E : public TFamilyWindowFixture<TFormKelvroForm, TFormKelvro>,
                               public testing::WithParamInterface<TSimLine> {
protected:
  bool Network() const { return GetParam() == TSimLine::Tcp; }

  // The main window from "Pelora.ini": both meters on one connection, the
  // Kelvro+ in front; Prepare may change the meters' registers before
  // anything reads them.
  void StartWithBothMeters(const std::function<void(MeterBank &)> &Prepare = {}) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kKelvroAddress, "kelvro", 12, "Kelvro", "Feeder K"},
                                            {kPlusAddress, "kelvro-plus", 13, "Kelvro+", "Feeder Plus"}},
                                           GetParam(), Prepare));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kKelvroSettingsPagesConnection, {"Baudrate=9600"}));
    plus = Window(kmKelvroPlus);
    kelvro = Window(kmKelvro);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(kelvro, nullptr);
    // The frames have opened their first pages.
    for (TFormKelvroForm *window : {plus, kelvro})
      ASSERT_TRUE(WaitFor([&] { return Ui(window) && !Ui(window)->TimerOnShow->isActive(); }));
  }

  static QString EditText(const TFormKelvroForm *window, const QString &name) {
    const auto *edit = Find<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
  }
  static QString ComboText(const TFormKelvroForm *window, const QString &name) {
    const auto *combo = Find<QComboBox>(window, name);
    return combo ? combo->currentText() : QString();
  }

  // Opens a settings page as the user does: its tab, then its node.
  static void OpenSettings(TFormKelvroForm *window, const QString &text) {
    TFormKelvro *ui = Ui(window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
    QTreeWidgetItem *node = Node(ui->TreeViewSettings, text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    // Selected anew, so the page is rebuilt and its reads queued again.
    ui->TreeViewSettings->setCurrentItem(nullptr);
    ui->TreeViewSettings->setCurrentItem(node);
  }

  // The General page of the Kelvro+ shows both blocks it reads when it opens.
  static bool WaitForGeneral(TFormKelvroForm *window) {
    return WaitFor([&] {
      const auto *demand = Find<QSpinBox>(window, "EditDemandTime");
      return EditText(window, "EditPT1") == "400" && demand && demand->value() == 15;
    });
  }

  QList<quint16> Registers(uint8_t address, quint16 start, int count) const {
    return sim->bank().read(address, KelvroSettingsPagesH::HoldingRegisters, start, count);
  }
  // The requests the simulator received with function code 16.
  int WritesReceived() const {
    int writes = 0;
    for (const LoggedRequest &r : sim->bank().requests()) {
      const QByteArray pdu = Network() ? r.frame.mid(6) : r.frame;
      if (pdu.size() > 1 && uint8_t(pdu[1]) == 0x10) ++writes;
    }
    return writes;
  }
  static int WritesQueued(const TFormKelvroForm *window) {
    const QStringList queued = QueuedRequests(*window);
    return int(std::count_if(queued.cbegin(), queued.cend(),
                             [](const QString &request) { return request.mid(3, 2) == "10"; }));
  }

  // The Change Password dialog's step: its three edits, then "OK".
  static ScriptedForms::Step FillPasswordDialog(const QString &oldPassword, const QString &newPassword,
                                                const QString &repeat) {
    return [=](QDialog &form) {
      auto &dialog = dynamic_cast<TFormYBChangePassword &>(form);
      dialog.EditOldPassword->setText(oldPassword);
      dialog.EditNewPassword->setText(newPassword);
      dialog.EditRepeatPassword->setText(repeat);
      dialog.ButtonOK->click();
    };
  }

  // "Update Device" answered Yes; on a network connection the gate asks the
  // meter's password first (before every write, the program's default).
  void ClickUpdate(TFormKelvroForm *window, const QString &button, ScriptedDialogs &dialogs,
                   const QString &password = QStringLiteral("0000")) {
    if (Network()) dialogs.AnswerText(password);
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(window, button)->click();
  }

  TFormKelvroForm *plus = nullptr;
  TFormKelvroForm *kelvro = nullptr;
};

// The profile's General block through the page: PT 400/400 V, CT 100 A,
// DO1 pulses Ep_imp, DO2 Eq_imp, 100 ms pulses of 10, RO1 momentary 500 ms,
// RO2 latched 1000 ms, backlight 5 min, demand window 15 min.
TEST_P(KelvroSettingsPagesE2E, TheGeneralPageLoadsAChangeIsConfirmedWrittenAndReadBack) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  ASSERT_NE(Page<TFrameYB_BaseSettings>(plus), nullptr);
  ASSERT_TRUE(WaitForGeneral(plus));
  EXPECT_EQ(Ui(plus)->LabelSheetPath->text(), "Settings > General");
  const std::vector<std::pair<const char *, const char *>> edits{
      {"EditPT2", "400"},           {"EditCT1", "100"},        {"EditDOPulseWidth", "100"},
      {"EditDOPulseConst", "10"},   {"EditRO1PulseWidth", "500"}, {"EditRO2PulseWidth", "1000"}};
  for (const auto &[name, text] : edits) EXPECT_EQ(EditText(plus, name), text) << name;
  const std::vector<std::pair<const char *, const char *>> combos{
      {"ComboDevBaud", "9600"}, {"ComboVWire", "3LN"},    {"ComboIWire", "3CT"},
      {"ComboDO1Output", "Ep_imp"}, {"ComboDO2Output", "Eq_imp"}};
  for (const auto &[name, text] : combos) EXPECT_EQ(ComboText(plus, name), text) << name;
  EXPECT_EQ(Find<QSpinBox>(plus, "EditDevAddr")->value(), kPlusAddress);
  EXPECT_EQ(Find<QSpinBox>(plus, "EditLightTime")->value(), 5);
  EXPECT_EQ(Find<QSpinBox>(plus, "EditDemandTime")->value(), 15);
  EXPECT_TRUE(Find<QRadioButton>(plus, "RadioGroupDOWorkings0")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(plus, "RadioButtonRO1Output1")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(plus, "RadioButtonRO2Output0")->isChecked());
  EXPECT_EQ(Find<QRadioButton>(plus, "RadioButtonRO1Output0")->text(), "Latch");
  EXPECT_EQ(Find<QRadioButton>(plus, "RadioButtonRO1Output1")->text(), "Momentary");
  EXPECT_FALSE(Find(plus, "GroupBoxDemand")->isHidden());
  // The password is edited on a serial line; a network connection asks for it.
  EXPECT_EQ(Find(plus, "EditPassword")->isHidden(), Network());
  EXPECT_EQ(Find(plus, "ButtonChangePassword")->isHidden(), !Network());
  if (!Network()) {
    EXPECT_EQ(EditText(plus, "EditPassword"), "0000");
  }
  const std::vector<std::pair<const char *, const char *>> hints{
      {"EditPassword", "Range: 0~9999"},     {"EditDevAddr", "Range: 1~247"},
      {"EditPT1", "Range: 100~500000"},      {"EditPT2", "Range: 100~400"},
      {"EditCT1", "Range: 5~10000"},         {"EditDOPulseWidth", "Range: 20~1000"},
      {"EditDOPulseConst", "Range: 1~6000"}, {"EditRO1PulseWidth", "Range: 50~3000"},
      {"EditRO2PulseWidth", "Range: 50~3000"}, {"EditLightTime", "Range: 0~120"},
      {"EditDemandTime", "Range: 1~30"}};
  for (const auto &[name, hint] : hints) EXPECT_EQ(Find(plus, name)->toolTip(), hint) << name;

  Find<QLineEdit>(plus, "EditCT1")->setText("200");
  Find<QComboBox>(plus, "ComboIWire")->setCurrentIndex(2);
  Find<QLineEdit>(plus, "EditDOPulseWidth")->setText("1000");
  Find<QRadioButton>(plus, "RadioButtonRO2Output1")->setChecked(true);
  Find<QLineEdit>(plus, "EditRO2PulseWidth")->setText("800");
  Find<QSpinBox>(plus, "EditDemandTime")->setValue(20);
  auto *update = Find<QPushButton>(plus, "ButtonSetBaseSettings");
  ASSERT_TRUE(update->isEnabled());
  {
    // "No" sends nothing and leaves the mirror alone.
    ScriptedDialogs dialogs;
    if (Network()) dialogs.AnswerText("0000");
    dialogs.Answer(TMsgResult::No);
    update->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
    EXPECT_EQ(plus->General.CT1, "100");
    EXPECT_EQ(WritesQueued(plus), 0);
  }
  ScriptedDialogs dialogs;
  ClickUpdate(plus, "ButtonSetBaseSettings", dialogs);
  EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
  // Password, address, baud rate, wiring, PT1 (two words), PT2, CT1, DO type,
  // DO outputs, pulse width / 20, pulse constant, RO1, RO2, backlight.
  const QList<quint16> general{0, 1, 9600, 0, 2, 0, 400, 400, 200, 0, 1, 3, 50, 10, 1, 500, 1, 800, 5};
  EXPECT_TRUE(WaitFor([&] { return Registers(kPlusAddress, 0x0100, 19) == general; }));
  EXPECT_TRUE(WaitFor([&] { return Registers(kPlusAddress, 0x0113, 1) == QList<quint16>{20}; }));

  // Read back: the page shows what the meter now holds.
  sim->bank().write(kPlusAddress, KelvroSettingsPagesH::HoldingRegisters, 0x0112, {7}); // the backlight, set at the meter's keys
  QueueRequests(*plus, QStringList() << QStringLiteral("01,03,01,00,00,13"));
  ASSERT_TRUE(WaitFor([&] { return Find<QSpinBox>(plus, "EditLightTime")->value() == 7; }));
  EXPECT_EQ(EditText(plus, "EditCT1"), "200");
  EXPECT_EQ(ComboText(plus, "ComboIWire"), "2CT");
  EXPECT_EQ(EditText(plus, "EditDOPulseWidth"), "1000");
  EXPECT_TRUE(Find<QRadioButton>(plus, "RadioButtonRO2Output1")->isChecked());
  EXPECT_EQ(EditText(plus, "EditRO2PulseWidth"), "800");
  EXPECT_EQ(Find<QSpinBox>(plus, "EditDemandTime")->value(), 20);
  EXPECT_DOUBLE_EQ(plus->CtRatio, 40.0);
  EXPECT_EQ(plus->ErrorCount, 0);

  // A Kelvro keeps no demand window: no group for it, and only "General" to set.
  Activate(kelvro);
  EXPECT_EQ(NodeTexts(Ui(kelvro)->TreeViewSettings), QStringList{"General"});
  OpenSettings(kelvro, "General");
  ASSERT_TRUE(WaitFor([&] { return EditText(kelvro, "EditCT1") == "100"; }));
  EXPECT_TRUE(Find(kelvro, "GroupBoxDemand")->isHidden());
  EXPECT_EQ(Find<QSpinBox>(kelvro, "EditDevAddr")->value(), kKelvroAddress);
}

// A plain Kelvro keeps no demand window: its page hides the Demand group and
// its writer never sends it, so what register 0x0113 holds (0 here, outside
// the group's 1 to 30) is neither checked nor written, and the General
// block goes out.
TEST_P(KelvroSettingsPagesE2E, AKelvroWritesItsGeneralBlockWhateverItsHiddenDemandWindowHolds) {
  StartWithBothMeters([](MeterBank &bank) { bank.write(kKelvroAddress, KelvroSettingsPagesH::HoldingRegisters, 0x0113, {0}); });
  StartPolling();
  Activate(kelvro);
  OpenSettings(kelvro, "General");
  ASSERT_TRUE(WaitFor([&] { return EditText(kelvro, "EditCT1") == "100"; }));
  ASSERT_TRUE(Find(kelvro, "GroupBoxDemand")->isHidden());
  Find<QLineEdit>(kelvro, "EditCT1")->setText("200");
  ScriptedDialogs dialogs;
  ClickUpdate(kelvro, "ButtonSetBaseSettings", dialogs);
  EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
  // Word 8 of the General block is CT1.
  EXPECT_TRUE(WaitFor([&] { return Registers(kKelvroAddress, 0x0108, 1) == QList<quint16>{200}; }));
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*kelvro).isEmpty(); }));
  EXPECT_EQ(WritesReceived(), 1) << "the General block alone";
  EXPECT_EQ(Registers(kKelvroAddress, 0x0113, 1), QList<quint16>{0});
  EXPECT_EQ(kelvro->ErrorCount, 0);
}

// A text that is no number is refused by its setting's name before the
// password or the question is asked; nothing is queued and the window keeps
// its settings.
TEST_P(KelvroSettingsPagesE2E, AValueThatIsNoNumberIsRefusedByNameBeforeThePassword) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  ASSERT_TRUE(WaitForGeneral(plus));
  const struct {
    const char *Edit;
    const char *Text;
    const char *Message;
  } cases[] = {
      {"EditCT1", "abc", "Error: CT1 (A): 'abc' is not a valid integer value"},
      {"EditPT1", "4O0", "Error: PT1 (V): '4O0' is not a valid floating point value"},
      {"EditDOPulseConst", "", "Error: 1 Pulse = (x 0.1kWh/kvarh): '' is not a valid integer value"},
      {"EditRO2PulseWidth", "1e3", "Error: RO2 On Time (ms): '1e3' is not a valid integer value"},
  };
  for (const auto &c : cases) {
    auto *edit = Find<QLineEdit>(plus, c.Edit);
    const QString shown = edit->text();
    edit->setText(c.Text);
    ScriptedDialogs dialogs;
    Find<QPushButton>(plus, "ButtonSetBaseSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{c.Message}) << c.Edit;
    EXPECT_EQ(WritesQueued(plus), 0) << c.Edit;
    edit->setText(shown);
  }
  EXPECT_EQ(plus->General.CT1, "100");
  EXPECT_EQ(plus->General.PT1, "400");
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*plus).isEmpty(); }));
  EXPECT_EQ(WritesReceived(), 0);
}

// The meter reports 14400 bd, which the list lacks: nothing is selected,
// and the page sends the meter's own rate back with the rest of the block.
TEST_P(KelvroSettingsPagesE2E, ABaudRateNotInTheListGoesBackAsItWas) {
  StartWithBothMeters([](MeterBank &bank) { bank.write(kPlusAddress, KelvroSettingsPagesH::HoldingRegisters, 0x0102, {14400}); });
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  ASSERT_TRUE(WaitForGeneral(plus));
  EXPECT_EQ(plus->General.Baudrate, "14400");
  EXPECT_EQ(Find<QComboBox>(plus, "ComboDevBaud")->currentIndex(), -1);
  const QList<quint16> before = Registers(kPlusAddress, 0x0100, 19);
  ScriptedDialogs dialogs;
  ClickUpdate(plus, "ButtonSetBaseSettings", dialogs);
  EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});
  EXPECT_EQ(plus->General.Baudrate, "14400") << "the meter's rate stays in the mirror";
  ASSERT_TRUE(WaitFor([&] { return WritesReceived() > 0 && QueuedRequests(*plus).isEmpty(); }));
  EXPECT_EQ(Registers(kPlusAddress, 0x0100, 19), before);
}

// Nine rules of every quantity class: written in two requests, read back
// and shown as the meter keeps them.
TEST_P(KelvroSettingsPagesE2E, TheAlarmPagesNineRowsRoundTrip) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "Alarm");
  ASSERT_NE(Page<TFrameYB_AlarmSettings>(plus), nullptr);
  // The profile: rule 1 Volts AN > 253.0 V to DO1, rule 2 Watt Total > 70 kW
  // to DO2, rule 3 frequency < 49.50 Hz; a delay of 10 x 300 ms.
  ASSERT_TRUE(WaitFor([&] { return EditText(plus, "EditAlarmTarget1") == "253.0"; }));
  EXPECT_TRUE(Find<QCheckBox>(plus, "CheckEnabledAlarmCh1")->isChecked());
  EXPECT_EQ(ComboText(plus, "ComboAlarmVar1"), "Volts AN (V)");
  EXPECT_EQ(ComboText(plus, "ComboAlarmCondition1"), "  >");
  EXPECT_TRUE(Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO1_1")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO2_1")->isChecked());
  EXPECT_EQ(ComboText(plus, "ComboAlarmVar2"), "Watt Total (kW)");
  EXPECT_EQ(EditText(plus, "EditAlarmTarget2"), "70.00");
  EXPECT_TRUE(Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO2_2")->isChecked());
  EXPECT_EQ(ComboText(plus, "ComboAlarmVar3"), "Frequency (Hz)");
  EXPECT_EQ(ComboText(plus, "ComboAlarmCondition3"), "  <");
  EXPECT_EQ(EditText(plus, "EditAlarmTarget3"), "49.50");
  EXPECT_FALSE(Find<QCheckBox>(plus, "CheckEnabledAlarmCh4")->isChecked());
  EXPECT_EQ(ComboText(plus, "ComboAlarmDelay"), "3000");

  struct Rule {
    bool enabled;
    int item;
    int condition;
    const char *setpoint; // typed, and shown again after the read-back
    bool do1, do2;
    quint16 raw; // the setpoint word by the item's class, PT 400/400, CT 100/5
  };
  const Rule rules[] = {
      {true, 1, 1, "230.5", false, false, 2305},              // Volts AN: v x 10
      {false, 9, 0, "80.00", false, true, 4000},              // I A: v / 20 x 1000
      {true, 17, 1, "-12.00", true, false, quint16(-600)},    // Watt Total: two's complement
      {false, 0, 0, "49.80", false, true, 4980},              // frequency: v x 100
      {true, 29, 1, "0.850", false, false, 850},              // PF Total: v x 1000
      {false, 30, 0, "5.0", true, true, 50},                  // Unbalance V: v x 10
      {true, 24, 1, "20.00", false, false, 1000},             // VA C: v / 20 x 1000
      {false, 33, 0, "-4.000", false, true, quint16(-200)},   // VAR Demand
      {true, 5, 1, "1000", true, false, 10000},               // Volts AB: no decimals from 1000
  };
  for (int r = 0; r < 9; ++r) {
    const QString n = QString::number(r + 1);
    const Rule &rule = rules[r];
    Find<QCheckBox>(plus, "CheckEnabledAlarmCh" + n)->setChecked(rule.enabled);
    Find<QComboBox>(plus, "ComboAlarmVar" + n)->setCurrentIndex(rule.item);
    Find<QComboBox>(plus, "ComboAlarmCondition" + n)->setCurrentIndex(rule.condition);
    Find<QLineEdit>(plus, "EditAlarmTarget" + n)->setText(rule.setpoint);
    Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO1_" + n)->setChecked(rule.do1);
    Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO2_" + n)->setChecked(rule.do2);
  }
  Find<QComboBox>(plus, "ComboAlarmDelay")->setCurrentIndex(255);
  ScriptedDialogs dialogs;
  ClickUpdate(plus, "ButtonSetAlarmSettings", dialogs);
  EXPECT_EQ(dialogs.Messages(), QStringList{kConfirmSend});

  // Enable bits of rules 1, 3, 5, 7, 9; the delay; DO1 bits of 3, 6, 9; DO2 of 2, 4, 6, 8.
  QList<quint16> expected{0x0155, 255, 0x0124, 0x00AA};
  for (const Rule &rule : rules) expected << quint16(rule.item) << quint16(rule.condition) << rule.raw;
  ASSERT_TRUE(WaitFor([&] { return Registers(kPlusAddress, 0x0330, 31) == expected; }))
      << "the meter holds the nine rules";

  // Opened anew, the page reads the block and shows every row as the meter keeps it.
  for (int r = 0; r < 9; ++r) Find<QLineEdit>(plus, "EditAlarmTarget" + QString::number(r + 1))->clear();
  OpenSettings(plus, "Alarm");
  ASSERT_TRUE(WaitFor([&] { return EditText(plus, "EditAlarmTarget9") == "1000"; }));
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(r + 1);
    const QString n = QString::number(r + 1);
    const Rule &rule = rules[r];
    EXPECT_EQ(Find<QCheckBox>(plus, "CheckEnabledAlarmCh" + n)->isChecked(), rule.enabled);
    EXPECT_EQ(Find<QComboBox>(plus, "ComboAlarmVar" + n)->currentIndex(), rule.item);
    EXPECT_EQ(Find<QComboBox>(plus, "ComboAlarmCondition" + n)->currentIndex(), rule.condition);
    EXPECT_EQ(EditText(plus, "EditAlarmTarget" + n), rule.setpoint);
    EXPECT_EQ(Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO1_" + n)->isChecked(), rule.do1);
    EXPECT_EQ(Find<QCheckBox>(plus, "CheckEnabledAlarmOutputDO2_" + n)->isChecked(), rule.do2);
  }
  EXPECT_EQ(ComboText(plus, "ComboAlarmDelay"), "76500");
  EXPECT_EQ(plus->ErrorCount, 0);
}

// A password the register cannot hold: "-999" fits the four-character
// edits but would go out as FC19. It is refused and nothing is queued, on
// the General page of a serial line as in the dialog of a network one.
TEST_P(KelvroSettingsPagesE2E, ANegativePasswordQueuesNothing) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  ASSERT_TRUE(WaitForGeneral(plus));
  ScriptedDialogs dialogs;
  if (Network()) {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("0000", "-999", "-999"));
    Find<QPushButton>(plus, "ButtonChangePassword")->click();
    EXPECT_EQ(forms.Shown, QStringList{"Change Password"});
    EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Password must be from 0 to 9999."});
  } else {
    Find<QLineEdit>(plus, "EditPassword")->setText("-999");
    // Refused before the send is asked for.
    Find<QPushButton>(plus, "ButtonSetBaseSettings")->click();
    // A password is digits alone; the four digits are the Change Password dialog's.
    EXPECT_EQ(dialogs.Messages(), (QStringList{"Error: Password: '-999' is not a valid integer value"}));
  }
  EXPECT_EQ(WritesQueued(plus), 0) << QueuedRequests(*plus).join(' ').toStdString();
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*plus).isEmpty(); }));
  EXPECT_EQ(WritesReceived(), 0);
  EXPECT_EQ(Registers(kPlusAddress, 0x0100, 1), QList<quint16>{0});
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroSettingsPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

// The password dialog is offered on network connections only.
class KelvroPasswordE2E : public KelvroSettingsPagesE2E {};

// The meter holds "0007": "7" is not its password. The change is written,
// read back, and a second change needs the new password as the old one.
TEST_P(KelvroPasswordE2E, TheOldPasswordIsComparedWithTheMetersFourDigitsAndASecondChangeNeedsTheNewOne) {
  StartWithBothMeters([](MeterBank &bank) { bank.write(kPlusAddress, KelvroSettingsPagesH::HoldingRegisters, 0x0100, {7}); });
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  ASSERT_TRUE(WaitFor([&] { return plus->DevicePassword == "0007"; }));
  auto *change = Find<QPushButton>(plus, "ButtonChangePassword");
  {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("7", "1234", "1234"));
    forms.Then(FillPasswordDialog("0007", "1234", "1243"));
    ScriptedDialogs dialogs;
    change->click();
    change->click();
    EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Old password is incorrect",
                                               "Confirm: The new password entered twice is inconsistent"}));
    EXPECT_EQ(WritesQueued(plus), 0);
  }
  {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("0007", "1234", "1234"));
    ScriptedDialogs dialogs;
    change->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
    EXPECT_EQ(QueuedRequests(*plus).mid(QueuedRequests(*plus).size() - 2),
              (QStringList{"01,10,01,00,00,01,02,04,D2", "01,03,01,00,00,13"}));
  }
  ASSERT_TRUE(WaitFor([&] { return plus->DevicePassword == "1234"; })) << "written and read back";
  EXPECT_EQ(Registers(kPlusAddress, 0x0100, 2), (QList<quint16>{1234, kPlusAddress})) << "the address stays";
  EXPECT_EQ(plus->DevAddr, kPlusAddress);
  EXPECT_FALSE(plus->PasswordEntered) << "the next write asks for the new password";

  ScriptedForms forms;
  forms.Then(FillPasswordDialog("0007", "0042", "0042"));
  forms.Then(FillPasswordDialog("1234", "0042", "0042"));
  ScriptedDialogs dialogs;
  change->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Old password is incorrect"});
  EXPECT_EQ(WritesQueued(plus), 0);
  change->click();
  ASSERT_TRUE(WaitFor([&] { return plus->DevicePassword == "0042"; }));
  EXPECT_EQ(Registers(kPlusAddress, 0x0100, 1), QList<quint16>{42});
}

// Before the meter's password has been read nothing can be checked: neither
// the dialog nor "Update Device" lets a write go out.
TEST_P(KelvroPasswordE2E, NothingGoesOutBeforeThePasswordIsRead) {
  StartWithBothMeters();
  sim->bank().addFault(Fault::noReply().forSlave(kPlusAddress).untilCleared());
  StartPolling();
  Activate(plus);
  OpenSettings(plus, "General");
  auto *change = Find<QPushButton>(plus, "ButtonChangePassword");
  ASSERT_TRUE(WaitFor([&] { return change->isEnabled(); }));
  ASSERT_TRUE(plus->DevicePassword.isEmpty());
  {
    ScriptedForms forms;
    forms.Then(FillPasswordDialog("", "1234", "1234"));
    ScriptedDialogs dialogs;
    change->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SPasswordUnknown});
  }
  {
    // The page holds nothing read: whatever the user steps the spin boxes
    // to and fills in, it has no values of the meter's to send, and says so
    // before it asks for anything.
    for (const char *name : {"EditDevAddr", "EditLightTime", "EditDemandTime"}) Find<QSpinBox>(plus, name)->stepUp();
    for (const char *name : {"EditPT1", "EditPT2", "EditCT1", "EditDOPulseWidth", "EditDOPulseConst",
                             "EditRO1PulseWidth", "EditRO2PulseWidth"})
      Find<QLineEdit>(plus, name)->setText("100");
    Find<QComboBox>(plus, "ComboDevBaud")->setCurrentText("9600");
    ScriptedDialogs dialogs;
    Find<QPushButton>(plus, "ButtonSetBaseSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Error: " + SSectionNotHeld.arg("General")});
  }
  EXPECT_EQ(WritesQueued(plus), 0) << QueuedRequests(*plus).join(' ').toStdString();
  sim->bank().clearFaults();
  QueueRequests(*plus, QStringList() << QStringLiteral("01,03,01,00,00,13"));
  ASSERT_TRUE(WaitFor([&] { return plus->DevicePassword == "0000"; }));
  EXPECT_EQ(WritesReceived(), 0);
}

TEST_P(KelvroPasswordE2E, TheWriteButtonsAreDisabledWhileTheConnectionDoesNotPoll) {
  StartWithBothMeters();
  Activate(plus);
  struct PageButtons {
    QString Node;
    QStringList Buttons;
  };
  const std::vector<PageButtons> pages{{"General", {"ButtonSetBaseSettings", "ButtonChangePassword"}},
                                       {"Alarm", {"ButtonSetAlarmSettings"}}};
  const auto expectEnabled = [&](const PageButtons &page, bool enabled) {
    for (const QString &name : page.Buttons) {
      const QWidget *button = Find(plus, name);
      ASSERT_NE(button, nullptr) << name.toStdString();
      EXPECT_EQ(button->isEnabled(), enabled) << page.Node.toStdString() << " " << name.toStdString();
    }
  };
  for (const PageButtons &page : pages) {
    OpenSettings(plus, page.Node);
    expectEnabled(page, false);
    EXPECT_TRUE(Find(plus, page.Node == "General" ? "EditCT1" : "EditAlarmTarget1")->isEnabled())
        << "settings are edited off line too";
  }
  StartPolling();
  ASSERT_TRUE(WaitFor([&] {
    const QWidget *update = Find(plus, "ButtonSetAlarmSettings");
    return update && update->isEnabled();
  })) << "the open page follows; page on show " << Ui(plus)->PageIndex();
  OpenSettings(plus, "General");
  expectEnabled(pages.front(), true);
  StopPolling();
  expectEnabled(pages.front(), false);
}

TEST_P(KelvroPasswordE2E, TheSettingsPagesAreGrabbedToPng) {
  StartWithBothMeters();
  Sub(plus)->showMaximized();
  StartPolling();
  Activate(plus);
  QStringList shots;
  const auto shoot = [&](const QString &name) {
    // The layouts settle on the texts that just arrived.
    QTest::qWait(100);
    const QString path = ScreenshotPath(name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    shots << path;
  };
  // The groups of each column line up, "DO Type" among them.
  const std::vector<QStringList> columns{
      {"Security", "Wiring", "DO Type", "RO1 Output Mode", "Other"},
      {"Communication", "PT and CT Ratios", "DO Energy Pulse Mode", "RO2 Output Mode", "Demand"}};
  OpenSettings(plus, "General");
  ASSERT_TRUE(WaitForGeneral(plus));
  shoot("kelvro-plus-general-settings.png");
  ExpectGroupColumns(Ui(plus)->CurrentPage, columns);
  // And so at a larger text size (the page is built anew).
  main->SetTextLarge2->trigger();
  ASSERT_TRUE(WaitForGeneral(plus));
  shoot("kelvro-plus-general-settings-12pt.png");
  ExpectGroupColumns(Ui(plus)->CurrentPage, columns);
  main->SetTextNormal->trigger();
  OpenSettings(plus, "Alarm");
  ASSERT_TRUE(WaitFor([&] { return EditText(plus, "EditAlarmTarget1") == "253.0"; }));
  shoot("kelvro-plus-alarm-settings.png");

  Sub(kelvro)->showMaximized();
  Activate(kelvro);
  OpenSettings(kelvro, "General");
  ASSERT_TRUE(WaitFor([&] { return EditText(kelvro, "EditPT1") == "400"; }));
  shoot("kelvro-general-settings.png");
  ExpectGroupColumns(Ui(kelvro)->CurrentPage, {{"Security", "Wiring", "DO Type", "RO1 Output Mode", "Other"},
                                                {"Communication", "PT and CT Ratios", "DO Energy Pulse Mode",
                                                 "RO2 Output Mode"}});
  for (const QString &path : shots) {
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Network, KelvroPasswordE2E, testing::Values(TSimLine::Tcp),
                         [](const testing::TestParamInfo<TSimLine> &) { return std::string("Tcp"); });

} // namespace
