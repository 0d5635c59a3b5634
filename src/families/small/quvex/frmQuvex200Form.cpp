#include "families/small/quvex/frmQuvex200Form.h"

#include "families/small/quvex/cstQuvex200.h"
#include "framework/frmDeviceUI.h"

