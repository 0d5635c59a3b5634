#pragma once
// Helpers for tests of the program shell: instance slots kept in the test's
// folder (never the user's settings), "Pelora.ini" written from text, and a
// device-window factory that builds test-family windows.
#include "shell/DeviceWindowFactory.h"
#include "shell/InstanceSlots.h"

#include <QList>
#include <QString>
#include <QStringList>

// Slot values in an INI file and lock files under Folder/instances.
TInstanceStore TestInstanceStore(const QString &Folder);

// Writes Lines (joined by CRLF) as AppDir()'s "Pelora.ini".
void WritePeloraIni(const QStringList &Lines);
QString PeloraIniPath();
QString ReadPeloraIni();

// Builds a test-family window for the device type kBuildableType only, as
// if no other family were built yet; installs itself for its lifetime.
class TestDeviceFactory : public TDeviceWindowFactory {
public:
  static constexpr int kBuildableType = 4;

  TestDeviceFactory();
  ~TestDeviceFactory() override;
  TestDeviceFactory(const TestDeviceFactory &) = delete;
  TestDeviceFactory &operator=(const TestDeviceFactory &) = delete;

  TDeviceWindow *CreateDeviceWindow(const TDeviceSection &Device, bool LoadParameterFile) override;
  TDeviceSection DeviceSection(TDeviceWindow *Window) const override;

  // The sections the windows were built from, in creation order.
  QList<TDeviceSection> Built;
  // The parameter files saved, by the windows' SaveParameterFile.
  QStringList SavedParameterFiles;
};
