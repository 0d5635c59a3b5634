// The ten-year holiday page and its holiday-code rule dialog of both meter
// families with tariffs (a VQT and a Kelvro-SJ) in the running main window
// against pelora-sim, over Modbus TCP and over a serial pty: the rules
// button's state at creation from the enable switch and the window's flag,
// the enable block ticking the box, Generate disabled when "Update Device"
// was, a generated table of three years sent (the VQT's switch first) and
// read back, a reply while the dialog shows reloading its rules, a rule
// without a code refused with nothing queued, a meter that refuses the rule
// tables (function 6A) after it stored the span and the years reported as
// holding those and not the rules, and the page and dialog grabbed to PNG
// files.
#include "core/FaultPlan.h"
#include "families/tou/frmTOUHolidayCodeDefination.h"
#include "families/sj/frmYJ_TOUHolidaySettings.h"
#include "families/vq/frmYQT_TOUHolidaySettings.h"
#include "platform/ShowModal.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "support/TouPageFixture.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {

const QString kHolidayCodeMissing =
    QStringLiteral("Confirm: The HolidayCode and SchedNum should not be null, please set the code.");

template <class C> struct TouHolidayPageOf {
  using Page = std::conditional_t<C::Shift == 0, TFrameYJ_TOUHolidaySettings, TFrameYQT_TOUHolidaySettings>;
  static constexpr auto Last = [] {
    if constexpr (C::Shift == 0) return TKelvroSJBlock::HolidayRuleSchedules;
    else return TKelvroVQBlock::HolidayRuleSchedules;
  }();
};

// The rule schedules' read, the page's last (0xF664 on the SJ, 0xF764 on the VQT).
template <class C> QString HolidayLastRead() { return C::Shift ? "01,03,F7,64,00,32" : "01,03,F6,64,00,32"; }

// The holiday section as its report names it, and the report of a meter
// that stored the page's function-16 writes (the VQT's switch, the span,
// the ten years) and then refused the rule dates' 6A write: the rule
// schedules' write after it is not sent.
template <class C> QString HolidayRulesRefused() {
  if constexpr (C::Shift == 0)
    return QStringLiteral("Error: The device refused the settings of TOU Holiday (exception 01: illegal function). "
                          "The device stored the writes to 11 blocks from 0x0AEA to 0x0E3C before it; the write to "
                          "0xF600 is not stored. The writes to 0xF664 after it were not sent.");
  else
    return QStringLiteral("Error: The device refused the settings of Power Meter > Ten Years Holiday (exception 01: "
                          "illegal function). The device stored the writes to 12 blocks from 0x1039 to 0x7E3C before "
                          "it; the write to 0xF700 is not stored. The writes to 0xF764 after it were not sent.");
}
// The first register of the holiday rule tables.
template <class C> constexpr quint16 HolidayRules() { return C::Shift ? 0xF700 : 0xF600; }
// A read of the meter's identity, which no page sends.
template <class C> QString HolidayMarker() { return C::Shift ? "01,03,F0,00,00,06" : "01,03,F1,00,00,03"; }

template <class C> class TouHolidayPageE2E : public TTouPageFixture<C> {
protected:
  using PageClass = typename TouHolidayPageOf<C>::Page;
  void OpenHolidayPolled() {
    this->template OpenPolled<PageClass>(C::HolidayNode, HolidayLastRead<C>(), TouHolidayPageOf<C>::Last);
  }
  void OpenHoliday() {
    this->Ui(this->w)->TreeViewSettings->setCurrentItem(nullptr);
    this->OpenSettings(this->w, C::HolidayNode);
  }
  PageClass *HolidayPage() const { return this->template Page<PageClass>(this->w); }
  QPushButton *RulesButton() const { return this->template Find<QPushButton>(this->w, "ButtonHolidaySetting"); }
  // Opens the rule dialog; Play plays the user's part while it shows.
  void WithRuleDialog(const std::function<void(TTouHolidayCodeDialog &)> &Play) {
    SetModalRunner([&](QDialog &Form) {
      Form.show();
      Play(dynamic_cast<TTouHolidayCodeDialog &>(Form));
      return Form.result();
    });
    this->Click("ButtonHolidaySetting");
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }
};

using TouHolidayCases = testing::Types<TouPageCase<TouPageVQT, TSimLine::Tcp>, TouPageCase<TouPageVQT, TSimLine::Serial>,
                                       TouPageCase<TouPageSJ, TSimLine::Tcp>, TouPageCase<TouPageSJ, TSimLine::Serial>>;
TYPED_TEST_SUITE(TouHolidayPageE2E, TouHolidayCases);

TYPED_TEST(TouHolidayPageE2E, TheRulesButtonStartsFromTheEnableSwitchAndTheWindowsFlag) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  struct TStart {
    bool HoliSetEnable, RulesEnabled, Box, Button;
  };
  for (const TStart start : {TStart{false, false, false, false}, TStart{false, true, false, true},
                             TStart{true, false, true, true}}) {
    this->w->Tou.HoliSetEnable = start.HoliSetEnable;
    this->w->HolidayRulesEnabled = start.RulesEnabled;
    this->OpenHoliday();
    ASSERT_NE(this->HolidayPage(), nullptr);
    EXPECT_EQ(this->Box("CheckHoliSetEnable")->isChecked(), start.Box);
    EXPECT_EQ(this->RulesButton()->isEnabled(), start.Button);
    EXPECT_EQ(this->w->HolidayRulesEnabled, start.Button);
  }
  // Clearing and ticking the box: the button and the window's flag follow.
  this->Box("CheckHoliSetEnable")->click();
  EXPECT_FALSE(this->RulesButton()->isEnabled());
  EXPECT_FALSE(this->w->HolidayRulesEnabled);
  this->Box("CheckHoliSetEnable")->click();
  EXPECT_TRUE(this->RulesButton()->isEnabled());
  EXPECT_TRUE(this->w->HolidayRulesEnabled);

  // Not polling: "Update Device" is disabled, and so is Generate in the dialog opened now.
  bool generate = true;
  this->WithRuleDialog([&](TTouHolidayCodeDialog &Dialog) {
    generate = Dialog.ButtonSetTOUHolidayCodeDefSettings->isEnabled();
    EXPECT_EQ(Dialog.windowTitle(), "TOU Holiday Code Defination");
    EXPECT_EQ(Dialog.EditActualDate[49]->objectName(), "EditActualDate50");
    EXPECT_EQ(Dialog.CBHolidayCode[0]->currentText(), "0");
    EXPECT_EQ(Dialog.CBSched[0]->currentText(), "1");
    Dialog.ButtonClose->click();
  });
  EXPECT_FALSE(generate);
}

TYPED_TEST(TouHolidayPageE2E, AGeneratedTableOfThreeYearsIsSentAndReadBack) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenHolidayPolled());
  EXPECT_TRUE(this->Box("CheckHoliSetEnable")->isChecked()) << "the enable block's first word is 1";
  EXPECT_TRUE(this->RulesButton()->isEnabled());
  const QString ruleRead = TypeParam::Shift ? "01,03,F7,00,00,64" : "01,03,F6,00,00,64";
  this->WithRuleDialog([&](TTouHolidayCodeDialog &Dialog) {
    EXPECT_TRUE(Dialog.ButtonSetTOUHolidayCodeDefSettings->isEnabled());
    EXPECT_EQ(Dialog.EditActualDate[0]->text(), TypeParam::Shift ? "12/25/2016" : "01/01/2027");
    // A reply of the rules while the dialog shows puts the window's rules back.
    Dialog.EditActualDate[0]->setText("edited");
    const qsizetype before = this->Received().count(ruleRead);
    QueueRequests(*this->w, QStringList() << ruleRead);
    EXPECT_TRUE(this->WaitFor([&] { return this->Received().count(ruleRead) > before && Dialog.EditActualDate[0]->text() != "edited"; }));
    EXPECT_EQ(Dialog.EditActualDate[0]->text(), TypeParam::Shift ? "12/25/2016" : "01/01/2027");
    // The reply reloaded the page too: the span is set now.
    this->EditOf("EditHolidayStartYear")->setText("2013");
    this->EditOf("EditHolidayEndYear")->setText("2015");
    Dialog.EditActualDate[0]->setText("7/4/2013");
    Dialog.CBHolidayCode[0]->setCurrentIndex(2);
    Dialog.CBSched[0]->setCurrentIndex(2);
    Dialog.EditActualDate[1]->setText("12/25/2013");
    Dialog.CBHolidayCode[1]->setCurrentIndex(1);
    Dialog.CBSched[1]->setCurrentIndex(13);
    this->main->grab().save(ScreenshotPath(QStringLiteral("tou-holiday-rules-%1.png").arg(TypeParam::Name)));
    Dialog.grab().save(ScreenshotPath(QStringLiteral("tou-holiday-dialog-%1.png").arg(TypeParam::Name)));
    Dialog.ButtonSetTOUHolidayCodeDefSettings->click();
    EXPECT_FALSE(Dialog.isVisible()) << "a generation closes the dialog";
  });
  EXPECT_EQ(this->w->Tou.HolidayRules[0].ActualDate, "7/4/2013") << "the rules are stored";
  EXPECT_EQ(this->w->Tou.HolidayRules[1].Sched, 13);
  const QStringList years{"2013", "2014", "2015", "0", "0", "0", "0", "0", "0", "0"};
  const QStringList firsts{"07-07 3", "07-06 3", "07-05 3"};
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(this->Edit(QStringLiteral("EditYearSettings%1").arg(j + 1)), years[j]);
    EXPECT_EQ(this->Edit(QStringLiteral("EditHolidayNum%1").arg(j + 1)), j < 3 ? "2" : "0");
    EXPECT_EQ(this->Edit(QStringLiteral("EditYear%1Hiliday1").arg(j)), j < 3 ? firsts[j] : "00-00 00");
    EXPECT_EQ(this->Edit(QStringLiteral("EditYear%1Hiliday2").arg(j)), j < 3 ? "12-25 14" : "00-00 00");
    EXPECT_EQ(this->Edit(QStringLiteral("EditYear%1Hiliday30").arg(j)), "00-00 00");
  }
  this->main->grab().save(ScreenshotPath(QStringLiteral("tou-holiday-page-%1.png").arg(TypeParam::Name)));

  const qsizetype sent = this->Received().size();
  const qsizetype before = this->Received().count(HolidayLastRead<TypeParam>());
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonSetTOUHolidaySetting");
  ASSERT_TRUE(this->WaitFor([&] {
    return this->Received().count(HolidayLastRead<TypeParam>()) > before &&
           this->Edit("EditYear0Hiliday1") == "07-07 03";
  })) << this->Received().mid(sent).join(' ').toStdString();
  const QStringList writes = this->Received().mid(sent).filter(QRegularExpression("^01,(10|6A),"));
  if (TypeParam::Shift) EXPECT_EQ(writes.value(0), "01,10,10,39,00,01,02,00,01") << "the VQT's switch first";
  else EXPECT_FALSE(writes.value(0).startsWith("01,10,10,39"));
  // The meter holds the generated table and the page shows it read back.
  EXPECT_EQ(this->Registers(0x0B00, 6), QList<quint16>({7, 7, 3, 12, 25, 14}));
  EXPECT_EQ(this->Registers(0x0B00 + 90, 2), QList<quint16>({2013, 2}));
  EXPECT_EQ(this->Registers(0x0B00 + 3 * 0x5C, 3), QList<quint16>({0, 0, 0}));
  EXPECT_EQ(this->Registers(0x0B00 + 3 * 0x5C + 90, 2), QList<quint16>({0, 0}));
  EXPECT_EQ(this->Edit("EditYearSettings3"), "2015");
  EXPECT_EQ(this->Edit("EditYear2Hiliday2"), "12-25 14");
  EXPECT_EQ(this->Edit("EditYearSettings4"), "0");
}

TYPED_TEST(TouHolidayPageE2E, ARuleWithoutACodeIsRefusedOnUpdateWithNothingQueued) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenHolidayPolled());
  this->w->Tou.HolidayRules[5].HolidayCode = -1;
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const int writes = this->Writes();
  this->Click("ButtonSetTOUHolidaySetting");
  EXPECT_EQ(dialogs.Messages().last(), kHolidayCodeMissing);
  EXPECT_TRUE(QueuedRequests(*this->w).isEmpty());
  EXPECT_EQ(this->Writes(), writes);
}

// The meter refuses function 6A (the makers' write of the holiday rules)
// while it takes function 16: "Update Device" of the holiday page stores the
// span and the years, then the rule dates are refused. The report names
// what the meter stored and what it did not, and never says the meter kept
// its values; the rule schedules are not sent, the meter holds the year
// typed and its rules as they were.
TYPED_TEST(TouHolidayPageE2E, RulesRefusedAfterTheYearsWereStoredAreReportedAsAPartStored) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenHolidayPolled());
  const auto rules = [&] {
    return this->sim->bank().read(kTouPageAddress, Table::HoldingRegisters, HolidayRules<TypeParam>(), 150);
  };
  const QList<quint16> rulesBefore = rules();
  ASSERT_NE(this->Registers(0x0B00, 3), QList<quint16>({5, 1, 2}));
  this->EditOf("EditYear0Hiliday1")->setText("05-01 02");
  this->sim->bank().addFault(Fault::exception(1).forSlave(kTouPageAddress).forFunction(0x6A).untilCleared());
  this->sim->bank().clearRequests();
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonSetTOUHolidaySetting");
  ASSERT_TRUE(this->WaitFor([&] { return !dialogs.Messages().filter(QStringLiteral("Error: ")).isEmpty(); }))
      << this->Received().join(' ').toStdString();
  const QStringList reports = dialogs.Messages().filter(QStringLiteral("Error: "));
  EXPECT_EQ(reports, QStringList{HolidayRulesRefused<TypeParam>()});
  EXPECT_FALSE(reports.join('\n').contains(QStringLiteral("kept its values")));

  // Everything the window queued went out before a read queued last.
  const QString marker = HolidayMarker<TypeParam>();
  QueueRequests(*this->w, QStringList() << marker);
  ASSERT_TRUE(this->WaitFor([&] { return this->Received().contains(marker) && QueuedRequests(*this->w).isEmpty(); }));
  EXPECT_EQ(this->Received().filter(QRegularExpression(QStringLiteral("^01,6A,"))).size(), 1)
      << "the rule schedules are not sent after the refused rule dates";
  EXPECT_EQ(this->Registers(0x0B00, 3), QList<quint16>({5, 1, 2})) << "the year's holiday is stored";
  EXPECT_EQ(rules(), rulesBefore) << "the meter kept its rules";
  EXPECT_EQ(dialogs.Messages().filter(QStringLiteral("Error: ")).size(), 1);
}

} // namespace
