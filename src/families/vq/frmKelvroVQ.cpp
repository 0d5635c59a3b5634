// The UI frame of the VQ family is all its base's (TFamilyUI over the
// family's declaration); this unit holds its meta-object.
#include "families/vq/frmKelvroVQ.h"
