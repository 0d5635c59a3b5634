/*
 * Gives shell tests their own settings files and device windows whose effects can be checked. The
 * factory turns a device section into a configured window, hands it to its port and to the main
 * window, and can turn a window back into a section. Its windows append to the factory's own list
 * of saved files, so the factory must outlive every save they make.
 */
#include "support/TestShell.h"

#include "comm/frmPModbus.h"
#include "shell/frmMain.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"
#include "support/TestFamily.h"

#include <QFile>
#include <QSettings>

TInstanceStore TestInstanceStore(const QString &Folder) {
  TInstanceStore store;
  const QString settingsFile = Folder + QStringLiteral("/instances/Veltrix.ini");
  // The path is captured by value, so the store may outlive Folder; each call opens a fresh
  // QSettings on the same file.
  store.OpenSettings = [settingsFile] { return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat); };
  store.LockFolder = Folder + QStringLiteral("/instances");
  return store;
}

QString PeloraIniPath() { return AppDir() + QStringLiteral("Pelora.ini"); }

void WritePeloraIni(const QStringList &Lines) {
  QFile file(PeloraIniPath());
  // A failed open returns silently, leaving the test to notice that the file is missing or old.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write((Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QString ReadPeloraIni() {
  QFile file(PeloraIniPath());
  // An unreadable file gives the same empty string as an empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

namespace {
// A test-family window that records where its parameter file goes.
class TSavingTestForm : public TTestFamilyForm {
public:
  TSavingTestForm(uint8_t Address, const QString &Memo, QStringList &Saved)
      : TTestFamilyForm(Address, Memo), saved_(Saved) {}
  QStringList SaveParameterFile(const QString &FileName, bool AsExport) override {
    // Recorded before the base class saves, so a failed save is listed too.
    saved_.append(FileName);
    return TTestFamilyForm::SaveParameterFile(FileName, AsExport);
  }

private:
  QStringList &saved_;
};
} // namespace

TestDeviceFactory::TestDeviceFactory() { SetDeviceWindowFactory(this); }

// Clears the installed factory without restoring an earlier one, so lifetimes of two factories
// must not overlap.
TestDeviceFactory::~TestDeviceFactory() { SetDeviceWindowFactory(nullptr); }

TDeviceWindow *TestDeviceFactory::CreateDeviceWindow(const TDeviceSection &Device, bool) {
  if (Device.DevTypeIndex != kBuildableType) return nullptr;
  auto *window = new TSavingTestForm(uint8_t(Device.DevAddr), Device.DevMemo, SavedParameterFiles);
  window->DevTypeIndex = Device.DevTypeIndex;
  window->DevTypeName = Device.DevTypeName;
  window->MonEnabled = Device.MonEnabled;
  window->MonIntervalMin = Device.MonIntervalMin;
  window->MonUnitIsSec = Device.MonUnitIsSec;
  window->LogFileDurationFlag = Device.LogFileDurationFlag;
  window->MonDays = Device.MonDays;
  window->LogFileFormat = Device.LogFileFormat;
  window->LogColumnName = Device.LogColumnName;
  window->LogFileName = Device.LogFileName;
  window->LogFilePath = Device.LogFilePath;
  window->DefaultLogFileName = Device.DefaultLogFileName;
  const QStringList items = Device.MonItems.split(QLatin1Char(','), Qt::SkipEmptyParts);
  // Items missing from the list keep the window's own defaults, and empty parts are skipped:
  // "1,,0" sets items 0 and 1, not 0 and 2.
  for (int i = 0; i < items.size() && i < kLogItemCount; ++i) window->LogItems[i] = items[i].toInt() != 0;
  // The settings are copied before this point, so port and main window receive a configured
  // window. With no matching port the window still joins the main window.
  if (TFormPModbus *port = TFormPortManager::FindPort(Device.PortID)) port->AddDevice(window);
  FormPelora->AddDeviceWindow(window);
  Built.append(Device);
  return window;
}

TDeviceSection TestDeviceFactory::DeviceSection(TDeviceWindow *Window) const {
  const auto *window = dynamic_cast<TFormDeviceLogic *>(Window->WindowObject());
  TDeviceSection device;
  device.DevTypeIndex = window->DevTypeIndex;
  device.DevTypeName = window->DevTypeName;
  device.DevAddr = window->DevAddr;
  device.DevMemo = window->DevMemo;
  device.MonEnabled = window->MonEnabled;
  device.MonIntervalMin = window->MonIntervalMin;
  device.MonUnitIsSec = window->MonUnitIsSec;
  device.LogFileDurationFlag = window->LogFileDurationFlag;
  device.MonDays = window->MonDays;
  device.LogFileFormat = window->LogFileFormat;
  device.LogColumnName = window->LogColumnName;
  device.LogFileName = window->LogFileName;
  device.LogFilePath = window->LogFilePath;
  device.DefaultLogFileName = window->DefaultLogFileName;
  QStringList items;
  for (int i = 0; i < 5; ++i) items << (window->LogItems[i] ? QStringLiteral("1") : QStringLiteral("0"));
  // With only the first and third items on, this gives "1,0,1,0,0", the form CreateDeviceWindow
  // splits.
  device.MonItems = items.join(QLatin1Char(','));
  return device;
}
