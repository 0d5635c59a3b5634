// The time-of-use writers built once for the VQT and the SJ meters, driven
// as the time-of-use pages drive them (each family's page adapter over a
// window of its edition with tariffs): the request texts of each family
// typed from the meters' request tables, where each text's fields land,
// and the refusals that queue nothing (a field of three digits, an empty
// holiday, a span of more than ten years, a rule code that is not one byte).
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_TOUSettings.h"
#include "families/tou/TouWriters.h"
#include "families/tou/cstTou.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQT_TOUSettings.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/RequestWords.h"
#include "support/ScriptedDialogs.h"

#include "support/TouSettingsFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A family's edition with tariffs: a window holding a programme, and the
// page adapter whose writers the time-of-use pages call.
struct TouWInstance {
  const char *Name;
  std::unique_ptr<TFormDeviceLogic> (*NewWindow)(const TTouSettings &Tou);
  const TTouPageFamily &(*Page)();
  uint16_t Shift;     // subtracted from the VQT's registers
  bool HolidaySwitch; // the holiday tables turned on first (the VQT's 0x1039)
};

// A window of W's Model that holds Tou as a loaded file gives it.
template <class W, int Model> std::unique_ptr<TFormDeviceLogic> TouWWindow(const TTouSettings &Tou) {
  auto window = NewFamilyWindow<W>(Model);
  window->Tou = Tou;
  ImportOwnSettings(*window);
  return window;
}

const TouWInstance kTouWInstances[] = {
    {"VQT", TouWWindow<TFormKelvroVQForm, vqVQT>, TFrameYQT_TOUSettings::Family, 0, true},
    {"SJ", TouWWindow<TFormKelvroSJForm, sjKelvroSJ>, TFrameYJ_TOUSettings::Family, 0x7000, false}};

// The requests the page's programme writer queues for Tou.
QStringList TouProgrammeSent(const TouWInstance &I, const TTouSettings &Tou) {
  const auto window = I.NewWindow(Tou);
  I.Page().Write(*window, GatePassed());
  return QueuedRequests(*window);
}
// The page's holiday writer for Tou: whether it queued, and what.
std::pair<bool, QStringList> TouHolidaySent(const TouWInstance &I, const TTouSettings &Tou) {
  const auto window = I.NewWindow(Tou);
  const bool queued = I.Page().WriteHolidays(*window, GatePassed());
  return {queued, QueuedRequests(*window)};
}
// Every holiday write's words converted, as the write-all converts them
// (where a refusal raises instead of being shown).
void TouHolidayWordsOf(const TTouSettings &Tou) {
  for (const TTouWrite &write : TouHolidayWrites()) TouWriteWords(write, Tou);
}

// A programme every field of which converts: no seasons, holidays or
// segments in use ("00-00 00"), the billing on the 1st, DST format 1 off,
// the ten years 2013 to 2022 without holidays, every rule 01/01/2013 code 0
// on schedule 1.
TTouSettings TouWFilled() { return TouFilledSettings(); }

// Where the instance keeps what the VQT keeps at VqtStart: the blocks 0x7000
// lower, the rules 0x100 lower.
uint16_t TouWStart(const TouWInstance &I, uint16_t VqtStart) {
  if (!I.Shift) return VqtStart;
  return uint16_t(VqtStart >= 0xF000 ? VqtStart - 0x100 : VqtStart - I.Shift);
}
// An address as two request bytes: "7A,90".
QString TouWAddress(uint16_t Start) {
  return QStringLiteral("%1,%2").arg(Start >> 8, 2, 16, QLatin1Char('0')).arg(Start & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
// The write among Requests at the instance's place of VQT register VqtStart.
QString TouWWriteAt(const QStringList &Requests, const TouWInstance &I, uint16_t VqtStart) {
  const QString address = TouWAddress(TouWStart(I, VqtStart));
  for (const QString &request : Requests)
    if (!request.startsWith("01,03") && request.mid(6, 5) == address) return request;
  ADD_FAILURE() << "no write at " << address.toStdString();
  return {};
}
// A VQT request text with its address moved to the instance's place.
QString TouWAt(const TouWInstance &I, const QString &VqtText) {
  QStringList bytes = VqtText.split(QLatin1Char(','));
  const uint16_t start = TouWStart(I, uint16_t(bytes[2].toUInt(nullptr, 16) << 8 | bytes[3].toUInt(nullptr, 16)));
  return (QStringList{bytes[0], bytes[1], TouWAddress(start)} + bytes.mid(4)).join(QLatin1Char(','));
}

TEST(TouWriters, ProgrammeRequestsOfEachInstance) {
  const TTouSettings tou = TouWFilled();
  QStringList vqtHeads{"01,10,78,00,00,0E,1C", "01,10,78,20,00,24,48"};
  QStringList vqtReads{"01,03,78,00,00,0F", "01,03,78,20,00,24"};
  for (int d = 0; d < kTouDaySchedules; ++d) {
    const QString at = TouWAddress(uint16_t(0x7844 + 0x2A * d));
    vqtHeads << "01,10," + at + ",00,2A,54";
    vqtReads << "01,03," + at + (d % 2 == 0 ? ",00,2B" : ",00,2A");
  }
  vqtHeads << "01,10,7A,90,00,2D,5A" << "01,10,7A,BD,00,2D,5A" << "01,10,77,00,00,18,30";
  vqtReads << "01,03,7A,90,00,2E" << "01,03,7A,BD,00,2D";
  for (const TouWInstance &i : kTouWInstances) {
    SCOPED_TRACE(i.Name);
    QStringList heads, reads;
    for (const QString &h : vqtHeads) heads << TouWAt(i, h);
    for (const QString &r : vqtReads) reads << TouWAt(i, r);
    reads << (i.Shift ? "01,03,01,84,00,07" : "01,03,71,84,00,07") << TouWAt(i, "01,03,77,00,00,18");
    const QStringList requests = TouProgrammeSent(i, tou);
    ASSERT_EQ(requests.size(), 39) << "19 writes, 20 reads";
    QStringList gotHeads, gotReads;
    for (qsizetype n = 0; n < 19; ++n) gotHeads << WriteRequestHead(requests[n]);
    EXPECT_EQ(gotHeads, heads);
    EXPECT_EQ(requests.mid(19), reads);
    EXPECT_EQ(requests[19 + 18], i.Shift ? "01,03,01,84,00,07" : "01,03,71,84,00,07") << "the 19th read";
    for (qsizetype n = 0; n < 19; ++n)
      EXPECT_EQ(WriteRequestWords(requests[n]).size(), WriteRequestHead(requests[n]).section(',', 5, 5).toInt(nullptr, 16));
  }
}

TEST(TouWriters, WhereTheProgrammeTextsLand) {
  struct Case {
    const char *What;
    std::function<void(TTouSettings &)> Set;
    uint16_t Write; // the VQT write's start
    int Word;
    QVector<uint16_t> Words;
  };
  const Case cases[] = {
      {"03-21 02", [](TTouSettings &t) { t.TimeZone[0] = "03-21 02"; }, 0x7820, 0, {3, 21, 2}},
      {"3-21 2, unpadded", [](TTouSettings &t) { t.TimeZone[0] = "3-21 2"; }, 0x7820, 0, {3, 21, 2}},
      {"blanks around", [](TTouSettings &t) { t.TimeZone[11] = " 1-5 3"; }, 0x7820, 33, {1, 5, 3}},
      {"DayTime14_14 at 0x7A8D", [](TTouSettings &t) { t.DayTime[13][13] = "23:45 4"; }, 0x7A66, 0x7A8D - 0x7A66,
       {23, 45, 4}},
      {"OfficialHoliday16 opens the second block", [](TTouSettings &t) { t.OfficialHoliday[15] = "07-04 01"; },
       0x7ABD, 0, {7, 4, 1}},
      {"billing 01 00:00:00 by the month",
       [](TTouSettings &t) {
         t.BalanceType = 0;
         t.BalanceTime = "01 00:00:00";
       },
       0x7800, 9, {0, 1, 0, 0, 0}},
      {"BalanceType -1", [](TTouSettings &t) { t.BalanceType = -1; }, 0x7800, 9, {0xFFFF}},
      {"counts and switches",
       [](TTouSettings &t) {
         t.YearTimeZoneNo = "12", t.DailyMeterNo = "14", t.DailyNo = "8", t.TariffNo = "3", t.TOUEnable = true;
       },
       0x7800, 0, {12, 14, 8, 3, 0, 0, 0, 1}},
      {"DSTStartMonth1 Mar", [](TTouSettings &t) { t.DSTStartMonth1 = 2; }, 0x7700, 2, {3}},
      {"DSTStartWeek2 Sun, DSTStartWeekNum2 5th",
       [](TTouSettings &t) {
         t.DSTStartWeek2 = 0;
         t.DSTStartWeekNum2 = 4;
       },
       0x7700, 13, {0, 5}},
  };
  for (const TouWInstance &i : kTouWInstances)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(i.Name) + ": " + c.What);
      TTouSettings tou = TouWFilled();
      c.Set(tou);
      const QVector<uint16_t> words = WriteRequestWords(TouWWriteAt(TouProgrammeSent(i, tou), i, c.Write));
      EXPECT_EQ(words.mid(c.Word, c.Words.size()), c.Words);
    }
}

TEST(TouWriters, ATextThatDoesNotConvertQueuesNothing) {
  const std::function<void(TTouSettings &)> refused[] = {
      [](TTouSettings &t) { t.TimeZone[0] = "65536-5 3"; }, // a field no word holds
      [](TTouSettings &t) { t.OfficialHoliday[29].clear(); }, // an empty holiday
      [](TTouSettings &t) { t.DayTime[0][0] = "7:3O 1"; },    // a letter
      [](TTouSettings &t) { t.TariffNo = "x"; },
  };
  for (const TouWInstance &i : kTouWInstances)
    for (const auto &set : refused) {
      TTouSettings tou = TouWFilled();
      set(tou);
      const auto window = i.NewWindow(tou);
      EXPECT_THROW(i.Page().Write(*window, GatePassed()), EConvertError) << i.Name;
      EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    }
}

TEST(TouWriters, HolidayRequestsOfEachInstance) {
  TTouSettings tou = TouWFilled();
  tou.YearHolidays[2].Hiliday[3] = "07-04 01";
  tou.HolidayRules[0] = {"07/04/2013", 1, 0};
  tou.HolidayRules[1].Sched = -1;
  for (const TouWInstance &i : kTouWInstances) {
    SCOPED_TRACE(i.Name);
    const auto [queued, requests] = TouHolidaySent(i, tou);
    ASSERT_TRUE(queued);
    const int enable = i.HolidaySwitch ? 1 : 0;
    ASSERT_EQ(requests.size(), enable + 13 + 13);
    if (enable) {
      EXPECT_EQ(requests[0], "01,10,10,39,00,01,02,00,01");
    }
    QStringList heads{TouWAt(i, "01,10,7A,EA,00,03,06")}, reads{TouWAt(i, "01,03,7A,EA,00,03")};
    for (int k = 0; k < kTouHolidayYears; ++k) {
      const QString address = TouWAddress(TouWStart(i, uint16_t(0x7B00 + 0x5C * k)));
      heads << "01,10," + address + ",00,5C,B8";
      reads << "01,03," + address + (k % 2 == 0 ? ",00,5D" : ",00,5C");
    }
    heads << TouWAt(i, "01,6A,F7,00,00,64,C8") << TouWAt(i, "01,6A,F7,64,00,32,64");
    reads << TouWAt(i, "01,03,F7,00,00,64") << TouWAt(i, "01,03,F7,64,00,32");
    QStringList gotHeads;
    for (qsizetype n = enable; n < enable + 13; ++n) gotHeads << WriteRequestHead(requests[n]);
    EXPECT_EQ(gotHeads, heads);
    EXPECT_EQ(requests.mid(enable + 13), reads);

    EXPECT_EQ(WriteRequestWords(requests[enable]), (QVector<uint16_t>{0, 2013, 2022}));
    // Year2Hiliday4 in block 3 only, words 9 to 11; the block's year and count last.
    const QVector<uint16_t> third = WriteRequestWords(requests[enable + 3]);
    EXPECT_EQ(third.mid(9, 3), (QVector<uint16_t>{7, 4, 1}));
    EXPECT_EQ(third.mid(90), (QVector<uint16_t>{2015, 0}));
    EXPECT_EQ(WriteRequestWords(requests[enable + 1]).mid(9, 3), (QVector<uint16_t>(3, 0)));
    // Rule 1: 07/04/2013 code 1 as the bytes 07, 04, 0D, 01; Sched2 -1 as 0xFFFF.
    EXPECT_TRUE(requests[enable + 11].startsWith(TouWAt(i, "01,6A,F7,00,00,64,C8") + ",07,04,0D,01,01,01,0D,00"));
    EXPECT_EQ(WriteRequestWords(requests[enable + 12]).mid(0, 3), (QVector<uint16_t>{0, 0xFFFF, 0}));
  }
}

TEST(TouWriters, TheSpanCoversTenYearsAtMost) {
  struct Case {
    const char *Start, *End;
    bool Written;
  };
  const Case cases[] = {{"2013", "2022", true},  {"2000", "2009", true},  {"2013", "2023", false},
                        {"2000", "2010", false}, {"2012", "2023", false}, {"2020", "2013", true}};
  for (const TouWInstance &i : kTouWInstances)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(i.Name) + " " + c.Start + " to " + c.End);
      TTouSettings tou = TouWFilled();
      tou.HolidayStartYear = c.Start;
      tou.HolidayEndYear = c.End;
      ScriptedDialogs dialogs;
      const auto [queued, queue] = TouHolidaySent(i, tou);
      EXPECT_EQ(queued, c.Written);
      EXPECT_EQ(queue.isEmpty(), !c.Written);
      EXPECT_EQ(dialogs.Messages(),
                c.Written ? QStringList() : QStringList{"Confirm: The scope of Holiday-setting is more than 10!"});
      if (!c.Written) {
        EXPECT_EQ(dialogs.Shown[0].Buttons, TMsgButtons::OK);
        EXPECT_THROW(TouHolidayWordsOf(tou), ERangeError);
      }
    }
}

TEST(TouWriters, ARuleCodeThatIsNoByteQueuesNothing) {
  for (const TouWInstance &i : kTouWInstances)
    for (const int code : {-1, 256}) {
      SCOPED_TRACE(std::string(i.Name) + " code " + std::to_string(code));
      TTouSettings tou = TouWFilled();
      tou.HolidayRules[49].HolidayCode = code;
      ScriptedDialogs dialogs;
      const auto [queued, queue] = TouHolidaySent(i, tou);
      EXPECT_FALSE(queued);
      EXPECT_TRUE(queue.isEmpty());
      EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: " + STouHolidayCodeMissing});
      try {
        TouHolidayWordsOf(tou);
        ADD_FAILURE() << "converted";
      } catch (const ERangeError &e) {
        EXPECT_EQ(e.Message(), STouHolidayCodeMissing);
      }
    }
}

// The ten-year holiday writer takes a rule date with any of the rule
// dialog's separators before its year.
TEST(TouWriters, ARuleDateOfAnySeparatorIsWritten) {
  for (const TouWInstance &i : kTouWInstances)
    for (const char *date : {"07-04-2013", "7:4:2013", "07 04 2013"}) {
      TTouSettings tou = TouWFilled();
      tou.HolidayRules[3].ActualDate = QString::fromLatin1(date);
      const auto [queued, queue] = TouHolidaySent(i, tou);
      EXPECT_TRUE(queued) << i.Name << " " << date;
      const QStringList rules = queue.filter(QRegularExpression(",6A,F[67],00,"));
      ASSERT_EQ(rules.size(), 1) << i.Name;
      // Rule 4's words: month and day, then the year - 2000 over the code.
      EXPECT_EQ(WriteRequestWords(rules[0]).mid(6, 2), (QVector<uint16_t>{0x0704, 0x0D00})) << i.Name << " " << date;
    }
}

TEST(TouWriters, ARuleDateThatDoesNotConvertQueuesNothing) {
  for (const TouWInstance &i : kTouWInstances) {
    TTouSettings tou = TouWFilled();
    tou.HolidayRules[3].ActualDate = "7/4/13x";
    const auto window = i.NewWindow(tou);
    EXPECT_THROW(i.Page().WriteHolidays(*window, GatePassed()), EConvertError) << i.Name;
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  }
}

} // namespace
