/*
 * Shows the window's phase angles in two forms, as text read-outs and as phasors in a diagram.
 * Phasors turns the window's state into a list without touching the page, and ShowAngles draws
 * that list and refreshes the texts; the constructor, new registers and a change of wiring all end
 * there. PhaseAnglesValid governs both forms. ShowRegisters ignores the words passed to it, so the
 * window must have stored the angles before the call.
 */
#include "families/vq/frmYQ_PhaseAngle.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/PhasorDiagram.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

using W = TFormKelvroVQForm;
// Angles are sent in tenths of a degree.
constexpr double kAngleScale = 10.0;
// The angles of the block: V BN, V CN, I A, I B, I C against V AN; V BC, I A, I B, I C against V AB.
enum TAngle : int { VbnVan, VcnVan, IaVan, IbVan, IcVan, VbcVab, IaVab, IbVab, IcVab, Reference = -1 };

// Reference is -1 and no index, so it is tested before the array is read and gives 0. A negative
// angle keeps its bits in the cast: -120.0 degrees is -1200 and goes on as the word 64336.
TPageField Angle(const char *Caption, const char *Name, int Index) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Index](const W &w) {
    if (!w.PhaseAnglesValid) return QString();
    // Signed tenths of a degree, as the meter's word holds them.
    return QuantityText(TQuantityKind::Angle, uint16_t(Index == Reference ? 0 : w.PhaseAngles[size_t(Index)]), {});
  });
}

// Not for Reference, which would index outside the array. A stored 1200 gives 120.0.
double Degrees(const W &w, TAngle Index) { return w.PhaseAngles[size_t(Index)] / kAngleScale; }

} // namespace

TFrameYQ_PhaseAngle::TFrameYQ_PhaseAngle(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel142"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(QStringLiteral("Phasor Diagram"), panel));
  PaintBoxPA = new TPhasorDiagram(panel);
  PaintBoxPA->setObjectName(QStringLiteral("PaintBoxPA"));
  column->addWidget(PaintBoxPA, 0, Qt::AlignLeft);
  // The diagram first, the angle panels below it.
  static_cast<QBoxLayout *>(layout())->insertWidget(0, panel, 0, Qt::AlignLeft);
  // Comes last because ShowAngles uses PaintBoxPA without a null test.
  ShowAngles();
}

// Both panels are always created, whatever the wiring.
const TPageTable &TFrameYQ_PhaseAngle::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelPhaseAngleLN"),
                  {Angle("Ph Angle V AN (V AN)", "LabelPA_Va_Va", Reference),
                   Angle("Ph Angle V BN (V AN)", "LabelPA_Va_Vb", VbnVan),
                   Angle("Ph Angle V CN (V AN)", "LabelPA_Va_Vc", VcnVan),
                   Angle("Ph Angle I A (V AN)", "LabelPA_Va_Ia", IaVan),
                   Angle("Ph Angle I B (V AN)", "LabelPA_Va_Ib", IbVan),
                   Angle("Ph Angle I C (V AN)", "LabelPA_Va_Ic", IcVan)},
                  3},
                 {QString(),
                  QStringLiteral("PanelPhaseAngleLL"),
                  {Angle("Ph Angle V AB (V AB)", "LabelPA_Vab_Vab", Reference),
                   Angle("Ph Angle V BC (V AB)", "LabelPA_Vab_Vbc", VbcVab),
                   Angle("Ph Angle I A (V AB)", "LabelPA_Vab_Ia", IaVab),
                   Angle("Ph Angle I B (V AB)", "LabelPA_Vab_Ib", IbVab),
                   Angle("Ph Angle I C (V AB)", "LabelPA_Vab_Ic", IcVab)},
                  3}}};
  return table;
}

QVector<TPhasor> TFrameYQ_PhaseAngle::Phasors(const TFormKelvroVQForm &w) {
  if (!w.PhaseAnglesValid) return {};
  // Line-to-line wiring gives five phasors, with two voltages, the other wiring six. The currents
  // come from different words in each case, because their angles are measured against V AB or V
  // AN.
  if (w.LineLineWiring)
    return {VoltagePhasor(QStringLiteral("V AB"), 0), VoltagePhasor(QStringLiteral("V BC"), Degrees(w, VbcVab)),
            CurrentPhasor(QStringLiteral("I A"), Degrees(w, IaVab), kPhasorPhaseAColor),
            CurrentPhasor(QStringLiteral("I B"), Degrees(w, IbVab), kPhasorPhaseBColor),
            CurrentPhasor(QStringLiteral("I C"), Degrees(w, IcVab), kPhasorPhaseCColor)};
  return {VoltagePhasor(QStringLiteral("V A"), 0), VoltagePhasor(QStringLiteral("V B"), Degrees(w, VbnVan)),
          VoltagePhasor(QStringLiteral("V C"), Degrees(w, VcnVan)),
          CurrentPhasor(QStringLiteral("I A"), Degrees(w, IaVan), kPhasorPhaseAColor),
          CurrentPhasor(QStringLiteral("I B"), Degrees(w, IbVan), kPhasorPhaseBColor),
          CurrentPhasor(QStringLiteral("I C"), Degrees(w, IcVan), kPhasorPhaseCColor)};
}

void TFrameYQ_PhaseAngle::ShowRegisters(uint16_t, const QVector<uint16_t> &) { ShowAngles(); }

void TFrameYQ_PhaseAngle::ShowAngles() {
  const QVector<TPhasor> phasors = Phasors(WindowAs<W>());
  // The empty list is how Phasors reports that there are no angles yet.
  if (phasors.isEmpty()) PaintBoxPA->Clear();
  else PaintBoxPA->SetPhasors(phasors);
  ShowReadouts();
}

void TFrameYQ_PhaseAngle::ShowWiring(bool LineLine) {
  // The diagram does not use LineLine but reads the window's LineLineWiring, so that field must be
  // set before this call.
  TTablePage::ShowWiring(LineLine);
  ShowAngles();
}
