// The time-of-use programme page of both meter families with tariffs (a
// VQT and a Kelvro-SJ) in the running main window against pelora-sim, over
// Modbus TCP and over a serial pty: a fresh page before any read, the
// "TOU" node opening the page and the meter's programme shown, seasons typed
// in three forms sent as the same numbers and read back, an empty segment
// refused with nothing sent, a billing mode past the radio pair and words
// of 100 and more sent back, the restore command's request and read-backs,
// the fault word's reports, and the page grabbed to a PNG file.
#include "families/sj/frmYJ_TOUSettings.h"
#include "families/vq/frmYQT_TOUSettings.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "support/TouPageFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kTouPageNode = QStringLiteral("TOU");
const QString kTouPageRestoreConfirm =
    QStringLiteral("Confirm: Are you sure you want to restore TOU Settings to Defaults?");

// The page class of a case's family.
template <class C> struct TouSettingsPageOf {
  using Page = std::conditional_t<C::Shift == 0, TFrameYJ_TOUSettings, TFrameYQT_TOUSettings>;
  static constexpr auto Last = [] {
    if constexpr (C::Shift == 0) return TKelvroSJBlock::Holidays2;
    else return TKelvroVQBlock::Holidays2;
  }();
};

template <class C> class TouSettingsPageE2E : public TTouPageFixture<C> {
protected:
  using PageClass = typename TouSettingsPageOf<C>::Page;
  void OpenTouPolled() { this->template OpenPolled<PageClass>(kTouPageNode, TouPageRead<C>(0x0ABD, 45), TouSettingsPageOf<C>::Last); }
  void OpenTouRead() { this->template OpenRead<PageClass>(kTouPageNode, TouPageRead<C>(0x0ABD, 45), TouSettingsPageOf<C>::Last); }
};

using TouPageCases = testing::Types<TouPageCase<TouPageVQT, TSimLine::Tcp>, TouPageCase<TouPageVQT, TSimLine::Serial>,
                                    TouPageCase<TouPageSJ, TSimLine::Tcp>, TouPageCase<TouPageSJ, TSimLine::Serial>>;
TYPED_TEST_SUITE(TouSettingsPageE2E, TouPageCases);

TYPED_TEST(TouSettingsPageE2E, AFreshPageShowsTheEmptyMirrorAndTheRestoreBoxDrivesItsButton) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  this->OpenSettings(this->w, kTouPageNode);
  auto *page = this->template Page<typename TestFixture::PageClass>(this->w);
  ASSERT_NE(page, nullptr);
  for (const QString name : {"EditYearTimeZoneNum", "EditBalanceTime", "EditFaultStatusWord", "EditTimeZone12",
                             "EditOfficialHoliday30", "EditDayTime14_14", "EditDSTStartDay1", "EditDSTEndAjTime2"})
    EXPECT_EQ(this->Edit(name), "") << name.toStdString();
  const std::pair<const char *, const char *> lists[]{{"CBDSTFormat", "Format 1"},  {"CBDSTStartMonth1", "Jan"},
                                                      {"CBDSTEndMonth2", "Jan"},    {"CBDSTStartWeek2", "Sun"},
                                                      {"CBDSTStartWeekNum2", "1st"}, {"CBDSTEndWeekNum2", "1st"}};
  for (const auto &[name, text] : lists)
    EXPECT_EQ(this->template Find<QComboBox>(this->w, name)->currentText(), text) << name;
  for (const QString name : {"CheckTOUEnable", "CheckResetInitialization", "CheckDSTEnable"})
    EXPECT_FALSE(this->Box(name)->isChecked()) << name.toStdString();
  EXPECT_TRUE(this->template Find<QRadioButton>(this->w, "RadioButtonEndofMonth")->isChecked());
  EXPECT_FALSE(this->template Find<QRadioButton>(this->w, "RadioButtonSettingDay")->isChecked());
  auto *restore = this->template Find<QPushButton>(this->w, "ButtonResetInitiallization");
  EXPECT_FALSE(restore->isEnabled());
  EXPECT_TRUE(this->EditOf("EditFaultStatusWord")->isReadOnly());

  this->w->Tou.ResetInitialization = true;
  page->LoadFromData();
  EXPECT_TRUE(this->Box("CheckResetInitialization")->isChecked());
  EXPECT_TRUE(restore->isEnabled()) << "a load ticks the box as a click would";
  this->Box("CheckResetInitialization")->click();
  EXPECT_FALSE(restore->isEnabled());
}

TYPED_TEST(TouSettingsPageE2E, ShowsTheMeterProgrammeAndSendsSeasonsTypedInThreeFormsAsTheSameNumbers) {
  // The profile's programme with a fault word (the demo's is clean).
  const bool sj = TypeParam::Shift == 0;
  ASSERT_NO_FATAL_FAILURE(this->StartMeter([](MeterBank &Bank) {
    Bank.write(kTouPageAddress, Table::HoldingRegisters, quint16(0x080E + TypeParam::Shift),
               {quint16(TypeParam::Shift == 0 ? 0x0001 : 0x002A)});
  }));
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenTouPolled());
  // The programme of the simulator's profile.
  EXPECT_EQ(this->Edit("EditYearTimeZoneNum"), sj ? "3" : "2");
  EXPECT_EQ(this->Edit("EditTariffNum"), sj ? "3" : "4");
  EXPECT_EQ(this->Edit("EditTimeZone1"), sj ? "01-01 01" : "03-21 02");
  EXPECT_EQ(this->Edit("EditDayTime1_2"), sj ? "08:00 02" : "07:30 02");
  EXPECT_EQ(this->Edit("EditOfficialHoliday1"), sj ? "12-25 03" : "01-01 02");
  EXPECT_EQ(this->Edit("EditBalanceTime"), sj ? "05 12:30:00" : "01 00:00:00");
  EXPECT_EQ(this->Edit("EditFaultStatusWord"), sj ? "0001" : "002A");
  EXPECT_EQ(this->template Find<QRadioButton>(this->w, "RadioButtonSettingDay")->isChecked(), sj);
  EXPECT_TRUE(this->Box("CheckTOUEnable")->isChecked());
  EXPECT_TRUE(this->Box("CheckDSTEnable")->isChecked());
  EXPECT_EQ(this->template Find<QComboBox>(this->w, "CBDSTEndMonth1")->currentText(), "Oct");
  EXPECT_EQ(this->template Find<QComboBox>(this->w, "CBDSTFormat")->currentText(), "Format 2");
  EXPECT_TRUE(dialogs.Messages().contains(sj ? "Confirm: Tariff Number is error."
                                             : "Confirm: Setting status of Segment Number is error."))
      << dialogs.Messages().join('\n').toStdString();

  this->EditOf("EditTimeZone1")->setText("1-5 3");
  this->EditOf("EditTimeZone2")->setText("1/5 3");
  this->EditOf("EditTimeZone3")->setText("01:05:03");
  const QString seasonsRead = TouPageRead<TypeParam>(0x0820, 36);
  const qsizetype before = this->Received().count(seasonsRead);
  this->RefuseThenConfirm(dialogs);
  const int writes = this->Writes();
  this->Click("ButtonSetTOUSetting");
  EXPECT_EQ(this->Writes(), writes) << "No sends nothing";
  this->Click("ButtonSetTOUSetting");
  ASSERT_TRUE(this->Answered(seasonsRead, before)) << this->Received().join(' ').toStdString();
  EXPECT_EQ(this->Registers(0x0820, 9), QList<quint16>({1, 5, 3, 1, 5, 3, 1, 5, 3}));
  for (const QString name : {"EditTimeZone1", "EditTimeZone2", "EditTimeZone3"})
    EXPECT_EQ(this->Edit(name), "01-05 03") << name.toStdString();
  EXPECT_EQ(dialogs.Messages().count(kTouPageConfirm), 2);

  // The page on both lines, for a look.
  const QString path = ScreenshotPath(QStringLiteral("tou-settings-%1.png").arg(TypeParam::Name));
  this->main->grab().save(path);
}

// A billing mode the radio pair does not name is the meter's own: the
// unchanged page sends it back instead of refusing it.
// A billing mode past the radio pair and a TOU word of 2 go back as read,
// from the page's Update Device and from Restore to Defaults alike.
TYPED_TEST(TouSettingsPageE2E, ABillingModePastTheRadioPairAndATouWordOfTwoGoBackFromUpdateAndRestore) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter([](MeterBank &Bank) {
    Bank.write(kTouPageAddress, Table::HoldingRegisters, quint16(0x0807 + TypeParam::Shift), {2});
    Bank.write(kTouPageAddress, Table::HoldingRegisters, quint16(0x0809 + TypeParam::Shift), {2});
    // No fault: its report, shown after the read-back, would come after the test's dialogs are gone.
    Bank.write(kTouPageAddress, Table::HoldingRegisters, quint16(0x080E + TypeParam::Shift), {0});
  }));
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenTouPolled());
  EXPECT_EQ(this->w->Tou.BalanceType, 2);
  EXPECT_TRUE(this->Box("CheckTOUEnable")->isChecked());
  const QString parametersRead = TouPageRead<TypeParam>(0x0800, 15);
  qsizetype before = this->Received().count(parametersRead);
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonSetTOUSetting");
  EXPECT_EQ(dialogs.Messages().filter("Monthly Billing").join('\n').toStdString(), "");
  ASSERT_TRUE(this->Answered(parametersRead, before)) << "the programme is written and read back";
  EXPECT_EQ(this->Registers(0x0807, 3), (QList<quint16>{2, 0, 2}));

  before = this->Received().count(parametersRead);
  this->Box("CheckResetInitialization")->click();
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonResetInitiallization");
  ASSERT_TRUE(this->Answered(parametersRead, before)) << "the restore command is written and read back";
  // The restore box the user ticked sends 1; the words left as they were go back as read.
  EXPECT_EQ(this->Registers(0x0807, 3), (QList<quint16>{2, 1, 2}));
}

// Words of 100 and more (65535 of an erased table) in a season, a segment,
// a holiday and the billing time are shown as their numbers and go back as
// read, from the page's Update Device and from Restore to Defaults alike.
TYPED_TEST(TouSettingsPageE2E, WordsOfAHundredAndMoreGoBackFromUpdateAndRestore) {
  const auto poke = [](MeterBank &Bank, quint16 Start, const QList<quint16> &Words) {
    Bank.write(kTouPageAddress, Table::HoldingRegisters, quint16(Start + TypeParam::Shift), Words);
  };
  const QList<quint16> billing{100, 0xFFFF, 255, 99}, season{100, 1, 1}, segment(3, 0xFFFF), holiday{255, 255, 255};
  ASSERT_NO_FATAL_FAILURE(this->StartMeter([&](MeterBank &Bank) {
    poke(Bank, 0x080A, billing);
    // No fault: its report, shown after the read-back, would come after the test's dialogs are gone.
    poke(Bank, 0x080E, {0});
    poke(Bank, 0x0820, season);
    poke(Bank, 0x0844, segment);
    poke(Bank, 0x0AE7, holiday);
  }));
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenTouPolled());
  EXPECT_EQ(this->Edit("EditBalanceTime"), "100 65535:255:99");
  EXPECT_EQ(this->Edit("EditTimeZone1"), "100-01 01");
  EXPECT_EQ(this->Edit("EditDayTime1_1"), "65535:65535 65535");
  EXPECT_EQ(this->Edit("EditOfficialHoliday30"), "255-255 255");
  const auto unchanged = [&](const char *When) {
    EXPECT_EQ(this->Registers(0x080A, 4), billing) << When;
    EXPECT_EQ(this->Registers(0x0820, 3), season) << When;
    EXPECT_EQ(this->Registers(0x0844, 3), segment) << When;
    EXPECT_EQ(this->Registers(0x0AE7, 3), holiday) << When;
  };

  // Read back after every block is written, and answered before the reads after it.
  const QString lastRead = TouPageRead<TypeParam>(0x0ABD, 45);
  qsizetype before = this->Received().count(lastRead);
  const int writes = this->Writes();
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonSetTOUSetting");
  EXPECT_EQ(dialogs.Messages().filter("Error").join('\n').toStdString(), "");
  ASSERT_TRUE(this->Answered(lastRead, before))
      << "the programme is written and read back\n" << dialogs.Messages().join('\n').toStdString();
  EXPECT_GT(this->Writes(), writes);
  unchanged("after Update Device");

  const QString parametersRead = TouPageRead<TypeParam>(0x0800, 15);
  before = this->Received().count(parametersRead);
  this->Box("CheckResetInitialization")->click();
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonResetInitiallization");
  EXPECT_EQ(dialogs.Messages().filter("Error").join('\n').toStdString(), "");
  ASSERT_TRUE(this->Answered(parametersRead, before)) << "the restore command is written and read back";
  unchanged("after Restore to Defaults");
}

TYPED_TEST(TouSettingsPageE2E, AnEmptySegmentIsTheConversionErrorAndNothingIsSent) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenTouPolled());
  this->EditOf("EditDayTime5_3")->clear();
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const qsizetype sent = this->Received().size();
  const int writes = this->Writes();
  this->Click("ButtonSetTOUSetting");
  // The writer converts every value first and names the one it could not.
  EXPECT_EQ(dialogs.Messages().last(), "Error: Daily Schedule 5 Segment 3: '' does not hold 3 fields.");
  EXPECT_TRUE(QueuedRequests(*this->w).isEmpty()) << "nothing queued";
  EXPECT_EQ(this->Received().size(), sent);
  EXPECT_EQ(this->Writes(), writes);
}

TYPED_TEST(TouSettingsPageE2E, RestoreQueuesTheBlockFromTheControlsAndReadsTheProgrammeBack) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->OpenTouPolled());
  ASSERT_NO_FATAL_FAILURE(this->StopPolling());
  ClearRequests(*this->w);
  this->EditOf("EditYearTimeZoneNum")->setText("12");
  this->EditOf("EditBalanceTime")->setText("1 2:3:4");
  this->Box("CheckResetInitialization")->click();
  this->Box("CheckTOUEnable")->setChecked(false);
  this->template Find<QRadioButton>(this->w, "RadioButtonSettingDay")->setChecked(true);
  const TTouSettings mirror = this->w->Tou;
  this->RefuseThenConfirm(dialogs);
  this->Click("ButtonResetInitiallization");
  EXPECT_TRUE(QueuedRequests(*this->w).isEmpty()) << "No sends nothing";
  this->Click("ButtonResetInitiallization");
  EXPECT_EQ(dialogs.Messages().count(kTouPageRestoreConfirm), 2);

  const QString counts = TypeParam::Shift ? "00,02,00,02,00,04,00,04,00,41,00,02,00,02"
                                          : "00,03,00,03,00,03,00,03,00,01,00,03,00,01";
  QStringList expected{QString::asprintf("01,10,%02X,00,00,0E,1C,00,0C", (0x0800 + TypeParam::Shift) >> 8) +
                       counts.mid(5) + ",00,00,00,01,00,01,00,01,00,02,00,03,00,04"};
  expected << TouPageRead<TypeParam>(0x0800, 15);
  if (TypeParam::ReadsDaylightSaving) expected << TouPageRead<TypeParam>(0x0700, 24);
  expected << TouPageRead<TypeParam>(0x0820, 36);
  for (int k = 0; k < 14; ++k) expected << TouPageRead<TypeParam>(uint16_t(0x0844 + 0x2A * k), k % 2 ? 42 : 43);
  expected << TouPageRead<TypeParam>(0x0A90, 46) << TouPageRead<TypeParam>(0x0ABD, 45);
  EXPECT_EQ(QueuedRequests(*this->w), expected);
  EXPECT_EQ(QueuedRequests(*this->w).size(), TypeParam::ReadsDaylightSaving ? 20 : 19);
  EXPECT_EQ(this->w->Tou.YearTimeZoneNo, mirror.YearTimeZoneNo) << "the mirror stays as it was";
  EXPECT_EQ(this->w->Tou.BalanceTime, mirror.BalanceTime);

  // A count that is no integer: the conversion error, nothing queued.
  ClearRequests(*this->w);
  this->EditOf("EditWeekend")->setText("x");
  this->PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  this->Click("ButtonResetInitiallization");
  EXPECT_TRUE(QueuedRequests(*this->w).isEmpty());
  EXPECT_EQ(dialogs.Messages().last(), "Error: 'x' is not a valid integer value");
}

TYPED_TEST(TouSettingsPageE2E, TheFaultWordReportsItsFirstFaultOnly) {
  ASSERT_NO_FATAL_FAILURE(this->StartMeter());
  ScriptedDialogs dialogs;
  ASSERT_NO_FATAL_FAILURE(this->StartPolling());
  const std::pair<quint16, const char *> cases[]{
      {0x0081, "Confirm: Tariff Number is error."},
      {0x0080, nullptr},
      {0x0006, "Confirm: Setting status of Segment Number is error."},
  };
  for (const auto &[word, message] : cases) {
    this->sim->bank().write(kTouPageAddress, Table::HoldingRegisters, quint16(0x080E + TypeParam::Shift), {word});
    const qsizetype shown = dialogs.Messages().size();
    ASSERT_NO_FATAL_FAILURE(this->OpenTouRead());
    EXPECT_EQ(this->Edit("EditFaultStatusWord"), QString::asprintf("%04X", word));
    const QStringList after = dialogs.Messages().mid(shown);
    EXPECT_EQ(after, message ? QStringList{message} : QStringList{}) << word;
  }
}

} // namespace
