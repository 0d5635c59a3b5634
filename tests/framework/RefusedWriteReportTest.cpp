// The report of a write the meter refused: which exception replies are
// refusals, the message for each kind of write (the over-limit wording first
// where the family's meters mean it), that it comes only after the reply has
// been handled, and, through a real port object, that a refused write is
// reported once, counted, not sent again, and that what depends on it is
// dropped while its read-back and others' requests stay (for a log's
// selection, its reads go too and the log is held).
#include "PortFixture.h"

#include "framework/LogSelection.h"
#include "framework/RefusedWriteReport.h"
#include "framework/cstFramework.h"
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
  // The function is that of the request, not of the reply. Writes count as refused with the codes
  // listed here except 05, by which a device says it has accepted the request and is still working
  // on it. A read with an exception reply is no refusal, whatever the code.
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
    // The braces below give, in order, the write's origin, the request text, its function, the
    // exception code and the sections of a write-all that were dropped with it.
    TRefusedWrite refusal;
    bool overLimitWording;
    QString expected;
  };
  // The closing sentence depends on the kind of write. Settings, presets, clock, password and
  // unnamed writes end with the values being kept, while a relay switching or a command ends with
  // not being carried out.
  const QString kept = QStringLiteral(" The device kept its values.");
  const QString notDone = QStringLiteral(" The device did not carry it out.");
  // The over-limit line needs three things at once: a family that means it, a settings write with
  // function 10, and code 04. Changing the code to 03, or the write to a relay switching with
  // function 05, drops the line. Registers are read from the third and fourth byte of the request,
  // so 01,10,02,0F names 0x020F. For a write-all, the sections named before the refused one are
  // listed as sent.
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
  // The texts are compared as std::string so that GoogleTest prints them readably when they
  // differ.
  for (const Case &c : cases)
    EXPECT_EQ(RefusedWriteText(c.refusal, c.overLimitWording).toStdString(), c.expected.toStdString()) << c.name;
}

// An origin whose earlier writes the meter acknowledged at Stored.
TWriteOriginRef StoredBefore(TWriteOriginRef Origin, const QStringList &Stored) {
  // Stored holds the start registers of the acknowledged writes as text, in sending order. Filling
  // it directly gives a partly stored section without running any exchange.
  Origin->Progress->Stored = Stored;
  return Origin;
}

TEST(RefusedWriteReport, AWriteFailedAfterPartOfItWasStoredOrWithAnUnknownOutcomeSaysWhatTheMeterHolds) {
  const auto writeAll = std::make_shared<TWriteAllSections>(TWriteAllSections{{"General", "Alarm"}});
  // The remarks belong to the write-all as a whole, so they close the message on a line of their
  // own, after the sections that were dropped; their leading space does not appear there.
  writeAll->Sequel->Remarks = QStringLiteral(" Not sent: Digital I/O, whose values were never read.");
  // Eleven entries are too many to list, so the message gives their number with the first and last
  // one, 0x0AEA and 0x0E3C. One or two registers are written out by name.
  const QStringList holidayDates{"0x0AEA", "0x0B00", "0x0B64", "0x0BC8", "0x0C2C", "0x0C90",
                                 "0x0CF4", "0x0D58", "0x0DBC", "0x0E20", "0x0E3C"};
  struct Case {
    const char *name;
    TRefusedWrite failure;
    bool overLimitWording;
    QString expected;
  };
  // Three outcomes are told apart. A refused write is certainly not stored; one without a reply,
  // or with a reply that does not match, may or may not be, and the message has to say so. Writes
  // acknowledged earlier are named as stored, and later writes of the same section as not sent.
  // The over-limit line is left out for a missing reply and for a command, even when the family
  // uses that wording.
  const Case cases[] = {
      {"refused after eleven writes were stored",
       {StoredBefore(NewWriteOrigin(TWriteKind::Settings, "TOU Holiday"), holidayDates), "07,6A,0F,00,00,10", 0x6A, 1},
       false,
       "The device refused the settings of TOU Holiday (exception 01: illegal function). The device stored the "
       "writes to 11 blocks from 0x0AEA to 0x0E3C before it; the write to 0x0F00 is not stored."},
      {"refused after one write was stored, one more dropped",
       {StoredBefore(NewWriteOrigin(TWriteKind::Settings, "General"), {"0x0FFF"}), "05,10,10,1D,00,01,02,00,01", 0x10,
        4, {}, TWriteFailure::Refused, {"0x102F"}},
       true,
       "Parameters are over limit. Writing failed.\nThe device refused the settings of General (exception 04: server "
       "device failure). The device stored the writes to 0x0FFF before it; the write to 0x101D is not stored. The "
       "writes to 0x102F after it were not sent."},
      {"no reply to a section's first write",
       {NewWriteOrigin(TWriteKind::Settings, "General"), "05,10,0F,FF,00,10,20", 0x10, 0, {}, TWriteFailure::NoReply,
        {"0x101D", "0x102F"}},
       false,
       "The device did not acknowledge the settings of General: no reply came to the write to register 0x0FFF. "
       "Whether the device stored it is unknown. The writes to 0x101D, 0x102F after it were not sent."},
      {"no reply after part was stored",
       {StoredBefore(NewWriteOrigin(TWriteKind::Settings, "General"), {"0x0FFF"}), "05,10,10,1D,00,01,02,00,01", 0x10,
        0, {}, TWriteFailure::NoReply},
       true,
       "The device did not acknowledge the settings of General: no reply came to the write to register 0x101D. The "
       "device stored the writes to 0x0FFF before it; whether it stored the write to 0x101D is unknown."},
      {"an acknowledgement of another write, within a write-all",
       {NewWriteOrigin(TWriteKind::Settings, "General", writeAll), "03,10,01,00,00,08,10", 0x10, 0, {"Alarm"},
        TWriteFailure::NotAcknowledged},
       false,
       "The device did not acknowledge the settings of General: the reply to the write to register 0x0100 did not "
       "match it. Whether the device stored it is unknown.\nSending the settings of all pages stopped there. Not "
       "sent: Alarm.\nNot sent: Digital I/O, whose values were never read."},
      {"a command without reply",
       {NewWriteOrigin(TWriteKind::Command), "04,10,02,82,00,01,02,00,01", 0x10, 0, {}, TWriteFailure::NoReply}, true,
       "The device did not acknowledge the command written to register 0x0282: no reply came to the write to "
       "register 0x0282. Whether the device carried it out is unknown."},
      {"a command refused with exception 04 carries no values over a limit",
       {NewWriteOrigin(TWriteKind::Command), "04,10,02,82,00,01,02,00,01", 0x10, 4}, true,
       "The device refused the command written to register 0x0282 (exception 04: server device failure). The device "
       "did not carry it out."},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RefusedWriteText(c.failure, c.overLimitWording).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(RefusedWriteReport, AWriteThatNeverWentOutSaysWhyAndWhatTheMeterHolds) {
  const auto writeAll = std::make_shared<TWriteAllSections>(TWriteAllSections{{"General", "Alarm", "Digital I/O"}});
  const QString general = QStringLiteral("01,10,01,00,00,13,26");
  const QString noReply = QStringLiteral(" did not go out to the device: no reply came from the device.");
  const QString disconnected = QStringLiteral(" did not go out to the device: the connection was disconnected first.");
  // Builds a write that never reached the line. The exception code is 0 because there was no
  // reply, and Cause selects whether the message blames a missing answer or the disconnect.
  const auto notSent = [](TWriteOriginRef Origin, const QString &Request, QStringList Sections, QStringList Own,
                          TNotSentCause Cause) {
    return TRefusedWrite{std::move(Origin), Request, 0x10, 0, std::move(Sections), TWriteFailure::NotSent,
                         std::move(Own), Cause};
  };
  struct Case {
    const char *name;
    TRefusedWrite write;
    QString expected;
  };
  // When nothing of the section was stored, the message says that the device kept its values and
  // does not list the section's other writes. Once a part was stored, it names both the write
  // itself and the later ones as not sent, here 0x101D from the request and 0x102F from the list.
  const Case cases[] = {
      {"a page's section",
       notSent(NewWriteOrigin(TWriteKind::Settings, "General"), general, {}, {"0x0113"}, TNotSentCause::NoReply),
       "The settings of General" + noReply + " The device kept its values."},
      {"at Disconnect",
       notSent(NewWriteOrigin(TWriteKind::Settings, "General"), general, {}, {}, TNotSentCause::Disconnected),
       "The settings of General" + disconnected + " The device kept its values."},
      {"the first section of a write-all",
       notSent(NewWriteOrigin(TWriteKind::Settings, "General", writeAll), general, {"Alarm", "Digital I/O"}, {},
               TNotSentCause::NoReply),
       "The settings of General" + noReply +
           " The device kept its values.\nSending the settings of all pages stopped there. Not sent: Alarm, "
           "Digital I/O."},
      {"a later section of a write-all",
       notSent(NewWriteOrigin(TWriteKind::Settings, "Alarm", writeAll), "01,10,03,30,00,10,20", {"Digital I/O"}, {},
               TNotSentCause::Disconnected),
       "The settings of Alarm" + disconnected +
           " The device kept its values.\nSending the settings of all pages stopped there. Sent before it: General. "
           "Not sent: Digital I/O."},
      {"part of a section stored before",
       notSent(StoredBefore(NewWriteOrigin(TWriteKind::Settings, "General"), {"0x0FFF"}), "05,10,10,1D,00,01,02",
               {}, {"0x102F"}, TNotSentCause::NoReply),
       "The settings of General" + noReply +
           " The device stored the writes to 0x0FFF; the writes to 0x101D, 0x102F were not sent."},
      {"a command", notSent(NewWriteOrigin(TWriteKind::Command), "04,10,02,82,00,01,02,00,01", {}, {},
                            TNotSentCause::Disconnected),
       "The command written to register 0x0282" + disconnected + " The device did not carry it out."},
      {"a write no writer named", notSent(nullptr, "01,06,03,00,00,01", {}, {}, TNotSentCause::NoReply),
       "The write to register 0x0300" + noReply + " The device kept its values."},
  };
  // The over-limit wording is switched on for all of these cases and still must not appear,
  // because no meter refused anything.
  for (const Case &c : cases)
    EXPECT_EQ(RefusedWriteText(c.write, true).toStdString(), c.expected.toStdString()) << c.name;
  // A log's selection stores nothing of the user's: what it stopped is said.
  TLogSelection events(QStringLiteral("the event log"));
  EXPECT_EQ(RefusedWriteText(notSent(NewSelectionOrigin(events), "01,10,8C,FE,00,02,04,00,03,00,0A", {}, {},
                                     TNotSentCause::NoReply),
                             true)
                .toStdString(),
            ("The selection of records in the event log" + noReply + " " +
             SSelectionStopped.arg(QStringLiteral("the event log")))
                .toStdString());
}

// Every write of a queue that can no longer go out is dropped, one origin
// at a time, with what depends on it; reads of no write-all stay, and so do
// an earlier section's read-backs queued before the dropped write.
TEST(RefusedWriteReport, TheWritesThatCanNoLongerGoOutAreDroppedWithWhatDependsOnThem) {
  const auto writeAll = std::make_shared<TWriteAllSections>(TWriteAllSections{{"General", "Alarm"}});
  const TWriteOriginRef general = NewWriteOrigin(TWriteKind::Settings, "General", writeAll);
  const TWriteOriginRef alarm = NewWriteOrigin(TWriteKind::Settings, "Alarm", writeAll);
  const TWriteOriginRef relay = NewWriteOrigin(TWriteKind::Relay, "1");
  // General has two writes, 0x0113 and 0x0120, with a read-back before the first and another
  // between them. Alarm has a write and a read-back, and the relay a write and a read. The first
  // entry belongs to no write.
  QList<TFamilyRequestText> queue{{"01,03,00,00,00,02"},
                                  {"01,03,01,00,00,13", false, general},
                                  {"01,10,01,13,00,01,02,00,0F", false, general},
                                  {"01,03,01,13,00,01", false, general},
                                  {"01,10,01,20,00,01,02,00,01", false, general},
                                  {"01,10,03,30,00,01,02,00,07", false, alarm},
                                  {"01,03,03,30,00,10", false, alarm},
                                  {"01,05,00,00,FF,00", false, relay},
                                  {"01,03,00,10,00,01", false, relay}};
  const QList<TUnsentWrite> unsent = DropUnsentWrites(queue);
  // There are three origins with writes but two results: the Alarm section depends on General, so
  // it is dropped along with it and named in General's entry instead of getting one of its own.
  ASSERT_EQ(unsent.size(), 2);
  EXPECT_EQ(unsent[0].Origin, general);
  EXPECT_EQ(unsent[0].Request, "01,10,01,13,00,01,02,00,0F");
  // The first write of an origin is the one reported. Its later writes are listed by start
  // register and the dependent sections by name.
  EXPECT_EQ(unsent[0].Dropped.OwnWrites, QStringList{"0x0120"});
  EXPECT_EQ(unsent[0].Dropped.NotSent, QStringList{"Alarm"});
  EXPECT_EQ(unsent[1].Origin, relay);
  EXPECT_EQ(unsent[1].Request, "01,05,00,00,FF,00");
  QStringList left;
  for (const TFamilyRequestText &request : queue) left << request.Text;
  // The four reads that remain include both of General's read-backs and the relay's read, which
  // still show what the meter holds. Alarm's read-back is gone with its section.
  EXPECT_EQ(left, (QStringList{"01,03,00,00,00,02", "01,03,01,00,00,13", "01,03,01,13,00,01", "01,03,00,10,00,01"}));
}

TEST(RefusedWriteReport, ShownOnlyAfterTheReplyUnderConfirmWhenOverLimitElseUnderError) {
  const TRefusedWrite refusal{NewWriteOrigin(TWriteKind::Settings, "General"), "01,10,01,00,00,01,02,00,05", 0x10, 4};
  // Code 04 on a settings write can take either wording, so the same refusal is reported both
  // ways. ScriptedDialogs is created anew in each pass, so the count of one message starts from
  // zero.
  for (const bool overLimit : {true, false}) {
    ScriptedDialogs dialogs;
    QObject window;
    ReportRefusedWrite(&window, refusal, overLimit);
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << "nothing is shown inside the reply";
    // The report is only queued by the call above; running the event loop is what shows it.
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
  // The window goes after the message was queued but before the event loop runs, so the queued
  // message has to be dropped together with the window it was meant for.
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
  // With the settings page shown the window has no cyclic read of its own, so the requests sent
  // are those queued below, followed by null queries.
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
  // The meter now answers with an exception, here 01 90 04 and the checksum. The code is reset
  // after this one exchange so that the reads left in the queue get ordinary replies.
  exceptionCode = 4;

  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), refused);
  Evaluate();
  exceptionCode = 0;
  EXPECT_TRUE(dialogs.Shown.isEmpty()) << "the message waits for the event loop";
  // Reads and writes of the refused section part ways here: its read-back stays, but both requests
  // of the Alarm section go, including Alarm's read-back.
  EXPECT_EQ(QueuedRequests(window), (QStringList{"01,03,02,00,00,01", "01,03,01,00,00,04"}))
      << "the Alarm section is dropped; General's read-back shows what the meter kept";
  // A refusal is a reply, so the line status stays normal and no missing response is counted. The
  // write itself failed and shows up once in the error count and once in the lost data count.
  EXPECT_EQ(window.CommStatus, csNormal) << "the meter answered: the line works";
  EXPECT_EQ(window.ErrorCount, 1);
  EXPECT_EQ(window.LostDataCount, 1);
  EXPECT_EQ(window.NoResponseCount, 0);
  // The refused request writes 5 to register 0x0200, the register that carries the window's
  // address in an address change. Had the write been taken as acknowledged, the window would now
  // be at address 5.
  EXPECT_EQ(window.DevAddr, 1) << "a refused address write is not adopted";
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Error: The device refused the settings of General (exception 04: server device failure). "
                        "The device kept its values.\nSending the settings of all pages stopped there. Not sent: "
                        "Alarm."});

  // Evaluate ended the refused exchange without choosing the next request, so that half of the
  // turn is made up here before whole turns follow.
  NextQuery();
  Turns(3);
  QCoreApplication::processEvents();
  EXPECT_EQ(texts.mid(1, 2), (QStringList{"01,03,02,00,00,01", "01,03,01,00,00,04"}));
  EXPECT_EQ(texts.count(refused), 1) << "the refused write is not sent again";
  EXPECT_EQ(dialogs.Shown.size(), 1) << "shown once";
}

// A log's selection refused: reported once as the log's, every request
// queued for that log dropped (its reads too, and a later step of it),
// another log's and a page's reads kept; the log held and its retrieval
// stopped once.
TEST_F(RefusedWriteThroughThePort, ARefusedSelectionDropsEveryRequestOfItsLogAndHoldsIt) {
  ScriptedDialogs dialogs;
  TTestFamilyForm &window = Attach(1);
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  TLogSelection events(QStringLiteral("the event log")), waves(QStringLiteral("the waveform log"));
  int stopped = 0;
  events.Stopped = [&stopped] { ++stopped; };
  // Two origins are made for the same log to show that the drop goes by log and not by origin:
  // refusing the first step also has to remove the second.
  const TWriteOriginRef step = NewSelectionOrigin(events), nextStep = NewSelectionOrigin(events);
  const QString selection = QStringLiteral("01,10,04,00,00,01,02,00,01");
  // Of the five requests behind the refused one, three belong to the event log and are dropped.
  // The page's read at 0x0500 and the waveform log's selection at 0x0600 stay. Unlike a read-back
  // of settings, a log's reads depend on the selection having succeeded, so they cannot stay.
  QueueRequests(window, QList<TFamilyRequestText>{{selection, false, step},
                                                  {"01,03,04,01,00,10", false, step},
                                                  {"01,03,05,00,00,01"},
                                                  {"01,10,06,00,00,01,02,00,02", false, NewSelectionOrigin(waves)},
                                                  {"01,10,04,00,00,01,02,00,02", false, nextStep},
                                                  {"01,03,04,01,00,10", false, nextStep}});
  exceptionCode = 2;

  ASSERT_TRUE(port->StartPolling());
  ASSERT_EQ(texts.last(), selection);
  Evaluate();
  exceptionCode = 0;
  EXPECT_EQ(QueuedRequests(window), (QStringList{"01,03,05,00,00,01", "01,10,06,00,00,01,02,00,02"}));
  EXPECT_TRUE(events.Held());
  EXPECT_FALSE(waves.Held());
  // The callback runs once although the requests of two steps were dropped.
  EXPECT_EQ(stopped, 1);
  QCoreApplication::processEvents();
  // The message is worded for the log and says that retrieval has stopped, since a selection holds
  // no settings of the user's that the device could have kept.
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Error: The device refused the selection of records in the event log (exception 02: illegal "
                        "data address). Nothing was read after it: the read of the event log stopped there, and its "
                        "records are selected again only when you ask for them again or open its page again."});
}

// A write-all of two sections (General: two writes and a read-back between
// them; Alarm: a write and its read-back) and a page's read of no write.
struct TWriteAllQueue {
  // The origins made in QueueOn refer to this write-all too, so the queued requests and the test
  // see the same section names and the same sequel.
  std::shared_ptr<TWriteAllSections> WriteAll = std::make_shared<TWriteAllSections>();
  int Stored = 0;

  void QueueOn(TTestFamilyForm &Window) {
    // The callback captures this object, so it must stay where it is and outlive the exchanges
    // that can still complete the write-all.
    WriteAll->Sequel->WhenStored = [this] { ++Stored; };
    const TWriteOriginRef general = NewWriteOrigin(TWriteKind::Settings, "General", WriteAll);
    const TWriteOriginRef alarm = NewWriteOrigin(TWriteKind::Settings, "Alarm", WriteAll);
    QueueRequests(Window, QList<TFamilyRequestText>{{"01,10,02,10,00,01,02,00,05", false, general},
                                                    {"01,03,02,10,00,01", false, general},
                                                    {"01,10,02,20,00,01,02,00,06", false, general},
                                                    {"01,10,03,00,00,01,02,00,07", false, alarm},
                                                    {"01,03,03,00,00,08", false, alarm},
                                                    {"01,03,01,00,00,04"}});
    // The section names and the Queued flag are set after the requests are in the window's queue,
    // when the write-all is complete.
    WriteAll->Names = {"General", "Alarm"};
    WriteAll->Queued = true;
  }
};

// The meter stays silent, or acknowledges another start register, at the
// General section's first write: its outcome is unknown, which is reported
// once; General's second write and the Alarm section are not sent, and the
// write-all's sequel never runs.
class UnacknowledgedWriteThroughThePort : public PortFixture {
protected:
  // Runs the scenario for a write whose outcome is unknown. The caller first sets how the meter
  // fails, and Why is the part of the message that differs between the two ways.
  void Run(const QString &Why) {
    ScriptedDialogs dialogs;
    TTestFamilyForm &window = Attach(1);
    window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
    TWriteAllQueue writeAll;
    writeAll.QueueOn(window);

    ASSERT_TRUE(port->StartPolling());
    ASSERT_EQ(texts.last(), "01,10,02,10,00,01,02,00,05");
    // With a silent meter no reply is delivered and the clock runs until the exchange is given up.
    // With a shifted acknowledgement a well-formed reply arrives but names another register than
    // the one written.
    Evaluate();
    // Both faults are lifted after this one exchange, so the read-back and the page's read are
    // answered normally and cannot add a second report.
    silent.clear();
    ackStartOffset = 0;
    EXPECT_EQ(QueuedRequests(window), (QStringList{"01,03,02,10,00,01", "01,03,01,00,00,04"}))
        << "the section's later write and the Alarm section are dropped; the read-back stays";
    // An unknown outcome is counted like a refusal: one error and one lost data.
    EXPECT_EQ(window.ErrorCount, 1);
    EXPECT_EQ(window.LostDataCount, 1);
    QCoreApplication::processEvents();
    // The message names the section's own second write, 0x0220, by register and the dependent
    // section, Alarm, by name.
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"Error: The device did not acknowledge the settings of General: " + Why +
                          ". Whether the device stored it is unknown. The writes to 0x0220 after it were not "
                          "sent.\nSending the settings of all pages stopped there. Not sent: Alarm."});

    NextQuery();
    Turns(4);
    QCoreApplication::processEvents();
    // A read without an answer is repeated, but this write must go out just once: the meter may
    // already have stored it, and nobody can tell from here.
    EXPECT_EQ(texts.count("01,10,02,10,00,01,02,00,05"), 1) << "a failed function-10 write is not sent again";
    EXPECT_FALSE(texts.contains("01,10,02,20,00,01,02,00,06"));
    EXPECT_FALSE(texts.contains("01,10,03,00,00,01,02,00,07"));
    EXPECT_EQ(dialogs.Shown.size(), 1) << "shown once";
    // The sequel stands for a write-all that was stored completely, which can no longer happen
    // once one of its writes has failed.
    EXPECT_EQ(writeAll.Stored, 0);
  }
};

TEST_F(UnacknowledgedWriteThroughThePort, NoReply) {
  // The meter at address 1 stays silent, so MeterReply returns an empty frame and nothing is
  // delivered.
  silent << 1;
  Run("no reply came to the write to register 0x0210");
}

TEST_F(UnacknowledgedWriteThroughThePort, AnAcknowledgementOfAnotherStart) {
  // The acknowledgement names 0x0211 instead of 0x0210, and its checksum is valid, so the mismatch
  // can be found only by comparing it with the request.
  ackStartOffset = 1;
  Run("the reply to the write to register 0x0210 did not match it");
}

// Every write acknowledged: the sequel runs once, after the last
// acknowledgement's reply was handled. A refusal of the section's second
// write after its first was acknowledged says which part the meter stored.
TEST_F(RefusedWriteThroughThePort, TheSequelRunsOnceEveryWriteIsAcknowledgedAndAPartStoredIsNamed) {
  ScriptedDialogs dialogs;
  TTestFamilyForm &window = Attach(1);
  window.UI()->ShowPage(TTestFamilyUI::kSettingsPage);
  TWriteAllQueue writeAll;
  writeAll.QueueOn(window);
  ASSERT_TRUE(port->StartPolling());
  const QString alarmWrite = QStringLiteral("01,10,03,00,00,01,02,00,07");
  // Events are processed in each turn so that a sequel queued too early would run and be caught.
  // The limit of 20 texts ends the loop if the Alarm write never comes.
  while (texts.last() != alarmWrite && texts.size() < 20) {
    Turn();
    QCoreApplication::processEvents();
    ASSERT_EQ(writeAll.Stored, 0) << "before the Alarm write's acknowledgement: " << texts.join(QStringLiteral(" | ")).toStdString();
  }
  Evaluate();
  // The last acknowledgement has been evaluated, but the sequel waits for the event loop just as a
  // refusal message does, so it does not run inside the handling of the reply.
  EXPECT_EQ(writeAll.Stored, 0) << "only once the reply has been handled";
  QCoreApplication::processEvents();
  EXPECT_EQ(writeAll.Stored, 1);
  NextQuery();
  // The remaining read-back and the page's read are completed as well, to show that they do not
  // run the sequel a second time.
  Turns(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(writeAll.Stored, 1);
  EXPECT_TRUE(dialogs.Shown.isEmpty());

  // A second write-all on the same window is refused halfway. The texts of the first run are kept,
  // so the second write counts as sent again when it appears for the second time.
  TWriteAllQueue refused;
  refused.QueueOn(window);
  const QString secondWrite = QStringLiteral("01,10,02,20,00,01,02,00,06");
  while (texts.count(secondWrite) < 2 && texts.size() < 40) Turn();
  ASSERT_EQ(texts.count(secondWrite), 2) << texts.join(QStringLiteral(" | ")).toStdString();
  // The write to 0x0220 is in flight and the one to 0x0210 was acknowledged a few turns ago. The
  // exception therefore hits a section that is already partly stored, and the message must name
  // both registers with their different outcomes.
  exceptionCode = 3;
  Evaluate();
  exceptionCode = 0;
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Error: The device refused the settings of General (exception 03: illegal data value). The "
                        "device stored the writes to 0x0210 before it; the write to 0x0220 is not stored.\nSending "
                        "the settings of all pages stopped there. Not sent: Alarm."});
  // One acknowledged write is not enough: the sequel of this write-all must not run, because its
  // second write was refused and Alarm was dropped.
  EXPECT_EQ(refused.Stored, 0);
}

} // namespace
} // namespace RefusedWriteReportTest
