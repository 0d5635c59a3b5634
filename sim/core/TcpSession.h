#pragma once
#include "core/TcpFrameReader.h"

#include <QObject>
#include <QString>

#include <memory>

class MeterBank;
class QTcpSocket;
class ReplySender;

// One Modbus TCP client connection: reads ADUs, answers them from the bank, and
// deletes itself when the connection ends.
class TcpSession : public QObject {
  Q_OBJECT
public:
  // Takes ownership of `socket`.
  TcpSession(QTcpSocket *socket, std::shared_ptr<MeterBank> bank, const QString &line, QObject *parent);

private:
  void readAvailable();

  QTcpSocket *socket_;
  std::shared_ptr<MeterBank> bank_;
  QString line_;
  TcpFrameReader reader_;
  ReplySender *sender_;
};
