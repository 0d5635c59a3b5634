// The set-up of the VQ meters' on-board data logs as the decoder reads it:
// header (registers and sectors in one word, the cumulative track bar), the
// 117-word register list and the timer block with the byte counts, and the
// header and timer words the writer builds from the mirror again.
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "platform/SysUtils.h"
#include "support/FamilyLogicFixture.h"

#include <gtest/gtest.h>

namespace {

using KelvroVQDataLogSetupW = TFormKelvroVQForm;

// Header, list and timer starts of logs 1 to 3.
constexpr uint16_t kHeader[] = {0x1100, 0x11C0, 0x1280};
constexpr uint16_t kList[] = {0x1102, 0x11C2, 0x1282};
constexpr uint16_t kTimer[] = {0x11B2, 0x1272, 0x1332};

QVector<uint16_t> ListWords(std::initializer_list<uint16_t> Registers) {
  QVector<uint16_t> words(Registers);
  words.resize(117);
  return words;
}

TEST(KelvroVQDataLogSetup, HeaderThenTimerGivesCountsAndByteFigures) {
  auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQT);
  window->DecodeRegisters(kHeader[0], QVector<uint16_t>{0x0A05, 15});
  const TKelvroVQDataLog &log = window->DataLogs[0];
  EXPECT_EQ(log.Registers, "10");
  EXPECT_EQ(log.Sectors, "5");
  EXPECT_EQ(log.Interval, "15");
  EXPECT_EQ(log.TrackBar, 5);
  EXPECT_EQ(window->DataLogRegisterCount[0], 10);
  EXPECT_EQ(window->DataLogListTarget, 0);
  window->DecodeRegisters(kTimer[0], QVector<uint16_t>(8, 0));
  EXPECT_EQ(log.BytesUsed, "20");
  EXPECT_EQ(log.BytesRemaining, "208");
  EXPECT_EQ(window->DataLogBytesFree[0], 208);
  // The header written back from the mirror.
  EXPECT_EQ(SettingsToWords(KelvroVQDataLogHeaderSettings(0), window->DataLogs), (QVector<uint16_t>{0x0A05, 15}));
}

TEST(KelvroVQDataLogSetup, TrackBarCountsTheSectorsOfTheLogsBefore) {
  struct Case {
    std::array<uint16_t, 3> Headers; // word 0 of logs 1, 2 and 3
    std::array<int, 3> TrackBars;
  };
  const Case cases[] = {
      {{0x0005, 0x0003, 0x0002}, {5, 8, 10}},
      {{0x0A00, 0x0A3F, 0x0001}, {0, 63, 64}},
      {{0xFFFF, 0xFFFF, 0xFFFF}, {255, 510, 765}},
  };
  for (const Case &c : cases) {
    auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQD);
    for (int n = 0; n < 3; ++n) {
      EXPECT_FALSE(window->DataLogSetupRead) << "before log 3's header";
      window->DecodeRegisters(kHeader[n], QVector<uint16_t>{c.Headers[size_t(n)], 0});
    }
    EXPECT_TRUE(window->DataLogSetupRead);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(window->DataLogs[size_t(n)].TrackBar, c.TrackBars[size_t(n)]) << n;
    EXPECT_EQ(window->DataLogListTarget, 2);
  }
}

TEST(KelvroVQDataLogSetup, RegisterListBuildsTheLogsEntries) {
  struct Case {
    QVector<uint16_t> Words;
    QStringList Lines;
  };
  // A register no parameter is, and the second register of a 32-bit
  // parameter without the first before it, are entries of their number with
  // the empty name: the list keeps every register it holds.
  const Case cases[] = {
      {ListWords({0x4002, 0x4003, 0x405A}), {"4002: Volts AN", "405A: THD Volts AN/AB"}},
      {ListWords({}), {}},
      {ListWords({0x4041, 0x406B, 0x4500}), {"4041: ", "406B: Harmonic V A 11st", "4500: Harmonic V A 32nd"}},
      {ListWords({0x0001, 0, 0x4000, 0x4001, 0x4001, 0xFFFF}), {"0001: ", "4000: Frequency", "4001: ", "FFFF: "}},
  };
  for (const Case &c : cases) {
    for (int n = 0; n < 3; ++n) {
      auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQF);
      window->DataLogLists[size_t(n)] = QStringList{"stale"};
      window->DecodeRegisters(kHeader[n], QVector<uint16_t>{0x0305, 1});
      window->DecodeRegisters(kList[n], c.Words);
      EXPECT_EQ(window->DataLogLists[size_t(n)], c.Lines) << n;
      EXPECT_EQ(window->DataLogs[size_t(n)].DataLogSet, c.Lines.isEmpty() ? "" : c.Lines.join(';') + ';') << n;
    }
  }
}

TEST(KelvroVQDataLogSetup, TimerBlockDatesAndTimes) {
  struct Case {
    QVector<uint16_t> Words;
    int Timer;
    QDate StartDate;
    QString StartTime;
    QDate EndDate;
    QString EndTime;
  };
  // No date reads as the zero date, which the set-up pages show as it is,
  // at its time of day, or midnight where its time is none too. Beside a
  // date, a time that is no time of day reads as its bytes' numbers.
  const QDate none = kKelvroVQFirstLogDate;
  const Case cases[] = {
      {{1, 0x1003, 0x0F0C, 0x1E2D, 0x1103, 0x0F17, 0x3B3B, 0},
       1, QDate(2016, 3, 15), "12:30:45", QDate(2017, 3, 15), "23:59:59"},
      // Never set up: month 0 is no date.
      {{0, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0}, 0, none, "00:00:00", none, "00:00:00"},
      // An unset timer reads 0xFFFF: no date, no time, and the block is read to its end.
      {{0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 0, none, "00:00:00", none, "00:00:00"},
      // Hour 24 is no time of day: its numbers; the end after it is still taken.
      {{1, 0x1003, 0x0F18, 0x0000, 0x1103, 0x0F17, 0x3B3B, 0},
       1, QDate(2016, 3, 15), "24:00:00", QDate(2017, 3, 15), "23:59:59"},
      // Minute 60 and second 60 of a date; hour 31, and all ones.
      {{0, 0x1003, 0x0F0C, 0x3C00, 0x1103, 0x0F17, 0x3B3C, 0},
       0, QDate(2016, 3, 15), "12:60:00", QDate(2017, 3, 15), "23:59:60"},
      {{0, 0x1003, 0x0F1F, 0x1E2D, 0x1103, 0x0FFF, 0xFFFF, 0},
       0, QDate(2016, 3, 15), "31:30:45", QDate(2017, 3, 15), "255:255:255"},
      // Minute 60 and second 60 beside February 30th and a year byte of 100:
      // no date, midnight; month 13 beside a time of day: no date, that time.
      {{0, 0x1002, 0x1E00, 0x3C00, 0x6401, 0x0100, 0x003C, 0}, 0, none, "00:00:00", none, "00:00:00"},
      {{0, 0x100D, 0x0F0C, 0x1E2D, 0, 0, 0, 0}, 0, none, "12:30:45", none, "00:00:00"},
  };
  for (const Case &c : cases) {
    for (int n = 0; n < 3; ++n) {
      auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQT);
      window->DecodeRegisters(kHeader[n], QVector<uint16_t>{0x0A05, 1});
      TKelvroVQDataLog &log = window->DataLogs[size_t(n)];
      log.StartTime = log.EndTime = "07:07:07";
      log.StartDate = log.EndDate = QDate(2020, 2, 2);
      window->DecodeRegisters(kTimer[n], c.Words);
      EXPECT_EQ(log.LoggingTimer, c.Timer);
      EXPECT_EQ(log.StartDate, c.StartDate) << c.Words[1];
      EXPECT_EQ(log.StartTime, c.StartTime) << c.Words[2];
      EXPECT_EQ(log.EndDate, c.EndDate) << c.Words[4];
      EXPECT_EQ(log.EndTime, c.EndTime) << c.Words[5];
      // The byte counts follow the header also after a time that is none.
      EXPECT_EQ(log.BytesUsed, "20");
      EXPECT_EQ(log.BytesRemaining, "208");
    }
  }
}

TEST(KelvroVQDataLogSetup, TheWriterPacksDatesAndTimesIntoSharedWords) {
  TKelvroVQDataLogs logs;
  TKelvroVQDataLog &log = logs[1];
  log.LoggingTimer = 1;
  log.StartDate = QDate(2016, 3, 15);
  log.StartTime = "12:30:45";
  log.EndDate = QDate(2017, 3, 15);
  log.EndTime = "23:59:59";
  EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs),
            (QVector<uint16_t>{1, 0x1003, 0x0F0C, 0x1E2D, 0x1103, 0x0F17, 0x3B3B, 0}));
  // The zero date stands for 2000-01-01.
  log.StartDate = kKelvroVQNoDate;
  EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs).mid(1, 2), (QVector<uint16_t>{0x0001, 0x010C}));
  log.EndDate = QDate(2100, 1, 1);
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs), ERangeError);
  log.EndDate = QDate(1999, 12, 31);
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs), ERangeError);
  // A time is any three numbers of a byte each.
  log.EndDate = QDate(2017, 3, 15);
  log.EndTime = "24:60:61";
  EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs).mid(4, 3), (QVector<uint16_t>{0x1103, 0x0F18, 0x3C3D}));
  log.EndTime = "256:00:00";
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs), ERangeError);
  log.EndTime = "noon";
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogTimerSettings(1), logs), EConvertError);
}

// A start or end whose date is one and whose hour, minute or second is no
// time of day goes back as its words, date and time; a date or time the
// user changed is sent with the rest of the point as it stands.
TEST(KelvroVQDataLogSetup, ATimeThatIsNoTimeOfDayGoesBackAsItsBytes) {
  const QVector<uint16_t> points[] = {
      {0x1003, 0x0F18, 0x0000}, // hour 24
      {0x1003, 0x0F1F, 0x1E2D}, // hour 31
      {0x1003, 0x0F0C, 0x3C00}, // minute 60
      {0x1003, 0x0F0C, 0x1E3C}, // second 60
      {0x1003, 0x0FFF, 0xFFFF}, // all ones
      {0x1003, 0x0F0C, 0x1E2D}, // a time of day
  };
  for (const QVector<uint16_t> &point : points) {
    SCOPED_TRACE(point[1]);
    const QVector<uint16_t> words = QVector<uint16_t>{1} + point + point + QVector<uint16_t>{0};
    auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQD);
    window->DecodeRegisters(kHeader[2], QVector<uint16_t>{0x0A05, 1});
    window->DecodeRegisters(kTimer[2], words);
    EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(2), window->DataLogs).mid(0, 7), words.mid(0, 7));
    TKelvroVQDataLog &log = window->DataLogs[2];
    log.StartTime = "06:00:00";
    log.EndDate = QDate(2026, 12, 15);
    const QVector<uint16_t> changed = SettingsToWords(KelvroVQDataLogTimerSettings(2), window->DataLogs);
    EXPECT_EQ(changed.mid(1, 3), (QVector<uint16_t>{0x1003, 0x0F06, 0x0000})) << "a time changed";
    EXPECT_EQ(changed.mid(4, 3), (QVector<uint16_t>{0x1A0C, uint16_t(0x0F00 | (point[1] & 0xFF)), point[2]}))
        << "a date changed: the time as it shows";
  }
}

// A start or end that the meter holds as no date (a timer never set up:
// words all 0 or all 0xFFFF) goes back as the words it came from while its
// date and time are as they read; a date or time the user changed is sent
// as it stands.
TEST(KelvroVQDataLogSetup, AStartOrEndThatHoldsNoDateGoesBackAsItCame) {
  const QVector<uint16_t> blocks[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0},
      // A start set, an end erased.
      {1, 0x1003, 0x0F0C, 0x1E2D, 0xFFFF, 0xFFFF, 0xFFFF, 0},
  };
  for (const QVector<uint16_t> &words : blocks) {
    SCOPED_TRACE(words[1]);
    auto window = NewFamilyWindow<KelvroVQDataLogSetupW>(vqVQT);
    window->DecodeRegisters(kHeader[1], QVector<uint16_t>{0x0A05, 1});
    window->DecodeRegisters(kTimer[1], words);
    EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), window->DataLogs).mid(0, 7), words.mid(0, 7));
    TKelvroVQDataLog &log = window->DataLogs[1];
    log.EndTime = "06:00:00";
    EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), window->DataLogs).mid(4, 3),
              (QVector<uint16_t>{0x0001, 0x0106, 0x0000}))
        << "a time changed: 2000-01-01 06:00:00";
    log.EndTime = "00:00:00";
    log.EndDate = QDate(2026, 12, 15);
    EXPECT_EQ(SettingsToWords(KelvroVQDataLogTimerSettings(1), window->DataLogs).mid(4, 3),
              (QVector<uint16_t>{0x1A0C, 0x0F00, 0x0000}));
  }
}

TEST(KelvroVQDataLogSetup, HeaderCountsAreBytes) {
  TKelvroVQDataLogs logs;
  logs[2].Registers = "117";
  logs[2].Sectors = "63";
  logs[2].Interval = "1440";
  EXPECT_EQ(SettingsToWords(KelvroVQDataLogHeaderSettings(2), logs), (QVector<uint16_t>{0x753F, 1440}));
  logs[2].Registers = "256";
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogHeaderSettings(2), logs), ERangeError);
  logs[2].Registers = "ten";
  EXPECT_THROW(SettingsToWords(KelvroVQDataLogHeaderSettings(2), logs), EConvertError);
  // The parameter keys of the rows, in file order.
  QStringList keys;
  for (const auto &row : KelvroVQDataLogHeaderSettings(2).Rows) keys << row.Key;
  for (const auto &row : KelvroVQDataLogTimerSettings(2).Rows) keys << row.Key;
  EXPECT_EQ(keys, (QStringList{"Log3_Registers", "Log3_Sectors", "Log3_Interval", "Log3_LoggingTimer",
                               "Log3_StartDate", "Log3_StartTime", "Log3_EndDate", "Log3_EndTime"}));
}

} // namespace
