#pragma once
// COM port numbers stay in every file and dialog; this map says which device
// a number opens. A number set here (from [SerialPorts] of the configuration,
// or by a test pointing it at a pty) wins; otherwise COM n is /dev/ttyS<n-1>.
#include <QString>

namespace SerialPortMap {
void SetDevice(int comNumber, const QString &devicePath);
void Clear();
QString DeviceFor(int comNumber);
} // namespace SerialPortMap
