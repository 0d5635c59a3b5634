// What an SJ window read it writes back word for word: the words a meter
// may hold beyond what the pages offer (baud rates the list lacks, a billing
// mode past the radio pair, an erased or late holiday-rule table, a setpoint
// its item's text rounds) go back unchanged through the section writers;
// what the meter cannot hold (a password with letters, a rule year outside
// one byte from 2000) is refused with nothing queued.
#include "families/sj/frmKelvroSJForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/RequestWords.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace KelvroSJWordsBackTest {
namespace {

using Section = TKelvroSJSection;

// The General block of a meter: password 7, address 17, 9600 baud, PT
// 400.0/100.0 V, CT 100/5 A, parity None 1; the SG reads its first 19 words.
QVector<uint16_t> General(int Model, uint16_t Baud) {
  const QVector<uint16_t> words{7, 17, Baud, 0, 0, 0, 4000, 1000, 100, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 1};
  return words.mid(0, Model == sjKelvroSJ ? 20 : 19);
}

// A window of Model that read General and, on the Kelvro-SJ, the Digital
// I/O blocks and a time-of-use programme of zeros.
std::unique_ptr<TFormKelvroSJForm> ReadWindow(int Model, uint16_t Baud = 9600) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(Model);
  window->DecodeRegisters(0x0100, General(Model, Baud));
  if (Model == sjKelvroSJ) {
    window->DecodeRegisters(0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 5000, 14, 1, 1500});
    window->DecodeRegisters(0x03CD, {9600, 3, 0});
    window->DecodeRegisters(0x03D0, {0x0005, 1});
    for (int b = int(TKelvroSJBlock::DaylightSaving); b <= int(TKelvroSJBlock::HolidayRuleSchedules); ++b) {
      const TRegisterRead read = *KelvroSJRead(TKelvroSJBlock(b), sjKelvroSJ);
      window->DecodeRegisters(read.Start, QVector<uint16_t>(read.Count, 0));
    }
  }
  return window;
}

// The requests of Which (the password gate passed); its refusal fails the test.
QStringList Sent(TFormKelvroSJForm &Window, Section Which) {
  ClearRequests(Window);
  try {
    Window.WriteSection(GatePassed(), Which);
  } catch (const std::exception &e) {
    ADD_FAILURE() << "refused: " << e.what();
  }
  return QueuedRequests(Window);
}

// The words of the first request of Which that writes at Start.
QVector<uint16_t> WrittenAt(TFormKelvroSJForm &Window, Section Which, const QString &Start) {
  for (const QString &request : Sent(Window, Which))
    if (request.section(QLatin1Char(','), 2, 3) == Start) return WriteRequestWords(request);
  ADD_FAILURE() << "nothing written at " << Start.toStdString();
  return {};
}

TEST(KelvroSJWordsBack, BaudRatesTheListLacksGoBackAsTheyCame) {
  for (const uint16_t baud : {uint16_t(600), uint16_t(57600), uint16_t(0)})
    for (const int model : {sjKelvroSJ, sjKelvroSG}) {
      SCOPED_TRACE(QStringLiteral("%1 baud, model %2").arg(baud).arg(model).toStdString());
      auto window = ReadWindow(model, baud);
      EXPECT_EQ(window->General.Baudrate, QString::number(baud));
      EXPECT_EQ(WrittenAt(*window, Section::General, "01,00").value(2), baud);
      if (model != sjKelvroSJ) continue;
      // The module port's rate at 0x03CD.
      window->DecodeRegisters(0x03CD, {baud, 3, 0});
      EXPECT_EQ(WrittenAt(*window, Section::DigitalIO, "03,CD"), (QVector<uint16_t>{baud, 3, 0}));
    }
}

// I A at CT 100/5 shows 12346 as "246.9", which converts to 12345: the word
// read goes back while the item and its text stand; another text converts.
TEST(KelvroSJWordsBack, AnAlarmSetpointGoesBackAsItsWordWhileItsTextStands) {
  auto window = ReadWindow(sjKelvroSJ);
  window->DecodeRegisters(0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 12346, 7, 1, 12346});
  ASSERT_EQ(window->DigitalIO.DO1AlarmSetpoint, "246.9");
  EXPECT_EQ(WrittenAt(*window, Section::DigitalIO, "03,C0").mid(9), (QVector<uint16_t>{12346, 7, 1, 12346}));
  window->DigitalIO.DO2AlarmSetpoint = "250.0";
  EXPECT_EQ(WrittenAt(*window, Section::DigitalIO, "03,C0").value(12), 12500) << "a text the user gave converts";
  window->DigitalIO.DO2AlarmSetpoint = "246.9";
  EXPECT_EQ(WrittenAt(*window, Section::DigitalIO, "03,C0").value(12), 12346) << "the text read is back";
  // A new CT ratio shows the word otherwise: the text converts at it.
  window->DecodeRegisters(0x0100, {7, 17, 9600, 0, 0, 0, 4000, 1000, 200, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 1});
  EXPECT_NE(WrittenAt(*window, Section::DigitalIO, "03,C0").value(12), 12346);
}

TEST(KelvroSJWordsBack, ABillingModePastTheRadioPairGoesBack) {
  for (const uint16_t mode : {uint16_t(2), uint16_t(40000), uint16_t(0xFFFF)}) {
    auto window = ReadWindow(sjKelvroSJ);
    QVector<uint16_t> parameters(15, 0);
    parameters[9] = mode;
    window->DecodeRegisters(0x0800, parameters);
    EXPECT_EQ(WrittenAt(*window, Section::Tou, "08,00").value(9), mode);
  }
}

// An erased rule table, and years the meter holds past 2099, go back as the
// words they came from (the rule table goes with the maker's function 6A).
TEST(KelvroSJWordsBack, HolidayRuleWordsGoBackAsTheyCame) {
  auto window = ReadWindow(sjKelvroSJ);
  QVector<uint16_t> rules(100, 0xFFFF);
  rules[2] = 0x0C19, rules[3] = 0x6401;  // 12/25/2100, code 1
  rules[4] = 0x0704, rules[5] = 0xFF03;  // 07/04/2255, code 3
  window->DecodeRegisters(0xF600, rules);
  window->DecodeRegisters(0xF664, QVector<uint16_t>(50, 0xFFFF));
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "255/255/2255");
  EXPECT_EQ(window->Tou.HolidayRules[1].ActualDate, "12/25/2100");
  window->Tou.HolidayStartYear = window->Tou.HolidayEndYear = "2027";
  const QStringList sent = Sent(*window, Section::TouHoliday);
  const QStringList dates = sent.filter(QRegularExpression("^01,6A,F6,00,"));
  ASSERT_EQ(dates.size(), 1);
  EXPECT_EQ(WriteRequestWords(dates[0]), rules);
  const QStringList schedules = sent.filter(QRegularExpression("^01,6A,F6,64,"));
  ASSERT_EQ(schedules.size(), 1);
  EXPECT_EQ(WriteRequestWords(schedules[0]), QVector<uint16_t>(50, 0xFFFF));
}

TEST(KelvroSJWordsBack, RefusalsNameTheSettingAndQueueNothing) {
  struct Case {
    const char *What;
    int Model;
    Section Which;
    std::function<void(TFormKelvroSJForm &)> Set;
    const char *Message;
  };
  const Case cases[] = {
      {"a password with a letter", sjKelvroSJ, Section::General, [](auto &w) { w.General.Password = "12a"; },
       "Password: '12a' is not a valid integer value"},
      {"an SG password with a sign", sjKelvroSG, Section::General, [](auto &w) { w.General.Password = "+12"; },
       "Password: '+12' is not a valid integer value"},
      {"a rule year before 2000", sjKelvroSJ, Section::TouHoliday,
       [](auto &w) { w.Tou.HolidayRules[2].ActualDate = "12/25/1999"; }, "Rule 3 Date year must be from 2000 to 2255."},
      {"a rule year after 2255", sjKelvroSJ, Section::TouHoliday,
       [](auto &w) { w.Tou.HolidayRules[2].ActualDate = "12/25/2256"; }, "Rule 3 Date year must be from 2000 to 2255."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    auto window = ReadWindow(c.Model);
    window->Tou.HolidayStartYear = window->Tou.HolidayEndYear = "2027";
    c.Set(*window);
    ClearRequests(*window);
    try {
      window->WriteSection(GatePassed(), c.Which);
      ADD_FAILURE() << "queued " << QueuedRequests(*window).join(" ").toStdString();
    } catch (const std::exception &e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.Message))) << e.what();
    }
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  }
}

// A rule date of the user's reaches the meter with its century (12/25/2130
// as year byte 130), whatever separator stands before its year.
TEST(KelvroSJWordsBack, ARuleDateTheUserGaveKeepsItsCentury) {
  const struct {
    const char *Date;
    uint16_t First, YearByte;
  } cases[] = {{"12/25/2130", 0x0C19, 130}, {"07-04-2013", 0x0704, 13}, {"7:4:2013", 0x0704, 13},
               {"07 04 2013", 0x0704, 13}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Date);
    auto window = ReadWindow(sjKelvroSJ);
    window->Tou.HolidayStartYear = window->Tou.HolidayEndYear = "2027";
    window->Tou.HolidayRules[0] = {QString::fromLatin1(c.Date), 1, 0};
    const QStringList dates = Sent(*window, Section::TouHoliday).filter(QRegularExpression("^01,6A,F6,00,"));
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(WriteRequestWords(dates[0]).mid(0, 2), (QVector<uint16_t>{c.First, uint16_t(c.YearByte << 8 | 1)}));
  }
}

} // namespace
} // namespace KelvroSJWordsBackTest
