// The -X family's device window without a meter: the address rule, the
// cyclic reads per page from the register map, the retry rule, the count of
// turns, the caption, the clock write, the reset and the address a
// General write moves the window to.
#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/DeviceRequestRules.h"

#include "framework/UIFrameDeferral.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The window gets no port here, so nothing polls it: a test takes the requests itself through
// Turns and decides through Exchange how they end. DevMemo supplies the text in front of the
// bracket in the caption.
std::unique_ptr<TFormKelVroXForm> KelVroXFormNewWindow(uint8_t address = 1, int model = kmKelvroHZ) {
  auto window = std::make_unique<TFormKelVroXForm>(nullptr, model);
  window->DevAddr = address;
  window->DevMemo = QStringLiteral("Feeder 3");
  return window;
}

// The requests the window hands out in Turns turns of pass 2.
QStringList Turns(TFormKelVroXForm &Window, int Turns) {
  QStringList sent;
  // A turn with nothing to send adds an empty text, so the list has one entry per turn. No reply
  // is reported between the turns, so a test that needs failures or answers takes one turn at a
  // time and calls Exchange after it.
  for (int i = 0; i < Turns; ++i) {
    QString request;
    Window.NextRequest(request);
    sent << request;
  }
  return sent;
}

// One exchange of the request handed out last: failed or answered.
void Exchange(TFormKelVroXForm &Window, bool Failed) {
  // The error is reported before AfterResponse, which closes the exchange in both outcomes. With
  // true, the failure counts as a missing reply: both ErrorCount and NoResponseCount rise.
  if (Failed) Window.OnResponseError(true);
  Window.AfterResponse();
}

TEST(KelVroXAddress, EveryRequestGoesToTheDeviceUnlessSentAsWritten) {
  struct Case {
    const char *written;
    uint8_t address;
    const char *sent;
  };
  // The first byte is replaced by the address as two capital hex digits, so 200 becomes C8 and 16
  // becomes 10. An empty text stays empty, so a turn with nothing to send does not turn into a
  // lone address byte.
  const Case cases[] = {
      {"00,03,40,00,00,42", 1, "01,03,40,00,00,42"},
      {"00,03,40,00,00,42", 200, "C8,03,40,00,00,42"},
      {"00,10,10,00,00,01,02,00,05", 16, "10,10,10,00,00,01,02,00,05"},
      // Another address byte is replaced as well: there is no range test.
      {"FE,03,04,00,00,0A", 5, "05,03,04,00,00,0A"},
      {"", 5, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PutDeviceAddress(QString::fromLatin1(c.written), c.address), QString::fromLatin1(c.sent)) << c.written;
  // The framework's rule leaves "00" as written: an -X read would be a broadcast.
  EXPECT_EQ(SubstituteAddress("00,03,40,00,00,42", 1), "00,03,40,00,00,42");

  auto window = KelVroXFormNewWindow(7);
  window->PageIndex = KelVroXPage::DigitalIOSettings;
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,00,00,13"});
  {
    ScriptedDialogs dialogs;
    // The command asks for confirmation, and the scripted Yes lets it queue its request. The
    // dialogs live only in this block, so the answer serves this command alone.
    dialogs.Answer(TMsgResult::Yes);
    ASSERT_TRUE(window->RunCommand(TKelVroXCommand::DemandSync));
  }
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,1A,00,03"});
  // The synchronisation goes out with address 00, a broadcast, while the reads queued before and
  // after it get 07. The exception therefore belongs to that one request, and the order of the
  // queue is kept.
  EXPECT_EQ(Turns(*window, 3), QStringList({"07,03,10,00,00,13", "00,10,80,00,00,01,02,FF,00", "07,03,10,1A,00,03"}));
}

TEST(KelVroXRotation, PagesReadTheirBlocksInTurn) {
  struct Case {
    int page;
    QStringList reads;
  };
  // The lists for pages with reads go one turn beyond the rotation, to show that it returns to its
  // first block. In the demand rotation the last two blocks adjoin: 0x4124 + 0x6C = 0x4190.
  const Case cases[] = {
      {KelVroXPage::RealTime, {"01,03,40,00,00,42", "01,03,40,00,00,42"}},
      {KelVroXPage::DigitalIO, {"01,01,00,00,00,02", "01,02,00,00,00,04", "01,01,00,00,00,02"}},
      {KelVroXPage::Demand, {"01,03,41,1E,00,06", "01,03,41,24,00,6C", "01,03,41,90,00,56", "01,03,41,1E,00,06"}},
      {16, {"01,03,13,00,00,06", "01,03,13,46,00,20", "01,03,13,00,00,06"}},
      {KelVroXPage::MaxMinPrior,
       {"01,03,43,44,00,06", "01,03,43,4A,00,5B", "01,03,43,A5,00,54", "01,03,43,F9,00,5B", "01,03,44,54,00,54",
        "01,03,43,44,00,06"}},
      {KelVroXPage::DeviceInformation, {"01,03,04,00,00,0A", "01,03,10,80,00,06", "01,03,04,00,00,0A"}},
      // Settings pages have no cyclic reads.
      {KelVroXPage::General, {"", ""}},
      {KelVroXPage::Other, {""}},
  };
  for (const Case &c : cases) {
    // A new window for each page, so no case begins in the middle of a rotation left by another.
    auto window = KelVroXFormNewWindow();
    window->PageIndex = c.page;
    EXPECT_EQ(Turns(*window, int(c.reads.size())), c.reads) << "page " << c.page;
  }
}

TEST(KelVroXRotation, APageSwitchStartsTheRotationAgain) {
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::Demand;
  EXPECT_EQ(Turns(*window, 2), QStringList({"01,03,41,1E,00,06", "01,03,41,24,00,6C"}));
  window->PageIndex = KelVroXPage::RealTime;
  EXPECT_EQ(Turns(*window, 1), QStringList({"01,03,40,00,00,42"}));
  // Two of the three demand reads had been taken before the switch. Coming back starts at 0x411E
  // again and not at the third block, 0x4190.
  window->PageIndex = KelVroXPage::Demand;
  EXPECT_EQ(Turns(*window, 1), QStringList({"01,03,41,1E,00,06"}));
}

TEST(KelVroXRotation, TheReadsFollowANewAddressWithoutLosingTheirPlace) {
  auto window = KelVroXFormNewWindow(5);
  window->PageIndex = KelVroXPage::Demand;
  EXPECT_EQ(Turns(*window, 1), QStringList({"05,03,41,1E,00,06"}));
  // The address is put in when a request is handed out, not when the rotation is set up. The
  // change in the middle therefore affects the next read at once and the rotation goes on with its
  // second block.
  window->DevAddr = 0xAB;
  EXPECT_EQ(Turns(*window, 2), QStringList({"AB,03,41,24,00,6C", "AB,03,41,90,00,56"}));
  window->PageIndex = KelVroXPage::RealTime;
  window->DevAddr = 9;
  EXPECT_EQ(Turns(*window, 1), QStringList({"09,03,40,00,00,42"}));
}

TEST(KelVroXRotation, EveryModelReadsTheSameBlocks) {
  for (int model : {kmKelvroHU, kmKelvroHV, kmKelvroHW, kmKelvroHZ}) {
    auto window = KelVroXFormNewWindow(1, model);
    window->PageIndex = KelVroXPage::Demand;
    EXPECT_EQ(Turns(*window, 1), QStringList({"01,03,41,1E,00,06"})) << model;
  }
}

TEST(KelVroXRetry, TheFourthFailureDropsARead) {
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::Demand;
  QStringList sent;
  // Four failures, then one answer: the read is sent once and repeated three times, and the fourth
  // failure drops it and puts the window in Failure. The fifth exchange answers the identification
  // read and ends that state.
  for (int i = 0; i < 5; ++i) {
    sent << Turns(*window, 1);
    Exchange(*window, i < 4);
  }
  // The first read four times, then, the window being in Failure, the
  // identification read of its connect reads.
  EXPECT_EQ(sent, QStringList({"01,03,41,1E,00,06", "01,03,41,1E,00,06", "01,03,41,1E,00,06", "01,03,41,1E,00,06",
                               "01,03,04,00,00,0A"}));
  // The general settings read next, then the rotation from its start (the
  // retries came from the request queue).
  for (const char *next : {"01,03,10,00,00,13", "01,03,41,1E,00,06"}) {
    EXPECT_EQ(Turns(*window, 1), QStringList{next});
    Exchange(*window, false);
  }
  // LostDataCount counts the request given up, not its sendings, while ErrorCount counts all four
  // failures. RetryCount is back at 0, so the next request starts with its full number of retries.
  EXPECT_EQ(window->LostDataCount, 1);
  EXPECT_EQ(window->CommStatus, csNormal);
  EXPECT_EQ(window->RetryCount, 0);
  EXPECT_EQ(window->ErrorCount, 4);
  EXPECT_EQ(window->NoResponseCount, 4);
}

TEST(KelVroXRetry, AFailedWriteIsNotRepeatedAtAddressSixteen) {
  // At address 16 the address byte and the function code of a write are both 10, so the first two
  // bytes of this request look alike. The function code has to be taken from the second byte,
  // after the address.
  auto window = KelVroXFormNewWindow(16);
  window->PageIndex = KelVroXPage::General;
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,10,10,13,00,01,02,00,0F"});
  EXPECT_EQ(Turns(*window, 1), QStringList({"10,10,10,13,00,01,02,00,0F"}));
  Exchange(*window, true);
  // A write is given up at its first failure, where a read would be sent four times. That one
  // failure already counts as lost data and puts the window in Failure.
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_EQ(window->LostDataCount, 1);
  EXPECT_EQ(window->CommStatus, csFailure);
  EXPECT_EQ(Turns(*window, 1), QStringList({"10,03,04,00,00,0A"})) << "not the write: the connect reads are due";
}

// A meter that was away may come back with other ratios or wiring: after a
// Failure or a reopened connection the window's identification and general
// settings reads go in place of its other requests, each until it is
// answered, and take only the turns the window would have taken.
TEST(KelVroXRetry, ConnectReadsGoFirstAfterAFailureOrAReopenedConnectionUntilAnswered) {
  auto window = KelVroXFormNewWindow(5);
  window->PageIndex = KelVroXPage::RealTime;
  const QString identity = QStringLiteral("05,03,04,00,00,0A"), general = QStringLiteral("05,03,10,00,00,13");
  const QString realTime = QStringLiteral("05,03,40,00,00,42");
  // Takes a turn of the logging cycle and ends it. When there is nothing to hand out it returns an
  // empty text without an exchange, so no failure is counted for a request that was not sent.
  const auto loggingTurn = [&](bool fail) {
    QString request;
    if (!window->NextLoggingRequest(request)) return QString();
    Exchange(*window, fail);
    return request;
  };
  const auto turn = [&](bool fail) {
    const QString request = Turns(*window, 1).value(0);
    Exchange(*window, fail);
    return request;
  };
  // The fourth failed sending drops the read and makes both connect reads due.
  for (int sending = 1; sending <= 4; ++sending) EXPECT_EQ(turn(true), realTime);
  ASSERT_EQ(window->CommStatus, csFailure);
  EXPECT_EQ(loggingTurn(true), QString()) << "no logging read, no extra turn";
  EXPECT_EQ(turn(true), identity) << "the meter is still away";
  // With a read waiting, the logging cycle has a turn to give, and the identification read takes
  // it. With an empty logging queue, as just before, no turn is made for it.
  LoggingQueue(*window) << QStringLiteral("00,03,40,00,00,42");
  EXPECT_EQ(loggingTurn(true), identity) << "in the logging read's place";
  window->FinishLoggingCycle();
  EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << "a connect read is not queued twice";
  EXPECT_EQ(turn(false), identity) << "the meter is back";
  // One answer is enough to leave Failure, yet the general settings read is still due: what is due
  // ends with its own answer and not with the state.
  EXPECT_EQ(window->CommStatus, csNormal);
  EXPECT_EQ(turn(false), general);
  EXPECT_EQ(turn(false), realTime) << "answered once, they are no longer due";

  // No failure is needed here, since the reopened connection alone makes both reads due again.
  // They now use up two logging turns, and the waiting logging read follows in the third.
  window->ConnectionReopened();
  LoggingQueue(*window) << QStringLiteral("00,03,40,00,00,42");
  EXPECT_EQ(loggingTurn(false), identity);
  EXPECT_EQ(loggingTurn(false), general);
  EXPECT_EQ(loggingTurn(false), realTime);
  window->ConnectionReopened();
  window->ResetRequests();
  EXPECT_EQ(turn(false), realTime) << "polling stopped: nothing is due";
}

TEST(KelVroXRetry, ARetriedCyclicReadRestartsItsPage) {
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::MaxMinPrior;
  // The first read gets no reply of either kind, so the failure reported next belongs to the
  // second, 0x434A, the request handed out last.
  QStringList sent = Turns(*window, 2);
  Exchange(*window, true);
  sent << Turns(*window, 2);
  // The repeated read comes from the request queue and not from the rotation, which then begins
  // again at 0x4344 instead of going on to the third block, 0x43A5.
  EXPECT_EQ(sent, QStringList({"01,03,43,44,00,06", "01,03,43,4A,00,5B", "01,03,43,4A,00,5B", "01,03,43,44,00,06"}));
}

TEST(KelVroXRetry, AnExceptionReplyToAReadIsNeitherRetriedNorShown) {
  ScriptedDialogs dialogs;
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::RealTime;
  Turns(*window, 1);
  // An exception is still a reply from the meter, so the exchange is then closed as answered. The
  // window stays Normal, with no error counted and nothing queued again.
  window->OnExceptionResponse(0x03, 2);
  Exchange(*window, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_EQ(window->CommStatus, csNormal);
  EXPECT_EQ(window->ErrorCount, 0);
}

TEST(KelVroXRetry, AFailedLoggingReadGoesBackToTheLoggingQueue) {
  auto window = KelVroXFormNewWindow(3);
  LoggingQueue(*window) << "00,03,04,00,00,0A";
  QString request;
  ASSERT_TRUE(window->NextLoggingRequest(request));
  EXPECT_EQ(request, "03,03,04,00,00,0A");
  Exchange(*window, true);
  // It returns to the logging queue and not to the request queue, and already carries address 03.
  // The address byte is replaced again at the next sending whatever it holds, so the read can
  // still follow a changed address.
  EXPECT_EQ(LoggingQueue(*window), QStringList({"03,03,04,00,00,0A"}));
}

// The General page has no cyclic read, so the turn hands out an empty text, and SentCount rises
// all the same. The logging side reports an empty queue by returning false and leaves the count
// alone.
TEST(KelVroXCounters, AnEmptyTurnCountsAsSent) {
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::General;
  EXPECT_EQ(Turns(*window, 1), QStringList({""}));
  EXPECT_EQ(window->SentCount, 1);
  QString request;
  EXPECT_FALSE(window->NextLoggingRequest(request));
  EXPECT_EQ(window->SentCount, 1) << "an empty logging queue counts nothing";
  window->ResetCounters();
  EXPECT_EQ(window->Counters().SentCount, 0);
}

TEST(KelVroXCaption, DescriptionConnectionAddressAndMarks) {
  struct Case {
    bool attached;
    bool logging;
    bool mismatch;
    const char *caption;
  };
  // The star stands for logging and the question mark for a model mismatch, in that order when
  // both are set. The name of the connection comes before the address only while the window is
  // attached to a port.
  const Case cases[] = {
      {false, false, false, "Feeder 3 (5)"},     {false, true, true, "Feeder 3 (5) *?"},
      {false, false, true, "Feeder 3 (5) ?"},    {false, true, false, "Feeder 3 (5) *"},
      {true, false, false, "Feeder 3 (COM1,5)"}, {true, true, true, "Feeder 3 (COM1,5) *?"},
  };
  TFormPModbus port;
  port.ConnectionName = QStringLiteral("COM1");
  for (const Case &c : cases) {
    auto window = KelVroXFormNewWindow(5);
    window->MonEnabled = c.logging;
    window->ModelMismatch = c.mismatch;
    if (c.attached) port.AddDevice(window.get());
    EXPECT_EQ(window->BuildCaption(window->Caption()), c.caption);
    // The port outlives the window made in this pass, so the window is taken off it before the
    // pass ends and destroys it.
    port.RemoveDevice(window.get());
  }
  auto window = KelVroXFormNewWindow(5);
  EXPECT_EQ(window->Caption(), "(Kelvro-X Series)");
  // What followed the marks of the old caption stays.
  EXPECT_EQ(window->BuildCaption("Old (COM2,4) *? spare"), "Feeder 3 (5) spare");
}

TEST(KelVroXRequests, TheClockWriteComesAfterTheQueueAndBeforeTheCyclicRead) {
  auto window = KelVroXFormNewWindow(2);
  window->PageIndex = KelVroXPage::RealTime;
  // The flag is set before the read is queued, yet the queued read goes first: the order comes
  // from the kind of request and not from the time it was asked for.
  ClockSetRequested(*window) = true;
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,05,2D,00,03"});
  const QDateTime before = QDateTime::currentDateTime();
  const QStringList sent = Turns(*window, 3);
  EXPECT_EQ(sent[0], "02,03,05,2D,00,03");
  ASSERT_TRUE(sent[1].startsWith("02,10,10,80,00,06,0C,")) << sent[1].toStdString();
  const QStringList bytes = sent[1].split(',');
  // Seven bytes come before the data: address, function, two each for start and count, and the
  // byte count 0C. Twelve data bytes for six registers make 19, and the year is in bytes 7 and 8
  // with its high byte first.
  ASSERT_EQ(bytes.size(), 19);
  EXPECT_EQ((bytes[7] + bytes[8]).toInt(nullptr, 16), before.date().year());
  EXPECT_EQ((bytes[9] + bytes[10]).toInt(nullptr, 16), before.date().month());
  EXPECT_EQ(sent[2], "02,03,40,00,00,42");
  // Handing the write out clears the flag, so the clock is set once and the third turn is free for
  // the cyclic read.
  EXPECT_FALSE(ClockSetRequested(*window));
}

TEST(KelVroXRequests, ResetRequestsForgetsWhatWasQueued) {
  auto window = KelVroXFormNewWindow();
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,03,10,00,00,13"});
  LoggingQueue(*window) << "00,03,04,00,00,0A";
  ClockSetRequested(*window) = true;
  // What the reset must clear is first given some other value, so a field that it left out would
  // show below.
  window->WaveReadsPending = 3;
  window->TrendReadsPending = 2;
  window->PasswordEntered = true;
  window->ResetRequests();
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  EXPECT_TRUE(LoggingQueue(*window).isEmpty());
  EXPECT_FALSE(ClockSetRequested(*window));
  EXPECT_EQ(window->WaveReadsPending, 0);
  EXPECT_EQ(window->TrendReadsPending, 0);
  EXPECT_FALSE(window->PasswordEntered);
}

TEST(KelVroXRequests, WithoutAPollingConnectionNoPageReadIsQueued) {
  auto window = KelVroXFormNewWindow();
  window->PageIndex = KelVroXPage::General;
  // The false result goes with the empty request queue. The identification and general reads wait
  // in the logging queue, still with address 00, since the address is filled in only when a
  // request is handed out.
  EXPECT_FALSE(window->QueueConnectReads());
  EXPECT_EQ(LoggingQueue(*window), QStringList({"00,03,04,00,00,0A", "00,03,10,00,00,13"}));
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

TEST(KelVroXAddressChange, TheWindowFollowsTheAddressTheAcknowledgedWriteCarried) {
  auto window = KelVroXFormNewWindow(5);
  window->PageIndex = KelVroXPage::General;
  // A General write to address 9, then a password change queued behind it.
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,10,10,00,00,02,04,00,00,00,09"}
                       << TFamilyRequestText{"00,10,10,00,00,01,02,04,D2"});
  EXPECT_EQ(Turns(*window, 1), QStringList({"05,10,10,00,00,02,04,00,00,00,09"}));
  // The address comes from the write sent last, whose two registers from 0x1000 are the password,
  // 0, and the address, 9. The window moves only once this is acknowledged, and the request queued
  // behind it then goes out to address 9.
  window->OnWriteDone(0x1000, 2);
  window->AfterResponse();
  EXPECT_EQ(window->DevAddr, 9);
  EXPECT_EQ(window->Caption(), "Feeder 3 (9)");
  EXPECT_EQ(Turns(*window, 1), QStringList({"09,10,10,00,00,01,02,04,D2"}));
  // This write has the same start but a count of 1, so it ends before the address register. Its
  // data word 04D2 is a password and must not be taken for an address.
  window->OnWriteDone(0x1000, 1);
  window->AfterResponse();
  EXPECT_EQ(window->DevAddr, 9) << "a password change carries no address";
  // An acknowledgement elsewhere moves nothing.
  QueueRequests(*window, QList<TFamilyRequestText>() << TFamilyRequestText{"00,10,10,13,00,01,02,00,05"});
  Turns(*window, 1);
  // The data word 0005 would be a possible address, but the write started at 0x1013, so the window
  // stays at 9.
  window->OnWriteDone(0x1013, 1);
  EXPECT_EQ(window->DevAddr, 9);
  EXPECT_EQ(Turns(*window, 1), QStringList({""}));
}

TEST(KelVroXFrame, AMinimisedWindowFreesItsFrameAndARestoredOneBuildsItAgain) {
  int built = 0;
  // Created with new and no owner because addSubWindow hands it to the area, which then deletes
  // it. The counter is declared before the area and so outlives the builder that refers to it.
  auto *window = new TFormKelVroXForm(nullptr, kmKelvroHU, [&built](TFormKelVroXForm *Owner) {
    ++built;
    return new QWidget(Owner);
  });
  ASSERT_NE(window->UIFrame, nullptr);
  EXPECT_TRUE(window->EditFocus->isHidden());
  QMdiArea area;
  QMdiSubWindow *sub = area.addSubWindow(window);
  area.show();
  sub->showMinimized();
  // The frame is released through the event loop after the window is minimised, not within
  // showMinimized, so the test waits for the pointer to become null.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->UIFrame == nullptr; }, 5000));
  EXPECT_FALSE(window->EditFocus->isHidden());
  sub->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->UIFrame != nullptr; }, 5000));
  // One frame was built in the constructor and one on restoring. EditFocus changes with it: hidden
  // while a frame exists and shown while there is none.
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(window->EditFocus->isHidden());
  {
    // Windows restored beyond the visible limit start without a frame.
    const TUIFrameDeferral deferral;
    // While the deferral object lives, the constructor leaves the builder uncalled, so the window
    // starts in the same state as a minimised one. The inner block ends that effect with the test.
    TFormKelVroXForm deferred(nullptr, kmKelvroHU, [](TFormKelVroXForm *Owner) { return new QWidget(Owner); });
    EXPECT_EQ(deferred.UIFrame, nullptr);
    EXPECT_FALSE(deferred.EditFocus->isHidden());
  }
}

} // namespace
