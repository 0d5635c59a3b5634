// The classic family's settings pages on a window without a meter: the
// lists they offer, the layout each model and connection gets, and the
// setpoint text that another alarm item leaves as it is and converts with
// its own scaling when sent.
#include "comm/frmPModbus.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvro/frmYB_AlarmSettings.h"
#include "families/small/kelvro/frmYB_BaseSettings.h"
#include "support/HeldSettings.h"
#include "support/FakePortHost.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class KelvroSettingsPages : public testing::Test {
protected:
  void Open(int model, bool network) {
    window = NewFamilyWindow<TFormKelvroForm>(model, UIFrameClassOf<TFormKelvro>());
    port.ConnectionName = network ? QStringLiteral("LAN") : QStringLiteral("COM3");
    port.IsNetwork = network;
    port.AddDevice(window.get());
  }

  template <class TPage> TPage *Show(int index) const {
    window->UIFrame->ShowPage(index);
    return qobject_cast<TPage *>(window->UIFrame->CurrentPage);
  }

  FakePortHost host;
  TFormPModbus port;
  std::unique_ptr<TFormKelvroForm> window;
};

QStringList Items(const QComboBox *combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

TEST_F(KelvroSettingsPages, TheAlarmListsOfferTheItemsWithTheirUnitsAndTheDelaysInStepsOf300Ms) {
  Open(kmKelvroPlus, false);
  auto *page = Show<TFrameYB_AlarmSettings>(KelvroPage::Alarm);
  ASSERT_NE(page, nullptr);
  // The items and their suffixes as the meter's alarm item table lists them.
  const QStringList items{
      "Frequency (Hz)",   "Volts AN (V)",     "Volts BN (V)",     "Volts CN (V)",         "Volts LN Average (V)",
      "Volts AB (V)",     "Volts BC (V)",     "Volts CA (V)",     "Volts LL Average (V)", "I A (A)",
      "I B (A)",          "I C (A)",          "I Average (A)",    "I N (A)",              "Watt A (kW)",
      "Watt B (kW)",      "Watt C (kW)",      "Watt Total (kW)",  "VAR A (kvar)",         "VAR B (kvar)",
      "VAR C (kvar)",     "VAR Total (kvar)", "VA A (kVA)",       "VA B (kVA)",           "VA C (kVA)",
      "VA Total (kVA)",   "Pwr Factor A",     "Pwr Factor B",     "Pwr Factor C",         "Pwr Factor Total",
      "Unbalance V (%)",  "Unbalance I (%)",  "Watt Demand (kW)", "VAR Demand (kvar)",    "VA Demand (kVA)"};
  for (int row = 1; row <= kKelvroAlarmRules; ++row) {
    SCOPED_TRACE(row);
    const QString n = QString::number(row);
    EXPECT_EQ(Items(page->ControlAs<QComboBox>("ComboAlarmVar" + n)), items);
    EXPECT_EQ(Items(page->ControlAs<QComboBox>("ComboAlarmCondition" + n)), (QStringList{"  <", "  >"}));
    EXPECT_EQ(page->Control("EditAlarmTarget" + n)->toolTip(), "Please input Setpoint value for the Alarm Channel!");
    EXPECT_EQ(page->CaptionLabel("ComboAlarmVar" + n)->text(), "#" + n);
  }
  EXPECT_EQ(page->Control("ComboAlarmVar10"), nullptr) << "nine rules";
  QStringList headers;
  for (const char *name : {"LabelAlarmId", "CheckEnabledAlarmChCaption", "ComboAlarmVarCaption",
                           "ComboAlarmConditionCaption", "EditAlarmTargetCaption",
                           "CheckEnabledAlarmOutputDO1_Caption", "CheckEnabledAlarmOutputDO2_Caption"})
    headers << page->findChild<QLabel *>(name)->text();
  EXPECT_EQ(headers, (QStringList{"ID", "Enable", "Alarm Channel", "Setting", "Setpoint", "DO1", "DO2"}));

  const QStringList delays = Items(page->ControlAs<QComboBox>("ComboAlarmDelay"));
  ASSERT_EQ(delays.size(), 256);
  EXPECT_EQ(delays.mid(0, 3), (QStringList{"0", "300", "600"}));
  EXPECT_EQ(delays.last(), "76500");
  EXPECT_EQ(page->UnitLabel("ComboAlarmDelay")->text(), "ms");
}

// A Kelvro keeps no demand window; the password edit is a serial line's,
// the "Change Password" button a network connection's.
TEST_F(KelvroSettingsPages, TheGeneralPageFollowsTheModelAndTheConnection) {
  struct Case {
    int model;
    bool network;
  };
  for (const Case c : {Case{kmKelvro, false}, Case{kmKelvro, true}, Case{kmKelvroPlus, false}, Case{kmKelvroPlus, true}}) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << (c.network ? " network" : " serial"));
    Open(c.model, c.network);
    auto *page = Show<TFrameYB_BaseSettings>(KelvroPage::General);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QWidget *>("GroupBoxDemand")->isHidden(), c.model == kmKelvro);
    EXPECT_EQ(page->Control("EditPassword")->isHidden(), c.network);
    EXPECT_EQ(page->CaptionLabel("EditPassword")->isHidden(), c.network);
    EXPECT_EQ(page->Control("ButtonChangePassword")->isHidden(), !c.network);
    EXPECT_EQ(Items(page->ControlAs<QComboBox>("ComboDevBaud")),
              (QStringList{"600", "1200", "2400", "4800", "9600", "19200", "38400"}));
    EXPECT_EQ(Items(page->ControlAs<QComboBox>("ComboDO2Output")),
              (QStringList{"None", "Ep_imp", "Ep_exp", "Eq_imp", "Eq_exp", "Ep_total", "Ep_net", "Eq_total", "Eq_net"}));
    EXPECT_EQ(page->UnitLabel("EditDOPulseConst")->text(), "* 0.1kWh/kvarh");
    port.RemoveDevice(window.get());
  }
}

// Another item leaves the setpoint text alone; sent, the text is converted
// with the new item's scaling: "50.00" as a frequency is 5000, as a current
// (CT 100/5) 2500.
TEST_F(KelvroSettingsPages, AnotherAlarmItemKeepsTheSetpointTextAndSendsItWithItsOwnScaling) {
  Open(kmKelvroPlus, false);
  port.Started = true;
  window->PollingStateChanged();
  // The meter answered the alarm block (its mask bits past the nine rules
  // come from no file).
  window->DecodeRegisters(0x0330, QVector<uint16_t>(31, 0));
  window->CtRatio = 20.0;
  window->Alarm.Rules[0] = {true, 0, 1, QStringLiteral("50.00"), false, false};
  ImportOwnSettings(*window);
  auto *page = Show<TFrameYB_AlarmSettings>(KelvroPage::Alarm);
  ASSERT_NE(page, nullptr);
  auto *setpoint = page->ControlAs<QLineEdit>("EditAlarmTarget1");
  ASSERT_EQ(setpoint->text(), "50.00");
  page->ControlAs<QComboBox>("ComboAlarmVar1")->setCurrentIndex(9); // I A
  EXPECT_EQ(setpoint->text(), "50.00");
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  page->ControlAs<QPushButton>("ButtonSetAlarmSettings")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to send these parameters to the device?"});
  ASSERT_EQ(QueuedRequests(*window).size(), 3) << QueuedRequests(*window).join(' ').toStdString();
  // Words 0-3, then rule 1: item 9, ">", 2500 (09C4).
  EXPECT_TRUE(QueuedRequests(*window)[0].startsWith("01,10,03,30,00,10,20,00,01,00,00,00,00,00,00,00,09,00,01,09,C4"))
      << QueuedRequests(*window)[0].toStdString();
  EXPECT_EQ(window->Alarm.Rules[0].Items, 9);
}

} // namespace
