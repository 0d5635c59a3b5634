// The data-log set-up writers: the exact requests of each log (header,
// 234-byte address list, width table, timer, read-backs), written out by hand
// from the block layout; the registers-count message; the refusals of a list
// longer than a record, a byte field outside 0 to 255 and an entry that is no
// hex register, each with nothing queued; a list read that no text can say
// sent back as read.
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "platform/SysUtils.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

using DataLogWritersW = TFormKelvroVQForm;

QString ZeroBytes(int N) { return QStringLiteral(",00").repeated(N); }

std::unique_ptr<DataLogWritersW> DataLogWritersWindow(int Log, const QString &Registers, const QString &List) {
  auto w = NewFamilyWindow<DataLogWritersW>(vqVQT);
  TKelvroVQDataLog &log = w->DataLogs[size_t(Log)];
  log.Registers = Registers, log.Sectors = "5", log.Interval = "15", log.LoggingTimer = 1;
  log.StartDate = QDate(2013, 7, 4), log.StartTime = "08:30:05";
  log.EndDate = QDate(2014, 12, 31), log.EndTime = "23:59:59";
  log.DataLogSet = List;
  ImportOwnSettings(*w);
  return w;
}

// The timer block of the window above.
const QString kTimerBytes = ",00,01,0D,07,04,08,1E,05,0E,0C,1F,17,3B,3B";

TEST(KelvroVQDataLogWriters, EachLogWritesItsBlocksAndReadsThemBack) {
  struct Case {
    int Log;
    QString Registers, List;
    QStringList Expected;
  };
  const Case cases[] = {
      // 4002 is 32 bits wide (two addresses), 405A 16 bits; both widths in one register.
      {0, "3", "4002: Volts AN;405A: THD Volts AN/AB;",
       {"01,10,11,00,00,02,04,03,05,00,0F",
        "01,10,11,02,00,75,EA,40,02,40,03,40,5A" + ZeroBytes(228),
        "01,10,11,77,00,01,02,02,01",
        "01,10,11,B2,00,07,0E" + kTimerBytes,
        "01,03,11,00,00,02", "01,03,11,02,00,75", "01,03,11,B2,00,08"}},
      // Three entries: two width registers, the last byte zero.
      {1, "4", "405A: THD Volts AN/AB;405B: THD Volts BN/CA;4000: Frequency;",
       {"01,10,11,C0,00,02,04,04,05,00,0F",
        "01,10,11,C2,00,75,EA,40,5A,40,5B,40,00,40,01" + ZeroBytes(226),
        "01,10,12,37,00,02,04,01,01,02,00",
        "01,10,12,72,00,07,0E" + kTimerBytes,
        "01,03,11,C0,00,02", "01,03,11,C2,00,75", "01,03,12,72,00,08"}},
      // An empty list: 234 zero bytes and no width write.
      {2, "0", "",
       {"01,10,12,80,00,02,04,00,05,00,0F",
        "01,10,12,82,00,75,EA" + ZeroBytes(234),
        "01,10,13,32,00,07,0E" + kTimerBytes,
        "01,03,12,80,00,02", "01,03,12,82,00,75", "01,03,13,32,00,08"}},
  };
  for (const Case &c : cases) {
    auto w = DataLogWritersWindow(c.Log, c.Registers, c.List);
    const bool written = c.Log == 0 ? w->WriteDataLogSection(GatePassed(), 0)
                         : c.Log == 1 ? w->WriteDataLogSection(GatePassed(), 1)
                                      : w->WriteDataLogSection(GatePassed(), 2);
    EXPECT_TRUE(written) << c.Log;
    EXPECT_EQ(QueuedRequests(*w), c.Expected) << c.Log;
  }
}

TEST(KelvroVQDataLogWriters, AListThatDiffersFromRegistersShowsItsMessageAndSendsNothing) {
  ScriptedDialogs dialogs;
  auto w = DataLogWritersWindow(0, "2", "4002: Volts AN;405A: THD Volts AN/AB;");
  EXPECT_FALSE(w->WriteDataLogSection(GatePassed(), 0));
  EXPECT_TRUE(QueuedRequests(*w).isEmpty());
  ASSERT_EQ(dialogs.Shown.size(), 1);
  EXPECT_EQ(dialogs.Shown[0].Caption, "Prompt");
  EXPECT_EQ(dialogs.Shown[0].Text,
            "The value of Registers is wrong. Please click the [Clear All] button, and try again.");
  EXPECT_EQ(dialogs.Shown[0].Buttons, TMsgButtons::OK);
}

// A list of registers the catalogue cannot name goes back as the words read
// (its gap too; the meter keeps the width table it has) while the set-up
// shows it as read, whatever Registers says; once the user changes the list
// it is converted, the registers without a name as their numbers.
TEST(KelvroVQDataLogWriters, AListItCannotNameGoesBackAsReadUntilChanged) {
  ScriptedDialogs dialogs;
  auto w = NewFamilyWindow<DataLogWritersW>(vqVQT);
  w->DecodeRegisters(0x1100, QVector<uint16_t>{0x0505, 15});
  QVector<uint16_t> list(117, 0);
  list[0] = 0x1234;
  list[2] = 0x4059;
  w->DecodeRegisters(0x1102, list);
  w->DecodeRegisters(0x11B2, QVector<uint16_t>{1, 0x0D07, 0x0408, 0x1E05, 0x0E0C, 0x1F17, 0x3B3B, 0});
  EXPECT_EQ(w->DataLogs[0].DataLogSet, "1234: ;4059: ;");
  ImportOwnSettings(*w);
  ASSERT_TRUE(w->WriteDataLogSection(GatePassed(), 0));
  EXPECT_EQ(QueuedRequests(*w), (QStringList{"01,10,11,00,00,02,04,05,05,00,0F",
                                             "01,10,11,02,00,75,EA,12,34,00,00,40,59" + ZeroBytes(228),
                                             "01,10,11,B2,00,07,0E" + kTimerBytes, "01,03,11,00,00,02",
                                             "01,03,11,02,00,75", "01,03,11,B2,00,08"}));
  ClearRequests(*w);
  w->DataLogs[0].DataLogSet += QStringLiteral("405A: THD Volts AN/AB;");
  EXPECT_FALSE(w->WriteDataLogSection(GatePassed(), 0)) << "a changed list must agree with Registers";
  EXPECT_TRUE(QueuedRequests(*w).isEmpty());
  w->DataLogs[0].Registers = "3";
  ASSERT_TRUE(w->WriteDataLogSection(GatePassed(), 0));
  EXPECT_EQ(QueuedRequests(*w).mid(1, 2), (QStringList{"01,10,11,02,00,75,EA,12,34,40,59,40,5A" + ZeroBytes(228),
                                                       "01,10,11,77,00,02,04,01,01,01,00"}));
}

TEST(KelvroVQDataLogWriters, RefusedValuesRaiseWithNothingQueued) {
  // 58 Volts AN entries: 116 registers, more than a 228-byte record holds
  // (and the 117-register list would be overrun by a longer one).
  const QString tooLong = QStringLiteral("4002: Volts AN;").repeated(58);
  const QString fits = QStringLiteral("4002: Volts AN;").repeated(57);
  struct Case {
    QString Name, Registers, List, Sectors;
    QDate Start;
    bool ConversionError;
  };
  // A count above what a log keeps fails the log's check, as a count that
  // disagrees with its list does: its message is shown and nothing queued.
  for (const auto &[registers, list] : {std::pair{"116", tooLong},
                                         std::pair{"300", QStringLiteral("405A: THD Volts AN/AB;").repeated(300)}}) {
    ScriptedDialogs dialogs;
    auto w = DataLogWritersWindow(0, registers, list);
    EXPECT_FALSE(w->WriteDataLogSection(GatePassed(), 0)) << registers;
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Log 1 Registers must be from 0 to 114."}) << registers;
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << registers;
  }
  const Case cases[] = {
      {"sectors above a byte", "114", fits, "256", QDate(2013, 7, 4), false},
      {"a start year past the century", "114", fits, "5", QDate(2100, 1, 1), false},
      {"an entry that is no hex register", "1", "40G2: Volts AN;", "5", QDate(2013, 7, 4), true},
      {"an empty entry", "0", ";", "5", QDate(2013, 7, 4), true},
  };
  for (const Case &c : cases) {
    auto w = DataLogWritersWindow(0, c.Registers, c.List);
    w->DataLogs[0].Sectors = c.Sectors;
    w->DataLogs[0].StartDate = c.Start;
    if (c.ConversionError) EXPECT_THROW(w->WriteDataLogSection(GatePassed(), 0), EConvertError) << c.Name.toStdString();
    else EXPECT_THROW(w->WriteDataLogSection(GatePassed(), 0), ERangeError) << c.Name.toStdString();
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << c.Name.toStdString();
  }
  // 114 registers still go.
  auto w = DataLogWritersWindow(0, "114", fits);
  EXPECT_TRUE(w->WriteDataLogSection(GatePassed(), 0));
  EXPECT_EQ(QueuedRequests(*w).size(), 7);
}

TEST(KelvroVQDataLogWriters, TheRequestBytesOfOneEntryDateAndTime) {
  QString addresses, widths;
  int count = 0;
  KelvroVQ::AppendDataLogRegister("4349: DI 111", addresses, widths, count);
  KelvroVQ::AppendDataLogRegister("4381: AO 211 Raw Value", addresses, widths, count);
  EXPECT_EQ(addresses, ",43,49,43,4A,43,81");
  EXPECT_EQ(widths, ",02,01");
  EXPECT_EQ(count, 3);
}

} // namespace
