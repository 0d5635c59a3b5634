#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QUdpSocket;

// A meter with a network module, as it introduces itself to a LAN search.
struct NetworkMeter {
  QString name;
  QString ip;
  QString mac;
};

// Answers the LAN search the way meters with a network module do: every
// query datagram "Tessaronix,Quer,1" gets one reply per meter,
// "Tessaronix,Resp,1;<name>,<ip>,<mac>,", sent back to the asking socket.
// Anything else is ignored. Listens on 127.0.0.1 only.
class DiscoveryResponder : public QObject {
  Q_OBJECT
public:
  DiscoveryResponder(QList<NetworkMeter> meters, QObject *parent = nullptr);

  bool listen(quint16 port, QString *error); // 0 picks an ephemeral port
  quint16 port() const;

  static QByteArray reply(const NetworkMeter &meter);

private:
  void readQueries();

  QUdpSocket *socket_;
  QList<NetworkMeter> meters_;
};
