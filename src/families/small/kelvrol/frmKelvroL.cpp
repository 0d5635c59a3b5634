#include "families/small/kelvrol/frmKelvroL.h"

#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_Base.h"

namespace {

template <class TPage> TPage *PageAs(TPageFrame *Page) { return qobject_cast<TPage *>(Page); }

} // namespace

TFormKelvroL::TFormKelvroL(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormKelvroL::PageActivated() {
  TFamilyUI::PageActivated();
  ApplyWiringMode();
}

void TFormKelvroL::BlockShown(TKelvroLBlock Which) {
  if (Which == TKelvroLBlock::Settings) ApplyWiringMode();
}

void TFormKelvroL::ApplyWiringMode() {
  auto *realTime = PageAs<TFrameYL_Base>(CurrentPage);
  if (!realTime) return;
  const bool lineLine = Window().LineLineWiring;
  for (const QString &name : TFrameYL_Base::PhaseToNeutralValues())
    if (QWidget *value = realTime->Control(name)) value->setEnabled(!lineLine);
}
