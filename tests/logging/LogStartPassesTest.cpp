// Start Data Logging over passes of the window thread (a pass budget of 0:
// one step a pass): the readings pages come first, then the sets in the
// list order, a new workbook saved off the window thread; logging runs once
// every set is open, so the first cycles and records are those of a start
// in one pass. A set that cannot be opened or saved is told for its device
// and nothing logs; Stop Data Logging during the start ends it.
#include "LogFixture.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "logging/LogWorkbookSaver.h"
#include "platform/Workbook.h"

#include <QFileInfo>
#include <gtest/gtest-spi.h>

namespace LogStartPassesTest {
namespace {

class LogStartPasses : public LogFixture, public testing::WithParamInterface<int> {
protected:
  TTestFamilyForm &AddIn(uint8_t Address, const QString &Name) {
    TTestFamilyForm &w = Add(Address, Name);
    w.LogFileFormat = GetParam();
    return w;
  }
  // The file the first record of w goes into.
  QString RecordFile(const TTestFamilyForm &w) const {
    if (w.LogFileFormat != lfExcel) return SetFile(w, lcRealTime);
    return LogWorkbookFile(LogSetName(w.LogFilePath, w.LogFileName, w.FileDate));
  }
  bool BeginStart() {
    dialogs.Answer(TMsgResult::Yes);
    scheduler->PassBudgetMs = 0;
    return scheduler->OperateStartMonitorExecute();
  }
  // The start of the three windows A, B, C ends with B's set failing: the
  // message names Told; no set is open and none left a file (A's workbook
  // and C's, however far C's opening went while B's save ran, are removed:
  // nothing was logged into them).
  void ExpectStartFailed(const QString &Told) {
    BeginStart();
    EXPECT_FALSE(LoggingStarted(*scheduler));
    EXPECT_FALSE(scheduler->Starting());
    ASSERT_EQ(dialogs.Shown.size(), 2) << dialogs.Messages().join(" | ").toStdString();
    EXPECT_EQ(dialogs.Shown[1].Caption, "Error");
    const std::string text = dialogs.Shown[1].Text.toStdString();
    EXPECT_TRUE(dialogs.Shown[1].Text.startsWith("Failed to open the template - \n")) << text;
    EXPECT_TRUE(dialogs.Shown[1].Text.contains(QDir::toNativeSeparators(Told))) << text;
    EXPECT_TRUE(host.ActiveChanges.isEmpty());
    EXPECT_EQ(host.StartingChanges, (QList<bool>{true, false}));
    EXPECT_FALSE(AnySetOpen());
    EXPECT_EQ(LogFilesLeft(), QStringList()) << "a failed start leaves no file of a set that never logged";
  }
  QStringList LogFilesLeft() const { return QDir(Folder()).entryList({"A*", "B*", "C*"}, QDir::Files); }
  bool AnySetOpen() const {
    return std::any_of(windows.cbegin(), windows.cend(), [](const auto &w) { return w->LogWriter != nullptr; });
  }
};

TEST_P(LogStartPasses, TheFirstRecordsAreThoseOfAStartInOnePass) {
  TTestFamilyForm &a = AddIn(1, "A");
  TTestFamilyForm &b = AddIn(2, "B");
  TTestFamilyForm &c = AddIn(3, "C");
  ASSERT_TRUE(BeginStart());
  EXPECT_TRUE(scheduler->Starting()) << "the start goes on in later passes";
  EXPECT_FALSE(scheduler->LoggingActive());
  EXPECT_EQ(host.StartingChanges, QList<bool>{true});
  EXPECT_TRUE(host.ActiveChanges.isEmpty());
  EXPECT_FALSE(c.LogWriter) << "C's set waits for a later pass";
  for (const auto &w : windows) EXPECT_FALSE(w->IsLoggingCyclePending()) << "no cycle before every set is open";

  ASSERT_TRUE(LoggingStarted(*scheduler)) << dialogs.Messages().join(" | ").toStdString();
  EXPECT_EQ(host.StartingChanges, (QList<bool>{true, false}));
  EXPECT_EQ(host.ActiveChanges, QList<bool>{true});
  EXPECT_EQ(host.PagesShown, 3);
  EXPECT_EQ(host.PagesAfterASet, 0) << "every page before the first set";
  for (const auto &w : windows) {
    EXPECT_TRUE(w->IsLoggingCyclePending()) << w->LogFileName.toStdString();
    EXPECT_EQ(w->CurrentRow, 2);
    EXPECT_EQ(w->SecondsElapsed, 0);
    EXPECT_EQ(w->RecordTime, a.RecordTime) << "the first cycles begin in one tick";
    EXPECT_TRUE(w->LogFileFormat != lfExcel || QFileInfo::exists(RecordFile(*w))) << "the workbook is saved";
  }
  // The records in the order their cycles end, each into its set's row 2.
  Serve(c, -1, 300);
  Serve(a, -1, 100);
  Serve(b, -1, 200);
  for (const auto &w : windows) w->FlushLogFiles();
  if (GetParam() == lfExcel) {
    EXPECT_TRUE(a.RecordWritten && b.RecordWritten && c.RecordWritten);
    return;
  }
  const QString time = LogTimeText(a.RecordTime);
  EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)).value(1), time + "\t10\t10.1");
  EXPECT_EQ(ReadCrlfLines(SetFile(b, lcRealTime)).value(1), time + "\t20\t20.1");
  EXPECT_EQ(ReadCrlfLines(SetFile(c, lcRealTime)).value(1), time + "\t30\t30.1");
}

// B's set cannot be opened: the start ends with B's failure, told as a
// start in one pass tells it; A's set is given up, C's never opened,
// nothing logs.
TEST_P(LogStartPasses, AMissingTemplateIsToldForItsDeviceAndNothingLogs) {
  AddIn(1, "A");
  AddIn(2, "B").TemplateName = "Mon_Missing";
  AddIn(3, "C");
  ExpectStartFailed("Mon_Missing.");
}

// A new workbook that cannot be saved (a file stands where its folder would
// be) fails off the window thread; the failure is told for its device all the
// same. (A text set writes nothing when it opens.)
TEST_P(LogStartPasses, AWorkbookThatCannotBeSavedIsToldForItsDeviceAndNothingLogs) {
  if (GetParam() != lfExcel) GTEST_SKIP() << "a text set writes nothing when it opens";
  AddIn(1, "A");
  QFile blocker(TestDir() + "/blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  AddIn(2, "B").LogFilePath = blocker.fileName() + "/MonData";
  AddIn(3, "C");
  ExpectStartFailed(blocker.fileName());
}

// A set the failed start continued from an earlier run of the day keeps
// its file and what was logged into it: only files the start created go.
TEST_P(LogStartPasses, AFailedStartKeepsTheFilesItContinued) {
  TTestFamilyForm &a = AddIn(1, "A");
  ASSERT_TRUE(BeginStart());
  ASSERT_TRUE(LoggingStarted(*scheduler));
  Serve(a, -1, 100);
  scheduler->StopLogging();
  AddIn(2, "B").TemplateName = "Mon_Missing";
  dialogs.Shown.clear();
  BeginStart();
  ASSERT_FALSE(LoggingStarted(*scheduler));
  ASSERT_EQ(dialogs.Shown.size(), 2) << dialogs.Messages().join(" | ").toStdString();
  TLogWorkbookSaver::WaitForJobs();
  if (GetParam() != lfExcel) {
    EXPECT_EQ(ReadCrlfLines(SetFile(a, lcRealTime)).value(1), LogTimeText(a.RecordTime) + "\t10\t10.1");
    return;
  }
  TWorkbook book;
  QString error;
  ASSERT_TRUE(book.Open(RecordFile(a), &error)) << error.toStdString();
  ASSERT_TRUE(book.Sheet(LogCategory(lcRealTime)));
  EXPECT_EQ(book.Sheet(LogCategory(lcRealTime))->Cell(2, 2).toDouble(), 10.0);
}

TEST_P(LogStartPasses, StopDuringTheStartEndsItAndAStartAfterItLogs) {
  AddIn(1, "A");
  AddIn(2, "B");
  TTestFamilyForm &c = AddIn(3, "C");
  ASSERT_TRUE(BeginStart());
  ASSERT_TRUE(QTest::qWaitFor([&] { return AnySetOpen(); }, 5000));
  ASSERT_TRUE(scheduler->Starting());
  ASSERT_FALSE(c.LogWriter);
  dialogs.Answer(TMsgResult::Yes);
  scheduler->OperateStopMonitorExecute();
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to stop data logging?");
  EXPECT_FALSE(scheduler->Starting());
  EXPECT_FALSE(scheduler->LoggingActive());
  EXPECT_EQ(host.StartingChanges, (QList<bool>{true, false}));
  EXPECT_TRUE(host.ActiveChanges.isEmpty());
  QTest::qWait(50);
  EXPECT_FALSE(AnySetOpen()) << "what the start opened is closed, and nothing opens after the stop";
  EXPECT_EQ(LogFilesLeft(), QStringList()) << "the stopped start leaves no file of a set that never logged";
  for (const auto &w : windows) EXPECT_FALSE(w->IsLoggingCyclePending());

  ASSERT_TRUE(BeginStart());
  ASSERT_TRUE(LoggingStarted(*scheduler));
  for (const auto &w : windows) EXPECT_TRUE(w->IsLoggingCyclePending());
  Serve(c, -1, 300);
  EXPECT_TRUE(c.RecordWritten);
}

INSTANTIATE_TEST_SUITE_P(Formats, LogStartPasses, testing::Values(int(lfText), int(lfExcel)),
                         [](const testing::TestParamInfo<int> &info) {
                           return std::string(info.param == lfExcel ? "Workbook" : "Text");
                         });

// The tests' wait for a start (LoggingStarted) reports a start that has not
// ended as a failure instead of answering "not started", which a test of a
// start that fails would take for the failure it expects. The host here has
// readings pages without end, so the start never ends.
TEST(LoggingStartedWait, AStartThatDoesNotEndFailsTheWait) {
  struct EndlessPages : LogHost {
    bool ShowNextReadingsPage() override { return true; }
  } host;
  TLogScheduler scheduler(host);
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(scheduler.OperateStartMonitorExecute());
  bool started = true;
  EXPECT_NONFATAL_FAILURE(started = LoggingStarted(scheduler, 200), "Start Data Logging had not ended after 200 ms");
  EXPECT_FALSE(started);
  EXPECT_TRUE(scheduler.Starting());
  scheduler.StopLogging();
  EXPECT_FALSE(scheduler.Starting());
}

} // namespace
} // namespace LogStartPassesTest
