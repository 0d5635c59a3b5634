/*
 * Answers search datagrams on a loopback UDP socket with one datagram per configured meter. After
 * listen() has bound the socket, readyRead drives readQueries(), which formats each answer with
 * reply().
 */
#include "core/DiscoveryResponder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {
const QByteArray kQuery = QByteArrayLiteral("Tessaronix,Quer,1");
const QByteArray kReplyHeader = QByteArrayLiteral("Tessaronix,Resp,1");
} // namespace

DiscoveryResponder::DiscoveryResponder(QList<NetworkMeter> meters, QObject *parent)
    : QObject(parent), socket_(new QUdpSocket(this)), meters_(std::move(meters)) {
  connect(socket_, &QUdpSocket::readyRead, this, &DiscoveryResponder::readQueries);
}

bool DiscoveryResponder::listen(quint16 port, QString *error) {
  // On failure the text goes through `error`, which must not be null.
  if (socket_->bind(QHostAddress::LocalHost, port)) return true;
  *error = QStringLiteral("discovery UDP port %1: %2").arg(port).arg(socket_->errorString());
  return false;
}

quint16 DiscoveryResponder::port() const { return socket_->localPort(); }

QByteArray DiscoveryResponder::reply(const NetworkMeter &meter) {
  return kReplyHeader + ';' + meter.name.toLatin1() + ',' + meter.ip.toLatin1() + ',' + meter.mac.toLatin1() + ',';
}

void DiscoveryResponder::readQueries() {
  // Several datagrams may wait behind one readyRead, so the queue is emptied here.
  while (socket_->hasPendingDatagrams()) {
    const QNetworkDatagram query = socket_->receiveDatagram();
    // The whole datagram must match; even a trailing newline makes it ignored.
    if (query.data() != kQuery) continue;
    for (const NetworkMeter &meter : meters_)
      socket_->writeDatagram(reply(meter), query.senderAddress(), query.senderPort());
  }
}
