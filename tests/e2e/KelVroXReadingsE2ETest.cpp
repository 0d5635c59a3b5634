// The -X readings pages' commands, phasor and spectrum drawings and alarm
// and SOE logs against pelora-sim's Kelvro-HZ, over Modbus TCP (with the
// password gate) and over a serial line. The command buttons, the energy
// labels and the clock group are the display pages' own, bound by the frame
// when it creates the page; each command then queues
// exactly its request after Yes and nothing after No or a refused gate,
// and the simulator's registers show its effect. The log pages fill their
// rows from the meter's records and save them; the drawing pages are
// grabbed to PNG files.
#include "core/MeterBank.h"
#include "families/x/KelVroXScaling.h"
#include "families/x/frmYX_Alarm.h"
#include "families/x/frmYX_Commands.h"
#include "families/x/frmYX_PhaseAngle.h"
#include "families/x/frmYX_PhaseSequence.h"
#include "families/x/frmYX_SOE.h"
#include "families/x/frmYX_SystemStatus.h"
#include "families/x/frmYX_THD.h"
#include "framework/BarChart.h"
#include "framework/DeviceClockGroup.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/FileBytes.h"
#include "support/LogPrinters.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "KelVroXMainWindowFixture.h"

#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <iostream>
#include <memory>

namespace KelVroXReadingsE2ETest {
namespace {

// Runs a real main window against a simulated meter and judges each command from three sides: the
// dialogs shown, the request texts the meter received and the contents of its register bank. SetUp
// brings the window to a polling, active state; a test then opens a page with OpenPage, fetches
// the page's own widgets with Control and scripts the dialog answers before it clicks. Settled,
// from the base fixture, separates a click from the checks on what arrived. Log and drawing tests
// instead wait until the polled data shows on the page, then compare cells, phasors or pixels. The
// whole set runs once over TCP and once over the serial line, and Gate hides the difference in
// password prompts.
class KelVroXReadingsE2E : public TKelVroXMainWindowFixture, public testing::WithParamInterface<TSimLine> {
protected:
  void SetUp() override {
    TKelVroXMainWindowFixture::SetUp();
    // A fatal assertion inside a helper returns from that helper alone. The wrapper makes SetUp
    // stop as well, so that polling is not started on a window that was never opened.
    ASSERT_NO_FATAL_FAILURE(StartHZ(GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartPollingHZ());
    ASSERT_NO_FATAL_FAILURE(ActivateHZ());
    // The frame shows its first Readings page once after it is first shown
    // (and the main window's start-up step after that): a page opened
    // before then would be replaced.
    ASSERT_TRUE(WaitFor([&] { return Ui(x) && Ui(x)->CurrentPage; }));
    // The wait above covers just the frame's own first page. The main window's start-up step is
    // covered by time, at three times its delay.
    QTest::qWait(3 * TFormPelora::kStartupDialogDelayMs);
  }

  // Opens the Readings page of Index as the user does (its tab, then its node).
  TPageFrame *OpenPage(int Index) {
    // The data tab has to be in front before the tree node is chosen, as it would be for a user.
    TFormKelVroX *ui = Ui(x);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetDataView);
    // Selecting the node is what makes the window change its page. If no node carries Index
    // nothing is selected, and the wait below reports the Index unless that page was open already.
    for (QTreeWidgetItemIterator it(ui->TreeViewData); *it; ++it)
      if (TFormDeviceUI::NodePageIndex(*it) == Index) ui->TreeViewData->setCurrentItem(*it);
    // PageIndex alone is not enough, because the frame must also have a page built. This is an
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a timeout the
    // caller may therefore get the wrong page or null.
    EXPECT_TRUE(WaitFor([&] { return x->PageIndex == Index && ui->CurrentPage; })) << Index;
    return ui->CurrentPage;
  }

  // The control Name of the page on show, as the frame built and bound it.
  template <class T> T *Control(const QString &Name) {
    // The page is looked up anew at each call, since the frame may replace it. A missing page or
    // control is recorded as a failure and returned as null, so callers assert on the pointer
    // before they use it.
    TPageFrame *page = Ui(x)->CurrentPage;
    T *control = page ? page->findChild<T *>(Name) : nullptr;
    EXPECT_NE(control, nullptr) << Name.toStdString();
    return control;
  }


  // Received texts with the device's address ("05,10,...").
  static QString AtDevice(const QString &Request) { return QStringLiteral("05") + Request.mid(2); }
  // Counts texts that are equal as a whole, not by prefix. The parameter hides the method of the
  // same name, hence the "this->".
  qsizetype Count(const QString &Received) const { return this->Received().count(Received); }

  bool Tcp() const { return GetParam() == TSimLine::Tcp; }
  // The meter's password for the gate of a network connection, when it will ask.
  void Gate(ScriptedDialogs &Dialogs) const {
    // PasswordEntered is read at the moment of the call, so this must run right before the click
    // it prepares. Once the gate has been passed in a polling run no prompt is expected, and no
    // answer is scripted for one.
    if (Tcp() && !x->PasswordEntered) Dialogs.AnswerText(QStringLiteral("0000"));
  }
  // The gate passed, then Answer to the question.
  void Answering(ScriptedDialogs &Dialogs, TMsgResult Answer) const {
    // The order matters: the gate asks for the password before the command asks its own question,
    // so the password has to be the first scripted answer.
    Gate(Dialogs);
    Dialogs.Answer(Answer);
  }

  void Shoot(QWidget &Widget, const QString &Name) {
    // Lets the event loop handle outstanding layout and paint events before the widget is grabbed.
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    // A failed save ends just this helper; a test that must stop there wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Widget.grab().save(path)) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
};

// ---- Commands ------------------------------------------------------------------------

TEST_P(KelVroXReadingsE2E, EachCommandButtonQueuesItsRequestAfterYesOnly) {
  // One register is two bytes, so 16 registers need ",00" 32 times, 20 need it 40 times and 5 need
  // it 10 times.
  const QString zeros16 = QStringLiteral(",00").repeated(32), zeros20 = QStringLiteral(",00").repeated(40),
                zeros5 = QStringLiteral(",00").repeated(10);
  // One row per button: the page it sits on, the question it must ask, the request it must queue
  // and the registers that prove the effect.
  struct Case {
    int page;
    const char *button;
    QString question;
    QString request;
    quint16 reg;            // a register the command writes
    QList<quint16> effect;  // what it holds afterwards
    quint16 cleared;        // a register the meter clears, 0 for none
  };
  // The request texts are Modbus frames without checksum. In 00,10,10,16,00,01,02,00,01 the 00
  // stands where the device address goes, 10 is the function "write multiple registers", 10,16 the
  // start register, 00,01 the register count, 02 the number of data bytes and 00,01 the value.
  const Case cases[] = {
      {2, "ButtonClearDemandMemory",
       "Are you sure you want to reset all demand registers, including peak demand registers?",
       "00,10,10,16,00,01,02,00,01", 0x1016, {1}, 0x4191},
      {2, "ButtonClearDemandPeak", "Are you sure you want to reset peak demand registers?",
       "00,10,10,17,00,01,02,00,01", 0x1017, {1}, 0x4191},
      {30, "ButtonClearMaxMin", "Are you sure you want to reset all Maximum and Minimum registers?",
       "00,10,10,14,00,01,02,00,0A", 0x1014, {0x000A}, 0x41E6},
      {41, "ButtonClearAlarmFlag", "Are you sure you want to reset all Alarm Log flags?",
       "00,10,10,60,00,10,20" + zeros16, 0x1060, QList<quint16>(16, 0), 0},
      {41, "ButtonClearSOEFlag", "Are you sure you want to reset all SOE Log flags?", "00,10,10,47,00,14,28" + zeros20,
       0x1047, QList<quint16>(20, 0), 0},
      {41, "ButtonClearWaveFlag", "Are you sure you want to reset all Waveform Log flags?",
       "00,10,10,5B,00,05,0A" + zeros5, 0x105B, QList<quint16>(5, 0), 0},
      {41, "ButtonDevRunTimeClear", "Are you sure you want to reset Device Run-Time?", "00,10,10,3C,00,01,02,00,01",
       0x103C, {1}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    // The flags and the values a reset clears hold something before.
    sim->bank().write(kAddress, Table::HoldingRegisters, c.reg, QList<quint16>(c.effect.size(), 7));
    // Neither 7 nor 99 equals a value expected afterwards (1, 0x000A or 0), so a register that was
    // never written cannot pass the checks below.
    if (c.cleared) sim->bank().write(kAddress, Table::HoldingRegisters, c.cleared, {99});
    OpenPage(c.page);
    auto *button = Control<QPushButton>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    const QString received = AtDevice(c.request);
    // The log of received texts goes on growing through the loop, so each case compares with its
    // own starting count.
    const qsizetype before = Count(received);
    {
      ScriptedDialogs dialogs;
      // On TCP the password is entered ahead of the No. For the second click Gate looks at
      // PasswordEntered again and scripts a password only if one is still due.
      Answering(dialogs, TMsgResult::No);
      button->click();
      // Settled queues a marker read behind whatever the click queued. Once the marker has arrived
      // a wrongly queued command would have arrived too, so an unchanged count proves something
      // and does not depend on timing.
      ASSERT_TRUE(Settled());
      EXPECT_EQ(Count(received), before) << "nothing after No";
      Answering(dialogs, TMsgResult::Yes);
      button->click();
      ASSERT_TRUE(Settled());
      EXPECT_EQ(Count(received), before + 1);
      const QStringList questions = dialogs.Messages();
      // The password prompt is not part of Messages, which is why the same two entries are
      // expected on both kinds of line.
      EXPECT_EQ(questions, QStringList({"Confirm: " + c.question, "Confirm: " + c.question}));
    }
    // Reads as many registers as the command writes, so a flag block that was reset only in part
    // fails.
    EXPECT_EQ(Registers(c.reg, quint16(c.effect.size())), c.effect);
    if (c.cleared) {
      EXPECT_EQ(Registers(c.cleared, 1), QList<quint16>({0}));
    }
  }
}

// A command the meter refuses (exception 04 to its write): the user is told
// which and that the meter did not carry it out, the meter's registers stay
// as they were, and the refusal counts as an error of an answered exchange.
TEST_P(KelVroXReadingsE2E, ARefusedCommandIsReportedAndChangesNothing) {
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x1016, {7});
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x4191, {99});
  // The fault matches function 0x10 starting at 0x1016 on this meter. Settled's marker is a read
  // with function 03, so it still gets through. The registers are filled beforehand to show that
  // the refused write changed neither.
  sim->bank().addFault(Fault::exception(4).forSlave(kAddress).forFunction(0x10).forStart(0x1016));
  OpenPage(2);
  auto *button = Control<QPushButton>(QStringLiteral("ButtonClearDemandMemory"));
  ASSERT_NE(button, nullptr);
  const int errors = x->ErrorCount;
  ScriptedDialogs dialogs;
  Answering(dialogs, TMsgResult::Yes);
  button->click();
  ASSERT_TRUE(Settled());
  // Settled tells what the meter has received, not what the window has made of the reply, so the
  // error message is waited for separately.
  ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == 2; }));
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"Confirm: Are you sure you want to reset all demand registers, including peak demand registers?",
                         "Error: The device refused the command written to register 0x1016 (exception 04: server "
                         "device failure). The device did not carry it out."}));
  EXPECT_EQ(Registers(0x1016, 1), QList<quint16>({7}));
  EXPECT_EQ(Registers(0x4191, 1), QList<quint16>({99}));
  EXPECT_EQ(x->ErrorCount, errors + 1);
  EXPECT_EQ(x->CommStatus, csNormal);
}

// The fixture is built anew for this test and no password has been entered in its polling run, so
// the gate is certain to ask. The entry 1234 differs from the 0000 that Gate uses to pass.
TEST_P(KelVroXReadingsE2E, ARefusedGateQueuesNothing) {
  if (!Tcp()) GTEST_SKIP() << "a serial line's gate asks nothing";
  OpenPage(30);
  auto *button = Control<QPushButton>(QStringLiteral("ButtonClearMaxMin"));
  ASSERT_NE(button, nullptr);
  const qsizetype before = Count(QStringLiteral("05,10,10,14,00,01,02,00,0A"));
  ScriptedDialogs dialogs;
  dialogs.AnswerText(QStringLiteral("1234"));
  button->click();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Count(QStringLiteral("05,10,10,14,00,01,02,00,0A")), before);
  // The reset question is absent from the list: a refused gate ends the command before it asks for
  // confirmation.
  EXPECT_EQ(dialogs.Messages(),
            QStringList({"Confirm: Password is wrong. Can't send these parameters to the device!"}));
}

TEST_P(KelVroXReadingsE2E, DemandSyncGoesToEveryMeterAfterTheRequestsQueuedBeforeIt) {
  OpenPage(2);
  auto *button = Control<QPushButton>(QStringLiteral("ButtonSyncDemand"));
  ASSERT_NE(button, nullptr);
  const QString before = QStringLiteral("00,03,10,13,00,07");
  const int noReplies = x->NoResponseCount;
  ScriptedDialogs dialogs;
  Answering(dialogs, TMsgResult::Yes);
  // Queued ahead of the click, so that the order in which the meter receives the two requests can
  // be checked afterwards.
  QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{before});
  button->click();
  // Looked at before Settled lets the queue drain and adds a request of its own.
  ASSERT_EQ(QueuedRequests(*x).size(), 2);
  // In other requests the leading 00 is replaced by the device's address. SendAsWritten keeps it,
  // and in Modbus address 0 is the broadcast to all devices on the bus.
  EXPECT_TRUE(PendingRequests(*x).last().SendAsWritten);
  ASSERT_TRUE(Settled());
  const QStringList received = Received();
  const qsizetype queued = received.lastIndexOf(AtDevice(before));
  const qsizetype sync = received.lastIndexOf(QStringLiteral("00,10,80,00,00,01,02,FF,00"));
  ASSERT_GE(queued, 0);
  ASSERT_GE(sync, 0) << "sent to address 00";
  EXPECT_LT(queued, sync);
  EXPECT_EQ(dialogs.Messages(), QStringList({"Confirm: Are you sure you want to synchronize demand calculation of "
                                             "all the devices on the bus?"}));
  // Nobody answers a broadcast, and nobody waits for it.
  EXPECT_EQ(x->NoResponseCount, noReplies);
  // FF,00 are the two data bytes of the broadcast, read back as the word 0xFF00. The effect on the
  // register is checked on the serial line alone.
  if (!Tcp()) {
    EXPECT_EQ(Registers(0x8000, 1), QList<quint16>({0xFF00}));
  }
}

TEST_P(KelVroXReadingsE2E, RelaysSwitchByTheirLabelsAndTheCoilReadShowsTheNewState) {
  // Before the first coil read the label is empty: the relay is offered "on".
  {
    ScriptedDialogs dialogs;
    Answering(dialogs, TMsgResult::Yes);
    // Called directly with an empty text, because on an open page the coil read would soon fill
    // the label and this state could not be held.
    ASSERT_TRUE(KelVroXCommands::SwitchRelay(*x, 2, QString()));
    EXPECT_EQ(dialogs.Messages(), QStringList({"Confirm: Are you sure you want to switch Relay 2 on?"}));
    ASSERT_TRUE(Settled());
    // Function 05 writes a single coil. Relay 2 is coil 00,01, as coils count from 0, and FF,00
    // means on, while 00,00 means off.
    EXPECT_EQ(Count(QStringLiteral("05,05,00,01,FF,00")), 1);
  }
  TPageFrame *page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto *label = Control<QLabel>(QStringLiteral("LabelDO2"));
  auto *speed = Control<QToolButton>(QStringLiteral("SpeedDO2"));
  ASSERT_TRUE(label && speed);
  EXPECT_EQ(speed->text(), "Control");
  // A click offers the opposite of what the label shows. It has to read "ON" before the clicks
  // below, or they would ask to switch the relay on.
  ASSERT_TRUE(WaitFor([&] { return label->text() == "ON"; })) << label->text().toStdString();
  // The profile's relay 1 is set and its inputs read 1, 0, 1, 0: "ON" in red, "OFF" in lime.
  const auto shows = [&](const char *Name, const char *Text, QColor Color) {
    // Control records a failure for a missing label even while this is being polled. The waiting
    // is therefore for text and colour; the labels themselves must exist from the start.
    auto *state = Control<QLabel>(QString::fromLatin1(Name));
    return state && state->text() == Text && state->palette().color(QPalette::Active, QPalette::WindowText) == Color;
  };
  const QColor red(Qt::red), lime(0x00, 0xFF, 0x00);
  EXPECT_TRUE(WaitFor([&] {
    return shows("LabelDO1", "ON", red) && shows("LabelDI1", "ON", red) && shows("LabelDI2", "OFF", lime) &&
           shows("LabelDI3", "ON", red) && shows("LabelDI4", "OFF", lime);
  }));
  Shoot(*page, QStringLiteral("kelvrox-digital-io.png"));
  ScriptedDialogs dialogs;
  // Answers are scripted one click at a time, No first. The label still reads "ON" at the second
  // click, so both clicks ask the same question.
  Answering(dialogs, TMsgResult::No);
  speed->click();
  Answering(dialogs, TMsgResult::Yes);
  speed->click();
  EXPECT_EQ(dialogs.Messages(), QStringList({"Confirm: Are you sure you want to switch Relay 2 off?",
                                             "Confirm: Are you sure you want to switch Relay 2 off?"}));
  ASSERT_TRUE(Settled());
  // A count of exactly 1 covers both clicks: the No sent nothing and the Yes sent one request.
  EXPECT_EQ(Count(QStringLiteral("05,05,00,01,00,00")), 1);
  EXPECT_EQ(sim->bank().read(kAddress, Table::Coils, 1, 1), QList<quint16>({0}));
  // The label changes with a later coil read and not with the click, so it is waited for although
  // the coil itself is already 0.
  EXPECT_TRUE(WaitFor([&] { return label->text() == "OFF"; })) << label->text().toStdString();
}

TEST_P(KelVroXReadingsE2E, TrendingFlagWritesTheNewestRecordNumber) {
  OpenPage(41);
  auto *pointer = Control<QLabel>(QStringLiteral("LabelTimeRecPointer"));
  auto *button = Control<QPushButton>(QStringLiteral("ButtonTimeRecStat"));
  ASSERT_TRUE(pointer && button);
  // The page shows the meter's pointer; the label's text at the click is what is written.
  ASSERT_TRUE(WaitFor([&] { return pointer->text() == "336"; })) << pointer->text().toStdString();
  // Pairs of label text and the word expected in register 0x1070: "336" is written as 0, "17" as
  // 0x0011 and an empty label as 0.
  const std::pair<const char *, quint16> cases[] = {{"336", 0}, {"17", 0x0011}, {"", 0}};
  for (const auto &[text, word] : cases) {
    SCOPED_TRACE(text);
    // Two of the cases write 0, so the register starts from a value that cannot be mistaken for a
    // result.
    sim->bank().write(kAddress, Table::HoldingRegisters, 0x1070, {0x7777});
    ScriptedDialogs dialogs;
    Answering(dialogs, TMsgResult::Yes);
    // Set directly before the click, because polling may put the meter's own pointer back as soon
    // as events are handled.
    pointer->setText(QString::fromLatin1(text));
    button->click();
    ASSERT_TRUE(Settled());
    // Writes of earlier cases stay in the log, so the last match is the one that belongs to this
    // click. WordToHexText brings its own leading comma: 17 completes the text with ",00,11".
    EXPECT_EQ(Received().filter(QStringLiteral("05,10,10,70,")).last(),
              "05,10,10,70,00,01,02" + WordToHexText(word));
    EXPECT_EQ(Registers(0x1070, 1), QList<quint16>({word}));
  }
}

TEST_P(KelVroXReadingsE2E, EnergyPresetsWriteTheCounterInTenths) {
  OpenPage(8);
  auto *label = Control<QLabel>(QStringLiteral("LabelEp_pos"));
  ASSERT_NE(label, nullptr);
  // The page shows the meter's counter, underlined as a link.
  ASSERT_TRUE(WaitFor([&] { return label->text().endsWith(" kWh"); })) << label->text().toStdString();
  EXPECT_TRUE(label->font().underline());
  EXPECT_TRUE(label->isEnabled());
  struct Case {
    const char *entered;
    QList<quint16> words; // empty: refused
  };
  // The counter is 32 bits in tenths, high word first. 1234.5 becomes 12345, which is 0x3039, and
  // 12.34 keeps one decimal and becomes 123. 429496729.5 is 4294967295 tenths, the largest value
  // that fits; 429496729.6 would need one more, so it is refused, as is -1.
  const Case cases[] = {{"0", {0, 0}}, {"12.34 kWh", {0, 123}}, {"1234.5", {0x0000, 0x3039}},
                        {"429496729.5", {0xFFFF, 0xFFFF}}, {"-1", {}}, {"429496729.6", {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entered);
    // Both words start from a pattern no case writes, so a refused entry can be shown to leave the
    // counter alone.
    sim->bank().write(kAddress, Table::HoldingRegisters, 0x11B2, {0x5555, 0x5555});
    ScriptedDialogs dialogs;
    Gate(dialogs);
    dialogs.AnswerText(QString::fromLatin1(c.entered));
    const qsizetype queued = QueuedRequests(*x).size();
    // The text offered is the label's at the click (the cyclic read may have written it anew).
    label->setText(QStringLiteral("12345.6 kWh"));
    QTest::mouseClick(label, Qt::LeftButton);
    // On TCP the password prompt may stand before the input box in Shown, so the box is searched
    // for by its kind and not by position.
    const auto offered = std::find_if(dialogs.Shown.begin(), dialogs.Shown.end(), [](const auto &d) {
      return d.Kind == ScriptedDialogs::DialogKind::InputQuery;
    });
    ASSERT_NE(offered, dialogs.Shown.end());
    EXPECT_EQ(offered->Caption, "Initializing energy (Are you sure?)");
    EXPECT_EQ(offered->Text, "Please input new value: (kWh/kvarh/kVAh)");
    // The unit is cut from the label's text "12345.6 kWh" before the number is offered for
    // editing.
    EXPECT_EQ(offered->Offered, "12345.6");
    if (c.words.isEmpty()) {
      // Compared before Settled runs, since Settled queues a request of its own and would change
      // the size.
      EXPECT_EQ(QueuedRequests(*x).size(), queued);
      ASSERT_EQ(dialogs.Messages().size(), 1);
      EXPECT_TRUE(dialogs.Messages()[0].startsWith("Error: ")) << dialogs.Messages()[0].toStdString();
      ASSERT_TRUE(Settled());
      EXPECT_EQ(Registers(0x11B2, 2), QList<quint16>({0x5555, 0x5555}));
      continue;
    }
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Received().filter(QStringLiteral("05,10,11,B2,")).last(),
              "05,10,11,B2,00,02,04" + WordToHexText(c.words[0]) + WordToHexText(c.words[1]));
    EXPECT_EQ(Registers(0x11B2, 2), c.words);
  }
}

TEST_P(KelVroXReadingsE2E, SetDeviceClockWithPcTimeFollowsTheQueueAndACustomTimeIsQueued) {
  OpenPage(42);
  // A null name makes findChild match by type alone, which is enough to find the clock group on
  // this page.
  auto *clock = Control<TDeviceClockGroup>(QString());
  auto *button = Control<QPushButton>(QStringLiteral("ButtonCaliClock"));
  ASSERT_TRUE(clock && button);
  EXPECT_EQ(button->text(), "Set Device Clock");
  EXPECT_TRUE(clock->RadioButtonPCTime->isChecked());
  const QString marker = QStringLiteral("00,03,10,13,00,07");
  {
    ScriptedDialogs dialogs;
    Answering(dialogs, TMsgResult::Yes);
    // This read is placed in the queue before the click, and the clock write has to reach the
    // meter after it.
    QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{marker});
    const qsizetype queued = QueuedRequests(*x).size();
    button->click();
    EXPECT_EQ(dialogs.Messages(), QStringList({"Confirm: Are you sure you want to set device clock?"}));
    EXPECT_EQ(QueuedRequests(*x).size(), queued) << "Use PC Time queues nothing at once";
    // With PC time the click leaves only this mark. The write is sent later, so neither the queue
    // nor Settled can tell when it has gone, and the wait below looks for it in the received
    // texts.
    EXPECT_TRUE(ClockSetRequested(*x));
    ASSERT_TRUE(WaitFor([&] { return !Received().filter(QStringLiteral("05,10,10,80,00,06,0C,")).isEmpty(); }));
    ASSERT_TRUE(Settled());
    const QStringList received = Received();
    const qsizetype sent = received.lastIndexOf(AtDevice(marker));
    // The time sent is not known in advance, so the write is recognised by its head: start 0x1080,
    // six registers, 0C for twelve data bytes. The loop keeps the position of the last match.
    qsizetype write = -1;
    for (qsizetype i = 0; i < received.size(); ++i)
      if (received[i].startsWith(QStringLiteral("05,10,10,80,00,06,0C,"))) write = i;
    ASSERT_GE(write, 0);
    EXPECT_GT(write, sent);
    // Only the year is compared, because the smaller fields move on between sending and checking.
    EXPECT_EQ(Registers(0x1080, 1), QList<quint16>({quint16(QDate::currentDate().year())}));
  }
  // The custom pickers start at 1 January 2000, 00:00:00.
  EXPECT_EQ(clock->DatePickerCustomTime->date(), QDate(2000, 1, 1));
  EXPECT_EQ(clock->TimePickerCustomTime->time(), QTime(0, 0, 0));
  // A custom time is a fixed value, so unlike PC time it goes through the queue as an ordinary
  // request and can be checked byte for byte.
  clock->RadioButtonCustomTime->setChecked(true);
  clock->DatePickerCustomTime->setDate(QDate(2012, 2, 29));
  clock->TimePickerCustomTime->setTime(QTime(10, 20, 30));
  ScriptedDialogs dialogs;
  Answering(dialogs, TMsgResult::No);
  button->click();
  // Polling may have queued reads of its own, so the queue need not be empty after No; it must not
  // begin with a clock write.
  EXPECT_TRUE(QueuedRequests(*x).isEmpty() || !QueuedRequests(*x).first().startsWith("00,10,10,80"));
  Answering(dialogs, TMsgResult::Yes);
  button->click();
  ASSERT_TRUE(Settled());
  // Each field takes one word: 2012 is 07,DC, February 00,02, day 29 00,1D, then 10:20:30 as
  // 00,0A, 00,14 and 00,1E.
  EXPECT_EQ(Received().filter(QStringLiteral("05,10,10,80,")).last(),
            "05,10,10,80,00,06,0C,07,DC,00,02,00,1D,00,0A,00,14,00,1E");
  EXPECT_EQ(Registers(0x1080, 6), QList<quint16>({2012, 2, 29, 10, 20, 30}));
}

TEST_P(KelVroXReadingsE2E, SystemStatusPanelsByModel) {
  // The page on show (HZ): every panel and every reset button.
  ASSERT_NE(qobject_cast<TFrameYX_SystemStatus *>(OpenPage(41)), nullptr);
  // The order of these names is the order of the flags in Case::shown further down; buttons and
  // captions are paired by index in the same way.
  const QStringList names{"PanelAlarmWaveFlag", "PanelAlarmWavePointer", "PanelSOEWaveTrendFlag",
                          "PanelSOEWaveTrendPointer", "PanelTimeZoneSettings"};
  const QStringList buttons{"ButtonClearAlarmFlag", "ButtonClearSOEFlag", "ButtonClearWaveFlag", "ButtonTimeRecStat",
                            "ButtonDevRunTimeClear"};
  const QStringList captions{"Reset Alarm Log", "Reset SOE Log", "Reset Waveform Log", "Reset Trending Log",
                             "Reset Device Run-Time"};
  for (int i = 0; i < buttons.size(); ++i) {
    auto *button = Control<QPushButton>(buttons[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), captions[i]);
    // isVisibleTo asks whether the button would show if the page did, so the answer depends on
    // hidden panels in between and not on whether the window is on screen.
    EXPECT_TRUE(button->isVisibleTo(Ui(x)->CurrentPage)) << buttons[i].toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(Shoot(*x, QStringLiteral("kelvrox-system-status-commands.png")));
  // The page as each model's window builds it (its constructor applies the
  // model's rule): the SOE, waveform and trending rows lie inside the alarm
  // rows' panels, so Kelvro-HU shows neither.
  struct Case {
    int model;
    QList<bool> shown;
  };
  // Read by column against names: for Kelvro-HV the two alarm panels are shown while the SOE
  // panels and the time zone panel are not.
  const Case cases[] = {{kmKelvroHU, {false, false, false, false, true}},
                        {kmKelvroHV, {true, true, false, false, false}},
                        {kmKelvroHW, {true, true, true, true, false}},
                        {kmKelvroHZ, {true, true, true, true, true}}};
  for (const Case &c : cases) {
    // A page of the HZ window hides nothing; then the model's rule.
    auto page = std::make_unique<TFrameYX_SystemStatus>(Ui(x));
    // ApplyModel runs on a fresh page for each model, so panels hidden for one model cannot affect
    // the next.
    page->ApplyModel(c.model);
    for (int i = 0; i < names.size(); ++i) {
      auto *panel = page->findChild<QWidget *>(names[i]);
      ASSERT_NE(panel, nullptr) << names[i].toStdString();
      EXPECT_EQ(panel->isVisibleTo(page.get()), c.shown[i]) << c.model << " " << names[i].toStdString();
    }
    // The button lies inside PanelSOEWaveTrendFlag, the third name, and must share its visibility.
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("ButtonClearSOEFlag"))->isVisibleTo(page.get()),
              c.shown[2]);
    // Kelvro-HV is the one model here that shows the outer alarm panel without the rows nested in
    // it, so the panel's height limit is checked for it.
    if (c.model == kmKelvroHV) {
      EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("PanelAlarmWaveFlag"))->maximumHeight(), 44);
    }
  }
}

// ---- Logs ----------------------------------------------------------------------------

TEST_P(KelVroXReadingsE2E, AlarmLogShowsTheMetersRecordsColouredAndSavesThem) {
  ASSERT_NE(qobject_cast<TFrameYX_Alarm *>(OpenPage(38)), nullptr);
  // The frame may build the page anew (a node's time stamp renamed it): the page as it shows.
  ASSERT_TRUE(WaitFor([&] {
    const auto *shown = Page<TFrameYX_Alarm>(x);
    return shown && !shown->CellText(15, 6).isEmpty() && !shown->CellText(0, 5).isEmpty();
  })) << "page " << x->PageIndex;
  // Fetched again after the wait, because a page pointer taken before it may belong to a page the
  // frame has since replaced.
  auto *page = Page<TFrameYX_Alarm>(x);
  const TMeterRatios ratios = x->Settings.Ratios();
  // The expected values go through the same FormatItemValue with the window's current ratios, so
  // the test does not depend on which ratios the meter holds.
  const QStringList row0{"1", FormatDeviceDateTime(2026, 3, 1, 8, 15, 30), "120", "Volts AN",
                         KelVroX::FormatItemValue(1, 2420, ratios), "AND Out", "3"};
  const QStringList row1{"2", FormatDeviceDateTime(2026, 3, 1, 8, 16, 2), "340", "I A",
                         KelVroX::FormatItemValue(9, 2500, ratios), "In", "10"};
  for (int column = 0; column < 7; ++column) {
    EXPECT_EQ(page->CellText(0, column), row0[column]) << column;
    EXPECT_EQ(page->CellText(1, column), row1[column]) << column;
  }
  // An empty text on both sides would have passed the comparison above, so the formatted value is
  // checked to hold something.
  EXPECT_FALSE(row0[4].isEmpty());
  EXPECT_EQ(page->List->CellColor(0, 5), QColor(Qt::red));
  EXPECT_EQ(page->List->CellColor(1, 5), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(page->List->CellColor(0, 3), QColor(Qt::blue));

  // A second block of 80 words (one short) changes nothing.
  const QString row9 = page->CellText(8, 1);
  // The start register is the one of the second block, which fills the rows from index 8 on; the
  // row with index 8 is therefore the one watched.
  page->ShowRegisters(0x1590, QVector<uint16_t>(80, 0x0101));
  EXPECT_EQ(page->CellText(8, 1), row9);
  // An item code past the table leaves channel and value empty.
  QVector<uint16_t> unknown(81, 0);
  // Item code 247 is the unknown one; words 3 to 5 give the record the date 2026-01-01. The status
  // is still expected to read "Out", so the row is filled and not skipped.
  unknown[0] = 0x0001, unknown[1] = 247, unknown[3] = 2026, unknown[4] = 1, unknown[5] = 1;
  page->FillAlarmLogRows(8, unknown);
  EXPECT_EQ(page->CellText(8, 3), "");
  EXPECT_EQ(page->CellText(8, 4), "");
  EXPECT_EQ(page->CellText(8, 5), "Out");

  ASSERT_NO_FATAL_FAILURE(Shoot(*x, QStringLiteral("kelvrox-alarm-log.png")));

  // Saved while polling goes on: stop first so the rows stay as they are.
  StopPolling();
  QTemporaryDir folder;
  // Returns the messages the save produced; an empty list means it finished without one.
  const auto save = [&](const QString &Name, int Filter) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(folder.filePath(Name), Filter);
    page->ButtonSave->click();
    return dialogs.Messages();
  };
  QByteArray text, csv;
  // Row -1 stands for the header line, followed by the 16 records. The expected files are built
  // from the cells on show, with tabs for text, commas for CSV and CR LF after every line.
  for (int row = -1; row < 16; ++row) {
    QStringList cells;
    for (int column = 0; column < 7; ++column)
      cells << (row < 0 ? page->ListViewAlarm->headerItem()->text(column) : page->CellText(row, column));
    text += cells.join(u'\t').toUtf8() + "\r\n";
    csv += cells.join(u',').toUtf8() + "\r\n";
  }
  EXPECT_TRUE(text.startsWith("No.\tTime Stamp\tms\tAlarm Channel\tValue\tStatus\tLimit ID\r\n1\t"));
  EXPECT_TRUE(save(QStringLiteral("alarm.TXT"), 3).isEmpty());
  EXPECT_EQ(FileBytes(folder.filePath("alarm.TXT")), text);
  // The name is given without an extension; with filter 2 the file is expected to be written as
  // alarm.csv.
  EXPECT_TRUE(save(QStringLiteral("alarm"), 2).isEmpty());
  EXPECT_EQ(FileBytes(folder.filePath("alarm.csv")), csv);
  EXPECT_TRUE(save(QStringLiteral("alarm.xlsx"), 1).isEmpty());
  const OpenpyxlBook book = ReadWithOpenpyxl(folder.filePath("alarm.xlsx"));
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  // Cells are addressed by row and column from 1, with the header in row 1. List row 0 is thus
  // sheet row 2, and its status, column index 5, is sheet column 6.
  EXPECT_EQ(book.Sheets[0].Cells.value({1, 7}).Value.toString(), "Limit ID");
  EXPECT_EQ(book.Sheets[0].Cells.value({2, 6}).Value.toString(), "AND Out");
  EXPECT_EQ(book.Sheets[0].Cells.value({3, 4}).Value.toString(), "I A");
}

TEST_P(KelVroXReadingsE2E, SoeLogShowsTheInputsOfEachRecord) {
  ASSERT_NE(qobject_cast<TFrameYX_SOE *>(OpenPage(37)), nullptr);
  // Waits for both the last and the first of the 20 rows, since one filled end does not show that
  // the other has been read.
  ASSERT_TRUE(WaitFor([&] {
    const auto *shown = Page<TFrameYX_SOE>(x);
    return shown && !shown->CellText(19, 6).isEmpty() && !shown->CellText(0, 3).isEmpty();
  }));
  auto *page = Page<TFrameYX_SOE>(x);
  EXPECT_EQ(page->CellText(0, 1), FormatDeviceDateTime(2026, 3, 1, 0, 0, 7));
  EXPECT_EQ(page->CellText(0, 2), "0");
  EXPECT_EQ((QStringList{page->CellText(0, 3), page->CellText(0, 4), page->CellText(0, 5), page->CellText(0, 6)}),
            QStringList({"ON", "OFF", "ON", "OFF"}));
  EXPECT_EQ(page->CellText(19, 2), "475");
  EXPECT_EQ(page->List->CellColor(0, 3), QColor(Qt::red));
  EXPECT_EQ(page->List->CellColor(0, 4), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(page->List->CellColor(0, 1), QColor(Qt::blue));
  StopPolling();
  QTemporaryDir folder;
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(folder.filePath("soe.csv"), 1);
  page->ButtonSave->click();
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  const QList<QByteArray> lines = FileBytes(folder.filePath("soe.csv")).split('\n');
  // One header, 20 records and the empty piece after the final line break make 22. Splitting at
  // the line feed leaves the carriage return on each line, as the comparisons below expect.
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[0], "No.,Time Stamp,ms,DI 1,DI 2,DI 3,DI 4\r");
  EXPECT_EQ(lines[1], ("1," + FormatDeviceDateTime(2026, 3, 1, 0, 0, 7) + ",0,ON,OFF,ON,OFF\r").toUtf8());
}

// ---- Drawings ------------------------------------------------------------------------

// Whether Image has a pixel of Colour within 2 pixels of Point.
bool HasColourNear(const QImage &Image, QPoint Point, const QColor &Colour) {
  // Searches a square of 5 by 5 pixels, which allows for rounding in the drawing. The colour must
  // match exactly, and points outside the image are skipped.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (Image.valid(Point + QPoint(dx, dy)) && Image.pixelColor(Point + QPoint(dx, dy)) == Colour) return true;
  return false;
}

// Gives the pixel at Fraction of the outer circle's radius in the direction Degrees: with a radius
// of 100, a Fraction of 0.6 lies 60 pixels from the centre. A phasor's colour can be found there
// only if the phasor is at least that long.
QPoint Along(const TPhasorDiagram &Diagram, double Fraction, double Degrees) {
  return PhasorTip(Diagram.Centre(), Fraction * Diagram.Radius(), Degrees);
}

TEST_P(KelVroXReadingsE2E, PhaseAnglesDrawTheMetersPhasors) {
  ASSERT_NE(qobject_cast<TFrameYX_PhaseAngle *>(OpenPage(7)), nullptr);
  ASSERT_TRUE(WaitFor([&] {
    const auto *shown = Page<TFrameYX_PhaseAngle>(x);
    return shown && shown->PaintBoxPA->HasPhasors();
  })) << "page " << x->PageIndex;
  auto *page = Page<TFrameYX_PhaseAngle>(x);
  const auto &phasors = page->PaintBoxPA->Phasors();
  ASSERT_EQ(phasors.size(), 6);
  EXPECT_EQ(phasors[1].Label, "V B");
  // -120 degrees is the same direction as 240, in the lower half of the diagram, so the label
  // belongs below the tip.
  EXPECT_EQ(PhasorLabelSide(phasors[1].Angle), TPhasorLabelSide::Below) << "-1200 tenths: 240 degrees";
  ASSERT_NO_FATAL_FAILURE(Shoot(*x, QStringLiteral("kelvrox-phase-angles.png")));
  const QImage image = page->PaintBoxPA->grab().toImage();
  // I A at -15 degrees in yellow, I C at 105 in red, V B at 240 in black; nothing at 45 degrees.
  EXPECT_TRUE(HasColourNear(image, Along(*page->PaintBoxPA, 0.6, -15), kPhasorPhaseAColor));
  EXPECT_TRUE(HasColourNear(image, Along(*page->PaintBoxPA, 0.6, 105), kPhasorPhaseCColor));
  EXPECT_TRUE(HasColourNear(image, Along(*page->PaintBoxPA, 0.6, 240), kPhasorVoltageColor));
  // The counter-check: at 45 degrees no phasor is expected, so finding these colours there would
  // mean the search also matches something other than phasors.
  const QPoint empty = Along(*page->PaintBoxPA, 0.6, 45);
  EXPECT_FALSE(HasColourNear(image, empty, kPhasorVoltageColor));
  EXPECT_FALSE(HasColourNear(image, empty, kPhasorPhaseAColor));
}

TEST_P(KelVroXReadingsE2E, SequenceTabsDrawTheirSystemsWithMagnitudesAndAngle) {
  ASSERT_NE(qobject_cast<TFrameYX_PhaseSequence *>(OpenPage(6)), nullptr);
  // Looks up the page and the label at every call and gives null while the page is not there, so
  // it can be polled while the page is being built.
  const auto label = [&](const char *Name) {
    const auto *shown = Page<TFrameYX_PhaseSequence>(x);
    return shown ? shown->findChild<QLabel *>(QString::fromLatin1(Name)) : nullptr;
  };
  ASSERT_TRUE(WaitFor([&] { return label("LabelPS_UaM_pos") && !label("LabelPS_UaM_pos")->text().isEmpty(); }));
  auto *page = Page<TFrameYX_PhaseSequence>(x);
  // Does not check for null, so it may be used only after the wait above has seen the labels.
  const auto text = [&](const char *Name) { return label(Name)->text(); };
  EXPECT_EQ(text("LabelPS_UaM_pos"), "57.7 V");
  EXPECT_EQ(text("LabelPS_IaM_pos"), "2.500 A");
  EXPECT_EQ(text("LabelPS_UIa_pos"), "345.0 " + DegreeSignText());
  EXPECT_EQ(text("LabelPS_UaM_zero"), "0.0 V");
  EXPECT_EQ(text("LabelPS_IaM_zero"), "0.000 A");
  // Nominal 100 V secondary and 5 A rated: the phasors' share of the outer circle.
  const auto &positive = page->PaintBoxPos->Phasors();
  ASSERT_EQ(positive.size(), 6);
  // 57.7 V over 100 V is 0.577 and 2.500 A over 5 A is 0.5. The voltages come first in the list
  // and the currents start at index 3.
  EXPECT_NEAR(positive[0].Length, 0.577, 1e-9);
  EXPECT_NEAR(positive[3].Length, 0.5, 1e-3);
  // The zero sequence's phasors have no length: only their heads at the centre.
  const QImage zero = page->PaintBoxZero->grab().toImage();
  EXPECT_TRUE(HasColourNear(zero, page->PaintBoxZero->Centre(), kPhasorPhaseCColor));
  const QImage image = page->PaintBoxPos->grab().toImage();
  // Probed at 0.4 and not at 0.6 as on the phase angle page, because this current phasor ends at
  // 0.5 of the radius. 345 degrees is the angle shown in the label.
  EXPECT_TRUE(HasColourNear(image, Along(*page->PaintBoxPos, 0.4, 345), kPhasorPhaseAColor));
  ASSERT_NO_FATAL_FAILURE(Shoot(*x, QStringLiteral("kelvrox-positive-sequence.png")));
}

TEST_P(KelVroXReadingsE2E, VoltageSpectrumStepsItsRangeAndMarksItsBars) {
  ASSERT_NE(qobject_cast<TFrameYX_THD_V *>(OpenPage(4)), nullptr);
  // Values is empty or short until the harmonics have been read; the titles and axis limits are
  // checked on a chart that has its data.
  ASSERT_TRUE(WaitFor([&] {
    const auto *shown = Page<TFrameYX_THD_V>(x);
    return shown && shown->Charts->Chart(0)->Values().size() > 2;
  }));
  auto *page = Page<TFrameYX_THD_V>(x);
  TBarChart *chart = page->Charts->Chart(0);
  EXPECT_EQ(chart->Title(), "Harmonic Spectrum Volts AN/AB (2nd~31st)");
  EXPECT_EQ(page->Charts->Chart(2)->Title(), "Harmonic Spectrum Volts CN/BC (2nd~31st)");
  EXPECT_EQ(chart->BottomFirst(), 2);
  EXPECT_EQ(chart->BottomLast(), 31);
  ASSERT_NO_FATAL_FAILURE(Shoot(*x, QStringLiteral("kelvrox-voltage-spectrum.png")));
  auto *up = page->findChild<QToolButton *>(QStringLiteral("SpBtnUp_Va"));
  auto *down = page->findChild<QToolButton *>(QStringLiteral("SpBtnDown_Va"));
  ASSERT_TRUE(up && down);
  EXPECT_EQ(chart->LeftAxisMaximum(), 10);
  struct Step {
    QToolButton *button;
    double from, to;
  };
  // The range moves in steps of 5 up to 20 and then to 30. The second row shows that 5 is the
  // lower end: a click on "down" there changes nothing. Each row starts where the one before
  // ended.
  const Step steps[] = {{down, 10, 5}, {down, 5, 5}, {up, 5, 10}, {up, 10, 15}, {up, 15, 20},
                        {down, 20, 15}, {up, 15, 20}, {up, 20, 30}};
  for (const Step &s : steps) {
    ASSERT_EQ(chart->LeftAxisMaximum(), s.from);
    s.button->click();
    EXPECT_EQ(chart->LeftAxisMaximum(), s.to) << s.from;
  }
  // At steps of 10, seven clicks lead from 30 to 100; the remaining ones must not go past it.
  for (int i = 0; i < 10; ++i) up->click();
  EXPECT_EQ(chart->LeftAxisMaximum(), 100);
  EXPECT_EQ(page->Charts->Chart(1)->LeftAxisMaximum(), 10) << "each chart steps alone";
  // A harmonic of 2.25 % is marked "2.2"; one of 0 has no mark.
  StopPolling();
  // Polling has been stopped so that no reply overwrites these words. The first word belongs to
  // the 2nd harmonic and counts hundredths of a percent: 225 is 2.25 %, marked with one decimal.
  // MarkText is asked by harmonic number, not by position in the block.
  QVector<uint16_t> words(102, 0);
  words[0] = 225;
  page->ShowRegisters(0x404A, words);
  EXPECT_EQ(chart->MarkText(2), "2.2");
  EXPECT_EQ(chart->MarkText(3), "");
}

// Every test above runs once for each of the two lines, with a simulator of its own each time.
INSTANTIATE_TEST_SUITE_P(Lines, KelVroXReadingsE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           // The text becomes the last part of the test's name, where GoogleTest
                           // requires it to be unique and free of spaces and punctuation.
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelVroXReadingsE2ETest
