// The Connection Manager and the connection settings dialog: the rows read
// from "Pelora.ini", the dialog's rules, the port objects behind the rows,
// and connection tests against pelora-sim over loopback TCP and a pty pair.
#include "comm/frmPModbus.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "platform/TMemIniFile.h"
#include "shell/frmCommPara.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"

#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedForms.h"
#include "support/TestEnv.h"
#include "support/TestFamily.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString SInvalidTcpPort = QStringLiteral("Prompt: Invalid Modbus port. Range: 1~65535");

// How many file descriptors of this process are open on Device.
int OpenDescriptorsOf(const QString &Device) {
  int count = 0;
  const QDir descriptors(QStringLiteral("/proc/self/fd"));
  // The entries are symbolic links to what is open. The System filter lists links that lead to
  // devices, such as a terminal; the target is compared as text, so Device must be the real path
  // and not another link to it.
  for (const QFileInfo &fd : descriptors.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
    if (fd.symLinkTarget() == Device) ++count;
  return count;
}

class PortManagerTest : public testing::Test {
protected:
  void SetUp() override { SetAppDirForTests(TestDir()); }

  void TearDown() override {
    // The manager was given references to the settings dialog and the ini object, so it goes
    // first.
    manager.reset();
    commPara.reset();
    // The device map is shared by the whole process; entries left in it would reach the next test.
    SerialPortMap::Clear();
    SetAppDirForTests(QString());
  }

  // The dialogs as the main window creates them, then a port object per row.
  void Create(const QStringList &Lines) {
    // Both old dialogs must go before ini is replaced below, since that frees the object they
    // refer to. This lets a test call Create more than once.
    manager.reset();
    commPara.reset();
    ini = std::make_unique<TMemIniFile>(TestDir() + QStringLiteral("/Pelora.ini"));
    ini->SetStrings(Lines);
    commPara = std::make_unique<TFormCommPara>(nullptr, *ini);
    manager = std::make_unique<TFormPortManager>(nullptr, *commPara, *ini);
    // Rows alone have no port object; FindPort and the tests of a connection need this step.
    for (int row = 0; row < manager->RowCount(); ++row) manager->CreatePort(row);
  }

  // Builds one ini section as lines. N is the section number, not the row index, and lines
  // appended after the result fall into this section, which is how tests add further keys.
  static QStringList NetworkRow(int N, const QString &Name, int TcpPort) {
    return {QStringLiteral("[Port_%1]").arg(N), "Name=" + Name, "Type=1", "Host=127.0.0.1",
            QStringLiteral("Port=%1").arg(TcpPort)};
  }
  static QStringList SerialRow(int N, const QString &Name, int ComNumber) {
    return {QStringLiteral("[Port_%1]").arg(N), "Name=" + Name, "Type=0", QStringLiteral("PortNum=%1").arg(ComNumber)};
  }
  // The count says how many section numbers are looked at, not how many rows result: with 5 and
  // one section missing, four rows are read.
  static QStringList Comm(int Count) { return {"[Comm]", QStringLiteral("ComCount=%1").arg(Count)}; }

  // A loopback port with nothing listening.
  static quint16 ClosedPort() {
    // Listening on port 0 makes the system choose a free port. The number is read before the
    // server is destroyed on return, which closes the listener again.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
  }

  // Runs the Edit (or New) command with Step played on the settings dialog.
  void Edit(std::function<void(TFormCommPara &)> Step, bool New = false) {
    ScriptedForms forms;
    // Step is captured by reference; that holds because the click below plays it before this
    // function returns.
    forms.Then([&Step](QDialog &form) { Step(static_cast<TFormCommPara &>(form)); });
    New ? manager->ButtonNewClick() : manager->ButtonEditClick();
  }

  // Declared in order of dependence: members are destroyed in reverse, so the manager goes before
  // the dialog and the ini object it uses.
  std::unique_ptr<TMemIniFile> ini;
  std::unique_ptr<TFormCommPara> commPara;
  std::unique_ptr<TFormPortManager> manager;
};

TEST_F(PortManagerTest, RowsAreReadWithTheirLimitsAndMissingSectionsSkipped) {
  // Port_1 is left out on purpose, and the loose QueryInterval, Baudrate and Parity lines belong
  // to the section before them.
  Create(Comm(5) + SerialRow(0, "Line(1)", 0) + QStringList{"QueryInterval=-5", "Baudrate=-9600", "Parity=Odd"} +
         NetworkRow(2, " Plant ", -1) + QStringList{"QueryInterval=70000"} +
         QStringList{"[Port_3]", "Type=1", "Host=my host:1"} + SerialRow(4, "Far", 300));
  struct Case {
    const char *name;
    bool network;
    const char *address, *speed, *interval, *parity;
  };
  // Bad values are corrected, not refused. COM 0 becomes 1 and 300 becomes 128, a scan interval of
  // -5 becomes 0 and 70000 becomes 60000, while a negative speed or TCP port falls back to 19200
  // or 502. Names and hosts lose brackets, colons and blanks, so "my host:1" reads "myhost1".
  const Case cases[] = {{"Line1", false, "1", "19200", "0", "Odd"},
                        {"Plant", true, "127.0.0.1", "502", "60000", ""},
                        {"", true, "myhost1", "502", "500", ""},
                        {"Far", false, "128", "19200", "500", "None 1"}};
  ASSERT_EQ(manager->RowCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const TPortRow row = manager->Row(i);
    const Case &c = cases[i];
    EXPECT_EQ(row.Name, c.name) << i;
    EXPECT_EQ(row.Network, c.network) << i;
    EXPECT_EQ(row.Address, c.address) << i;
    EXPECT_EQ(row.Speed, c.speed) << i;
    EXPECT_EQ(row.ScanInterval, c.interval) << i;
    EXPECT_EQ(row.Parity, c.parity) << i;
    EXPECT_EQ(row.Status, "") << i;
  }
  EXPECT_EQ(manager->SelectedIndex(), 0);

  // More sections than the limit allows: the surplus is dropped from the end, so the last row kept
  // is N127, the 128th.
  QStringList many = Comm(200);
  for (int n = 0; n < 200; ++n) many += NetworkRow(n, QStringLiteral("N%1").arg(n), 502);
  Create(many);
  EXPECT_EQ(manager->RowCount(), MaxPorts);
  EXPECT_EQ(Ports.size(), MaxPorts);
  EXPECT_EQ(manager->Row(MaxPorts - 1).Name, "N127");
}

TEST_F(PortManagerTest, ParityTextsChooseParityAndStopBits) {
  struct Case {
    const char *parity;
    TParity expected;
    TStopBits stopBits;
  };
  // Two stop bits come with "None 2" alone. A text that is not known, such as "Mark", is read as
  // Even with one stop bit.
  const Case cases[] = {{"None 1", TParity::None, TStopBits::_1},
                        {"None 2", TParity::None, TStopBits::_2},
                        {"Odd", TParity::Odd, TStopBits::_1},
                        {"Even", TParity::Even, TStopBits::_1},
                        {"Mark", TParity::Even, TStopBits::_1}};
  for (const Case &c : cases) {
    // Each case builds everything anew, so the port found by name carries this case's settings and
    // not those of the case before.
    Create(Comm(1) + SerialRow(0, "Line", 3) + QStringList{QStringLiteral("Parity=") + c.parity, "Baudrate=4800"});
    TFormPModbus *port = TFormPortManager::FindPort("Line");
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->IsNetwork);
    EXPECT_EQ(port->ModbusRtu.PortNum(), 3);
    EXPECT_EQ(port->ModbusRtu.Baudrate(), 4800);
    EXPECT_EQ(port->ModbusRtu.Parity(), c.expected) << c.parity;
    EXPECT_EQ(port->ModbusRtu.StopBits(), c.stopBits) << c.parity;
  }
}

TEST_F(PortManagerTest, ATestOpensTheConnectionOrSaysWhyItCannot) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  // The simulator serves one end of the pty pair while COM5 is mapped to the other, so the pair
  // acts as the serial cable.
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  SerialPortMap::SetDevice(5, pty.deviceB());
  // Nothing exists at this path, so opening COM7 has to fail and give its message.
  SerialPortMap::SetDevice(7, TestDir() + "/no-such-tty");
  const quint16 closed = ClosedPort();
  Create(Comm(4) + NetworkRow(0, "Demo", sim.tcpPort()) + SerialRow(1, "Line", 5) + NetworkRow(2, "Spare", closed) +
         SerialRow(3, "Missing", 7));

  struct Case {
    const char *name;
    QString status;
    QStringList messages;
  };
  const Case cases[] = {
      {"Demo", TFormPortManager::SStatusAvailable, {}},
      {"Line", TFormPortManager::SStatusAvailable, {}},
      {"Spare", TFormPortManager::SStatusNotAvailable,
       {QStringLiteral("Error: Cannot connect the host '127.0.0.1' at %1").arg(closed)}},
      {"Missing", TFormPortManager::SStatusNotAvailable, {"Error: Cannot open the serial port 'COM7'"}},
  };
  for (int row = 0; row < 4; ++row) {
    const Case &c = cases[row];
    // A new recorder per row keeps the messages of one connection out of the next comparison.
    ScriptedDialogs dialogs;
    manager->TestPort(row);
    EXPECT_EQ(manager->Row(row).Status, c.status) << c.name;
    EXPECT_EQ(dialogs.Messages(), c.messages) << c.name;
    TFormPModbus *port = TFormPortManager::FindPort(c.name);
    // A successful test leaves the connection open and a failed one leaves it closed. Later tests
    // rely on the open state.
    EXPECT_EQ(port->Master().Opened(), c.status == TFormPortManager::SStatusAvailable) << c.name;
  }
}

TEST_F(PortManagerTest, ANewConnectionTypedInTheDialogIsCreatedAndTested) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  Create(Comm(0));
  ASSERT_TRUE(manager->ButtonNew->isEnabled());
  // Edit needs a row to work on; with an empty list New is the way in.
  EXPECT_FALSE(manager->ButtonEdit->isEnabled());
  Edit(
      [&sim](TFormCommPara &form) {
        EXPECT_EQ(form.windowTitle(), "New Connection");
        form.EditConnName->clear();
        // "/" cannot be typed into a name.
        QTest::keyClicks(form.EditConnName, "Meter/1");
        EXPECT_EQ(form.EditConnName->text(), "Meter1");
        form.RadioNet->click();
        form.EditHost->setText("127.0.0.1");
        form.EditTcpPort->setText(QString::number(sim.tcpPort()));
        form.ButtonOk->click();
        EXPECT_FALSE(form.isVisible());
      },
      true);
  ASSERT_EQ(manager->RowCount(), 1);
  const TPortRow row = manager->Row(0);
  EXPECT_EQ(row.Name, "Meter1");
  EXPECT_TRUE(row.Network);
  EXPECT_EQ(row.Speed, QString::number(sim.tcpPort()));
  // Nobody calls TestPort here: confirming the dialog creates the port object and tests the
  // connection by itself.
  EXPECT_EQ(row.Status, TFormPortManager::SStatusAvailable);
  TFormPModbus *port = TFormPortManager::FindPort("Meter1");
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->ModbusTcp.Opened());
  EXPECT_TRUE(manager->ButtonEdit->isEnabled());
}

TEST_F(PortManagerTest, TheNameFollowsThePortAndTheHostUntilTheUserNamesIt) {
  Create(Comm(0));
  Edit(
      [](TFormCommPara &form) {
        // With no row to copy from, the dialog starts at COM4 and takes the port as the name.
        EXPECT_EQ(form.EditConnName->text(), "COM4");
        const int com5 = form.ComboPortName->findData("COM5");
        form.ComboPortName->setCurrentIndex(com5);
        // QComboBox sends activated for a choice made by the user, not for setCurrentIndex, so the
        // test sends it to play that choice.
        emit form.ComboPortName->activated(com5);
        EXPECT_EQ(form.EditConnName->text(), "COM5");
        form.RadioNet->click();
        EXPECT_EQ(form.EditConnName->text(), "127.0.0.1");
        form.EditHost->selectAll();
        // Typed keys are used because setText does not send textEdited, as real typing does.
        QTest::keyClicks(form.EditHost, "localhost");
        EXPECT_EQ(form.EditConnName->text(), "localhost");
        // From here the name matches neither the port nor the host, so the next change of host
        // must leave it alone.
        form.EditConnName->setText("Plant");
        form.EditHost->selectAll();
        QTest::keyClicks(form.EditHost, "127.0.0.1");
        EXPECT_EQ(form.EditConnName->text(), "Plant");
        form.ButtonCancel->click();
      },
      true);
  EXPECT_EQ(manager->RowCount(), 0);
}

TEST_F(PortManagerTest, TheDialogRefusesBadEntriesAndStaysOpen) {
  struct Case {
    const char *what;
    std::function<void(TFormCommPara &)> enter;
    QString message;
  };
  // The blank name has nothing left once slashes and blanks are taken out. The second case enters
  // nothing, since the name copied from the selected row is already a duplicate.
  const Case cases[] = {
      {"blank name", [](TFormCommPara &f) { f.EditConnName->setText("  /// "); }, "Prompt: Invalid name"},
      {"the selected row's name", [](TFormCommPara &) {}, "Prompt: Name already in use"},
      {"port 0",
       [](TFormCommPara &f) {
         // A free name is set first; otherwise the duplicate name would be refused and the port
         // number never reached.
         f.EditConnName->setText("Other");
         f.RadioNet->click();
         f.EditTcpPort->setText("0");
       },
       SInvalidTcpPort},
      {"port 70000",
       [](TFormCommPara &f) {
         f.EditConnName->setText("Other");
         f.RadioNet->click();
         f.EditTcpPort->setText("70000");
       },
       SInvalidTcpPort},
  };
  Create(Comm(1) + SerialRow(0, "Line", 3));
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    // "New..." opens the dialog filled from the selected row, name included.
    Edit(
        [&c](TFormCommPara &form) {
          EXPECT_EQ(form.EditConnName->text(), "Line");
          c.enter(form);
          form.ButtonOk->click();
          EXPECT_TRUE(form.isVisible()) << c.what;
        },
        true);
    EXPECT_EQ(dialogs.Messages(), QStringList{c.message}) << c.what;
    EXPECT_EQ(manager->RowCount(), 1) << c.what;
    // A refused entry must leave no port object behind either, not just no row.
    EXPECT_EQ(Ports.size(), 1) << c.what;
  }
}

TEST_F(PortManagerTest, AScanIntervalOutOfRangeIsRefusedNotChanged) {
  struct Case {
    const char *typed, *kept;
    bool refused;
  };
  // The row starts at 500 ms; a refused entry leaves it and the port object alone.
  const Case cases[] = {{"-5", "500", true},   {"70000", "500", true}, {"abc", "500", true},
                        {" 250 ", "250", false}, {"0", "0", false},      {"", "500", false}};
  Create(Comm(1) + SerialRow(0, "Line", 3));
  // An accepted edit also tests the connection. Without a device that fails quickly, and no real
  // port of the machine is touched.
  SerialPortMap::SetDevice(3, TestDir() + "/no-such-tty");
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    Edit([&c](TFormCommPara &form) {
      form.EditQueryInterval->setText(c.typed);
      form.ButtonOk->click();
      EXPECT_EQ(form.isVisible(), c.refused) << c.typed;
    });
    // Looks for this one message instead of comparing the whole list, because the test of COM3
    // after an accepted entry reports an error of its own.
    EXPECT_EQ(dialogs.Messages().contains("Prompt: Invalid scan interval. Range: 0~60000 ms"), c.refused) << c.typed;
    EXPECT_EQ(manager->Row(0).ScanInterval, c.kept) << c.typed;
    EXPECT_EQ(TFormPortManager::FindPort("Line")->ModbusRtu.QueryInterval, QString(c.kept).toInt()) << c.typed;
    // Puts 500 back after an accepted entry, so the next case starts from the value its
    // expectation assumes.
    if (!c.refused) Edit([](TFormCommPara &form) {
        form.EditQueryInterval->setText("500");
        form.ButtonOk->click();
      });
  }
}

TEST_F(PortManagerTest, RenamingKeepsThePortObjectAndItsWindows) {
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  Create(Comm(1) + NetworkRow(0, "Plant", sim.tcpPort()));
  // The guarded pointer turns null if renaming replaces the port object, which the assertion after
  // the edit would catch.
  const QPointer<TFormPModbus> port = TFormPortManager::FindPort("Plant");
  TTestFamilyForm window(1, "Feeder");
  port->AddDevice(&window);
  ASSERT_TRUE(window.Caption().contains("Plant"));

  Edit([](TFormCommPara &form) {
    EXPECT_EQ(form.windowTitle(), "Connection Settings");
    form.EditConnName->setText("Plant East");
    form.ButtonOk->click();
  });
  ASSERT_TRUE(port);
  EXPECT_EQ(TFormPortManager::FindPort("Plant East"), port.data());
  EXPECT_EQ(Ports.size(), 1);
  EXPECT_EQ(port->Devices.size(), 1);
  // The caption contains the connection's name, so the rename has to reach the windows already
  // attached to it.
  EXPECT_TRUE(window.Caption().contains("Plant East")) << window.Caption().toStdString();
  EXPECT_EQ(manager->Row(0).Status, TFormPortManager::SStatusAvailable);
  // The window lives on the stack and goes before TearDown destroys the port, so it is taken off
  // the port's list first.
  port->RemoveDevice(&window);
}

TEST_F(PortManagerTest, SwitchingSerialToNetworkClosesTheSerialPort) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  SerialPortMap::SetDevice(5, pty.deviceB());
  Create(Comm(1) + SerialRow(0, "Line", 5));
  TFormPModbus *port = TFormPortManager::FindPort("Line");
  manager->TestPort(0);
  ASSERT_TRUE(port->ModbusRtu.Opened());
  // The simulator runs in this same process but on the other end of the pair, so this counts the
  // port's own descriptor and nothing else.
  ASSERT_EQ(OpenDescriptorsOf(pty.deviceB()), 1);

  Edit([&sim](TFormCommPara &form) {
    EXPECT_TRUE(form.RadioSerial->isChecked());
    EXPECT_EQ(form.PortText(), "COM5");
    form.RadioNet->click();
    form.EditHost->setText("127.0.0.1");
    form.EditTcpPort->setText(QString::number(sim.tcpPort()));
    form.ButtonOk->click();
  });
  EXPECT_EQ(TFormPortManager::FindPort("Line"), port);
  EXPECT_TRUE(port->IsNetwork);
  EXPECT_FALSE(port->ModbusRtu.Opened());
  // Opened() reports what the object believes; the descriptor count shows that the device itself
  // was let go.
  EXPECT_EQ(OpenDescriptorsOf(pty.deviceB()), 0);
  EXPECT_TRUE(port->ModbusTcp.Opened());
  EXPECT_EQ(manager->Row(0).Status, TFormPortManager::SStatusAvailable);
}

TEST_F(PortManagerTest, AChangedLineSettingReachesAPortLeftOpenByItsTest) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  // No simulator is needed: opening a serial port succeeds without anyone answering at the other
  // end.
  SerialPortMap::SetDevice(5, pty.deviceB());
  Create(Comm(1) + SerialRow(0, "Line", 5));
  TFormPModbus *port = TFormPortManager::FindPort("Line");
  manager->TestPort(0);
  ASSERT_TRUE(port->ModbusRtu.Opened());

  TPortRow row = manager->Row(0);
  row.Speed = "9600";
  manager->SetRow(0, row);
  // The open line still runs at the old speed, so applying a changed setting closes it. The next
  // test opens it again, now at 9600 instead of the 19200 used when the row names no speed.
  manager->ApplyPortSettings(0, "Line");
  EXPECT_FALSE(port->ModbusRtu.Opened());
  manager->TestPort(0);
  EXPECT_TRUE(port->ModbusRtu.Opened());
  EXPECT_EQ(port->ModbusRtu.Comm()->BaudRate, 9600);

  // An unchanged setting leaves the open port alone.
  manager->ApplyPortSettings(0, "Line");
  EXPECT_TRUE(port->ModbusRtu.Opened());
}

TEST_F(PortManagerTest, WhilePollingOnlyEditRemainsAndOnlyTheIntervalCanChange) {
  SerialPortMap::SetDevice(3, TestDir() + "/no-such-tty");
  Create(Comm(1) + SerialRow(0, "Line", 3));
  TFormPModbus *port = TFormPortManager::FindPort("Line");
  port->Started = true;
  // Setting the flag directly tells the manager nothing, so the buttons have to be brought up to
  // date by hand.
  manager->UpdateButtons();
  EXPECT_FALSE(manager->ButtonNew->isEnabled());
  EXPECT_FALSE(manager->ButtonDelete->isEnabled());
  EXPECT_TRUE(manager->ButtonEdit->isEnabled());

  ScriptedDialogs dialogs;
  Edit([](TFormCommPara &form) {
    for (QWidget *locked : {static_cast<QWidget *>(form.EditConnName), static_cast<QWidget *>(form.ComboPortName),
                            static_cast<QWidget *>(form.ComboBaudrate), static_cast<QWidget *>(form.ComboParity),
                            static_cast<QWidget *>(form.RadioNet)})
      EXPECT_FALSE(locked->isEnabled()) << locked->metaObject()->className();
    // The radio button of the type in use stays enabled; the other one is locked, so the type
    // cannot be switched while polling.
    EXPECT_TRUE(form.RadioSerial->isEnabled());
    EXPECT_TRUE(form.EditQueryInterval->isEnabled());
    form.EditQueryInterval->setText("900");
    form.ButtonOk->click();
  });
  // The new interval reaches the port object while it is started, without a restart.
  EXPECT_EQ(port->ModbusRtu.QueryInterval, 900);
  // A started connection is not tested again.
  EXPECT_EQ(manager->Row(0).Status, "");
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  port->Started = false;

  TPortRow row = manager->Row(0);
  // A row under test locks the opposite buttons to a started connection: Edit and Delete are off,
  // New stays on.
  row.Status = TFormPortManager::SStatusTesting;
  manager->SetRow(0, row);
  manager->UpdateButtons();
  EXPECT_FALSE(manager->ButtonEdit->isEnabled());
  EXPECT_FALSE(manager->ButtonDelete->isEnabled());
  EXPECT_TRUE(manager->ButtonNew->isEnabled());
}

TEST_F(PortManagerTest, TheComListShowsTheDeviceBesideEachNumber) {
  // Mapped before Create, because the dialog's list is looked at as it was built there.
  SerialPortMap::SetDevice(5, "/dev/ttyUSB0");
  Create(Comm(0));
  ASSERT_EQ(commPara->ComboPortName->count(), TFormCommPara::kMaxComPort);
  EXPECT_EQ(commPara->PortText(), "COM4");
  // A number without a mapping shows its default device, which counts from zero: COM1 is
  // /dev/ttyS0.
  EXPECT_EQ(commPara->ComboPortName->itemText(0), "COM1  (/dev/ttyS0)");
  EXPECT_EQ(commPara->ComboPortName->itemText(4), "COM5  (/dev/ttyUSB0)");
  // The item data holds the bare name without the device, and that is what a search with findData
  // has to be given.
  EXPECT_EQ(commPara->ComboPortName->itemData(4).toString(), "COM5");
}

TEST_F(PortManagerTest, OnlyIdlePortListsThePortsThatCanBeOpenedNow) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  // Every number is pointed at a missing path first, so serial ports of the machine running the
  // test cannot appear in the list. COM3 is then the one that can be opened.
  for (int n = 1; n <= TFormCommPara::kMaxComPort; ++n)
    SerialPortMap::SetDevice(n, TestDir() + QStringLiteral("/missing-%1").arg(n));
  SerialPortMap::SetDevice(3, pty.deviceB());

  Create({"[Comm]", "OnlyIdlePort=1"});
  ASSERT_EQ(commPara->ComboPortName->count(), 1);
  EXPECT_EQ(commPara->PortText(), "COM3");
  EXPECT_EQ(commPara->ComboPortName->itemText(0), QStringLiteral("COM3  (%1)").arg(pty.deviceB()));

  // With no idle port a serial connection cannot be confirmed, a network one can.
  SerialPortMap::SetDevice(3, TestDir() + "/missing-3");
  Create({"[Comm]", "OnlyIdlePort=1"});
  EXPECT_EQ(commPara->ComboPortName->count(), 0);
  Edit(
      [](TFormCommPara &form) {
        EXPECT_TRUE(form.RadioSerial->isChecked());
        EXPECT_FALSE(form.ButtonOk->isEnabled());
        // The missing serial port blocks OK just while the serial type is chosen; switching to the
        // network type lifts it at once.
        form.RadioNet->click();
        EXPECT_TRUE(form.ButtonOk->isEnabled());
      },
      true);

  // A connection's own port stays choosable when it is not idle.
  Create({"[Comm]", "OnlyIdlePort=1", "ComCount=1", "[Port_0]", "Name=Line", "Type=0", "PortNum=7"});
  Edit([](TFormCommPara &form) {
    EXPECT_EQ(form.PortText(), "COM7");
    EXPECT_TRUE(form.ButtonOk->isEnabled());
  });
}

TEST_F(PortManagerTest, DeleteAsksThenRemovesTheConnectionAndItsPortObject) {
  Create(Comm(3) + NetworkRow(0, "A", 502) + NetworkRow(1, "B", 502) + NetworkRow(2, "C", 502));
  manager->SelectRow(2);
  // Turns null when the object is deleted, so it shows both that No kept the port and that Yes
  // destroyed it.
  const QPointer<TFormPModbus> port = TFormPortManager::FindPort("C");

  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::No);
  manager->ButtonDeleteClick();
  EXPECT_EQ(manager->RowCount(), 3);
  EXPECT_TRUE(port);

  dialogs.Answer(TMsgResult::Yes);
  manager->ButtonDeleteClick();
  EXPECT_EQ(manager->RowCount(), 2);
  EXPECT_FALSE(port);
  EXPECT_EQ(Ports.size(), 2);
  // The deleted row was the last one, at index 2, so the selection moves to the new last row at
  // index 1.
  EXPECT_EQ(manager->SelectedIndex(), 1);
  // The question is asked at both attempts; the first answer is not remembered.
  EXPECT_EQ(dialogs.Messages(), QStringList(2, "Confirm: Are you sure you want to delete the connection?"));

  // Written back in list order, renumbered.
  TMemIniFile out(TestDir() + "/out.ini");
  manager->WriteRows(out);
  // The filter keeps the section headings. Exactly two show that the deleted connection left no
  // section behind.
  EXPECT_EQ(out.GetStrings().filter(QRegularExpression("^\\[")), (QStringList{"[Port_0]", "[Port_1]"}));
  // A network row writes its own keys and none of the serial ones, such as PortNum. QueryInterval
  // is written although the section read at the start did not have it.
  EXPECT_EQ(out.ReadSection("Port_1"), (QStringList{"Name", "Type", "Host", "Port", "QueryInterval"}));
  EXPECT_EQ(out.ReadString("Port_1", "Name", ""), "B");
}

} // namespace
