/*
 * Keeps one process-wide table of device paths by port number, locked for each access, and works
 * out a name for numbers not in it.
 */
#include "platform/SerialPortMap.h"

#include <QHash>
#include <QMutex>

namespace {
QMutex mapLock;
QHash<int, QString> &Devices() {
  static QHash<int, QString> devices;
  return devices;
}
} // namespace

namespace SerialPortMap {

void SetDevice(int comNumber, const QString &devicePath) {
  QMutexLocker lock(&mapLock);
  Devices().insert(comNumber, devicePath);
}

void Clear() {
  QMutexLocker lock(&mapLock);
  Devices().clear();
}

QString DeviceFor(int comNumber) {
  QMutexLocker lock(&mapLock);
  // The lock must last until the path is copied out, since a change to the table would invalidate
  // the iterator.
  const auto it = Devices().constFind(comNumber);
  if (it != Devices().constEnd()) return *it;
  return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

} // namespace SerialPortMap
