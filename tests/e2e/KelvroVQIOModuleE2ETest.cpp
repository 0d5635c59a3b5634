// The VQ family's I/O module pages in the running main window against
// pelora-sim's kelvro-vq, over Modbus TCP and over a serial pty: relays
// switched by their "Control" buttons (the question names the relay, the
// coil follows the module order 11, 31, 12, 32, the re-read shows the new
// state), counting inputs showing their counters beside the states of the
// others, analog outputs and inputs, the groups of modules not fitted
// disabled, the "Control" buttons enabled only while polling and the module
// is fitted, and both pages grabbed to PNG.
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_IOModules.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>

#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQIOModuleE2ETest {
namespace {

constexpr uint8_t kAddress = 1;
const QString kPage1 = QStringLiteral("I/O Modules *1");
const QString kPage2 = QStringLiteral("I/O Modules *2");
const QString kCoilRead = QStringLiteral("01,01,00,00,00,08");
const QString kStatusRead = QStringLiteral("01,03,10,2E,00,0A");
// Word 8 of the status block 0x102E: bit i the module fitted in slot 11, 12, 21, 22, 31, 32.
constexpr quint16 kModuleWord = 0x102E + 8;
constexpr quint16 kModules11_12_21_31 = 0x0017;
constexpr quint16 kModules11_21_31 = 0x0015;

class KelvroVQIOModuleE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ>,
                            public testing::WithParamInterface<TSimLine> {
protected:
  bool Serial() const { return GetParam() == TSimLine::Serial; }

  // A Kelvro VQ with modules 11, 12, 21 and 31 fitted, its window in front.
  void StartVQ() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kAddress, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"}}, GetParam(),
                                           [](MeterBank &bank) {
                                             bank.write(kAddress, Table::HoldingRegisters, kModuleWord,
                                                        {kModules11_12_21_31});
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    vq = Window(vqVQ);
    ASSERT_NE(vq, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vq)->CurrentPage != nullptr; })) << "the first page opens";
    Activate(vq);
  }

  // Polling, with Page open and its relays and modules read.
  void PollOn(const QString &Page, const QString &RelayLabel) {
    StartPolling();
    OpenReadings(vq, Page);
    ASSERT_TRUE(WaitFor([&] { return !Text(vq, RelayLabel).isEmpty() && vq->ModulePresent[vqSlot12]; }));
  }

  bool Coil(int Coil) const { return sim->bank().read(kAddress, Table::Coils, quint16(Coil), 1).value(0) != 0; }

  QPushButton *Button(const QString &Name) const { return Find<QPushButton>(vq, Name); }

  TFormKelvroVQForm *vq = nullptr;
};

TEST_P(KelvroVQIOModuleE2E, AControlButtonAsksForItsRelayWritesItsCoilAndTheReReadShowsTheState) {
  StartVQ();
  ASSERT_NO_FATAL_FAILURE(PollOn(kPage1, "LabelM31_RO1"));
  ASSERT_EQ(Text(vq, "LabelM31_RO1"), "OFF");
  {
    // "No" queues nothing.
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    const QStringList queued = QueuedRequests(*vq);
    Button("SpeedM31_RO1")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to switch Relay 311 on?"});
    EXPECT_EQ(QueuedRequests(*vq), queued);
  }
  {
    // A relay whose label is still empty is offered "on".
    Find<QLabel>(vq, "LabelM31_RO2")->clear();
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::No);
    Button("SpeedM31_RO2")->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to switch Relay 312 on?"});
  }
  // The coils run over the modules in the order 11, 31, 12, 32.
  struct Case {
    QString Page, Button, Label, Before, Question, Write;
    int Coil;
  };
  const Case cases[] = {
      {kPage1, "SpeedM31_RO1", "LabelM31_RO1", "OFF", "Relay 311 on", "01,05,00,02,FF,00", 2},
      {kPage1, "SpeedM11_RO1", "LabelM11_RO1", "ON", "Relay 111 off", "01,05,00,00,00,00", 0},
      {kPage2, "SpeedM12_RO2", "LabelM12_RO2", "OFF", "Relay 122 on", "01,05,00,05,FF,00", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Button.toStdString());
    OpenReadings(vq, c.Page);
    ASSERT_TRUE(WaitFor([&] { return Text(vq, c.Label) == c.Before; }));
    ScriptedDialogs dialogs;
    PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    const QStringList queued = QueuedRequests(*vq);
    Button(c.Button)->click();
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to switch " + c.Question + "?"});
    EXPECT_EQ(QueuedRequests(*vq), queued + QStringList({c.Write, kCoilRead}));
    ASSERT_TRUE(WaitFor([&] { return Text(vq, c.Label) == (c.Before == "ON" ? "OFF" : "ON"); }));
    EXPECT_EQ(Coil(c.Coil), c.Before == "OFF");
  }
  EXPECT_EQ(Text(vq, "LabelM32_RO2"), "OFF") << "coil 7";
}

TEST_P(KelvroVQIOModuleE2E, CountingInputsShowTheirCountersInBlueTheOthersTheirStates) {
  StartVQ();
  ASSERT_NO_FATAL_FAILURE(PollOn(kPage1, "LabelM11_RO1"));
  // Modules 11 (DI1, DI2) and 21 (DI1) count pulses; counter c holds 1001 c.
  struct Case {
    const char *Label;
    const char *Text;
  };
  const Case cases[] = {
      {"LabelM11_DI1", "0"},   {"LabelM11_DI2", "1001"}, {"LabelM11_DI3", "ON"},  {"LabelM11_DI4", "OFF"},
      {"LabelM11_DI5", "OFF"}, {"LabelM11_DI6", "ON"},   {"LabelM21_DI1", "6006"}, {"LabelM21_DI2", "ON"},
      {"LabelM21_DI3", "OFF"}, {"LabelM21_DI4", "ON"},   {"LabelM31_DI1", "OFF"}, {"LabelM31_DI2", "ON"},
      {"LabelM31_DI3", "OFF"}, {"LabelM31_DI4", "OFF"},  {"LabelM21_AO1", "12.000 mA"},
      {"LabelM21_AO2", "0.000 mA"}, {"LabelM31_AI1", "10"}, {"LabelM31_AI2", "2000"},
  };
  ASSERT_TRUE(WaitFor([&] {
    for (const Case &c : cases)
      if (Text(vq, c.Label) != c.Text) return false;
    return true;
  })) << Text(vq, "LabelM21_DI1").toStdString() << " " << Text(vq, "LabelM21_DI2").toStdString();
  const auto color = [&](const char *Name) { return Find<QLabel>(vq, Name)->palette().color(QPalette::WindowText); };
  EXPECT_EQ(color("LabelM21_DI1"), QColor(Qt::blue));
  EXPECT_EQ(color("LabelM21_DI2"), QColor(Qt::red));
  EXPECT_EQ(color("LabelM21_DI3"), QColor(0x00, 0xFF, 0x00));
  EXPECT_EQ(color("LabelM21_AO1"), QColor(Qt::blue));
  // Another input state changes the ON/OFF labels, never a counter.
  sim->bank().write(kAddress, Table::DiscreteInputs, 6, {0, 0});
  ASSERT_TRUE(WaitFor([&] { return Text(vq, "LabelM21_DI2") == "OFF"; }));
  EXPECT_EQ(Text(vq, "LabelM21_DI1"), "6006");
  // Page 2: module 22's outputs in volts by its own type (the last of its
  // words in 0x109E, read as the page opens); AO 1 at 5 V (a single).
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x109E + 23 + 6, {2});
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x4381 + 12, {0x40A0, 0x0000});
  OpenReadings(vq, kPage2);
  ASSERT_TRUE(WaitFor([&] { return Text(vq, "LabelM22_AO1") == "5.000 V" && Text(vq, "LabelM12_DI2") == "ON"; }));
  EXPECT_EQ(Text(vq, "LabelM22_AO2"), "0.000 V");
  EXPECT_EQ(Text(vq, "LabelM32_DI3"), "ON");
  EXPECT_EQ(Text(vq, "LabelM32_AI1"), "0");
}

TEST_P(KelvroVQIOModuleE2E, UnfittedModulesAreDisabledAndControlsNeedPollingAndTheirModule) {
  StartVQ();
  OpenReadings(vq, kPage2);
  for (const char *name : {"SpeedM12_RO1", "SpeedM12_RO2", "SpeedM32_RO1", "SpeedM32_RO2"})
    EXPECT_FALSE(Button(name)->isEnabled()) << name << " before polling";
  ASSERT_NO_FATAL_FAILURE(PollOn(kPage2, "LabelM12_RO1"));
  ASSERT_TRUE(WaitFor([&] { return Button("SpeedM12_RO1")->isEnabled(); }));
  EXPECT_TRUE(Button("SpeedM12_RO2")->isEnabled());
  EXPECT_TRUE(Find(vq, "LabelM12_DI6")->isEnabled());
  // Modules 22 and 32 are not fitted: their controls are disabled, the "Control" buttons too.
  for (const char *name : {"LabelM22_DI1", "LabelM22_DI4", "LabelM22_AO1", "LabelM22_AO2", "LabelM32_RO1",
                           "LabelM32_RO2", "LabelM32_DI1", "LabelM32_AI2", "SpeedM32_RO1", "SpeedM32_RO2"})
    EXPECT_FALSE(Find(vq, name)->isEnabled()) << name;
  // A disabled state or value is greyed, whatever colour it shows enabled.
  for (const char *name : {"LabelM32_DI1", "LabelM32_AI1"}) {
    const QPalette palette = Find<QLabel>(vq, name)->palette();
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText), palette.color(QPalette::Active, QPalette::WindowText))
        << name;
  }
  {
    // A disabled button asks nothing.
    ScriptedDialogs dialogs;
    QTest::mouseClick(Button("SpeedM32_RO1"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.Shown.isEmpty());
  }
  // Module 12 removed: the next status block disables its group.
  sim->bank().write(kAddress, Table::HoldingRegisters, kModuleWord, {kModules11_21_31});
  QueueRequests(*vq, QStringList() << kStatusRead);
  ASSERT_TRUE(WaitFor([&] { return !Find(vq, "LabelM12_DI1")->isEnabled(); }));
  EXPECT_FALSE(Button("SpeedM12_RO1")->isEnabled());
  // Not polling: the buttons of a fitted module are disabled, also when the page opens anew.
  OpenReadings(vq, kPage1);
  ASSERT_TRUE(WaitFor([&] { return Button("SpeedM11_RO1")->isEnabled(); }));
  StopPolling();
  EXPECT_FALSE(Button("SpeedM11_RO1")->isEnabled());
  OpenReadings(vq, "Real-Time Metering");
  OpenReadings(vq, kPage1);
  EXPECT_TRUE(Find(vq, "LabelM11_RO1")->isEnabled()) << "module 11 is fitted";
  for (const char *name : {"SpeedM11_RO1", "SpeedM11_RO2", "SpeedM31_RO1", "SpeedM31_RO2"})
    EXPECT_FALSE(Button(name)->isEnabled()) << name;
  ScriptedDialogs dialogs;
  const QStringList queued = QueuedRequests(*vq);
  QTest::mouseClick(Button("SpeedM11_RO1"), Qt::LeftButton);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_EQ(QueuedRequests(*vq), queued);
}

TEST_P(KelvroVQIOModuleE2E, IOModulePagesAreGrabbedToPng) {
  if (Serial()) GTEST_SKIP() << "the pages look the same on either line";
  StartVQ();
  const auto shoot = [&](const QString &Name) {
    Sub(vq)->showMaximized();
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
    // Every state, counter and value shows whole.
    for (auto *label : Ui(vq)->CurrentPage->findChildren<QLabel *>()) {
      if (!label->isVisible() || !label->objectName().startsWith("LabelM")) continue;
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->objectName().toStdString();
    }
  };
  ASSERT_NO_FATAL_FAILURE(PollOn(kPage1, "LabelM11_RO1"));
  ASSERT_TRUE(WaitFor([&] { return Text(vq, "LabelM21_DI1") == "6006" && !Text(vq, "LabelM31_AI2").isEmpty(); }));
  shoot("kelvro-vq-io-modules-1.png");
  // Page 2 with modules 22 and 32 not fitted.
  OpenReadings(vq, kPage2);
  ASSERT_TRUE(WaitFor([&] { return !Text(vq, "LabelM32_AI2").isEmpty() && !Text(vq, "LabelM12_RO1").isEmpty(); }));
  shoot("kelvro-vq-io-modules-2.png");
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQIOModuleE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQIOModuleE2ETest
