// The SJ family's device windows in the running main window against
// pelora-sim's kelvro-sj and kelvro-sg, over Modbus TCP and over a serial
// pty: the trees of both models and the nodes that open nothing, the
// real-time values with their units (kV and MW from 1000 V and 1000 kW),
// the "2LL" greying, the digital inputs' colours on the Digital I/O page
// only, energies and pulse rows, the max/min and SOE lists with their
// stamps, colours and saved files, the device information and clock, the
// commands' requests and what the meter makes of them, the write controls
// following the polling state, the over-limit report, and the pages grabbed
// to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_Base.h"
#include "families/sj/frmYJ_DIDO.h"
#include "families/sj/frmYJ_MaxMin.h"
#include "families/sj/frmYJ_MeterInfo.h"
#include "families/sj/frmYJ_RTEnergy.h"
#include "framework/DeviceClockGroup.h"
#include "framework/MaxMinList.h"
#include "platform/TMemIniFile.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <iostream>

namespace {

// An unnamed namespace does not keep names apart when several test sources are compiled as one
// unit, so the constants and helpers at this level carry a prefix. A new one needs a name that is
// just as distinct.
constexpr uint8_t kSJWindowSJAddress = 1;
constexpr uint8_t kSJWindowSGAddress = 2;
const QString kSJWindowConnection = QStringLiteral("Line");

// The iterator walks depth first, a parent before its children, so the expected lists must name
// "Energy" before "Energy > Real-Time" and keep the order of the tree.
QStringList SJNodePaths(QTreeWidget *Tree) {
  QStringList paths;
  for (QTreeWidgetItemIterator it(Tree); *it; ++it) paths << TFormDeviceUI::GetNodePath(*it);
  return paths;
}

// A time stamp's three words.
QList<quint16> SJStampWords(int Year, int Month, int Day, int Hour, int Minute, int Second) {
  // Each word packs two values, the first in the high byte. 2012-5-31 10:5:9 gives 12 << 8 | 5 =
  // 0x0C05, 31 << 8 | 10 = 0x1F0A and 5 << 8 | 9 = 0x0509. The year is stored from 2000, so an
  // earlier year does not fit.
  return {quint16((Year - 2000) << 8 | Month), quint16(Day << 8 | Hour), quint16(Minute << 8 | Second)};
}

// Every test starts its own simulator, and most go on through StartWithBothModels and PollWith
// before they open pages. The usual check has three steps: compare the request queue before and
// after a click, wait for the page to show the answer, then read the simulator's registers. The
// parameter picks TCP or serial, and tests that make sense on one line only skip themselves on the
// other.
class KelvroSJWindowE2E : public TFamilyWindowFixture<TFormKelvroSJForm, TFormKelvroSJ>,
                          public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // A Kelvro-SJ at address 1 and a Kelvro-SG at 2 on one connection; Prepare changes their registers first.
  void StartWithBothModels(const std::function<void(MeterBank &)> &Prepare = {}) {
    // A fatal failure inside a helper returns from that helper alone. The wrapper makes it end
    // this function too, before the window pointers are looked up.
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kSJWindowSJAddress, "kelvro-sj", 6, "Kelvro-SJ", "Feeder SJ"},
                                            {kSJWindowSGAddress, "kelvro-sg", 7, "Kelvro-SG", "Feeder SG"}},
                                           GetParam(), Prepare));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kSJWindowConnection, {"Baudrate=9600"}));
    sj = Window(sjKelvroSJ);
    sg = Window(sjKelvroSG);
    ASSERT_NE(sj, nullptr);
    ASSERT_NE(sg, nullptr);
    // Tests use CurrentPage and the page's labels directly after this call, so both windows must
    // have opened their first page by now.
    ASSERT_TRUE(WaitFor([&] { return Ui(sj)->CurrentPage && Ui(sg)->CurrentPage; })) << "the first pages open";
  }

  // Polling with Window in front, its General block read.
  void PollWith(TFormKelvroSJForm *Window) {
    // Needs the pointers StartWithBothModels sets. The General block holds the transformer ratios
    // and the wiring that scale and grey the values, so tests do not look at a page before it has
    // arrived.
    StartPolling();
    Activate(Window);
    ASSERT_TRUE(WaitFor([&] { return !Window->Block(TKelvroSJBlock::General).isEmpty(); }));
  }

  // Reads the simulator's registers directly, past the window. It tells whether a command took
  // effect in the meter itself and not just on the page.
  QList<quint16> Holding(uint8_t Address, quint16 Start, int Count) const {
    return sim->bank().read(Address, Table::HoldingRegisters, Start, Count);
  }

  // Sends Request and waits until the meter has answered it and the window has handled the reply.
  void Exchange(TFormKelvroSJForm *Window, const QString &Request) {
    // Requests are written with "01" as a placeholder for the address. The first two characters
    // are replaced by the window's own address in two upper-case hex digits: for the SG at 2,
    // "01,03,01,00,00,14" is looked for as "02,03,01,00,00,14".
    const QString sent = QStringLiteral("%1").arg(Window->DevAddr, 2, 16, QLatin1Char('0')).toUpper() + Request.mid(2);
    // Counted before queueing, because polling may have sent the same text earlier. Only an
    // additional one can end the wait.
    const qsizetype before = Received().count(sent);
    QueueRequests(*Window, QStringList() << Request);
    ASSERT_TRUE(Answered(sent, before));
  }

  // A missing label gives an invalid QColor, which equals none of the expected colours, so the
  // comparison fails with a message and no null pointer is used.
  static QColor TextColor(const TFormKelvroSJForm *Window, const QString &Name) {
    const auto *label = Find<QLabel>(Window, Name);
    return label ? label->palette().color(QPalette::WindowText) : QColor();
  }

  void Shoot(const QString &Name) {
    // The layouts settle on the texts that just arrived.
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name + ".png");
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }

  // The path and filter are scripted before the click, because the click runs the file dialog
  // before it returns. Filter is the position in the dialog's filter list: the SOE test passes 1
  // for text and 3 for a workbook. Any message box during the save counts as a failure.
  static void Save(TMaxMinList &List, const QString &Path, int Filter) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(Path, Filter);
    List.ButtonSave->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }

  // Both stay null until StartWithBothModels has run. The saved-window test does not call it and
  // finds its window through the main window.
  TFormKelvroSJForm *sj = nullptr;
  TFormKelvroSJForm *sg = nullptr;
};

TEST_P(KelvroSJWindowE2E, EachModelsTreesAndTheNodesThatOpenNothing) {
  StartWithBothModels();
  EXPECT_EQ(SJNodePaths(Ui(sj)->TreeViewData),
            (QStringList{"Real-Time Metering", "Digital I/O", "Energy", "Energy > Real-Time",
                         "Energy > Current Month TOU", "Energy > Prior Month TOU", "Max and Min", "SOE Log",
                         "Device Information"}));
  EXPECT_EQ(SJNodePaths(Ui(sj)->TreeViewSettings),
            (QStringList{"General", "Digital I/O", "TOU", "TOU Holiday", "Pulse Input"}));
  EXPECT_EQ(SJNodePaths(Ui(sg)->TreeViewData), (QStringList{"Real-Time Metering", "Energy", "Device Information"}));
  EXPECT_EQ(SJNodePaths(Ui(sg)->TreeViewSettings), QStringList{"General"});
  EXPECT_NE(Page<TFrameYJ_Base>(sj), nullptr);
  EXPECT_NE(Page<TFrameYG_Base>(sg), nullptr);

  // On the SG "Energy" opens the energy page; on the SJ it opens nothing.
  OpenReadings(sg, "Energy");
  EXPECT_NE(Page<TFrameYJ_RTEnergy>(sg), nullptr);
  EXPECT_EQ(Ui(sg)->LabelSheetPath->text(), "Readings > Energy");
  TFormKelvroSJ *ui = Ui(sj);
  // Opening nothing means that the very same frame stays on show, so the pointer is kept and
  // compared. The queue is compared as well, since a node could leave the page alone and still
  // send its reads.
  TPageFrame *page = ui->CurrentPage;
  const QStringList queued = QueuedRequests(*sj);
  OpenReadings(sj, "Energy");
  EXPECT_EQ(ui->CurrentPage, page);
  EXPECT_EQ(QueuedRequests(*sj), queued);
  // "Real-Time" under another parent opens nothing either.
  TFormDeviceUI::AddNode(ui->TreeViewData, Node(ui->TreeViewData, "Device Information"), "Real-Time");
  // Two nodes are now called "Real-Time", so the new one is reached as the only child of its
  // parent and not by its text.
  ui->TreeViewData->setCurrentItem(Node(ui->TreeViewData, "Device Information")->child(0));
  EXPECT_EQ(ui->CurrentPage, page);
  EXPECT_EQ(QueuedRequests(*sj), queued);
  OpenReadings(sj, "Real-Time");
  EXPECT_NE(Page<TFrameYJ_RTEnergy>(sj), nullptr);
  // The path proves that the node under "Energy" was opened and not the one added above.
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Energy > Real-Time");
}

TEST_P(KelvroSJWindowE2E, RealTimeValuesWithUnitsSwitchToKiloAndMegaAndGreyOnALineLineWiring) {
  StartWithBothModels();
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  // The demand current is the last value in the table below. Comparing before it has arrived would
  // meet labels that are still empty.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelDmd_Ic") != ""; }));
  const std::vector<std::pair<const char *, const char *>> values{
      {"LabelF", "50.02 Hz"},        {"LabelVa", "230.1 V"},      {"LabelVab", "398.5 V"},
      {"LabelIa", "100.0 A"},        {"LabelIn", "2.400 A"},      {"LabelPa", "21.86 kW"},
      {"LabelQc", "-0.240 kvar"},    {"LabelSsum", "69.10 kVA"},  {"LabelSb", "22.90 kVA"},
      {"LabelPFc", "-0.999"},        {"LabelU_unbl", "1.2 %"},    {"LabelRT", "L"},
      {"LabelDmd_Psum", "64.60 kW"}, {"LabelDmd_Ssum", "68.00 kVA"}, {"LabelDmd_Ic", "99.00 A"}};
  // The number of decimals follows the size of the value, as 2.400 A, 99.00 A and 100.0 A show. A
  // change in number formatting therefore breaks many of these lines at once.
  for (const auto &[name, text] : values) EXPECT_EQ(Text(sj, name), text) << name;
  EXPECT_EQ(TextColor(sj, "LabelVa"), QColor(Qt::blue));
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-realtime-sj"));

  // PT 400000/400 V: the voltages in kV, the powers in MW.
  sim->bank().write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0105, {0x003D, 0x0900});
  // The two words written are one 32-bit number in tenths of a volt, high word first: 0x003D0900 =
  // 4,000,000, or 400000.0 V. Against 400 V that is a ratio of 1000. The measured registers are
  // untouched, so 230.1 V turns into 230.1 kV and 21.86 kW into 21.86 MW with the same digits.
  // Reading the General block again brings the new ratio to the window.
  Exchange(sj, sj->ReadText(TKelvroSJBlock::General));
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelVa").endsWith(" kV"); })) << Text(sj, "LabelVa").toStdString();
  EXPECT_EQ(Text(sj, "LabelVa"), "230.1 kV");
  EXPECT_EQ(Text(sj, "LabelPa"), "21.86 MW");

  // "2LL": the per-phase values grey and still follow the meter.
  auto *va = Find<QLabel>(sj, "LabelVa");
  // Checked before the wiring changes, so that the greying below can be put down to the wiring
  // word alone.
  EXPECT_TRUE(va->isEnabled());
  sim->bank().write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0103, {2});
  Exchange(sj, sj->ReadText(TKelvroSJBlock::General));
  for (const char *name : {"LabelVa", "LabelVb", "LabelVc", "LabelPa", "LabelQc", "LabelSb", "LabelPFa", "LabelIn"})
    EXPECT_FALSE(Find<QLabel>(sj, name)->isEnabled()) << name;
  // Line voltages, phase currents, sums and frequency keep their meaning on this wiring and stay
  // enabled. LabelIn is in the list above, so the neutral current greys while the phase currents
  // do not.
  for (const char *name : {"LabelVab", "LabelIa", "LabelPsum", "LabelF"})
    EXPECT_TRUE(Find<QLabel>(sj, name)->isEnabled()) << name;
  sim->bank().write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0131, {2401});
  // 2401 is 240.1 V before the ratio of 1000. A greyed label that stopped updating would still
  // read 230.1 kV here.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelVa") == "240.1 kV"; }));

  // The SG: currents and powers only, its per-phase powers greyed the same way.
  Activate(sg);
  ASSERT_TRUE(WaitFor([&] { return Text(sg, "LabelSsum") != ""; }));
  EXPECT_EQ(Text(sg, "LabelIa"), "100.0 A");
  EXPECT_EQ(Text(sg, "LabelPa"), "21.86 kW");
  // The SG's page has no voltage labels at all. They are absent, not hidden, so code shared by
  // both models must cope with a label that is not found.
  EXPECT_EQ(Find<QLabel>(sg, "LabelVa"), nullptr);
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-realtime-sg"));
  sim->bank().write(kSJWindowSGAddress, Table::HoldingRegisters, 0x0103, {2});
  Exchange(sg, sg->ReadText(TKelvroSJBlock::General));
  EXPECT_FALSE(Find<QLabel>(sg, "LabelPa")->isEnabled());
  EXPECT_TRUE(Find<QLabel>(sg, "LabelPsum")->isEnabled());
  // A 20-word General block is not the SG's: the wiring stays.
  sim->bank().write(kSJWindowSGAddress, Table::HoldingRegisters, 0x0103, {0});
  // The SG's own General read asks for 19 words (0x13), this one for 20 (0x14). The meter now
  // holds wiring 0, so taking this reply as a General block would enable LabelPa again. The window
  // has to tell the block by its length.
  Exchange(sg, "01,03,01,00,00,14");
  EXPECT_FALSE(Find<QLabel>(sg, "LabelPa")->isEnabled());
}

TEST_P(KelvroSJWindowE2E, DigitalInputsColourOnTheirPageOnlyAndTheCountersClear) {
  StartWithBothModels();
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  // Another page on show: the inputs change nothing.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelVa") != ""; }));
  EXPECT_EQ(Find<QLabel>(sj, "LabelDI1"), nullptr);
  OpenReadings(sj, "Digital I/O");
  ASSERT_NE(Page<TFrameYJ_DIDO>(sj), nullptr);
  // A state and a counter are separate values, and seeing one does not prove that the other has
  // come. The fourth of each is awaited, so that the checks below do not race the replies.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelDI4") != "" && Text(sj, "LabelDI4Counter") != ""; }));
  EXPECT_EQ(Text(sj, "LabelDI1"), "ON");
  EXPECT_EQ(TextColor(sj, "LabelDI1"), QColor(Qt::red));
  EXPECT_EQ(Text(sj, "LabelDI2"), "OFF");
  EXPECT_EQ(TextColor(sj, "LabelDI2"), QColor(0, 255, 0));
  EXPECT_EQ(Text(sj, "LabelDI1Counter"), "1000");
  // Counts are shown as signed numbers, which is how a counter can read -1.
  EXPECT_EQ(Text(sj, "LabelDI3Counter"), "-1");

  ScriptedDialogs dialogs;
  // Scripts both clicks below in advance: the first is refused at the question, the second goes
  // through.
  RefuseThenConfirm(dialogs);
  auto *clear = Find<QPushButton>(sj, "ButtonClearDICounters");
  const QStringList queued = QueuedRequests(*sj);
  clear->click();
  EXPECT_EQ(QueuedRequests(*sj), queued) << "No queues nothing";
  clear->click();
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to clear DI counters?");
  // The write must stand before the read of the counters. In the other order the read would bring
  // back the old counts and the page would show them again. The read asks for 8 words, two for
  // each of the four counters.
  EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{"01,10,03,D2,00,01,02,00,0A", "01,03,03,A0,00,08"}));
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelDI1Counter") == "0"; }));
  EXPECT_EQ(Holding(kSJWindowSJAddress, 0x03A0, 8), QList<quint16>(8, 0));
}

TEST_P(KelvroSJWindowE2E, EnergiesPulseRowsAndPresetsReachTheMeter) {
  StartWithBothModels([](MeterBank &bank) {
    bank.write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0156, {0, 12345});
    bank.write(kSJWindowSJAddress, Table::HoldingRegisters, 0x03A0, {0, 100});
  });
  // The inputs named as a parameter file names them, in a first session:
  // no page has read their types yet, so no channel has a name until the
  // connection reads them (DI1 counts, DI2 reads states).
  sj->PulseInputs[0] = {.Name = "Water", .Category = "Flow", .Unit = "m3", .Ratio = 2.5};
  sj->PulseInputs[1].Name = "Door";
  sj->RebuildPulseChannels();
  // The name is already set in PulseInputs, yet the channel stays empty until the input types are
  // known. Polling reads them, after which "Water" must appear without anyone rebuilding the
  // channels by hand.
  ASSERT_EQ(sj->PulseChannels[0].Name, "");
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  OpenReadings(sj, "Real-Time");
  // Energies and pulse readings are separate values, so one of each is awaited.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelEsc_en") != "" && Text(sj, "LabelReading1") != ""; }));
  EXPECT_EQ(Text(sj, "LabelEp_pos"), "1234.5 kWh");
  EXPECT_EQ(Text(sj, "LabelEq_L"), "45678.9 kvarh");
  EXPECT_EQ(Text(sj, "LabelEs"), "1300000.0 kVAh");
  EXPECT_EQ(Text(sj, "LabelEpa_imp"), "411522.6 kWh");
  EXPECT_EQ(Text(sj, "LabelEqb_C"), "78.2 kvarh");
  EXPECT_EQ(Text(sj, "LabelEsc_en"), "433333.4 kVAh");
  EXPECT_EQ(Text(sj, "LabelName1"), "Water");
  EXPECT_EQ(Text(sj, "LabelCategory1"), "Flow");
  // The meter's count of 100 times the ratio of 2.5.
  EXPECT_EQ(Text(sj, "LabelReading1"), "250");
  EXPECT_EQ(Text(sj, "LabelUnit1"), "m3");
  EXPECT_EQ(Text(sj, "LabelName2"), "") << "an input that reads states shows no row, whatever its name";
  // The Tag has two meanings. For a total it is the register address itself, 342 = 0x0156. For a
  // per-phase energy it is an offset from 0x0160, so 20 stands for 0x0174, the address in the
  // write further down.
  EXPECT_EQ(TFrameYJ_RTEnergy::Tag(Find<QLabel>(sj, "LabelEp_pos")), 342);
  EXPECT_EQ(TFrameYJ_RTEnergy::Tag(Find<QLabel>(sj, "LabelEqb_C")), 20);
  EXPECT_EQ(Find<QLabel>(sj, "LabelEp_pos")->toolTip(), "Click and modify it!");
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-energy"));

  // A total: offered without its unit, written times ten, the totals read back.
  {
    ScriptedDialogs dialogs;
    // Answers are used in the order the boxes appear: first the password where the line asks for
    // one, then the new value. That order also makes the last box shown the energy input.
    PassGate(dialogs);
    dialogs.AnswerText("1000");
    const QStringList queued = QueuedRequests(*sj);
    QTest::mouseClick(Find(sj, "LabelEp_pos"), Qt::LeftButton);
    const auto &input = dialogs.Shown.last();
    EXPECT_EQ(input.Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(input.Text, "Please input new value: (kWh/kvarh/kVAh)");
    EXPECT_EQ(input.Offered, "1234.5");
    // 1000 kWh is stored in tenths: 10000 = 0x2710, sent as the words 0000 and 2710. The read that
    // follows takes 10 words, five two-word totals, so the label shows what the meter stored and
    // not what was typed.
    EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{"01,10,01,56,00,02,04,00,00,27,10", "01,03,01,56,00,0A"}));
  }
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelEp_pos") == "1000.0 kWh"; }));
  // A per-phase value: its register is 0x0160 plus the Tag.
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText("0");
    const QStringList queued = QueuedRequests(*sj);
    QTest::mouseClick(Find(sj, "LabelEqb_C"), Qt::LeftButton);
    // A per-phase write is followed by a read of its own block, 0x1E = 30 words from 0x0160, and
    // not of the totals.
    EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{"01,10,01,74,00,02,04,00,00,00,00", "01,03,01,60,00,1E"}));
  }
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelEqb_C") == "0.0 kvarh"; }));
  // Below zero or past the counter: refused with the range, nothing queued.
  for (const char *entry : {"-1", "429496729.6"}) {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.AnswerText(entry);
    const QStringList queued = QueuedRequests(*sj);
    QTest::mouseClick(Find(sj, "LabelEp_neg"), Qt::LeftButton);
    EXPECT_EQ(QueuedRequests(*sj), queued) << entry;
    ASSERT_FALSE(dialogs.Messages().isEmpty()) << entry;
    EXPECT_TRUE(dialogs.Messages().last().contains("429496729.5")) << dialogs.Messages().last().toStdString();
  }

  // "Reset Energy": the totals and the per-phase energies read back; the meter clears them.
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*sj);
    Find<QPushButton>(sj, "ButtonClearEnergy")->click();
    EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to reset energy?");
    // A reset changes both blocks, so both are read back. With one read missing, half of the page
    // would go on showing the old energies until a later poll.
    EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{"01,10,01,0E,00,02,04,00,01,00,0A", "01,03,01,56,00,0A",
                                                     "01,03,01,60,00,1E"}));
  }
  // One label from each of the two blocks, since either read-back alone would refresh only its own
  // part of the page.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelEpa_imp") == "0.0 kWh" && Text(sj, "LabelEs") == "0.0 kVAh"; }));

  // The SG: the totals only, and its reset reads the totals back alone.
  Activate(sg);
  OpenReadings(sg, "Energy");
  ASSERT_TRUE(WaitFor([&] { return Text(sg, "LabelEs") != ""; }));
  // The SG uses the same page class as the SJ, so the panels exist here and are hidden. Find
  // returns them, and visibility is what has to be checked.
  EXPECT_FALSE(Find(sg, "Panel1")->isVisible());
  EXPECT_FALSE(Find(sg, "Panel2")->isVisible());
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*sg);
    Find<QPushButton>(sg, "ButtonClearEnergy")->click();
    // Compared with the SJ, the read of the per-phase block is missing, as this page has nothing
    // to show from it.
    EXPECT_EQ(QueuedRequests(*sg), (queued + QStringList{"01,10,01,0E,00,02,04,00,01,00,0A", "01,03,01,56,00,0A"}));
  }
  EXPECT_TRUE(WaitFor([&] { return !WriteQueued(*sg); })) << "the SG's reset goes out";
}

TEST_P(KelvroSJWindowE2E, MaxMinRowsStampsAndTheResetClearTheMeter) {
  StartWithBothModels([](MeterBank &bank) {
    // Records 11 to 13 (the demand currents) and 14 (VA Total demand).
    QList<quint16> demands;
    // A record is four words, the value and then its stamp, which is why the block starts at
    // 0x1000 + 11 * 4 = 0x102C. The values are before the current transformer: at 100/5 the ratio
    // is 20, so 4000 becomes 80.00 A and 3000 becomes 60.00 kVA.
    for (const quint16 value : {4000, 4100, 4200, 3000})
      demands << value << SJStampWords(2012, 5, 31, 10, 5, 9);
    bank.write(kSJWindowSJAddress, Table::HoldingRegisters, 0x1000 + 11 * 4, demands);
  });
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  OpenReadings(sj, "Max and Min");
  auto *page = Page<TFrameYJ_MaxMin>(sj);
  ASSERT_NE(page, nullptr);
  // Row 11 shows record 14, the last one written above, so the other demand rows can be read once
  // it is filled.
  ASSERT_TRUE(WaitFor([&] { return page->CellText(11, 1) != ""; }));
  EXPECT_EQ(page->CellText(0, 0), "Volts AN");
  EXPECT_EQ(page->CellText(0, 1), "235.2 V");
  EXPECT_EQ(page->CellText(0, 2), "2026-3-1 0:0:0");
  EXPECT_EQ(page->CellText(0, 3), "220.1 V");
  EXPECT_EQ(page->CellText(9, 1), "73.00 kW");
  // Rows do not follow the record numbers here. The demand currents in records 11 to 13 appear in
  // rows 12 to 14, and the VA demand in record 14 moves up to row 11. A change to either order has
  // to keep this mapping.
  EXPECT_EQ(page->CellText(12, 1), "80.00 A");
  EXPECT_EQ(page->CellText(13, 1), "82.00 A");
  EXPECT_EQ(page->CellText(14, 1), "84.00 A");
  EXPECT_EQ(page->CellText(14, 2), "2012-5-31 10:5:9");
  EXPECT_EQ(page->CellText(11, 1), "60.00 kVA");
  // Rows 9 to 14 are demands, for which a maximum is kept and no minimum. Their last two columns
  // show the placeholder and not a zero that could pass for a reading.
  for (int row = 9; row < 15; ++row) {
    EXPECT_EQ(page->CellText(row, 3), SNoValue) << row;
    EXPECT_EQ(page->CellText(row, 4), SNoValue) << row;
  }
  EXPECT_EQ(page->List->CellColor(14, 1), QColor(Qt::blue));
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-maxmin"));

  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const QStringList queued = QueuedRequests(*sj);
  page->ButtonClearMaxandMin->click();
  EXPECT_EQ(dialogs.Messages().last(),
            "Confirm: Are you sure you want to reset maximum and minimum and peak demand registers?");
  // This reset queues no read-back. The zeros awaited next reach the page through the normal
  // polling.
  EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{"01,10,01,0D,00,01,02,00,0A"}));
  ASSERT_TRUE(WaitFor([&] { return page->CellText(0, 1) == "0.0 V"; }));
  // 96 words are 24 records of four words. The page check above looks at one cell, this one at the
  // whole area, stamps included.
  EXPECT_EQ(Holding(kSJWindowSJAddress, 0x1000, 96), QList<quint16>(96, 0));
}

TEST_P(KelvroSJWindowE2E, SoeRowsColourAndAreRewrittenOnlyWhenChangedThenSave) {
  StartWithBothModels();
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  OpenReadings(sj, "SOE Log");
  auto *page = Page<TFrameYJ_SOE>(sj);
  ASSERT_NE(page, nullptr);
  // The twentieth row and the pointer label are both awaited, so that the list is complete before
  // the spy below starts counting.
  ASSERT_TRUE(WaitFor([&] { return page->CellText(19, 1) != "" && page->LabelSOEPointer->text() == "20"; }));
  EXPECT_EQ(page->CellText(0, 0), "1");
  EXPECT_EQ(page->CellText(0, 1), FormatDeviceDateTime(2026, 3, 14, 8, 0, 7));
  EXPECT_EQ(page->CellText(0, 2), "5");
  EXPECT_EQ(page->CellText(0, 3), "OFF");
  EXPECT_EQ(page->CellText(0, 5), "ON");
  EXPECT_EQ(page->CellText(11, 3), "ON");
  EXPECT_EQ(page->List->CellColor(0, 1), QColor(Qt::blue));
  EXPECT_EQ(page->List->CellColor(0, 3), QColor(0, 255, 0));
  EXPECT_EQ(page->List->CellColor(0, 5), QColor(Qt::red));
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-soe"));

  // The same records again: no cell is written.
  QSignalSpy changed(page->ListViewSOE->model(), &QAbstractItemModel::dataChanged);
  // These two reads cover 0x0300 to 0x0363, a hundred words for the twenty rows. The spy was
  // created after the list was filled, so a count above 0 can only come from rewriting equal
  // values, which would make the list flicker on every poll.
  Exchange(sj, "01,03,03,00,00,33");
  Exchange(sj, "01,03,03,32,00,32");
  EXPECT_EQ(changed.count(), 0);
  // One changed record: its changed cells only.
  sim->bank().write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0300 + 4, {0x000F});
  Exchange(sj, "01,03,03,00,00,33");
  // A set, because one cell may signal more than once, for example for its text and its colour.
  // What matters is which cells were touched, not how often.
  QSet<QPair<int, int>> written;
  for (const QList<QVariant> &signal : changed) {
    const auto index = signal[0].value<QModelIndex>();
    written.insert({index.row(), index.column()});
  }
  // DI 3 sits in column 5 and was ON before the change, so it must not appear here although its
  // bit is set in the new word.
  EXPECT_EQ(written, (QSet<QPair<int, int>>{{0, 3}, {0, 4}, {0, 6}})) << "DI 1, DI 2 and DI 4 of the first record";
  EXPECT_EQ(page->CellText(0, 3), "ON");

  // "soe.dat" with the text filter becomes "soe.dat.txt"; a workbook read back by openpyxl.
  const QString text = QDir(TestDir()).filePath("soe.dat");
  Save(*page->List, text, 1);
  QFile saved(text + ".txt");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the text file";
  EXPECT_TRUE(saved.readAll().contains("DI 4"));
  // The typed name itself must not be left behind next to the file with the extension added.
  EXPECT_FALSE(QFile::exists(text));
  const QString workbook = QDir(TestDir()).filePath("soe.xlsx");
  Save(*page->List, workbook, 3);
  const OpenpyxlBook book = ReadWithOpenpyxl(workbook);
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  ASSERT_FALSE(book.Sheets.isEmpty());
  const auto &cells = book.Sheets[0].Cells;
  // Sheet rows and columns count from 1 and row 1 is the header, so list cell (row, column) is
  // found at {row + 2, column + 1}. {2, 4} is the first record's DI 1, now ON, which shows that
  // the file holds the list as changed above. {21, 1} is the twentieth record.
  EXPECT_EQ(cells.value({1, 2}).Value.toString(), "Time Stamp");
  EXPECT_EQ(cells.value({2, 1}).Value.toString(), "1");
  EXPECT_EQ(cells.value({2, 4}).Value.toString(), "ON");
  EXPECT_EQ(cells.value({21, 1}).Value.toString(), "20");
}

TEST_P(KelvroSJWindowE2E, DeviceInformationIdentityClockAndTheirCommands) {
  StartWithBothModels([](MeterBank &bank) {
    // "FE", a zero byte, "1", then the versions and the release date.
    bank.write(kSJWindowSJAddress, Table::HoldingRegisters, 0xF000,
               {0x4645, 0x0031, 0x5631, 0x2E30, 0x5631, 0x2E30, 0x3132, 0x3035, 0x3331});
    bank.write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0184, {2012, 5, 31, 8, 3, 9, 4});
  });
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  OpenReadings(sj, "Device Information");
  auto *page = Page<TFrameYJ_MeterInfo>(sj);
  ASSERT_NE(page, nullptr);
  // Identity, clock and run time are separate values, and the checks below need all three on the
  // page.
  ASSERT_TRUE(WaitFor([&] {
    return Text(sj, "LabelDevType") != "" && Text(sj, "LabelDeviceTime") != "" && Text(sj, "LabelDevRunTime") != "";
  }));
  // The zero byte inside the type is dropped and does not end the text, so the "1" after it still
  // shows.
  EXPECT_EQ(Text(sj, "LabelDevType"), "FE1 (Kelvro-SJ)");
  EXPECT_EQ(Text(sj, "LabelHardVersion"), "V1.0");
  EXPECT_EQ(Text(sj, "LabelSoftVersion"), "V1.0");
  EXPECT_EQ(Text(sj, "LabelReleaseDate"), "2012-05-31");
  EXPECT_EQ(Text(sj, "LabelSerialNo"), "SJ26031500012345") << "without the blanks after the number";
  EXPECT_EQ(Text(sj, "LabelSysFreq"), "50 Hz");
  EXPECT_EQ(Text(sj, "LabelDevRunTime"), FormatNumber(10000.0, 1) + " Hours");
  EXPECT_EQ(Text(sj, "LabelDeviceTime"), "2012-05-31 08:03:09, THU");
  ASSERT_NO_FATAL_FAILURE(Shoot("sj-window-device-information"));
  sim->bank().write(kSJWindowSJAddress, Table::HoldingRegisters, 0x0184 + 6, {7});
  // The seventh clock word is the weekday: 4 shows as THU, while 7 has no name. The page then
  // leaves the weekday out and still shows the date and time.
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelDeviceTime") == "2012-05-31 08:03:09"; }));

  // One script serves all the clicks that follow. Messages pile up in it, which is why each check
  // looks at the last one.
  ScriptedDialogs dialogs;
  // The run-time resets.
  for (const auto &[button, question, request] :
       std::vector<std::tuple<QString, QString, QString>>{
           {"ButtonClearRunTime", "Are you sure you want to reset Device Run-Time?", "01,10,01,10,00,01,02,00,0A"},
           {"ButtonResetLoadTime", "Are you sure you want to reset Load Run-Time?", "01,10,01,11,00,01,02,00,0A"}}) {
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*sj);
    Find<QPushButton>(sj, button)->click();
    EXPECT_EQ(dialogs.Messages().last(), "Confirm: " + question);
    EXPECT_EQ(QueuedRequests(*sj), (queued + QStringList{request}));
  }
  // The run times are two words each, so these four words are zero only when both resets have
  // reached the meter.
  ASSERT_TRUE(WaitFor([&] { return Holding(kSJWindowSJAddress, 0x0180, 4) == QList<quint16>(4, 0); }));
  ASSERT_TRUE(WaitFor([&] { return Text(sj, "LabelLoadRunTime") == FormatNumber(0.0, 1) + " Hours"; }));

  // The clock from the pickers, with the weekday.
  page->GroupBox20->RadioButtonCustomTime->setChecked(true);
  page->GroupBox20->DatePickerCustomTime->setDate(QDate(2012, 5, 31));
  page->GroupBox20->TimePickerCustomTime->setTime(QTime(8, 3, 9));
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const QStringList queued = QueuedRequests(*sj);
  Find<QPushButton>(sj, "ButtonCaliClock")->click();
  EXPECT_EQ(dialogs.Messages().last(), "Confirm: Are you sure you want to set device clock?");
  // Seven words, 14 (0x0E) bytes: 0x07DC is 2012, 0x001F the 31st, and so on down to the second.
  // The pickers hold no weekday, so the closing 4 is worked out from the date, a Thursday.
  EXPECT_EQ(QueuedRequests(*sj),
            (queued + QStringList{"01,10,01,84,00,07,0E,07,DC,00,05,00,1F,00,08,00,03,00,09,00,04"}));
  // The meter held this same date and time already, but with 7 as the weekday. The 4 coming back
  // is what shows that the write arrived.
  ASSERT_TRUE(WaitFor([&] { return Holding(kSJWindowSJAddress, 0x0184, 7) ==
                                   QList<quint16>{2012, 5, 31, 8, 3, 9, 4}; }));
  // From the PC: nothing queued, the next poll writes it.
  page->GroupBox20->RadioButtonPCTime->setChecked(true);
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(sj, "ButtonCaliClock")->click();
  // Polling may be quicker than this check. Either the request is still pending, or it has been
  // carried out and the year is no longer 2012.
  EXPECT_TRUE(ClockSetRequested(*sj) || Holding(kSJWindowSJAddress, 0x0184, 1) != QList<quint16>{2012});

  // The SG has no clock on its page.
  Activate(sg);
  OpenReadings(sg, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return Text(sg, "LabelDevType") == "FL01 (Kelvro-SG)"; }));
  EXPECT_FALSE(Find(sg, "LabelDeviceTime")->isVisible());
  EXPECT_FALSE(Find(sg, "GroupBox20")->isVisible());
  EXPECT_FALSE(Find(sg, "ButtonCaliClock")->isVisible());
  EXPECT_TRUE(Find(sg, "ButtonClearRunTime")->isVisible());
}

TEST_P(KelvroSJWindowE2E, WithoutPollingTheEnergyLabelsAndEveryCommandAreDisabled) {
  StartWithBothModels();
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  const std::vector<std::pair<QString, QStringList>> pages{
      {"Real-Time", {"LabelEp_pos", "LabelEsc_en", "LabelEqb_C", "ButtonClearEnergy"}},
      {"Digital I/O", {"ButtonClearDICounters"}},
      {"Max and Min", {"ButtonClearMaxandMin"}},
      {"Device Information", {"ButtonClearRunTime", "ButtonResetLoadTime", "ButtonCaliClock"}}};
  // The enabled state is checked first, page by page. Without this pass, a control that is
  // disabled for some other reason would go through the second loop unnoticed.
  for (const auto &[node, controls] : pages) {
    OpenReadings(sj, node);
    for (const QString &name : controls) EXPECT_TRUE(Find(sj, name)->isEnabled()) << name.toStdString();
  }
  StopPolling();
  for (const auto &[node, controls] : pages) {
    // The pages are opened again after polling has stopped, so a newly opened page must take on
    // the stopped state by itself.
    OpenReadings(sj, node);
    for (const QString &name : controls) EXPECT_FALSE(Find(sj, name)->isEnabled()) << name.toStdString();
  }
  // A disabled label takes no click.
  OpenReadings(sj, "Real-Time");
  ScriptedDialogs dialogs;
  QTest::mouseClick(Find(sj, "LabelEp_pos"), Qt::LeftButton);
  // Shown covers input boxes as well as messages, so on TCP not even the password box may appear.
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_P(KelvroSJWindowE2E, OnTcpAWrongPasswordWritesNothing) {
  if (Serial()) GTEST_SKIP() << "the password is asked on a network connection";
  StartWithBothModels();
  ASSERT_NO_FATAL_FAILURE(PollWith(sj));
  // The entry is compared with the password read from the meter. Waiting for it makes sure that
  // the refusal comes from a wrong entry and not from a password that is still unknown.
  ASSERT_TRUE(WaitFor([&] { return !sj->DevicePassword.isEmpty(); }));
  OpenReadings(sj, "Max and Min");
  auto *page = Page<TFrameYJ_MaxMin>(sj);
  ASSERT_NE(page, nullptr);
  ScriptedDialogs dialogs;
  dialogs.AnswerText("9999");
  const QStringList queued = QueuedRequests(*sj);
  page->ButtonClearMaxandMin->click();
  EXPECT_EQ(QueuedRequests(*sj), queued);
  // The password comes before the question, so after a wrong one the question must not be asked at
  // all.
  EXPECT_FALSE(dialogs.Messages().contains(
      "Confirm: Are you sure you want to reset maximum and minimum and peak demand registers?"));
}

TEST_P(KelvroSJWindowE2E, ASavedWindowComesBackWithItsMonItemsInTheFamilysOrder) {
  if (Serial()) GTEST_SKIP() << "the section is the same on either line";
  ASSERT_NO_FATAL_FAILURE(StartSimulator({{kSJWindowSJAddress, "kelvro-sj", 6, "Kelvro-SJ", "Feeder SJ"}}, GetParam()));
  // Real-Time, Demand, Energy, Pulse Input, Counter, Energy TOU.
  const QStringList meter{"PortID=LAN", "DevTypeIndex=6",     "DevTypeName=Kelvro-SJ",
                          "DevAddr=1",  "DevMemo=Feeder SJ", "MonEnabled=1",
                          "MonItems=1,0,1,0,1,1"};
  // The settings file has to be in place before Start, which builds the window from it. The port
  // is the one this run's simulator listens on.
  WritePeloraIni(QStringList{"[Comm]", "ComCount=1", "[Port_0]", "Name=LAN", "Type=1", "Host=127.0.0.1",
                             QStringLiteral("Port=%1").arg(sim->tcpPort()), "QueryInterval=30", "[Monitoring]",
                             "MonCount=1", "[Meter_0]"} +
                 meter);
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  auto *window = dynamic_cast<TFormKelvroSJForm *>(main->DeviceWindows().first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ModelIndex, sjKelvroSJ);
  ASSERT_NE(Ui(window), nullptr);
  // MonItems=1,0,1,0,1,1 is matched flag by flag: first, third, fifth and sixth on, second and
  // fourth off. A changed order would still give four flags set, but the wrong ones.
  EXPECT_TRUE(window->LogItems[liRealTime] && window->LogItems[liEnergy] && window->LogItems[liCounter] &&
              window->LogItems[liEnergyTou]);
  EXPECT_FALSE(window->LogItems[liDemand] || window->LogItems[liPulseInput]);
  // Quit comes before the file is read, so the comparison sees what the program leaves behind on
  // closing.
  Quit();
  const TMemIniFile ini(PeloraIniPath());
  for (const QString &line : meter) {
    const QString key = line.section('=', 0, 0);
    // The same lines serve as input and as expected result, so the section must come back
    // unchanged. A key that was not written reads as "?" and fails. The value is everything after
    // the first equals sign.
    EXPECT_EQ(ini.ReadString("Meter_0", key, "?"), line.section('=', 1)) << key.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroSJWindowE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           // The returned text becomes the end of the test's name, so a failure
                           // shows at once which line it happened on. Names must be unique and
                           // limited to letters, digits and underscores.
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
