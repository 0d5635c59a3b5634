/*
 * Shows phase angles as text and as a phasor diagram, and supplies the phasor calculations for
 * sequence diagrams. When the phase-angle block arrives, BlockShown copies it into the window and
 * redraws; the constructor draws from the window's last block instead. PhaseAnglePhasors picks the
 * words for the wiring, while SequenceView works out angles, texts and lengths from real and
 * imaginary parts.
 */
#include "families/x/frmYX_PhaseAngle.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using B = TKelVroXBlock;

// Angles come in tenths of a degree; sequence voltages in tenths of a volt,
// currents in thousandths of an ampere.
constexpr double kXAngleScale = 10, kXVoltageScale = 10, kXCurrentScale = 1000;

// The word is read as signed before scaling: 0xFB50 is -1200, so -120.0 degrees.
double Angle(const QVector<uint16_t> &Words, int Index) { return SignedWord(Words[Index]) / kXAngleScale; }

// The angle of (Re, Im) in degrees from the arc cosine, [0, 360); 0 for a zero vector.
double VectorAngle(double Re, double Im, double Magnitude) {
  // Keeps a zero vector from dividing by zero.
  if (Magnitude == 0) return 0;
  // The clamp stops a rounding error just beyond 1 from making acos return NaN. acos covers only 0
  // to 180 degrees, so the sign of Im picks the half: Re 0 and Im -5 give 90, then 360 - 90 = 270.
  const double angle = std::acos(std::clamp(Re / Magnitude, -1.0, 1.0)) * 180 / std::numbers::pi;
  return Im < 0 ? 360 - angle : angle;
}

// Word Word of the angle block as a signed angle; the reference (Word -1) is 0.
TXReadout AngleReadout(const char *Caption, const char *Name, int Word) {
  // Word is captured by value, since the lambda outlives this call in the static table.
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::PhaseAngles,
                  [Word](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    return QuantityText(TQuantityKind::Angle, Word < 0 ? 0 : Words[Word], {});
                  });
}

} // namespace

namespace KelVroXPhasors {

QVector<TPhasor> PhaseAnglePhasors(const QVector<uint16_t> &Words, bool LineLine) {
  // A block that is missing or short gives no phasors, which leaves the diagram without any and
  // guards the fixed indexes below.
  if (Words.size() < kXPhaseAngleWords) return {};
  // Words 5 to 8 are referred to V AB and words 0 to 4 to V AN. The reference voltage has no word
  // of its own and stands at 0.
  if (LineLine)
    return {VoltagePhasor(QStringLiteral("V AB"), 0), VoltagePhasor(QStringLiteral("V BC"), Angle(Words, 5)),
            CurrentPhasor(QStringLiteral("I A"), Angle(Words, 6), kPhasorPhaseAColor),
            CurrentPhasor(QStringLiteral("I B"), Angle(Words, 7), kPhasorPhaseBColor),
            CurrentPhasor(QStringLiteral("I C"), Angle(Words, 8), kPhasorPhaseCColor)};
  return {VoltagePhasor(QStringLiteral("V A"), 0), VoltagePhasor(QStringLiteral("V B"), Angle(Words, 0)),
          VoltagePhasor(QStringLiteral("V C"), Angle(Words, 1)),
          CurrentPhasor(QStringLiteral("I A"), Angle(Words, 2), kPhasorPhaseAColor),
          CurrentPhasor(QStringLiteral("I B"), Angle(Words, 3), kPhasorPhaseBColor),
          CurrentPhasor(QStringLiteral("I C"), Angle(Words, 4), kPhasorPhaseCColor)};
}

TSequenceView SequenceView(const TSequenceSystem &System, double PtSecondary, double RatedCurrent, double Radius) {
  TSequenceView view;
  // Both magnitudes stay in raw units, tenths of a volt and thousandths of an ampere, until they
  // are scaled for the texts and lengths below.
  const double v = std::hypot(double(System.Vre), double(System.Vim));
  const double i = std::hypot(double(System.Ire), double(System.Iim));
  view.VoltageAngle = VectorAngle(System.Vre, System.Vim, v);
  const double currentAngle = VectorAngle(System.Ire, System.Iim, i);
  // Rounding comes before wrapping, so 359.96 becomes 360.0 and then 0, not a displayed 360.0. A
  // current at 10 degrees and a voltage at 350 differ by -340, which wraps to 20.
  view.Delta = NormalizedAngle(double(RoundHalfEven((currentAngle - view.VoltageAngle) * 10)) / 10);
  view.VoltageText = QString::asprintf("%.1f V", v / kXVoltageScale);
  view.CurrentText = QString::asprintf("%.3f A", i / kXCurrentScale);
  view.DeltaText = QString::asprintf("%.1f ", view.Delta) + DegreeSignText();
  // Magnitudes are secondary values: at the nominal voltage or the rated
  // current a phasor reaches the outer circle.
  const double raw = Radius > 0 ? 1 / Radius : 0;
  // With PtSecondary 100, a v of 1000 (100.0 V) gives 1000 / (100 * 10) = 1, the outer circle.
  // With PtSecondary 0 and Radius 100, a v of 50 gives 0.5, which is 50 pixels. A Radius of 0 as
  // well makes the length 0.
  const double lv = PtSecondary != 0 ? v / (PtSecondary * kXVoltageScale) : v * raw;
  const double li = RatedCurrent != 0 ? i / (RatedCurrent * kXCurrentScale) : i * raw;
  // The three phases of a sequence system are equal in size, so each lambda gives its phasors one
  // shared length, lv or li, and only the angle varies.
  const auto voltage = [&](const char *Label, double Angle) {
    TPhasor phasor = VoltagePhasor(QString::fromLatin1(Label), Angle, lv);
    phasor.HeadWhenZero = true;
    return phasor;
  };
  const auto current = [&](const char *Label, double Angle, const QColor &Color) {
    TPhasor phasor = CurrentPhasor(QString::fromLatin1(Label), Angle, Color, li);
    phasor.HeadWhenZero = true;
    return phasor;
  };
  // The voltages stand at 0 degrees and the system's angles, the currents δ on from them.
  view.Phasors = {voltage("V A", 0),
                  voltage("V B", System.AngleB),
                  voltage("V C", System.AngleC),
                  current("I A", view.Delta, kPhasorPhaseAColor),
                  current("I B", view.Delta + System.AngleB, kPhasorPhaseBColor),
                  current("I C", view.Delta + System.AngleC, kPhasorPhaseCColor)};
  return view;
}

} // namespace KelVroXPhasors

TFrameYX_PhaseAngle::TFrameYX_PhaseAngle(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_PhaseAngle")) {
  auto *box = new QWidget(this);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(QStringLiteral("Phasor Diagram"), box));
  PaintBoxPA = new TPhasorDiagram(box);
  PaintBoxPA->setObjectName(QStringLiteral("PaintBoxPA"));
  PaintBoxPA->setAutoFillBackground(true);
  PaintBoxPA->setFixedSize(PaintBoxPA->sizeHint());
  column->addWidget(PaintBoxPA, 0, Qt::AlignLeft);
  // Index 0 puts the diagram above whatever the base page has already laid out.
  static_cast<QBoxLayout *>(layout())->insertWidget(0, box, 0, Qt::AlignLeft);
  // Must come after PaintBoxPA is created, since drawing uses the pointer unchecked.
  ShowPhasors();
}

const TXReadoutTable &TFrameYX_PhaseAngle::Table() {
  // The last argument is the word's index in the block, -1 for the reference itself. These indexes
  // must agree with those in PhaseAnglePhasors, or the texts and the diagram would show different
  // angles.
  static const TXReadoutTable table = XReadoutTable({{QStringLiteral("Phase Angles (V AN)"),
                                                      QStringLiteral("PanelPhaseAngleLN"),
                                                      {AngleReadout("Ph Angle V AN (V AN)", "LabelPA_Va_Va", -1),
                                                       AngleReadout("Ph Angle V BN (V AN)", "LabelPA_Va_Vb", 0),
                                                       AngleReadout("Ph Angle V CN (V AN)", "LabelPA_Va_Vc", 1),
                                                       AngleReadout("Ph Angle I A (V AN)", "LabelPA_Va_Ia", 2),
                                                       AngleReadout("Ph Angle I B (V AN)", "LabelPA_Va_Ib", 3),
                                                       AngleReadout("Ph Angle I C (V AN)", "LabelPA_Va_Ic", 4)}},
                                                     {QStringLiteral("Phase Angles (V AB)"),
                                                      QStringLiteral("PanelPhaseAngleLL"),
                                                      {AngleReadout("Ph Angle V AB (V AB)", "LabelPA_Vab_Vab", -1),
                                                       AngleReadout("Ph Angle V BC (V AB)", "LabelPA_Vab_Vbc", 5),
                                                       AngleReadout("Ph Angle I A (V AB)", "LabelPA_Vab_Ia", 6),
                                                       AngleReadout("Ph Angle I B (V AB)", "LabelPA_Vab_Ib", 7),
                                                       AngleReadout("Ph Angle I C (V AB)", "LabelPA_Vab_Ic", 8)}}});
  return table;
}

void TFrameYX_PhaseAngle::ShowPhasors() {
  ShowPhasors(WindowAs<TFormKelVroXForm>().Block(B::PhaseAngles));
}

// The wiring setting is read at each draw, so a change of wiring shows in the diagram from the
// next draw on.
void TFrameYX_PhaseAngle::ShowPhasors(const QVector<uint16_t> &Words) {
  PaintBoxPA->SetPhasors(
      KelVroXPhasors::PhaseAnglePhasors(Words, WindowAs<TFormKelVroXForm>().Settings.LineLineWiring));
}

// Runs for any block of the page, but only the phase angles feed the diagram and the window's
// copy.
void TFrameYX_PhaseAngle::BlockShown(TKelVroXBlock Block) {
  if (Block != B::PhaseAngles)
    return;
  auto &window = WindowAs<TFormKelVroXForm>();
  const QVector<uint16_t> &words = window.Block(B::PhaseAngles);
  // The copy keeps the raw tenths of a degree, only reinterpreted as signed. It reads
  // kXPhaseAngleWords words by index, so the block must be complete by now; the valid flag is set
  // only after all are stored.
  for (int i = 0; i < kXPhaseAngleWords; ++i)
    window.PhaseAngles[size_t(i)] = int16_t(words[i]);
  window.PhaseAnglesValid = true;
  ShowPhasors(words);
}
