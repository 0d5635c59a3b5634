#pragma once
// The UI frame of the Quvex family: the Readings tree ("Real-Time Metering",
// "Device Information") and the Settings tree ("General", the page of the
// window's model), and the routing of each block the window decoded to the
// page that shows it (the base, from the declaration, as are the relay and
// input states of Real-Time Metering).
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/FamilyUI.h"

class TFormQuvex200 : public TFamilyUI<TFormQuvex200Form> {
  Q_OBJECT
public:
  explicit TFormQuvex200(TFormDeviceLogic *AOwner);
};
