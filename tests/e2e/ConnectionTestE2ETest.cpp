// The "Testing Connection" dialog over the Connection Manager's own rows, as
// Connect runs it: connections to pelora-sim over loopback TCP and a pty
// pair are opened, one to a closed port fails with its error box, and the
// dialog ends with OK.
#include "comm/ConnectionRows.h"
#include "comm/frmPModbus.h"
#include "comm/frmTestConnect.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "platform/TMemIniFile.h"
#include "shell/frmCommPara.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"

#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit for the whole dialog; the wait ends as soon as the dialog closes.
constexpr int kConnectionTestWaitMs = 15000;

TEST(ConnectionTestE2E, TheManagersUntestedConnectionsAreOpenedOnce) {
  SetAppDirForTests(TestDir());
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  // TCP port 0 lets the system pick a free one, read back below through tcpPort(). The simulator
  // holds one end of the pty pair and the program opens the other.
  SimulatorThread sim({.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  // Number 3 is the PortNum of "Line" in the configuration below, so opening that port opens this
  // device.
  SerialPortMap::SetDevice(3, pty.deviceB());
  quint16 closed = 0;
  {
    // The server only finds a free port number. It is destroyed at the end of the block, so
    // nothing listens there when "Spare" tries to connect.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    closed = server.serverPort();
  }

  TMemIniFile ini(TestDir() + "/Pelora.ini");
  ini.SetStrings({"[Comm]", "ComCount=3", "[Port_0]", "Name=Plant", "Type=1", "Host=127.0.0.1",
                  QStringLiteral("Port=%1").arg(sim.tcpPort()), "[Port_1]", "Name=Line", "Type=0", "PortNum=3",
                  "[Port_2]", "Name=Spare", "Type=1", "Host=127.0.0.1", QStringLiteral("Port=%1").arg(closed)});
  TFormCommPara commPara(nullptr, ini);
  TFormPortManager manager(nullptr, commPara, ini);
  // The rows need their port objects before the dialog can open them.
  for (int row = 0; row < manager.RowCount(); ++row) manager.CreatePort(row);

  {
    // Created before the dialog, so the error box for the closed port is recorded instead of
    // waiting for a click.
    ScriptedDialogs dialogs;
    TConnectionRowsOf rows(manager);
    TFormTestConnnetion dialog(nullptr, rows);
    ASSERT_LT(dialog.Tested, dialog.Total) << "Connect shows the dialog";
    // open() returns at once; the wait below runs the event loop in which the connections are
    // tried.
    dialog.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kConnectionTestWaitMs));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A connection that fails counts as tested too, so the dialog reaches 3/3 and is accepted.
    EXPECT_EQ(dialog.LabelTested->text(), "3/3");
    EXPECT_EQ(dialogs.Messages(),
              QStringList{QStringLiteral("Error: Cannot connect the host '127.0.0.1' at %1").arg(closed)});
  }
  EXPECT_EQ(manager.Row(0).Status, TFormPortManager::SStatusAvailable);
  EXPECT_EQ(manager.Row(1).Status, TFormPortManager::SStatusAvailable);
  EXPECT_EQ(manager.Row(2).Status, TFormPortManager::SStatusNotAvailable);
  EXPECT_TRUE(TFormPortManager::FindPort("Plant")->Master().Opened());
  EXPECT_TRUE(TFormPortManager::FindPort("Line")->Master().Opened());

  // Every connection tested: Connect does not show the dialog again.
  TConnectionRowsOf rows(manager);
  const TFormTestConnnetion again(nullptr, rows);
  EXPECT_EQ(again.Tested, again.Total);

  // The port map and the application folder are global and would carry over into later tests.
  SerialPortMap::Clear();
  SetAppDirForTests(QString());
}

} // namespace
