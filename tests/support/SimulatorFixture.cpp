/*
 * Brings up a simulator and a port object joined by loopback TCP or a pty pair, and lets tests
 * wait on the simulator's request log. StartSimulator records the line type first, because the
 * rest of the set-up and Received choose by it. The waits check that log until a condition holds
 * or time runs out.
 */
#include "support/SimulatorFixture.h"

#include "core/MeterBank.h"
#include "platform/SerialPortMap.h"
#include "support/SimulatorPort.h"

#include <QTest>

TSimulatorRig::~TSimulatorRig() { Shutdown(); }

SimulatorConfig TSimulatorRig::Profiles(const QMap<int, QString> &Meters) {
  SimulatorConfig config;
  config.slaves.clear();
  config.profiles = Meters;
  return config;
}

testing::AssertionResult TSimulatorRig::StartSimulator(SimulatorConfig Config, TSimLine Line, int ComNumber) {
  line_ = Line;
  if (Serial()) {
    pty.emplace();
    if (!pty->isOpen()) return testing::AssertionFailure() << pty->errorString().toStdString();
    Config.rtuPaths = {pty->deviceA()};
  } else {
    // Port 0 lets the system pick a free port; the chosen one is read back from sim below.
    Config.tcpPort = 0;
  }
  sim = std::make_unique<SimulatorThread>(Config);
  if (!sim->isServing()) return testing::AssertionFailure() << sim->errorString().toStdString();
  port = std::make_unique<TFormPModbus>();
  if (Serial()) PointAtSimulatorSerial(*port, ComNumber, pty->deviceB());
  else PointAtSimulatorTcp(*port, sim->tcpPort());
  port->Master().QueryInterval = 20;
  port->Master().QueryTimeout = 500;
  if (!port->Master().Open()) return testing::AssertionFailure() << "the port object did not open";
  return testing::AssertionSuccess();
}

void TSimulatorRig::StopPolling() {
  if (port && port->StopPolling()) {
    EXPECT_TRUE(WaitFor([&] { return !port->Started; }));
  }
}

// The port goes before the simulator and the pty it talks through; a second call, from the
// destructor after TearDown, finds none of them left.
void TSimulatorRig::Shutdown() {
  if (port) port->Master().Close();
  port.reset();
  sim.reset();
  pty.reset();
  SerialPortMap::Clear();
}

QStringList TSimulatorRig::Received() const {
  QStringList texts;
  for (const LoggedRequest &r : sim->bank().requests()) {
    // RTU drops the two check sum bytes; TCP skips six of the seven MBAP bytes, keeping the unit,
    // so both lines give the same text.
    const QByteArray pdu = Serial() ? r.frame.chopped(2) : r.frame.mid(6);
    texts << QString::fromLatin1(pdu.toHex(',').toUpper());
  }
  return texts;
}

bool TSimulatorRig::WaitFor(const std::function<bool()> &Done, int Ms) { return QTest::qWaitFor(Done, Ms); }

bool TSimulatorRig::WaitForReceived(const QString &Text, int Count) const {
  return WaitFor([&] { return Received().count(Text) >= Count; });
}

bool TSimulatorRig::WaitForQueueHandled(const std::function<void(const QString &)> &Queue, uint8_t Address,
                                        const QString &MarkerRequest) const {
  // Address 10 turns "01,03,00,00,00,02" into "0A,03,00,00,00,02".
  const QString marker =
      QStringLiteral("%1").arg(Address, 2, 16, QLatin1Char('0')).toUpper() + MarkerRequest.mid(MarkerRequest.indexOf(','));
  // Counted before queueing, so an equal request received earlier does not end the wait.
  const qsizetype before = Received().count(marker);
  Queue(MarkerRequest);
  return WaitFor([&] { return Received().count(marker) > before; });
}
