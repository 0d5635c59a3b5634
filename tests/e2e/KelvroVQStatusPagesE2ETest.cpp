// The VQ family's "System Status" and "Device Information" pages in the
// running main window against pelora-sim's kelvro-vq, -vqd and -vqt, over
// Modbus TCP and over a serial pty: the clock with its weekday, run time,
// temperature, modules and field-bus address as the meters hold them; "Set
// Device Clock" from a custom time in the layout of each model and firmware
// (the meter then holds that time) and from the PC's time as the next
// cyclic request; the three commands with their questions; the identity,
// versions, frequency, serial number and module list; the pages grabbed to PNG.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_MeterInfo.h"
#include "families/vq/frmYQ_SystemStatus.h"
#include "framework/DeviceClockGroup.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQStatusPagesE2ETest {
namespace {

constexpr uint8_t kVQTAddress = 1;
constexpr uint8_t kVQAddress = 2;
constexpr uint8_t kVQDAddress = 3;
constexpr Table H = Table::HoldingRegisters;

// Twelve or more characters as registers, two to a word.
QList<quint16> Characters(const QByteArray &Text) {
  QList<quint16> words;
  for (int i = 0; i + 1 < Text.size(); i += 2) words << quint16(quint8(Text[i]) << 8 | quint8(Text[i + 1]));
  return words;
}

class KelvroVQStatusPagesE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                               public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // A VQT from "2.10", a 1 A VQ on "2.21" and a VQD on "1.30" at 50 Hz, on one connection.
  void StartMeters() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQTAddress, "kelvro-vqt", 10, "Kelvro VQT", "Feeder VQT"},
                                            {kVQAddress, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"},
                                            {kVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}},
                                           GetParam(), [](MeterBank &bank) {
                                             bank.write(kVQTAddress, H, 0xF000, Characters("CG5A1.002.10"));
                                             bank.write(kVQAddress, H, 0xF000, Characters("CA1A1.002.21"));
                                             bank.write(kVQDAddress, H, 0xF000, Characters("CB5A1.101.30"));
                                             bank.write(kVQDAddress, H, 0xF112, {0, 0, 0});
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    vqt = Window(vqVQT);
    vq = Window(vqVQ);
    vqd = Window(vqVQD);
    ASSERT_TRUE(vqt && vq && vqd);
    ASSERT_TRUE(WaitFor([&] { return Ui(vqt)->CurrentPage && Ui(vq)->CurrentPage && Ui(vqd)->CurrentPage; }));
    StartPolling();
  }

  // Window in front on Page, its identity and General block (the password a write is checked against) read.
  void Show(TFormKelvroVQForm *Window, const QString &Page) {
    Activate(Window);
    OpenReadings(Window, Page);
    ASSERT_TRUE(WaitFor([&] { return !Window->FirmwareVersion.isEmpty() && !Window->DevicePassword.isEmpty(); }));
  }

  // The requests the meter at Address received, without the check sum or the TCP header.
  QStringList Received(uint8_t Address) const {
    QStringList texts;
    for (const LoggedRequest &r : sim->bank().requests()) {
      const QByteArray pdu = Serial() ? r.frame.chopped(2) : r.frame.mid(6);
      if (!pdu.isEmpty() && quint8(pdu[0]) == Address) texts << QString::fromLatin1(pdu.toHex(',').toUpper());
    }
    return texts;
  }

  void Click(TFormKelvroVQForm *Window, const QString &Button) { Find<QPushButton>(Window, Button)->click(); }

  // A custom date and time on the page's clock group.
  void ChooseCustomTime(TFormKelvroVQForm *Window, const QDateTime &Time) {
    auto *clock = Page<TFrameYQ_SystemStatus>(Window)->GroupBox20;
    clock->RadioButtonCustomTime->setChecked(true);
    clock->DatePickerCustomTime->setDate(Time.date());
    clock->TimePickerCustomTime->setTime(Time.time());
  }

  TFormKelvroVQForm *vqt = nullptr;
  TFormKelvroVQForm *vq = nullptr;
  TFormKelvroVQForm *vqd = nullptr;
};

TEST_P(KelvroVQStatusPagesE2E, TheStatusPageShowsWhatTheMeterHolds) {
  StartMeters();
  const QColor lime(0x00, 0xFF, 0x00), red(Qt::red);
  struct Case {
    TFormKelvroVQForm *Window;
    QString Clock;
    bool Temperature;
  };
  // The simulator's clock: Tuesday 2026-12-15 09:30:00; the VQ reads it without the weekday.
  const QString stamp = FormatDeviceDateTime(2026, 12, 15, 9, 30, 0);
  for (const Case &c : {Case{vqt, stamp + ", TUE", false}, Case{vq, stamp, true}}) {
    Show(c.Window, "System Status");
    ASSERT_TRUE(WaitFor([&] { return Text(c.Window, "LabelDevClock") == c.Clock; })) << Text(c.Window, "LabelDevClock").toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Text(c.Window, "LabelProfibusAddr").isEmpty(); }));
    EXPECT_EQ(Text(c.Window, "LabelDevRunTime"), "1234.56 Hours");
    EXPECT_EQ(Find(c.Window, "LabelDevTemp")->isVisible(), c.Temperature);
    EXPECT_EQ(Find(c.Window, "LabelDevTempCaption")->isVisible(), c.Temperature);
    EXPECT_EQ(Text(c.Window, "LabelDevTemp"), "-5.5 " + CelsiusText());
    EXPECT_EQ(Text(c.Window, "LabelProfibusAddr"), "12");
    // Modules 11, 21 and 31 are fitted.
    const std::pair<const char *, bool> modules[] = {{"LabelM11Status", true},  {"LabelM12Status", false},
                                                     {"LabelM21Status", true},  {"LabelM22Status", false},
                                                     {"LabelM31Status", true},  {"LabelM32Status", false}};
    for (const auto &[name, fitted] : modules) {
      auto *label = Find<QLabel>(c.Window, name);
      EXPECT_EQ(label->text(), fitted ? "Available" : "Not Available") << name;
      EXPECT_EQ(label->palette().color(QPalette::WindowText), fitted ? lime : red) << name;
    }
    EXPECT_EQ(Find<QLabel>(c.Window, "LabelDevClock")->palette().color(QPalette::WindowText), QColor(Qt::blue));
  }
}

TEST_P(KelvroVQStatusPagesE2E, ACustomClockIsWrittenInTheLayoutOfTheModelAndFirmware) {
  StartMeters();
  const QDateTime tuesday(QDate(2024, 3, 5), QTime(14, 7, 9));
  const QString stamp = FormatDeviceDateTime(2024, 3, 5, 14, 7, 9);
  const QString seven = "01,10,10,3F,00,07,0E,00,02,07,E8,00,03,00,05,00,0E,00,07,00,09";
  const QString six = "01,10,10,40,00,06,0C,07,E8,00,03,00,05,00,0E,00,07,00,09";
  struct Case {
    TFormKelvroVQForm *Window;
    uint8_t Address;
    QStringList Requests;
    QString Shown;
  };
  // The VQT from "2.10" with the weekday; the VQ and the VQD below "2.10" without.
  const Case cases[] = {{vqt, kVQTAddress, {seven, "01,03,10,3F,00,07"}, stamp + ", TUE"},
                        {vq, kVQAddress, {six, "01,03,10,40,00,06"}, stamp},
                        {vqd, kVQDAddress, {six, "01,03,10,40,00,06"}, stamp}};
  for (const Case &c : cases) {
    Show(c.Window, "System Status");
    ASSERT_TRUE(WaitFor([&] { return Find(c.Window, "ButtonCaliClock")->isEnabled(); }));
    ChooseCustomTime(c.Window, tuesday);
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*c.Window);
    Click(c.Window, "ButtonCaliClock");
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to set device clock?"});
    EXPECT_EQ(QueuedRequests(*c.Window), queued + c.Requests);
    EXPECT_FALSE(ClockSetRequested(*c.Window));
    // The meter keeps the clock from 0x103F, weekday first; the 6-register form leaves the weekday.
    const QList<quint16> date{2024, 3, 5, 14, 7, 9};
    ASSERT_TRUE(WaitFor([&] { return sim->bank().read(c.Address, H, 0x1040, 6) == date; }));
    if (c.Window == vqt) {
      EXPECT_EQ(sim->bank().read(c.Address, H, 0x103F, 1), QList<quint16>{2});
    }
    ASSERT_TRUE(WaitFor([&] { return Text(c.Window, "LabelDevClock") == c.Shown; }))
        << Text(c.Window, "LabelDevClock").toStdString();
  }
}

TEST_P(KelvroVQStatusPagesE2E, ThePcTimeIsTheNextCyclicRequestAndNoWritesNothing) {
  StartMeters();
  Show(vqt, "System Status");
  ASSERT_TRUE(WaitFor([&] { return Find(vqt, "ButtonCaliClock")->isEnabled(); }));
  {
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    ChooseCustomTime(vqt, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const QStringList queued = QueuedRequests(*vqt);
    Click(vqt, "ButtonCaliClock");
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to set device clock?"});
    EXPECT_EQ(QueuedRequests(*vqt), queued);
    EXPECT_FALSE(ClockSetRequested(*vqt));
  }
  Page<TFrameYQ_SystemStatus>(vqt)->GroupBox20->RadioButtonPCTime->setChecked(true);
  // The reads when polling started are done: only the page's turn is left.
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*vqt).isEmpty() && LoggingQueue(*vqt).isEmpty(); }));
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  const qsizetype before = Received(kVQTAddress).size();
  Click(vqt, "ButtonCaliClock");
  EXPECT_TRUE(QueuedRequests(*vqt).isEmpty()) << "nothing queued at once";
  EXPECT_TRUE(ClockSetRequested(*vqt));
  const QString head = "01,10,10,3F,00,07,0E";
  ASSERT_TRUE(WaitFor([&] { return Received(kVQTAddress).mid(before).filter(head).size() == 1; }));
  // Before the write at most the read under way at the click.
  const QStringList after = Received(kVQTAddress).mid(before);
  qsizetype at = 0;
  while (at < after.size() && !after[at].startsWith(head)) ++at;
  EXPECT_LE(at, 1) << after.join(' ').toStdString();
  EXPECT_FALSE(ClockSetRequested(*vqt));
  const QDate today = QDate::currentDate();
  ASSERT_TRUE(WaitFor([&] {
    return sim->bank().read(kVQTAddress, H, 0x103F, 4) ==
           QList<quint16>{quint16(today.dayOfWeek() % 7), quint16(today.year()), quint16(today.month()),
                          quint16(today.day())};
  }));
}

TEST_P(KelvroVQStatusPagesE2E, TheCommandsAskTheirQuestionsAndWriteTheirRegisters) {
  StartMeters();
  StopPolling();
  Activate(vqt);
  OpenReadings(vqt, "System Status");
  const QStringList buttons{"ButtonCaliClock", "ButtonClearRunTime", "ButtonResetDICounters", "ButtonRestartNetModule"};
  for (const QString &name : buttons) EXPECT_FALSE(Find(vqt, name)->isEnabled()) << name.toStdString();
  StartPolling();
  Show(vqt, "System Status");
  ASSERT_TRUE(WaitFor([&] { return Find(vqt, "ButtonRestartNetModule")->isEnabled(); }));
  for (const QString &name : buttons) EXPECT_TRUE(Find(vqt, name)->isEnabled()) << name.toStdString();
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelDevRunTime") == "1234.56 Hours"; }));

  EXPECT_EQ(Find<QComboBox>(vqt, "ComboDIModule")->currentText(), "ZEM-DQ1A");
  Find<QComboBox>(vqt, "ComboDIModule")->setCurrentIndex(4);
  struct Case {
    QString Button;
    QString Question;
    QString Request;
  };
  const Case cases[] = {
      {"ButtonClearRunTime", "Are you sure you want to reset Device Run-Time?", "01,10,10,11,00,01,02,00,01"},
      {"ButtonResetDICounters", "Are you sure you want to reset DI Counters of ZEM-DQ2B module?",
       "01,10,10,1C,00,01,02,00,05"},
      {"ButtonRestartNetModule", "Are you sure you want to restart ZEM-Net module?", "01,10,10,1A,00,01,02,00,01"},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    RefuseThenConfirm(dialogs);
    const QStringList queued = QueuedRequests(*vqt);
    Click(vqt, c.Button);
    EXPECT_EQ(QueuedRequests(*vqt), queued) << "No writes nothing";
    Click(vqt, c.Button);
    EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: " + c.Question));
    EXPECT_EQ(QueuedRequests(*vqt), queued + QStringList{c.Request}) << "no read-back";
    ASSERT_TRUE(WaitFor([&] { return Received(kVQTAddress).contains(c.Request); })) << c.Request.toStdString();
  }
  // The meter cleared its run time; the next cyclic read shows it.
  ASSERT_TRUE(WaitFor([&] { return Text(vqt, "LabelDevRunTime") == "0.00 Hours"; }));
}

TEST_P(KelvroVQStatusPagesE2E, TheInformationPageShowsIdentityFrequencySerialAndModules) {
  StartMeters();
  Show(vq, "Device Information");
  ASSERT_TRUE(WaitFor([&] {
    return Text(vq, "LabelDevName") == "CA1A (Kelvro VQ 1A)" && !Text(vq, "LabelSerialNo").isEmpty() &&
           !Text(vq, "LabelSysFreq").isEmpty() &&
           !Page<TFrameYQ_MeterInfo>(vq)->ListViewModule->CellText(0, 0).isEmpty();
  }));
  EXPECT_EQ(Text(vq, "LabelFirmVersion"), "1.00");
  EXPECT_EQ(Text(vq, "LabelSoftVersion"), "2.21");
  EXPECT_EQ(Text(vq, "LabelSysFreq"), "60 Hz");
  // The meter pads its serial number with blanks, and the page shows it as it is.
  EXPECT_EQ(Text(vq, "LabelSerialNo"), QString("SN 2026-0001").leftJustified(32));
  const TMaxMinList *list = Page<TFrameYQ_MeterInfo>(vq)->ListViewModule;
  EXPECT_EQ(list->ListViewMaxMin->objectName(), "ListViewModule");
  EXPECT_FALSE(list->ButtonSave->isVisible());
  const QStringList rows[] = {{"A0 (ZEM-DQ1A)", "1.00", "1.01"},  {"", "", ""}, {"B1 (ZEM-DQ2A (A))", "1.00", "1.02"},
                              {"", "", ""},                       {"C0 (ZEM-DQ3A (V))", "1.10", "1.20"},
                              {"", "", ""},                       {"E0 (ZEM-Net)", "2.00", "2.10"},
                              {"P0 (ZEM-Profi)", "1.00", "1.00"}};
  for (int row = 0; row < 8; ++row)
    EXPECT_EQ((QStringList{list->CellText(row, 0), list->CellText(row, 1), list->CellText(row, 2)}), rows[row]) << row;

  // Below "1.40" no serial number; 50 Hz.
  Show(vqd, "Device Information");
  ASSERT_TRUE(WaitFor([&] {
    return Text(vqd, "LabelDevName") == "CB5A (Kelvro VQD)" && !vqd->Block(TKelvroVQBlock::MeterInfo2).isEmpty() &&
           !Text(vqd, "LabelSysFreq").isEmpty();
  }));
  EXPECT_EQ(Text(vqd, "LabelSoftVersion"), "1.30");
  EXPECT_EQ(Text(vqd, "LabelSerialNo"), "");
  EXPECT_EQ(Text(vqd, "LabelSysFreq"), "50 Hz");
}

TEST_P(KelvroVQStatusPagesE2E, TheStatusAndInformationPagesAreGrabbedToPng) {
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  StartMeters();
  const auto shoot = [&](TFormKelvroVQForm *Window, const QString &Name) {
    Sub(Window)->showMaximized();
    QTest::qWait(100);
    // Every read-out shows whole.
    for (auto *label : Ui(Window)->CurrentPage->findChildren<QLabel *>())
      if (label->isVisible() && label->objectName().startsWith("Label")) {
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString();
      }
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  };
  Show(vq, "System Status");
  ASSERT_TRUE(WaitFor([&] { return !Text(vq, "LabelDevClock").isEmpty() && !Text(vq, "LabelProfibusAddr").isEmpty(); }));
  shoot(vq, "kelvro-vq-system-status.png");
  Show(vq, "Device Information");
  ASSERT_TRUE(WaitFor([&] {
    return !Text(vq, "LabelSysFreq").isEmpty() && !Text(vq, "LabelSerialNo").isEmpty() &&
           !Page<TFrameYQ_MeterInfo>(vq)->ListViewModule->CellText(7, 0).isEmpty();
  }));
  shoot(vq, "kelvro-vq-device-information.png");
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQStatusPagesE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQStatusPagesE2ETest
