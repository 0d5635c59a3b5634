/*
 * Opens, configures and closes a serial port and hands the bytes it receives to a callback.
 * StartComm turns the number in CommName into a device, opens it, applies the settings and
 * connects the signals; data then reach OnReceiveData through the event loop until StopComm. port_
 * is set only after a successful open, and the other methods test it before they use the port.
 */
#include "platform/TComm.h"

#include "platform/SerialPortMap.h"

#include <QSerialPort>

TComm::TComm(QObject *parent) : QObject(parent) {}

// A virtual call in a destructor stays within this class, so a derived StopComm does not run here.
TComm::~TComm() { StopComm(); }

int TComm::PortNumber() const {
  // "\\.\COM" is seven characters; the number follows.
  bool ok = false;
  // A name ending in COM12 gives 12; a missing or unreadable number gives 0, which StartComm
  // refuses.
  const int n = CommName.mid(7).toInt(&ok);
  return ok ? n : 0;
}

void TComm::StartComm() {
  if (IsOpen()) return;
  const int number = PortNumber();
  if (number <= 0) throw ECommsError(QStringLiteral("Invalid port name %1").arg(CommName).toStdString());
  auto *port = new QSerialPort(this);
  port->setPortName(SerialPortMap::DeviceFor(number));
  if (!port->open(QIODevice::ReadWrite)) {
    // Composed before the delete, as the name and the error text come from the port.
    const QString message = QStringLiteral("COM%1 (%2): %3").arg(number).arg(port->portName(), port->errorString());
    delete port;
    throw ECommsError(message.toStdString());
  }
  port_ = port;
  // The settings are read only here, so a field changed while the port is open counts from the
  // next StartComm.
  ApplySettings();
  connect(port_, &QSerialPort::readyRead, this, [this] {
    if (port_) DeliverReceived(port_->readAll());
  });
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    // QSerialPort reports ResourceError when the device disappears, such as an unplugged adapter.
    if (error == QSerialPort::ResourceError && OnRequestHangup) OnRequestHangup();
  });
}

void TComm::ApplySettings() {
  port_->setBaudRate(BaudRate);
  // The enum value is the index, so this table must keep the order of TByteSize; the parity and
  // stop-bit tables depend on their enums in the same way.
  static constexpr QSerialPort::DataBits kBits[] = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                                     QSerialPort::Data8};
  port_->setDataBits(kBits[int(ByteSize)]);
  static constexpr QSerialPort::Parity kParity[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                     QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                     QSerialPort::SpaceParity};
  port_->setParity(kParity[int(Parity)]);
  static constexpr QSerialPort::StopBits kStop[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                     QSerialPort::TwoStop};
  port_->setStopBits(kStop[int(StopBits)]);
  port_->setFlowControl(RtsControl == TRtsControl::RtsHandshake || Outx_CtsFlow ? QSerialPort::HardwareControl
                                                                                : QSerialPort::NoFlowControl);
}

void TComm::StopComm() {
  if (!port_) return;
  // Disconnected first, so that closing cannot call back into this object.
  port_->disconnect(this);
  port_->close();
  delete port_;
  // The null pointer makes a second StopComm do nothing, as when the destructor follows an
  // explicit stop.
  port_ = nullptr;
}

bool TComm::IsOpen() const { return port_ && port_->isOpen(); }

bool TComm::WriteCommData(const QByteArray &data) {
  if (!IsOpen() || data.isEmpty()) return false;
  // The port buffers what it is given: true means the data were accepted whole, not that they have
  // left the line.
  return port_->write(data) == data.size();
}

void TComm::PurgeInput() {
  if (port_ && port_->isOpen()) port_->clear(QSerialPort::Input);
}

void TComm::DeliverReceived(const QByteArray &data) {
  if (!data.isEmpty() && OnReceiveData) OnReceiveData(data);
}
