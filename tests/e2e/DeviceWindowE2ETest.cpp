// Device windows in the running main window against pelora-sim: a device
// added through the Add Device dialog shows its trees and table pages filled
// from the meter and writes its settings; a minimised window loses its frame
// and a restored one queues its connect reads again; device windows come
// back from "Pelora.ini" with their parameter files; the Device Manager's
// counters move while polling and reset on command; and the device window
// is grabbed to PNG files in the build folder.
#include "comm/frmPModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/TMemIniFile.h"
#include "platform/ShowModal.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "support/MainWindowFixture.h"
#include "support/TestFamilyPages.h"
#include "support/ScreenshotPath.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <iostream>
#include <memory>

namespace {

// An upper limit for each wait, not a delay: WaitFor returns as soon as its condition holds.
constexpr int kDeviceWindowLimitMs = 10000;
const QString kDeviceWindowConnection = QStringLiteral("LAN");

// Runs the real main window against a simulator with two meters, using the test family's windows
// in place of a product family's. Tests write the configuration first, since it needs the
// simulator's port, then call Start, and begin polling separately.
class DeviceWindowE2E : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    sim = std::make_unique<SimulatorThread>(SimulatorConfig{.tcpPort = 0, .slaves = {1, 2}});
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    // The identity registers: the second, 0x0120, is shown as firmware version 1.20.
    sim->bank().write(1, Table::HoldingRegisters, 0x0000, {TTestFamilyForm::kModelCode, 0x0120});
    // The readings as raw integers, which the page scales: 2301 becomes 230.1 V, 5123 becomes
    // 5.123 A, 5000 becomes 50.00 Hz and 120 stays 120 kW. Slave 2 differs, so a mix-up of the two
    // windows would show.
    sim->bank().write(1, Table::HoldingRegisters, 0x0100, {2301, 5123, 5000, 120});
    sim->bank().write(2, Table::HoldingRegisters, 0x0100, {2305, 4100, 4999, 95});
    // The settings block: 200 is shown as CT1, and the last register, 1000, as 100.0 in PT2.
    for (int slave : {1, 2}) sim->bank().write(slave, Table::HoldingRegisters, 0x0210, {200, 15, 0, 1000});
    SetDeviceWindowFactory(&factory);
    // A form nobody scripted is closed at once, so no dialog ever blocks.
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }

  void TearDown() override {
    SetModalRunner({});
    // The base fixture is taken down while the window factory and the simulator still exist; only
    // then are they withdrawn.
    MainWindowFixture::TearDown();
    SetDeviceWindowFactory(nullptr);
    sim.reset();
  }

  // The configuration of one TCP connection to the simulator. monCount announces how many
  // [Meter_n] sections there are, and the caller appends them. The short QueryInterval keeps
  // polling brisk.
  QStringList IniLines(int monCount) const {
    return {"[Comm]", "ComCount=1", "[Port_0]", "Name=" + kDeviceWindowConnection, "Type=1", "Host=127.0.0.1",
            QStringLiteral("Port=%1").arg(sim->tcpPort()), "QueryInterval=30", "[Monitoring]",
            QStringLiteral("MonCount=%1").arg(monCount)};
  }

  // The configuration holds a single connection, so the first port is the one to use. There is
  // none before Start has built the main window.
  TFormPModbus &Port() const { return *Ports.first(); }

  // Makes the window straight through the factory, without the dialog. The result is null when the
  // window is not of the test family, so callers check it.
  TTestPagesForm *AddDevice(int address, const QString &memo) {
    TDeviceSection device;
    device.PortID = kDeviceWindowConnection;
    device.DevTypeIndex = kTestDeviceType;
    device.DevTypeName = DeviceTypeNames()[kTestDeviceType];
    device.DevAddr = address;
    device.DevMemo = memo;
    device.MonEnabled = false;
    return dynamic_cast<TTestPagesForm *>(DeviceWindowFactory().CreateDeviceWindow(device, false));
  }

  // A failed ASSERT leaves only this helper, not the test that called it; the waits that follow
  // then fail in turn. The time-out of 500 ms keeps a lost reply short.
  void StartPolling() {
    Port().Master().QueryTimeout = 500;
    ASSERT_TRUE(Port().Master().Open());
    ASSERT_TRUE(Port().StartPolling());
  }

  // UIFrame is null while the window is minimised, and the cast then gives null as well, which
  // Text allows for.
  static TTestPagesUI *UI(const TTestPagesForm *window) { return static_cast<TTestPagesUI *>(window->UIFrame); }
  // The device window sits inside its MDI sub-window, and that is what gets minimised, restored
  // and activated.
  static QMdiSubWindow *Sub(QWidget *window) { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); }

  // The text of a control of the page on show; empty while there is none.
  template <class T> static QString Text(const TTestPagesForm *window, const char *name) {
    // Looked up again on each call because the frame and its pages are replaced when a window is
    // restored; a control kept from before would be gone.
    const TTestPagesUI *ui = UI(window);
    const auto *control = ui && ui->CurrentPage ? ui->CurrentPage->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    return control ? control->text() : QString();
  }

  // Counts the requests the simulator received that match a request text exactly.
  int Received(const QString &pdu) const {
    int count = 0;
    // Skips the first six bytes of the Modbus TCP header, which leaves the unit address and the
    // request. 00 01 00 00 00 06 01 03 00 00 00 02 becomes "01,03,00,00,00,02", the form the
    // request texts have.
    for (const LoggedRequest &r : sim->bank().requests())
      if (QString::fromLatin1(r.frame.mid(6).toHex(',').toUpper()) == pdu) ++count;
    return count;
  }

  // Runs the event loop while waiting, without which neither replies nor repaints would be
  // handled.
  static bool WaitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, kDeviceWindowLimitMs); }

  std::unique_ptr<SimulatorThread> sim;
  ScopedTestFamily family;
  // Looks up the main window when a device window is added, not when the fixture is built, as it
  // does not exist until Start.
  TFamilyWindowFactory factory{[](QWidget *window) { return FormPelora->AddDeviceWindow(window); }};
};

TEST_F(DeviceWindowE2E, AnAddedDeviceShowsItsTreesAndPagesFilledFromTheMeter) {
  WritePeloraIni(IniLines(0));
  Start();
  // Replaces the runner that rejects every form: it fills in the Add Device dialog and presses OK
  // in place of a user. The click sets the result that ShowDeviceDialog returns.
  SetModalRunner([](QDialog &form) {
    form.show();
    auto &dialog = dynamic_cast<TFormDevice &>(form);
    dialog.ComboDevice->setCurrentIndex(kTestDeviceType);
    dialog.EditDevAddr->setText("1");
    dialog.EditMemo->setText("Feeder");
    dialog.ButtonOk->click();
    return form.result();
  });
  ASSERT_EQ(ShowDeviceDialog(main.get()), QDialog::Accepted);
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  auto *window = dynamic_cast<TTestPagesForm *>(main->DeviceWindows().first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Feeder (LAN,1)");
  EXPECT_EQ(main->MdiArea->activeSubWindow(), Sub(window));

  StartPolling();
  // The first wait covers connecting and reading. The other labels are checked without a further
  // wait, so they must be filled by the time this one is.
  ASSERT_TRUE(WaitFor([&] { return Text<QLabel>(window, "LabelVa") == "230.1 V"; }));
  EXPECT_EQ(Text<QLabel>(window, "LabelIa"), "5.123 A");
  EXPECT_EQ(Text<QLabel>(window, "LabelF"), "50.00 Hz");
  EXPECT_EQ(Text<QLabel>(window, "LabelPsum"), "120 kW");
  const TTestPagesUI *ui = UI(window);
  EXPECT_EQ(ui->TreeViewData->topLevelItem(0)->text(0), "Real-Time Metering");
  EXPECT_EQ(ui->TreeViewData->topLevelItem(1)->text(0), "Device Information");
  EXPECT_EQ(ui->LabelSheetPath->text(), "Readings > Real-Time Metering");

  // Selecting the tree item brings up its page, whose values need a read of their own, hence the
  // new wait.
  ui->TreeViewData->setCurrentItem(ui->TreeViewData->topLevelItem(1));
  ASSERT_TRUE(WaitFor([&] { return Text<QLabel>(window, "LabelFirmVersion") == "1.20"; }));
  EXPECT_EQ(Text<QLabel>(window, "LabelDevName"), "0A01");

  ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
  ASSERT_TRUE(WaitFor([&] { return Text<QLineEdit>(window, "EditCT1") == "200"; }));
  EXPECT_EQ(Text<QLineEdit>(window, "EditPT2"), "100.0");
  EXPECT_EQ(ui->LabelSheetPath->text(), "Settings > Power Meter > General");

  // Changes the field alone; nothing is sent until the button is pressed.
  ui->CurrentPage->findChild<QLineEdit *>("EditCT1")->setText("250");
  // The meter's password was entered once on this network connection.
  window->PasswordEntered = true;
  ScriptedDialogs dialogs;
  // Answers the question asked before a write.
  dialogs.Answer(TMsgResult::Yes);
  auto *update = ui->CurrentPage->findChild<QPushButton *>("ButtonSetBaseSettings");
  ASSERT_TRUE(update->isEnabled()) << "the connection polls";
  update->click();
  // The simulator's registers show what really arrived: CT1 is 250 and the other three registers
  // keep their values.
  EXPECT_TRUE(WaitFor([&] { return sim->bank().read(1, Table::HoldingRegisters, 0x0210, 4) == QList<quint16>{250, 15, 0, 1000}; }));
  // Both the window's own value and the field must show 250, so the setting has come back from the
  // meter.
  EXPECT_TRUE(WaitFor([&] { return window->CT1 == 250 && Text<QLineEdit>(window, "EditCT1") == "250"; }))
      << "read back";

  ASSERT_TRUE(Port().StopPolling());
  // StopPolling only asks for the end; Started falls once the loop has finished. The button must
  // then be disabled, as a write needs a polling connection.
  ASSERT_TRUE(WaitFor([&] { return !Port().Started; }));
  EXPECT_FALSE(ui->CurrentPage->findChild<QPushButton *>("ButtonSetBaseSettings")->isEnabled());
}

TEST_F(DeviceWindowE2E, ARestoredWindowBuildsANewFrameAndQueuesItsConnectReadsAgain) {
  WritePeloraIni(IniLines(0));
  Start();
  TTestPagesForm *window = AddDevice(1, "Feeder");
  ASSERT_NE(window, nullptr);
  // Set before polling starts, so the identity read is among the connect reads.
  window->IdentifyOnConnect = true;
  // Started after the first show, the connection asks for the identity once.
  ASSERT_TRUE(WaitFor([&] { return UI(window)->FirstShows == 1; }));
  StartPolling();
  ASSERT_TRUE(WaitFor([&] { return Text<QLabel>(window, "LabelVa") == "230.1 V"; }));
  // The count is the baseline for the restored window, which must bring it to exactly 2.
  EXPECT_EQ(Received(TTestFamilyForm::kIdentRead), 1);

  Sub(window)->showMinimized();
  // Minimising destroys the frame, but the device window stays and keeps polling.
  ASSERT_TRUE(WaitFor([&] { return window->UIFrame == nullptr; }));
  // Counted after the frame is gone, so the three or more further reads asked for below all happen
  // without one.
  const int cyclicReads = Received(TTestFamilyForm::kCyclicRead);
  ASSERT_TRUE(WaitFor([&] { return Received(TTestFamilyForm::kCyclicRead) > cyclicReads + 2; }))
      << "the meter is still read while the window is minimised";

  Sub(window)->showNormal();
  main->MdiArea->setActiveSubWindow(Sub(window));
  ASSERT_TRUE(WaitFor([&] { return window->UIFrame != nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return Received(TTestFamilyForm::kIdentRead) == 2; })) << "connect reads queued again";
  EXPECT_TRUE(WaitFor([&] { return Text<QLabel>(window, "LabelVa") == "230.1 V"; })) << "the new page fills";
  // The new frame opens on the readings page.
  EXPECT_EQ(UI(window)->PageIndex(), TTestFamilyUI::kReadingsPage);
}

TEST_F(DeviceWindowE2E, DeviceWindowsComeBackFromTheConfigurationWithTheirParameterFiles) {
  QStringList lines = IniLines(2);
  // MonItems lists the log items by position, as 1 or 0. The second meter gives only two, and the
  // rest count as 0; at exit the list is saved in full as 0,1,0,0,0.
  lines << "[Meter_0]" << "PortID=LAN" << "DevTypeIndex=4" << "DevTypeName=Kelvro-PJ" << "DevAddr=1"
        << "DevMemo=Boiler" << "MonEnabled=1" << "MonItems=1,0,0,0,1"
        << "[Meter_1]" << "PortID=LAN" << "DevTypeIndex=4" << "DevTypeName=Kelvro-PJ" << "DevAddr=2"
        << "DevMemo=Chiller" << "MonEnabled=1" << "MonItems=0,1";
  WritePeloraIni(lines);
  QDir().mkpath(AppDir() + "PMT");
  {
    // The file name is the window's caption without the star. It must be on disk before Start,
    // which makes the windows and loads their parameters.
    TMemIniFile pmt(AppDir() + "PMT/Boiler (LAN,1).pmt");
    pmt.WriteInteger(TTestPagesForm::kSection, "CT1", 750);
    pmt.WriteString(TTestPagesForm::kSection, "PT2", "120");
    pmt.UpdateFile();
  }
  Start();
  const QList<TDeviceWindow *> windows = main->DeviceWindows();
  ASSERT_EQ(windows.size(), 2);
  auto *boiler = dynamic_cast<TTestPagesForm *>(windows[0]);
  auto *chiller = dynamic_cast<TTestPagesForm *>(windows[1]);
  ASSERT_TRUE(boiler && chiller);
  // The windows are listed in the order of their sections, so index 0 is [Meter_0].
  EXPECT_EQ(boiler->DevMemo, "Boiler") << "[Meter_0] ends on top";
  EXPECT_EQ(boiler->Caption(), "Boiler (LAN,1) *");
  EXPECT_EQ(boiler->CT1, 750);
  EXPECT_DOUBLE_EQ(boiler->PT2, 120.0);
  // The default, unlike the 750 loaded for the other window, shows that one parameter file does
  // not leak into the next window.
  EXPECT_EQ(chiller->CT1, 5) << "no parameter file";
  EXPECT_TRUE(boiler->LogItems[liRealTime] && boiler->LogItems[liEnergy]);
  EXPECT_FALSE(boiler->LogItems[liDemand]);
  EXPECT_TRUE(chiller->LogItems[liDemand]);
  EXPECT_EQ(boiler->LogFilePath, AppDir() + "MonData");

  StartPolling();
  // Both meters share one connection, and each window must show the voltage of its own address:
  // 2301 and 2305.
  EXPECT_TRUE(WaitFor([&] { return Text<QLabel>(boiler, "LabelVa") == "230.1 V"; }));
  EXPECT_TRUE(WaitFor([&] { return Text<QLabel>(chiller, "LabelVa") == "230.5 V"; }));

  // Copied before Quit, so that the window is not touched after it.
  const int chillerCT1 = chiller->CT1;
  Quit();
  // Read from disk after the exit, so it holds what was really saved.
  const TMemIniFile ini(PeloraIniPath());
  EXPECT_EQ(ini.ReadString("Meter_0", "DevMemo", ""), "Boiler");
  EXPECT_EQ(ini.ReadString("Meter_0", "MonItems", ""), "1,0,0,0,1");
  EXPECT_EQ(ini.ReadString("Meter_1", "MonItems", ""), "0,1,0,0,0");
  // The fallback 0 differs from the window's value, so a missing file or entry fails the check.
  EXPECT_EQ(TMemIniFile(AppDir() + "PMT/Chiller (LAN,2).pmt").ReadInteger(TTestPagesForm::kSection, "CT1", 0),
            chillerCT1)
      << "its parameter file saved at exit";
}

TEST_F(DeviceWindowE2E, TheDeviceManagersCountersMoveWhilePollingAndResetOnCommand) {
  WritePeloraIni(IniLines(0));
  Start();
  TTestPagesForm *window = AddDevice(1, "Feeder");
  ASSERT_NE(window, nullptr);
  TFormDeviceManager manager(main.get(), *main->MdiArea);
  manager.show();
  // Reads the list again on every call, so the waits see the counters as they change.
  const auto cell = [&](int column) { return manager.ListViewMeters->topLevelItem(0)->text(column); };
  EXPECT_EQ(cell(TFormDeviceManager::colSent), "0");
  EXPECT_EQ(cell(TFormDeviceManager::colComStatus), "Unknown");

  StartPolling();
  ASSERT_TRUE(WaitFor([&] { return cell(TFormDeviceManager::colSent).toInt() >= 5; }));
  EXPECT_TRUE(WaitFor([&] { return cell(TFormDeviceManager::colComStatus) == "Normal"; }));
  EXPECT_EQ(manager.ListViewMeters->topLevelItem(0)->foreground(TFormDeviceManager::colComStatus).color(),
            QColor(0, 255, 0));
  EXPECT_EQ(manager.LabelCommNormNum->text(), "1");

  // One fault swallows one reply to a function 03 read of slave 1. The query times out after 500
  // ms and counts once as no response and once as an error.
  sim->bank().addFault(Fault::noReply().forSlave(1).forFunction(3));
  EXPECT_TRUE(WaitFor([&] { return cell(TFormDeviceManager::colNoResponse) == "1"; }));
  EXPECT_EQ(cell(TFormDeviceManager::colErrors), "1");

  ScriptedDialogs dialogs;
  // The reset asks for confirmation first.
  dialogs.Answer(TMsgResult::Yes);
  manager.ButtonReset->click();
  // Read directly after the click, with no event loop run in between, so polling cannot have
  // counted on before the zeros are checked.
  for (int column : {TFormDeviceManager::colSent, TFormDeviceManager::colErrors, TFormDeviceManager::colNoResponse,
                     TFormDeviceManager::colLost})
    EXPECT_EQ(cell(column), "0") << column;
  EXPECT_TRUE(WaitFor([&] { return cell(TFormDeviceManager::colSent).toInt() >= 3; })) << "and they move on";
}

TEST_F(DeviceWindowE2E, TheDeviceWindowWithItsTreesAndPagesIsGrabbedToPng) {
  WritePeloraIni(IniLines(0));
  Start();
  main->showNormal();
  // A fixed size, so that the pictures can be compared with it below.
  main->resize(1280, 800);
  TTestPagesForm *window = AddDevice(1, "Feeder");
  ASSERT_NE(window, nullptr);
  StartPolling();
  // Waits for a reading so that the picture shows filled pages and not empty labels.
  ASSERT_TRUE(WaitFor([&] { return Text<QLabel>(window, "LabelPsum") == "120 kW"; }));
  TTestPagesUI *ui = UI(window);
  ASSERT_GT(ui->TreeViewData->topLevelItemCount(), 0);
  ASSERT_GT(ui->TreeViewSettings->topLevelItemCount(), 0);

  const QString readings = ScreenshotPath("device-window-readings.png");
  ASSERT_TRUE(main->grab().save(readings));
  ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
  ASSERT_TRUE(WaitFor([&] { return Text<QLineEdit>(window, "EditCT1") == "200"; }));
  const QString settings = ScreenshotPath("device-window-settings.png");
  ASSERT_TRUE(main->grab().save(settings));

  for (const QString &path : {readings, settings}) {
    // Loaded again from the file, which proves that it was written and can be read. The size
    // matches the window at a device pixel ratio of 1, since grab returns device pixels.
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.size(), QSize(1280, 800));
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << "\n";
  }
}

} // namespace
