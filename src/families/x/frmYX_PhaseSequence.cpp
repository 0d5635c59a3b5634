/*
 * Shows one 12-word block in two forms: as complex numbers in a read-out grid, and as phasor
 * diagrams with labels on three tabs. The read-out page base builds the grid from Table() and
 * rewrites its texts when a block comes, then calls BlockShown, which copies the words into the
 * window and redraws the tabs. The constructor and resizeEvent draw from the block the window
 * still holds, so they need no new reply. The order positive, negative, zero is shared by the word
 * layout, the tabs, PaintBoxes and the label suffixes, and must change in all of them together.
 */
#include "families/x/frmYX_PhaseSequence.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "families/x/frmYX_PhaseAngle.h"
#include "framework/ValueText.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

using B = TKelVroXBlock;
// A sequence diagram's least side, in pixels, and its dotted circles.
constexpr int kSequenceBoxSize = 322;
const QVector<double> kSequenceCircles{1, 0.8, 0.6, 0.4};
// Voltages in tenths of a volt, currents in thousandths of an ampere.
constexpr double kVoltageScale = 10.0, kCurrentScale = 1000.0;
constexpr int kComplexPartWidth = 6;

// The register map names the 12-word sequence block at 0x44A8 "Unbalance"
// and the 4-word unbalance block at 0x403C "Sequence".
TXReadout ComplexReadout(const char *Caption, const char *Name, int Word, bool Voltage) {
  // Word is the index of the real part and Word + 1 that of the imaginary part, so the last
  // read-out, at 10, uses words 10 and 11 and ends the block.
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::Unbalance,
                  [Word, Voltage](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    // The registers hold two's complement: 0xFFCE is -50, which a voltage shows as
                    // -5.0. Without the cast it would read 6548.6.
                    return TFrameYX_PhaseSequence::ComplexText(int16_t(Words[Word]), int16_t(Words[Word + 1]),
                                                               Voltage ? kVoltageScale : kCurrentScale,
                                                               Voltage ? 1 : 3);
                  });
}

TXReadout UnbalanceReadout(const char *Caption, const char *Name, int Pair) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::Sequence,
                  [Pair](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    // A value takes two words, so Pair 0 starts at word 0 and Pair 1 at word 2 of
                    // the 4-word block.
                    return KelVroX::FloatReadingText(TQuantityKind::Unbalance, Words, 2 * Pair, {});
                  });
}

} // namespace

TFrameYX_PhaseSequence::TFrameYX_PhaseSequence(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_PhaseSequence")) {
  PageControlSequence = new QTabWidget(this);
  PageControlSequence->setObjectName(QStringLiteral("PageControlSequence"));
  const char *tabs[] = {"Positive Sequence", "Negative Sequence", "Zero Sequence"};
  const char *suffixes[] = {"_pos", "_neg", "_zero"};
  const char *boxes[] = {"PaintBoxPos", "PaintBoxNeg", "PaintBoxZero"};
  // The index s ties the three arrays above to PaintBoxes, so an entry moved in one array must
  // move in the others.
  for (size_t s = 0; s < PaintBoxes.size(); ++s) {
    auto *tab = new QWidget(PageControlSequence);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QString::fromLatin1(tabs[s]) + QStringLiteral(" Diagram"), tab), 0, 0, 1, 2);
    auto *box = new TPhasorDiagram(tab);
    box->setObjectName(QString::fromLatin1(boxes[s]));
    box->setAutoFillBackground(true);
    box->SetCircles(kSequenceCircles);
    // expandedTo takes the larger value for width and height separately, so the box is never
    // smaller than the diagram's own hint.
    box->setFixedSize(box->sizeHint().expandedTo(QSize(kSequenceBoxSize, kSequenceBoxSize)));
    grid->addWidget(box, 1, 0, 1, 2);
    const char *captions[] = {"Volts A =", "I A        =", "    uaia  ="};
    const char *names[] = {"LabelPS_UaM", "LabelPS_IaM", "LabelPS_UIa"};
    for (int l = 0; l < 3; ++l) {
      grid->addWidget(new QLabel(QString::fromLatin1(captions[l]), tab), 2 + l, 0);
      auto *value = new QLabel(tab);
      // ShowSequences finds these labels by the same joined name, such as LabelPS_UaM_neg. A name
      // changed here but not there leaves the label empty without any error.
      value->setObjectName(QString::fromLatin1(names[l]) + QString::fromLatin1(suffixes[s]));
      grid->addWidget(value, 2 + l, 1);
    }
    // Row 5 lies below the last label row (2 + 2 = 4) and takes the spare height, as column 2
    // takes the spare width, which keeps the content at the top left.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    PageControlSequence->addTab(tab, QString::fromLatin1(tabs[s]));
    PaintBoxes[s] = box;
  }
  PaintBoxPos = PaintBoxes[0];
  PaintBoxNeg = PaintBoxes[1];
  PaintBoxZero = PaintBoxes[2];
  // The cast is not checked at run time: the base page must already have installed a QBoxLayout.
  // Index 1 places the tabs after the layout's first item.
  static_cast<QBoxLayout *>(layout())->insertWidget(1, PageControlSequence);
  // Comes last because it needs the diagrams in PaintBoxes and the value labels to exist.
  ShowSequences();
}

const TXReadoutTable &TFrameYX_PhaseSequence::Table() {
  // Built once and kept for the program's life, which the base class relies on, as it holds a
  // reference to the table. The word offsets step by two: voltages at 0, 2 and 4, currents at 6, 8
  // and 10.
  static const TXReadoutTable table = XReadoutTable(
      {{QStringLiteral("Sequence Components"),
        QStringLiteral("PanelSequence"),
        {ComplexReadout("Positive Sequence V", "LabelPS_Ua_pos", 0, true),
         ComplexReadout("Negative Sequence V", "LabelPS_Ua_neg", 2, true),
         ComplexReadout("Zero Sequence V", "LabelPS_Ua_zero", 4, true),
         ComplexReadout("Positive Sequence I", "LabelPS_Ia_pos", 6, false),
         ComplexReadout("Negative Sequence I", "LabelPS_Ia_neg", 8, false),
         ComplexReadout("Zero Sequence I", "LabelPS_Ia_zero", 10, false)},
        3},
       {QString(),
        QStringLiteral("PanelUnbalance"),
        {UnbalanceReadout("Unbalance V", "LabelU_unbl_seq", 0), UnbalanceReadout("Unbalance I", "LabelI_unbl_seq", 1)},
        2}});
  return table;
}

QString TFrameYX_PhaseSequence::ComplexText(int16_t Real, int16_t Imaginary, double Scale, int Decimals) {
  const auto part = [&](int16_t Value) {
    // Padding never cuts: a text longer than six characters, such as -3276.8, stays whole and
    // widens the result.
    return FixedText(Value / Scale, Decimals).rightJustified(kComplexPartWidth, QLatin1Char(' '));
  };
  // The plus sign is fixed and a negative imaginary part keeps its own sign: 2200 and -50 at scale
  // 10 give " 220.0 +   -5.0j".
  return part(Real) + QStringLiteral(" + ") + part(Imaginary) + QLatin1Char('j');
}

void TFrameYX_PhaseSequence::BlockShown(TKelVroXBlock Block) {
  // The base class calls this for the 4-word block too, which holds nothing that the diagrams
  // draw.
  if (Block != B::Unbalance)
    return;
  auto &window = WindowAs<TFormKelVroXForm>();
  const QVector<uint16_t> &words = window.Block(B::Unbalance);
  for (int i = 0; i < kXSequenceWords; ++i)
    window.SequenceComponents[size_t(i)] = int16_t(words[i]);
  // Set after the copy, so the flag never stands for a half-filled array.
  window.SequenceComponentsValid = true;
  ShowSequences(words);
}

void TFrameYX_PhaseSequence::ShowSequences() {
  ShowSequences(WindowAs<TFormKelVroXForm>().Block(B::Unbalance));
}

void TFrameYX_PhaseSequence::ShowSequences(const QVector<uint16_t> &Words) {
  const auto &window = WindowAs<TFormKelVroXForm>();
  // Before the first block has come there are too few words to index, so the diagrams and labels
  // stay as they are.
  if (Words.size() < kXSequenceWords)
    return;
  const auto word = [&](int Index) { return int(int16_t(Words[Index])); };
  const char *suffixes[] = {"_pos", "_neg", "_zero"};
  // Positive sequence: B at 240 and C at 120 degrees; negative the other way round; zero all in phase.
  const std::array<std::pair<double, double>, 3> angles{{{240, 120}, {120, 240}, {0, 0}}};
  for (int s = 0; s < 3; ++s) {
    // Voltage pairs fill words 0 to 5 and current pairs words 6 to 11. For the negative sequence,
    // s = 1, that is words 2 and 3 for voltage, 8 and 9 for current.
    const KelVroXPhasors::TSequenceSystem system{word(2 * s), word(2 * s + 1), word(6 + 2 * s), word(7 + 2 * s),
                                                 angles[size_t(s)].first, angles[size_t(s)].second};
    // The result depends on the window's settings and the diagram's radius as well as on the
    // words, so a change of either shows only after another call.
    const auto view = KelVroXPhasors::SequenceView(system, window.Settings.PtSecondary, window.Settings.RatedCurrent,
                                                   PaintBoxes[size_t(s)]->Radius());
    PaintBoxes[size_t(s)]->SetPhasors(view.Phasors);
    const QString suffix = QString::fromLatin1(suffixes[s]);
    const std::pair<const char *, QString> labels[] = {
        {"LabelPS_UaM", view.VoltageText}, {"LabelPS_IaM", view.CurrentText}, {"LabelPS_UIa", view.DeltaText}};
    // A label is written only when its text differs, which spares needless updates as blocks keep
    // coming.
    for (const auto &[name, text] : labels)
      if (auto *label = findChild<QLabel *>(QString::fromLatin1(name) + suffix); label && label->text() != text)
        label->setText(text);
  }
}

// The base handler runs first, then the held block is drawn again. A resize before the first block
// is harmless, as ShowSequences returns on too few words.
void TFrameYX_PhaseSequence::resizeEvent(QResizeEvent *Event) {
  TYXReadoutPage::resizeEvent(Event);
  // Raw lengths (no nominal values) are pixels of the diagram's present size.
  ShowSequences();
}
