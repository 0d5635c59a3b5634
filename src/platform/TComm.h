#pragma once
// The serial-port component under the serial Modbus master: a thin layer over
// QSerialPort with the settings and events the master uses. The port is named
// "\\.\COM<n>" as everywhere else in the program; SerialPortMap says which
// device that is. QSerialPort reports no parity or framing errors, so a
// corrupted frame is caught by its CRC instead.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

class QSerialPort;

enum class TParity { None, Odd, Even, Mark, Space };
enum class TStopBits { _1, _1_5, _2 };
enum class TByteSize { _5, _6, _7, _8 };
enum class TRtsControl { RtsDisable, RtsEnable, RtsHandshake, RtsTransmissionAvailable };

// Raised when the port cannot be opened.
class ECommsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TComm : public QObject {
  Q_OBJECT
public:
  // Receive-error event mask bits (overrun, parity, framing), as the serial
  // driver of the original platform reported them.
  static constexpr int kOverrunError = 0x02;
  static constexpr int kParityError = 0x04;
  static constexpr int kFramingError = 0x08;

  explicit TComm(QObject *parent = nullptr);
  ~TComm() override;

  QString CommName = QStringLiteral("\\\\.\\COM1");
  int BaudRate = 9600;
  TByteSize ByteSize = TByteSize::_8;
  TParity Parity = TParity::None;
  TStopBits StopBits = TStopBits::_1;
  bool ParityCheck = false;
  TRtsControl RtsControl = TRtsControl::RtsEnable;
  bool Outx_CtsFlow = false;
  bool TxContinueOnXoff = false;
  bool Inx_XonXoffFlow = false;
  bool Outx_XonXoffFlow = false;
  int ReadIntervalTimeout = 5;

  // The COM number in CommName, 0 when there is none.
  int PortNumber() const;
  // Opens the port with the current settings; throws ECommsError on failure.
  virtual void StartComm();
  virtual void StopComm();
  virtual bool IsOpen() const;
  // False when the port is closed, the data is empty or the write fails.
  virtual bool WriteCommData(const QByteArray &data);
  // Discards what the line received and has not been delivered yet (in the
  // driver and in the port's own buffer).
  virtual void PurgeInput();

  std::function<void(const QByteArray &data)> OnReceiveData;
  std::function<void(int eventMask)> OnReceiveError;
  std::function<void()> OnRequestHangup;

protected:
  void DeliverReceived(const QByteArray &data);

private:
  void ApplySettings();
  QSerialPort *port_ = nullptr;
};
