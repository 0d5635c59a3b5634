/*
 * Answers yes-or-no questions about the shared list Ports, where the first port that fits settles
 * the answer. PortListBusy is tested before the list is touched, so its pointers are not followed
 * while it changes; an empty list gives false.
 */
#include "shell/AnyPort.h"

#include "comm/frmPModbus.h"
#include "shell/glbMain.h"

#include <algorithm>

namespace {
template <class Test> bool AnyPort(Test PortTest) {
  if (PortListBusy) return false;
  return std::any_of(Ports.cbegin(), Ports.cend(), PortTest);
}
} // namespace

bool AnyPortStarted() {
  return AnyPort([](const TFormPModbus *port) { return port->Started; });
}

bool AnyPortExists() { return !PortListBusy && !Ports.isEmpty(); }

bool AnyDeviceAttached() {
  return AnyPort([](const TFormPModbus *port) {
    return std::any_of(port->Devices.cbegin(), port->Devices.cend(), [](const TDeviceRef &w) { return bool(w); });
  });
}

bool AnyPortActive() {
  return AnyPort([](TFormPModbus *port) { return port->IsActive(); });
}
