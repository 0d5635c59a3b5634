// The -X family's UI frame on the offscreen platform: the trees each model
// keeps after the first show, the TOU nodes collapsed, the first page and
// its path, the page each node opens (the window's PageIndex follows it), a
// group node that keeps the page, a renamed node that keeps its page, and a
// Settings page opened by the beginning of its text.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/PageFrame.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct TShownFrame {
  std::unique_ptr<TFormKelVroXForm> Window;
  TFormKelVroX *Frame = nullptr;
};

// A window of Model with its frame after the first show.
TShownFrame ShownFrame(int Model) {
  TShownFrame shown;
  shown.Window = std::make_unique<TFormKelVroXForm>(nullptr, Model, UIFrameClassOf<TFormKelVroX>());
  shown.Frame = dynamic_cast<TFormKelVroX *>(shown.Window->UIFrame);
  if (shown.Frame) EXPECT_TRUE(QTest::qWaitFor([&] { return shown.Frame->CurrentPage != nullptr; }, 5000));
  return shown;
}

// Every node as its path, with the page it opens: "Energy > Real-Time=8".
QStringList Nodes(QTreeWidget *Tree) {
  QStringList nodes;
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    nodes << TFormDeviceUI::GetNodePath(*it) + QLatin1Char('=') +
                 QString::number(TFormDeviceUI::NodePageIndex(*it));
  return nodes;
}

QTreeWidgetItem *Node(QTreeWidget *Tree, const QString &Path) {
  QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(Tree, Path);
  EXPECT_NE(node, nullptr) << Path.toStdString();
  return node;
}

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
const QStringList kFullSettings{"General=43", "Digital I/O=44", "Demand=45", "Energy=46",
                                "TOU Schedules=47", "Alarm=48", "Voltage Eligibility Ratio=49", "Other=50"};

// The full list without the nodes whose path contains one of Gone.
QStringList Without(const QStringList &Full, const QStringList &Gone) {
  QStringList kept;
  for (const QString &node : Full) {
    bool drop = false;
    for (const QString &text : Gone) drop = drop || node.section(QLatin1Char('='), 0, 0).contains(text);
    if (!drop) kept << node;
  }
  return kept;
}

TEST(KelVroXFrameTrees, EachModelKeepsItsNodes) {
  struct Case {
    int model;
    QStringList readingsGone;
    QStringList settingsGone;
  };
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
  QStringList roots;
  for (int i = 0; i < hu.Frame->TreeViewData->topLevelItemCount(); ++i)
    roots << hu.Frame->TreeViewData->topLevelItem(i)->text(0);
  EXPECT_EQ(roots, QStringList({"Real-Time Metering", "Digital I/O", "Demand", "Energy", "System Status",
                                "Device Information"}));
  TShownFrame hv = ShownFrame(kmKelvroHV);
  QTreeWidgetItem *energy = Node(hv.Frame->TreeViewData, "Energy");
  ASSERT_EQ(energy->childCount(), 1);
  EXPECT_EQ(energy->child(0)->text(0), "Real-Time");
}

TEST(KelVroXFrameTrees, AfterTheFirstShowTheTouNodesAreCollapsedAndRealTimeMeteringIsOnShow) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  for (QTreeWidgetItemIterator it(frame.TreeViewData); *it; ++it) {
    if ((*it)->childCount() == 0) continue;
    const bool tou = (*it)->text(0).contains("TOU");
    EXPECT_EQ((*it)->isExpanded(), !tou) << TFormDeviceUI::GetNodePath(*it).toStdString();
  }
  EXPECT_EQ(frame.TreeViewData->currentItem(), Node(frame.TreeViewData, "Real-Time Metering"));
  EXPECT_EQ(frame.LabelSheetPath->text(), "Readings > Real-Time Metering");
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_Base");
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
    frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, c.path));
    ASSERT_NE(frame.CurrentPage, nullptr);
    EXPECT_EQ(frame.PageIndex(), c.index);
    EXPECT_EQ(shown.Window->PageIndex, c.index);
    EXPECT_EQ(frame.CurrentPage->objectName(), c.pageClass);
    EXPECT_EQ(frame.LabelSheetPath->text(), QStringLiteral("Readings > ") + c.path);
  }
  // Every index of the table creates a page of its own class.
  for (int index = 0; index < 51; ++index) {
    std::unique_ptr<TPageFrame> page(frame.CreatePage(index));
    ASSERT_NE(page, nullptr) << index;
    EXPECT_EQ(page->objectName(), TFormKelVroX::PageClassName(index));
  }
  EXPECT_EQ(frame.CreatePage(51), nullptr);
}

TEST(KelVroXFramePages, AGroupNodeKeepsThePageAndARenamedNodeKeepsItsPage) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Demand"));
  TPageFrame *demand = frame.CurrentPage;
  frame.TreeViewData->setCurrentItem(Node(frame.TreeViewData, "Energy"));
  EXPECT_EQ(frame.CurrentPage, demand);
  EXPECT_EQ(shown.Window->PageIndex, 2);
  EXPECT_EQ(frame.LabelSheetPath->text(), "Readings > Demand");
  // A node renamed by a time stamp still opens its page.
  QTreeWidgetItem *renamed = Node(frame.TreeViewData, "Energy > Frozen Energy > Cumulative TOU > B");
  renamed->setText(0, "B (2026-12-15 13:00)");
  frame.TreeViewData->setCurrentItem(renamed);
  EXPECT_EQ(frame.PageIndex(), 28);
}

TEST(KelVroXFramePages, GotoSettingsPageSelectsTheLastNodeBeginningWithTheText) {
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroX &frame = *shown.Frame;
  frame.GotoSettingsPage("Alarm");
  EXPECT_EQ(frame.PageControlIndex->currentWidget(), frame.TabSheetParaSet);
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_AlarmSettings");
  EXPECT_EQ(shown.Window->PageIndex, 48);
  EXPECT_EQ(frame.LabelSheetPath->text(), "Settings > Alarm");
  EXPECT_FALSE(frame.Selecting);
  EXPECT_TRUE(shown.Window->RequestQueue.isEmpty());
  // No node begins with the text: nothing else is selected.
  frame.GotoSettingsPage("Nothing");
  EXPECT_EQ(frame.PageIndex(), 48);
  // Back on the Readings tab its selected page is built anew.
  frame.PageControlIndex->setCurrentWidget(frame.TabSheetDataView);
  EXPECT_EQ(frame.CurrentPage->objectName(), "TFrameYX_Base");
  EXPECT_EQ(shown.Window->PageIndex, 0);
}

TEST(KelVroXFrameLogRetrieval, ARetrievalLeftIncompleteIsReportedOnceAfterTheExchange) {
  ScriptedDialogs dialogs;
  TShownFrame shown = ShownFrame(kmKelvroHZ);
  TFormKelVroXForm &window = *shown.Window;
  // Reads still queued, or a failed read about to be retried: not yet.
  window.WaveReadsPending = 3;
  window.RequestQueue << TKelVroXRequest{QStringLiteral("00,03,16,80,00,7D")};
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 3);
  window.RequestQueue.clear();
  window.RequestFailed = true;
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 3);
  // The queue ran empty with reads outstanding: both counts go at once, the
  // messages come after the exchange.
  window.RequestFailed = false;
  window.RequestQueue.clear(); // the failed read went back to the queue
  window.TrendReadsPending = 2;
  window.AfterResponse();
  EXPECT_EQ(window.WaveReadsPending, 0);
  EXPECT_EQ(window.TrendReadsPending, 0);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"Error: Failed to retrieve Waveform Log", "Error: Failed to retrieve Trending Log"}));
  window.AfterResponse();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs.Messages().size(), 2);
}

} // namespace
