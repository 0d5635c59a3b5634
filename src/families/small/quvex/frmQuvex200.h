#pragma once
// The UI frame of the Quvex family: the Readings tree ("Real-Time Metering",
// "Device Information") and the Settings tree ("General", the page of the
// window's model), the routing of each block the window decoded to the page
// that shows it (the base, from the declaration, as are the relay and input
// states of Real-Time Metering), and the report of a settings write the meter
// refused as over its limits.
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/FamilyUI.h"

class TFormQuvex200 : public TFamilyUI<TFormQuvex200Form> {
  Q_OBJECT
public:
  explicit TFormQuvex200(TFormDeviceLogic *AOwner);

  // A function-10 write refused with exception 04 shows "Parameters are over
  // limit. Writing failed." once the reply has been handled; every other
  // exception reply is ignored.
  void ShowException(uint8_t FuncCode, int ExceptionCode) override;
};
