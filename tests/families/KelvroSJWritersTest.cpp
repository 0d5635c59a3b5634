// The SJ family's section writers from its declaration: the exact requests
// of each section typed from the meters' request tables, where values land
// in them, the address refusal (a message, nothing queued) and the value
// refusals (nothing queued), the time-of-use sections as the shared
// writers build them with the SJ's registers, the write-all of each model
// and the time-of-use blocks decoded into the window.
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouWriters.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/RequestWords.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using SJWS = TKelvroSJSection;

// A window of Model holding what a meter gave it: the General block
// (password 7, address 17, 9600 baud, 3LN, 3CT, PT 400.0/100.0 V, CT 200/5 A,
// parity None 1) and on the Kelvro-SJ the Digital I/O blocks and a
// time-of-use programme read as zeros.
std::unique_ptr<TFormKelvroSJForm> SJWWindow(int Model) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(Model);
  // Twenty words from 0x0100. PT1 takes two, high word first (0, 4000), and both PT values are in
  // tenths, so 4000 and 1000 are 400.0 and 100.0 V; CT1 and CT2 follow as whole amperes. Word 18
  // is the parity.
  QVector<uint16_t> general{7, 17, 9600, 0, 0, 0, 4000, 1000, 200, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 1};
  window->DecodeRegisters(0x0100, general.mid(0, Model == sjKelvroSJ ? 20 : 19));
  if (Model == sjKelvroSJ) {
    // The General block has to be in first: a setpoint becomes text at the ratios held when it is
    // decoded. Here 5000 on item 7 at CT 200/5 is 5.000 * 40, or 200.0 A, and turns back into 5000
    // when written.
    window->DecodeRegisters(0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 5000, 14, 1, 1500});
    window->DecodeRegisters(0x03CD, {9600, 3, 0});
    window->DecodeRegisters(0x03D0, {0x0005, 1});
    // The walk counts up the enum values, so the time-of-use blocks must stay together between
    // these two. Each is filled with as many zeros as its own read asks for, since the decoder
    // takes a block by start and length.
    for (int b = int(TKelvroSJBlock::DaylightSaving); b <= int(TKelvroSJBlock::HolidayRuleSchedules); ++b) {
      const TRegisterRead read = *KelvroSJRead(TKelvroSJBlock(b), sjKelvroSJ);
      window->DecodeRegisters(read.Start, QVector<uint16_t>(read.Count, 0));
    }
  }
  return window;
}


// The requests a section queues (the caller's password gate passed).
QStringList SJWSection(TFormKelvroSJForm &Window, SJWS Section) {
  ClearRequests(Window);
  Window.WriteSection(GatePassed(), Section);
  return QueuedRequests(Window);
}

TEST(KelvroSJWriters, RequestsOfEachSection) {
  auto sj = SJWWindow(sjKelvroSJ);
  // The leading 01 in the requests is the device spoken to; the address setting 17 travels as the
  // second word of the block.
  const QStringList general = SJWSection(*sj, SJWS::General);
  ASSERT_EQ(general.size(), 2);
  EXPECT_EQ(WriteRequestHead(general[0]), "01,10,01,00,00,14,28");
  EXPECT_EQ(WriteRequestWords(general[0]),
            (QVector<uint16_t>{7, 17, 9600, 0, 0, 0, 4000, 1000, 200, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 1}));
  EXPECT_EQ(general[1], "01,03,01,00,00,14");

  // Three writes, then four reads. The reads come in another order than the writes, the input
  // block first, and end with the General block, whose ratios the setpoint texts depend on.
  const QStringList io = SJWSection(*sj, SJWS::DigitalIO);
  ASSERT_EQ(io.size(), 7);
  EXPECT_EQ(WriteRequestHead(io[0]), "01,10,03,C0,00,0D,1A");
  EXPECT_EQ(WriteRequestWords(io[0]), (QVector<uint16_t>{0, 1, 10, 5, 1, 0, 10, 7, 1, 5000, 14, 1, 1500}));
  EXPECT_EQ(io[1], "01,10,03,CD,00,03,06,25,80,00,03,00,00");
  EXPECT_EQ(io[2], "01,10,03,D0,00,02,04,00,05,00,01");
  EXPECT_EQ(io.mid(3), (QStringList{"01,03,03,D0,00,02", "01,03,03,C0,00,0D", "01,03,03,CD,00,03",
                                    "01,03,01,00,00,14"}));

  // The time-of-use sections are the shared writers' requests at the SJ's
  // registers (TouWritersTest.cpp types each), the clock read before
  // daylight saving's; the page's writer sends the same.
  const QStringList tou = SJWSection(*sj, SJWS::Tou);
  ASSERT_EQ(tou.size(), 39) << "19 writes, 20 reads";
  // 0x0E is 14 words although the decoder takes 15 from 0x0800: the last one is the fault word,
  // which is read and not written.
  EXPECT_EQ(WriteRequestHead(tou[0]), "01,10,08,00,00,0E,1C");
  EXPECT_EQ(tou.mid(37), (QStringList{"01,03,01,84,00,07", "01,03,07,00,00,18"}));
  const QStringList holidays = SJWSection(*sj, SJWS::TouHoliday);
  ASSERT_EQ(holidays.size(), 13 + 13);
  EXPECT_EQ(WriteRequestHead(holidays[0]), "01,10,0A,EA,00,03,06");
  EXPECT_EQ(holidays.last(), "01,03,F6,64,00,32");
  ClearRequests(*sj);
  sj->WriteTOUSection(GatePassed());
  EXPECT_EQ(QueuedRequests(*sj), tou);

  auto sg = SJWWindow(sjKelvroSG);
  const QStringList sgGeneral = SJWSection(*sg, SJWS::General);
  // The SG gets its General settings in two writes: the first 12 words, then the parity alone at
  // 0x0112, which is 0x0100 + 18. The six words between are left out, so a single 19-word write
  // would touch registers this section leaves alone.
  ASSERT_EQ(sgGeneral.size(), 3);
  EXPECT_EQ(WriteRequestHead(sgGeneral[0]), "01,10,01,00,00,0C,18");
  EXPECT_EQ(WriteRequestWords(sgGeneral[0]), (QVector<uint16_t>{7, 17, 9600, 0, 0, 0, 4000, 1000, 200, 5, 0, 5}));
  EXPECT_EQ(sgGeneral[1], "01,10,01,12,00,01,02,00,03");
  EXPECT_EQ(sgGeneral[2], "01,03,01,00,00,13");
}

TEST(KelvroSJWriters, WhereValuesLand) {
  struct Case {
    const char *What;
    SJWS Section;
    std::function<void(TFormKelvroSJForm &)> Set;
    int Request, Word;
    QVector<uint16_t> Words;
  };
  // The arithmetic of the rows: PT1 1000000.0 is 10000000 tenths, 0x00989680, split high word
  // first. PT2 57.75 is 577.5 tenths and goes to 578, 12.25 is 122.5 and goes to 122, both to the
  // even side. Steps truncate: 30 / 20 gives 1 and 1000 / 300 gives 3.
  const Case cases[] = {
      // A password no Change Password takes, as an erased meter holds it, goes back as read.
      {"Password 65535", SJWS::General,
       [](auto &w) {
         w.General.PasswordRead = 0xFFFF;
         w.General.Password = "65535";
       },
       0, 0, {0xFFFF}},
      {"PT1 1000000.0", SJWS::General, [](auto &w) { w.General.PT1 = "1000000.0"; }, 0, 5, {0x0098, 0x9680}},
      {"PT2 57.75", SJWS::General, [](auto &w) { w.General.PT2 = "57.75"; }, 0, 7, {578}},
      {"PT2 12.25, a half to the even neighbour", SJWS::General, [](auto &w) { w.General.PT2 = "12.25"; }, 0, 7,
       {122}},
      {"DOPulseWidth 30 in 20 ms steps", SJWS::DigitalIO, [](auto &w) { w.DigitalIO.DOPulseWidth = "30"; }, 0, 3,
       {1}},
      {"DOAlarmDelay 1000 in 300 ms steps", SJWS::DigitalIO, [](auto &w) { w.DigitalIO.DOAlarmDelay = "1000"; }, 0,
       6, {3}},
      {"DI types 1, 0, 1, 1", SJWS::DigitalIO,
       [](auto &w) { w.DigitalIO.DI1Type = 1, w.DigitalIO.DI2Type = 0, w.DigitalIO.DI3Type = 1, w.DigitalIO.DI4Type = 1; },
       2, 0, {0x000D}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    auto window = SJWWindow(sjKelvroSJ);
    c.Set(*window);
    const QStringList requests = SJWSection(*window, c.Section);
    ASSERT_GT(requests.size(), c.Request);
    EXPECT_EQ(WriteRequestWords(requests[c.Request]).mid(c.Word, c.Words.size()), c.Words);
  }
}

TEST(KelvroSJWriters, RefusalsQueueNothing) {
  struct Case {
    const char *What;
    int Model;
    SJWS Section;
    std::function<void(TFormKelvroSJForm &)> Set;
    QString Message; // a part of the refusal's text
  };
  // -1 is a list with nothing chosen; 70000 and 65536 are beyond the 65535 of one word.
  // DIPulseConst goes out in the third Digital I/O write, so an empty queue there shows that its
  // block is converted before the two writes ahead of it are queued.
  const Case cases[] = {
      {"DIPulseConst 70000, one word", sjKelvroSJ, SJWS::DigitalIO,
       [](auto &w) { w.DigitalIO.DIPulseConst = "70000"; }, "DI Pulse Const"},
      {"no voltage wiring chosen", sjKelvroSJ, SJWS::General, [](auto &w) { w.General.VoltageWiring = -1; },
       "Voltage"},
      {"no output chosen", sjKelvroSJ, SJWS::DigitalIO, [](auto &w) { w.DigitalIO.DO1Output = -1; }, "DO1 Output"},
      {"CT1 65536", sjKelvroSJ, SJWS::General, [](auto &w) { w.General.CT1 = "65536"; }, "CT1 (A)"},
      {"CT1 empty", sjKelvroSJ, SJWS::General, [](auto &w) { w.General.CT1.clear(); }, "CT1 (A)"},
      {"SG CT1 empty", sjKelvroSG, SJWS::General, [](auto &w) { w.General.CT1.clear(); }, "CT1 (A)"},
      {"a season field no word holds", sjKelvroSJ, SJWS::Tou, [](auto &w) { w.Tou.TimeZone[0] = "65536-5 3"; },
       "Season 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    auto window = SJWWindow(c.Model);
    c.Set(*window);
    ClearRequests(*window);
    try {
      window->WriteSection(GatePassed(), c.Section);
      ADD_FAILURE() << "queued " << QueuedRequests(*window).join(" ").toStdString();
    } catch (const std::runtime_error &e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.Message)) << e.what();
    }
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  }
}

TEST(KelvroSJWriters, AnAddressOutsideOneTo247IsAMessageAndQueuesNothing) {
  for (const int model : {sjKelvroSJ, sjKelvroSG})
    for (const char *address : {"0", "248"}) {
      auto window = SJWWindow(model);
      window->General.Address = address;
      // This refusal is a dialog and not an exception: WriteSection returns as usual, so a caller
      // that waits for a throw would miss it. The dialogs object has to exist before the call to
      // take the message.
      ScriptedDialogs dialogs;
      EXPECT_TRUE(SJWSection(*window, SJWS::General).isEmpty());
      EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Invalid device address"});
    }
}

// The password row: the new password alone at 0x0100, then the model's
// General block read back; a password the meter cannot hold as four digits
// would wrap or lock the user out, so it is refused with nothing queued.
TEST(KelvroSJWriters, ThePasswordIsWrittenAloneAndOutsideZeroTo9999Refused) {
  for (const int model : {sjKelvroSJ, sjKelvroSG}) {
    auto window = SJWWindow(model);
    ClearRequests(*window);
    window->PasswordEntered = true;
    // The text is read as decimal, leading zeros and all: 0042 is 42, or 0x2A.
    window->ChangePassword("0042");
    EXPECT_EQ(QueuedRequests(*window), (QStringList{"01,10,01,00,00,01,02,00,2A",
                                                 model == sjKelvroSJ ? "01,03,01,00,00,14" : "01,03,01,00,00,13"}));
    EXPECT_FALSE(window->PasswordEntered) << "the gate asks again";
    ClearRequests(*window);
    window->ChangePassword("9999");
    EXPECT_EQ(QueuedRequests(*window).value(0), "01,10,01,00,00,01,02,27,0F");
    // The edges of the range: one above it, a negative number, a number that would wrap to 0 in
    // one word, and no number at all.
    for (const char *refused : {"10000", "-999", "65536", ""}) {
      SCOPED_TRACE(refused);
      ClearRequests(*window);
      EXPECT_ANY_THROW(window->ChangePassword(refused));
      EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    }
  }
}

TEST(KelvroSJWriters, TheHolidayWriterRefusesALongSpanAndARuleWithoutCode) {
  auto window = SJWWindow(sjKelvroSJ);
  // The span counts both end years: 2000 to 2009 is ten and passes, 2010 makes it eleven.
  window->Tou.HolidayStartYear = "2000";
  window->Tou.HolidayEndYear = "2009";
  ClearRequests(*window);
  EXPECT_TRUE(window->WriteTOUHolidaySection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*window).size(), 26) << "13 writes, 13 reads";

  window->Tou.HolidayEndYear = "2010";
  ClearRequests(*window);
  {
    // Unlike a value that does not convert, this returns false after a message. The inner scope
    // gives each refusal its own dialog list.
    ScriptedDialogs dialogs;
    EXPECT_FALSE(window->WriteTOUHolidaySection(GatePassed()));
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: The scope of Holiday-setting is more than 10!"});
  }
  window->Tou.HolidayEndYear = "2009";
  window->Tou.HolidayRules[7].HolidayCode = -1;
  {
    ScriptedDialogs dialogs;
    EXPECT_FALSE(window->WriteTOUHolidaySection(GatePassed()));
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"Confirm: The HolidayCode and SchedNum should not be null, please set the code."});
  }
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

TEST(KelvroSJWriters, WriteAllOfEachModel) {
  auto sj = SJWWindow(sjKelvroSJ);
  ClearRequests(*sj);
  const TSettingsSend send = sj->SendAllSettings();
  EXPECT_EQ(send.Sent, (QStringList{"General", "Digital I/O", "TOU", "TOU Holiday"}));
  // The expected queue is put together from the single sections. Each call empties the queue and
  // returns its own list, so the order in which C++ evaluates the operands does not matter, but
  // leftovers remain and must be cleared before write-all runs again.
  QStringList expected = SJWSection(*sj, SJWS::General) + SJWSection(*sj, SJWS::DigitalIO) +
                         SJWSection(*sj, SJWS::Tou) + SJWSection(*sj, SJWS::TouHoliday);
  ClearRequests(*sj);
  sj->SendAllSettings();
  EXPECT_EQ(QueuedRequests(*sj), expected);

  auto sg = SJWWindow(sjKelvroSG);
  ClearRequests(*sg);
  EXPECT_EQ(sg->SendAllSettings().Sent, QStringList{"General"});
  EXPECT_EQ(QueuedRequests(*sg).size(), 3);
}

TEST(KelvroSJWriters, ARefusedValueStopsTheWriteAllBeforeAnythingIsQueued) {
  auto window = SJWWindow(sjKelvroSJ);
  window->General.CT1.clear();
  ClearRequests(*window);
  EXPECT_ANY_THROW(window->SendAllSettings());
  // CurrentSection stays at the section that threw, which lets a caller name it; a refused value
  // ends the write-all, unlike the holiday writer's own refusals in the next test.
  EXPECT_EQ(window->CurrentSection, "General");
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

// The holiday writer's span and code refusals are its own message in the
// write-all too: the holidays send nothing, the other sections go on, as
// on the VQT.
TEST(KelvroSJWriters, TheHolidayWritersRefusalsSkipItsSectionInTheWriteAll) {
  const struct {
    std::function<void(TFormKelvroSJForm &)> Spoil;
    QString Message;
  } cases[] = {
      {[](auto &w) { w.Tou.HolidayRules[0].HolidayCode = 256; },
       "Confirm: The HolidayCode and SchedNum should not be null, please set the code."},
      {[](auto &w) {
         w.Tou.HolidayStartYear = "2000";
         w.Tou.HolidayEndYear = "2010";
       },
       "Confirm: The scope of Holiday-setting is more than 10!"},
  };
  // A rule's second word keeps the year in the high byte and the code in the low one, so 256 does
  // not fit and gets the same message as a missing code.
  for (const auto &c : cases) {
    auto window = SJWWindow(sjKelvroSJ);
    c.Spoil(*window);
    ClearRequests(*window);
    ScriptedDialogs dialogs;
    const TSettingsSend sent = window->SendAllSettings();
    EXPECT_EQ(sent.Sent, (QStringList{"General", "Digital I/O", "TOU"})) << c.Message.toStdString();
    EXPECT_EQ(sent.Skipped, QStringList{"TOU Holiday"});
    EXPECT_EQ(dialogs.Messages(), QStringList{c.Message});
    const QStringList queued = QueuedRequests(*window);
    EXPECT_TRUE(queued.filter(QRegularExpression("^01,(6A|10,0A,EA),")).isEmpty()) << "no rule table, no span";
    EXPECT_FALSE(queued.filter(QRegularExpression("^01,10,08,00,")).isEmpty()) << "the programme goes";
  }
}

TEST(KelvroSJTouDecoder, TheBlocksFillTheTimeOfUseSettings) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  QVector<uint16_t> parameters(15, 0);
  parameters[7] = 2, parameters[10] = 1, parameters[14] = 0x00A5;
  window->DecodeRegisters(0x0800, parameters);
  EXPECT_TRUE(window->Tou.TOUEnable);
  EXPECT_EQ(window->Tou.BalanceTime, "01 00:00:00");
  EXPECT_EQ(window->TouFaultWord, "00A5");

  // A year's block is 92 words: month, day and schedule in threes up to word 89, then the year and
  // the number of holidays. 7, 4, 1 becomes 07-04 01.
  QVector<uint16_t> year2(92, 0);
  year2[0] = 7, year2[1] = 4, year2[2] = 1, year2[90] = 2014, year2[91] = 1;
  // One word too many at a known start: the block is ignored as a whole. It is tried first, while
  // the year is still empty, as the right block would hide a wrong acceptance.
  window->DecodeRegisters(0x0B5C, year2 + QVector<uint16_t>{0});
  EXPECT_TRUE(window->Tou.YearHolidays[1].YearSettings.isEmpty()) << "93 words at the second year are no block";
  window->DecodeRegisters(0x0B5C, year2);
  EXPECT_EQ(window->Tou.YearHolidays[1].Hiliday[0], "07-04 01");
  EXPECT_EQ(window->Tou.YearHolidays[1].YearSettings, "2014");
  EXPECT_EQ(window->Tou.YearHolidays[1].HolidayNum, "1");

  window->DecodeRegisters(0x0AEA, {1, 2013, 2022});
  EXPECT_TRUE(window->HolidayRulesEnabled);
  window->DecodeRegisters(0x0AEA, {0, 2013, 2022});
  EXPECT_FALSE(window->Tou.HoliSetEnable);
  EXPECT_FALSE(window->HolidayRulesEnabled);

  QVector<uint16_t> rules(100, 0);
  // Two words for each rule: 0x0C19 is month 12 and day 25, 0x0C03 is year 2000 + 12 and code 3.
  // 0xFFFF is split the same way, so an erased rule shows 255/255/2255 and not an empty date.
  rules[0] = 0x0C19, rules[1] = 0x0C03, rules[2] = 0xFFFF, rules[3] = 0xFFFF;
  window->DecodeRegisters(0xF600, rules);
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "12/25/2012");
  EXPECT_EQ(window->Tou.HolidayRules[0].HolidayCode, 3);
  EXPECT_EQ(window->Tou.HolidayRules[1].ActualDate, "255/255/2255");
  EXPECT_EQ(window->Tou.HolidayRules[1].HolidayCode, 255);
  QVector<uint16_t> schedules(50, 0);
  // A schedule has a whole word to itself, so 0xFFFF reads as 65535; as -1 it would look like no
  // choice made.
  schedules[0] = 0xFFFF;
  window->DecodeRegisters(0xF664, schedules);
  EXPECT_EQ(window->Tou.HolidayRules[0].Sched, 65535);
}

} // namespace
