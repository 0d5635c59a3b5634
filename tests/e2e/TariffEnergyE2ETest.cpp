// The tariff-energy pages of a Kelvro VQT and a Kelvro-SJ in the running
// main window against pelora-sim, over Modbus TCP and over a serial pty:
// the nodes open their pages, the rotations fill them, a preset and a Clear
// change the meter and the page follows, the reading type switches the
// VQT's energies to thousandths, the tables are saved by the extension or
// the filter and read back (the workbook by openpyxl), nothing works but
// Save while the connection does not poll, and the pages are grabbed to
// PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/frmSumTimeEnergy.h"
#include "families/tou/frmUltimoTimeEnergy.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyWindowFixture.h"
#include "support/Openpyxl.h"
#include "support/RequestQueueAccess.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <iostream>

namespace TariffEnergyE2ETest {
namespace {

constexpr uint8_t kMeterAddress = 1;

template <class TForm, class TFrame>
class TariffEnergyFixture : public TFamilyWindowFixture<TForm, TFrame>, public testing::WithParamInterface<TSimLine> {
protected:
  using Base = TFamilyWindowFixture<TForm, TFrame>;

  // One meter of Profile at address 1, its window of Model polled in front.
  void StartPolled(const QString &Profile, int TypeIndex, const QString &TypeName, int Model) {
    ASSERT_NO_FATAL_FAILURE(Base::StartSimulator({{kMeterAddress, Profile, TypeIndex, TypeName, "Feeder"}}, GetParam()));
    ASSERT_NO_FATAL_FAILURE(Base::StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    window = Base::Window(Model);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Base::WaitFor([&] { return Base::Ui(window)->CurrentPage != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(Base::StartPolling());
    Base::Activate(window);
    ASSERT_TRUE(Base::WaitFor([&] { return !window->DevicePassword.isEmpty(); }));
  }

  QList<quint16> Holding(quint16 Start, int Count) const {
    return Base::sim->bank().read(kMeterAddress, Table::HoldingRegisters, Start, Count);
  }

  bool Shows(const QString &Name, const QString &Text) const {
    return Base::WaitFor([&] { return Base::Text(window, Name) == Text; });
  }

  // A click on an energy cell answered with Entry (after the gate of a network connection).
  void Preset(const QString &Cell, const QString &Entry) {
    ScriptedDialogs dialogs;
    Base::PassGate(dialogs);
    dialogs.AnswerText(Entry);
    auto *label = Base::template Find<QLabel>(window, Cell);
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(dialogs.Replies.isEmpty());
  }

  void Clear(const QString &Button) {
    ScriptedDialogs dialogs;
    Base::PassGate(dialogs);
    dialogs.Answer(TMsgResult::Yes);
    auto *button = Base::template Find<QPushButton>(window, Button);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(dialogs.Replies.isEmpty());
  }

  // Save on the page on show, the dialog answered with Name and Filter.
  void Save(const QString &Name, int Filter) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(QDir(TestDir()).filePath(Name), Filter);
    auto *button = Base::template Find<QPushButton>(window, QStringLiteral("ButtonSave"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }

  static QStringList FileLines(const QString &Name) {
    QFile file(QDir(TestDir()).filePath(Name));
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file %1>").arg(Name)};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  void Shoot(const QString &Name) {
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name + (GetParam() == TSimLine::Tcp ? "-tcp.png" : "-pty.png"));
    ASSERT_TRUE(Base::main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }

  // While the connection does not poll the cells and Clear buttons do nothing: no dialog, no request.
  void NothingWhileNotPolling() {
    ASSERT_NO_FATAL_FAILURE(Base::StopPolling());
    auto *page = Base::template Page<TTariffEnergyPage>(window);
    ASSERT_NE(page, nullptr);
    ScriptedDialogs dialogs;
    ClearRequests(*window);
    for (auto *label : page->template findChildren<QLabel *>(QRegularExpression("^(LabelE|Eq_)"))) {
      EXPECT_FALSE(label->isEnabled()) << label->objectName().toStdString();
      QTest::mouseClick(label, Qt::LeftButton);
    }
    for (auto *button : page->template findChildren<QPushButton *>(QRegularExpression("^ButtonClear"))) {
      EXPECT_FALSE(button->isEnabled());
      QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogs.Shown.isEmpty());
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    EXPECT_TRUE(page->template findChild<QPushButton *>("ButtonSave")->isEnabled());
  }

  static constexpr int kSJType = 6;
  TForm *window = nullptr;
};

using VQTTariffEnergyE2E = TariffEnergyFixture<TFormKelvroVQForm, TFormKelvroVQ>;
using SJTariffEnergyE2E = TariffEnergyFixture<TFormKelvroSJForm, TFormKelvroSJ>;

TEST_P(VQTTariffEnergyE2E, PagesFillPresetClearReadingTypeAndSave) {
  ASSERT_NO_FATAL_FAILURE(StartPolled("kelvro-vqt", 10, "Kelvro VQT", vqVQT));
  OpenReadings(window, "Current Month TOU");
  ASSERT_NE(Page<TFrameYQT_SumTimeEnergy>(window), nullptr);
  EXPECT_EQ(Ui(window)->LabelSheetPath->text(), "Readings > Energy > Current Month TOU");
  // PT 400/400 V, CT 100/5 A: Sharp's Watt (imp) 1000 is 20 kW; Total's I A 1450 is 29 A.
  ASSERT_TRUE(Shows("LabelEp_pos_sharp", "123.4 kWh"));
  EXPECT_EQ(Text(window, "LabelEs_total"), "4540.0 kVAh");
  ASSERT_TRUE(Shows("labelIATotal", "29.00 A"));
  ASSERT_TRUE(Shows("labelWattSharp_imp", "20.00 kW"));
  EXPECT_EQ(Text(window, "labelWattSharpDate_imp"), "2026-11-01");
  EXPECT_EQ(Text(window, "labelWattSharpTime_imp"), "08:15:30");
  EXPECT_EQ(Text(window, "labelVARValley_C"), "24.60 kvar");

  // Peak Ep_imp preset to 12.5 kWh: the meter holds 125 tenths, the page shows it back.
  ASSERT_NO_FATAL_FAILURE(Preset("LabelEp_pos_peak", "12.5"));
  ASSERT_TRUE(WaitFor([&] { return Holding(0x720A, 2) == QList<quint16>{0, 125}; }));
  ASSERT_TRUE(Shows("LabelEp_pos_peak", "12.5 kWh"));
  // Clear Sharp: its records are cleared, the page follows.
  ASSERT_NO_FATAL_FAILURE(Clear("ButtonClearSharp"));
  ASSERT_TRUE(WaitFor([&] { return Holding(0x7500, 32) == QList<quint16>(32, 0); }));
  ASSERT_TRUE(Shows("labelWattSharp_imp", "0.000 kW"));
  EXPECT_EQ(Text(window, "labelWattSharpDate_imp"), "2000-00-00");
  EXPECT_EQ(Text(window, "labelWattPeak_imp"), "22.00 kW");

  // Reading type 1: thousandths once the General block was read again.
  sim->bank().write(kMeterAddress, Table::HoldingRegisters, 0x1019, {1});
  QueueRequests(*window, QStringList() << window->ReadText(TKelvroVQBlock::General));
  ASSERT_TRUE(Shows("LabelEp_pos_sharp", "1.234 kWh"));
  ASSERT_NO_FATAL_FAILURE(Shoot("tariff-energy-vqt-current-month"));

  Save("tou-vqt.xlsx", 1);
  Save("report", 2);
  const QStringList csv = FileLines("report.csv");
  ASSERT_EQ(csv.size(), 16);
  EXPECT_EQ(csv[0], "(Current Month TOU),Sharp,Peak,Valley,Normal,Total");
  EXPECT_EQ(csv[1].section(',', 0, 2), "Ep_imp,1.234 kWh,0.125 kWh");
  EXPECT_EQ(csv[6], "");
  EXPECT_EQ(csv[12], "VA,0.000 kVA,22.80 kVA,24.80 kVA,26.80 kVA,28.80 kVA");
  const OpenpyxlBook book = ReadWithOpenpyxl(QDir(TestDir()).filePath("tou-vqt.xlsx"));
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  ASSERT_FALSE(book.Sheets.isEmpty());
  const auto &cells = book.Sheets[0].Cells;
  EXPECT_EQ(cells.value({8, 1}).Value.toString(), "(Demand)");
  EXPECT_FALSE(cells.contains({7, 1}));
  EXPECT_EQ(cells.value({14, 1}).Value.toString(), "I A ");
  EXPECT_EQ(cells.value({15, 1}).Value.toString(), "I B");
  EXPECT_EQ(cells.value({16, 1}).Value.toString(), "I C");
  EXPECT_EQ(cells.value({16, 6}).Value.toString(), "29.40 A");

  // The prior month: fills in thousandths; a preset with the type 1 writes thousandths.
  OpenReadings(window, "Prior Month TOU");
  ASSERT_NE(Page<TFrameYQT_UltimoTimeEnergy>(window), nullptr);
  ASSERT_TRUE(Shows("LabelEp_pos_sharp_last", "0.123 kWh"));
  ASSERT_NO_FATAL_FAILURE(Preset("LabelEp_pos_sharp_last", "1.5"));
  ASSERT_TRUE(WaitFor([&] { return Holding(0x7232, 2) == QList<quint16>{0, 1500}; }));
  ASSERT_TRUE(Shows("LabelEp_pos_sharp_last", "1.500 kWh"));
  Save("data.dat", 1);
  Save("SUMMARY.TXT", 3);
  for (const QString &name : {QStringLiteral("data.dat.txt"), QStringLiteral("SUMMARY.TXT")}) {
    const QStringList text = FileLines(name);
    ASSERT_EQ(text.size(), 6) << name.toStdString();
    EXPECT_EQ(text[0], "(Prior Month TOU)\tSharp\tPeak\tValley\tNormal\tTotal");
    EXPECT_TRUE(text[1].startsWith("Ep_imp\t1.500 kWh\t1.123 kWh\t")) << text[1].toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(Shoot("tariff-energy-vqt-prior-month"));
  NothingWhileNotPolling();
}

TEST_P(SJTariffEnergyE2E, PagesFillPresetClearAndSave) {
  ASSERT_NO_FATAL_FAILURE(StartPolled("kelvro-sj", kSJType, "Kelvro-SJ", sjKelvroSJ));
  OpenReadings(window, "Current Month TOU");
  ASSERT_NE(Page<TFrameYJ_SumTimeEnergy>(window), nullptr);
  // Tariff t (1 to 5) holds 1000 t + quantity tenths; its demands 100 t + quantity, CT 20.
  ASSERT_TRUE(Shows("LabelEp_pos_sharp", "100.0 kWh"));
  EXPECT_EQ(Text(window, "LabelEs_total"), "500.4 kVAh");
  ASSERT_TRUE(Shows("labelWattValley", "6.000 kW"));
  EXPECT_EQ(Text(window, "labelVaSharp"), "2.040 kVA");
  EXPECT_EQ(Text(window, "labelIATotal"), "10.06 A");
  EXPECT_EQ(Text(window, "labelVARValleyDate"), "2026-10-03");
  EXPECT_EQ(Text(window, "labelVARValleyTime"), "09:45:05");

  ASSERT_NO_FATAL_FAILURE(Clear("ButtonClearValley"));
  ASSERT_TRUE(WaitFor([&] { return Holding(0x0530, 24) == QList<quint16>(24, 0); }));
  ASSERT_TRUE(Shows("labelWattValley", "0.000 kW"));
  EXPECT_EQ(Text(window, "labelWattPeak"), "4.000 kW");
  ASSERT_NO_FATAL_FAILURE(Shoot("tariff-energy-sj-current-month"));
  Save("sj-month", 2);
  const QStringList csv = FileLines("sj-month.csv");
  ASSERT_EQ(csv.size(), 14);
  EXPECT_EQ(csv[6], "");
  EXPECT_EQ(csv[8], "Watt Total,2.000 kW,4.000 kW,0.000 kW,8.000 kW,10.00 kW");

  OpenReadings(window, "Prior Month TOU");
  ASSERT_NE(Page<TFrameYJ_UltimoTimeEnergy>(window), nullptr);
  ASSERT_TRUE(Shows("LabelEs_total_last", "50.4 kVAh"));
  ASSERT_NO_FATAL_FAILURE(Preset("LabelEs_total_last", "100"));
  ASSERT_TRUE(WaitFor([&] { return Holding(0x0262, 2) == QList<quint16>{0, 1000}; }));
  ASSERT_TRUE(Shows("LabelEs_total_last", "100.0 kVAh"));
  NothingWhileNotPolling();
}

const auto kLineName = [](const testing::TestParamInfo<TSimLine> &info) {
  return info.param == TSimLine::Tcp ? "Tcp" : "Serial";
};
INSTANTIATE_TEST_SUITE_P(Lines, VQTTariffEnergyE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial), kLineName);
INSTANTIATE_TEST_SUITE_P(Lines, SJTariffEnergyE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial), kLineName);

} // namespace
} // namespace TariffEnergyE2ETest
