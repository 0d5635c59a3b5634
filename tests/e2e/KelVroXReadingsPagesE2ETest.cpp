// The -X readings pages of energy, voltage eligibility, demand, max/min,
// harmonics, phase angles, sequence components, device information and
// system status in the running main window against pelora-sim's Kelvro-HZ,
// over Modbus TCP and over a serial line: walking the Readings tree, every
// page shows the meter's values, the spectrum pages draw their bars (a
// harmonic of 0.25 % marked "0.2"), and the Demand, a tariff energy, a
// voltage eligibility and the System Status page are grabbed to PNG files.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_Pages.h"
#include "framework/BarChart.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"
#include "support/FamilyWindowFixture.h"
#include "support/ScreenshotPath.h"

#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <iostream>

namespace KelVroXReadingsPagesE2ETest {
namespace {

using TLine = TSimLine;

class ReadingsPages : public TFamilyWindowFixture<TFormKelVroXForm, TFormKelVroX>,
                      public testing::WithParamInterface<TLine> {
protected:
  void StartHz() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{4, "kelvro-hz", 3, "Kelvro-HZ", "Feeder HZ"}}, GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600", "Parity=None 1"}));
    hz = Window(kmKelvroHZ);
    ASSERT_NE(hz, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(hz) && Ui(hz)->CurrentPage; }));
    StartPolling();
    Activate(hz);
  }

  // Selects the Readings node of page Index (its text may carry a stamp).
  void OpenPage(int Index) {
    TFormKelVroX *ui = Ui(hz);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetDataView);
    for (QTreeWidgetItemIterator it(ui->TreeViewData); *it; ++it)
      if (TFormDeviceUI::NodePageIndex(*it) == Index) {
        ui->TreeViewData->setCurrentItem(*it);
        break;
      }
    ASSERT_EQ(hz->PageIndex, Index);
  }

  TMaxMinList *List() const { return Ui(hz)->CurrentPage->findChild<TMaxMinList *>(); }

  void Shoot(const QString &Name) {
    QTest::qWait(100);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }

  TFormKelVroXForm *hz = nullptr;
};

struct TShownValue {
  int page;
  const char *label;
  QString text;
};

TEST_P(ReadingsPages, EveryPageOfTheReadingsTreeShowsTheMetersValues) {
  StartHz();
  const QString endOfPriorDay = FormatDeviceDateTime(2026, 3, 13, 23, 59, 59);
  const QString endOfPriorMonth = FormatDeviceDateTime(2026, 2, 28, 23, 59, 59);
  // The profile's counters: value n of a block is its first + 11 n tenths.
  const TShownValue values[] = {
      {8, "LabelEp_pos", "12345.6 kWh"},
      {9, "LabelMT_Ep_pos_usual", "20016.5 kWh"},
      {10, "LabelMT_EpA_pos_spike", "21000.0 kWh"},
      {11, "LabelMT_EpB_neg_peak", "22005.5 kWh"},
      {12, "LabelMT_EqC_C_usual", "23016.5 kvarh"},
      {13, "LabelUT_Es_total", "30026.4 kVAh"},
      {14, "LabelUT_EpA_pos_spike", "31000.0 kWh"},
      {15, "LabelUT_EqB_L_valley", "32011.0 kvarh"},
      {16, "LabelUT_EpC_neg_usual", "33014.3 kWh"},
      {17, "LabelST_Eq_C_peak", "40008.8 kvarh"},
      {18, "LabelST_EpA_pos_spike", "41000.0 kWh"},
      {19, "LabelST_EpB_pos_spike", "42000.0 kWh"},
      {20, "LabelST_EpC_pos_spike", "43000.0 kWh"},
      {21, "LabelEs_frz", "11008.8 kVAh"},
      {22, "LabelMTF_Ep_pos_spike", "50000.0 kWh"},
      {23, "LabelMTF_EpA_pos_spike", "51000.0 kWh"},
      {24, "LabelMTF_EpB_pos_spike", "52000.0 kWh"},
      {25, "LabelMTF_EpC_pos_spike", "53000.0 kWh"},
      {26, "LabelSTF_Ep_pos_spike", "60000.0 kWh"},
      {27, "LabelSTF_EpA_pos_spike", "61000.0 kWh"},
      {28, "LabelSTF_EpB_pos_spike", "62000.0 kWh"},
      {29, "LabelSTF_EpC_pos_spike", "63000.0 kWh"},
      // Eligibility: a day's run time of 12:34:56, the others 3 days
      // 01:02:08, each eligible time 16 s less than the one before.
      {32, "LabelDayVRunTime", "12:34:56"},
      {32, "LabelYesterDayVaETime", "12:34:40"},
      {32, "LabelYesterDayVaERatio", "99.5000000 %"},
      {32, "LabelYesterDayVERecTime", endOfPriorDay},
      {33, "LabelMonthVRunTime", "3 Days 01:02:08"},
      {33, "LabelUltimoVbERatio", "100 %"},
      {33, "LabelUltimoVERecTime", endOfPriorMonth},
      {34, "LabelYearVETime", "3 Days 01:01:04"},
      {34, "LabelLastYearVcERatio", "98.7654321 %"},
      {35, "LabelSumVERatio", "95.0000000 %"},
      {36, "LabelDayVaETime_frz", "12:34:40"},
      {36, "LabelSumVRunTime_frz", "3 Days 01:02:08"},
      // THD, sequence, angles.
      {3, "LabelTHD_Va", "2.50 %"},
      {3, "LabelTHD_Ic", "13.00 %"},
      {3, "LabelTHD_Va_crest", "1.414"},
      {3, "LabelTHD_Ic_K", "2.5"},
      {6, "LabelPS_Ua_pos", "  57.7 +    0.0j"},
      {6, "LabelPS_Ia_pos", " 2.415 + -0.647j"},
      {6, "LabelU_unbl_seq", "1.2 %"},
      {7, "LabelPA_Va_Vb", "-120.0 °"},
      {7, "LabelPA_Va_Ia", "-15.0 °"},
      // Status and identity.
      {41, "LabelNewSOE", "Yes"},
      {41, "LabelNewWave", "No"},
      {41, "LabelSOEPointer", "7"},
      {41, "LabelWavePointer", "5"},
      {41, "LabelTimeRecPointer", "336"},
      {41, "LabelTimeZoneSettingsIsRight", "OK"},
      {41, "LabelDevRunTime", "1234.56 Hours"},
      {42, "LabelDevName", "BD11 (Kelvro-HZ 5A)"},
      {42, "LabelFirmVersion", "1.01"},
      {42, "LabelSoftVersion", "2.10"},
      {42, "LabelSysFreq", "50 Hz"},
      {42, "LabelDevClock", FormatDeviceDateTime(2026, 3, 14, 9, 26, 53)},
  };
  for (const TShownValue &v : values) {
    SCOPED_TRACE(v.label);
    if (hz->PageIndex != v.page)
      OpenPage(v.page);
    EXPECT_TRUE(WaitFor([&] { return Text(hz, v.label) == v.text; })) << Text(hz, v.label).toStdString();
    if (v.page == 9 && QLatin1String(v.label) == QLatin1String("LabelMT_Ep_pos_usual"))
      Shoot(QStringLiteral("kelvro-hz-current-month-tou.png"));
    if (v.page == 32 && QLatin1String(v.label) == QLatin1String("LabelYesterDayVERecTime")) {
      // The day's other blocks are in by now too.
      ASSERT_TRUE(WaitFor([&] { return Text(hz, "LabelDayVERatio") == "95.0000000 %"; }));
      Shoot(QStringLiteral("kelvro-hz-daily-eligibility.png"));
    }
    if (v.page == 41 && QLatin1String(v.label) == QLatin1String("LabelDevRunTime"))
      Shoot(QStringLiteral("kelvro-hz-system-status.png"));
  }

  // The stamps of the stored data sets renamed their nodes.
  const QString priorMonth = "Prior Month TOU(" + endOfPriorMonth + ")";
  EXPECT_NE(Node(Ui(hz)->TreeViewData, priorMonth), nullptr);
  EXPECT_NE(Node(Ui(hz)->TreeViewData, "Frozen Energy(" + FormatDeviceDateTime(2026, 3, 13, 12, 30, 0) + ")"), nullptr);
  EXPECT_NE(Node(Ui(hz)->TreeViewData, "Frozen(" + FormatDeviceDateTime(2026, 3, 1, 0, 0, 0) + ")"), nullptr);

  // Demand: per-phase groups, totals, predictions and currents through PT 40 and CT 20.
  OpenPage(2);
  ASSERT_TRUE(WaitFor([&] { return List()->CellText(25, 2) == "50.00 A"; })) << List()->CellText(25, 2).toStdString();
  ASSERT_TRUE(WaitFor([&] { return !List()->CellText(0, 4).isEmpty(); }));
  EXPECT_EQ(List()->CellText(0, 2), "104.0 kW");
  EXPECT_EQ(List()->CellText(0, 1), "100.0 kW");
  EXPECT_EQ(List()->CellText(0, 3), "120.0 kW");
  EXPECT_EQ(List()->CellText(0, 4), FormatDeviceDateTime(2026, 3, 14, 8, 0, 0));
  EXPECT_EQ(List()->CellText(2, 2), "-36.80 kvar"); // delivered VAR A: group 6, -46 W
  EXPECT_EQ(List()->CellText(17, 1), "  --");
  EXPECT_EQ(List()->CellText(17, 2), "336.0 kW");
  EXPECT_EQ(Text(hz, "LabelLastDemandRecTime"), FormatDeviceDateTime(2026, 3, 14, 9, 15, 0));
  Shoot(QStringLiteral("kelvro-hz-demand.png"));

  // Max and Min: the four blocks of each page.
  for (const int page : {30, 31}) {
    SCOPED_TRACE(page);
    OpenPage(page);
    const int day = page == 30 ? 10 : 20;
    ASSERT_TRUE(WaitFor([&] { return !List()->CellText(24, 4).isEmpty() && !List()->CellText(0, 2).isEmpty(); }));
    EXPECT_EQ(List()->CellText(0, 1), "2360 V");
    EXPECT_EQ(List()->CellText(0, 2), FormatDeviceDateTime(2026, 3, day, 10, 0, 30));
    EXPECT_EQ(List()->CellText(13, 1), "50.10 Hz");
    EXPECT_EQ(List()->CellText(13, 4), FormatDeviceDateTime(2026, 3, day + 3, 10, 0, 30));
    EXPECT_EQ(List()->CellText(12, 3), "-0.900");
    EXPECT_EQ(List()->CellText(24, 3), "9.20 %");
  }
  EXPECT_NE(Node(Ui(hz)->TreeViewData, "Prior(" + FormatDeviceDateTime(2026, 3, 1, 0, 0, 0) + ")"), nullptr);

  // The spectra draw their bars; order 2 of phase A holds 0.25 %.
  for (const int page : {4, 5}) {
    SCOPED_TRACE(page);
    OpenPage(page);
    const char *chart = page == 4 ? "ChartTHD_Va" : "ChartTHD_Ia";
    auto *va = Find<TBarChart>(hz, chart);
    ASSERT_NE(va, nullptr);
    ASSERT_TRUE(WaitFor([&] { return va->Values().size() == 32; }));
    EXPECT_EQ(va->Values()[0], 0);
    if (page == 4) {
      EXPECT_DOUBLE_EQ(va->Values()[2], 0.25);
      EXPECT_EQ(va->MarkText(2), "0.2");
    }
    va->resize(600, 240);
    const QImage image = va->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(Qt::red))
          ++red;
    EXPECT_GT(red, 200);
  }
  EXPECT_EQ(hz->ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadingsPages, testing::Values(TLine::Tcp, TLine::Serial),
                         [](const auto &info) { return info.param == TLine::Serial ? "Serial" : "Tcp"; });

} // namespace
} // namespace KelVroXReadingsPagesE2ETest
