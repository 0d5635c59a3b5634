/*
 * Builds the harmonic spectrum pages and feeds them from register blocks. The base constructor
 * creates a chart per phase for each model and shows only those of the window's model;
 * ShowRegisters then splits a block into phases and scales it. The voltage and current pages
 * differ only in the names they pass in.
 */
#include "families/small/kelvrol/frmYL_THD.h"

#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/BarChart.h"

#include <QVBoxLayout>

namespace {
// The first order on the bottom axis; orders 0 and 1 stand left of it.
constexpr int kFirstOrder = 2;
// Model by index: 0 Kelvro-PJ, 1 Kelvro-PY.
constexpr std::array<int, 2> kModels{kmKelvroPJ, kmKelvroPY};
// Harmonic percentages are sent in hundredths.
constexpr double kHarmonicScale = 100.0;

// The ranges are written out here, while the axis and the block size follow KelvroLHarmonicOrders;
// a change to one must be made in the other.
QString OrdersText(int Model) {
  return Model == kmKelvroPY ? QStringLiteral("(2nd~25th)") : QStringLiteral("(2nd~15th)");
}
} // namespace

TFrameYL_Spectrum::TFrameYL_Spectrum(TFormDeviceUI *AOwner, const std::array<QString, kPhases> &PhaseNames,
                                     const std::array<QString, 2 * kPhases> &ChartNames,
                                     const QStringList &ButtonSuffixes)
    : TPageFrame(AOwner) {
  const int model = WindowAs<TFormKelvroLForm>().ModelIndex;
  auto *layout = new QVBoxLayout(this);
  Charts = new THarmonicCharts(this, ButtonSuffixes);
  layout->addWidget(Charts);
  for (int phase = 0; phase < kPhases; ++phase) {
    for (const int m : kModels) {
      // ChartNames lists the Kelvro-PY charts first.
      TBarChart *chart =
          Charts->AddChart(phase, ChartNames[size_t((m == kmKelvroPY ? 0 : kPhases) + phase)],
                           QStringLiteral("Harmonic Spectrum %1 %2").arg(PhaseNames[size_t(phase)], OrdersText(m)),
                           kFirstOrder, kFirstOrder + KelvroLHarmonicOrders(m) - 1);
      chart->setVisible(m == model);
    }
  }
}

void TFrameYL_Spectrum::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  const int orders = KelvroLHarmonicOrders(WindowAs<TFormKelvroLForm>().ModelIndex);
  // With 24 orders per phase a Kelvro-PY needs 72 words, a Kelvro-PJ with 14 needs 42.
  if (Values.size() < kPhases * orders) return;
  for (int phase = 0; phase < kPhases; ++phase) {
    QVector<double> values(orders);
    // Phases follow one another without gaps: with 24 orders, phase 2 starts at word 48. A word of
    // 1234 becomes 12.34 percent.
    for (int k = 0; k < orders; ++k) values[k] = Values[phase * orders + k] / kHarmonicScale;
    Charts->ShowSpectrum(phase, values);
  }
}

TFrameYL_THD_V::TFrameYL_THD_V(TFormDeviceUI *AOwner)
    : TFrameYL_Spectrum(AOwner, {QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"), QStringLiteral("Volts CN/BC")},
                        {QStringLiteral("ChartTHD_DVa"), QStringLiteral("ChartTHD_DVb"), QStringLiteral("ChartTHD_DVc"),
                         QStringLiteral("ChartTHD_Va"), QStringLiteral("ChartTHD_Vb"), QStringLiteral("ChartTHD_Vc")},
                        {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")}) {}

// The first three chart names belong to the Kelvro-PY and the last three to the Kelvro-PJ;
// swapping them would give the charts each other's object names.
TFrameYL_THD_I::TFrameYL_THD_I(TFormDeviceUI *AOwner)
    : TFrameYL_Spectrum(AOwner, {QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                        {QStringLiteral("ChartTHD_Ia"), QStringLiteral("ChartTHD_Ib"), QStringLiteral("ChartTHD_Ic"),
                         QStringLiteral("ChartTHD_CIa"), QStringLiteral("ChartTHD_CIb"), QStringLiteral("ChartTHD_CIc")},
                        {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")}) {}
