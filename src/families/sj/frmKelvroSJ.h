#pragma once
// The UI frame of the SJ family (Kelvro-SJ, Kelvro-SG): the Readings and
// Settings trees of the window's model, the page of each node, the routing
// of each block and of the digital inputs to the page on show, what a block
// does whatever page shows (the wiring layout, the time-of-use fault
// report) and the over-limit report, all from the family's declaration
// (KelvroSJFamily.cpp).
#include "families/sj/frmKelvroSJForm.h"
#include "framework/FamilyUI.h"

class TFormKelvroSJ : public TFamilyUI<TFormKelvroSJForm> {
  Q_OBJECT
public:
  explicit TFormKelvroSJ(TFormDeviceLogic *AOwner);
};
