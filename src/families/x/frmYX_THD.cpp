#include "families/x/frmYX_THD.h"

#include "framework/BarChart.h"

#include <QVBoxLayout>

namespace {

// Harmonics 2 to 31, sent in hundredths of a percent; a voltage phase's
// group also holds odd and even THD, crest factor and THFF, a current
// phase's odd and even THD and K factor.
constexpr int kXFirstHarmonic = 2, kXLastHarmonic = 31, kXHarmonics = kXLastHarmonic - kXFirstHarmonic + 1;
constexpr int kXVoltageGroupWords = kXHarmonics + 4, kXCurrentGroupWords = kXHarmonics + 3;
constexpr double kXHarmonicScale = 100.0;
constexpr int kXSpectrumPhases = 3;

} // namespace

TFrameYX_Spectrum::TFrameYX_Spectrum(TFormDeviceUI *AOwner, const char *Name, const QStringList &PhaseNames,
                                     const QStringList &Suffixes, int GroupWords)
    : TPageFrame(AOwner), groupWords_(GroupWords) {
  setObjectName(QString::fromLatin1(Name));
  auto *layout = new QVBoxLayout(this);
  Charts = new THarmonicCharts(this, Suffixes);
  layout->addWidget(Charts);
  for (int phase = 0; phase < kXSpectrumPhases; ++phase)
    Charts->AddChart(phase, QStringLiteral("ChartTHD_") + Suffixes[phase],
                     QStringLiteral("Harmonic Spectrum %1 (2nd~31st)").arg(PhaseNames[phase]), kXFirstHarmonic,
                     kXLastHarmonic);
  ApplyChartFontSize(font().pointSize());
}

void TFrameYX_Spectrum::ApplyChartFontSize(int Size) {
  if (Size <= 0) return;
  for (int phase = 0; phase < Charts->Phases(); ++phase)
    for (TBarChart *chart : Charts->Charts(phase)) {
      QFont font = chart->font();
      font.setPointSize(Size);
      chart->setFont(font);
    }
}

void TFrameYX_Spectrum::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  if (Values.size() != kXSpectrumPhases * groupWords_) return;
  for (int phase = 0; phase < kXSpectrumPhases; ++phase) {
    QVector<double> orders(kXHarmonics);
    for (int k = 0; k < kXHarmonics; ++k) orders[k] = Values[phase * groupWords_ + k] / kXHarmonicScale;
    Charts->ShowSpectrum(phase, orders);
  }
}

TFrameYX_THD_V::TFrameYX_THD_V(TFormDeviceUI *AOwner)
    : TFrameYX_Spectrum(AOwner, "TFrameYX_THD_V",
                        {QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"), QStringLiteral("Volts CN/BC")},
                        {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")}, kXVoltageGroupWords) {}

TFrameYX_THD_I::TFrameYX_THD_I(TFormDeviceUI *AOwner)
    : TFrameYX_Spectrum(AOwner, "TFrameYX_THD_I", {QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                        {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")}, kXCurrentGroupWords) {}
