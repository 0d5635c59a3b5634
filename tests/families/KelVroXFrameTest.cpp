// The -X family's UI frame on the offscreen platform: the trees each model
// keeps after the first show, the TOU nodes collapsed, the first page and
// its path, the page each node opens (the window's PageIndex follows it), a
// group node that keeps the page, a renamed node that keeps its page, and a
// Settings page opened by the beginning of its text.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Pages.h"
#include "platform/SysUtils.h"
#include "framework/PageFrame.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Window owns everything here. Frame only points at the UI frame hanging off that window, so it
// must not be used once Window is gone. A test therefore keeps the whole struct alive as long as
// it touches the frame.
struct TShownFrame {
  std::unique_ptr<TFormKelVroXForm> Window;
  TFormKelVroX *Frame = nullptr;
};

// A window of Model with its frame after the first show.
TShownFrame ShownFrame(int Model) {
  TShownFrame shown;
  shown.Window = std::make_unique<TFormKelVroXForm>(nullptr, Model, UIFrameClassOf<TFormKelVroX>());
  shown.Frame = dynamic_cast<TFormKelVroX *>(shown.Window->UIFrame);
  // The first page appears only once the event loop runs, so the helper spins it for up to five
  // seconds until CurrentPage is set. If the window's frame is of another class, the cast leaves
  // Frame null and the wait is skipped. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  if (shown.Frame) EXPECT_TRUE(QTest::qWaitFor([&] { return shown.Frame->CurrentPage != nullptr; }, 5000));
  return shown;
}

// Every node as its path, with the page it opens: "Energy > Real-Time=8".
QStringList Nodes(QTreeWidget *Tree) {
  QStringList nodes;
  // The iterator walks depth first and visits collapsed branches too, so a parent comes directly
  // before its children and the result can be compared with the lists below as a whole, order
  // included.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    nodes << TFormDeviceUI::GetNodePath(*it) + QLatin1Char('=') +
                 QString::number(TFormDeviceUI::NodePageIndex(*it));
  return nodes;
}

// Looks a node up by its full path, because texts such as "A" or "Real-Time" occur under several
// parents. A wrong path records a failure but still returns null, so the caller goes on with a
// null item.
QTreeWidgetItem *Node(QTreeWidget *Tree, const QString &Path) {
  QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(Tree, Path);
  EXPECT_NE(node, nullptr) << Path.toStdString();
  return node;
}

// The reference tree, in depth-first order. An index of -1 marks a pure group node that opens no
// page. The other nodes count up from 0 in list order, and a node may have both a page and
// children, as "Energy > Current Month TOU" does with 9 and its phases with 10 to 12.
const QStringList kFullReadings{
    "Real-Time Metering=0",
    "Digital I/O=1",
    "Demand=2",
    "Harmonics=-1",
    "Harmonics > THD=3",
    "Harmonics > Voltage Spectrum=4",
    "Harmonics > Current Spectrum=5",
    "Sequence Component=6",
    "Phase Angles=7",
    "Energy=-1",
    "Energy > Real-Time=8",
    "Energy > Current Month TOU=9",
    "Energy > Current Month TOU > A=10",
    "Energy > Current Month TOU > B=11",
    "Energy > Current Month TOU > C=12",
    "Energy > Prior Month TOU=13",
    "Energy > Prior Month TOU > A=14",
    "Energy > Prior Month TOU > B=15",
    "Energy > Prior Month TOU > C=16",
    "Energy > Cumulative TOU=17",
    "Energy > Cumulative TOU > A=18",
    "Energy > Cumulative TOU > B=19",
    "Energy > Cumulative TOU > C=20",
    "Energy > Frozen Energy=-1",
    "Energy > Frozen Energy > Real-Time=21",
    "Energy > Frozen Energy > Current Month TOU=22",
    "Energy > Frozen Energy > Current Month TOU > A=23",
    "Energy > Frozen Energy > Current Month TOU > B=24",
    "Energy > Frozen Energy > Current Month TOU > C=25",
    "Energy > Frozen Energy > Cumulative TOU=26",
    "Energy > Frozen Energy > Cumulative TOU > A=27",
    "Energy > Frozen Energy > Cumulative TOU > B=28",
    "Energy > Frozen Energy > Cumulative TOU > C=29",
    "Max and Min=-1",
    "Max and Min > Current=30",
    "Max and Min > Prior=31",
    "Voltage Eligibility Ratio=-1",
    "Voltage Eligibility Ratio > Daily=32",
    "Voltage Eligibility Ratio > Monthly=33",
    "Voltage Eligibility Ratio > Yearly=34",
    "Voltage Eligibility Ratio > Cumulative=35",
    "Voltage Eligibility Ratio > Frozen=36",
    "SOE Log=37",
    "Alarm Log=38",
    "Waveform Log=39",
    "Trending Log=40",
    "System Status=41",
    "Device Information=42",
};
// The numbering runs on from the Readings tree, whose last page is 42, so both trees share one
// range of page indexes, 0 to 50.
const QStringList kFullSettings{"General=43", "Digital I/O=44", "Demand=45", "Energy=46",
                                "TOU Schedules=47", "Alarm=48", "Voltage Eligibility Ratio=49", "Other=50"};

// The full list without the nodes whose path contains one of Gone.
QStringList Without(const QStringList &Full, const QStringList &Gone) {
  QStringList kept;
  for (const QString &node : Full) {
    bool drop = false;
    // Only the part before '=' is searched, and it holds the whole path, so naming a group also
    // drops its descendants: "TOU" removes "Energy > Prior Month TOU > A=14" along with its
    // parent. The match is a case-sensitive substring, so a short text can hit more nodes than
    // intended.
    for (const QString &text : Gone) drop = drop || node.section(QLatin1Char('='), 0, 0).contains(text);
    if (!drop) kept << node;
  }
  return kept;
}

// Compares both trees of each model with the full lists minus the nodes that model lacks. The kept
// nodes carry their indexes from the full list, so a page index means the same page on every
// model: kmKelvroHU still has "System Status=41" although most nodes before it are gone.
TEST(KelVroXFrameTrees, EachModelKeepsItsNodes) {
  struct Case {
    int model;
    QStringList readingsGone;
    QStringList settingsGone;
  };
  // Each row gives the texts to strike from the Readings list and then from the Settings list. For
  // kmKelvroHU the second set leaves only indexes 43 to 47, and for kmKelvroHZ nothing is struck,
  // so it must show both lists whole.
  const Case cases[] = {
      {kmKelvroHU,
       {"Harmonics", "Sequence Component", "Phase Angles", "Max and Min", "Voltage Eligibility Ratio", "SOE Log",
        "Alarm Log", "Waveform Log", "Trending Log"},
       {"Alarm", "Voltage Eligibility Ratio", "Other"}},
      {kmKelvroHV, {"TOU", "Frozen Energy", "SOE Log", "Waveform Log", "Trending Log"}, {"TOU Schedules"}},
      {kmKelvroHW, {"Spectrum", "TOU", "Frozen Energy", "Voltage Eligibility Ratio"},
       {"TOU Schedules", "Voltage Eligibility Ratio"}},
      {kmKelvroHZ, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.model);
    TShownFrame shown = ShownFrame(c.model);
    ASSERT_NE(shown.Frame, nullptr);
    EXPECT_EQ(Nodes(shown.Frame->TreeViewData), Without(kFullReadings, c.readingsGone));
    EXPECT_EQ(Nodes(shown.Frame->TreeViewSettings), Without(kFullSettings, c.settingsGone));
  }
  // The spelled-out lists of the edge cases.
  TShownFrame hu = ShownFrame(kmKelvroHU);
  // These roots are written out by hand so that the result does not rest on Without alone: a
  // mistake in its substring matching would otherwise shape the expected list unnoticed.
  QStringList roots;
  for (int i = 0; i < hu.Frame->TreeViewData->topLevelItemCount(); ++i)
    roots << hu.Frame->TreeViewData->topLevelItem(i)->text(0);
  EXPECT_EQ(roots, QStringList({"Real-Time Metering", "Digital I/O", "Demand", "Energy", "System Status",
                                "Device Information"}));
  TShownFrame hv = ShownFrame(kmKelvroHV);
  QTreeWidgetItem *energy = Node(hv.Frame->TreeViewData, "Energy");
  // Striking "TOU" and "Frozen Energy" takes four of the five children of "Energy". The count is
  // asserted first because child(0) would be null on an empty node.
  ASSERT_EQ(energy->childCount(), 1);
  EXPECT_EQ(energy->child(0)->text(0), "Real-Time");
}

TEST(KelVroXFrameTrees, AfterTheFirstShowTheTouNodesAreCollapsedAndRealTimeMeteringIsOnShow) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  for (QTreeWidgetItemIterator it(frame.TreeViewData); *it; ++it) {
    // Leaves are skipped, since being expanded means nothing for a node without children.
    if ((*it)->childCount() == 0) continue;
    // The node's own text decides, not its path. "Frozen Energy" must therefore be expanded even
    // though TOU nodes lie beneath it, while those nodes themselves are collapsed.
    const bool tou = (*it)->text(0).contains("TOU");
    EXPECT_EQ((*it)->isExpanded(), !tou) << TFormDeviceUI::GetNodePath(*it).toStdString();
  }
  EXPECT_EQ(frame.TreeViewData->currentItem(), Node(frame.TreeViewData, "Real-Time Metering"));
  EXPECT_EQ(frame.LabelSheetPath->text(), "Readings > Real-Time Metering");
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_Base");
  // The window keeps its own copy of the page index, which has to agree with the frame from the
  // first page on.
  EXPECT_EQ(shown.Window->PageIndex, 0);
  // The Settings tree stays unselected until its tab is opened.
  EXPECT_EQ(frame.TreeViewSettings->currentItem(), nullptr);
}

TEST(KelVroXFramePages, EachNodeOpensThePageOfItsIndex) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  struct Case {
    const char *path;
    int index;
    const char *pageClass;
  };
  // The rows favour nodes that are easy to confuse: the same leaf text under different parents,
  // such as phase A at 18 and 27 or "Real-Time" at 8 and 21. A lookup by leaf text alone would
  // open the wrong page.
  const Case cases[] = {
      {"Energy > Frozen Energy > Cumulative TOU > A", 27, "TFrameYX_SumTimeEnergyFreeze_A"},
      {"Energy > Cumulative TOU > A", 18, "TFrameYX_SumTimeEnergy_A"},
      {"Energy > Prior Month TOU > C", 16, "TFrameYX_UltimoTimeEnergy_C"},
      {"Energy > Frozen Energy > Real-Time", 21, "TFrameYX_RTEnergyFreeze"},
      {"Energy > Real-Time", 8, "TFrameYX_RTEnergy"},
      {"Max and Min > Prior", 31, "TFrameYX_LastMaxMin"},
      {"Voltage Eligibility Ratio > Frozen", 36, "TFrameYX_VEligibilityFreeze"},
      {"Device Information", 42, "TFrameYX_MeterInfo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // Selecting the node switches the page within this call, so the checks below follow at once
    // without running the event loop.
    frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, c.path));
    // Asserted because the object name is read through this pointer further down.
    ASSERT_NE(frame.CurrentPage, nullptr);
    EXPECT_EQ(frame.PageIndex(), c.index);
    EXPECT_EQ(shown.Window->PageIndex, c.index);
    EXPECT_EQ(frame.CurrentPage->objectName(), c.pageClass);
    EXPECT_EQ(frame.LabelSheetPath->text(), QStringLiteral("Readings > ") + c.path);
  }
  // Every index of the rows creates a page of its own class, named after it.
  QSet<QString> classes;
  // Covers indexes 0 to 50, the joint range of both trees. CreatePage hands over a page that the
  // caller must delete, hence the unique_ptr, and the page on show is not touched by it.
  for (int index = 0; index < 51; ++index) {
    std::unique_ptr<TPageFrame> page(frame.CreatePage(index));
    ASSERT_NE(page, nullptr) << index;
    EXPECT_TRUE(page->objectName().startsWith(QStringLiteral("TFrameYX_"))) << index;
    classes.insert(page->objectName());
  }
  // A set drops duplicates, so 51 entries prove that no two indexes share a page class.
  EXPECT_EQ(classes.size(), 51);
  // One past the last index yields null instead of a page.
  EXPECT_EQ(frame.CreatePage(51), nullptr);
}

TEST(KelVroXFramePages, AGroupNodeKeepsThePageAndARenamedNodeKeepsItsPage) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Demand"));
  // The pointer itself is remembered, so the comparison after selecting the group checks that the
  // same page object is still in place and not just one of the same kind.
  TPageFrame *demand = frame.CurrentPage;
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Energy"));
  EXPECT_EQ(frame.CurrentPage, demand);
  // "Energy" carries -1, but that value must not reach the window: its index stays at 2, the
  // Demand page, and the path label keeps naming the page that is really on show.
  EXPECT_EQ(shown.Window->PageIndex, 2);
  EXPECT_EQ(frame.LabelSheetPath->text(), "Readings > Demand");
  // A node renamed by a time stamp still opens its page.
  QTreeWidgetItem *renamed = Node(frame.TreeViewData, "Energy > Frozen Energy > Cumulative TOU > B");
  // The item is fetched before its text changes, because the old path no longer finds it
  // afterwards. Index 28 still comes out, which shows that the page number is kept with the node
  // and not derived from its text.
  renamed->setText(0, "B (2026-12-15 13:00)");
  frame.TreeViewData->setCurrentItem(renamed);
  EXPECT_EQ(frame.PageIndex(), 28);
}

TEST(KelVroXFramePages, GotoSettingsPageSelectsTheSettingsNodeOfTheSectionText) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  // One call has to do several things: bring the Settings tab to the front, select the matching
  // node, open its page and pass the index on to the window.
  frame.GotoSettingsPage("Alarm");
  EXPECT_EQ(frame.PageControlIndex->currentWidget(), frame.TabSheetParaSet);
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_AlarmSettings");
  EXPECT_EQ(shown.Window->PageIndex, 48);
  EXPECT_EQ(frame.LabelSheetPath->text(), "Settings > Alarm");
  // The flag must be down again when the call returns, and opening the page in this state must
  // leave no read in the queue.
  EXPECT_FALSE(frame.Selecting);
  EXPECT_TRUE(QueuedRequests(*shown.Window).isEmpty());
  // No node of the text: nothing else is selected.
  frame.GotoSettingsPage("Nothing");
  // An unmatched text leaves the selection where it was, so the Alarm page with index 48 stays.
  EXPECT_EQ(frame.PageIndex(), 48);
  // Back on the Readings tab its selected page is built anew.
  frame.PageControlIndex->setCurrentWidget(frame.TabSheetDataView);
  // The Readings tree still has the node selected at the first show, so going back to its tab
  // yields that page and index 0 again.
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_Base");
  EXPECT_EQ(shown.Window->PageIndex, 0);
}

TEST(KelVroXFrameLogRetrieval, ARetrievalLeftIncompleteIsReportedOnceAfterTheExchange) {
  // Collects the message boxes so that none blocks the test. It is declared before the window and
  // is therefore destroyed after it.
  ScriptedDialogs dialogs;
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroXForm &window = *shown.Window;
  // Reads still queued, or a failed read about to be retried: not yet.
  window.WaveReadsPending = 3;
  // A single queued read is enough to hold the report back, whatever the pending count says.
  QueueRequests(window, QList<TFamilyRequestText>() << TFamilyRequestText{QStringLiteral("00,03,16,80,00,7D")});
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 3);
  ClearRequests(window);
  // Now the queue is empty, but the failure flag alone must also postpone the report, because the
  // read will be tried again.
  window.RequestFailed = true;
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 3);
  // The queue ran empty with reads outstanding: both counts go at once, the
  // messages come after the exchange.
  window.RequestFailed = false;
  ClearRequests(window); // the failed read went back to the queue
  window.TrendReadsPending = 2;
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 0);
  EXPECT_EQ(window.TrendReadsPending, 0);
  // AfterResponse clears the counts itself but only posts the messages, so nothing may show up
  // before the event loop has run.
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"Error: Failed to retrieve Waveform Log", "Error: Failed to retrieve Trending Log"}));
  // Both counts are zero by now, so a further response has nothing left to report and the total
  // stays at two messages.
  window.AfterResponse();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages().size(), 2);
}

// A real-time block: frequency 50.0 Hz (0x4248 0x0000), every other float 1.0.
QVector<uint16_t> KelVroXFrameRealTimeBlock(int Words = 66) {
  QVector<uint16_t> words;
  // Each float takes two words, high word first, so 33 floats make the 66 words of the block.
  // 0x42480000 is 1.5625 times 2 to the 5th, which is 50.0, and 0x3F800000 is 1.0.
  for (int f = 0; f < 33; ++f) words << (f == 0 ? 0x4248 : 0x3F80) << 0x0000;
  // Cuts the block short or pads it with zero words, which gives the callers a block of the wrong
  // length: 65 loses the last low word and 67 gains a zero.
  words.resize(Words);
  return words;
}

QString LabelText(TFormKelVroX &Frame, const char *Name) {
  const auto *label = Frame.CurrentPage ? Frame.CurrentPage->findChild<QLabel *>(Name) : nullptr;
  return label ? label->text() : QStringLiteral("<none>");
}

TEST(KelVroXFrameRouting, ARealTimeBlockOfTheExactCountFillsOnlyTheRealTimeMeteringPage) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  TFormKelVroXForm &window = *shown.Window;
  ASSERT_NE(qobject_cast<TFrameYX_Base *>(frame.CurrentPage), nullptr);
  EXPECT_EQ(LabelText(frame, "LabelF_float"), "");
  // One word too few and one too many are both ignored entirely; the values that did arrive are
  // not shown in part.
  for (const int words : {65, 67}) {
    window.DecodeRegisters(0x4000, KelVroXFrameRealTimeBlock(words));
    EXPECT_EQ(LabelText(frame, "LabelF_float"), "") << words;
  }
  window.DecodeRegisters(0x4000, KelVroXFrameRealTimeBlock());
  EXPECT_EQ(LabelText(frame, "LabelF_float"), "50.00 Hz");
  EXPECT_EQ(LabelText(frame, "LabelPFavg_float"), "1.000");
  // On another page the block changes nothing there, and the new Real-Time
  // Metering page starts from its design texts.
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Demand"));
  // This block arrives while Demand is on show. The empty label after switching back proves that
  // the frame does not keep the values for a page opened later.
  window.DecodeRegisters(0x4000, KelVroXFrameRealTimeBlock());
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Real-Time Metering"));
  EXPECT_EQ(LabelText(frame, "LabelF_float"), "");
}

TEST(KelVroXFrameRouting, TheGeneralBlockSetsTheWiringOnAnyPage) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  QVector<uint16_t> general(19, 0);
  // Word 3 of the 19-word block at 0x1000 holds the wiring, and the value 2 is the one that
  // switches LineLineWiring on.
  general[3] = 2; // "2LL"
  shown.Window->DecodeRegisters(0x1000, general);
  EXPECT_TRUE(shown.Window->Settings.LineLineWiring);
  for (const QString &name : TFrameYX_Base::LineLineDisabledValues())
    EXPECT_FALSE(frame.CurrentPage->findChild<QWidget *>(name)->isEnabled()) << name.toStdString();
  // The counter-check: a line-to-line voltage stays enabled, so the wiring does not simply disable
  // the whole page.
  EXPECT_TRUE(frame.CurrentPage->findChild<QWidget *>("LabelVab_float")->isEnabled());
  // The Phase Angles page shows the panel of the wiring.
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Phase Angles"));
  // Both panels belong to the page now open, and the pointers are used to the end of the test.
  // That works only because a wiring change flips the panels in place and does not rebuild the
  // page.
  auto *ln = frame.CurrentPage->findChild<QWidget *>("PanelPhaseAngleLN");
  auto *ll = frame.CurrentPage->findChild<QWidget *>("PanelPhaseAngleLL");
  ASSERT_NE(ln, nullptr);
  ASSERT_NE(ll, nullptr);
  // Opened on a "2LL" wiring, the page shows the line-to-line panel at once.
  EXPECT_TRUE(ln->isHidden());
  EXPECT_FALSE(ll->isHidden());
  general[3] = 0;
  // Wiring 0 arriving while the page is open must swap the panels, and 2 must swap them back.
  // isHidden is used because it reports the panel's own flag, independent of whether its parents
  // are on screen.
  shown.Window->DecodeRegisters(0x1000, general);
  EXPECT_FALSE(ln->isHidden());
  EXPECT_TRUE(ll->isHidden());
  general[3] = 2;
  shown.Window->DecodeRegisters(0x1000, general);
  EXPECT_TRUE(ln->isHidden());
  EXPECT_FALSE(ll->isHidden());
}

TEST(KelVroXFrameRouting, EachStampRenamesTheNodesOfItsTextAndParentOnce) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  // Six words: year, month, day, hour, minute and second. The expected suffix is formatted from
  // the same numbers and follows the node's text without a space.
  const QVector<uint16_t> time{2026, 12, 1, 0, 0, 5};
  const QString stamp = "(" + FormatDeviceDateTime(2026, 12, 1, 0, 0, 5) + ")";
  struct Case {
    uint16_t start;
    QStringList renamed;
  };
  const Case cases[] = {
      {0x1300, {"Energy > Prior Month TOU" + stamp}},
      {0x11C4, {"Energy > Frozen Energy" + stamp}},
      // "Prior" under "Max and Min" only, not "Prior Month TOU" under "Energy".
      {0x4344, {"Max and Min > Prior" + stamp}},
      {0x33AC, {"Voltage Eligibility Ratio > Frozen" + stamp}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    // Taken anew for each case, so nodes stamped by earlier rows already count as known and only
    // the fresh renames are collected.
    const QStringList before = Nodes(frame.TreeViewData);
    QPointer<TPageFrame> page = frame.CurrentPage;
    shown.Window->DecodeRegisters(c.start, time);
    QStringList changed;
    for (QTreeWidgetItemIterator it(frame.TreeViewData); *it; ++it)
      if (!before.contains(TFormDeviceUI::GetNodePath(*it) + '=' + QString::number(TFormDeviceUI::NodePageIndex(*it))) &&
          (*it)->text(0).endsWith(stamp))
        changed << TFormDeviceUI::GetNodePath(*it);
    // Children of a stamped node also have a new path, but their own text does not end with the
    // stamp, so the filter leaves them out: "Prior Month TOU" is listed and its phases A, B and C
    // are not.
    EXPECT_EQ(changed, c.renamed);
    EXPECT_NE(page.data(), frame.CurrentPage) << "the page on show is built anew";
    // The same stamp again renames and rebuilds nothing.
    page = frame.CurrentPage;
    shown.Window->DecodeRegisters(c.start, time);
    // A QPointer turns null once its page is deleted, so a pointer that still holds shows that the
    // page was not replaced.
    EXPECT_FALSE(page.isNull());
    // A block of another count is no stamp.
    shown.Window->DecodeRegisters(c.start, {2027, 1, 1, 0, 0});
    EXPECT_FALSE(page.isNull());
  }
  EXPECT_EQ(frame.LabelSheetPath->text(), "Readings > Real-Time Metering");
}

TEST(KelVroXFrameRouting, RelaysAndInputsShowOnTheDigitalIoPageOnly) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Digital I/O"));
  // The labels are added by hand and found by object name. The page is their parent and deletes
  // them with itself.
  for (const char *name : {"LabelDO1", "LabelDO2", "LabelDI1", "LabelDI2", "LabelDI3", "LabelDI4"})
    (new QLabel(frame.CurrentPage))->setObjectName(name);
  // The states count from output 1, so the first value goes to LabelDO1 and the second to
  // LabelDO2. An active state is red and an inactive one green.
  shown.Window->OnCoilsResponse(0, {true, false});
  shown.Window->OnInputsResponse(0, {false, true, false, true});
  EXPECT_EQ(LabelText(frame, "LabelDO1"), "ON");
  EXPECT_EQ(frame.CurrentPage->findChild<QLabel *>("LabelDO1")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(LabelText(frame, "LabelDO2"), "OFF");
  EXPECT_EQ(frame.CurrentPage->findChild<QLabel *>("LabelDO2")->palette().color(QPalette::WindowText),
            QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(LabelText(frame, "LabelDI4"), "ON");
  // On another page the states are dropped.
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Demand"));
  auto *other = new QLabel(frame.CurrentPage);
  // Reuses a name from the Digital I/O page on purpose: if the states were written to whatever
  // page has a matching label, this one would change.
  other->setObjectName("LabelDO1");
  shown.Window->OnCoilsResponse(0, {true, true});
  EXPECT_EQ(other->text(), "");
}

TEST(KelVroXFrameControls, CommandControlsAreOffWhileTheWindowHasNoPollingConnection) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  // Not polling: every command control is off.
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Waveform Log"));
  auto *record = new QPushButton(frame.CurrentPage);
  record->setObjectName("ButtonRecCurWave");
  auto *read = new QPushButton(frame.CurrentPage);
  read->setObjectName("ButtonReadWave");
  // The buttons were added after the page opened, so the update has to be run by hand. A new
  // QPushButton is enabled by default, so the checks below see the effect of this call.
  frame.UpdatePageControls();
  EXPECT_FALSE(record->isEnabled());
  EXPECT_FALSE(read->isEnabled());
}

} // namespace
