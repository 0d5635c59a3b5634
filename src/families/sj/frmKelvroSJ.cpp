/*
 * Builds the family's frame by handing its owner to TFamilyUI.
 */
#include "families/sj/frmKelvroSJ.h"

TFormKelvroSJ::TFormKelvroSJ(TFormDeviceLogic *AOwner) : TFamilyUI(AOwner) {}
