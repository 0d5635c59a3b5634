#include "shell/AnyPort.h"

#include "comm/frmPModbus.h"
#include "shell/glbMain.h"

#include <algorithm>

bool AnyPortStarted() {
  if (PortListBusy) return false;
  return std::any_of(Ports.cbegin(), Ports.cend(), [](const TFormPModbus *port) { return port->Started; });
}
