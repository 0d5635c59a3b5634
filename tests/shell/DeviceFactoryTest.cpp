// The device-window factory: the type table, model indexes,
// MonItems in each family's order, building and attaching a window, and its
// parameter file at restore.
#include "comm/frmPModbus.h"
#include "families/FamilyRegistry.h"
#include "platform/TMemIniFile.h"
#include "shell/frmDevice.h"
#include "shell/glbMain.h"
#include "support/FakePortHost.h"
#include "support/TestEnv.h"
#include "support/TestFamilyPages.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how device types are described and how a saved device section becomes a live window. The
// type and MonItems tests call free functions directly, with no port involved. The DeviceFactory
// tests share a fixture that registers a COM3 connection in the global Ports list, then pass a
// TDeviceSection to the factory, which finds the port by PortID, builds the window, attaches it
// and hands it to the MDI area through a callback. The port must be in Ports before a window is
// built, and the windows are deleted before the port goes.
TEST(DeviceTypes, SixteenTypesWithTheirModels) {
  const QStringList names = DeviceTypeNames();
  ASSERT_EQ(names.size(), kDeviceTypeCount);
  EXPECT_EQ(names.first(), "Kelvro-HU");
  EXPECT_EQ(names[kDefaultDeviceType], "Kelvro VQ");
  EXPECT_EQ(names.last(), "Quvex 240");
  struct Case {
    int type;
    int model;
  };
  // Each pair is a type index and its model within the family. Numbering restarts per family: type
  // 11 is the fourth VQ row (8, 9, 10, 11), so its model is 3. The -X rows count from 1 instead,
  // so type 0 gives 1 and type 3 gives 4.
  const Case cases[] = {{0, 1}, {2, 3}, {3, 4}, {4, 0}, {5, 1}, {7, 1}, {8, 0}, {9, 1}, {11, 3}, {12, 0}, {13, 1}, {15, 1}};
  for (const Case &c : cases) EXPECT_EQ(DeviceTypeRow(c.type)->ModelIndex, c.model) << c.type;
  // The last valid index is 15, so 16 is the first one past the table and has to give null.
  EXPECT_EQ(DeviceTypeRow(16), nullptr);
}

TEST(DeviceTypes, EveryFamilyIsBuiltAndAStandInReplacesOneTypeOnly) {
  // The -X family (Kelvro-HU, -HV, -HW, -HZ), the -L family (Kelvro-PJ,
  // Kelvro-PY), the SJ family (Kelvro-SJ, Kelvro-SG), the VQ family (Kelvro
  // VQ, VQD, VQT, VQF), the classic family (Kelvro, Kelvro+) and the Quvex
  // family (Quvex 220, Quvex 240) are built.
  for (int type = 0; type < kDeviceTypeCount; ++type) EXPECT_TRUE(DeviceTypeSupported(type)) << type;
  // Both ends of the range are tried: one below the first index, and the count itself, which is
  // one past the last.
  EXPECT_FALSE(DeviceTypeSupported(-1));
  EXPECT_FALSE(DeviceTypeSupported(kDeviceTypeCount));
  constexpr int kSJ = 6;
  // The override is kept outside the test, so it would still apply to later tests in the same
  // process if it were not taken back below.
  SetDeviceWindowClassForTests(kSJ, TestPagesWindowClass());
  EXPECT_TRUE(DeviceTypeSupported(kSJ));
  EXPECT_TRUE(DeviceTypeSupported(kSJ + 1)) << "a stand-in serves one type";
  // An empty window class removes the override, and the type falls back to the window named by its
  // own table row.
  SetDeviceWindowClassForTests(kSJ, {});
  EXPECT_TRUE(DeviceTypeSupported(kSJ)) << "the row's own window again";
}

// A framework window of any family, for the MonItems orders.
std::unique_ptr<TTestPagesForm> WindowOfType(int type) {
  // The row is dereferenced unchecked, so the type must be a valid index. The class is the same
  // for every type; only ModelIndex and DevTypeIndex tell the MonItems functions which family's
  // order to use.
  auto window = std::make_unique<TTestPagesForm>(nullptr, DeviceTypeRow(type)->ModelIndex);
  window->DevTypeIndex = type;
  return window;
}

TEST(MonItems, EachFamilySetsItsFlagsInItsOwnOrder) {
  struct Case {
    const char *name;
    int type;
    const char *monItems;
    std::vector<int> set;
    const char *written;
  };
  // Position decides the flag. In "1,0,1,1,..." the fourth item sets liSpectrum on type 8, but
  // both liSpectrum and liSpectrum32 on type 9, so three ones yield four flags there. Short lists
  // are filled up with 0, surplus items are dropped ("1,1,1,1" is written back as "1,1" for type
  // 15), and "True" counts as 1 while "x" and an empty item count as 0.
  const Case cases[] = {
      {"VQD: VHS32+IHS32 follows VHS+IHS", 9, "1,0,1,1,0,0,0,0,0,0", {liRealTime, liTHD, liSpectrum, liSpectrum32},
       "1,0,1,1,0,0,0,0,0,0"},
      {"VQ: no 32nd-order spectra", 8, "1,0,1,1,0,0,0,0,0,0", {liRealTime, liTHD, liSpectrum}, "1,0,1,1,0,0,0,0,0,0"},
      {"VQ: every item", 10, "0,0,0,0,1,1,1,1,1,1", {liEnergy, liPulseInput, liCounter, liPhaseAngle, liAnalogInput, liEnergyTou},
       "0,0,0,0,1,1,1,1,1,1"},
      {"SJ: one item", 6, "1", {liRealTime}, "1,0,0,0,0,0"},
      {"SJ: order", 7, "0,0,1,0,1,1", {liEnergy, liCounter, liEnergyTou}, "0,0,1,0,1,1"},
      {"-L: order", 4, "0,1,0,0,1", {liDemand, liEnergy}, "0,1,0,0,1"},
      {"classic: unreadable is False", 12, "1,x,True,,1", {liRealTime, liTHD, liEnergy}, "1,0,1,0,1"},
      {"Quvex: extra items ignored", 15, "1,1,1,1", {liRealTime, liEnergy}, "1,1"},
  };
  for (const Case &c : cases) {
    auto window = WindowOfType(c.type);
    ApplyMonItems(*window, c.monItems);
    // Starts with every flag false, so the comparison of whole arrays also catches a flag that was
    // set without being listed.
    TLogItems expected{};
    for (int item : c.set) expected[size_t(item)] = true;
    EXPECT_EQ(window->LogItems, expected) << c.name;
    // Writing back gives the full normalised list, not the text that was read: "1" on type 6 comes
    // back as "1,0,0,0,0,0".
    EXPECT_EQ(MonItemsText(*window), c.written) << c.name;
  }
  auto window = WindowOfType(4);
  // Set by hand beforehand, so that a parser treating empty text as all zeros would be noticed.
  window->LogItems[liRealTime] = true;
  ApplyMonItems(*window, QString());
  EXPECT_TRUE(window->LogItems[liRealTime]) << "an empty MonItems changes nothing";
}

class DeviceFactory : public testing::Test {
protected:
  void SetUp() override {
    SetAppDirForTests(TestDir());
    port = std::make_unique<TFormPModbus>();
    port->ConnectionName = QStringLiteral("COM3");
    // Ports receives a plain pointer; the fixture's unique_ptr stays the owner.
    Ports.append(port.get());
    area.resize(800, 600);
  }
  void TearDown() override {
    // Deleting a subwindow deletes the device window inside it. This comes before the port is
    // reset because the windows are attached to it.
    qDeleteAll(area.subWindowList());
    port.reset();
    SetAppDirForTests(QString());
  }

  static TDeviceSection Boiler(bool monEnabled = true) {
    TDeviceSection device;
    device.PortID = QStringLiteral("COM3");
    device.DevTypeIndex = kTestDeviceType;
    device.DevTypeName = DeviceTypeNames()[kTestDeviceType];
    device.DevAddr = 5;
    device.DevMemo = QStringLiteral("Boiler");
    device.MonEnabled = monEnabled;
    // In this type's order the ones stand for real time, demand and energy.
    device.MonItems = QStringLiteral("1,1,0,0,1");
    device.MonIntervalMin = 5;
    device.MonUnitIsSec = true;
    device.MonDays = 7;
    device.LogFileFormat = 1;
    device.LogColumnName = 0;
    device.LogFileName = QStringLiteral("boiler");
    // The trailing separator is deliberate: the window is expected to hold the path without it.
    device.LogFilePath = TestDir() + QStringLiteral("/logs/");
    device.DefaultLogFileName = QStringLiteral("Boiler (Kelvro-PJ,COM3,5)");
    return device;
  }

  void WriteParameterFile(int ct1) {
    QDir().mkpath(AppDir() + QStringLiteral("PMT"));
    // The name has to match the window's caption, memo then port and address, or the restore would
    // not find the file.
    TMemIniFile ini(AppDir() + QStringLiteral("PMT/Boiler (COM3,5).pmt"));
    ini.WriteInteger(TTestPagesForm::kSection, QStringLiteral("CT1"), ct1);
    // Values written to a TMemIniFile stay in memory until UpdateFile puts them on disk.
    ini.UpdateFile();
  }

  FakePortHost host;
  ScopedTestFamily family;
  std::unique_ptr<TFormPModbus> port;
  QMdiArea area;
  // Declared after area, which the callback uses, so the area is constructed first and destroyed
  // last of the two.
  TFamilyWindowFactory factory{[this](QWidget *window) { return area.addSubWindow(window); }};
};

TEST_F(DeviceFactory, BuildsTheFamilysWindowAttachedAndShown) {
  TDeviceWindow *window = factory.CreateDeviceWindow(Boiler(), false);
  ASSERT_NE(window, nullptr);
  auto *form = dynamic_cast<TTestPagesForm *>(window);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ModelIndex, 0);
  EXPECT_EQ(form->Port, port.get());
  EXPECT_TRUE(port->Devices.contains(window));
  EXPECT_EQ(form->Caption(), "Boiler (COM3,5) *");
  EXPECT_EQ(form->DevTypeName, "Kelvro-PJ");
  EXPECT_EQ(form->LogFilePath, TestDir() + "/logs") << "without its trailing separator";
  EXPECT_EQ(form->MonIntervalMin, 5);
  EXPECT_TRUE(form->MonUnitIsSec);
  EXPECT_EQ(form->MonDays, 7);
  EXPECT_EQ(form->LogFileFormat, 1);
  EXPECT_EQ(form->LogColumnName, 0);
  EXPECT_TRUE(form->LogItems[liRealTime] && form->LogItems[liDemand] && form->LogItems[liEnergy]);
  EXPECT_FALSE(form->LogItems[liTHD]);
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.subWindowList().first()->widget(), form);
  EXPECT_TRUE(area.subWindowList().first()->isMaximized());
}

TEST_F(DeviceFactory, BuildsNothingForAnUnknownConnectionOrType) {
  TDeviceSection device = Boiler();
  device.PortID = QStringLiteral("COM4");
  EXPECT_EQ(factory.CreateDeviceWindow(device, false), nullptr);
  // Starts again from a valid section, so that the type is the only reason left for the refusal.
  device = Boiler();
  device.DevTypeIndex = -1;
  EXPECT_EQ(factory.CreateDeviceWindow(device, false), nullptr);
  device.DevTypeIndex = 16;
  EXPECT_EQ(factory.CreateDeviceWindow(device, false), nullptr);
  // A refusal must leave nothing behind, neither a subwindow nor an entry in the port's device
  // list.
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_TRUE(port->Devices.isEmpty());
}

TEST_F(DeviceFactory, ARestoredDeviceLoadsItsParameterFile) {
  WriteParameterFile(750);
  auto *restored = dynamic_cast<TTestPagesForm *>(factory.CreateDeviceWindow(Boiler(), true));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->CT1, 750);
  // Same memo, port and address as the restored window, so the same file is there to be found;
  // only the second argument differs. CT1 therefore keeps 5 instead of 750.
  auto *added = dynamic_cast<TTestPagesForm *>(factory.CreateDeviceWindow(Boiler(), false));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->CT1, 5) << "a new device from the dialog loads none";
  // The caption's trailing " *" is not part of the file name.
  EXPECT_EQ(ParameterFilePath("Boiler (COM3,5) *"), AppDir() + "PMT/Boiler (COM3,5).pmt");
}

TEST_F(DeviceFactory, TheSectionOfAWindowIsWhatItWasBuiltFrom) {
  const TDeviceSection built = Boiler();
  TDeviceWindow *window = factory.CreateDeviceWindow(built, false);
  ASSERT_NE(window, nullptr);
  const TDeviceSection section = factory.DeviceSection(window);
  EXPECT_EQ(section.DevTypeIndex, built.DevTypeIndex);
  EXPECT_EQ(section.DevTypeName, built.DevTypeName);
  EXPECT_EQ(section.DevAddr, built.DevAddr);
  EXPECT_EQ(section.DevMemo, built.DevMemo);
  EXPECT_EQ(section.MonEnabled, built.MonEnabled);
  // The texts can be compared directly because "1,1,0,0,1" already has the five items this type
  // writes.
  EXPECT_EQ(section.MonItems, built.MonItems);
  EXPECT_EQ(section.MonIntervalMin, built.MonIntervalMin);
  EXPECT_EQ(section.MonUnitIsSec, built.MonUnitIsSec);
  EXPECT_EQ(section.MonDays, built.MonDays);
  EXPECT_EQ(section.LogFileFormat, built.LogFileFormat);
  EXPECT_EQ(section.LogColumnName, built.LogColumnName);
  EXPECT_EQ(section.LogFileName, built.LogFileName);
  EXPECT_EQ(section.LogFilePath, TestDir() + "/logs");
  EXPECT_EQ(section.DefaultLogFileName, built.DefaultLogFileName);
}

} // namespace
