// A device window's answer to its family's identity verdicts: the caption's
// mark follows every verdict, the error is reported once per mismatch
// episode and only after the reply has been handled.
#include "framework/IdentityReport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFamily.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct IdentityReportCase {
  const char *Name;
  // One verdict a reply: M matches, x a mismatch, h a mismatch while the
  // window has no frame to report on.
  const char *Verdicts;
  int Reports;
  bool Marked;
};

const IdentityReportCase kIdentityReportCases[] = {
    {"a match reports nothing", "MM", 0, false},
    {"a mismatch is reported once in its episode", "xxx", 1, true},
    {"a match ends the episode, the next mismatch is reported again", "xMx", 2, true},
    {"an episode begun without a frame passes without a report", "hxx", 0, true},
    {"the episode after it is reported", "hMx", 1, true},
    {"a match clears the mark", "xM", 1, false},
};

TEST(IdentityReport, MarksEveryMismatchAndReportsOncePerEpisodeAfterTheReply) {
  for (const IdentityReportCase &c : kIdentityReportCases) {
    ScriptedDialogs dialogs;
    TTestFamilyForm window(3);
    window.SetCaption(QStringLiteral("Feeder (LAN,3) L"));
    int reports = 0;
    for (const char *verdict = c.Verdicts; *verdict; ++verdict) {
      window.CaptionRefreshPending = false;
      const bool wasMarked = window.ModelMismatch;
      ApplyIdentityVerdict(window, window.ModelMismatch, *verdict == 'M', QStringLiteral("FD1\x01"), *verdict != 'h');
      EXPECT_TRUE(dialogs.Shown.isEmpty()) << c.Name << ": nothing modal inside the reply";
      EXPECT_EQ(window.CaptionRefreshPending, wasMarked != window.ModelMismatch) << c.Name;
      QCoreApplication::processEvents();
      reports += int(dialogs.Shown.size());
      dialogs.Shown.clear();
    }
    EXPECT_EQ(reports, c.Reports) << c.Name;
    EXPECT_EQ(window.ModelMismatch, c.Marked) << c.Name;
  }
}

TEST(IdentityReport, TheReportNamesTheTypeCodeAndTheCaptionUpToItsConnection) {
  ScriptedDialogs dialogs;
  TTestFamilyForm window(3);
  window.SetCaption(QStringLiteral("Feeder (LAN,3) L"));
  ApplyIdentityVerdict(window, window.ModelMismatch, false, QStringLiteral("FD1\x01"), true);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'FD1' - Feeder (LAN,3)"});
  dialogs.Shown.clear();
  TTestFamilyForm unattached(3);
  unattached.SetCaption(QStringLiteral("Feeder"));
  ApplyIdentityVerdict(unattached, unattached.ModelMismatch, false, QStringLiteral("FD1"), true);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'FD1' - "}) << "a caption without \")\"";
}

} // namespace
