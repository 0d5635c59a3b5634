#pragma once
// The UI frame of the -L family: the Readings and Settings trees of the
// window's model, one page per node, the routing of each register block the
// window decoded to the page that shows it, the command controls that follow
// the polling state (each page enables its own: TPageFrame::UpdatePageControls),
// and the real-time page greyed where the wiring ("2LL")
// leaves the phase-to-neutral values without meaning.
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "framework/FamilyUI.h"

class TFormKelvroL : public TFamilyUI<TFormKelvroLForm> {
  Q_OBJECT
public:
  explicit TFormKelvroL(TFormDeviceLogic *AOwner);
};
