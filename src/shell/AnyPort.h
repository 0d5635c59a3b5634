#pragma once
// The tests over the port objects that the main window's commands and the
// Connection Manager enable by. Each answers false while PortListBusy is set
// (the list is changing, or the program is closing).

// Some port object has been started.
bool AnyPortStarted();
// The list of port objects is not empty.
bool AnyPortExists();
// Some port object has a device window attached.
bool AnyDeviceAttached();
// Some port object is open, has device windows and polls.
bool AnyPortActive();
