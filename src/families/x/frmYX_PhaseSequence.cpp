#include "families/x/frmYX_PhaseSequence.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ValueText.h"

#include <QBoxLayout>
#include <QHBoxLayout>

namespace {

using B = TKelVroXBlock;
constexpr int kSequenceWords = 12;
// A sequence diagram's paint box, in pixels.
constexpr int kSequenceBoxSize = 322;
// Voltages in tenths of a volt, currents in thousandths of an ampere.
constexpr double kVoltageScale = 10.0, kCurrentScale = 1000.0;
constexpr int kComplexPartWidth = 6;

// The register map names the 12-word sequence block at 0x44A8 "Unbalance"
// and the 4-word unbalance block at 0x403C "Sequence".
TXReadout ComplexReadout(const char *Caption, const char *Name, int Word, bool Voltage) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::Unbalance,
                  [Word, Voltage](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    return TFrameYX_PhaseSequence::ComplexText(int16_t(Words[Word]), int16_t(Words[Word + 1]),
                                                               Voltage ? kVoltageScale : kCurrentScale,
                                                               Voltage ? 1 : 3);
                  });
}

TXReadout UnbalanceReadout(const char *Caption, const char *Name, int Pair) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::Sequence,
                  [Pair](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    return KelVroX::FormatFloatUnbalance(Words, 2 * Pair);
                  });
}

} // namespace

TFrameYX_PhaseSequence::TFrameYX_PhaseSequence(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_PhaseSequence")) {
  auto *boxes = new QWidget(this);
  auto *row = new QHBoxLayout(boxes);
  row->setContentsMargins(0, 0, 0, 0);
  const char *names[] = {"PaintBoxPos", "PaintBoxNeg", "PaintBoxZero"};
  for (size_t i = 0; i < PaintBoxes.size(); ++i) {
    PaintBoxes[i] = new QWidget(boxes);
    PaintBoxes[i]->setObjectName(QLatin1String(names[i]));
    PaintBoxes[i]->setFixedSize(kSequenceBoxSize, kSequenceBoxSize);
    row->addWidget(PaintBoxes[i]);
  }
  row->addStretch(1);
  static_cast<QBoxLayout *>(layout())->insertWidget(1, boxes);
}

const TXReadoutTable &TFrameYX_PhaseSequence::Table() {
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
    return FixedText(Value / Scale, Decimals).rightJustified(kComplexPartWidth, QLatin1Char(' '));
  };
  return part(Real) + QStringLiteral(" + ") + part(Imaginary) + QLatin1Char('j');
}

void TFrameYX_PhaseSequence::BlockShown(TKelVroXBlock Block) {
  if (Block != B::Unbalance)
    return;
  auto &window = WindowAs<TFormKelVroXForm>();
  const QVector<uint16_t> &words = window.Block(B::Unbalance);
  for (int i = 0; i < kSequenceWords; ++i)
    window.SequenceComponents[size_t(i)] = int16_t(words[i]);
  window.SequenceComponentsValid = true;
  for (QWidget *box : PaintBoxes)
    box->update();
}
