/*
 * Keeps the registered host's pointer; without one, calls reach the idle host.
 */
#include "comm/PortHost.h"

namespace {
TPortHost idleHost;
TPortHost *registeredHost = nullptr;
} // namespace

TPortHost &PortHost() { return registeredHost ? *registeredHost : idleHost; }

void SetPortHost(TPortHost *host) { registeredHost = host; }
