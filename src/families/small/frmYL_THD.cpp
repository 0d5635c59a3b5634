/*
 * Draws harmonic spectra as three bar charts, one per phase, with arrow buttons that change the
 * scale of the left axis. A chart is created for each of the two models, and the window's model
 * decides which one is visible and receives data. ShowRegisters splits the received words by phase
 * and refills the visible charts. The voltage and current pages differ only in the names they pass
 * to the shared constructor.
 */
#include "families/small/frmYL_THD.h"

#include "families/small/frmKelvroLForm.h"
#include "framework/BarChart.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The first order on the bottom axis; orders 0 and 1 stand left of it.
constexpr int kFirstOrder = 2;
// The axis moves in steps of 5 up to 20 and in steps of 10 from there to 100; StepUp and StepDown
// share these limits.
constexpr double kAxisStepSmall = 5, kAxisStepLarge = 10, kAxisLargeFrom = 20, kAxisMaximum = 100;
// Model by index: 0 Kelvro-PJ, 1 Kelvro-PY.
constexpr std::array<int, 2> kModels{kmKelvroPJ, kmKelvroPY};

QString OrdersText(int Model) {
  return Model == kmKelvroPY ? QStringLiteral("(2nd~25th)") : QStringLiteral("(2nd~15th)");
}

QToolButton *ArrowButton(QWidget *Parent, const QString &Name, Qt::ArrowType Arrow) {
  auto *button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setArrowType(Arrow);
  // With auto-repeat off, holding the button down doesn't run through the scale: one click is one
  // step.
  button->setAutoRepeat(false);
  return button;
}
} // namespace

TFrameYL_Spectrum::TFrameYL_Spectrum(TFormDeviceUI *AOwner, const std::array<QString, kPhases> &PhaseNames,
                                     const std::array<QString, 2 * kPhases> &ChartNames,
                                     const std::array<QString, kPhases> &ButtonSuffixes)
    : TPageFrame(AOwner) {
  const int model = WindowAs<TFormKelvroLForm>().ModelIndex;
  auto *grid = new QGridLayout(this);
  for (int phase = 0; phase < kPhases; ++phase) {
    for (const int m : kModels) {
      auto *chart = new TBarChart(this);
      // ChartNames lists the Kelvro-PY charts first.
      chart->setObjectName(ChartNames[size_t((m == kmKelvroPY ? 0 : kPhases) + phase)]);
      chart->SetTitle(QStringLiteral("Harmonic Spectrum %1 %2").arg(PhaseNames[size_t(phase)], OrdersText(m)));
      // The axis ends at the last order: with 14 orders starting at 2, that is 2 + 14 - 1 = 15.
      chart->SetBottomAxis(kFirstOrder, kFirstOrder + KelvroLHarmonicOrders(m) - 1);
      chart->SetLeftAxisMaximum(kInitialMaximum);
      chart->setVisible(m == model);
      // The model constant is used directly as the array index, so the two constants must stay 0
      // and 1.
      charts_[size_t(m)][size_t(phase)] = chart;
      // Both models' charts share one grid cell. That works because at most one of them is
      // visible, and a hidden widget takes no space in the layout.
      grid->addWidget(chart, phase, 0);
    }
    auto *buttons = new QVBoxLayout;
    up_[size_t(phase)] = ArrowButton(this, QStringLiteral("SpBtnUp_") + ButtonSuffixes[size_t(phase)], Qt::UpArrow);
    down_[size_t(phase)] =
        ArrowButton(this, QStringLiteral("SpBtnDown_") + ButtonSuffixes[size_t(phase)], Qt::DownArrow);
    buttons->addStretch(1);
    buttons->addWidget(up_[size_t(phase)]);
    buttons->addWidget(down_[size_t(phase)]);
    buttons->addStretch(1);
    grid->addLayout(buttons, phase, 1);
    grid->setRowStretch(phase, 1);
    // The phase is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    connect(up_[size_t(phase)], &QToolButton::clicked, this, [this, phase] { StepAxis(phase, true); });
    connect(down_[size_t(phase)], &QToolButton::clicked, this, [this, phase] { StepAxis(phase, false); });
  }
  grid->setColumnStretch(0, 1);
}

TBarChart *TFrameYL_Spectrum::Chart(int Phase) const {
  // A model other than Kelvro-PY falls back to the Kelvro-PJ charts, so the index stays within the
  // array.
  const int model = WindowAs<TFormKelvroLForm>().ModelIndex == kmKelvroPY ? kmKelvroPY : kmKelvroPJ;
  return charts_[size_t(model)][size_t(Phase)];
}

void TFrameYL_Spectrum::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  const int orders = KelvroLHarmonicOrders(WindowAs<TFormKelvroLForm>().ModelIndex);
  // A reply too short for three phases leaves the charts as they were, because the check comes
  // before the first Clear().
  if (Values.size() < kPhases * orders) return;
  for (int phase = 0; phase < kPhases; ++phase) {
    TBarChart *chart = Chart(phase);
    chart->Clear();
    // Two zero bars fill orders 0 and 1, so that the first value received lands on order 2, where
    // the visible axis starts.
    chart->Add(0);
    chart->Add(0);
    // The words are grouped by phase: with 14 orders, the second phase starts at word 14. Values
    // arrive in hundredths, so 1234 is drawn as 12.34.
    for (int k = 0; k < orders; ++k) chart->Add(Values[phase * orders + k] / 100.0);
  }
}

double TFrameYL_Spectrum::StepUp(double Maximum) {
  // Going up, 15 becomes 20, 20 becomes 30, and 100 stays.
  if (Maximum < kAxisLargeFrom) return Maximum + kAxisStepSmall;
  if (Maximum < kAxisMaximum) return Maximum + kAxisStepLarge;
  return Maximum;
}

double TFrameYL_Spectrum::StepDown(double Maximum) {
  // The comparison is strict so that the way down mirrors the way up: 30 becomes 20, 20 becomes
  // 15, and 5 stays, which keeps the axis above zero.
  if (Maximum > kAxisLargeFrom) return Maximum - kAxisStepLarge;
  if (Maximum > kAxisStepSmall) return Maximum - kAxisStepSmall;
  return Maximum;
}

void TFrameYL_Spectrum::StepAxis(int Phase, bool Up) {
  // Steps the hidden model's chart along with the visible one, so both keep the same scale for a
  // phase.
  for (const auto &model : charts_) {
    TBarChart *chart = model[size_t(Phase)];
    chart->SetLeftAxisMaximum(Up ? StepUp(chart->LeftAxisMaximum()) : StepDown(chart->LeftAxisMaximum()));
  }
}

// The first three chart names belong to Kelvro-PY and the last three to Kelvro-PJ, as the
// constructor's indexing expects.
TFrameYL_THD_V::TFrameYL_THD_V(TFormDeviceUI *AOwner)
    : TFrameYL_Spectrum(AOwner, {QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"), QStringLiteral("Volts CN/BC")},
                        {QStringLiteral("ChartTHD_DVa"), QStringLiteral("ChartTHD_DVb"), QStringLiteral("ChartTHD_DVc"),
                         QStringLiteral("ChartTHD_Va"), QStringLiteral("ChartTHD_Vb"), QStringLiteral("ChartTHD_Vc")},
                        {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")}) {}

TFrameYL_THD_I::TFrameYL_THD_I(TFormDeviceUI *AOwner)
    : TFrameYL_Spectrum(AOwner, {QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                        {QStringLiteral("ChartTHD_Ia"), QStringLiteral("ChartTHD_Ib"), QStringLiteral("ChartTHD_Ic"),
                         QStringLiteral("ChartTHD_CIa"), QStringLiteral("ChartTHD_CIb"), QStringLiteral("ChartTHD_CIc")},
                        {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")}) {}
