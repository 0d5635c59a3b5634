// The "Testing Connection" dialog over connections to pelora-sim: Modbus TCP
// on loopback, Modbus RTU over a socat pty pair, and a loopback port with
// nothing listening. Rows are tested in order, one per timer tick, and a
// failed test still counts as tested.
#include "comm/ConnectionRows.h"
#include "comm/frmPModbus.h"
#include "comm/frmTestConnect.h"
#include "core/SimulatorThread.h"
#include "platform/Dialogs.h"
#include "platform/SerialPortMap.h"

#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTestConnectWaitMs = 15000;
constexpr int kComNumber = 9;
const QString kAvailable = QStringLiteral("Available");
const QString kNotAvailable = QStringLiteral("Not Available");

// Connection rows with a port object each, tested the way the Connection
// Manager tests them: open the connection, keep the outcome as the status,
// and say so when it fails.
class PortRows : public TConnectionRows {
public:
  struct Row {
    QString Name;
    QString Status;
    std::unique_ptr<TFormPModbus> Port;
  };

  void AddTcp(const QString &Name, quint16 TcpPort, const QString &Status = {}) {
    auto port = std::make_unique<TFormPModbus>();
    port->IsNetwork = true;
    port->ConnectionName = Name;
    port->ModbusTcp.SetHost(QStringLiteral("127.0.0.1"));
    port->ModbusTcp.SetPort(TcpPort);
    port->ModbusTcp.SetConnectTimeout(2000);
    rows_.push_back({Name, Status, std::move(port)});
  }

  void AddSerial(const QString &Name, int ComNumber) {
    auto port = std::make_unique<TFormPModbus>();
    port->ConnectionName = Name;
    port->ModbusRtu.SetPortNum(ComNumber);
    rows_.push_back({Name, QString(), std::move(port)});
  }

  // Runs before each test, with the row's index.
  std::function<void(int)> BeforeTest;
  // The rows tested, in order.
  QStringList Tested;

  const Row &At(int Index) const { return rows_[size_t(Index)]; }

  int RowCount() const override { return int(rows_.size()); }
  QString RowName(int Index) const override { return At(Index).Name; }
  QString RowStatus(int Index) const override { return At(Index).Status; }
  void TestPort(int Index) override {
    if (BeforeTest) BeforeTest(Index);
    Row &row = rows_[size_t(Index)];
    Tested << row.Name;
    row.Status = QStringLiteral("Testing");
    const bool opened = row.Port->Master().Open();
    row.Status = opened ? kAvailable : kNotAvailable;
    if (!opened) ShowError(QStringLiteral("Cannot connect '%1'").arg(row.Name));
  }

private:
  std::vector<Row> rows_;
};

// A loopback port with nothing listening.
quint16 ClosedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

// Shows the dialog and waits until it has ended; its result.
int RunDialog(TFormTestConnnetion &Dialog) {
  Dialog.open();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog.isVisible(); }, kTestConnectWaitMs));
  return Dialog.result();
}

class TestConnectTest : public testing::Test {
protected:
  void TearDown() override { SerialPortMap::Clear(); }
};

TEST_F(TestConnectTest, UntestedRowsAreTestedInOrderAndTheDialogEndsWithOk) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  SimulatorThread sim({.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  SerialPortMap::SetDevice(kComNumber, pty.deviceB());

  PortRows rows;
  rows.AddTcp("Plant", sim.tcpPort());
  rows.AddSerial("Line", kComNumber);
  rows.AddTcp("Checked", sim.tcpPort(), kAvailable);
  const quint16 closed = ClosedPort();
  rows.AddTcp("Spare", closed);

  ScriptedDialogs dialogs;
  TFormTestConnnetion dialog(nullptr, rows);
  EXPECT_EQ(dialog.windowTitle(), "Testing Connection");
  EXPECT_EQ(dialog.Total, 4);
  EXPECT_EQ(dialog.Tested, 1);
  // What the dialog shows as each test begins.
  QStringList counts, progress;
  rows.BeforeTest = [&](int) {
    counts << dialog.LabelTested->text();
    progress << dialog.LabelProgress->text();
  };

  EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(rows.Tested, (QStringList{"Plant", "Line", "Spare"}));
  EXPECT_EQ(counts, (QStringList{"1/4", "2/4", "3/4"}));
  EXPECT_EQ(progress,
            (QStringList{"'Plant' is being testing...", "'Line' is being testing...", "'Spare' is being testing..."}));
  EXPECT_EQ(dialog.LabelTested->text(), "4/4");
  EXPECT_EQ(dialog.ProgressBar1->value(), 4);
  EXPECT_EQ(dialog.ProgressBar1->maximum(), 4);
  EXPECT_EQ(dialog.LabelProgress->text(), "All the connnections have been tested.");
  const QString statuses[] = {kAvailable, kAvailable, kAvailable, kNotAvailable};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(rows.At(row).Status, statuses[row]) << row;
  EXPECT_TRUE(rows.At(0).Port->Master().Opened());
  EXPECT_TRUE(rows.At(1).Port->Master().Opened());
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Cannot connect 'Spare'"}) << "a failed test says so, once";
}

TEST_F(TestConnectTest, WithNothingToTestTheDialogEndsWithOkAtOnce) {
  const QList<QStringList> cases = {{}, {kAvailable, kNotAvailable}};
  for (const QStringList &statuses : cases) {
    PortRows rows;
    for (const QString &status : statuses) rows.AddTcp(QStringLiteral("Row"), 1, status);
    TFormTestConnnetion dialog(nullptr, rows);
    EXPECT_EQ(dialog.Tested, dialog.Total);
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted) << statuses.size() << " rows";
    EXPECT_TRUE(rows.Tested.isEmpty());
  }
}

TEST_F(TestConnectTest, ClosingTheDialogDuringATestEndsItWithoutOk) {
  SimulatorThread sim({.tcpPort = 0, .slaves = {1}});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  PortRows rows;
  rows.AddTcp("First", sim.tcpPort());
  rows.AddTcp("Second", sim.tcpPort());
  TFormTestConnnetion dialog(nullptr, rows);
  rows.BeforeTest = [&](int) { dialog.reject(); };

  EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
  EXPECT_EQ(rows.Tested, QStringList{"First"});
  EXPECT_FALSE(dialog.TimerTest->isActive()) << "no further row is tested";
  EXPECT_TRUE(rows.At(1).Status.isEmpty());
}

} // namespace
