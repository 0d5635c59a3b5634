// The classic family's device windows in the running main window against
// pelora-sim's Kelvro+ and Kelvro, over Modbus TCP and over a serial line:
// both windows come back from "Pelora.ini" with their model's trees, the
// Readings pages show the meters' values with their units, a "2LL" wiring
// greys the real-time page and switches the phasor panels, the relays and
// inputs take their colours and the relays are switched by the "Control"
// on each relay's row, an energy counter is preset, the max/min and alarm
// lists fill, colour and save, the device information and both clock
// commands reach the meter, and the pages are grabbed to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvro/frmYB_Base.h"
#include "families/small/kelvro/frmYB_MaxMin.h"
#include "families/small/kelvro/frmYB_MeterInfo.h"
#include "families/small/kelvro/frmYB_THD.h"
#include "framework/BarChart.h"
#include "framework/DeviceClockGroup.h"
#include "framework/MaxMinList.h"
#include "framework/PhasorDiagram.h"
#include "platform/ShowModal.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/PageLayoutChecks.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <iostream>
#include <memory>
#include <optional>

namespace {

// The address is also spelled out in a raw request text below, "01,03,02,39,00,78" in the max/min
// test, whose first byte is this 1. Changing it here means changing it there too, or that test
// waits for a request that never comes.
constexpr uint8_t kKelvroWindowPlusAddress = 1;
constexpr uint8_t kKelvroWindowKelvroAddress = 2;
const QString kKelvroWindowConnection = QStringLiteral("Line");

using KelvroWindowLine = TSimLine;

// An angle as the pages show it.
QString Degrees(const char *Number) { return QString::fromLatin1(Number) + QLatin1Char(' ') + DegreeSignText(); }

// Shared set-up for the tests on both meters. Expectations are checked from two sides: the
// window's labels show what the program made of the replies, and the simulator's bank shows what a
// write left in the meter. The two window pointers are usable only after StartWithBothMeters().
class KelvroWindowE2E : public TFamilyWindowFixture<TFormKelvroForm, TFormKelvro> {
protected:
  // A Kelvro+ at address 1 and a Kelvro at 2 on one connection, by Line;
  // [Meter_0], the Kelvro+, ends on top.
  void StartWithBothMeters(KelvroWindowLine line = KelvroWindowLine::Tcp) {
    // A fatal gtest assertion leaves just the function it stands in, so each nested helper is
    // wrapped to make this one return as well. The meters must be up before the main window, which
    // comes up with their windows.
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kKelvroWindowPlusAddress, "kelvro-plus", 13, "Kelvro+", "Feeder Plus"},
                                            {kKelvroWindowKelvroAddress, "kelvro", 12, "Kelvro", "Feeder Classic"}},
                                           line));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kKelvroWindowConnection, {"Baudrate=9600", "Parity=None 1"}));
    plus = Window(kmKelvroPlus);
    classic = Window(kmKelvro);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(classic, nullptr);
    // A window can exist before its first page does. The tests read CurrentPage and look up labels
    // right after this, so both pages must be there first.
    ASSERT_TRUE(WaitFor([&] { return Ui(plus)->CurrentPage && Ui(classic)->CurrentPage; })) << "the first pages open";
  }

  // Reads the simulator's registers directly, without the window or its request queue. It
  // therefore tells what the meter holds now, which can be earlier than the page shows it.
  QList<quint16> Holding(uint8_t address, quint16 start, int count) const {
    return sim->bank().read(address, Table::HoldingRegisters, start, count);
  }

  // A missing label gives an invalid QColor, which equals none of the expected colours, so the
  // comparison fails with a message and no null pointer is followed.
  static QColor TextColor(const TFormKelvroForm *window, const QString &name) {
    const auto *label = Find<QLabel>(window, name);
    return label ? label->palette().color(QPalette::WindowText) : QColor();
  }

  static QStringList Texts(const QList<QTreeWidgetItem *> &items) {
    QStringList texts;
    for (const QTreeWidgetItem *item : items) texts << item->text(0);
    return texts;
  }
  static QStringList Roots(QTreeWidget *tree) { return NodeTexts(tree); }
  // A null node, as from a name that is not in the tree, gives an empty list: the loop condition
  // tests the pointer before it asks for the child count.
  static QStringList Children(QTreeWidgetItem *node) {
    QList<QTreeWidgetItem *> children;
    for (int i = 0; node && i < node->childCount(); ++i) children << node->child(i);
    return Texts(children);
  }

  // Switches the meter's voltage wiring (0 "3LN", 2 "2LL") and reads the general block.
  void SetWiring(TFormKelvroForm *window, uint16_t wiring) {
    // This changes the meter alone. The window learns of the new wiring from the reply to the
    // request queued next, so callers have to wait for the effect.
    sim->bank().write(window->DevAddr, Table::HoldingRegisters, 0x0103, {wiring});
    // The address goes in as two hex digits. For meter 1 the request is "01,03,01,00,00,13":
    // function 03 from register 0x0100 for 0x13 = 19 registers, so up to 0x0112, which takes in
    // the wiring word at 0x0103.
    QueueRequests(*window, QStringList() << QStringLiteral("%1,03,01,00,00,13").arg(window->DevAddr, 2, 16, QLatin1Char('0')));
  }

  // The answers of the password gate on a network connection: the meter's password.
  static void AnswerPassword(ScriptedDialogs &dialogs) { dialogs.AnswerText("0000"); }

  // Both stay null until StartWithBothMeters() has found the windows by their model.
  TFormKelvroForm *plus = nullptr;
  TFormKelvroForm *classic = nullptr;
};

// Saves what the widget shows now. The test fails only if the file cannot be written; the picture
// itself is compared with nothing.
void Shoot(QWidget &window, const QString &name) {
  // The layouts settle on the texts that just arrived.
  QTest::qWait(100);
  const QString path = ScreenshotPath(name);
  ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
  std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
}

// Adds the kind of line as a parameter, so that one test body runs over TCP and over serial. The
// tests on the plain fixture take the default, TCP.
class KelvroWindowLines : public KelvroWindowE2E, public testing::WithParamInterface<KelvroWindowLine> {};

TEST_P(KelvroWindowLines, BothModelsOpenWithTheirTreesAndShowTheMetersRealTimeValues) {
  StartWithBothMeters(GetParam());
  TFormKelvro *ui = Ui(plus);
  EXPECT_EQ(Roots(ui->TreeViewData), (QStringList{"Real-Time Metering", "Digital I/O", "Energy", "Harmonics",
                                                  "Phase Angles", "Max and Min", "Alarm Log", "Device Information"}));
  EXPECT_EQ(Children(Node(ui->TreeViewData, "Harmonics")),
            (QStringList{"THD", "Voltage Spectrum", "Current Spectrum"}));
  EXPECT_EQ(Roots(ui->TreeViewSettings), (QStringList{"General", "Alarm"}));
  // The Kelvro's tree is the Kelvro+'s without "Max and Min", "Alarm Log" and the two spectra, and
  // its settings have no "Alarm". The differing nodes are why each model has its own expected
  // list.
  EXPECT_EQ(Roots(Ui(classic)->TreeViewData), (QStringList{"Real-Time Metering", "Digital I/O", "Energy", "Harmonics",
                                                           "Phase Angles", "Device Information"}));
  EXPECT_EQ(Children(Node(Ui(classic)->TreeViewData, "Harmonics")), QStringList{"THD"});
  EXPECT_EQ(Roots(Ui(classic)->TreeViewSettings), QStringList{"General"});
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Real-Time Metering");

  StartPolling();
  Activate(plus);
  // One label stands for the arrival of the real-time values; those in the table below are then
  // compared at once. A value added there that comes with a later reply would need a wait of its
  // own.
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelVa") == "230.1 V"; }));
  // The profile's registers through PT 400/400 V and CT 100/5 A.
  const std::vector<std::pair<const char *, const char *>> values{
      {"LabelF", "50.02 Hz"},        {"LabelVb", "229.8 V"},       {"LabelVnavg", "230.1 V"},
      {"LabelVab", "398.5 V"},       {"LabelVlavg", "398.5 V"},    {"LabelIa", "100.0 A"},
      {"LabelIn", "2.400 A"},        {"LabelIavg", "100.0 A"},     {"LabelPa", "21.86 kW"},
      {"LabelPsum", "65.66 kW"},     {"LabelQc", "-0.240 kvar"},   {"LabelQsum", "14.08 kvar"},
      {"LabelSsum", "69.10 kVA"},    {"LabelPFc", "-0.999"},       {"LabelPFavg", "0.950"},
      {"LabelU_unbl", "1.2 %"},      {"LabelI_unbl", "2.5 %"},     {"LabelRT", "L"},
      {"LabelDmd_Psum", "64.60 kW"}, {"LabelDmd_Qsum", "-21.20 kvar"}, {"LabelDmd_Ssum", "68.00 kVA"}};
  // The PT ratio of 400/400 is 1, so the voltages are the same on both sides of it. The CT ratio
  // of 100/5 is 20, so the 100.0 A of phase A stand for 5 A at the meter's input.
  for (const auto &[name, text] : values) EXPECT_EQ(Text(plus, name), text) << name;
  // isHidden() asks about the panel itself. isVisible() would also be false if some parent were
  // not on screen, and would then say nothing about the model's layout.
  EXPECT_FALSE(Find(plus, "PanelDemand")->isHidden());
  Shoot(*main, QStringLiteral("kelvro-plus-real-time.png"));

  // "Harmonics" alone opens no page and queues nothing.
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*plus).isEmpty(); }));
  // The queue was waited empty just before, so a request left over from the real-time page is not
  // taken for one that the click queued. The same page pointer afterwards shows that no new page
  // was built.
  TPageFrame *before = ui->CurrentPage;
  OpenReadings(plus, "Harmonics");
  EXPECT_EQ(ui->CurrentPage, before);
  EXPECT_EQ(ui->PageIndex(), KelvroPage::RealTime);
  EXPECT_TRUE(QueuedRequests(*plus).isEmpty()) << QueuedRequests(*plus).join(' ').toStdString();

  Activate(classic);
  ASSERT_TRUE(WaitFor([&] { return Text(classic, "LabelVca") == "397.9 V"; }));
  EXPECT_TRUE(Find(classic, "PanelDemand")->isHidden()) << "a Kelvro has no demand values";
  OpenReadings(classic, "THD");
  ASSERT_TRUE(WaitFor([&] { return Text(classic, "LabelTHD_Iavg") == "12.50 %"; }));
  EXPECT_TRUE(Find(classic, "PanelTHD_V_part")->isHidden());
  EXPECT_TRUE(Find(classic, "PanelTHD_I_part")->isHidden());
  // Checked last, so that the counts take in the requests of both windows made during the whole
  // test.
  EXPECT_EQ(plus->ErrorCount, 0);
  EXPECT_EQ(classic->ErrorCount, 0);
}

// gtest demands a unique name for each parameter. Every value but Serial is called "Tcp" here, so
// a third kind of line needs its own case in this function.
INSTANTIATE_TEST_SUITE_P(Lines, KelvroWindowLines, testing::Values(KelvroWindowLine::Tcp, KelvroWindowLine::Serial),
                         [](const auto &info) { return info.param == KelvroWindowLine::Serial ? "Serial" : "Tcp"; });

TEST_F(KelvroWindowE2E, TheThdPageOfAKelvroPlusShowsEachPhasesParts) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "THD");
  // The voltage and the current values are waited for separately, one label of each, because one
  // being filled does not show that the other is.
  ASSERT_TRUE(WaitFor([&] { return !Text(plus, "LabelTHD_Ic_K").isEmpty() && !Text(plus, "LabelTHD_Vc_thff").isEmpty(); }));
  const std::vector<std::pair<const char *, const char *>> values{
      {"LabelTHD_Va", "2.35 %"},      {"LabelTHD_Vavg", "2.35 %"},  {"LabelTHD_Ib", "13.10 %"},
      {"LabelTHD_Va_odd", "2.30 %"},  {"LabelTHD_Vb_even", "0.41 %"}, {"LabelTHD_Vc_crest", "1.416"},
      {"LabelTHD_Va_thff", "3.10 %"}, {"LabelTHD_Ia_odd", "12.40 %"}, {"LabelTHD_Ic_even", "0.92 %"},
      {"LabelTHD_Ib_K", "1.6"}};
  for (const auto &[name, text] : values) EXPECT_EQ(Text(plus, name), text) << name;
  EXPECT_FALSE(Find(plus, "PanelTHD_V_part")->isHidden());
}

TEST_F(KelvroWindowE2E, TwoLineToLineWiringGreysTheRealTimePageAndSwitchesThePhasorPanels) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelVa") == "230.1 V"; }));
  // The greyed names come from the form's own list, the kept ones are written out here. A name
  // that slipped into the form's list although it belongs to the kept ones would be expected both
  // disabled and enabled, and the test would fail.
  const QStringList greyed = TFormKelvro::LineLineDisabledValues();
  const QStringList kept{"LabelVab", "LabelVlavg", "LabelIa", "LabelIavg", "LabelPsum", "LabelQsum",
                         "LabelSsum", "LabelPFavg", "LabelF", "LabelDmd_Psum"};
  // The state before the switch: with each of these enabled now, the greying found below must come
  // from the change of wiring.
  for (const QString &name : greyed + kept) EXPECT_TRUE(Find(plus, name)->isEnabled()) << name.toStdString();

  SetWiring(plus, 2);
  ASSERT_TRUE(WaitFor([&] { return !Find(plus, "LabelVa")->isEnabled(); }));
  for (const QString &name : greyed) EXPECT_FALSE(Find(plus, name)->isEnabled()) << name.toStdString();
  for (const QString &name : kept) EXPECT_TRUE(Find(plus, name)->isEnabled()) << name.toStdString();

  // The phase angles of a "2LL" wiring: against V AB.
  OpenReadings(plus, "Phase Angles");
  auto *angles = Page<TFrameYB_PhaseAngle>(plus);
  ASSERT_NE(angles, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Text(plus, "LabelPA_Vab_Ic").isEmpty(); }));
  EXPECT_TRUE(plus->PhaseAnglesValid);
  // The window keeps the angles as whole tenths of a degree: 718 here is the "71.8" that the page
  // shows for I C against V AB.
  EXPECT_EQ(plus->PhaseAngles[7], 718);
  EXPECT_TRUE(Find(plus, "PanelPhaseAngleLN")->isHidden());
  EXPECT_FALSE(Find(plus, "PanelPhaseAngleLL")->isHidden());
  // Asks the diagram for its phasors at each call, so the same function serves before and after
  // the wiring changes. It uses the page pointer above and must not be called once another page
  // has been opened.
  const auto labels = [&] {
    QStringList texts;
    for (const TPhasor &phasor : angles->PaintBoxPA->Phasors()) texts << phasor.Label;
    return texts;
  };
  EXPECT_EQ(labels(), (QStringList{"V AB", "V BC", "I A", "I C"}));
  EXPECT_EQ(Text(plus, "LabelPA_Vab_Vab"), Degrees("0.0"));
  EXPECT_EQ(Text(plus, "LabelPA_Vab_Vbc"), Degrees("-120.0"));
  EXPECT_EQ(Text(plus, "LabelPA_Vab_Ic"), Degrees("71.8"));
  // The index follows the label order checked above, where I A is third. I C at 71.8 lies 120
  // degrees ahead of it: -48.2 + 120 = 71.8.
  EXPECT_DOUBLE_EQ(angles->PaintBoxPA->Phasors()[2].Angle, -48.2);
  Shoot(*main, QStringLiteral("kelvro-plus-phase-angles-ll.png"));

  // Back to "3LN" while the page is on show: the panels switch at once.
  SetWiring(plus, 0);
  ASSERT_TRUE(WaitFor([&] { return !Find(plus, "PanelPhaseAngleLN")->isHidden(); }));
  EXPECT_TRUE(Find(plus, "PanelPhaseAngleLL")->isHidden());
  EXPECT_EQ(labels(), (QStringList{"V A", "V B", "V C", "I A", "I B", "I C"}));
  EXPECT_EQ(Text(plus, "LabelPA_Va_Va"), Degrees("0.0"));
  EXPECT_EQ(Text(plus, "LabelPA_Va_Vc"), Degrees("120.0"));
  EXPECT_EQ(Text(plus, "LabelPA_Va_Ib"), Degrees("-138.2"));
  EXPECT_EQ(angles->PaintBoxPA->Phasors()[5].Color, kPhasorPhaseCColor);
  // Index 5 is I C in the six-label order. Its angle was 71.8 against V AB and is 101.8 against V
  // A, because V AB leads V A by 30 degrees: 101.8 - 30 = 71.8.
  EXPECT_DOUBLE_EQ(angles->PaintBoxPA->Phasors()[5].Angle, 101.8);
  Shoot(*main, QStringLiteral("kelvro-plus-phase-angles-ln.png"));

  // A page opened anew follows the wiring at once.
  SetWiring(plus, 2);
  // Waits for the window's own flag and not for a label, since the flag must be set before the
  // page is opened. The check after OpenReadings() has no wait, so a page that turned grey only
  // with a later reply would fail.
  ASSERT_TRUE(WaitFor([&] { return plus->LineLineWiring; }));
  OpenReadings(plus, "Real-Time Metering");
  ASSERT_NE(Page<TFrameYB_Base>(plus), nullptr);
  EXPECT_FALSE(Find(plus, "LabelIn")->isEnabled());
}

TEST_F(KelvroWindowE2E, WriteControlsFollowPollingAndTheRelaysAreSwitchedUnderPrompt) {
  StartWithBothMeters();
  Activate(plus);
  struct PageControls {
    QString Node;
    QStringList Controls;
  };
  // The controls that write to the meter, by the page they stand on. A new one belongs in this
  // table to be covered by both passes below.
  const std::vector<PageControls> pages{
      {"Digital I/O", {"SpeedDO1", "SpeedDO2"}},
      {"Energy",
       {"LabelEp_pos", "LabelEp_neg", "LabelEq_L", "LabelEq_C", "LabelEp_total", "LabelEp_net", "LabelEq_total",
        "LabelEq_net", "ButtonClearEnergy"}},
      {"Max and Min", {"ButtonClearMaxMin"}},
      {"Device Information", {"ButtonCaliClock"}},
  };
  // Opens each page in turn and checks its controls at once, without waiting for a reply. The
  // ASSERT is possible because the lambda returns nothing; it leaves the lambda, not the test.
  const auto expectEnabled = [&](bool enabled) {
    for (const PageControls &page : pages) {
      OpenReadings(plus, page.Node);
      for (const QString &name : page.Controls) {
        const QWidget *control = Find(plus, name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_EQ(control->isEnabled(), enabled) << page.Node.toStdString() << " " << name.toStdString();
      }
    }
  };
  // This pass has to come before StartPolling(): it shows the controls locked while nothing is
  // polled, and the second pass shows them released.
  expectEnabled(false);
  StartPolling();
  expectEnabled(true);

  OpenReadings(plus, "Digital I/O");
  // Inputs and relays are each waited for by one that is on, because "ON" can only come from a
  // reply. The colours and the "OFF" texts are then checked without a wait.
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDI4") == "ON" && Text(plus, "LabelDO1") == "ON"; }));
  // Inputs 1 and 4 and relay 1 are on: red "ON"; the others lime "OFF".
  const QColor red(Qt::red), lime(0, 255, 0);
  for (const auto &[name, on] : std::vector<std::pair<const char *, bool>>{
           {"LabelDI1", true}, {"LabelDI2", false}, {"LabelDI3", false}, {"LabelDI4", true},
           {"LabelDO1", true}, {"LabelDO2", false}}) {
    EXPECT_EQ(Text(plus, name), on ? "ON" : "OFF") << name;
    EXPECT_EQ(TextColor(plus, name), on ? red : lime) << name;
  }
  {
    // "No" switches nothing.
    ScriptedDialogs dialogs;
    // Answers are given in the order of the dialogs: first the password, then the question.
    // Messages() lists the question alone, as the password prompt is a text entry and not a
    // message.
    AnswerPassword(dialogs);
    dialogs.Answer(TMsgResult::No);
    Find<QPushButton>(plus, "SpeedDO1")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Are you sure you want to switch Relay 1 off?"});
  }
  // Every write asks for the password again (the option's default).
  ScriptedDialogs dialogs;
  // The answers for both relays are laid out before the first click, since click() returns only
  // when its dialogs have been answered.
  for (int relay = 1; relay <= 2; ++relay) {
    AnswerPassword(dialogs);
    dialogs.Answer(TMsgResult::Yes);
  }
  Find<QPushButton>(plus, "SpeedDO1")->click();
  Find<QPushButton>(plus, "SpeedDO2")->click();
  // The wording follows the state on show: relay 1 is on and is offered "off", relay 2 is off and
  // is offered "on". That relay 1 is still offered "off" also shows that the "No" above left it
  // alone.
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Prompt: Are you sure you want to switch Relay 1 off?",
                                             "Prompt: Are you sure you want to switch Relay 2 on?"}));
  // The meter's coils come first, then the labels: the coils prove that the writes arrived, the
  // labels that a later poll brought the new state back to the page.
  ASSERT_TRUE(WaitFor([&] { return sim->bank().read(kKelvroWindowPlusAddress, Table::Coils, 0, 2) == QList<quint16>{0, 1}; }));
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDO2") == "ON" && Text(plus, "LabelDO1") == "OFF"; }));
  EXPECT_EQ(TextColor(plus, "LabelDO1"), lime);
}

// Each relay's "Control" stands on its relay's row, right of its state, so
// the user sees which relay it switches; so too at a larger text size.
TEST_F(KelvroWindowE2E, EachRelaysControlStandsOnItsRelaysRow) {
  StartWithBothMeters();
  Sub(plus)->showMaximized();
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "Digital I/O");
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDI4") == "ON" && Text(plus, "LabelDO1") == "ON"; }));
  // Looks the widgets up again at each call, so no pointer from before the change of text size is
  // used after it.
  const auto expectRows = [&] {
    for (int relay = 1; relay <= 2; ++relay)
      ExpectOnRowOf(Ui(plus)->CurrentPage, Find(plus, QStringLiteral("SpeedDO%1").arg(relay)),
                    Find(plus, QStringLiteral("LabelDO%1").arg(relay)));
  };
  Shoot(*main, QStringLiteral("kelvro-plus-digital-io.png"));
  expectRows();
  main->SetTextLarge2->trigger();
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDO1") == "ON"; }));
  Shoot(*main, QStringLiteral("kelvro-plus-digital-io-12pt.png"));
  expectRows();
  // Puts the text size back, so that what runs after this test does not start with the larger one.
  main->SetTextNormal->trigger();
}

TEST_F(KelvroWindowE2E, AnEnergyClickOffersTheNumberAndPresetsItTimesTen) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "Energy");
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelEq_net") == "45444.4 kvarh"; }))
      << Text(plus, "LabelEq_net").toStdString();
  EXPECT_EQ(Text(plus, "LabelEp_pos"), "1234567.8 kWh");
  EXPECT_EQ(Text(plus, "LabelEq_C"), "234.5 kvarh");
  EXPECT_EQ(Text(plus, "LabelEp_net"), "1234444.4 kWh");

  ScriptedDialogs dialogs;
  AnswerPassword(dialogs);
  dialogs.AnswerText("1000.5");
  QTest::mouseClick(Find(plus, "LabelEq_C"), Qt::LeftButton);
  // The password prompt is entry 0 and the value's prompt entry 1. This is an ASSERT because the
  // lines below index entry 1.
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[1].Kind, ScriptedDialogs::DialogKind::InputQuery);
  EXPECT_EQ(dialogs.Shown[1].Caption, "Initializing energy (Are you sure?)");
  EXPECT_EQ(dialogs.Shown[1].Text, "Please input new value: (kWh/kvarh)");
  EXPECT_EQ(dialogs.Shown[1].Offered, "234.5") << "the number without its unit";
  // Eq_exp is the fourth counter: its dword at 0x015C.
  ASSERT_TRUE(WaitFor([&] { return Holding(kKelvroWindowPlusAddress, 0x015C, 2) == QList<quint16>{0, 10005}; }));
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelEq_C") == "1000.5 kvarh"; }));

  // "Reset Energy" asks under "Confirm".
  AnswerPassword(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(plus, "ButtonClearEnergy")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to reset energy?"});
  // Sixteen registers from 0x0156 are eight dwords, up to 0x0165. The counter preset above is
  // among them, so its 10005 must be gone too.
  ASSERT_TRUE(WaitFor([&] { return Holding(kKelvroWindowPlusAddress, 0x0156, 16) == QList<quint16>(16, 0); }));
}

TEST_F(KelvroWindowE2E, MaxMinAndAlarmLogFillColourAndSave) {
  StartWithBothMeters();
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "Max and Min");
  auto *maxMin = Page<TFrameYB_MaxMin>(plus);
  ASSERT_NE(maxMin, nullptr);
  // Row 16 is the table's last. Its maximum and its minimum are both awaited, since one column
  // being filled does not show that the other is.
  ASSERT_TRUE(WaitFor([&] { return maxMin->CellText(16, 3) == "0.000 kVA" && maxMin->CellText(16, 1) == "72.00 kVA"; }));
  EXPECT_EQ(maxMin->CellText(0, 0), "Volts AN");
  EXPECT_EQ(maxMin->CellText(0, 1), "245.0 V");
  EXPECT_EQ(maxMin->CellText(0, 2), FormatDeviceDateTime(2026, 11, 3, 0, 5, 0));
  EXPECT_EQ(maxMin->CellText(0, 3), "220.0 V");
  EXPECT_EQ(maxMin->CellText(0, 4), FormatDeviceDateTime(2026, 11, 4, 0, 5, 0));
  EXPECT_EQ(maxMin->CellText(6, 1), "112.0 A");
  EXPECT_EQ(maxMin->CellText(12, 1), "0.999");
  EXPECT_EQ(maxMin->CellText(13, 3), "49.90 Hz");
  EXPECT_EQ(maxMin->CellText(15, 3), "-8.000 kvar");
  EXPECT_EQ(maxMin->List->CellColor(3, 2), QColor(Qt::blue));

  // A repeated reply changes no cell.
  QSignalSpy changes(maxMin->ListViewMaxMin->model(), &QAbstractItemModel::dataChanged);
  // The request as queued: meter 1, function 03, from 0x0239 for 0x78 = 120 registers.
  const auto maximaReads = [&] {
    return LastRequest(*plus) == QStringLiteral("01,03,02,39,00,78");
  };
  // Two rounds of seeing the request and then seeing another in its place. The first read may have
  // been under way when the spy was set up; the second begins after it, and once the poll has
  // moved on, a rewritten cell would have been counted.
  ASSERT_TRUE(WaitFor(maximaReads));
  ASSERT_TRUE(WaitFor([&] { return !maximaReads(); }));
  ASSERT_TRUE(WaitFor(maximaReads));
  ASSERT_TRUE(WaitFor([&] { return !maximaReads(); }));
  EXPECT_EQ(changes.count(), 0);

  const QString folder = TestDir();
  // The name is given without an extension, and the chosen filter decides the format: filters 2
  // and 3 yield the .csv and the .xlsx read back at the end. The script of answers lives for one
  // save only.
  const auto save = [&](TMaxMinList &list, const QString &name, int filter) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(QDir(folder).filePath(name), filter);
    list.ButtonSave->click();
  };
  // The lists have to be saved before the reset below, since the files are checked for the values
  // from before it, such as 245.0 V.
  save(*maxMin->List, "max-min", 2);
  save(*maxMin->List, "max-min", 3);
  Shoot(*main, QStringLiteral("kelvro-plus-max-min.png"));

  // The reset reaches the meter, which starts its records again.
  {
    ScriptedDialogs dialogs;
    AnswerPassword(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    maxMin->ButtonClearMaxMin->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Are you sure you want to reset maximum and minimum registers?"});
  }
  ASSERT_TRUE(WaitFor([&] { return maxMin->CellText(0, 1) == "0.0 V"; }));

  // Alarm records: item 3 in and out, an item past the table.
  const auto record = [](quint16 status, quint16 raw, quint16 hour) {
    return QList<quint16>{status, raw, 2026, 12, 15, hour, 0, 0};
  };
  // The records begin one word past 0x0354. Skipping three of eight words each gives 0x0354 + 1 +
  // 24 = 0x036D, so the first three records stay as they were and the new ones become rows 3 to 5.
  sim->bank().write(kKelvroWindowPlusAddress, Table::HoldingRegisters, 0x0354 + 1 + 3 * 8,
                    record(0x8003, 2512, 10) + record(0x0003, 2300, 11) + record(0x8000 | 40, 1234, 12));
  OpenReadings(plus, "Alarm Log");
  auto *alarm = Page<TFrameYB_Alarm>(plus);
  ASSERT_NE(alarm, nullptr);
  ASSERT_TRUE(WaitFor([&] { return alarm->CellText(5, 1) == FormatDeviceDateTime(2026, 12, 15, 12, 0, 0); }));
  using A = TFrameYB_Alarm;
  struct Row {
    int Index;
    QString Channel, Value, Status;
  };
  // Row 3 shows raw 2512 as 251.2 V. Row 5 is item 40: without a channel there is no unit or scale
  // for its raw 1234, so both cells stay empty, while its number, time and status are still shown.
  for (const Row &row : {Row{0, "Volts AN", "254.1 V", "In"}, Row{1, "Volts AN", "249.8 V", "Out"},
                         Row{2, "Watt Total", "72.40 kW", "In"}, Row{3, "Volts CN", "251.2 V", "In"},
                         Row{4, "Volts CN", "230.0 V", "Out"}, Row{5, "", "", "In"}}) {
    SCOPED_TRACE(row.Index);
    EXPECT_EQ(alarm->CellText(row.Index, A::ColumnNumber), QString::number(row.Index + 1));
    EXPECT_EQ(alarm->CellText(row.Index, A::ColumnChannel), row.Channel);
    EXPECT_EQ(alarm->CellText(row.Index, A::ColumnValue), row.Value);
    EXPECT_EQ(alarm->CellText(row.Index, A::ColumnStatus), row.Status);
    EXPECT_EQ(alarm->List->CellColor(row.Index, A::ColumnStatus),
              row.Status == "Out" ? QColor(Qt::red) : QColor(0, 255, 0));
    EXPECT_EQ(alarm->List->CellColor(row.Index, A::ColumnValue), QColor(Qt::blue));
  }
  EXPECT_EQ(alarm->CellText(3, A::ColumnTimeStamp), FormatDeviceDateTime(2026, 12, 15, 10, 0, 0));
  save(*alarm->List, "alarm-log", 2);
  save(*alarm->List, "alarm-log", 3);
  Shoot(*main, QStringLiteral("kelvro-plus-alarm-log.png"));

  // The files, read back: the CSV as text, the workbooks by openpyxl.
  const auto csvLines = [&](const QString &name) {
    QFile file(QDir(folder).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  };
  const QStringList maxMinCsv = csvLines("max-min.csv");
  // A header and the 17 rows, 0 to 16. The end of the last line leaves an empty piece when split,
  // which SkipEmptyParts drops from the count.
  ASSERT_EQ(maxMinCsv.size(), 18);
  EXPECT_EQ(maxMinCsv[0], "Channel,Maximum,Time Stamp,Minimum,Time Stamp");
  EXPECT_EQ(maxMinCsv[1], "Volts AN,245.0 V," + FormatDeviceDateTime(2026, 11, 3, 0, 5, 0) + ",220.0 V," +
                              FormatDeviceDateTime(2026, 11, 4, 0, 5, 0));
  const QStringList alarmCsv = csvLines("alarm-log.csv");
  ASSERT_EQ(alarmCsv.size(), 10);
  EXPECT_EQ(alarmCsv[0], "No.,Time Stamp,Alarm Channel,Value,Status");
  EXPECT_EQ(alarmCsv[4], "4," + FormatDeviceDateTime(2026, 12, 15, 10, 0, 0) + ",Volts CN,251.2 V,In");
  EXPECT_EQ(alarmCsv[6], "6," + FormatDeviceDateTime(2026, 12, 15, 12, 0, 0) + ",,,In");

  const OpenpyxlBook maxMinBook = ReadWithOpenpyxl(QDir(folder).filePath("max-min.xlsx"));
  ASSERT_TRUE(maxMinBook.Error.isEmpty()) << maxMinBook.Error.toStdString();
  ASSERT_FALSE(maxMinBook.Sheets.isEmpty());
  // Cells are keyed by row and column, both from 1, with the header in row 1. List row 0 is
  // therefore sheet row 2, and row 16, the last, is sheet row 18.
  const auto &maxMinCells = maxMinBook.Sheets[0].Cells;
  EXPECT_EQ(maxMinCells.value({1, 5}).Value.toString(), "Time Stamp");
  EXPECT_EQ(maxMinCells.value({2, 1}).Value.toString(), "Volts AN");
  EXPECT_EQ(maxMinCells.value({2, 2}).Value.toString(), "245.0 V");
  EXPECT_EQ(maxMinCells.value({18, 1}).Value.toString(), "VA Total (Demand)");
  const OpenpyxlBook alarmBook = ReadWithOpenpyxl(QDir(folder).filePath("alarm-log.xlsx"));
  ASSERT_TRUE(alarmBook.Error.isEmpty()) << alarmBook.Error.toStdString();
  ASSERT_FALSE(alarmBook.Sheets.isEmpty());
  const auto &alarmCells = alarmBook.Sheets[0].Cells;
  EXPECT_EQ(alarmCells.value({1, 3}).Value.toString(), "Alarm Channel");
  EXPECT_EQ(alarmCells.value({5, 3}).Value.toString(), "Volts CN");
  EXPECT_EQ(alarmCells.value({5, 4}).Value.toString(), "251.2 V");
  EXPECT_EQ(alarmCells.value({6, 5}).Value.toString(), "Out");
  // Sheet row 7 is list row 5, the record of item 40. The cell must be absent altogether, not
  // present with an empty text.
  EXPECT_FALSE(alarmCells.contains({7, 3})) << "an item past the table has no channel";
}

TEST_F(KelvroWindowE2E, TheSpectraDrawOrdersTwoToThirtyOne) {
  StartWithBothMeters();
  // Order 3 of phase A is 0: its bar has no mark.
  sim->bank().write(kKelvroWindowPlusAddress, Table::HoldingRegisters, 0x0171, {0});
  // Polling starts only after the zero has been written, so that the first spectrum read already
  // carries it.
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "Voltage Spectrum");
  auto *voltage = Page<TFrameYB_THD_V>(plus);
  ASSERT_NE(voltage, nullptr);
  TBarChart *va = voltage->Chart(0);
  EXPECT_EQ(va->objectName(), "ChartTHD_Va");
  EXPECT_EQ(voltage->Chart(2)->Title(), "Harmonic Spectrum Volts CN/BC (2nd~31st)");
  EXPECT_EQ(va->BottomFirst(), 2);
  EXPECT_EQ(va->BottomLast(), 31);
  // A value's index is its harmonic order, hence 32 values for 0 to 31. Orders 0 and 1 are not
  // part of the spectrum and are held as 0, which keeps order 2 at index 2.
  ASSERT_TRUE(WaitFor([&] { return voltage->Chart(2)->Values().size() == 32; }));
  const QList<quint16> va2 = Holding(kKelvroWindowPlusAddress, 0x0170, 1);
  // Phase C starts 68 registers after phase A, and its first register is order 2, so order 31 is
  // 29 further: 0x0170 + 97 = 0x01D1. The registers hold hundredths of a percent, hence the
  // division by 100 below.
  const QList<quint16> vc31 = Holding(kKelvroWindowPlusAddress, 0x0170 + 68 + 29, 1);
  EXPECT_DOUBLE_EQ(va->Values()[0], 0.0);
  EXPECT_DOUBLE_EQ(va->Values()[1], 0.0);
  EXPECT_DOUBLE_EQ(va->Values()[2], va2[0] / 100.0);
  EXPECT_DOUBLE_EQ(voltage->Chart(2)->Values()[31], vc31[0] / 100.0);
  EXPECT_EQ(va->MarkText(3), "");
  voltage->findChild<QToolButton *>(QStringLiteral("SpBtnUp_Va"))->click();
  EXPECT_EQ(va->LeftAxisMaximum(), 15);
  Shoot(*main, QStringLiteral("kelvro-plus-voltage-spectrum.png"));

  OpenReadings(plus, "Current Spectrum");
  auto *current = Page<TFrameYB_THD_I>(plus);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Chart(1)->Title(), "Harmonic Spectrum I B (2nd~31st)");
  ASSERT_TRUE(WaitFor([&] { return current->Chart(2)->Values().size() == 32; }));
  // Phase B of the currents starts 33 registers after phase A at 0x01D6, so its order 2 is at
  // 0x01F7. The step differs from the voltages', where phase C lies 68 registers on; the offsets
  // cannot be shared.
  EXPECT_DOUBLE_EQ(current->Chart(1)->Values()[2], Holding(kKelvroWindowPlusAddress, 0x01D6 + 33, 1)[0] / 100.0);
}

TEST_F(KelvroWindowE2E, DeviceInformationShowsTheIdentityAndBothClockCommandsReachTheMeter) {
  StartWithBothMeters();
  QList<quint16> identity;
  // One character per register: "1.00" is the version shown below and "AA01" the start of the
  // device name. Going through uint8_t keeps a char above 127 from being sign-extended into the
  // high byte.
  for (const char c : QByteArray("1.00AA01")) identity << quint16(uint8_t(c));
  sim->bank().write(kKelvroWindowPlusAddress, Table::HoldingRegisters, 0x0510, identity);
  StartPolling();
  Activate(plus);
  OpenReadings(plus, "Device Information");
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDevName") == "AA01 (Kelvro+ 5A)"; }));
  ASSERT_TRUE(WaitFor([&] { return !Text(plus, "LabelDevClock").isEmpty() && !Text(plus, "LabelSysFreq").isEmpty(); }));
  EXPECT_EQ(Text(plus, "LabelSoftVersion"), "1.00");
  EXPECT_EQ(Text(plus, "LabelDevTemp"), "31.2 " + CelsiusText());
  EXPECT_EQ(Text(plus, "LabelSysFreq"), "50 Hz");
  EXPECT_EQ(Text(plus, "LabelDevClock"), FormatDeviceDateTime(2026, 12, 15, 9, 30, 0));

  auto *info = Page<TFrameYB_MeterInfo>(plus);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->ClockSource->RadioButtonPCTime->isChecked());
  // The custom time is chosen before its date and time are set; with the PC's time still checked,
  // the fields would not be the source of the command.
  info->ClockSource->RadioButtonCustomTime->setChecked(true);
  info->ClockSource->DatePickerCustomTime->setDate(QDate(2027, 1, 2));
  info->ClockSource->TimePickerCustomTime->setTime(QTime(3, 4, 5));
  ScriptedDialogs dialogs;
  AnswerPassword(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(plus, "ButtonCaliClock")->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Are you sure you want to set device clock?"});
  // Six registers from 0x032A: year, month, day, hour, minute, second. The page's clock is awaited
  // separately, as it changes only with a later read.
  ASSERT_TRUE(WaitFor([&] { return Holding(kKelvroWindowPlusAddress, 0x032A, 6) == QList<quint16>{2027, 1, 2, 3, 4, 5}; }));
  ASSERT_TRUE(WaitFor([&] { return Text(plus, "LabelDevClock") == FormatDeviceDateTime(2027, 1, 2, 3, 4, 5); }));

  // The PC's time, written with the next poll.
  info->ClockSource->RadioButtonPCTime->setChecked(true);
  AnswerPassword(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Find<QPushButton>(plus, "ButtonCaliClock")->click();
  const QDate today = QDate::currentDate();
  // Only the date is compared, because hour, minute and second depend on the moment of the write.
  // The clock still holds 2 January 2027 from the custom time, so today's date can only come from
  // this second command.
  ASSERT_TRUE(WaitFor([&] {
    const QList<quint16> clock = Holding(kKelvroWindowPlusAddress, 0x032A, 3);
    return clock == QList<quint16>{quint16(today.year()), quint16(today.month()), quint16(today.day())};
  }));
  EXPECT_EQ(plus->ErrorCount, 0);
}

} // namespace
