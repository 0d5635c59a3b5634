/*
 * Binds one client socket to the meter bank: received bytes become frames, frames become
 * deliveries, and the sender writes them or disconnects. The session and its socket live until the
 * socket signals disconnected.
 */
#include "core/TcpSession.h"

#include "core/MeterBank.h"
#include "core/ReplySender.h"

#include <QTcpSocket>

TcpSession::TcpSession(QTcpSocket *socket, std::shared_ptr<MeterBank> bank, const QString &line, QObject *parent)
    : QObject(parent), socket_(socket), bank_(std::move(bank)), line_(line),
      sender_(new ReplySender([this](const QByteArray &bytes) { socket_->write(bytes); },
                              [this] { socket_->disconnectFromHost(); }, this)) {
  socket_->setParent(this);
  // Chunks of a split reply must leave as they are written.
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(socket_, &QTcpSocket::readyRead, this, &TcpSession::readAvailable);
  connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  // A client already gone sends no further disconnected signal, so the session must schedule its
  // own end here.
  if (socket_->state() != QAbstractSocket::ConnectedState)
    deleteLater();
}

void TcpSession::readAvailable() {
  const QList<QByteArray> frames = reader_.feed(socket_->readAll());
  for (const QByteArray &frame : frames)
    sender_->send(bank_->answer(Framing::Tcp, frame, line_));
  if (reader_.failed())
    socket_->abort();
}
