// The report of a write the meter refused: which exception replies are
// refusals, the message for each kind of write (the over-limit wording first
// where the family's meters mean it), that it comes only after the reply has
// been handled, and, through a real port object, that a refused write is
// reported once, counted, not sent again, and that what depends on it is
// dropped while its read-back and others' requests stay.
#include "PortFixture.h"

#include "framework/RefusedWriteReport.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <memory>

namespace RefusedWriteReportTest {
namespace {

TEST(RefusedWriteReport, AnExceptionReplyToAWriteIsARefusalButAcknowledge) {
  struct Case {
    uint8_t function;
    int code;
    bool refused;
  };
  const Case cases[] = {
      {0x10, 4, true},  {0x10, 1, true},  {0x10, 2, true},  {0x10, 6, true},  {0x06, 4, true},
      {0x05, 3, true},  {0x0F, 2, true},  {0x6A, 4, true},  {0xB0, 4, true},  {0x10, 5, false},
      {0x03, 4, false}, {0x01, 2, false}, {0x02, 2, false},
      {0x90, 4, false}, // the reply's function byte is never what the window is told
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsRefusedWrite(c.function, c.code), c.refused) << "function " << int(c.function) << " code " << c.code;
}

TEST(RefusedWriteReport, TheMessageNamesTheWriteTheExceptionAndWhatTheMeterKept) {
  const auto writeAll = std::make_shared<TWriteAllSections>(TWriteAllSections{{"General", "Alarm", "Digital I/O"}});
  const QString general = QStringLiteral("01,10,01,00,00,01,02,00,05");
  struct Case {
    const char *name;
    TRefusedWrite refusal;
    bool overLimitWording;
    QString expected;
  };
  const QString kept = QStringLiteral(" The device kept its values.");
  const QString notDone = QStringLiteral(" The device did not carry it out.");
  const Case cases[] = {
      {"page update", {NewWriteOrigin(TWriteKind::Settings, "General"), general, 0x10, 2}, false,
       "The device refused the settings of General (exception 02: illegal data address)." + kept},
      {"over limit", {NewWriteOrigin(TWriteKind::Settings, "General"), general, 0x10, 4}, true,
       "Parameters are over limit. Writing failed.\n"
       "The device refused the settings of General (exception 04: server device failure)." + kept},
      {"over-limit family, another code", {NewWriteOrigin(TWriteKind::Settings, "Alarm"), general, 0x10, 3}, true,
       "The device refused the settings of Alarm (exception 03: illegal data value)." + kept},
      {"over-limit family, another function", {NewWriteOrigin(TWriteKind::Relay, "311"), "01,05,01,37,FF,00", 0x05, 4},
       true, "The device refused the switching of relay 311 (exception 04: server device failure)." + notDone},
      {"code 04 of a family that means no limit", {NewWriteOrigin(TWriteKind::Settings, "General"), general, 0x10, 4},
       false, "The device refused the settings of General (exception 04: server device failure)." + kept},
      {"first section of a write-all",
       {NewWriteOrigin(TWriteKind::Settings, "General", writeAll), general, 0x10, 4, {"Alarm", "Digital I/O"}},
       false,
       "The device refused the settings of General (exception 04: server device failure)." + kept +
           "\nSending the settings of all pages stopped there. Not sent: Alarm, Digital I/O."},
      {"a later section of a write-all",
       {NewWriteOrigin(TWriteKind::Settings, "Alarm", writeAll), "01,10,03,30,00,01,02,00,05", 0x10, 6,
        {"Digital I/O"}},
       false,
       "The device refused the settings of Alarm (exception 06: server device busy)." + kept +
           "\nSending the settings of all pages stopped there. Sent before it: General. Not sent: Digital I/O."},
      {"last section of a write-all",
       {NewWriteOrigin(TWriteKind::Settings, "Digital I/O", writeAll), general, 0x10, 1}, false,
       "The device refused the settings of Digital I/O (exception 01: illegal function)." + kept +
           "\nSending the settings of all pages stopped there. Sent before it: General, Alarm."},
      {"command", {NewWriteOrigin(TWriteKind::Command), "01,10,02,0F,00,01,02,00,01", 0x10, 3}, false,
       "The device refused the command written to register 0x020F (exception 03: illegal data value)." + notDone},
      {"preset", {NewWriteOrigin(TWriteKind::Preset), "01,10,01,20,00,02,04,00,00,00,0A", 0x10, 2}, false,
       "The device refused the energy preset written to register 0x0120 (exception 02: illegal data address)." + kept},
      {"clock", {NewWriteOrigin(TWriteKind::Clock), "01,10,06,00,00,03,06,24,05,17,10,30,00", 0x10, 4}, false,
       "The device refused the setting of its clock (exception 04: server device failure)." + kept},
      {"password", {NewWriteOrigin(TWriteKind::Password), "01,10,01,00,00,01,02,12,34", 0x10, 3}, false,
       "The device refused the new password (exception 03: illegal data value)." + kept},
      {"a write no writer named", {nullptr, "01,06,03,00,00,01", 0x06, 2}, false,
       "The device refused the write to register 0x0300 (exception 02: illegal data address)." + kept},
      {"a code the standard does not define", {NewWriteOrigin(TWriteKind::Settings, "General"), general, 0x10, 0x0C},
       false,
       "The device refused the settings of General (exception 0C: a code the Modbus standard does not define)." +
           kept},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RefusedWriteText(c.refusal, c.overLimitWording).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(RefusedWriteReport, ShownOnlyAfterTheReplyUnderConfirmWhenOverLimitElseUnderError) {
  const TRefusedWrite refusal{NewWriteOrigin(TWriteKind::Settings, "General"), "01,10,01,00,00,01,02,00,05", 0x10, 4};
  for (const bool overLimit : {true, false}) {
    ScriptedDialogs dialogs;
    QObject window;
    ReportRefusedWrite(&window, refusal, overLimit);
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << "nothing is shown inside the reply";
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.Shown.size(), 1);
    EXPECT_EQ(dialogs.Shown[0].Caption, overLimit ? SCaptionConfirm : SCaptionError);
    EXPECT_EQ(dialogs.Shown[0].Icon, overLimit ? TMsgIcon::Warning : TMsgIcon::Error);
    EXPECT_EQ(dialogs.Shown[0].Buttons, TMsgButtons::OK);
    EXPECT_EQ(dialogs.Shown[0].Text, RefusedWriteText(refusal, overLimit));
  }
}

TEST(RefusedWriteReport, NothingIsShownForAWindowThatIsGoneBeforeTheMessage) {
  ScriptedDialogs dialogs;
  auto window = std::make_unique<QObject>();
  ReportRefusedWrite(window.get(), {nullptr, "01,10,02,00,00,01,02,00,05", 0x10, 4}, false);
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

using RefusedWriteThroughThePort = PortFixture;

// A write-all of two sections queued (General, then Alarm, each a write and
// its read-back) and a page's read of no write: the meter refuses the
// General write. The Alarm section is dropped, General's read-back and the
// page's read go on.
TEST_F(RefusedWriteThroughThePort, ARefusedWriteIsReportedOnceCountedAndWhatDependsOnItIsDropped) {
  ScriptedDialogs dialogs;
  TTestFamilyForm &window = Attach(1);
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  const auto writeAll = std::make_shared<TWriteAllSections>(TWriteAllSections{{"General", "Alarm"}});
  const TWriteOriginRef general = NewWriteOrigin(TWriteKind::Settings, "General", writeAll);
  const TWriteOriginRef alarm = NewWriteOrigin(TWriteKind::Settings, "Alarm", writeAll);
  const QString refused = QStringLiteral("01,10,02,00,00,01,02,00,05");
  QueueRequests(window, QList<TFamilyRequestText>{{refused, false, general},
                                                  {"01,03,02,00,00,01", false, general},
                                                  {"01,10,03,00,00,01,02,00,07", false, alarm},
                                                  {"01,03,03,00,00,08", false, alarm},
                                                  {"01,03,01,00,00,04"}});
  exceptionCode = 4;

  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), refused);
  Evaluate();
  exceptionCode = 0;
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "the message waits for the event loop";
  EXPECT_EQ(QueuedRequests(window), (QStringList{"01,03,02,00,00,01", "01,03,01,00,00,04"}))
      << "the Alarm section is dropped; General's read-back shows what the meter kept";
  EXPECT_EQ(window.CommStatus, csNormal) << "the meter answered: the line works";
  EXPECT_EQ(window.ErrorCount, 1);
  EXPECT_EQ(window.LostDataCount, 1);
  EXPECT_EQ(window.NoResponseCount, 0);
  EXPECT_EQ(window.DevAddr, 1) << "a refused address write is not adopted";
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Error: The device refused the settings of General (exception 04: server device failure). "
                        "The device kept its values.\nSending the settings of all pages stopped there. Not sent: "
                        "Alarm."});

  NextQuery();
  Turns(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(texts.mid(1, 2), (QStringList{"01,03,02,00,00,01", "01,03,01,00,00,04"}));
  EXPECT_EQ(texts.count(refused), 1) << "the refused write is not sent again";
  EXPECT_EQ(dialogs.Shown.size(), 1) << "shown once";
}

} // namespace
} // namespace RefusedWriteReportTest
