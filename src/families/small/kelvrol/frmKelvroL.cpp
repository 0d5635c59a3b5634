#include "families/small/kelvrol/frmKelvroL.h"

#include "families/small/kelvrol/cstKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_Base.h"

namespace {

template <class TPage> TPage *PageAs(TPageFrame *Page) { return qobject_cast<TPage *>(Page); }

} // namespace

TFormKelvroL::TFormKelvroL(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}

void TFormKelvroL::ShowDiscreteInputs(uint16_t, const QVector<bool> &Values) {
  if (auto *realTime = PageAs<TFrameYL_Base>(CurrentPage)) realTime->ShowDiscreteInputs(Values);
}
