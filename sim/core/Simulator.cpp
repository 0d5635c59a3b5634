/*
 * Opens the endpoints a configuration asks for and ties the Modbus ones to the shared meter bank.
 * serve() goes through TCP, serial lines and discovery in that order and stops at the first
 * failure, whose text goes to error_; what was opened before stays open until the simulator is
 * destroyed. Accepted sockets and serial lines then work on their own from the event loop.
 */
#include "core/Simulator.h"

#include "core/DiscoveryResponder.h"
#include "core/MeterBank.h"
#include "core/RtuLine.h"
#include "core/SimulatorConfig.h"
#include "core/TcpSession.h"

#include <QTcpServer>
#include <QTcpSocket>

Simulator::Simulator(std::shared_ptr<MeterBank> bank, QObject *parent) : QObject(parent), bank_(std::move(bank)) {}

Simulator::~Simulator() = default;

bool Simulator::serve(const SimulatorConfig &config) {
  // Tests whether a port was given, not its value: 0 is a valid request for a free port.
  if (config.tcpPort && !listenTcp(*config.tcpPort))
    return false;
  for (const QString &path : config.rtuPaths) {
    if (!openRtu(path))
      return false;
  }
  if (config.discoveryPort) {
    // Without a list, the TCP endpoint introduces itself as one network module.
    const NetworkMeter endpoint{QStringLiteral("pelora-sim"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("02-00-00-00-00-01")};
    const QList<NetworkMeter> meters = config.networkMeters.isEmpty() ? QList<NetworkMeter>{endpoint}
                                                                      : config.networkMeters;
    discovery_ = new DiscoveryResponder(meters, this);
    if (!discovery_->listen(*config.discoveryPort, &error_))
      return false;
  }
  return true;
}

bool Simulator::listenTcp(quint16 port) {
  if (!server_) {
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &Simulator::acceptConnections);
  }
  if (!server_->listen(QHostAddress::LocalHost, port)) {
    error_ = QStringLiteral("TCP port %1: %2").arg(port).arg(server_->errorString());
    return false;
  }
  return true;
}

bool Simulator::openRtu(const QString &path) {
  auto *line = new RtuLine(bank_, this);
  if (!line->open(path, &error_)) {
    // The parent would otherwise keep the failed line until the simulator ends.
    delete line;
    return false;
  }
  rtuLines_.append(line);
  return true;
}

quint16 Simulator::tcpPort() const { return server_ && server_->isListening() ? server_->serverPort() : 0; }

quint16 Simulator::discoveryPort() const { return discovery_ ? discovery_->port() : 0; }

void Simulator::acceptConnections() {
  // One signal may stand for several waiting clients, so the queue is emptied. Each session takes
  // its socket over and deletes itself, so no pointer is kept.
  while (QTcpSocket *socket = server_->nextPendingConnection())
    new TcpSession(socket, bank_, QStringLiteral("tcp:%1").arg(tcpPort()), this);
}

QString Simulator::description() const {
  QStringList parts;
  // tcpPort() gives the port really bound, so a request for 0 shows the number chosen.
  if (tcpPort())
    parts.append(QStringLiteral("Modbus TCP on 127.0.0.1:%1").arg(tcpPort()));
  for (const RtuLine *line : rtuLines_)
    parts.append(QStringLiteral("Modbus RTU on %1").arg(line->path()));
  if (discoveryPort())
    parts.append(QStringLiteral("LAN discovery on 127.0.0.1:%1").arg(discoveryPort()));
  QStringList slaves;
  for (int slave : bank_->slaves())
    slaves.append(QString::number(slave));
  parts.append(QStringLiteral("slaves ") + slaves.join(QLatin1Char(',')));
  return parts.join(QStringLiteral(", "));
}
