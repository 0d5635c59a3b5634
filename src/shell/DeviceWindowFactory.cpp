/*
 * Hands out the factory in use: the installed one, or else a static default whose methods return
 * nullptr and an empty section. An installed factory must stay alive until it is replaced, since
 * only its pointer is kept.
 */
#include "shell/DeviceWindowFactory.h"

namespace {
TDeviceWindowFactory defaultFactory;
TDeviceWindowFactory *installedFactory = nullptr;
} // namespace

TDeviceWindow *TDeviceWindowFactory::CreateDeviceWindow(const TDeviceSection &, bool) { return nullptr; }

TDeviceSection TDeviceWindowFactory::DeviceSection(TDeviceWindow *) const { return {}; }

TDeviceWindowFactory &DeviceWindowFactory() { return installedFactory ? *installedFactory : defaultFactory; }

TDeviceWindowFactory *InstalledDeviceWindowFactory() { return installedFactory; }

void SetDeviceWindowFactory(TDeviceWindowFactory *Factory) { installedFactory = Factory; }
