/*
 * Draws harmonic spectra and a phasor diagram. The spectrum pages are fed by ShowRegisters, which
 * cuts a reply into one group of words per phase and passes the scaled orders to that phase's
 * chart. The phase angle page reads the angles stored in the window instead: Phasors picks the set
 * that fits the wiring, and ShowAngles updates diagram and read-outs together. Both depend on
 * PhaseAnglesValid, so no angle is shown while it is false.
 */
#include "families/small/kelvro/frmYB_THD.h"

#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/BarChart.h"
#include "framework/PhasorDiagram.h"

#include <QBoxLayout>

namespace {

// Orders 2 to 31; orders 0 and 1 stand left of the bottom axis.
constexpr int kFirstOrder = 2;
// The first order counts too, hence the - 1: 30 orders from 2 end at 31.
constexpr int kLastOrder = kFirstOrder + kKelvroHarmonicOrders - 1;
// Harmonic ratios are sent in hundredths of a percent.
constexpr double kHarmonicScale = 100.0;
// Angles are sent in tenths of a degree.
constexpr double kAngleScale = 10.0;

using W = TFormKelvroForm;

} // namespace

// PhaseNames and Suffixes must list the phases in the order of the groups in the reply, with one
// entry for each. GroupWords is the distance between the groups, which voltage and current each
// define for themselves.
TFrameYB_Spectrum::TFrameYB_Spectrum(TFormDeviceUI *AOwner, const QStringList &PhaseNames, const QStringList &Suffixes,
                                     int GroupWords)
    : TPageFrame(AOwner), groupWords_(GroupWords) {
  auto *layout = new QVBoxLayout(this);
  Charts = new THarmonicCharts(this, Suffixes);
  layout->addWidget(Charts);
  for (int phase = 0; phase < kPhases; ++phase)
    Charts->AddChart(phase, QStringLiteral("ChartTHD_") + Suffixes[phase],
                     QStringLiteral("Harmonic Spectrum %1 (2nd~31st)").arg(PhaseNames[phase]), kFirstOrder,
                     kLastOrder);
}

void TFrameYB_Spectrum::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // A reply without a full group for each phase is ignored as a whole, and the charts keep their
  // last spectrum.
  if (Values.size() < kPhases * groupWords_) return;
  for (int phase = 0; phase < kPhases; ++phase) {
    QVector<double> orders(kKelvroHarmonicOrders);
    // Word k of a group is order k + 2, so orders[0] holds the 2nd harmonic; a raw 1234 becomes
    // 12.34 percent. The step is the full group length, so other words of the group are passed
    // over.
    for (int k = 0; k < kKelvroHarmonicOrders; ++k) orders[k] = Values[phase * groupWords_ + k] / kHarmonicScale;
    Charts->ShowSpectrum(phase, orders);
  }
}

TFrameYB_THD_V::TFrameYB_THD_V(TFormDeviceUI *AOwner)
    : TFrameYB_Spectrum(AOwner,
                        {QStringLiteral("Volts AN/AB"), QStringLiteral("Volts BN/CA"), QStringLiteral("Volts CN/BC")},
                        {QStringLiteral("Va"), QStringLiteral("Vb"), QStringLiteral("Vc")},
                        KelvroVoltageHarmonicWord::GroupWords) {}

TFrameYB_THD_I::TFrameYB_THD_I(TFormDeviceUI *AOwner)
    : TFrameYB_Spectrum(AOwner, {QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")},
                        {QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic")},
                        KelvroCurrentHarmonicWord::GroupWords) {}

// ---- Phase Angles -----------------------------------------------------------------

namespace {

// The text of an angle the window holds (Index -1: the reference, 0 degrees).
TPageField Angle(const char *Caption, const char *Name, int Index) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Index](const W &w) {
    if (!w.PhaseAnglesValid) return QString();
    // The raw angle goes to ValueText with its kind, without the division that Degrees does for
    // the diagram.
    return w.ValueText(TQuantityKind::Angle, uint16_t(Index < 0 ? 0 : w.PhaseAngles[size_t(Index)]));
  });
}

// For the diagram, 1200 becomes 120.0 degrees. Phasors checks PhaseAnglesValid before it calls
// this.
double Degrees(const W &w, int Index) { return w.PhaseAngles[size_t(Index)] / kAngleScale; }

} // namespace

TFrameYB_PhaseAngle::TFrameYB_PhaseAngle(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  PaintBoxPA = new TPhasorDiagram(this);
  PaintBoxPA->setObjectName(QStringLiteral("PaintBoxPA"));
  // The diagram first, the angle panels below it.
  static_cast<QBoxLayout *>(layout())->insertWidget(0, PaintBoxPA, 0, Qt::AlignLeft);
  // Shows angles the window already holds, so a page created after they arrived does not start
  // empty.
  ShowAngles();
}

// Indexes 0 to 4 are angles against V A, and 5 to 7 angles against V AB. Phasors uses the same
// indexes, so the two must be changed together.
const TPageTable &TFrameYB_PhaseAngle::Table() {
  static const TPageTable table{
      .Groups = {{QStringLiteral("Phase Angles (against V A)"),
                  QStringLiteral("PanelPhaseAngleLN"),
                  {Angle("V A", "LabelPA_Va_Va", -1), Angle("V B", "LabelPA_Va_Vb", 0),
                   Angle("V C", "LabelPA_Va_Vc", 1), Angle("I A", "LabelPA_Va_Ia", 2),
                   Angle("I B", "LabelPA_Va_Ib", 3), Angle("I C", "LabelPA_Va_Ic", 4)},
                  3},
                 {QStringLiteral("Phase Angles (against V AB)"),
                  QStringLiteral("PanelPhaseAngleLL"),
                  {Angle("V AB", "LabelPA_Vab_Vab", -1), Angle("V BC", "LabelPA_Vab_Vbc", 5),
                   Angle("I A", "LabelPA_Vab_Ia", 6), Angle("I C", "LabelPA_Vab_Ic", 7)},
                  2}}};
  return table;
}

// An empty result means there is nothing to draw, and ShowAngles then clears the diagram.
QVector<TPhasor> TFrameYB_PhaseAngle::Phasors(const TFormKelvroForm &Window) {
  if (!Window.PhaseAnglesValid) return {};
  const W &w = Window;
  // Line-line wiring has four phasors: V AB as the reference at 0 degrees, then V BC, I A and I C
  // from indexes 5 to 7.
  if (w.LineLineWiring)
    return {VoltagePhasor(QStringLiteral("V AB"), 0), VoltagePhasor(QStringLiteral("V BC"), Degrees(w, 5)),
            CurrentPhasor(QStringLiteral("I A"), Degrees(w, 6), kPhasorPhaseAColor),
            CurrentPhasor(QStringLiteral("I C"), Degrees(w, 7), kPhasorPhaseCColor)};
  // Otherwise there are six, with V A at 0 degrees and the rest from indexes 0 to 4.
  return {VoltagePhasor(QStringLiteral("V A"), 0), VoltagePhasor(QStringLiteral("V B"), Degrees(w, 0)),
          VoltagePhasor(QStringLiteral("V C"), Degrees(w, 1)),
          CurrentPhasor(QStringLiteral("I A"), Degrees(w, 2), kPhasorPhaseAColor),
          CurrentPhasor(QStringLiteral("I B"), Degrees(w, 3), kPhasorPhaseBColor),
          CurrentPhasor(QStringLiteral("I C"), Degrees(w, 4), kPhasorPhaseCColor)};
}

void TFrameYB_PhaseAngle::ShowAngles() {
  const QVector<TPhasor> phasors = Phasors(WindowAs<W>());
  // Clearing removes the old phasors once the angles are no longer valid.
  if (phasors.isEmpty()) PaintBoxPA->Clear();
  else PaintBoxPA->SetPhasors(phasors);
  ShowReadouts();
}

// A change of wiring selects another set of angles, so the diagram is redrawn without waiting for
// new values. Phasors looks at the window's LineLineWiring and not at the argument, so the window
// must have updated it before this call.
void TFrameYB_PhaseAngle::ShowWiring(bool LineLine) {
  TTablePage::ShowWiring(LineLine);
  ShowAngles();
}
