// The VQ family's device windows in the running main window against
// pelora-sim's kelvro-vq to kelvro-vqf, over Modbus TCP and over a serial
// pty: the trees of the four models, "Net Module 2" following the firmware,
// nodes without a page opening nothing, the real-time page's scaled and
// primary readings, wiring and firmware rows, the energy page's counters,
// pulse list and presets, the commands following the polling state, the
// over-limit report, a real-time block of the wrong length ignored, and a
// VQT's pages grabbed to PNG.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_Base.h"
#include "families/vq/frmYQ_Energy.h"
#include "support/FamilyWindowFixture.h"
#include "support/LogPrinters.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQWindowE2ETest {
namespace {

// The four meters share one line, so the address byte is what tells their requests apart. Requests
// in this file are spelled with 01, the VQT's address; Exchange puts in the address of another
// window.
constexpr uint8_t kVQTAddress = 1;
constexpr uint8_t kVQAddress = 2;
constexpr uint8_t kVQDAddress = 3;
constexpr uint8_t kVQFAddress = 4;
const QString kConnection = QStringLiteral("Line");
// Function 03 from 0xF000 for six registers, which is the twelve characters that IdentityWords
// packs.
const QString kIdentityRead = QStringLiteral("01,03,F0,00,00,06");
// 0x1D is 29 registers, 0x1000 to 0x101C. Wiring (0x1003) and reading type (0x1019) lie inside, so
// a test that changes them sends this read to make the window notice; the primary flag at 0x101D
// lies just past the end and needs a read of its own.
const QString kGeneralRead = QStringLiteral("01,03,10,00,00,1D");

// The identity block of a meter: twelve characters, two to a word.
QList<quint16> IdentityWords(const QByteArray &Text) {
  QList<quint16> words;
  // The first character goes into the high byte: "CA" becomes 0x4341. The cast to quint8 keeps a
  // character above 0x7F from spreading its sign over the high byte, and an odd last character
  // would be dropped.
  for (int i = 0; i + 1 < Text.size(); i += 2) words << quint16(quint8(Text[i]) << 8 | quint8(Text[i + 1]));
  return words;
}

// Every node of a tree as its path, in tree order.
QStringList NodePaths(QTreeWidget *Tree) {
  QStringList paths;
  // The iterator goes depth first, so a parent's path comes directly before those of its children;
  // the expected lists are built in that order.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it) paths << TFormDeviceUI::GetNodePath(*it);
  return paths;
}

// The parent is an entry of its own, as NodePaths lists it: Under("Energy", {"Real-Time"}) gives
// "Energy" and "Energy > Real-Time".
QStringList Under(const QString &Parent, const QStringList &Children) {
  QStringList paths{Parent};
  for (const QString &child : Children) paths << Parent + " > " + child;
  return paths;
}

// Runs the tests with the main window against four simulated meters, on the line type given as the
// parameter. A test calls StartWithAllModels first, which sets the window pointers, then changes
// registers in the simulator's bank and lets polling or Exchange carry the change into the window,
// where labels, trees and queue are checked.
class KelvroVQWindowE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                          public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // The four models on one connection; Prepare changes the meters' registers first.
  void StartWithAllModels(const std::function<void(MeterBank &)> &Prepare = {}) {
    // A failed ASSERT in a called function returns from that function alone; the wrapper makes
    // this one stop too, so no window is started without its simulator.
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQTAddress, "kelvro-vqt", 10, "Kelvro VQT", "Feeder VQT"},
                                            {kVQAddress, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"},
                                            {kVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"},
                                            {kVQFAddress, "kelvro-vqf", 11, "Kelvro VQF", "Feeder VQF"}},
                                           GetParam(), Prepare));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kConnection, {"Baudrate=9600"}));
    vqt = Window(vqVQT);
    vq = Window(vqVQ);
    ASSERT_NE(vqt, nullptr);
    ASSERT_NE(vq, nullptr);
    // A window can exist before its frame has a page, and the tests use CurrentPage and the page's
    // labels straight away, so the wait covers the four windows and their pages.
    ASSERT_TRUE(WaitFor([&] {
      for (const int model : {vqVQ, vqVQD, vqVQT, vqVQF})
        if (!Window(model) || !Ui(Window(model))->CurrentPage) return false;
      return true;
    })) << "the first pages open";
  }

  // Sends Request and waits until the meter has answered it and the window has handled the reply.
  void Exchange(TFormKelvroVQForm *Window, const QString &Request) {
    // The port sends it to the window's address.
    const QString sent = QStringLiteral("%1").arg(Window->DevAddr, 2, 16, QLatin1Char('0')).toUpper() + Request.mid(2);
    // Counted before queueing, because polling may already have sent the very same request; the
    // wait has to see one more than this. For the VQ at address 2 the identity read is counted as
    // "02,03,F0,00,00,06".
    const qsizetype before = Received().count(sent);
    QueueRequests(*Window, QStringList() << Request);
    ASSERT_TRUE(Answered(sent, before));
  }

  // Polling, with the window in front and its identity and General block read.
  void PollWith(TFormKelvroVQForm *Window) {
    // The firmware version comes with the identity and the password with the General block, so
    // waiting for both strings shows that both replies were decoded.
    StartPolling();
    Activate(Window);
    ASSERT_TRUE(WaitFor([&] { return !Window->FirmwareVersion.isEmpty() && !Window->DevicePassword.isEmpty(); }));
  }

  // Null until StartWithAllModels has run. The window objects outlive their frames: while a window
  // is minimised its Ui() is null, though the pointer here stays valid, so frames and trees must
  // be fetched again after a restore.
  TFormKelvroVQForm *vqt = nullptr;
  TFormKelvroVQForm *vq = nullptr;
};

// Compares whole trees, so a missing node, an extra one or a changed order fails. The expected
// lists are put together from the parts the models share plus what differs by model.
TEST_P(KelvroVQWindowE2E, EachModelsTreesKeepTheNodesOfItsPruningRow) {
  StartWithAllModels();
  const QStringList harmonics = Under("Harmonics", {"THD", "Voltage Spectrum", "Current Spectrum"});
  const QStringList middle{"Sequence Component", "Phase Angles", "I/O Modules *1", "I/O Modules *2", "Max and Min",
                           "SOE Log", "Alarm Log"};
  const QStringList last{"System Status", "Device Information"};
  // Energy children and log nodes are the two places where the reading trees differ. For the VQ
  // this adds up to 1 + 2 + 4 + 7 + 0 + 2 = 16 paths, for the VQT to 1 + 4 + 4 + 7 + 1 + 2 = 19.
  const auto readings = [&](const QStringList &energy, const QStringList &logs) {
    return QStringList{"Real-Time Metering"} + Under("Energy", energy) + harmonics + middle + logs + last;
  };
  // The two input nodes stand at the top level, beside "Power Meter" and not under it, so they
  // carry no prefix.
  const auto settings = [&](const QStringList &meter) {
    return Under("Power Meter", meter) + QStringList{"Pulse Input", "Analog Input"};
  };
  const QStringList dataLogs{"Data Log 1", "Data Log 2", "Data Log 3"};
  struct Case {
    int Model;
    QStringList Readings;
    QStringList Settings;
  };
  // The VQ has no log nodes, the VQD adds the data logs, the VQT also the TOU and holiday nodes,
  // and the VQF the waveform nodes, with "Waveform" between "Alarm" and "Net Module".
  const Case cases[] = {
      {vqVQ, readings({"Real-Time"}, {}),
       settings({"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module", "Net Module 2"})},
      {vqVQD, readings({"Real-Time"}, {"Data Log"}),
       settings(QStringList{"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module", "Net Module 2"} +
                dataLogs)},
      {vqVQT, readings({"Real-Time", "Current Month TOU", "Prior Month TOU"}, {"Data Log"}),
       settings(QStringList{"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module", "Net Module 2"} +
                dataLogs + QStringList{"TOU", "Ten Years Holiday"})},
      {vqVQF, readings({"Real-Time"}, {"Waveform Log", "Event Log", "Data Log"}),
       settings(QStringList{"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Waveform", "Net Module",
                            "Net Module 2"} +
                dataLogs)},
  };
  for (const Case &c : cases) {
    // The checks are the same for the four models, so a failure needs the model number to be
    // traced to its row.
    SCOPED_TRACE(c.Model);
    TFormKelvroVQForm *window = Window(c.Model);
    EXPECT_EQ(NodePaths(Ui(window)->TreeViewData), c.Readings);
    EXPECT_EQ(NodePaths(Ui(window)->TreeViewSettings), c.Settings);
    EXPECT_NE(Page<TFrameYQ_Base>(window), nullptr) << "the page on show after start";
    EXPECT_EQ(Ui(window)->LabelSheetPath->text(), "Readings > Real-Time Metering");
  }
}

// Clicks nodes that merely group others, on both tabs, and checks that the page, the path label
// and the request queue stay as they were; a child node is then opened to show that the same click
// does work on a node with a page.
TEST_P(KelvroVQWindowE2E, NodesWithoutAPageOpenNothingAndQueueNothing) {
  StartWithAllModels();
  StartPolling();
  Activate(vqt);
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelVa_float").isEmpty(); }));
  TFormKelvroVQ *ui = Ui(vqt);
  TPageFrame *page = ui->CurrentPage;
  // Taken right before the click, with no wait in between, so that a difference can be put down to
  // the click and not to polling working through the queue.
  const QStringList queued = QueuedRequests(*vqt);
  OpenReadings(vqt, "Energy");
  EXPECT_EQ(ui->CurrentPage, page);
  EXPECT_EQ(QueuedRequests(*vqt), queued);
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Real-Time Metering");
  // Its child opens the energy page and queues its reads.
  OpenReadings(vqt, "Real-Time");
  EXPECT_NE(Page<TFrameYQ_Energy>(vqt), nullptr);
  // The page's reads go behind those already waiting: first the General block, then 0x28 = 40
  // registers from 0x109E, which hold the inputs' types.
  EXPECT_EQ(QueuedRequests(*vqt), queued + (QStringList{kGeneralRead, "01,03,10,9E,00,28"}));
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Energy > Real-Time");

  // The Settings tab selects "General" again; "Power Meter" above it opens nothing.
  ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
  const QString path = ui->LabelSheetPath->text();
  // Switching the tab has opened another page, so page and queue are noted afresh; the values from
  // the Readings tab would no longer match.
  page = ui->CurrentPage;
  const QStringList settingsQueued = QueuedRequests(*vqt);
  OpenSettings(vqt, "Power Meter");
  EXPECT_EQ(ui->CurrentPage, page);
  EXPECT_EQ(QueuedRequests(*vqt), settingsQueued);
  EXPECT_EQ(ui->LabelSheetPath->text(), path);
}

// Follows the node through the firmware limit of 2.01: present while the version is unknown,
// removed at 2.00, still absent in a rebuilt frame, then put back at its old place once a newer
// identity is read.
TEST_P(KelvroVQWindowE2E, NetModule2LeavesBelowFirmware201AndComesBackRightAfterNetModule) {
  StartWithAllModels([](MeterBank &bank) {
    // The version is the tail of the identity: "CA-VQ-012.00" gives "2.00", one step below the
    // limit. It is written before the windows start, so the first identity read already brings it.
    bank.write(kVQAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CA-VQ-012.00"));
  });
  QTreeWidget *tree = Ui(vq)->TreeViewSettings;
  ASSERT_NE(Node(tree, "Net Module 2"), nullptr) << "kept until the identity says otherwise";
  StartPolling();
  Activate(vq);
  ASSERT_TRUE(WaitFor([&] { return vq->FirmwareVersion == "2.00"; }));
  EXPECT_EQ(Node(tree, "Net Module 2"), nullptr);
  // The VQ's settings tree has nine paths: "Power Meter", its six children, "Pulse Input" and
  // "Analog Input". One fewer means that nothing else went with the node.
  EXPECT_EQ(NodePaths(tree).count(), 8);
  // A frame built anew (the window restored) knows the firmware already.
  Sub(vq)->showMinimized();
  // Minimising destroys the frame, and not at once, so the test waits for it to be gone; otherwise
  // the restore below might be checked against the old frame.
  ASSERT_TRUE(WaitFor([&] { return Ui(vq) == nullptr; }));
  Sub(vq)->showNormal();
  ASSERT_TRUE(WaitFor([&] { return Ui(vq) && Ui(vq)->CurrentPage; }));
  // The earlier pointer belonged to the destroyed frame's tree and must not be used any more.
  tree = Ui(vq)->TreeViewSettings;
  // The version is held by the window and not by the frame, which is how the new tree can be
  // pruned as it is built.
  EXPECT_EQ(Node(tree, "Net Module 2"), nullptr);

  // Upgraded: the next identity puts it back, with its page.
  sim->bank().write(kVQAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CA-VQ-012.01"));
  Exchange(vq, kIdentityRead);
  ASSERT_EQ(vq->FirmwareVersion, "2.01");
  // A node put back needs more than its caption: its place directly after "Net Module" and its
  // page index are checked too, since a node without a page opens nothing.
  QTreeWidgetItem *netModule2 = Node(tree, "Net Module 2");
  ASSERT_NE(netModule2, nullptr);
  QTreeWidgetItem *powerMeter = Node(tree, "Power Meter");
  EXPECT_EQ(powerMeter->indexOfChild(netModule2), powerMeter->indexOfChild(Node(tree, "Net Module")) + 1);
  EXPECT_EQ(TFormDeviceUI::NodePageIndex(netModule2), KelvroVQPage::NetModuleSettings2);
  // The same version read a second time must not insert the node again; the count is of the full
  // path, so a duplicate would give 2.
  Exchange(vq, kIdentityRead);
  EXPECT_EQ(NodePaths(tree).count("Power Meter > Net Module 2"), 1) << "put back once";

  // A VQT keeps its data-log nodes after it: the node goes between them.
  QTreeWidget *vqtTree = Ui(vqt)->TreeViewSettings;
  // The VQT starts with firmware 2.21, so its node has to be taken away first before its return
  // can be tested.
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CG-VQ-012.00"));
  Activate(vqt);
  Exchange(vqt, kIdentityRead);
  EXPECT_EQ(Node(vqtTree, "Net Module 2"), nullptr);
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CG-VQ-012.21"));
  Exchange(vqt, kIdentityRead);
  const QStringList paths = NodePaths(vqtTree);
  EXPECT_EQ(paths.indexOf("Power Meter > Net Module 2"), paths.indexOf("Power Meter > Net Module") + 1);
  // On the VQ the node was the last child, where appending it would have passed as well; here
  // three data-log nodes, "TOU" and "Ten Years Holiday" follow, so it has to be inserted.
  EXPECT_EQ(paths.indexOf("Power Meter > Data Log 1"), paths.indexOf("Power Meter > Net Module 2") + 1);
}

// Reads the same registers with and without the primary flag and in both wiring layouts. The
// current ratio of 20 makes the difference visible: 2.501 A as read is shown as 50.020 A when
// scaled.
TEST_P(KelvroVQWindowE2E, RealTimePageShowsTheReadingsScaledUnlessThePrimaryFlagIsSet) {
  StartWithAllModels();
  // Analog input 311 named, 312 not: its row stays empty; 321 named, but
  // its module (32) is not fitted, so its channel record names nothing.
  vqt->Inputs.Analog[0] = {"Tank", "Level", "cm", 0.5, 10};
  // The four analog inputs are 311, 312, 321 and 322 in this order, so index 2 is the first input
  // of module 32.
  vqt->Inputs.Analog[2] = {"Flow", "Water", "l/s", 2, 0};
  StartPolling();
  Activate(vqt);
  // Waits for the ratio as well as the text, so that the values checked below are those multiplied
  // by 20 and not ones shown before the ratio was known.
  ASSERT_TRUE(WaitFor([&] { return vqt->CtRatio == 20 && Text(vqt, "LabelIa_float") == "50.020 A"; }))
      << Text(vqt, "LabelIa_float").toStdString();
  // The current demands are read separately, from 0x4600, and the analog readings are filled on
  // their own too, so a complete real-time block does not mean that these labels have text.
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelDmd_Ia_float").isEmpty() && !Text(vqt, "LabelReading1").isEmpty(); }));
  const std::vector<std::pair<const char *, const char *>> scaled{
      {"LabelF_float", "50.02 Hz"},         {"LabelVa_float", "230.10 V"},       {"LabelVab_float", "398.60 V"},
      {"LabelIa_float", "50.020 A"},        {"LabelIn_float", "2.1000 A"},       {"LabelPsum_float", "32.8420 kW"},
      {"LabelQsum_float", "10.8040 kvar"},  {"LabelSsum_float", "34.5780 kVA"},  {"LabelPFa_float", "0.949"},
      {"LabelU_unbl_float", "1.2 %"},       {"LabelRT_float", "L"},              {"LabelDmd_Psum_float", "32.0100 kW"},
      {"LabelDmd_Ia_float", "49.000 A"},    {"LabelName1", "Tank"},              {"LabelCategory1", "Level"},
      {"LabelReading1", "-5"},              {"LabelUnit1", "cm"},                {"LabelName2", ""},
      {"LabelReading2", ""},                {"LabelName3", ""},                  {"LabelReading3", ""},
  };
  for (const auto &[name, text] : scaled) EXPECT_EQ(Text(vqt, name).toStdString(), text) << name;
  // isHidden tells whether the panel itself was hidden, whatever the state of the windows around
  // it; isVisible would also depend on those. The row shows from firmware 1.40 on.
  EXPECT_FALSE(Find(vqt, "PanelDmd_I")->isHidden()) << "firmware 2.21";
  // The values of the Volts and current rows stand in the power rows' columns.
  const QWidget *page = Page<TFrameYQ_Base>(vqt);
  ASSERT_NE(page, nullptr);
  // The labels may have different parents, so their own x values cannot be compared; mapping to
  // the page gives them one origin.
  const auto left = [&](const char *Name) { return Find(vqt, Name)->mapTo(page, QPoint(0, 0)).x(); };
  for (const auto &[above, power] : {std::pair{"LabelVa_float", "LabelPa_float"}, std::pair{"LabelVb_float", "LabelPb_float"},
                                     std::pair{"LabelVc_float", "LabelPc_float"}, std::pair{"LabelIavg_float", "LabelPsum_float"}})
    EXPECT_EQ(left(above), left(power)) << above << " over " << power;

  // Primary readings are shown as read; the current demands stay scaled.
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0x101D, {1});
  // The flag's register is not covered by the General read, hence this read of a single register.
  Exchange(vqt, "01,03,10,1D,00,01");
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelIa_float") == "2.5010 A"; }));
  // 32.8420 kW divided by the ratio of 20 is 1.6421 kW, shown with one more decimal.
  EXPECT_EQ(Text(vqt, "LabelPsum_float"), "1.64210 kW");
  // With the flag applied, the demand would drop to 49 / 20 = 2.45 A, so the unchanged text shows
  // that it is left out.
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelDmd_Ia_float") == "49.000 A"; }));

  // A line-line wiring disables the line-neutral values.
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0x1003, {2});
  Exchange(vqt, kGeneralRead);
  // Exchange returns after the window has handled the reply, so the decoded wiring can be checked
  // without another wait.
  ASSERT_TRUE(vqt->LineLineWiring);
  for (const QString &name : TFrameYQ_Base::LineNeutralValues()) EXPECT_FALSE(Find(vqt, name)->isEnabled()) << name.toStdString();
  EXPECT_TRUE(Find(vqt, "LabelVab_float")->isEnabled());
  EXPECT_TRUE(Find(vqt, "LabelIa_float")->isEnabled());
  // Opened again, the page takes the layout at once.
  OpenReadings(vqt, "Real-Time");
  // Going to the energy page and back opens the page anew with no General read asked for by the
  // test; the layout then comes from the wiring the window remembers.
  OpenReadings(vqt, "Real-Time Metering");
  EXPECT_FALSE(Find(vqt, "LabelVa_float")->isEnabled());
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0x1003, {0});
  Exchange(vqt, kGeneralRead);
  EXPECT_TRUE(Find(vqt, "LabelVa_float")->isEnabled());
  // Covers the whole test: none of the reads and register changes above was counted as an error.
  EXPECT_EQ(vqt->ErrorCount, 0);
}

// Starts one step below the limit, at 1.39, and moves to 1.40 while the page is open, so both the
// hidden row with its unsent read and the later change are covered.
TEST_P(KelvroVQWindowE2E, TheCurrentDemandRowShowsFromFirmware140) {
  StartWithAllModels([](MeterBank &bank) {
    bank.write(kVQTAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CG-VQ-011.39"));
  });
  StartPolling();
  Activate(vqt);
  ASSERT_TRUE(WaitFor([&] { return vqt->FirmwareVersion == "1.39" && !Text(vqt, "LabelVa_float").isEmpty(); }));
  EXPECT_TRUE(Find(vqt, "PanelDmd_I")->isHidden());
  EXPECT_FALSE(Received().contains("01,03,46,00,00,06")) << "1.39 has no current demand";
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0xF000, IdentityWords("CG-VQ-011.40"));
  Exchange(vqt, kIdentityRead);
  EXPECT_FALSE(Find(vqt, "PanelDmd_I")->isHidden());
  // The value itself must arrive, not just the panel: after the new identity the open page has to
  // start requesting the block from 0x4600.
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelDmd_Ib_float") == "47.600 A"; }));
}

// Checks the counters in both reading types and that named pulse inputs fill the list from the
// top, without empty rows for the unnamed ones between them. The array index is the input number
// less one.
TEST_P(KelvroVQWindowE2E, EnergyPageShowsTheCountersAndTheNamedPulseInputsWithoutGaps) {
  StartWithAllModels();
  // Inputs 2 and 7 (M11 DI2, M21 DI1) named, 1 and 3 to 6 not: input 2 takes
  // the first row, input 7 the second.
  vqt->Inputs.Pulse[1] = {"Gas", "Fuel", "m3", 0.01};
  vqt->Inputs.Pulse[6] = {"Water", "Utility", "l", 10};
  StartPolling();
  Activate(vqt);
  OpenReadings(vqt, "Real-Time");
  auto *energy = Page<TFrameYQ_Energy>(vqt);
  ASSERT_NE(energy, nullptr);
  // The counters and the pulse list are filled from different replies, so both are awaited; the
  // list is complete with two rows.
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelEs").isEmpty() && energy->ListViewPulseInput->topLevelItemCount() == 2; }));
  // The totals and nets fit the single counters: 12345.6 + 78.9 = 12424.5 and 12345.6 - 78.9 =
  // 12266.7 kWh, 4567.8 + 32.1 = 4599.9 and 4567.8 - 32.1 = 4535.7 kvarh.
  const std::vector<std::pair<const char *, const char *>> counters{
      {"LabelEp_pos", "12345.6 kWh"},   {"LabelEp_neg", "78.9 kWh"},       {"LabelEq_L", "4567.8 kvarh"},
      {"LabelEq_C", "32.1 kvarh"},      {"LabelEp_total", "12424.5 kWh"},  {"LabelEp_net", "12266.7 kWh"},
      {"LabelEq_total", "4599.9 kvarh"}, {"LabelEq_net", "4535.7 kvarh"},  {"LabelEs", "14000.1 kVAh"},
  };
  for (const auto &[name, text] : counters) EXPECT_EQ(Text(vqt, name).toStdString(), text) << name;
  const auto row = [&](int r) {
    const QTreeWidgetItem *item = energy->ListViewPulseInput->topLevelItem(r);
    return QStringList{item->text(0), item->text(1), item->text(2), item->text(3)};
  };
  // The last number given for an input is its factor: 1001 pulses at 0.01 give 10.01 m3, and 6006
  // pulses at 10 give 60060 l.
  EXPECT_EQ(row(0), (QStringList{"Gas", "Fuel", "10.01", "m3"}));
  EXPECT_EQ(row(1), (QStringList{"Water", "Utility", "60060", "l"}));
  EXPECT_EQ(energy->ListViewPulseInput->topLevelItem(0)->foreground(2).color(), QColor(Qt::blue));

  // Reading type 1: thousandths, three decimals.
  sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0x1019, {1});
  Exchange(vqt, kGeneralRead);
  // The counter itself is unchanged at 123456: in tenths that was 12345.6 kWh, in thousandths it
  // is 123.456 kWh. The wait is for the page to show it by the new type.
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelEp_pos") == "123.456 kWh"; }));
  EXPECT_EQ(Text(vqt, "LabelEq_L"), "45.678 kvarh");
  EXPECT_EQ(Text(vqt, "LabelEs"), "140.001 kVAh");
}

// Follows an entered value into the write request: multiplied by 10 or by 1000 depending on the
// reading type, it has to fit an unsigned 32-bit counter, or an error is shown and nothing is
// queued.
TEST_P(KelvroVQWindowE2E, AnEnergyPresetIsScaledByTheReadingTypeAndRefusedOutsideTheCounter) {
  StartWithAllModels();
  PollWith(vqt);
  OpenReadings(vqt, "Real-Time");
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelEp_pos") == "12345.6 kWh"; }));
  ASSERT_TRUE(Find(vqt, "LabelEp_pos")->isEnabled());
  // Function 10 writes two registers (four bytes) from 0x4048, high word first: 12.5 kWh in tenths
  // is 125 = 0x0000007D.
  const QString preset125 = QStringLiteral("01,10,40,48,00,02,04,00,00,00,7D");
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText("12.5");
    QTest::mouseClick(Find(vqt, "LabelEp_pos"), Qt::LeftButton);
    ASSERT_FALSE(dialogs.Shown.isEmpty());
    // The gate's dialogs come before the entry, so the preset dialog is the last one shown.
    const ScriptedDialogs::ShownDialog &preset = dialogs.Shown.last();
    EXPECT_EQ(preset.Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(preset.Text, "Please input new value: (kWh/kvarh/kVAh)");
    // The entry starts from the value on show, without its unit.
    EXPECT_EQ(preset.Offered, "12345.6");
    // Read before any wait, while the request is still in the queue; value(0) gives an empty
    // string for an empty queue, so the check fails instead of the test crashing.
    EXPECT_EQ(QueuedRequests(*vqt).value(0), preset125) << "queued, nothing asked after the entry";
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return Received().contains(preset125); }));
    // The label changes when the counter is read back from the meter, which shows that the write
    // arrived there.
    ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelEp_pos") == "12.5 kWh"; }));
  }
  {
    // With its unit, on another counter.
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText("100 kWh");
    QTest::mouseClick(Find(vqt, "LabelEs"), Qt::LeftButton);
    // Counters take two registers each and this is the ninth, so it lies at 0x4048 + 16 = 0x4058.
    // 100 in tenths is 1000 = 0x03E8.
    EXPECT_EQ(QueuedRequests(*vqt).value(0), "01,10,40,58,00,02,04,00,00,03,E8");
  }
  // One value below zero, one just too large and one that is no number: 429496729.6 in tenths is
  // 4294967296, one more than 32 bits can hold, so 429496729.5 is the largest that fits.
  for (const char *refused : {"-1", "429496729.6", "x"}) {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText(refused);
    const qsizetype writes = Received().filter(",10,").size();
    // Reads left over from polling would make the check for an empty queue fail, so they are
    // removed just before the click.
    ClearRequests(*vqt);
    QTest::mouseClick(Find(vqt, "LabelEq_L"), Qt::LeftButton);
    EXPECT_TRUE(QueuedRequests(*vqt).isEmpty()) << refused;
    ASSERT_EQ(dialogs.Messages().size(), 1) << refused;
    EXPECT_TRUE(dialogs.Messages().first().startsWith("Error: ")) << dialogs.Messages().first().toStdString();
    // Gives the port time to send, so that a write that slipped past the queue check would still
    // be counted.
    QTest::qWait(100);
    EXPECT_EQ(Received().filter(",10,").size(), writes);
  }
  {
    // Reading type 1: thousandths.
    sim->bank().write(kVQTAddress, Table::HoldingRegisters, 0x1019, {1});
    Exchange(vqt, kGeneralRead);
    // The factor depends on this value, so the entry makes sense only once the new type has been
    // decoded.
    ASSERT_EQ(vqt->MeterEnergyReadingType, 1);
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText("1.5");
    QTest::mouseClick(Find(vqt, "LabelEp_neg"), Qt::LeftButton);
    // In thousandths 1.5 is 1500 = 0x05DC; the second counter lies two registers after the first,
    // at 0x404A.
    EXPECT_EQ(QueuedRequests(*vqt).value(0), "01,10,40,4A,00,02,04,00,00,05,DC");
  }
  {
    // Cancelled: nothing queued.
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Cancel);
    ClearRequests(*vqt);
    QTest::mouseClick(Find(vqt, "LabelEp_neg"), Qt::LeftButton);
    EXPECT_TRUE(QueuedRequests(*vqt).isEmpty());
  }
}

// Takes the commands through the three states: disabled before polling, enabled on the page
// already open once polling runs, and disabled again when it stops.
TEST_P(KelvroVQWindowE2E, ResetCommandsAskAndWriteAndAreDisabledWhileNotPolling) {
  StartWithAllModels();
  Activate(vqt);
  const QStringList energyControls{"LabelEp_pos", "LabelEp_neg", "LabelEq_L", "LabelEq_C", "LabelEp_total",
                                   "LabelEp_net", "LabelEq_total", "LabelEq_net", "LabelEs", "ButtonClearEnergy"};
  EXPECT_FALSE(Find(vqt, "ButtonResetDemand")->isEnabled());
  OpenReadings(vqt, "Real-Time");
  for (const QString &name : energyControls) EXPECT_FALSE(Find(vqt, name)->isEnabled()) << name.toStdString();
  {
    // A click on the disabled counter must not even open the gate, so no dialog of any kind may be
    // shown.
    ScriptedDialogs dialogs;
    QTest::mouseClick(Find(vqt, "LabelEp_pos"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.Shown.isEmpty());
  }
  PollWith(vqt);
  ASSERT_TRUE(WaitFor([&] { return Find(vqt, "ButtonClearEnergy")->isEnabled(); })) << "the open page follows";
  for (const QString &name : energyControls) EXPECT_TRUE(Find(vqt, name)->isEnabled()) << name.toStdString();
  {
    ScriptedDialogs dialogs;
    // Scripts a No for the first click and a Yes for the second; both clicks ask the same
    // question, hence the two equal messages below.
    RefuseThenConfirm(dialogs);
    const QStringList queued = QueuedRequests(*vqt);
    Find<QPushButton>(vqt, "ButtonClearEnergy")->click();
    EXPECT_EQ(QueuedRequests(*vqt), queued) << "No writes nothing";
    Find<QPushButton>(vqt, "ButtonClearEnergy")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: Are you sure you want to reset energy?"));
    // The write of 1 to 0x1016 goes behind the requests already waiting, and the first click has
    // added nothing.
    EXPECT_EQ(QueuedRequests(*vqt), queued + QStringList{"01,10,10,16,00,01,02,00,01"});
    ASSERT_TRUE(WaitFor([&] { return Received().contains("01,10,10,16,00,01,02,00,01"); }));
  }
  OpenReadings(vqt, "Real-Time Metering");
  ASSERT_TRUE(Find(vqt, "ButtonResetDemand")->isEnabled());
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    Find<QPushButton>(vqt, "ButtonResetDemand")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to reset demand registers?"});
    // The demand reset is also a write of 1, to its own register 0x100F.
    ASSERT_TRUE(WaitFor([&] { return Received().contains("01,10,10,0F,00,01,02,00,01"); }));
  }
  StopPolling();
  // Checked with no wait: the button has to be disabled by the time StopPolling returns.
  EXPECT_FALSE(Find(vqt, "ButtonResetDemand")->isEnabled());
}

// A preset the meter refuses as over limit: reported once, naming it.
TEST_P(KelvroVQWindowE2E, ARefusedPresetIsReportedOnceNamingIt) {
  StartWithAllModels();
  PollWith(vqt);
  OpenReadings(vqt, "Real-Time");
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelEp_pos").isEmpty(); }));
  // The fault is limited to function 10 at the VQT's address, so its reads still succeed and
  // polling goes on while the preset is refused.
  sim->bank().addFault(Fault::exception(4).forSlave(kVQTAddress).forFunction(0x10));
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.AnswerText("5");
  QTest::mouseClick(Find(vqt, "LabelEp_pos"), Qt::LeftButton);
  const QString overLimit = "Confirm: Parameters are over limit. Writing failed.\nThe device refused the energy "
                            "preset written to register 0x4048 (exception 04: server device failure). The device "
                            "kept its values.";
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().contains(overLimit); })) << dialogs.Messages().join('|').toStdString();
  // One more full exchange after the report gives a second report the chance to appear before the
  // messages are counted.
  Exchange(vqt, kIdentityRead);
  EXPECT_EQ(dialogs.Messages().count(overLimit), 1);
}

// Hands blocks straight to the decoder, one word short and one word long, and then the same values
// at the right length, which shows that the length alone made the difference.
TEST_P(KelvroVQWindowE2E, ARealTimeBlockOfAnotherLengthChangesNothing) {
  StartWithAllModels();
  StartPolling();
  Activate(vqt);
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelVa_float") == "230.10 V"; }));
  // With polling still running, a real block could arrive and overwrite the label or the stored
  // block between the checks.
  StopPolling();
  const QVector<uint16_t> block = vqt->Block(TKelvroVQBlock::RealTime);
  ASSERT_EQ(block.size(), 72);
  QVector<uint16_t> other = block;
  // Volts AN as 240 V.
  other[2] = 0x4370;
  // Together with the word before it this is 0x43700000, the 32-bit float 240.0 with its high word
  // first.
  other[3] = 0x0000;
  for (const int count : {71, 73}) {
    QVector<uint16_t> words = other;
    // Cuts the last word off for 71 and adds a zero word for 73; the changed voltage stays in
    // place in both, so a block taken by mistake would show 240 V.
    words.resize(count);
    vqt->DecodeRegisters(0x4000, words);
    EXPECT_EQ(Text(vqt, "LabelVa_float"), "230.10 V") << count;
    EXPECT_EQ(vqt->Block(TKelvroVQBlock::RealTime), block) << count;
  }
  vqt->DecodeRegisters(0x4000, other);
  EXPECT_EQ(Text(vqt, "LabelVa_float"), "240.00 V");
}

// A two-word block at the start address of a log's settings selects the log that a following
// register list belongs to. Polling is not started here, so no real reply changes the target.
TEST_P(KelvroVQWindowE2E, ADataLogHeaderPicksTheListTheNextRegisterListFills) {
  StartWithAllModels();
  struct Case {
    uint16_t Start;
    int Target; // the log, 0 to 2
  };
  // The order matters: log 1 comes last and leaves the target at 0, so the three-word block below,
  // at log 3's address, would show as 2 if it were taken for a header.
  const Case cases[] = {{0x11C0, 1}, {0x1280, 2}, {0x1100, 0}};
  for (const Case &c : cases) {
    vqt->DecodeRegisters(c.Start, {0, 0});
    EXPECT_EQ(vqt->DataLogListTarget, c.Target) << c.Start;
  }
  // Three words are no header.
  vqt->DecodeRegisters(0x1280, {0, 0, 0});
  EXPECT_EQ(vqt->DataLogListTarget, 0);
}

// The pulse list and the analog rows show the inputs the channel records
// name, as the data logs take them: of 28 named pulse inputs only those
// that count on a fitted module (the meter's 111, 112 and 211; modules 11,
// 21 and 31 fitted), of 4 named analog inputs those of module 31.
TEST_P(KelvroVQWindowE2E, EnergyAndRealTimePagesListTheInputsTheChannelRecordsName) {
  StartWithAllModels();
  // Names every input, so that what is missing from the pages is missing because of the channel
  // records and not for want of a name.
  for (int i = 0; i < kKelvroVQPulseInputs; ++i)
    vqt->Inputs.Pulse[size_t(i)] = {QStringLiteral("P%1").arg(i), "Fuel", "m3", 1};
  for (int i = 0; i < kKelvroVQAnalogInputs; ++i)
    vqt->Inputs.Analog[size_t(i)] = {QStringLiteral("A%1").arg(i), "Level", "cm", 1, 0};
  StartPolling();
  Activate(vqt);
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelReading1").isEmpty(); }));
  EXPECT_EQ(Text(vqt, "LabelName1"), "A0");
  EXPECT_EQ(Text(vqt, "LabelName2"), "A1");
  EXPECT_EQ(Text(vqt, "LabelName3"), "") << "module 32 is not fitted";
  EXPECT_EQ(Text(vqt, "LabelReading4"), "");
  OpenReadings(vqt, "Real-Time");
  auto *energy = Page<TFrameYQ_Energy>(vqt);
  ASSERT_NE(energy, nullptr);
  // Reads the list anew at each call, since the rows may be filled again while the test waits.
  const auto names = [&] {
    QStringList shown;
    for (int r = 0; r < energy->ListViewPulseInput->topLevelItemCount(); ++r)
      shown << energy->ListViewPulseInput->topLevelItem(r)->text(0);
    return shown;
  };
  // Indexes 0, 1 and 6 are the inputs 111, 112 and 211: module 21's first input follows the six of
  // module 11.
  EXPECT_TRUE(WaitFor([&] { return names() == QStringList{"P0", "P1", "P6"}; })) << names().join(' ').toStdString();
  EXPECT_TRUE(Received().contains("01,03,10,9E,00,28")) << "the inputs' types are read";
}

TEST_P(KelvroVQWindowE2E, AVQTsRealTimeAndEnergyPagesAreGrabbedToPng) {
  // Skipped before anything is started, so the serial run costs no simulator or window.
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  StartWithAllModels();
  vqt->Inputs.Analog[0] = {"Tank", "Level", "cm", 0.5, 10};
  vqt->Inputs.Pulse[1] = {"Gas", "Fuel", "m3", 0.01};
  vqt->Inputs.Pulse[6] = {"Water", "Utility", "l", 10};
  StartPolling();
  Activate(vqt);
  // Maximises the window first and gives the layout a moment to settle before the grab. A failed
  // ASSERT in here ends the lambda, not the test.
  const auto shoot = [&](const QString &name) {
    Sub(vqt)->showMaximized();
    QTest::qWait(100);
    const QString path = ScreenshotPath(name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  };
  // Waits for the demand and analog labels, which have their own reads, so that the picture is not
  // taken with rows still empty.
  ASSERT_TRUE(WaitFor([&] { return !Text(vqt, "LabelDmd_Ic_float").isEmpty() && !Text(vqt, "LabelReading1").isEmpty(); }));
  shoot("kelvro-vqt-real-time.png");
  // Every value shows whole with its unit.
  for (auto *label : Ui(vqt)->CurrentPage->findChildren<QLabel *>())
    if (label->isVisible() && label->objectName().endsWith("_float")) {
      // A label cuts its text off without any sign of it, so the width the text needs in the
      // label's font is compared with the room inside the label.
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->objectName().toStdString();
    }
  OpenReadings(vqt, "Real-Time");
  // The page is fetched inside the wait and tested for null, as it may not be there on the first
  // tries.
  ASSERT_TRUE(WaitFor([&] {
    auto *energy = Page<TFrameYQ_Energy>(vqt);
    return energy && !Text(vqt, "LabelEs").isEmpty() && energy->ListViewPulseInput->topLevelItemCount() == 2;
  }));
  shoot("kelvro-vqt-energy.png");
  // The counters' names do not end in "_float", so this page is filtered by the start of the name,
  // which takes in the captions too.
  for (auto *label : Ui(vqt)->CurrentPage->findChildren<QLabel *>())
    if (label->isVisible() && label->objectName().startsWith("Label")) {
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->objectName().toStdString();
    }
}

// Each test of the fixture runs twice, once over each line.
INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQWindowE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           // The returned text becomes the end of the test's name, for which
                           // googletest accepts only letters, digits and underscores.
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQWindowE2ETest
