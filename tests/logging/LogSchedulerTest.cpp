// The logging scheduler driven tick by tick: the start and its checks, the
// interval counter, cycles closed by the record message or by the next due
// tick, new sets by row limit and duration, stopping and continuing, failed
// writes and the daily clock setting.
#include "LogFixture.h"
#include "logging/LogText.h"
#include "logging/LogCycle.h"
#include "support/FakePortHost.h"
#include "support/RequestQueueAccess.h"

namespace {

// Each case gives AdvanceLogTimer a single tick and checks all three values it updates in place:
// the seconds count, the due flag and the last tick. A seconds count of -1 stands for a run that
// has had no tick yet, which makes the first one due at once.
TEST(LogCycle, IntervalCounterOnTheTickCounter) {
  struct Case {
    const char *name;
    qint64 secondsBefore;
    quint32 lastTick;
    quint32 tick;
    int interval;
    bool due;
    qint64 secondsAfter;
  };
  // With a 2 s interval the boundary lies between 1945 ms (2945 - 1000, early) and 1946 ms (due),
  // and the early case already shows 2 seconds. Across the wrap the unsigned difference 0x700 -
  // 0xFFFFFF00 is 0x800, or 2048 ms, so the count goes from 2 to 4. A count of 7 first drops to
  // the whole interval 6, and 500 ms add nothing to it. For the minute, 60 + 59 gives 119.
  const Case cases[] = {
      {"first tick after the start", -1, 0, 5000, 2, true, 0},
      {"an interval less the slack is not yet due", 0, 1000, 2945, 2, false, 2},
      {"a tick within the slack is due", 0, 1000, 2946, 2, true, 2},
      {"tick counter wrapped", 2, 0xFFFFFF00u, 0x00000700u, 2, true, 4},
      {"seconds restart from the interval", 7, 1000, 1500, 2, false, 6},
      {"a minute's interval", 60, 0, 59000, 60, false, 119},
  };
  for (const Case &c : cases) {
    qint64 seconds = c.secondsBefore;
    bool due = false;
    quint32 lastTick = c.lastTick;
    AdvanceLogTimer(c.tick, c.interval, seconds, due, lastTick);
    EXPECT_EQ(due, c.due) << c.name;
    EXPECT_EQ(seconds, c.secondsAfter) << c.name;
    // The last tick moves only when the interval is due. Ticks in between therefore keep measuring
    // from the same point, and their short steps add up to a full interval.
    EXPECT_EQ(lastTick, c.due ? c.tick : c.lastTick) << c.name;
  }
}

// A record is accepted once per row and only for the row the window is at. With MaxSheetRow at 10,
// row 8 is the last that takes a record and row 9 is refused. A current row of 0 does not block
// row 1.
TEST(LogCycle, RecordRowGuard) {
  // MaxSheetRow is a global, and this test has no fixture to put it back. The checks in the loop
  // are non-fatal ones, so the restoring line at the end is reached even when a case fails.
  const int saved = MaxSheetRow;
  MaxSheetRow = 10;
  struct Case {
    int row, currentRow;
    bool written, accepted;
  };
  const Case cases[] = {{5, 5, false, true}, {4, 5, false, false}, {5, 5, true, false},
                        {1, 0, false, true},  {8, 8, false, true},  {9, 9, false, false}};
  for (const Case &c : cases) {
    int currentRow = c.currentRow;
    bool written = c.written;
    EXPECT_EQ(AcceptRecordRow(c.row, currentRow, written), c.accepted) << c.row << " " << c.currentRow;
    // Acceptance marks the row as written, which is what turns a second message for the same row
    // away. A refusal leaves the mark as it was.
    EXPECT_EQ(written, c.written || c.accepted);
  }
  MaxSheetRow = saved;
}

// Gives the tests below their suite name; every one of them gets its own port, host and scheduler
// from the fixture's SetUp.
class LogScheduler : public LogFixture {};

TEST_F(LogScheduler, StartIsRefusedWhenAConnectionIsOverloaded) {
  TTestFamilyForm &w = Add(1, "A");
  w.LoggingReads = 4; // 4 x 600 ms do not fit into 2 s
  EXPECT_FALSE(scheduler->OperateStartMonitorExecute());
  // The list holds the error alone, so the load is checked before the user is asked to confirm
  // anything.
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: " + QStringLiteral(
                                                "Too many monitoring devices and options in list. Please disable some "
                                                "devices in 'COM4', or change the Logging Data Interval to a greater "
                                                "value, or deselect some Logging Items.\n'COM4': one record of its "
                                                "logging devices takes 2.4 s on the line; the shortest logging "
                                                "interval that fits is 3 sec.")});
  EXPECT_FALSE(scheduler->LoggingActive());
  // Three reads take 1.8 s and fit into 2 s, so this start gets as far as the question. The No
  // must then leave the host untouched: no change of state and no readings pages.
  w.LoggingReads = 3;
  dialogs.Answer(TMsgResult::No);
  EXPECT_FALSE(scheduler->OperateStartMonitorExecute());
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to start data logging?");
  EXPECT_TRUE(host.ActiveChanges.isEmpty());
  EXPECT_EQ(host.ReadingsShown, 0);
}

TEST_F(LogScheduler, TheLoadRefusalSaysHowLongARecordTakesAndWhichIntervalFits) {
  TTestFamilyForm &a = Add(1, "A");
  TTestFamilyForm &b = Add(2, "B");
  b.MonEnabled = false; // not logged: its reads take no time
  b.LoggingReads = 50;
  // The time is reads x 0.6 s, and the interval is rounded up to one that can be set: 2.4 s needs
  // 3 s, while 6.0 s fits 6 s exactly. One read would fit into 1 s but gets the least interval, 2
  // s. 1440.6 s is just over 24 minutes, so it becomes 25.
  const struct {
    int reads;
    const char *detail;
  } cases[] = {
      {1, "takes 0.6 s on the line; the shortest logging interval that fits is 2 sec."},
      {4, "takes 2.4 s on the line; the shortest logging interval that fits is 3 sec."},
      {10, "takes 6.0 s on the line; the shortest logging interval that fits is 6 sec."},
      {2401, "takes 1440.6 s on the line; the shortest logging interval that fits is 25 min."},
  };
  for (const auto &c : cases) {
    a.LoggingReads = c.reads;
    // The text is asked for directly, because a start would not be refused for a load that fits,
    // as in the first case.
    const QStringList lines = LoadRefusalText(*port).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("'COM4'"));
    EXPECT_EQ(lines[1], "'COM4': one record of its logging devices " + QString(c.detail)) << c.reads;
  }
}

// An interval below the least one is refused for that reason, named with
// the device, not for a load its one read does not make.
TEST_F(LogScheduler, AnIntervalBelowTheLeastIsRefusedForThatReason) {
  TTestFamilyForm &a = Add(1, "A");
  Add(2, "B");
  a.LoggingReads = 1;
  // One read of 0.6 s would fit even into this 1 s, so the load cannot be the reason for the
  // refusal. B keeps its 2 s and must not appear in the message.
  a.MonIntervalMin = 1;
  EXPECT_FALSE(scheduler->OperateStartMonitorExecute());
  ASSERT_EQ(dialogs.Messages().size(), 1);
  const QStringList lines = dialogs.Messages().first().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Error: Too many monitoring devices and options in list.")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "'COM4': the logging interval of '" + a.DevMemo +
                          "' is 1 sec, below the least logging interval of 2 sec.");
  EXPECT_FALSE(scheduler->LoggingActive());
}

// A pass that has used its time keeps the records of the devices after it:
// later passes write them into the files in order, each with the time and
// the values of its own cycle, and stopping writes what is still kept.
TEST_F(LogScheduler, RecordsLeftToLaterPassesReachTheFilesInOrderWithTheirTimes) {
  TTestFamilyForm &a = Add(1, "A");
  // With no time to spend, a pass cannot write the records in the tick that closes them, so they
  // have to be kept for later.
  scheduler->PassBudgetMs = 0;
  ASSERT_TRUE(Start());
  QStringList times;
  for (const quint16 base : {2300, 2400}) {
    // Taken before the tick, because the tick closes this cycle and starts the next one, which
    // sets its own record time.
    times << LogTimeText(a.RecordTime);
    Serve(a, 1, base); // answered, but the cycle is closed by the next due tick
    TickAfter(2000);
  }
  EXPECT_FALSE(QFile::exists(SetFile(a, lcRealTime))) << "the first record waits for a later pass";
  // No further tick is given here: waiting runs the event loop, and the later passes write both
  // records from there. Four lines are the header, two records and "EOF".
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadCrlfLines(SetFile(a, lcRealTime)).size() == 4; }, 5000));
  const QStringList lines = ReadCrlfLines(SetFile(a, lcRealTime));
  // The words are tenths: 2300 and 2301 are logged as 230 and 230.1.
  EXPECT_EQ(lines[1], times[0] + "\t230\t230.1");
  EXPECT_EQ(lines[2], times[1] + "\t240\t240.1");
  EXPECT_EQ(lines[3], "EOF");

  times << LogTimeText(a.RecordTime);
  Serve(a, 1, 2500);
  TickAfter(2000);
  // The event loop has not run since the tick, so the third record is still only kept in memory
  // when the stop comes.
  scheduler->StopLogging();
  const QStringList stopped = ReadCrlfLines(SetFile(a, lcRealTime));
  ASSERT_EQ(stopped.size(), 5) << "written when logging stops";
  EXPECT_EQ(stopped[3], times[2] + "\t250\t250.1");
}

TEST_F(LogScheduler, FirstTickStartsTheCyclesAndTheRecordMessageWritesTheRecord) {
  TTestFamilyForm &w = Add(1, "A");
  TTestFamilyForm &idle = Add(2, "Idle");
  idle.MonEnabled = false;
  ASSERT_TRUE(Start());
  EXPECT_EQ(host.ActiveChanges, QList<bool>{true});
  EXPECT_EQ(host.ReadingsShown, 1);
  EXPECT_TRUE(w.IsLoggingCyclePending());
  // Row 1 is the header, so the first record of a set belongs to row 2.
  EXPECT_EQ(w.CurrentRow, 2);
  EXPECT_EQ(w.SecondsElapsed, 0);
  EXPECT_FALSE(idle.IsLoggingCyclePending()) << "a window that does not log starts no cycle";
  EXPECT_FALSE(QFile::exists(SetFile(w, lcRealTime))) << "nothing is written at the start";

  Serve(w);
  EXPECT_EQ(ReadCrlfLines(SetFile(w, lcRealTime)).value(1).split('\t').mid(1), (QStringList{"230", "230.1"}));
  // Half the interval only moves the counter. The second tick completes 2000 ms, which closes the
  // cycle and moves the window on to row 3.
  TickAfter(1000);
  EXPECT_FALSE(w.RecordDue);
  EXPECT_EQ(w.CurrentRow, 2);
  TickAfter(1000);
  EXPECT_TRUE(w.RecordDue);
  EXPECT_EQ(w.CurrentRow, 3);
  EXPECT_EQ(w.SecondsElapsed, 2);
  Serve(w, -1, 2400);
  EXPECT_EQ(ReadCrlfLines(SetFile(w, lcEnergy)).size(), 4) << "header, two records, EOF";
  EXPECT_EQ(host.Refreshes, 3);
}

TEST_F(LogScheduler, ACycleStillPendingAtTheNextDueTickIsClosedAndItsLostReadsCounted) {
  TTestFamilyForm &w = Add(1, "A");
  w.LoggingReads = 3;
  ASSERT_TRUE(Start());
  Serve(w, 1);
  TickAfter(2000);
  // The due tick found two of the three reads still queued. It stores their number as the loss of
  // the closed cycle before the counter starts again at 0 for the next one.
  EXPECT_EQ(w.LostAtLastLog, 2) << "the two reads never sent";
  EXPECT_EQ(w.LostCount, 0) << "the next cycle started afresh";
  EXPECT_EQ(LoggingQueue(w).size(), 3);
  const QStringList lines = ReadCrlfLines(SetFile(w, lcRealTime));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1].split('\t').mid(1), (QStringList{"230", "230.1"})) << "what did arrive is recorded";

  // A record message that comes after its row was left behind writes nothing.
  scheduler->OnLogRecord(2, &w);
  // The window is at row 3 by now, so the message for row 2 is stale. Accepting it would mark the
  // new cycle as written and cost it its own record.
  EXPECT_FALSE(w.RecordWritten);
  EXPECT_EQ(ReadCrlfLines(SetFile(w, lcRealTime)).size(), 3);
}

TEST_F(LogScheduler, TheRowLimitStartsANewSetAndKeepsTheFullOne) {
  // Row 4 is already refused with this limit, so the tick after the second record has to start a
  // new set. TearDown restores the global.
  MaxSheetRow = 5; // rows 2 and 3 take records
  TTestFamilyForm &w = Add(1, "A");
  ASSERT_TRUE(Start());
  Serve(w, -1, 100);
  TickAfter(2000);
  Serve(w, -1, 200);
  TickAfter(2000);
  EXPECT_EQ(w.CurrentRow, 2) << "a new set, at its first row";
  // The count starts over with the new set: without one it would have gone from 2 to 4 at this
  // tick.
  EXPECT_EQ(w.SecondsElapsed, kIntervalSeconds);
  Serve(w, -1, 300);
  // The full set has moved to the name with "(1)", while the plain name now belongs to the new
  // set.
  const QStringList full = ReadCrlfLines(SetFile(w, lcRealTime, "(1)"));
  ASSERT_EQ(full.size(), 4);
  EXPECT_TRUE(full[1].endsWith("\t10\t10.1"));
  EXPECT_TRUE(full[2].endsWith("\t20\t20.1"));
  const QStringList current = ReadCrlfLines(SetFile(w, lcRealTime));
  ASSERT_EQ(current.size(), 3);
  EXPECT_TRUE(current[1].endsWith("\t30\t30.1"));
}

TEST_F(LogScheduler, AnEndedDurationStartsANewSet) {
  TTestFamilyForm &w = Add(1, "A");
  w.LogFileDurationFlag = true;
  w.MonDays = 2; // "1 Day"
  ASSERT_TRUE(Start());
  Serve(w, -1, 100);
  TickAfter(2000);
  EXPECT_EQ(w.CurrentRow, 3) << "the day has not ended";
  Serve(w, -1, 200);
  // Only the wall clock jumps; the tick counter still advances by one interval. The duration
  // follows the date, so five seconds past midnight end the day although fewer than 24 hours may
  // have passed.
  now = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0, 5));
  TickAfter(2000);
  EXPECT_EQ(w.CurrentRow, 2);
  Serve(w, -1, 300);
  // Both names are built from the same FileDate, so the ended set and the new one differ only in
  // the "(1)".
  EXPECT_EQ(ReadCrlfLines(SetFile(w, lcEnergy, "(1)")).size(), 4);
  EXPECT_EQ(ReadCrlfLines(SetFile(w, lcEnergy)).size(), 3);
}

TEST_F(LogScheduler, StoppingAndStartingAgainContinuesTheSet) {
  TTestFamilyForm &w = Add(1, "A");
  ASSERT_TRUE(Start());
  Serve(w, -1, 100);
  TickAfter(2000);
  dialogs.Answer(TMsgResult::Yes);
  scheduler->OperateStopMonitorExecute();
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to stop data logging?");
  EXPECT_FALSE(scheduler->LoggingActive());
  EXPECT_EQ(host.ActiveChanges, (QList<bool>{true, false}));
  // The cycle opened by the last tick was never answered, yet reads dropped by a stop do not count
  // as lost.
  EXPECT_EQ(w.LostAtLastLog, 0);
  EXPECT_FALSE(w.IsLoggingCyclePending());
  EXPECT_EQ(w.LogWriter, nullptr);

  ASSERT_TRUE(Start());
  // The abandoned cycle left no row behind, so the set continues at row 3 and not at row 4.
  EXPECT_EQ(w.CurrentRow, 3) << "after the one record of the set";
  Serve(w, -1, 200);
  const QStringList lines = ReadCrlfLines(SetFile(w, lcRealTime));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].endsWith("\t10\t10.1"));
  EXPECT_TRUE(lines[2].endsWith("\t20\t20.1"));
  EXPECT_TRUE(QDir(Folder()).entryList({"*(1)*"}).isEmpty());
}

TEST_F(LogScheduler, AMissingTemplateStopsLoggingWithItsError) {
  Add(1, "A");
  TTestFamilyForm &b = Add(2, "B");
  // A's template is there, but one window that cannot open its set keeps the whole run from
  // starting.
  b.TemplateName = "Mon_Missing";
  EXPECT_FALSE(Start());
  EXPECT_FALSE(scheduler->LoggingActive());
  // The first dialog is the confirmation that Start() answers, so the error is the second.
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[1].Caption, "Error");
  EXPECT_TRUE(dialogs.Shown[1].Text.startsWith("Failed to open the template - \nCannot read the file"));
  EXPECT_TRUE(dialogs.Shown[1].Text.contains("Mon_Missing.Real-Time.txtt"));
  EXPECT_TRUE(host.ActiveChanges.isEmpty());
}

TEST_F(LogScheduler, AFailedWriteIsToldOnceAndCostsNoOtherDeviceItsRecord) {
  TTestFamilyForm &a = Add(1, "A");
  TTestFamilyForm &b = Add(2, "B");
  // B's folder cannot be created: a file stands in its way.
  QFile blocker(TestDir() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  b.LogFilePath = blocker.fileName() + "/MonData";
  ASSERT_TRUE(Start());
  for (int cycle = 0; cycle < 3; ++cycle) {
    // Serve() waits for RecordWritten, which becomes true for B as well. The flag says that the
    // record was taken, not that it reached the disk.
    Serve(b);
    Serve(a, -1, quint16(100 * (cycle + 1)));
    TickAfter(2000);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Shown.size() >= 2; }, 5000));
  // Gives a repeated message time to come through the event loop, so that the count below would
  // notice it.
  QTest::qWait(50);
  ASSERT_EQ(dialogs.Shown.size(), 2) << "told once, not every interval";
  EXPECT_EQ(dialogs.Shown[1].Caption, "Error");
  EXPECT_TRUE(dialogs.Shown[1].Text.startsWith("Failed to write the data log of 'B' - \nCannot create the folder"));
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)).size(), 5) << "A has every record";
  EXPECT_TRUE(scheduler->LoggingActive());
}

// A device whose record could not be written counts as a log failure in the
// totals until one of its records is written again; the totals are
// recounted when that changes, and stopping logging clears it.
TEST_F(LogScheduler, AFailedWriteCountsAsALogFailureUntilARecordIsWrittenAgain) {
  FakePortHost totals;
  TTestFamilyForm &a = Add(1, "A");
  QFile blocker(TestDir() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString folder = a.LogFilePath;
  a.LogFilePath = blocker.fileName() + "/MonData";
  ASSERT_TRUE(Start());
  Serve(a);
  EXPECT_TRUE(LogFailing(a));
  // A failed write and a lost request are counted apart: the meter answered every read here.
  EXPECT_EQ(a.LostAtLastLog, 0) << "no request was lost";
  EXPECT_GE(totals.Recounts, 1);
  // The way is free again: the next record is written and the failure ends.
  ASSERT_TRUE(blocker.remove());
  // Remembered so that the check below proves a new recount when the failure ends, not just the
  // one from its beginning.
  const int recounts = totals.Recounts;
  TickAfter(2000);
  Serve(a);
  EXPECT_FALSE(LogFailing(a));
  EXPECT_GT(totals.Recounts, recounts);
  // SetFile() looks in Folder(), but this set lies under the path that was blocked until now, so
  // the name is put together by hand.
  const QStringList lines =
      ReadCrlfLines(a.LogFilePath + "/A." + a.FileDate + "." + LogCategory(lcRealTime) + ".txt");
  EXPECT_EQ(lines.size(), 4) << "the set's first record waited in memory and went out with the second";
  EXPECT_EQ(lines.value(3), "EOF");
  a.LogFilePath = folder;
  // The failure has already ended, so the flag is set by hand to show that the stop itself clears
  // it.
  a.LogWriteFailed = true;
  scheduler->StopLogging();
  EXPECT_FALSE(LogFailing(a)) << "logging stopped";
}

TEST_F(LogScheduler, MetersWithAClockAreSetOnceADayBetweenHalfPastThreeAndFour) {
  TTestFamilyForm &logging = Add(1, "A");
  TTestFamilyForm &idle = Add(2, "B");
  TTestFamilyForm &noClock = Add(3, "C");
  idle.MonEnabled = false;
  noClock.HasClock = false;
  const QDate today = QDate::currentDate();
  // Reads the three requests and clears them, so that each call reports only what was asked for
  // since the call before.
  const auto requested = [&] {
    QList<bool> flags{ClockSetRequested(logging), ClockSetRequested(idle), ClockSetRequested(noClock)};
    ClockSetRequested(logging) = ClockSetRequested(idle) = ClockSetRequested(noClock) = false;
    return flags;
  };
  now = QDateTime(today, QTime(3, 29, 59));
  ASSERT_TRUE(Start());
  EXPECT_EQ(requested(), (QList<bool>{false, false, false}));
  now = QDateTime(today, QTime(3, 30, 0));
  // One second is less than the logging interval, so the clock check is made on ticks that are not
  // due as well.
  TickAfter(1000);
  EXPECT_EQ(requested(), (QList<bool>{true, true, false})) << "logging or not; never a meter without a clock";
  now = QDateTime(today, QTime(3, 59, 59));
  TickAfter(1000);
  EXPECT_EQ(requested(), (QList<bool>{false, false, false})) << "once per window";
  now = QDateTime(today, QTime(4, 0, 0));
  TickAfter(1000);
  now = QDateTime(today.addDays(1), QTime(3, 45, 0));
  TickAfter(1000);
  EXPECT_EQ(requested(), (QList<bool>{true, true, false})) << "the next day";
  // Changed while logging runs: the scheduler takes the setting from the host again, so it holds
  // at the next tick without a restart.
  host.Settings.AutoTime = false;
  now = QDateTime(today.addDays(2), QTime(3, 45, 0));
  TickAfter(1000);
  EXPECT_EQ(requested(), (QList<bool>{false, false, false}));
}

TEST_F(LogScheduler, ALoggingRunThatStartsInTheClockWindowSetsTheClocksAtItsFirstTick) {
  TTestFamilyForm &w = Add(1, "A");
  now = QDateTime(QDate::currentDate(), QTime(3, 45, 0));
  ASSERT_TRUE(Start());
  // No tick is given by hand, since the start runs the first one itself.
  EXPECT_TRUE(ClockSetRequested(w));
}

TEST_F(LogScheduler, RecordMessagesAreIgnoredOnceLoggingStopped) {
  TTestFamilyForm &w = Add(1, "A");
  ASSERT_TRUE(Start());
  QString request;
  ASSERT_TRUE(w.NextLoggingRequest(request));
  scheduler->StopLogging();
  EXPECT_FALSE(w.NextLoggingRequest(request)) << "the stop closed the cycle";
  // The current row is passed on purpose: a stale row cannot be why the message is ignored, only
  // the stop can.
  scheduler->OnLogRecord(w.CurrentRow, &w);
  EXPECT_FALSE(w.RecordWritten);
  EXPECT_FALSE(QFile::exists(SetFile(w, lcRealTime)));
}

} // namespace
