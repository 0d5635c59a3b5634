// The Add Device / Device Properties dialog: what it proposes,
// the description that follows the type, the address arrows, and the rules
// of OK: invalid and duplicate addresses, types not built yet, the type
// locked in Properties, connection and address locked while polling.
#include "comm/frmPModbus.h"
#include "shell/cstMain.h"
#include "platform/ShowModal.h"
#include "shell/frmDevice.h"
#include "shell/glbMain.h"
#include "support/FakePortHost.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TestFamilyPages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives TFormDevice against two in-memory connections, "COM3" and the network one "LAN", and
// reads the outcome from the dialog's fields and from the created windows. Tests go through Open()
// for the dialog, with a window for Device Properties and without one for Add Device, and through
// Add() for devices that exist beforehand. The global Ports list, the window factory and the
// polling flags are the state the dialog shares with the fixture, so SetUp installs the first two,
// and a test that sets Started takes it back itself.
class DeviceDialog : public testing::Test {
protected:
  // Ports receives raw pointers while the fixture's vector keeps ownership. The unique_ptr
  // elements keep those pointers valid when the vector grows.
  void SetUp() override {
    SetAppDirForTests(TestDir());
    PortListBusy = false;
    for (const char *name : {"COM3", "LAN"}) {
      ports.push_back(std::make_unique<TFormPModbus>());
      ports.back()->ConnectionName = QString::fromLatin1(name);
      Ports.append(ports.back().get());
    }
    ports[1]->IsNetwork = true;
    SetDeviceWindowFactory(&factory);
  }
  // The factory is withdrawn first because it is a member that ends with the fixture. The windows
  // go before the connections, since a window's Port points at its TFormPModbus and would dangle
  // the other way round.
  void TearDown() override {
    SetDeviceWindowFactory(nullptr);
    qDeleteAll(area.subWindowList());
    ports.clear();
    SetAppDirForTests(QString());
  }

  TFormPModbus &Port(int i) { return *ports[size_t(i)]; }

  // Creates the device through the factory directly, so none of the dialog's checks on address or
  // duplicates run. The result is null if the factory's window is not a TTestPagesForm.
  TTestPagesForm *Add(const QString &connection, int address, const QString &memo = QStringLiteral("Meter")) {
    TDeviceSection device;
    device.PortID = connection;
    device.DevTypeIndex = kTestDeviceType;
    device.DevTypeName = DeviceTypeNames()[kTestDeviceType];
    device.DevAddr = address;
    device.DevMemo = memo;
    device.MonEnabled = false;
    return dynamic_cast<TTestPagesForm *>(factory.CreateDeviceWindow(device, false));
  }

  // The dialog as the user sees it, before anything is changed.
  std::unique_ptr<TFormDevice> Open(TDeviceWindow *target = nullptr) {
    // The dialog is shown without being run modally, so the test goes on and can set fields and
    // click OK itself.
    auto dialog = std::make_unique<TFormDevice>(nullptr, target);
    dialog->show();
    return dialog;
  }

  FakePortHost host;
  ScopedTestFamily family;
  std::vector<std::unique_ptr<TFormPModbus>> ports;
  QMdiArea area;
  // Puts each created window into area, which lets a test count the added devices by the area's
  // subwindows.
  TFamilyWindowFactory factory{[this](QWidget *window) { return area.addSubWindow(window); }};
};

TEST_F(DeviceDialog, AddDeviceProposesTheVqOnTheFirstConnection) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Add Device");
  EXPECT_EQ(dialog->ComboDevice->count(), kDeviceTypeCount);
  EXPECT_EQ(dialog->ComboDevice->currentText(), "Kelvro VQ");
  EXPECT_EQ(dialog->EditMemo->text(), "Kelvro VQ");
  EXPECT_EQ(dialog->ComboConn->count(), 2);
  EXPECT_EQ(dialog->ComboConn->currentText(), "COM3");
  EXPECT_EQ(dialog->EditDevAddr->text(), "1");
  EXPECT_EQ(dialog->EditDevAddr->toolTip(), "Range: 1~247");
  EXPECT_TRUE(dialog->ButtonOk->isEnabled());
  EXPECT_EQ(dialog->EditMemo->maxLength(), 100);
}

TEST_F(DeviceDialog, WithoutAConnectionOkIsDisabled) {
  // Empties just the global list; the fixture still owns both connections, and the last line of
  // the test lists them again in their old order.
  Ports.clear();
  auto dialog = Open();
  EXPECT_EQ(dialog->ComboConn->count(), 0);
  EXPECT_FALSE(dialog->ButtonOk->isEnabled());
  Ports = {&Port(0), &Port(1)};
}

// The active window on COM3 has address 7, so the dialog proposes 7 + 1 = 8 together with that
// window's type and connection. The description is the type's name, not the "Meter" of the active
// window. With the window at LAN address 9 active, the proposal is 1 rather than 10.
TEST_F(DeviceDialog, TheActiveSerialWindowProposesItsNextAddress) {
  TTestPagesForm *active = Add("COM3", 7);
  host.Active = active;
  auto dialog = Open();
  EXPECT_EQ(dialog->ComboDevice->currentIndex(), kTestDeviceType);
  EXPECT_EQ(dialog->ComboConn->currentText(), "COM3");
  EXPECT_EQ(dialog->EditDevAddr->text(), "8");
  EXPECT_EQ(dialog->EditMemo->text(), "Kelvro-PJ");

  TTestPagesForm *network = Add("LAN", 9);
  host.Active = network;
  EXPECT_EQ(Open()->EditDevAddr->text(), "1") << "on a network connection";
}

TEST_F(DeviceDialog, TheDescriptionFollowsTheTypeUntilTheUserWritesOne) {
  auto dialog = Open();
  dialog->ComboDevice->setCurrentIndex(12);
  EXPECT_EQ(dialog->EditMemo->text(), "Kelvro");
  dialog->EditMemo->setText("Boiler");
  dialog->ComboDevice->setCurrentIndex(13);
  EXPECT_EQ(dialog->EditMemo->text(), "Boiler");
  // AutoMemoText moves on to the new type's name even though the field keeps the user's "Boiler".
  EXPECT_EQ(dialog->AutoMemoText, "Kelvro+");
}

TEST_F(DeviceDialog, TheDescriptionRefusesTheCharactersOfFileNames) {
  auto dialog = Open();
  dialog->EditMemo->clear();
  // Typed as key events, the way a user enters it. Letters, digits and spaces stay, so "(2)"
  // leaves "2", "*A/B:" leaves "AB" and the last group leaves "xyz".
  QTest::keyClicks(dialog->EditMemo, "Pump (2) *A/B: <x>?[y]|\\\"z");
  EXPECT_EQ(dialog->EditMemo->text(), "Pump 2 AB xyz");
}

TEST_F(DeviceDialog, TheArrowsWrapAround) {
  auto dialog = Open();
  struct Case {
    const char *text;
    int delta;
    const char *result;
  };
  // The range is 1 to 247 and closes into a ring: down from 1 gives 247, up from 247 gives 1. Text
  // that is no number steps up to 1, as if it had stood at 0.
  for (const Case &c : {Case{"1", -1, "247"}, Case{"247", 1, "1"}, Case{"7", 1, "8"}, Case{"x", 1, "1"}}) {
    dialog->EditDevAddr->setText(c.text);
    (c.delta > 0 ? dialog->ButtonAddrUp : dialog->ButtonAddrDown)->click();
    EXPECT_EQ(dialog->EditDevAddr->text(), c.result) << c.text;
  }
}

TEST_F(DeviceDialog, OkAddsTheDeviceAsTheActiveWindow) {
  // The last check reads the area's active subwindow, so the area is made visible first.
  area.show();
  auto dialog = Open();
  dialog->ComboDevice->setCurrentIndex(kTestDeviceType);
  dialog->EditDevAddr->setText("12");
  // The blanks around the text are trimmed, so the window is named "Feeder 2".
  dialog->EditMemo->setText("  Feeder 2 ");
  dialog->ButtonOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  auto *window = dynamic_cast<TTestPagesForm *>(dialog->CreatedWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->DevAddr, 12);
  EXPECT_EQ(window->DevMemo, "Feeder 2");
  EXPECT_FALSE(window->MonEnabled);
  EXPECT_EQ(window->MonIntervalMin, 15);
  EXPECT_EQ(window->MonDays, 1);
  EXPECT_EQ(window->LogColumnName, 1);
  EXPECT_EQ(window->Caption(), "Feeder 2 (COM3,12)");
  EXPECT_EQ(area.activeSubWindow()->widget(), window);
}

// An invalid address closes the dialog without adding anything, while a duplicate keeps it open
// for a correction. Addresses are unique per connection: 1 is taken on COM3 but still free on LAN.
TEST_F(DeviceDialog, OkRefusesWhatItCannotAdd) {
  Add("COM3", 1);
  struct Case {
    const char *name;
    int type;
    const char *connection;
    const char *address;
    QStringList messages;
    bool staysOpen;
    bool added;
  };
  const Case cases[] = {
      {"invalid address", kTestDeviceType, "COM3", "0", {"Prompt: Invalid device address"}, false, false},
      {"not a number", kTestDeviceType, "COM3", "x1", {"Prompt: Invalid device address"}, false, false},
      {"above 247", kTestDeviceType, "COM3", "248", {"Prompt: Invalid device address"}, false, false},
      {"duplicate", kTestDeviceType, "COM3", "1", {"Error: Device address in 'COM3' does not allow duplicates"}, true, false},
      {"same address elsewhere", kTestDeviceType, "LAN", "1", {}, false, true},
      {"a Kelvro-SJ", 6, "COM3", "2", {}, false, true},
  };
  for (const Case &c : cases) {
    auto dialog = Open();
    dialog->ComboDevice->setCurrentIndex(c.type);
    dialog->ComboConn->setCurrentText(c.connection);
    dialog->EditDevAddr->setText(c.address);
    ScriptedDialogs dialogs;
    // Counted anew for each row because added windows stay in the area: the count is 1 up to the
    // LAN row and 2 before the last one.
    const qsizetype before = area.subWindowList().size();
    dialog->ButtonOk->click();
    EXPECT_EQ(dialogs.Messages(), c.messages) << c.name;
    EXPECT_EQ(dialog->isVisible(), c.staysOpen) << c.name;
    EXPECT_EQ(area.subWindowList().size(), before + (c.added ? 1 : 0)) << c.name;
  }
}

TEST_F(DeviceDialog, PropertiesShowTheWindowWithItsTypeLocked) {
  TTestPagesForm *window = Add("LAN", 4, "Boiler");
  auto dialog = Open(window);
  EXPECT_EQ(dialog->windowTitle(), "Device Properties");
  EXPECT_EQ(dialog->ComboDevice->currentIndex(), kTestDeviceType);
  EXPECT_FALSE(dialog->ComboDevice->isEnabled());
  EXPECT_EQ(dialog->ComboConn->currentText(), "LAN");
  EXPECT_EQ(dialog->OldConnectionName, "LAN");
  EXPECT_EQ(dialog->EditDevAddr->text(), "4");
  EXPECT_EQ(dialog->EditMemo->text(), "Boiler");
  EXPECT_TRUE(dialog->ComboConn->isEnabled());
  EXPECT_TRUE(dialog->EditDevAddr->isEnabled());

  dialog->ComboConn->setCurrentText("COM3");
  dialog->EditDevAddr->setText("9");
  dialog->EditMemo->setText("Boiler 2");
  dialog->ButtonOk->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The move has two sides: the window points at its new connection, and the old one drops it from
  // Devices.
  EXPECT_EQ(window->Port, &Port(0)) << "moved while no connection polls";
  EXPECT_FALSE(Port(1).Devices.contains(window));
  EXPECT_EQ(window->DevAddr, 9);
  EXPECT_EQ(window->Caption(), "Boiler 2 (COM3,9)");
}

TEST_F(DeviceDialog, WhilePollingConnectionAndAddressAreLockedAndTheCaptionWaits) {
  TTestPagesForm *window = Add("COM3", 4, "Boiler");
  // LAN polls here although the window belongs to COM3, so polling on another connection is enough
  // to lock the fields.
  Port(1).Started = true;
  auto dialog = Open(window);
  EXPECT_FALSE(dialog->ComboConn->isEnabled());
  EXPECT_FALSE(dialog->EditDevAddr->isEnabled());
  EXPECT_FALSE(dialog->UpDownAddr->isEnabled());
  EXPECT_TRUE(dialog->EditMemo->isEnabled()) << "no data logging runs";
  dialog->EditMemo->setText("Boiler 2");
  dialog->ButtonOk->click();
  EXPECT_EQ(window->DevMemo, "Boiler 2");
  // DevMemo takes the new text at once, but the caption keeps the old one and
  // CaptionRefreshPending records that it is still due.
  EXPECT_EQ(window->Caption(), "Boiler (COM3,4)") << "rebuilt after the exchange in flight";
  EXPECT_TRUE(window->CaptionRefreshPending);
  Port(1).Started = false;
}

TEST_F(DeviceDialog, PropertiesOfAnotherDevicesAddressIsRefused) {
  Add("COM3", 1);
  TTestPagesForm *window = Add("COM3", 2);
  auto dialog = Open(window);
  dialog->EditDevAddr->setText("2");
  {
    // Scoped so that the second attempt below gets a message list of its own.
    ScriptedDialogs dialogs;
    dialog->ButtonOk->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "its own address is no duplicate";
  }
  dialog = Open(window);
  dialog->EditDevAddr->setText("1");
  ScriptedDialogs dialogs;
  dialog->ButtonOk->click();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Device address in 'COM3' does not allow duplicates"});
  EXPECT_EQ(window->DevAddr, 2);
}

TEST_F(DeviceDialog, ShowDeviceDialogRunsItModally) {
  TTestPagesForm *window = Add("COM3", 4, "Boiler");
  // Stands in for the modal loop: it fills in the dialog and clicks OK, and the result it returns
  // is what ShowDeviceDialog hands back.
  SetModalRunner([](QDialog &form) {
    form.show();
    auto &dialog = static_cast<TFormDevice &>(form);
    dialog.EditMemo->setText("Chiller");
    dialog.ButtonOk->click();
    return form.result();
  });
  EXPECT_EQ(ShowDeviceDialog(nullptr, window), QDialog::Accepted);
  // The runner is global, so it is reset before it can reach dialogs of later tests.
  SetModalRunner({});
  EXPECT_EQ(window->DevMemo, "Chiller");
}

} // namespace

namespace {

// The description is part of the log file names: it stays while logging runs.
class DeviceDialogWithMainWindow : public MainWindowFixture {};

// LoggingActive belongs to the main window, which is why this test needs a real one. The check
// uses a second dialog opened after logging ended, so it covers the state at opening, not a change
// while a dialog is open.
TEST_F(DeviceDialogWithMainWindow, WhileDataLoggingRunsTheDescriptionIsLocked) {
  const ScopedTestFamily family;
  TFamilyWindowFactory factory{[](QWidget *window) { return FormPelora->AddDeviceWindow(window); }};
  Start();
  TFormPModbus port;
  port.ConnectionName = QStringLiteral("COM3");
  Ports.append(&port);
  TDeviceSection device;
  device.PortID = QStringLiteral("COM3");
  device.DevTypeIndex = kTestDeviceType;
  device.DevAddr = 2;
  device.DevMemo = QStringLiteral("Boiler");
  TDeviceWindow *window = factory.CreateDeviceWindow(device, false);
  ASSERT_NE(window, nullptr);
  main->LoggingActive = true;
  TFormDevice dialog(main.get(), window);
  dialog.show();
  EXPECT_FALSE(dialog.EditMemo->isEnabled());
  main->LoggingActive = false;
  TFormDevice idle(main.get(), window);
  idle.show();
  EXPECT_TRUE(idle.EditMemo->isEnabled());
  // The connection is a local that ends before the fixture's main window, so its devices are
  // detached while it still exists.
  port.RemoveAllDevices();
}

} // namespace
