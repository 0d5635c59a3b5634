// The VQ family's "Pulse Input" and "Analog Input" settings pages in the
// running main window against pelora-sim's kelvro-vqd over a serial pty,
// with the ZEM-DQ1A and ZEM-DQ3A fitted and the ZEM-DQ2A and ZEM-DQ3B
// missing: the input types from the module block and the rows that cannot
// count disabled, "Apply" (cleaned names, ratio 0 stored as 1, the records
// of state inputs without a name), the lock while logging runs, "Reset DI
// Counters", the Advanced Options dialog (its lists, and the selections
// kept after "OK"), a unit stored in other letter case, the real-time page
// showing a named analog input, and both pages and the dialog grabbed to PNG.
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/vq/KelvroVQInputs.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_AnalogInputSettings.h"
#include "families/vq/frmYQ_PulseInputSettings.h"
#include "framework/frmAdvancedOptionsSettings.h"
#include "support/FamilyWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQInputPagesE2ETest {
namespace {

constexpr uint8_t kVQDAddress = 1;
constexpr Table kHolding = Table::HoldingRegisters;
// Status word 8, bit i the module in slot 11, 12, 21, 22, 31, 32: 11 and 31 fitted.
constexpr quint16 kModulesWord = 0x102E + 8;
constexpr quint16 kModules11And31 = 0x0011;
// The module block's word 5: the DI types of module 21, inputs 1 and 3 counting.
constexpr quint16 kM21TypeWord = 0x109E + 5;
constexpr quint16 kResetRegister = 0x101C;
constexpr quint16 kCounters = 0x4349;
const QString kPulsePage = QStringLiteral("Pulse Input");
const QString kAnalogPage = QStringLiteral("Analog Input");

class KelvroVQInputPagesE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ> {
protected:
  // A VQD on a pty, polling, with the Pulse Input page open and its module block shown.
  void StartVQD() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kVQDAddress, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}},
                                           TSimLine::Serial, [](MeterBank &bank) {
                                             bank.write(kVQDAddress, kHolding, kModulesWord, {kModules11And31});
                                             bank.write(kVQDAddress, kHolding, kM21TypeWord, {0x0005});
                                           }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    vqd = Window(vqVQD);
    ASSERT_NE(vqd, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(vqd)->CurrentPage != nullptr; }));
    Activate(vqd);
    StartPolling();
    ASSERT_TRUE(WaitFor([&] { return vqd->ModulePresent[vqSlot31]; })) << "the module status read";
    ASSERT_NO_FATAL_FAILURE(OpenPulsePage());
  }

  void OpenPulsePage() {
    OpenSettings(vqd, kPulsePage);
    ASSERT_TRUE(WaitFor([&] { return !Text(vqd, "LabelDI324").isEmpty(); })) << "the module block shown";
  }

  // The page built anew, as the user opens it again.
  void ReopenPulsePage() {
    OpenSettings(vqd, kAnalogPage);
    ASSERT_NO_FATAL_FAILURE(OpenPulsePage());
  }

  TFrameYQ_PulseInputSettings *PulsePage() const { return Page<TFrameYQ_PulseInputSettings>(vqd); }
  template <class T = QWidget> T *Control(const QString &Name) const { return Find<T>(vqd, Name); }
  QLineEdit *LineEdit(const QString &Name) const { return Control<QLineEdit>(Name); }
  QComboBox *Combo(const QString &Name) const { return Control<QComboBox>(Name); }
  void Click(const QString &Name) const { Control<QPushButton>(Name)->click(); }
  quint16 Held(quint16 Register) const { return sim->bank().read(kVQDAddress, kHolding, Register, 1).value(0); }
  // Input Channel's counter, two words.
  quint32 Counter(int Channel) const {
    const QList<quint16> words = sim->bank().read(kVQDAddress, kHolding, quint16(kCounters + 2 * Channel), 2);
    return words.size() == 2 ? quint32(words[0]) << 16 | words[1] : 0;
  }

  void Shoot(QWidget &Widget, const QString &Name) {
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(Widget.grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }

  TFormKelvroVQForm *vqd = nullptr;
};

TEST_F(KelvroVQInputPagesE2E, TheModuleBlockLabelsTheInputsAndDisablesThoseThatCannotCount) {
  StartVQD();
  struct Case {
    QString Code, Type;
    bool Enabled;
  };
  const Case cases[] = {
      {"111", "Counter", true}, {"112", "Counter", true}, {"113", "State", false}, {"116", "State", false},
      // Module 21 is missing: its rows are disabled whatever word 5 says.
      {"211", "Counter", false}, {"212", "State", false}, {"213", "Counter", false}, {"214", "State", false},
      {"311", "State", false},  {"121", "State", false},  {"324", "State", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Code.toStdString());
    EXPECT_EQ(Text(vqd, "LabelDI" + c.Code), c.Type);
    for (const QString &name : {"EditDI" + c.Code, "ComboBoxDI" + c.Code, "ComboBoxDI" + c.Code + "_Unit",
                                "EditDI" + c.Code + "_Ratio"})
      EXPECT_EQ(Control(name)->isEnabled(), c.Enabled) << name.toStdString();
  }
  EXPECT_TRUE(Control("ButtonResetDICounters")->isEnabled()) << "polling";
  EXPECT_TRUE(Control("ButtonUpdate")->isEnabled());
  EXPECT_EQ(Combo("ComboDIModule")->currentText(), "ZEM-DQ1A");
}

TEST_F(KelvroVQInputPagesE2E, ApplyStoresCleanedNamesAndRatioOneAndRebuildsTheRecords) {
  StartVQD();
  LineEdit("EditDI111")->setText("  a:b,c. ");
  LineEdit("EditDI111_Ratio")->setText("0");
  Combo("ComboBoxDI111")->setCurrentText("Water");
  Combo("ComboBoxDI111_Unit")->setCurrentText("m3");
  LineEdit("EditDI112_Ratio")->setText("-2.5");
  // A state input and one of the missing module keep the names they are given.
  LineEdit("EditDI113")->setText("Tank");
  LineEdit("EditDI211")->setText("Boiler");
  Click("ButtonUpdate");
  const TKelvroVQPulseInput &first = vqd->Inputs.Pulse[0];
  EXPECT_EQ(first.Name, "abc");
  EXPECT_DOUBLE_EQ(first.Ratio, 1.0);
  EXPECT_EQ(first.Category, "Water");
  EXPECT_EQ(first.Unit, "m3");
  EXPECT_DOUBLE_EQ(vqd->Inputs.Pulse[1].Ratio, -2.5) << "a negative ratio stays";
  EXPECT_EQ(LineEdit("EditDI111")->text(), "abc");
  EXPECT_EQ(LineEdit("EditDI111_Ratio")->text(), "1");
  EXPECT_EQ(vqd->PulseChannels[0].Name, "abc");
  EXPECT_EQ(vqd->PulseChannels[0].Ratio, "1");
  EXPECT_EQ(vqd->PulseChannels[0].Unit, "m3");
  EXPECT_EQ(vqd->Inputs.Pulse[2].Name, "Tank");
  EXPECT_EQ(vqd->PulseChannels[2].Name, "") << "a state input logs nothing";
  EXPECT_EQ(vqd->Inputs.Pulse[6].Name, "Boiler");
  EXPECT_EQ(vqd->PulseChannels[6].Name, "") << "its module is missing";

  // A ratio that is no number changes nothing.
  ScriptedDialogs dialogs;
  LineEdit("EditDI111")->setText("other");
  LineEdit("EditDI114_Ratio")->setText("x");
  Click("ButtonUpdate");
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(vqd->Inputs.Pulse[0].Name, "abc");
}

TEST_F(KelvroVQInputPagesE2E, AUnitStoredInOtherLetterCaseIsSelectedAndAMissingCategoryStoresEmpty) {
  StartVQD();
  vqd->Inputs.Pulse[1].Unit = "KWH";
  vqd->Inputs.Pulse[1].Category = "Steam";
  PulsePage()->LoadFromData();
  EXPECT_EQ(Combo("ComboBoxDI112_Unit")->currentText(), "kWh");
  EXPECT_EQ(Combo("ComboBoxDI112")->currentIndex(), -1);
  Click("ButtonUpdate");
  EXPECT_EQ(vqd->Inputs.Pulse[1].Unit, "kWh");
  EXPECT_EQ(vqd->Inputs.Pulse[1].Category, "");
}

TEST_F(KelvroVQInputPagesE2E, WhileLoggingRunsEveryControlButResetDICountersIsLocked) {
  StartVQD();
  main->LoggingActive = true;
  ASSERT_NO_FATAL_FAILURE(ReopenPulsePage());
  main->LoggingActive = false;
  for (const QString &code : TFrameYQ_PulseInputSettings::RowsLayout().Codes)
    for (const QString &name : TFrameYQ_PulseInputSettings::RowsLayout().Editors(code))
      EXPECT_FALSE(Control(name)->isEnabled()) << name.toStdString();
  EXPECT_FALSE(Control("ButtonUpdate")->isEnabled());
  EXPECT_FALSE(Control("ButtonAdvanced")->isEnabled());
  EXPECT_TRUE(Control("ButtonResetDICounters")->isEnabled());
  EXPECT_TRUE(Control("ComboDIModule")->isEnabled());
}

TEST_F(KelvroVQInputPagesE2E, ResetDICountersWritesTheModuleChosenAfterYes) {
  StartVQD();
  ASSERT_NE(Counter(24), 0u) << "input 321 has counted";
  Combo("ComboDIModule")->setCurrentIndex(5);
  const QString question = "Confirm: Are you sure you want to reset DI Counters of ZEM-DQ3B module?";
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    const QStringList queued = QueuedRequests(*vqd);
    Click("ButtonResetDICounters");
    EXPECT_EQ(dialogs.Messages(), QStringList{question});
    EXPECT_EQ(QueuedRequests(*vqd), queued);
  }
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  Click("ButtonResetDICounters");
  EXPECT_EQ(dialogs.Messages(), QStringList{question});
  ASSERT_TRUE(WaitFor([&] { return Held(kResetRegister) == 6; }));
  EXPECT_TRUE(Received().contains("01,10,10,1C,00,01,02,00,06"));
  for (int channel = 24; channel < 28; ++channel) EXPECT_EQ(Counter(channel), 0u) << "module 6's counters cleared";
  EXPECT_NE(Counter(23), 0u) << "module 5's kept";
}

// The dialog's lists and, after "OK" and "Apply", every category and unit as it was.
TEST_F(KelvroVQInputPagesE2E, AdvancedOptionsKeepsTheSelectionsAfterOk) {
  StartVQD();
  vqd->Inputs.Pulse[0] = {"Main", "Water", "m3", 2};
  vqd->Inputs.Pulse[27] = {"Spare", "Gas", "ft3", 1};
  PulsePage()->LoadFromData();
  std::vector<std::pair<QString, QString>> before;
  for (const TKelvroVQPulseInput &input : vqd->Inputs.Pulse) before.emplace_back(input.Category, input.Unit);

  ScriptedForms forms;
  forms.Then([&](QDialog &Form) {
    auto &dialog = static_cast<TFormAdvancedOptionsSettings &>(Form);
    dialog.EditAddCategory->setText(" ");
    EXPECT_FALSE(dialog.ButtonAddCategory->isEnabled()) << "no empty category";
    dialog.EditAddCategory->setText("Steam");
    dialog.ButtonAddCategory->click();
    dialog.EditAddUnit->setText("x");
    dialog.EditAddUnit->setText("");
    EXPECT_TRUE(dialog.ButtonAddUnit->isEnabled()) << "one empty unit";
    dialog.ButtonAddUnit->click();
    dialog.EditAddUnit->setText("x");
    dialog.EditAddUnit->setText(" ");
    EXPECT_FALSE(dialog.ButtonAddUnit->isEnabled()) << "the empty unit is listed";
    Shoot(dialog, "kelvro-vq-advanced-options.png");
    dialog.ButtonOk->click();
  });
  Click("ButtonAdvanced");
  EXPECT_EQ(forms.Shown, QStringList{"Advanced Options "});
  EXPECT_EQ(main->PulseCategories.last(), "Steam");
  EXPECT_EQ(main->PulseUnits.last(), "");
  EXPECT_EQ(Combo("ComboBoxDI111")->findText("Steam"), main->PulseCategories.size() - 1);
  EXPECT_EQ(Combo("ComboBoxDI111")->currentText(), "Water");
  EXPECT_EQ(Combo("ComboBoxDI324_Unit")->currentText(), "ft3");
  Click("ButtonUpdate");
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(vqd->Inputs.Pulse[k].Category, before[k].first) << k;
    EXPECT_EQ(vqd->Inputs.Pulse[k].Unit, before[k].second) << k;
  }
}

TEST_F(KelvroVQInputPagesE2E, TheAnalogPageDisablesTheRowsOfAMissingModule) {
  StartVQD();
  OpenSettings(vqd, kAnalogPage);
  ASSERT_TRUE(WaitFor([&] { return Page<TFrameYQ_AnalogInputSettings>(vqd) && !Control("EditAI321")->isEnabled(); }));
  for (const QString &code : {QStringLiteral("311"), QStringLiteral("312")})
    for (const QString &name : TFrameYQ_AnalogInputSettings::RowsLayout().Editors(code))
      EXPECT_TRUE(Control(name)->isEnabled()) << name.toStdString();
  for (const QString &code : {QStringLiteral("321"), QStringLiteral("322")})
    for (const QString &name : TFrameYQ_AnalogInputSettings::RowsLayout().Editors(code))
      EXPECT_FALSE(Control(name)->isEnabled()) << name.toStdString();
  LineEdit("EditAI311")->setText("Tank:1");
  LineEdit("EditAI311_Ratio")->setText("0");
  LineEdit("EditAI311_Offset")->setText("-4");
  Combo("ComboBoxAI311")->setCurrentText("Temperature");
  LineEdit("EditAI321")->setText("Flow");
  Click("ButtonUpdate");
  EXPECT_EQ(vqd->Inputs.Analog[0].Name, "Tank1");
  EXPECT_DOUBLE_EQ(vqd->Inputs.Analog[0].Ratio, 1.0);
  EXPECT_DOUBLE_EQ(vqd->Inputs.Analog[0].Offset, -4.0);
  EXPECT_EQ(vqd->AnalogChannels[0].Name, "Tank1");
  EXPECT_EQ(vqd->AnalogChannels[0].Category, "Temperature");
  EXPECT_EQ(vqd->AnalogChannels[0].Offset, "-4");
  EXPECT_EQ(vqd->Inputs.Analog[2].Name, "Flow");
  EXPECT_EQ(vqd->AnalogChannels[2].Name, "") << "module 32 missing";

  // The real-time page shows the named input, scaled: 1 x 10 - (-4).
  OpenReadings(vqd, QStringLiteral("Real-Time Metering"));
  ASSERT_TRUE(WaitFor([&] { return Text(vqd, "LabelReading1") == "14"; }));
  EXPECT_EQ(Text(vqd, "LabelName1"), "Tank1");
  EXPECT_EQ(Text(vqd, "LabelCategory1"), "Temperature");
  EXPECT_EQ(Text(vqd, "LabelName2"), "") << "an input without a name";
}

// Both pages whole: every caption and heading shows its text, the columns line up.
TEST_F(KelvroVQInputPagesE2E, BothPagesAreGrabbedToPng) {
  StartVQD();
  const auto shoot = [&](const QString &Name, const QStringList &Codes, const QString &Prefix) {
    Sub(vqd)->showMaximized();
    QTest::qWait(100);
    // The whole page, also the rows and buttons below the scrolled view.
    ASSERT_NO_FATAL_FAILURE(Shoot(*Ui(vqd)->CurrentPage, Name));
    for (auto *label : Ui(vqd)->CurrentPage->findChildren<QLabel *>()) {
      if (!label->isVisible()) continue;
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->objectName().toStdString();
    }
    const QLineEdit *name = LineEdit("Edit" + Prefix + Codes.first());
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance("Main incomer energy") + 8) << "a name shows whole";
    for (const QString &column : {QStringLiteral("Edit"), QStringLiteral("ComboBox")}) {
      const int x = Control(column + Prefix + Codes.first())->x();
      for (const QString &code : Codes) EXPECT_EQ(Control(column + Prefix + code)->x(), x) << code.toStdString();
    }
  };
  vqd->Inputs.Pulse[0] = {"Main incomer energy", "Energy", "kWh", 0.25};
  PulsePage()->LoadFromData();
  shoot("kelvro-vq-pulse-input.png", TFrameYQ_PulseInputSettings::RowsLayout().Codes, "DI");
  OpenSettings(vqd, kAnalogPage);
  ASSERT_TRUE(WaitFor([&] { return Page<TFrameYQ_AnalogInputSettings>(vqd) && !Control("EditAI321")->isEnabled(); }));
  shoot("kelvro-vq-analog-input.png", TFrameYQ_AnalogInputSettings::RowsLayout().Codes, "AI");
}

} // namespace
} // namespace KelvroVQInputPagesE2ETest
