// The -X family's Digital I/O, Demand, Energy, TOU Schedules, Alarm, Voltage
// Eligibility Ratio and Other settings pages in the running main window
// against pelora-sim: each page fills from the meter when it opens, a
// change confirmed with "Update Device" lands on the simulator as the words
// the register tables give and comes back through the read-back, and "No"
// or a wrong password queues nothing (on TCP and on a pty); the settings
// pages' commands send exactly their requests and read-backs; the alarm
// rules round-trip word for word; the TOU page's lists, days and refusals;
// the Kelvro-HV and -HW pages without the groups those meters lack. The
// alarm, TOU Schedules and HV energy pages are grabbed to PNG files.
#include "families/x/KelVroXScaling.h"
#include "families/x/frmYX_AlarmSettings.h"
#include "families/x/frmYX_DemandSettings.h"
#include "families/x/frmYX_EnergySettings.h"
#include "families/x/frmYX_OtherSettings.h"
#include "families/x/frmYX_OutputSettings.h"
#include "families/x/frmYX_TimeEnergyZone.h"
#include "families/x/frmYX_VEligibilitySettings.h"
#include "support/LogPrinters.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"

#include "KelVroXMainWindowFixture.h"
#include "support/KelVroXReadText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimeEdit>

namespace KelVroXSettingsPagesE2ETest {
namespace {

const QString kConfirmSend = QStringLiteral("Confirm: Are you sure you want to send these parameters to the device?");

class KelVroXSettingsPages : public TKelVroXMainWindowFixture {
protected:
  // The main window on one connection to the simulator's meter Profile (an
  // -X model at kAddress), polling, its window in front.
  void StartX(TSimLine Line, const char *Profile, int TypeIndex, const char *TypeName, int Model,
              const std::function<void(MeterBank &)> &Prepare = {}) {
    StartSimulator({{kAddress, QString::fromLatin1(Profile), TypeIndex, QString::fromLatin1(TypeName), "Feeder"}},
                   Line, Prepare);
    if (HasFatalFailure()) return;
    StartMainWindow("Line", {"Baudrate=9600"});
    if (HasFatalFailure()) return;
    x = Window(Model);
    ASSERT_NE(x, nullptr);
    StartPollingHZ();
    if (HasFatalFailure()) return;
    ActivateHZ();
    ASSERT_TRUE(WaitFor([&] { return Ui(x) && Ui(x)->CurrentPage; }));
  }
  void StartHZ(TSimLine Line, const std::function<void(MeterBank &)> &Prepare = {}) {
    StartX(Line, "kelvro-hz", kHZ, "Kelvro-HZ", kmKelvroHZ, Prepare);
  }

  // Opens a Settings node as the user does and waits until the page's opening reads were answered.
  template <class P> P *OpenPage(const QString &NodeText, const std::function<bool()> &Filled) {
    TFormKelVroX *ui = Ui(x);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
    ui->TreeViewSettings->setCurrentItem(nullptr);
    ui->TreeViewSettings->setCurrentItem(Node(ui->TreeViewSettings, NodeText));
    P *page = Page<P>(x);
    EXPECT_NE(page, nullptr) << NodeText.toStdString();
    if (!page) return nullptr;
    EXPECT_TRUE(WaitFor(Filled)) << NodeText.toStdString() << " did not fill";
    // Every block the page reads when it opens has arrived.
    EXPECT_TRUE(Settled());
    return page;
  }

  QString EditText(const QString &Name) const {
    const auto *edit = Find<QLineEdit>(x, Name);
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  QString SpinText(const QString &Name) const {
    const auto *spin = Find<QSpinBox>(x, Name);
    return spin ? spin->text() : QStringLiteral("<none>");
  }
  QString ComboText(const QString &Name) const {
    const auto *combo = Find<QComboBox>(x, Name);
    return combo ? combo->currentText() : QStringLiteral("<none>");
  }
  // What the box shows: its item, else the code it holds as a number (or nothing).
  QString ComboShown(const QString &Name) const {
    const auto *combo = Find<QComboBox>(x, Name);
    if (!combo) return QStringLiteral("<none>");
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
  }
  int ComboIndexOf(const QString &Name) const {
    const auto *combo = Find<QComboBox>(x, Name);
    return combo ? combo->currentIndex() : -2;
  }
  QString TimeText(const QString &Name) const {
    const auto *time = Find<QTimeEdit>(x, Name);
    return time ? time->time().toString("HH:mm:ss") : QStringLiteral("<none>");
  }
  bool Checked(const QString &Name) const {
    const auto *button = Find<QAbstractButton>(x, Name);
    return button && button->isChecked();
  }
  void SetChecked(const QString &Name, bool On) { Find<QAbstractButton>(x, Name)->setChecked(On); }
  void SetCombo(const QString &Name, int Index) { Find<QComboBox>(x, Name)->setCurrentIndex(Index); }
  void SetEdit(const QString &Name, const QString &Text) { Find<QLineEdit>(x, Name)->setText(Text); }
  void SetSpin(const QString &Name, int Value) { Find<QSpinBox>(x, Name)->setValue(Value); }
  void SetTime(const QString &Name, QTime Time) { Find<QTimeEdit>(x, Name)->setTime(Time); }

  QStringList QueuedTexts() const { return QueuedRequests(*x); }
  int WritesQueued() const { return int(QueuedTexts().filter(QRegularExpression("^00,10,")).size()); }
  int WritesReceived() const { return int(Received().filter(QRegularExpression("^05,10,")).size()); }

  // Clicks Button after the password gate with Answer to the question; the
  // messages shown, and the requests the click queued.
  std::pair<QStringList, QStringList> Click(const QString &Button, TMsgResult Answer = TMsgResult::Yes) {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(Answer);
    const qsizetype before = QueuedRequests(*x).size();
    auto *button = Find<QPushButton>(x, Button);
    EXPECT_TRUE(button && button->isEnabled()) << Button.toStdString();
    if (button) button->click();
    return {dialogs.Messages(), QueuedTexts().mid(before)};
  }
  // "Update Device" answered Yes: the question asked once.
  void Update(const QString &Button) {
    const auto [messages, queued] = Click(Button);
    EXPECT_EQ(messages, QStringList{kConfirmSend}) << Button.toStdString();
    EXPECT_FALSE(queued.isEmpty()) << Button.toStdString();
  }
  // Every settings write refused or declined: nothing of it reaches the meter.
  void ExpectNothingSent(int WritesBefore) {
    EXPECT_EQ(WritesQueued(), 0);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(WritesReceived(), WritesBefore);
  }
  bool RegistersBecome(quint16 Start, const QList<quint16> &Words) {
    const bool done = WaitFor([&] { return Registers(Start, quint16(Words.size())) == Words; });
    if (!done)
      ADD_FAILURE() << QStringLiteral("0x%1: ").arg(Start, 4, 16, QLatin1Char('0')).toStdString()
                    << testing::PrintToString(Registers(Start, quint16(Words.size())));
    return done;
  }
};

// ---- Each page on TCP and on a pty -------------------------------------------

class KelVroXSettingsPagesOnLines : public KelVroXSettingsPages, public testing::WithParamInterface<TSimLine> {};

TEST_P(KelVroXSettingsPagesOnLines, EachPageFillsFromTheMeterAndWritesAChangeBack) {
  StartHZ(GetParam());
  if (HasFatalFailure()) return;

  // Digital I/O: energy pulses Ep_imp and Eq_imp at 20 ms, RO1 latched, RO2 momentary 500 ms, RO type alarm.
  ASSERT_NE(OpenPage<TFrameYX_OutputSettings>("Digital I/O", [&] { return ComboText("ComboDO1Output") == "Ep_imp"; }),
            nullptr);
  EXPECT_TRUE(Checked("RadioGroupDOWorkings0"));
  EXPECT_EQ(ComboText("ComboDO2Output"), "Eq_imp");
  EXPECT_EQ(EditText("EditDOPulseWidth"), "20");
  EXPECT_EQ(EditText("EditDOPulseConst"), "1");
  EXPECT_TRUE(Checked("RadioButtonRO1Output0"));
  EXPECT_TRUE(Checked("RadioButtonRO2Output1"));
  EXPECT_EQ(EditText("EditRO2PulseWidth"), "500");
  EXPECT_TRUE(Checked("RadioGroupROWorkings1"));
  EXPECT_EQ(Find(x, "EditDOPulseWidth")->toolTip(), "Range: 20~1000");
  EXPECT_EQ(Find(x, "EditRO1PulseWidth")->toolTip(), "Range: 50~3000");
  // "No", then a wrong password on TCP: nothing is written.
  const int writes = WritesReceived();
  SetCombo("ComboDO2Output", 4);
  EXPECT_EQ(Click("ButtonSetOutputSettings", TMsgResult::No).second, QStringList());
  if (GetParam() == TSimLine::Tcp) {
    ScriptedDialogs dialogs;
    dialogs.AnswerText("1234");
    Find<QPushButton>(x, "ButtonSetOutputSettings")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Password is wrong. Can't send these parameters to the device!"});
  }
  ExpectNothingSent(writes);
  SetEdit("EditDOPulseWidth", "100");
  SetChecked("RadioButtonRO1Output1", true);
  Update("ButtonSetOutputSettings");
  // DO type, DO1, DO2, width / 20 ms, constant, RO1, its on time, RO2, its on time; the RO type at 0x101E.
  RegistersBecome(0x1009, {0, 1, 4, 5, 1, 1, 0, 1, 500});
  EXPECT_EQ(Registers(0x101E, 1), QList<quint16>{1});
  // The read-back shows what the meter holds.
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x100D, {3});
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{KelVroXReadText(TKelVroXBlock::Outputs, kmKelvroHZ)});
  EXPECT_TRUE(WaitFor([&] { return EditText("EditDOPulseConst") == "3"; }));
  EXPECT_EQ(ComboText("ComboDO2Output"), "Eq_exp");

  // Demand: 15 min sliding window, 1 min sub-intervals, no DI synchronisation.
  ASSERT_NE(OpenPage<TFrameYX_DemandSettings>("Demand", [&] { return SpinText("EditDemandTime") == "15"; }), nullptr);
  EXPECT_EQ(SpinText("EditDemandPeriod"), "1");
  EXPECT_TRUE(Checked("RadioGroupDemandAlgorithmic0"));
  EXPECT_EQ(ComboText("ComboDISyncDemandSelect"), "Disabled");
  EXPECT_EQ(ComboText("ComboDISyncDemandCondition"), "From OFF to ON");
  SetSpin("EditDemandTime", 30);
  SetChecked("RadioGroupDemandAlgorithmic3", true);
  SetCombo("ComboDISyncDemandSelect", 2);
  SetCombo("ComboDISyncDemandCondition", 2);
  Update("ButtonSetDemandSettings");
  // The thermal demand is the mask 8; the condition counts from 1; word 2 is the max/min mode.
  RegistersBecome(0x1013, {30, 0, 1, 0, 0, 8, 1});
  RegistersBecome(0x1040, {2, 3});

  // Energy: TOU on, billing on day 28 at 23:59, freeze daily at 12:30, TOU reset on 31 Dec at 23:00.
  ASSERT_NE(OpenPage<TFrameYX_EnergySettings>("Energy", [&] { return TimeText("TimePickerEnergyFreezeMode1") == "12:30:00"; }),
            nullptr);
  EXPECT_TRUE(Checked("RadioGroupEnergyMeasureMode0"));
  EXPECT_TRUE(Checked("RadioGroupSPowerMode1"));
  EXPECT_TRUE(Checked("RadioButtonEnergyFreezeMode1"));
  EXPECT_TRUE(Checked("CheckEnabledTimeEnergy"));
  EXPECT_TRUE(Checked("RadioButtonTimeEnergySettlementMode1"));
  EXPECT_EQ(SpinText("EditTimeEnergySettlementMode1_D"), "28");
  EXPECT_EQ(TimeText("TimePickerTimeEnergySettlementMode1"), "23:59:00");
  EXPECT_TRUE(Checked("RadioButtonTimeEnergyClearMode1"));
  EXPECT_EQ(ComboText("ComboTimeEnergyClearMode1_M"), "Dec");
  EXPECT_EQ(SpinText("EditTimeEnergyClearMode1_D"), "31");
  EXPECT_EQ(TimeText("TimePickerTimeEnergyClearMode1"), "23:00:00");
  EXPECT_FALSE(Find(x, "GroupBoxTimeEnergy")->isHidden());
  SetTime("TimePickerEnergyFreezeMode1", QTime(6, 15));
  SetChecked("RadioButtonTimeEnergyClearMode0", true);
  SetCombo("ComboTimeEnergyClearMode1_M", 0);
  SetChecked("RadioGroupEnergyMeasureMode1", true);
  Update("ButtonSetEnergySettings");
  // Words 1, 2, 9 and 14 are the meter's own commands and are not written.
  RegistersBecome(0x1028, {1, 0, 0, 1, 28, 23, 59, 0, 1, 0, 6, 15, 0, 0, 0, 1, 31, 23, 0, 0});
  RegistersBecome(0x103E, {1, 1});

  // TOU Schedules: season s from month 3s + 1 to 3s + 3, sections 1 to 4 enabled, three hours each.
  ASSERT_NE(OpenPage<TFrameYX_TimeEnergyZone>("TOU Schedules", [&] { return ComboText("ComboTimeEnergyZone4End_M") == "Dec"; }),
            nullptr);
  EXPECT_TRUE(Checked("CheckEnabledTimeEnergyZone1"));
  EXPECT_EQ(ComboText("ComboTimeEnergyZone2Begin_M"), "Apr");
  EXPECT_EQ(SpinText("EditTimeEnergyZone3Begin_D"), "1");
  EXPECT_EQ(SpinText("EditTimeEnergyZone3End_D"), "30");
  EXPECT_EQ(TimeText("TimePickerTimeEnergyZone1End"), "23:59:59");
  EXPECT_TRUE(Checked("CheckEnabledTimeEnergyZone2Per4"));
  EXPECT_FALSE(Checked("CheckEnabledTimeEnergyZone2Per5"));
  EXPECT_EQ(TimeText("TimePickerTimeEnergyZone1Per2Begin"), "03:00:00");
  EXPECT_EQ(TimeText("TimePickerTimeEnergyZone1Per2End"), "05:59:59");
  EXPECT_EQ(ComboText("ComboTimeEnergyZone1Per3Charge"), "Valley");
  SetChecked("CheckEnabledTimeEnergyZone3Per5", true);
  SetCombo("ComboTimeEnergyZone3Per5Charge", 1);
  SetTime("TimePickerTimeEnergyZone3Per5Begin", QTime(20, 30));
  SetCombo("ComboTimeEnergyZone3Begin_M", 7);
  Update("ButtonSetTimeEnergyZone");
  // Season 3 from 0x111C: enable, month (1 to 12), day, time; section 5 at word 11 + 8 x 4.
  RegistersBecome(0x111C, {1, 8, 1, 0, 0, 0, 9, 30, 23, 59, 59});
  RegistersBecome(0x111C + 11 + 8 * 4, {1, 20, 30, 0, 14, 59, 59, 1});

  // Alarm: enabled with backlight flashing; rule 1 Volts AN > with a waveform, rule 2 Watt Total <, ANDed.
  ASSERT_NE(OpenPage<TFrameYX_AlarmSettings>("Alarm", [&] { return ComboText("ComboAlarmVar2") == "Watt Total (kW)"; }),
            nullptr);
  EXPECT_TRUE(Checked("CheckEnabledAlarm"));
  EXPECT_TRUE(Checked("CheckEnabledAlarmFlashlight"));
  EXPECT_EQ(ComboText("ComboAlarmVar1"), "Volts AN (V)");
  EXPECT_EQ(ComboText("ComboAlarmCondition1"), "  >");
  EXPECT_EQ(ComboText("ComboAlarmCondition2"), "  <");
  EXPECT_EQ(EditText("EditAlarmDelay1"), "1000");
  EXPECT_TRUE(Checked("CheckEnabledAlarmCh2"));
  EXPECT_FALSE(Checked("CheckEnabledAlarmCh3"));
  EXPECT_TRUE(Checked("CheckEnabledAlarmOutputDO1_1"));
  EXPECT_TRUE(Checked("CheckEnabledAlarmOutputRO2_2"));
  EXPECT_TRUE(Checked("CheckEnabledAlarm1And2"));
  EXPECT_TRUE(Checked("CheckEnabledAlarmWave1"));
  EXPECT_EQ(ComboText("ComboDI2Wave"), "From OFF to ON");
  EXPECT_EQ(ComboText("ComboDI4Wave"), "Any Change");
  SetChecked("CheckEnabledAlarmCh3", true);
  SetChecked("CheckEnabledAlarmOutputDO2_3", true);
  SetChecked("CheckEnabledAlarm3And4", true);
  SetEdit("EditAlarmDelay3", "250");
  SetCombo("ComboDI1Wave", 3);
  Update("ButtonSetAlarmSettings");
  // Control 0x101D: enable, the RO type (not written), rule masks, outputs, ANDs.
  RegistersBecome(0x101D, {1, 1, 0x0007, 0x0001, 0x0004, 0, 0x0002, 0x0003});
  RegistersBecome(0x1025, {0x00E7});
  RegistersBecome(0x14F0 + 10, {0, 1, 4500, 25, 0});

  // Voltage eligibility: limits 242.0 and 198.0 V secondary at PT 4000/100, both modes assigned.
  ASSERT_NE(OpenPage<TFrameYX_VEligibilitySettings>("Voltage Eligibility Ratio",
                                                    [&] { return !EditText("EditVaLimitAbove").isEmpty(); }),
            nullptr);
  EXPECT_EQ(EditText("EditVaLimitAbove"), QuantitySetpointText(TQuantityKind::Voltage, 2420, x->Settings.Ratios()));
  EXPECT_EQ(EditText("EditVcLimitBelow"), QuantitySetpointText(TQuantityKind::Voltage, 1980, x->Settings.Ratios()));
  EXPECT_TRUE(Checked("RadioButtonVEligibilityClearMode1"));
  EXPECT_EQ(Find<QDateEdit>(x, "DatePickerVEligibilityFreezeMode1")->date(), QDate(2026, 6, 30));
  EXPECT_EQ(TimeText("TimePickerVEligibilityFreezeMode1"), "23:59:59");
  EXPECT_EQ(Find(x, "EditVaLimitAbove")->toolTip(), "Please input primary voltage value!");
  // A high limit below its low limit goes as entered: 4000 V primary is 100.0 V secondary.
  SetEdit("EditVaLimitAbove", "4000.0");
  Find<QDateEdit>(x, "DatePickerVEligibilityClearMode1")->setDate(QDate(2027, 2, 3));
  Update("ButtonSetVEligibilitySettings");
  RegistersBecome(0x32A8, {1000, 1980, 2420, 1980, 2420, 1980, 1, 0, 2027, 2, 3});

  // Other: max/min daily, trending every 15 min.
  ASSERT_NE(OpenPage<TFrameYX_OtherSettings>("Other", [&] { return SpinText("EditRecordInterval") == "15"; }), nullptr);
  EXPECT_TRUE(Checked("RadioGroupMaxMinStat1"));
  SetChecked("RadioGroupMaxMinStat0", true);
  SetSpin("EditRecordInterval", 60);
  Update("ButtonSetOtherSettings");
  RegistersBecome(0x1015, {0});
  RegistersBecome(0x1027, {60});
  EXPECT_EQ(x->ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXSettingsPagesOnLines, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? std::string("Tcp") : std::string("Serial");
                         });

// ---- Commands ------------------------------------------------------------------

TEST_F(KelVroXSettingsPages, EnergyAndEligibilityCommandsSendTheirRequestsAndReadBacks) {
  StartHZ(TSimLine::Serial);
  if (HasFatalFailure()) return;
  ASSERT_NE(OpenPage<TFrameYX_EnergySettings>("Energy", [&] { return Checked("RadioButtonEnergyFreezeMode1"); }), nullptr);
  struct TCommandCase {
    const char *Button;
    const char *Question;
    QStringList Requests;
  };
  const std::vector<TCommandCase> energy{
      {"ButtonEnergyFreeze", "Are you sure you want to start freezing energy?",
       {"00,10,10,30,00,02,04,00,00,00,01", "00,03,10,28,00,14"}},
      {"ButtonRTEnergyClear", "Are you sure you want to reset real-time energy?", {"00,10,10,2A,00,01,02,00,01"}},
      {"ButtonTimeEnergyZoneSettingsDefault",
       "Are you sure you want to restore TOU schedules settings to factory defaults?", {"00,10,10,29,00,01,02,00,01"}},
      {"ButtonTimeEnergyClear", "Are you sure you want to reset all Time of Use registers?",
       {"00,10,10,35,00,02,04,00,00,00,01", "00,03,10,28,00,14"}}};
  const auto runCases = [&](const std::vector<TCommandCase> &Cases) {
    for (const TCommandCase &c : Cases) {
      const auto [noMessages, none] = Click(c.Button, TMsgResult::No);
      EXPECT_EQ(noMessages, QStringList{QStringLiteral("Confirm: ") + c.Question}) << c.Button;
      EXPECT_EQ(none, QStringList()) << c.Button;
      EXPECT_EQ(Click(c.Button).second, c.Requests) << c.Button;
    }
  };
  runCases(energy);
  // The freeze and the TOU reset read the modes back: both now "At Once".
  EXPECT_TRUE(WaitFor([&] { return Checked("RadioButtonEnergyFreezeMode0") && Checked("RadioButtonTimeEnergyClearMode0"); }));
  EXPECT_FALSE(Checked("RadioButtonEnergyFreezeMode1"));
  EXPECT_EQ(Registers(0x1028 + 8, 2), (QList<quint16>{0, 1}));
  EXPECT_EQ(Registers(0x1028 + 1, 2), (QList<quint16>{1, 1}));

  ASSERT_NE(OpenPage<TFrameYX_VEligibilitySettings>("Voltage Eligibility Ratio",
                                                    [&] { return Checked("RadioButtonVEligibilityFreezeMode1"); }),
            nullptr);
  runCases({{"ButtonVEligibilityClear", "Are you sure you want to reset all Voltage Eligibility Ratio registers?",
             {"00,10,32,AE,00,02,04,00,00,00,01", "00,03,32,A8,00,16"}},
            {"ButtonVEligibilityFreeze", "Are you sure you want to start freezing Voltage Eligibility Ratio?",
             {"00,10,32,B6,00,02,04,00,00,00,01", "00,03,32,A8,00,16"}}});
  EXPECT_TRUE(WaitFor([&] { return Checked("RadioButtonVEligibilityFreezeMode0"); }));
  EXPECT_TRUE(Checked("RadioButtonVEligibilityClearMode0"));
  EXPECT_EQ(x->ErrorCount, 0);

  // A date and time the meter holds as words of 0 (no date, which the
  // pickers cannot show) show their numbers and are kept as they came.
  ASSERT_TRUE(Settled());
  x->Settings.VoltageEligibilityFreezeAssignedDate = "0000-00-00";
  x->Settings.VoltageEligibilityClearAssignedTime = "24:00:00";
  Page<TFrameYX_VEligibilitySettings>(x)->LoadFromData();
  EXPECT_EQ(Find<QDateEdit>(x, "DatePickerVEligibilityFreezeMode1")->text(), "0000-00-00");
  EXPECT_EQ(Find<QTimeEdit>(x, "TimePickerVEligibilityClearMode1")->text(), "24:00:00");
  Page<TFrameYX_VEligibilitySettings>(x)->SaveToData();
  EXPECT_EQ(x->Settings.VoltageEligibilityFreezeAssignedDate, "0000-00-00");
  EXPECT_EQ(x->Settings.VoltageEligibilityClearAssignedTime, "24:00:00");
}

// ---- The alarm page ------------------------------------------------------------

TEST_F(KelVroXSettingsPages, AlarmRulesRoundTripWordForWordAndTheListsHoldEveryItem) {
  // Words typed from the register tables: masks with bits all over the
  // sixteen rules, every comparison and none (0), item 247 beyond the list.
  const QList<quint16> control{1, 0, 0xA5C3, 0x0F0F, 0x1234, 0x8001, 0x7FFE, 0x0055};
  QList<quint16> rules;
  for (int k = 0; k < 16; ++k) rules += {quint16((k * 37) % 247), quint16(k % 4), quint16(100 + k), quint16(k * 3), quint16(k % 2)};
  rules[5 * 15] = 247;
  rules[5 * 15 + 2] = 54321;
  rules[5 * 14] = 17;
  StartHZ(TSimLine::Tcp, [&](MeterBank &Bank) {
    Bank.write(kAddress, Table::HoldingRegisters, 0x101D, control);
    Bank.write(kAddress, Table::HoldingRegisters, 0x1025, {0x001B});
    Bank.write(kAddress, Table::HoldingRegisters, 0x14F0, rules);
  });
  if (HasFatalFailure()) return;
  auto *page = OpenPage<TFrameYX_AlarmSettings>(
      "Alarm", [&] { return ComboIndexOf("ComboAlarmVar2") == 37 && ComboText("ComboDI1Wave") == "Any Change"; });
  ASSERT_NE(page, nullptr);
  // Every list holds the 247 items.
  for (int rule = 1; rule <= 16; ++rule) EXPECT_EQ(Find<QComboBox>(x, QStringLiteral("ComboAlarmVar%1").arg(rule))->count(), 247);
  const auto *items = Find<QComboBox>(x, "ComboAlarmVar1");
  EXPECT_EQ(items->itemText(0), "Frequency (Hz)");
  EXPECT_EQ(items->itemText(32), "Load Type (Integer)");
  EXPECT_EQ(items->itemText(41), "2nd Harmonic V A (%)");
  EXPECT_EQ(items->itemText(61), "22nd Harmonic V A (%)");
  EXPECT_EQ(items->itemText(70), "31st Harmonic V A (%)");
  EXPECT_EQ(items->itemText(246), "Pred. VA Total (kVA)");
  EXPECT_EQ(Find<QComboBox>(x, "ComboAlarmCondition1")->itemText(0), "  >");
  // Bit k of each mask is rule k + 1; the AND word's bit p is pair p + 1.
  for (int rule = 1; rule <= 16; ++rule) {
    const int bit = 1 << (rule - 1);
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarmCh%1").arg(rule)), (control[2] & bit) != 0) << rule;
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarmOutputDO1_%1").arg(rule)), (control[3] & bit) != 0) << rule;
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarmOutputDO2_%1").arg(rule)), (control[4] & bit) != 0) << rule;
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarmOutputRO1_%1").arg(rule)), (control[5] & bit) != 0) << rule;
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarmOutputRO2_%1").arg(rule)), (control[6] & bit) != 0) << rule;
    EXPECT_EQ(ComboIndexOf(QStringLiteral("ComboAlarmCondition%1").arg(rule)), rules[5 * (rule - 1) + 1] - 1) << rule;
  }
  for (int pair = 0; pair < 8; ++pair)
    EXPECT_EQ(Checked(QStringLiteral("CheckEnabledAlarm%1And%2").arg(2 * pair + 1).arg(2 * pair + 2)),
              (control[7] & (1 << pair)) != 0);
  EXPECT_EQ(ComboIndexOf("ComboAlarmVar16"), -1) << "item 247 is no item of the list";
  // Two bits per input from DI 1 up.
  EXPECT_EQ(ComboText("ComboDI1Wave"), "Any Change");
  EXPECT_EQ(ComboText("ComboDI2Wave"), "From ON to OFF");
  EXPECT_EQ(ComboText("ComboDI3Wave"), "From OFF to ON");
  EXPECT_EQ(ComboText("ComboDI4Wave"), "Disabled");

  // Unchanged, the page writes back every word as the meter holds it
  // (an operator of 0 as 0, item 247 and its setpoint as they were).
  Update("ButtonSetAlarmSettings");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Registers(0x101D, 8), control);
  EXPECT_EQ(Registers(0x1025, 1), QList<quint16>{0x001B});
  EXPECT_EQ(Registers(0x14F0, 80), rules);
  EXPECT_TRUE(Received().contains(QStringLiteral("05,10,14,F0,00,50,A0,") +
                                  QStringList([&] {
                                    QStringList bytes;
                                    for (quint16 w : rules)
                                      bytes << QStringLiteral("%1,%2").arg(w >> 8, 2, 16, QLatin1Char('0')).arg(w & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
                                    return bytes;
                                  }()).join(',')));

  // Changes land bit by bit.
  SetChecked("CheckEnabledAlarmOutputDO1_7", true);
  SetChecked("CheckEnabledAlarmCh1", false);
  SetChecked("CheckEnabledAlarm3And4", true);
  SetChecked("CheckEnabledAlarmWave3", true);
  Update("ButtonSetAlarmSettings");
  RegistersBecome(0x101D, {1, 0, 0xA5C2, 0x0F4F, 0x1234, 0x8001, 0x7FFE, 0x0057});
  RegistersBecome(0x14F0 + 10 + 4, {1});

  // A rule of item 17 shows "Watt Total (kW)" and its setpoint text as the record holds it.
  ASSERT_TRUE(Settled());
  x->Settings.AlarmRules[4].Items = 17;
  x->Settings.AlarmRules[4].TargetValue = "-12.500";
  page->LoadFromData();
  EXPECT_EQ(ComboText("ComboAlarmVar5"), "Watt Total (kW)");
  EXPECT_EQ(EditText("EditAlarmTarget5"), "-12.500");
  // No comparison chosen stores -1, which goes to the meter as the unset rule's 0.
  SetCombo("ComboAlarmCondition5", -1);
  Update("ButtonSetAlarmSettings");
  EXPECT_EQ(x->Settings.AlarmRules[4].Operator, -1);
  RegistersBecome(0x14F0 + 5 * 4, {17, 0});
  ASSERT_TRUE(Settled()) << "the rest of the section goes out";
  EXPECT_TRUE(page->grab().save(ScreenshotPath("KelVroX-AlarmSettings.png")));
  EXPECT_EQ(x->ErrorCount, 0);
}

// ---- The TOU Schedules page ----------------------------------------------------

TEST_F(KelVroXSettingsPages, TouSeasonsReloadTogetherAndRefuseWhatTheyCannotSend) {
  StartHZ(TSimLine::Tcp, [](MeterBank &Bank) {
    // Season 2 starts on day 0; season 1 starts in month 13 and season 4's
    // section 2 has tariff 7, which the lists lack.
    Bank.write(kAddress, Table::HoldingRegisters, 0x10D1 + 2, {0});
    Bank.write(kAddress, Table::HoldingRegisters, 0x1087, {13});
    Bank.write(kAddress, Table::HoldingRegisters, 0x1167 + 11 + 8 + 7, {7});
  });
  if (HasFatalFailure()) return;
  auto *page = OpenPage<TFrameYX_TimeEnergyZone>("TOU Schedules", [&] {
    return SpinText("EditTimeEnergyZone2Begin_D") == "0" && ComboText("ComboTimeEnergyZone4End_M") == "Dec";
  });
  ASSERT_NE(page, nullptr);
  // A word a list lacks shows as its number, with no item chosen.
  EXPECT_EQ(ComboIndexOf("ComboTimeEnergyZone1Begin_M"), -1);
  EXPECT_EQ(ComboShown("ComboTimeEnergyZone1Begin_M"), "13");
  EXPECT_EQ(ComboIndexOf("ComboTimeEnergyZone4Per2Charge"), -1);
  EXPECT_EQ(ComboShown("ComboTimeEnergyZone4Per2Charge"), "7");
  EXPECT_EQ(ComboShown("ComboTimeEnergyZone2Begin_M"), "Apr");
  EXPECT_EQ(Find(x, "EditTimeEnergyZone1Begin_D")->toolTip(), "Range: 1~31");
  EXPECT_TRUE(page->grab().save(ScreenshotPath("KelVroX-TOUSchedules.png")));

  // A "0" from the meter is refused by name, nothing sent.
  const int writes = WritesReceived();
  {
    ScriptedDialogs dialogs;
    Find<QPushButton>(x, "ButtonSetTimeEnergyZone")->click();
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.Messages().first().contains("Day")) << dialogs.Messages().first().toStdString();
  }
  ExpectNothingSent(writes);

  // The day edits wrap from 31 to 1.
  auto *day = Find<QSpinBox>(x, "EditTimeEnergyZone2Begin_D");
  day->setValue(31);
  day->stepBy(1);
  EXPECT_EQ(day->text(), "1");

  // Month 13 and tariff 7 go back as they were.
  Update("ButtonSetTimeEnergyZone");
  RegistersBecome(0x10D1, {1, 4, 1});
  EXPECT_EQ(Registers(0x1087, 1), QList<quint16>{13});
  EXPECT_EQ(Registers(0x1167 + 11 + 8 + 7, 1), QList<quint16>{7});

  // One season's read-back shows all four seasons from the record.
  ASSERT_TRUE(Settled());
  x->Settings.Seasons[3].ToDay = "17";
  x->Settings.Seasons[0].Sectors[0].Tariff = -1;
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{KelVroXReadText(TKelVroXBlock::TouSchedule2, kmKelvroHZ)});
  EXPECT_TRUE(WaitFor([&] { return SpinText("EditTimeEnergyZone4End_D") == "17"; }));
  // A tariff the list lacks (-1 from a file) shows none, stores -1 and is refused by name.
  EXPECT_EQ(ComboIndexOf("ComboTimeEnergyZone1Per1Charge"), -1);
  EXPECT_EQ(ComboShown("ComboTimeEnergyZone1Per1Charge"), "");
  ASSERT_TRUE(Settled());
  const int before = WritesReceived();
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(x, "ButtonSetTimeEnergyZone")->click();
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_TRUE(dialogs.Messages().last().contains("Tariff")) << dialogs.Messages().last().toStdString();
  }
  EXPECT_EQ(x->Settings.Seasons[0].Sectors[0].Tariff, -1);
  ExpectNothingSent(before);
}

// ---- Kelvro-HV and -HW ---------------------------------------------------------

struct TVariantCase {
  const char *Profile;
  int TypeIndex;
  const char *TypeName;
  int Model;
};

class KelVroXSettingsPagesVariants : public KelVroXSettingsPages, public testing::WithParamInterface<TVariantCase> {};

TEST_P(KelVroXSettingsPagesVariants, TheEnergyPageShowsItsThreeGroupsAndStillWritesTheHiddenFields) {
  const TVariantCase &v = GetParam();
  StartX(TSimLine::Tcp, v.Profile, v.TypeIndex, v.TypeName, v.Model);
  if (HasFatalFailure()) return;
  auto *energy = OpenPage<TFrameYX_EnergySettings>("Energy", [&] { return Checked("RadioGroupSPowerMode1"); });
  ASSERT_NE(energy, nullptr);
  for (const char *shown : {"RadioGroupEnergyMeasureMode", "RadioGroupSPowerMode", "GroupBoxRTEnergy", "ButtonRTEnergyClear",
                            "ButtonSetEnergySettings"})
    EXPECT_TRUE(Find(x, shown)->isVisibleTo(energy)) << shown;
  for (const char *hidden : {"GroupBoxEnergyFreezeMode", "GroupBoxTimeEnergyZone", "GroupBoxTimeEnergy"})
    EXPECT_FALSE(Find(x, hidden)->isVisibleTo(energy)) << hidden;
  // "Update Device" moved up beside "Real-Time Energy", over no other control.
  const QRect update = Find(x, "ButtonSetEnergySettings")->geometry();
  const QRect realTime = Find(x, "GroupBoxRTEnergy")->geometry();
  EXPECT_LT(update.top(), realTime.bottom());
  EXPECT_GT(update.left(), realTime.right());
  EXPECT_FALSE(update.intersects(Find(x, "PanelEnergyMeasureMode")->geometry()));
  if (v.Model == kmKelvroHV) {
    EXPECT_TRUE(energy->grab().save(ScreenshotPath("KelVroX-EnergySettings-HV.png")));
  }
  SetChecked("RadioGroupSPowerMode0", true);
  const QList<quint16> modes = Registers(0x1028, 20);
  const qsizetype writes = Received().filter(QRegularExpression("^05,10,10,28,")).size();
  Update("ButtonSetEnergySettings");
  RegistersBecome(0x103E, {0, 0});
  // The hidden fields went to the meter from the record: the words as they were.
  EXPECT_GT(Received().filter(QRegularExpression("^05,10,10,28,")).size(), writes);
  EXPECT_EQ(Registers(0x1028, 20), modes);

  // The alarm page: the HV has no waveform column and no DI group, and its panel is 672 wide.
  auto *alarm = OpenPage<TFrameYX_AlarmSettings>("Alarm", [&] { return ComboText("ComboAlarmVar2") == "Watt Total (kW)"; });
  ASSERT_NE(alarm, nullptr);
  const bool hv = v.Model == kmKelvroHV;
  EXPECT_EQ(Find(x, "CheckEnabledAlarmWave1")->isVisibleTo(alarm), !hv);
  EXPECT_EQ(Find(x, "CheckEnabledAlarmWave16")->isVisibleTo(alarm), !hv);
  EXPECT_EQ(Find(x, "PanelAlarmSetWave2")->isVisibleTo(alarm), !hv);
  if (hv) {
    EXPECT_EQ(Find(x, "PanelAlarmSetAlarm")->width(), 672);
    // The rules keep their numbers in the narrower panel.
    const QWidget *number = Find(x, "PanelAlarmSetAlarmRow16");
    EXPECT_TRUE(number->isVisibleTo(alarm));
    EXPECT_GE(number->width(), number->sizeHint().width());
    EXPECT_TRUE(alarm->grab().save(ScreenshotPath("KelVroX-AlarmSettings-HV.png")));
  }
  // Hidden, the waveform and DI fields are written from the record.
  SetChecked("CheckEnabledAlarmCh5", true);
  Update("ButtonSetAlarmSettings");
  RegistersBecome(0x101F, {0x0013});
  EXPECT_EQ(Registers(0x1025, 1), QList<quint16>{0x00E4});
  EXPECT_EQ(Registers(0x14F0 + 4, 1), QList<quint16>{1});

  // The HV's Other page shows no "Trending Settings"; its interval still goes from the record.
  auto *other = OpenPage<TFrameYX_OtherSettings>("Other", [&] { return Checked("RadioGroupMaxMinStat1"); });
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Find(x, "GroupBoxTrend")->isVisibleTo(other), !hv);
  Update("ButtonSetOtherSettings");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Registers(0x1027, 1), QList<quint16>{15});
  EXPECT_EQ(x->ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, KelVroXSettingsPagesVariants,
                         testing::Values(TVariantCase{"kelvro-hv", 1, "Kelvro-HV", kmKelvroHV},
                                         TVariantCase{"kelvro-hw", 2, "Kelvro-HW", kmKelvroHW}),
                         [](const testing::TestParamInfo<TVariantCase> &Info) { return std::string(Info.param.TypeName + 7); });

} // namespace
} // namespace KelVroXSettingsPagesE2ETest
