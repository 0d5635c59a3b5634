/*
 * Stores decoded phase angles in the window and has the diagram redraw if it is the page on show.
 * Other blocks have no effect here.
 */
#include "families/small/kelvro/frmKelvro.h"

#include "families/common/LineNeutralLabels.h"
#include "families/small/kelvro/frmYB_THD.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"
#include "framework/RegisterWords.h"

TFormKelvro::TFormKelvro(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

const QStringList &TFormKelvro::LineLineDisabledValues() { return LineNeutralLabels(); }

void TFormKelvro::RouteBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) {
  if (Which != TKelvroBlock::PhaseAngles) return;
  // The diagram draws from the window's angles: they are in place before it repaints.
  TFormKelvroForm &window = Window();
  // The words are signed tenths of a degree: 0xFF88 is read as -120, or -12.0 degrees. Values must
  // hold at least kKelvroPhaseAngles words.
  for (int i = 0; i < kKelvroPhaseAngles; ++i) window.PhaseAngles[size_t(i)] = SignedWord(Values[i]);
  window.PhaseAnglesValid = true;
  // The cast gives null while another page is open; the angles then simply stay in the window.
  if (auto *page = qobject_cast<TFrameYB_PhaseAngle *>(CurrentPage)) page->ShowAngles();
}
