/*
 * Constructs the family's UI frame, leaving all work to its base.
 */
#include "families/small/kelvrol/frmKelvroL.h"

TFormKelvroL::TFormKelvroL(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}
