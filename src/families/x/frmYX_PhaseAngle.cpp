#include "families/x/frmYX_PhaseAngle.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"

#include <QBoxLayout>

namespace {

using B = TKelVroXBlock;
constexpr int kPhaseAngleWords = 9;
// The phasor diagram's paint box, in pixels.
constexpr int kPhasorBoxSize = 224;

// Word Word of the angle block as a signed angle; the reference (Word -1) is 0.
TXReadout AngleReadout(const char *Caption, const char *Name, int Word) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::PhaseAngles,
                  [Word](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    return KelVroX::FormatAngle(Word < 0 ? 0 : int16_t(Words[Word]));
                  });
}

} // namespace

TFrameYX_PhaseAngle::TFrameYX_PhaseAngle(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_PhaseAngle")) {
  PaintBoxPA = new QWidget(this);
  PaintBoxPA->setObjectName(QStringLiteral("PaintBoxPA"));
  PaintBoxPA->setFixedSize(kPhasorBoxSize, kPhasorBoxSize);
  static_cast<QBoxLayout *>(layout())->insertWidget(0, PaintBoxPA, 0, Qt::AlignLeft);
}

const TXReadoutTable &TFrameYX_PhaseAngle::Table() {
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

void TFrameYX_PhaseAngle::BlockShown(TKelVroXBlock Block) {
  if (Block != B::PhaseAngles)
    return;
  auto &window = WindowAs<TFormKelVroXForm>();
  const QVector<uint16_t> &words = window.Block(B::PhaseAngles);
  for (int i = 0; i < kPhaseAngleWords; ++i)
    window.PhaseAngles[size_t(i)] = int16_t(words[i]);
  window.PhaseAnglesValid = true;
  PaintBoxPA->update();
}
