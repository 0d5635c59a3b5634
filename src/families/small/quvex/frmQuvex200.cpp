/*
 * Hands the owner to TFamilyUI and adds nothing of its own.
 */
#include "families/small/quvex/frmQuvex200.h"

#include "families/small/quvex/frmQX2_RTMetering.h"

TFormQuvex200::TFormQuvex200(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}
