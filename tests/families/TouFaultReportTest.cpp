// The fault status of the time-of-use parameters: the first fault set from
// bit 0 upward is reported, bit 7 and bits 13 to 15 are none, and the
// message comes once under "Confirm" after the reply has been handled.
#include "families/tou/TouFaultReport.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TouFaultReport, TheFirstFaultSetFromBit0UpwardIsTheOneReported) {
  struct Case {
    uint16_t Word;
    const char *Message;
  };
  const Case cases[] = {
      {0x0000, ""},
      {0x0001, "Tariff Number is error."},
      {0x0002, "Setting status of Segment Number is error."},
      {0x0004, "Setting status of Schedule Number is error."},
      {0x0008, "Setting status of Season Number is error."},
      {0x0028, "Setting status of Season Number is error."}, // bits 3 and 5
      {0x0010, "Setting status of month,day and TOU Seasons is error."},
      {0x0020, "Setting status of Holiday Number is error."},
      {0x0040, "Setting format of Holidays is error."},
      {0x0080, ""},
      {0x0180, "Tariff status of TOU Schedules is error."}, // bit 7 is skipped
      {0x0200, "Time status of schedule table is error."},
      {0x0400, "Time quantum of schedule table is error."},
      {0x0800, "Setting status of Weekend Schedule is error."},
      {0x1000, "Weekend Setting Number is error."},
      {0xE000, ""},
      {0xFFFF, "Tariff Number is error."},
  };
  for (const Case &c : cases) EXPECT_EQ(TouFaultMessage(c.Word), QString::fromLatin1(c.Message)) << c.Word;
}

TEST(TouFaultReport, TheMessageIsShownOnceAfterTheReplyUnderConfirm) {
  QObject window;
  ScriptedDialogs dialogs;
  EXPECT_TRUE(ReportTouFault(&window, 0x0028));
  EXPECT_FALSE(ReportTouFault(&window, 0x0080));
  EXPECT_FALSE(ReportTouFault(nullptr, 0x1000));
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "not inside the reply's handling";
  QTest::qWait(20);
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Setting status of Season Number is error."});
  EXPECT_EQ(dialogs.Shown.value(0).Buttons, TMsgButtons::OK);
  EXPECT_TRUE(ReportTouFault(&window, 0x1000));
  QTest::qWait(20);
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Weekend Setting Number is error.");
}

} // namespace
