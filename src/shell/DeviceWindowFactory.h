#pragma once
// How the main window builds device windows from their [Meter_<i>] sections
// and reads a window's section back at exit, without knowing the families.
// Until a factory is installed the default one builds nothing, so a section
// of a family that is not available yet is kept in "Pelora.ini" as it is.
#include "shell/DeviceSection.h"

class TDeviceWindow;

class TDeviceWindowFactory {
public:
  virtual ~TDeviceWindowFactory() = default;

  // Builds the window Device describes, attaches it to the connection named
  // PortID and shows it in the main window (TFormPelora::AddDeviceWindow);
  // loads its parameter file when LoadParameterFile. nullptr when the type
  // cannot be built.
  virtual TDeviceWindow *CreateDeviceWindow(const TDeviceSection &Device, bool LoadParameterFile);
  // The section of a window this factory built, as it stands now (PortID is
  // filled in by the caller).
  virtual TDeviceSection DeviceSection(TDeviceWindow *Window) const;
};

// The installed factory.
TDeviceWindowFactory &DeviceWindowFactory();
// The factory installed by SetDeviceWindowFactory; nullptr while the default builds nothing.
TDeviceWindowFactory *InstalledDeviceWindowFactory();
// Factory: not owned; nullptr restores the default.
void SetDeviceWindowFactory(TDeviceWindowFactory *Factory);
