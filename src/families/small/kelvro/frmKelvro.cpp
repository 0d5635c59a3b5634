#include "families/small/kelvro/frmKelvro.h"

#include "families/common/LineNeutralLabels.h"
#include "families/small/kelvro/frmYB_THD.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"
#include "framework/RegisterWords.h"

TFormKelvro::TFormKelvro(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

const QStringList &TFormKelvro::LineLineDisabledValues() { return LineNeutralLabels(); }

void TFormKelvro::PageActivated() {
  TFamilyUI::PageActivated();
  ApplyWiringMode();
}

void TFormKelvro::RouteBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) {
  if (Which != TKelvroBlock::PhaseAngles) return;
  // The diagram draws from the window's angles: they are in place before it repaints.
  TFormKelvroForm &window = Window();
  for (int i = 0; i < kKelvroPhaseAngles; ++i) window.PhaseAngles[size_t(i)] = SignedWord(Values[i]);
  window.PhaseAnglesValid = true;
  if (auto *page = qobject_cast<TFrameYB_PhaseAngle *>(CurrentPage)) page->ShowAngles();
}

void TFormKelvro::BlockShown(TKelvroBlock Which) {
  if (Which == TKelvroBlock::General) ApplyWiringMode();
}

void TFormKelvro::ApplyWiringMode() {
  if (!CurrentPage) return;
  const bool lineLine = Window().LineLineWiring;
  if (PageIndex() == KelvroPage::RealTime) {
    for (const QString &name : LineNeutralLabels())
      if (auto *value = CurrentPage->findChild<QWidget *>(name)) value->setEnabled(!lineLine);
  } else if (auto *angles = qobject_cast<TFrameYB_PhaseAngle *>(CurrentPage)) {
    if (auto *ln = angles->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLN"))) ln->setVisible(!lineLine);
    if (auto *ll = angles->findChild<QWidget *>(QStringLiteral("PanelPhaseAngleLL"))) ll->setVisible(lineLine);
    // The diagram draws the phasors of the wiring.
    angles->ShowAngles();
  }
}
