// The -X family's device windows in the running main window against
// pelora-sim's Kelvro-HU, -HV, -HW and -HZ, over Modbus TCP and over a
// serial line: each window comes back from "Pelora.ini" with its model's
// pruned trees and the Real-Time Metering page selected, the page shows the
// meter's floats through its PT and CT ratios, a "2LL" wiring greys the
// phase values until a "3LN" block restores them, the prior-month stamp
// renames its node once, the relays and inputs take their colours, the
// command controls follow the polling state, and the window's shell
// commands (the window limit, text size, Explorer Bar, Start Data Logging's
// Readings step, a connection edit) reach the frame. The HZ window is
// grabbed to a PNG file.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Pages.h"
#include "framework/PageControls.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/KelVroXReadText.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <iostream>

namespace {

using KelVroXFrameLine = TSimLine;
const QString kKelVroXFrameConnection = QStringLiteral("Line");

class KelVroXFrameE2E : public TFamilyWindowFixture<TFormKelVroXForm, TFormKelVroX> {
protected:
  // A Kelvro-HU at address 1, -HV at 2, -HW at 3 and -HZ at 4 on one connection.
  void StartWithAllModels(KelVroXFrameLine line = KelVroXFrameLine::Tcp) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{1, "kelvro-hu", 0, "Kelvro-HU", "Feeder HU"},
                                            {2, "kelvro-hv", 1, "Kelvro-HV", "Feeder HV"},
                                            {3, "kelvro-hw", 2, "Kelvro-HW", "Feeder HW"},
                                            {4, "kelvro-hz", 3, "Kelvro-HZ", "Feeder HZ"}},
                                           line));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kKelVroXFrameConnection, {"Baudrate=9600", "Parity=None 1"}));
    for (int model = kmKelvroHU; model <= kmKelvroHZ; ++model) {
      ASSERT_NE(Window(model), nullptr) << model;
      ASSERT_TRUE(WaitFor([&] { return Ui(Window(model)) && Ui(Window(model))->CurrentPage; })) << model;
    }
    hz = Window(kmKelvroHZ);
  }

  // Writes Words at Start of the HZ meter, then has the window read Block.
  void Serve(TKelVroXBlock Block, quint16 Start, const QList<quint16> &Words) {
    sim->bank().write(hz->DevAddr, Table::HoldingRegisters, Start, Words);
    QueueRequests(*hz, QList<TFamilyRequestText>() << TFamilyRequestText{KelVroXReadText(Block, hz->ModelVariant)});
  }

  static QStringList Roots(QTreeWidget *tree) { return NodeTexts(tree); }

  TFormKelVroXForm *hz = nullptr;
};

void KelVroXFrameShoot(QWidget &window, const QString &name) {
  // The layouts settle on the texts that just arrived.
  QTest::qWait(100);
  const QString path = ScreenshotPath(name);
  ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
  std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
}

class KelVroXFrameLines : public KelVroXFrameE2E, public testing::WithParamInterface<KelVroXFrameLine> {};

TEST_P(KelVroXFrameLines, EachModelOpensWithItsTreesAndTheHzShowsTheMetersRealTimeValues) {
  StartWithAllModels(GetParam());
  struct Trees {
    int model;
    QStringList readings;
    QStringList settings;
  };
  const Trees trees[] = {
      {kmKelvroHU,
       {"Real-Time Metering", "Digital I/O", "Demand", "Energy", "System Status", "Device Information"},
       {"General", "Digital I/O", "Demand", "Energy", "TOU Schedules"}},
      {kmKelvroHV,
       {"Real-Time Metering", "Digital I/O", "Demand", "Harmonics", "Sequence Component", "Phase Angles", "Energy",
        "Max and Min", "Voltage Eligibility Ratio", "Alarm Log", "System Status", "Device Information"},
       {"General", "Digital I/O", "Demand", "Energy", "Alarm", "Voltage Eligibility Ratio", "Other"}},
      {kmKelvroHW,
       {"Real-Time Metering", "Digital I/O", "Demand", "Harmonics", "Sequence Component", "Phase Angles", "Energy",
        "Max and Min", "SOE Log", "Alarm Log", "Waveform Log", "Trending Log", "System Status", "Device Information"},
       {"General", "Digital I/O", "Demand", "Energy", "Alarm", "Other"}},
      {kmKelvroHZ,
       {"Real-Time Metering", "Digital I/O", "Demand", "Harmonics", "Sequence Component", "Phase Angles", "Energy",
        "Max and Min", "Voltage Eligibility Ratio", "SOE Log", "Alarm Log", "Waveform Log", "Trending Log",
        "System Status", "Device Information"},
       {"General", "Digital I/O", "Demand", "Energy", "TOU Schedules", "Alarm", "Voltage Eligibility Ratio", "Other"}},
  };
  for (const Trees &t : trees) {
    SCOPED_TRACE(t.model);
    TFormKelVroX *ui = Ui(Window(t.model));
    EXPECT_EQ(Roots(ui->TreeViewData), t.readings);
    EXPECT_EQ(Roots(ui->TreeViewSettings), t.settings);
    EXPECT_EQ(ui->TreeViewData->currentItem(), Node(ui->TreeViewData, "Real-Time Metering"));
    EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Real-Time Metering");
    EXPECT_NE(Page<TFrameYX_Base>(Window(t.model)), nullptr);
  }
  // The TOU nodes of the HZ stay collapsed, every other group is open.
  for (QTreeWidgetItemIterator it(Ui(hz)->TreeViewData); *it; ++it) {
    if ((*it)->childCount() > 0) {
      EXPECT_EQ((*it)->isExpanded(), !(*it)->text(0).contains("TOU")) << (*it)->text(0).toStdString();
    }
  }

  StartPolling();
  Activate(hz);
  ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelF_float") == "50.00 Hz"; })) << Text(hz, "LabelF_float").toStdString();
  // The profile's floats through PT 4000/100 V (40) and CT 100/5 A (20).
  const std::vector<std::pair<const char *, const char *>> values{
      {"LabelVa_float", "2308.0 V"},   {"LabelVnavg_float", "2308.0 V"}, {"LabelVab_float", "4000.0 V"},
      {"LabelVca_float", "3996.0 V"},  {"LabelIa_float", "50.000 A"},    {"LabelIc_float", "52.000 A"},
      {"LabelIn_float", "2.0000 A"},   {"LabelPa_float", "109.600 kW"},  {"LabelPsum_float", "330.000 kW"},
      {"LabelQsum_float", "108.480 kvar"}, {"LabelSsum_float", "347.520 kVA"}, {"LabelPFa_float", "0.950"},
      {"LabelPFavg_float", "0.950"},   {"LabelU_unbl_float", "1.2 %"},   {"LabelI_unbl_float", "3.4 %"},
      {"LabelRT_float", "L"}};
  for (const auto &[name, text] : values) EXPECT_EQ(Text(hz, name), text) << name;
  KelVroXFrameShoot(*main, QStringLiteral("kelvro-hz-real-time.png"));

  // A under each Cumulative TOU opens its own page; the group node Energy keeps the page on show.
  TFormKelVroX *ui = Ui(hz);
  struct Opened {
    const char *path;
    int index;
    const char *pageClass;
  };
  for (const Opened &o : {Opened{"Energy > Frozen Energy > Cumulative TOU > A", 27, "TFrameYX_SumTimeEnergyFreeze_A"},
                          Opened{"Energy > Cumulative TOU > A", 18, "TFrameYX_SumTimeEnergy_A"}}) {
    SCOPED_TRACE(o.path);
    ui->TreeViewData->setCurrentItem(TFormDeviceUI::FindNodeByPath(ui->TreeViewData, o.path));
    EXPECT_EQ(hz->PageIndex, o.index);
    EXPECT_EQ(ui->CurrentPage->objectName(), o.pageClass);
  }
  TPageFrame *cumulativeA = ui->CurrentPage;
  ui->TreeViewData->setCurrentItem(Node(ui->TreeViewData, "Energy"));
  EXPECT_EQ(ui->CurrentPage, cumulativeA);
  EXPECT_EQ(hz->PageIndex, 18);
  // Opening a settings page by its text queues no reads of it.
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*hz).isEmpty(); }));
  ui->GotoSettingsPage("Alarm");
  EXPECT_EQ(ui->CurrentPage->objectName(), "TFrameYX_AlarmSettings");
  EXPECT_EQ(hz->PageIndex, 48);
  EXPECT_TRUE(QueuedRequests(*hz).isEmpty());
  EXPECT_EQ(hz->ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXFrameLines, testing::Values(KelVroXFrameLine::Tcp, KelVroXFrameLine::Serial),
                         [](const auto &info) { return info.param == KelVroXFrameLine::Serial ? "Serial" : "Tcp"; });

TEST_F(KelVroXFrameE2E, TwoLineToLineWiringGreysThePhaseValuesAndAThreeLnBlockRestoresThem) {
  StartWithAllModels();
  StartPolling();
  Activate(hz);
  ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelVa_float") == "2308.0 V"; }));
  const QStringList greyed = TFrameYX_Base::LineLineDisabledValues();
  ASSERT_EQ(greyed.size(), 17);
  const QStringList kept{"LabelVab_float", "LabelVlavg_float", "LabelIa_float", "LabelIavg_float", "LabelPsum_float",
                         "LabelQsum_float", "LabelSsum_float", "LabelPFavg_float", "LabelF_float", "LabelRT_float"};
  for (const QString &name : greyed + kept) EXPECT_TRUE(Find(hz, name)->isEnabled()) << name.toStdString();

  // Word 3 of the general block: 2 is "2LL".
  Serve(TKelVroXBlock::General, 0x1003, {2});
  ASSERT_TRUE(WaitFor([&] { return !Find(hz, "LabelVa_float")->isEnabled(); }));
  EXPECT_TRUE(hz->Settings.LineLineWiring);
  for (const QString &name : greyed) EXPECT_FALSE(Find(hz, name)->isEnabled()) << name.toStdString();
  for (const QString &name : kept) EXPECT_TRUE(Find(hz, name)->isEnabled()) << name.toStdString();
  // The values are still written while greyed.
  EXPECT_EQ(Text(hz, "LabelVa_float"), "2308.0 V");

  Serve(TKelVroXBlock::General, 0x1003, {0});
  ASSERT_TRUE(WaitFor([&] { return Find(hz, "LabelVa_float")->isEnabled(); }));
  for (const QString &name : greyed) EXPECT_TRUE(Find(hz, name)->isEnabled()) << name.toStdString();
}

TEST_F(KelVroXFrameE2E, ThePriorMonthStampRenamesItsNodeOnceAndTheRelaysAndInputsTakeTheirColours) {
  StartWithAllModels();
  StartPolling();
  Activate(hz);
  TFormKelVroX *ui = Ui(hz);
  // On the Digital I/O page the profile's relay 1 is on, relay 2 off, inputs 1 and 3 on.
  OpenReadings(hz, "Digital I/O");
  ASSERT_NE(dynamic_cast<TFrameYX_DIDO *>(Ui(hz)->CurrentPage), nullptr);
  // The page's controls come with its own issue; labels of its names stand in.
  for (const char *name : {"LabelDO1", "LabelDO2", "LabelDI1", "LabelDI2", "LabelDI3", "LabelDI4"})
    (new QLabel(ui->CurrentPage))->setObjectName(name);
  ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelDI4") == SStateOff && Text(hz, "LabelDO2") == SStateOff; }));
  const std::vector<std::pair<const char *, bool>> states{{"LabelDO1", true},  {"LabelDO2", false}, {"LabelDI1", true},
                                                          {"LabelDI2", false}, {"LabelDI3", true},  {"LabelDI4", false}};
  for (const auto &[name, on] : states) {
    const auto *label = Find<QLabel>(hz, name);
    EXPECT_EQ(label->text(), on ? SStateOn : SStateOff) << name;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), on ? QColor(Qt::red) : QColor(0x00, 0xFF, 0x00)) << name;
  }

  // The prior month's stamp renames "Prior Month TOU" under "Energy" and shows the page anew.
  OpenReadings(hz, "Demand");
  QPointer<TPageFrame> demand = ui->CurrentPage;
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*hz).isEmpty(); }));
  Serve(TKelVroXBlock::PriorMonthTime, 0x1300, {2026, 11, 30, 23, 59, 58});
  const QString stamped = "Prior Month TOU(" + FormatDeviceDateTime(2026, 11, 30, 23, 59, 58) + ")";
  ASSERT_TRUE(WaitFor([&] { return TFormDeviceUI::FindNodeByPath(ui->TreeViewData, "Energy > " + stamped); }));
  EXPECT_NE(demand.data(), ui->CurrentPage) << "the page on show is built anew";
  EXPECT_NE(dynamic_cast<TFrameYX_Demand *>(Ui(hz)->CurrentPage), nullptr);
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Demand");
  // Again: the text is the same, nothing is renamed or rebuilt.
  demand = ui->CurrentPage;
  Serve(TKelVroXBlock::PriorMonthTime, 0x1300, {2026, 11, 30, 23, 59, 58});
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*hz).isEmpty(); }));
  QTest::qWait(200);
  EXPECT_FALSE(demand.isNull());
  // The stamped node still opens its page.
  OpenReadings(hz, stamped);
  EXPECT_EQ(ui->PageIndex(), 13);
  EXPECT_EQ(ui->CurrentPage->objectName(), "TFrameYX_UltimoTimeEnergy");
  EXPECT_EQ(hz->ErrorCount, 0);
}

// A stamp of six zero words (a meter that keeps no such data set yet) names
// no date: the node keeps or gets back its plain text.
TEST_F(KelVroXFrameE2E, AStampOfZeroWordsLeavesTheNodeWithoutADate) {
  StartWithAllModels();
  StartPolling();
  Activate(hz);
  TFormKelVroX *ui = Ui(hz);
  OpenReadings(hz, "Demand");
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*hz).isEmpty(); }));
  const auto nodeTexts = [&] {
    QStringList texts;
    for (QTreeWidgetItemIterator it(ui->TreeViewData); *it; ++it)
      if ((*it)->text(0).startsWith("Frozen")) texts << (*it)->text(0);
    return texts;
  };
  const QStringList plain = nodeTexts();
  ASSERT_EQ(plain, (QStringList{"Frozen Energy", "Frozen"}));
  struct Stamp {
    TKelVroXBlock block;
    quint16 start;
  };
  for (const Stamp stamp : {Stamp{TKelVroXBlock::FrozenTime, 0x11C4}, Stamp{TKelVroXBlock::EligibilityFrozenTime, 0x33AC}})
    Serve(stamp.block, stamp.start, {0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*hz).isEmpty(); }));
  QTest::qWait(200);
  EXPECT_EQ(nodeTexts(), plain);
  // A date, then the zeros again: the date goes.
  Serve(TKelVroXBlock::FrozenTime, 0x11C4, {2026, 5, 1, 0, 0, 0});
  const QString dated = "Frozen Energy(" + FormatDeviceDateTime(2026, 5, 1, 0, 0, 0) + ")";
  ASSERT_TRUE(WaitFor([&] { return nodeTexts().contains(dated); }));
  Serve(TKelVroXBlock::FrozenTime, 0x11C4, {0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(WaitFor([&] { return nodeTexts() == plain; })) << nodeTexts().join(" | ").toStdString();
  EXPECT_EQ(ui->PageIndex(), 2) << "the Demand page is still on show";
}

TEST_F(KelVroXFrameE2E, CommandControlsWorkOnlyWhilePolling) {
  StartWithAllModels();
  Activate(hz);
  TFormKelVroX *ui = Ui(hz);
  OpenReadings(hz, "Demand");
  // The page's buttons come with its own issue; buttons of its names stand in.
  const QStringList buttons{"ButtonClearDemandMemory", "ButtonClearDemandPeak", "ButtonSyncDemand"};
  for (const QString &name : buttons) (new QPushButton(ui->CurrentPage))->setObjectName(name);
  ui->UpdatePageControls();
  for (const QString &name : buttons) EXPECT_FALSE(Find(hz, name)->isEnabled()) << name.toStdString();
  StartPolling();
  ASSERT_TRUE(WaitFor([&] { return Find(hz, buttons.first())->isEnabled(); }));
  for (const QString &name : buttons) EXPECT_TRUE(Find(hz, name)->isEnabled()) << name.toStdString();
  // A log's read button also waits until its retrieval has ended.
  hz->WaveReadsPending = 2;
  OpenReadings(hz, "Waveform Log");
  auto *record = new QPushButton(ui->CurrentPage);
  record->setObjectName("ButtonRecCurWave");
  auto *read = new QPushButton(ui->CurrentPage);
  read->setObjectName("ButtonReadWave");
  ui->UpdatePageControls();
  EXPECT_TRUE(record->isEnabled());
  EXPECT_FALSE(read->isEnabled());
  hz->WaveReadsPending = 0;
  ui->UpdatePageControls();
  EXPECT_TRUE(read->isEnabled());
  StopPolling();
  EXPECT_FALSE(record->isEnabled());
  EXPECT_FALSE(read->isEnabled());
}

TEST_F(KelVroXFrameE2E, TheShellsCommandsReachTheFrame) {
  StartWithAllModels();
  StartPolling();
  Activate(hz);
  ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelF_float") == "50.00 Hz"; }));
  QMdiSubWindow *sub = Sub(hz);

  // Minimised, the frame goes; restored, a new one shows its first page and queues the connect reads.
  sub->showMinimized();
  ASSERT_TRUE(WaitFor([&] { return hz->UIFrame == nullptr; }));
  LoggingQueue(*hz).clear();
  sub->showNormal();
  main->MdiArea->setActiveSubWindow(sub);
  ASSERT_TRUE(WaitFor([&] { return Ui(hz) && Ui(hz)->CurrentPage; }));
  EXPECT_EQ(Ui(hz)->LabelSheetPath->text(), "Readings > Real-Time Metering");
  ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelF_float") == "50.00 Hz"; }));
  EXPECT_GT(hz->SentCount, 0);

  // The window limit frees the frame through the shell; a restore builds it again.
  hz->Shell()->FreeUIFrame();
  EXPECT_EQ(hz->UIFrame, nullptr);
  hz->CreateUIFrame();
  ASSERT_TRUE(WaitFor([&] { return Ui(hz) && Ui(hz)->CurrentPage; }));

  // The close box minimises.
  sub->close();
  ASSERT_TRUE(WaitFor([&] { return sub->isMinimized(); }));
  EXPECT_TRUE(main->DeviceWindows().contains(hz));
  sub->showNormal();
  ASSERT_TRUE(WaitFor([&] { return Ui(hz) && Ui(hz)->CurrentPage; }));

  // Window > Explorer Bar.
  TDeviceWindowShell *shell = hz->Shell();
  shell->SetExplorerBarVisible(false);
  EXPECT_FALSE(Ui(hz)->PageControlIndex->isVisible());
  shell->SetExplorerBarVisible(true);
  EXPECT_TRUE(Ui(hz)->PageControlIndex->isVisible());

  // A new text size rebuilds the page on show.
  OpenReadings(hz, "Demand");
  QPointer<TPageFrame> demand = Ui(hz)->CurrentPage;
  shell->PageControlIndexChange();
  EXPECT_NE(demand.data(), Ui(hz)->CurrentPage);
  EXPECT_NE(dynamic_cast<TFrameYX_Demand *>(Ui(hz)->CurrentPage), nullptr);

  // Start Data Logging's Readings step: the Readings tab with its first page.
  OpenSettings(hz, "General");
  EXPECT_EQ(hz->PageIndex, 43);
  shell->ShowFirstReadingsPage();
  EXPECT_EQ(Ui(hz)->PageControlIndex->currentWidget(), Ui(hz)->TabSheetDataView);
  EXPECT_EQ(hz->PageIndex, 0);
  EXPECT_NE(Page<TFrameYX_Base>(hz), nullptr);

  // A connection edit lets the page on show adapt again: its controls follow the polling state.
  OpenReadings(hz, "Current");
  auto *button = new QPushButton(Ui(hz)->CurrentPage);
  button->setObjectName("ButtonClearMaxMin");
  button->setEnabled(false);
  shell->ReactivatePage();
  EXPECT_TRUE(button->isEnabled());
}

} // namespace
