#pragma once
// The family registry: one row per device type, in the order of the Add
// Device dialog's list (the type index). Add Device, the window factory and
// the [Meter_<i>] sections read it; a device window takes its row
// (TFormDeviceLogic::SetDeviceType) and answers the port object and the
// logging from it. A new device type is one row here, its TypeIndex the
// next free one (the index "Pelora.ini" keeps), counted by kDeviceTypeCount;
// a new family adds its own files and its line in the About box's versions
// list (shell/frmAbout.cpp).
#include "framework/DeviceType.h"
#include "framework/frmDeviceUI.h"

#include <array>

inline constexpr int kDeviceTypeCount = 16;

// The window class of a family: a TForm (a device window of either kind,
// constructed with owner, its registry row and UI frame class) with TFrame frames.
template <class TForm, class TFrame> TDeviceWindowClass FrameworkWindowClass() {
  return [](QWidget *Owner, const TDeviceTypeRow &Type) -> TDeviceWindow * {
    return new TForm(Owner, Type, UIFrameClassOf<TFrame>());
  };
}

const std::array<TDeviceTypeRow, kDeviceTypeCount> &DeviceTypeRows();
// The row of TypeIndex; nullptr when there is no such type.
const TDeviceTypeRow *DeviceTypeRow(int TypeIndex);
