/*
 * Shows two unbalance read-outs and, on three tabs, the positive, negative and zero sequence as
 * text and phasor diagram. SequenceSheet builds each tab and names its labels with the sequence's
 * suffix, by which SetLabel finds them again. ShowSequence picks the components of each sequence
 * from the window, and DrawSequenceDiagram passes them to SequenceDiagram, which does the
 * arithmetic without touching a widget. The word, suffix, angle and box arrays share one index, so
 * their order must stay the same.
 */
#include "families/vq/frmYQ_PhaseSequence.h"

#include "families/vq/frmKelvroVQForm.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <cmath>
#include <numbers>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

// Sequence voltages are sent in tenths of a volt, currents in thousandths of an ampere.
constexpr double kVoltageScale = 10.0, kCurrentScale = 1000.0;
// The side of a sequence diagram's square.
constexpr int kDiagramSide = 322;
// The words of each sequence's real part, voltage then current: positive, negative, zero.
constexpr int kVoltageWord[] = {0, 2, 4}, kCurrentWord[] = {6, 8, 10};
// Part of the label names, and also what SequenceSheet compares to name the diagram.
const QString kSuffixes[] = {QStringLiteral("_pos"), QStringLiteral("_neg"), QStringLiteral("_zero")};
// The angles of phases C and B of each sequence.
constexpr double kAngleC[] = {120, 240, 0}, kAngleB[] = {240, 120, 0};

// The angle of a complex value in [0, 360): 0 for a value of 0.
double ComplexAngle(double Re, double Im) {
  // acos covers only 0 to 180 degrees, so the sign of Im picks the half of the circle: Re 0 and Im
  // -5 give 90 and then 270. The test for 0 comes first because the division would otherwise be 0
  // by 0.
  const double magnitude = std::hypot(Re, Im);
  if (magnitude == 0) return 0;
  const double angle = std::acos(Re / magnitude) * 180 / std::numbers::pi;
  return Im < 0 ? 360 - angle : angle;
}

// "%6.1f + %6.1fj" of two parts.
QString ComplexText(int Re, int Im, double Scale, int Decimals) {
  // Each part is padded on the left to six characters, and a minus sign stays with its number:
  // 1234 and -56 with scale 10 and one decimal give " 123.4 +   -5.6j".
  return QStringLiteral("%1 + %2j")
      .arg(FixedText(Re / Scale, Decimals), 6)
      .arg(FixedText(Im / Scale, Decimals), 6);
}

// The unbalance of words Word and Word + 1 of the unbalance block.
TPageField Unbalance(const char *Caption, const char *Name, int Word) {
  return ReadoutText<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), [Word](const W &w) {
    const QVector<uint16_t> &words = w.Block(B::PhaseSequence);
    // Covers both an empty block and one that is too short: the current's unbalance, at word 2,
    // needs at least four words.
    if (Word + 1 >= words.size()) return QString();
    return KelvroVQ::FormatFloatQuantity(TQuantityKind::Unbalance, words[Word], words[Word + 1], nullptr);
  });
}

} // namespace

TFrameYQ_PhaseSequence::TFrameYQ_PhaseSequence(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel6"));
  auto *panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(panel);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  panelLayout->addWidget(PageControl1);
  // SequenceSheet sets the diagram pointer through its reference parameter, and the tab widget
  // takes ownership of the sheet it returns.
  PageControl1->addTab(SequenceSheet(QStringLiteral("Positive Sequence Diagram"), kSuffixes[0], PaintBoxPos),
                       QStringLiteral("Positive Sequence"));
  PageControl1->addTab(SequenceSheet(QStringLiteral("Negative Sequence Diagram"), kSuffixes[1], PaintBoxNeg),
                       QStringLiteral("Negative Sequence"));
  PageControl1->addTab(SequenceSheet(QStringLiteral("Zero Sequence Diagram"), kSuffixes[2], PaintBoxZero),
                       QStringLiteral("Zero Sequence"));
  for (int i = 0; i < PageControl1->count(); ++i)
    PageControl1->widget(i)->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
  // Below the unbalance panel, before the closing stretch.
  auto *page = static_cast<QBoxLayout *>(layout());
  page->insertWidget(page->count() - 1, panel, 0, Qt::AlignLeft);
  // Needs the three diagrams and their labels, so it comes after the tabs are built.
  ShowSequence();
}

const TPageTable &TFrameYQ_PhaseSequence::Table() {
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("Panel5"),
                  {Unbalance("Unbalance V", "LabelU_unbl_seq", 0), Unbalance("Unbalance I", "LabelI_unbl_seq", 2)},
                  2}}};
  return table;
}

QWidget *TFrameYQ_PhaseSequence::SequenceSheet(const QString &Title, const QString &Suffix,
                                               TPhasorDiagram *&PaintBox) {
  // Created without a parent because addTab gives it one.
  auto *sheet = new QWidget;
  auto *grid = new QGridLayout(sheet);
  auto *title = new QLabel(Title, sheet);
  grid->addWidget(title, 0, 0, 1, 3);
  PaintBox = new TPhasorDiagram(sheet);
  PaintBox->setObjectName(QStringLiteral("PaintBox") + (Suffix == kSuffixes[0]   ? QStringLiteral("Pos")
                                                        : Suffix == kSuffixes[1] ? QStringLiteral("Neg")
                                                                                 : QStringLiteral("Zero")));
  PaintBox->SetCircles({1, 0.8, 0.6, 0.4});
  // Adds the difference between the wanted side and the design side to the size hint, so the room
  // the hint leaves around the drawing stays the same.
  const int grow = kDiagramSide - TPhasorDiagram::kDesignSide;
  PaintBox->setFixedSize(PaintBox->sizeHint() + QSize(grow, grow));
  // Captions and names belong together by position, one row each.
  const QStringList captions{QStringLiteral("Phasor V A:"), QStringLiteral("Phasor I A:"), QStringLiteral("Volts A ="),
                             QStringLiteral("I A        ="), QStringLiteral("\u03C6 uaia  =")};
  const QStringList names{QStringLiteral("LabelPS_Ua"), QStringLiteral("LabelPS_Ia"), QStringLiteral("LabelPS_UaM"),
                          QStringLiteral("LabelPS_IaM"), QStringLiteral("LabelPS_UIa")};
  // The diagram spans one row more than the five captions, rows 1 to 6. Row 6 takes the stretch,
  // which keeps the value rows close together at the top.
  grid->addWidget(PaintBox, 1, 0, captions.size() + 1, 1, Qt::AlignTop);
  for (int row = 0; row < captions.size(); ++row) {
    grid->addWidget(new QLabel(captions[row], sheet), row + 1, 1);
    auto *value = new QLabel(sheet);
    value->setObjectName(names[row] + Suffix);
    value->setStyleSheet(QStringLiteral("color: blue"));
    // Complex values keep the blanks that align their parts.
    value->setTextFormat(Qt::PlainText);
    grid->addWidget(value, row + 1, 2);
  }
  grid->setRowStretch(captions.size() + 1, 1);
  grid->setColumnStretch(3, 1);
  // Room for a long value is reserved from the start, so the column does not change its width as
  // the numbers change.
  grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("-0000.000 + -0000.000j")));
  return sheet;
}

void TFrameYQ_PhaseSequence::SetLabel(const QString &Name, const QString &Text) {
  // A name that matches no label is passed over silently, so a misspelt one shows only as a value
  // that stays blank. An unchanged text is not set again.
  if (auto *label = findChild<QLabel *>(Name); label && label->text() != Text) label->setText(Text);
}

void TFrameYQ_PhaseSequence::ShowRegisters(uint16_t, const QVector<uint16_t> &) { ShowSequence(); }

void TFrameYQ_PhaseSequence::ShowSequence() {
  const W &w = WindowAs<W>();
  TPhasorDiagram *const boxes[] = {PaintBoxPos, PaintBoxNeg, PaintBoxZero};
  if (!w.SequenceValid) {
    for (TPhasorDiagram *box : boxes) box->Clear();
    return;
  }
  const auto &c = w.SequenceComponents;
  for (int s = 0; s < 3; ++s) {
    // Both are the index of a real part, with the imaginary part in the next word. The negative
    // sequence has v = 2 and i = 8 and so uses words 2, 3, 8 and 9.
    const size_t v = size_t(kVoltageWord[s]), i = size_t(kCurrentWord[s]);
    SetLabel(QStringLiteral("LabelPS_Ua") + kSuffixes[s], ComplexText(c[v], c[v + 1], kVoltageScale, 1));
    SetLabel(QStringLiteral("LabelPS_Ia") + kSuffixes[s], ComplexText(c[i], c[i + 1], kCurrentScale, 3));
    // The order differs from the calls above: current before voltage, and the imaginary part
    // before the real one. All four are plain integers, so the compiler does not notice a swap.
    DrawSequenceDiagram(boxes[s], kSuffixes[s], 0, c[i + 1], c[i], c[v + 1], c[v], kAngleC[s], kAngleB[s]);
  }
}

TSequenceDiagram TFrameYQ_PhaseSequence::SequenceDiagram(double Reference, int CurrentIm, int CurrentRe,
                                                         int VoltageIm, int VoltageRe, double AngleC, double AngleB,
                                                         const TSequenceScale &Scale) {
  const double voltage = std::hypot(VoltageRe, VoltageIm), current = std::hypot(CurrentRe, CurrentIm);
  TSequenceDiagram d;
  // The current's angle minus the voltage's, so it is positive when the current leads. It is
  // rounded to a tenth before NormalizedAngle, so that a value rounding up to a full turn is still
  // normalised; the text and the current phasors then use the same number. A current at 30 and a
  // voltage at 50.04 degrees give -20.0 before normalising.
  d.Phi = NormalizedAngle(RoundHalfEven((ComplexAngle(CurrentRe, CurrentIm) - ComplexAngle(VoltageRe, VoltageIm)) * 10) /
                          10.0);
  d.VoltageText = FixedText(voltage / kVoltageScale, 1) + QStringLiteral(" V");
  d.CurrentText = FixedText(current / kCurrentScale, 3) + QStringLiteral(" A");
  d.PhiText = FixedText(d.Phi, 1) + QLatin1Char(' ') + DegreeSignText();
  // A phasor of Length 1 ends on the outer circle.
  const double vLength = Scale.PtSecondary != 0 ? voltage / (Scale.PtSecondary * kVoltageScale)
                                                : voltage / Scale.RadiusPixels;
  // Like the voltage's length above, a share of the secondary value: with CtSecondary 5 a current
  // of 2500 thousandths gives 2500 / 5000 = 0.5, half the radius. With a secondary value of 0 the
  // raw number is divided by the radius instead, so one unit is one pixel long.
  const double iLength = Scale.CtSecondary != 0 ? current / (Scale.CtSecondary * kCurrentScale)
                                                : current / Scale.RadiusPixels;
  // The three phases of a sequence are equally long and differ only in angle. In the zero sequence
  // AngleB and AngleC are 0, so the three voltages lie on top of each other, and so do the three
  // currents.
  d.Phasors = {VoltagePhasor(QStringLiteral("V A"), Reference, vLength),
               VoltagePhasor(QStringLiteral("V B"), Reference + AngleB, vLength),
               VoltagePhasor(QStringLiteral("V C"), Reference + AngleC, vLength),
               CurrentPhasor(QStringLiteral("I A"), Reference + d.Phi, kPhasorPhaseAColor, iLength),
               CurrentPhasor(QStringLiteral("I B"), AngleB + d.Phi, kPhasorPhaseBColor, iLength),
               CurrentPhasor(QStringLiteral("I C"), AngleC + d.Phi, kPhasorPhaseCColor, iLength)};
  return d;
}

void TFrameYQ_PhaseSequence::DrawSequenceDiagram(TPhasorDiagram *PaintBox, const QString &Suffix, double Reference,
                                                 int CurrentIm, int CurrentRe, int VoltageIm, int VoltageRe,
                                                 double AngleC, double AngleB) {
  const W &w = WindowAs<W>();
  // The radius is kept at 1 or more because SequenceDiagram divides by it when a secondary value
  // is 0.
  const TSequenceDiagram d = SequenceDiagram(Reference, CurrentIm, CurrentRe, VoltageIm, VoltageRe, AngleC, AngleB,
                                             {w.PtSecondary, w.CtSecondary, std::max(1.0, PaintBox->Radius())});
  SetLabel(QStringLiteral("LabelPS_UaM") + Suffix, d.VoltageText);
  SetLabel(QStringLiteral("LabelPS_IaM") + Suffix, d.CurrentText);
  SetLabel(QStringLiteral("LabelPS_UIa") + Suffix, d.PhiText);
  PaintBox->SetPhasors(d.Phasors);
}
