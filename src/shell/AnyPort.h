#pragma once
// The tests over the port objects that the main window's commands and the
// Connection Manager enable by. Each answers false while PortListBusy is set
// (the list is changing, or the program is closing).

// Some port object has been started.
bool AnyPortStarted();
