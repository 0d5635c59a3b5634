#pragma once
// The port object of one connection: owns its serial and its TCP Modbus
// master (one of them in use, by IsNetwork), keeps the device windows attached
// to the connection and serves them in turn, one request in flight at a time.
// On every query of the master it picks the window whose request goes next;
// the reply events go back to that window. Knows no widgets: it reaches the
// windows through TDeviceWindow and the main window through TPortHost.
#include "comm/DeviceWindow.h"
#include "comm/VxModbus.h"
#include "comm/VxModbusTcp.h"

#include <QList>
#include <QObject>
#include <QString>

class TFormPModbus : public QObject {
  Q_OBJECT
public:
  // comm, client, timers: the masters' serial port, TCP client and engine
  // timers; real ones when not given (tests pass in-memory stand-ins).
  explicit TFormPModbus(QObject *parent = nullptr, TComm *comm = nullptr, TcpClientSocket *client = nullptr,
                        TEngineTimerFactory timers = {});
  ~TFormPModbus() override;

  TVxModbus ModbusRtu;
  TVxModbusTcp ModbusTcp;

  // Index in Devices of the window asked last; -1 after polling starts.
  int RoundRobinIndex = -1;
  // The window whose request is in flight; it receives the reply events.
  TDeviceRef CurrentDevice;
  // The caption of CurrentDevice, kept while it is being served.
  QString CurrentCaption;
  QString ConnectionName;
  // Modbus TCP (ModbusTcp in use) rather than serial (ModbusRtu).
  bool IsNetwork = false;
  // The window of this connection that is, or was last, the active MDI child.
  TDeviceRef ActiveDevice;
  // The attached windows in attach order; not owned.
  QList<TDeviceRef> Devices;
  // Polling was started and has not finished.
  bool Started = false;
  // Stopping was asked; the query in flight is still finishing.
  bool Stopping = false;

  // The master of the connection type.
  TVxPollingBase &Master();

  bool StartPolling();
  bool StopPolling();
  void AddDevice(TDeviceWindow *Window);
  void RemoveDevice(TDeviceWindow *Window);
  void RemoveAllDevices();
  // The OnActivate handler of every attached window.
  void DeviceActivate();
  void RefreshCaptions();
  bool AddressesUnique() const;
  bool AddressFree(uint8_t Address, const TDeviceWindow *ExceptWindow) const;
  // The logging load fits the logging interval of every logging window, and
  // every logging window is logged at the interval its user chose.
  bool PollLoadFeasible();
  // The wait per request that the load check assumes, in ms.
  int PollCostMs();
  // The time one logging record of the attached logging windows takes on
  // the line, in ms: PollCostMs for each of their logging requests.
  qint64 LogRecordLineMs();

  bool PortOpen();
  bool IsReady();
  // Started and not stopping: windows queue reads and enable writes only then.
  bool IsPolling() const { return Started && !Stopping; }
  // Polling is asked first: it costs nothing, and the program asks it of
  // every connection ten times a second.
  bool IsActive() { return IsPolling() && IsReady(); }
  bool IsLogging();

  // The next exchange of this connection waits ms longer, without blocking
  // the thread (a meter that has just taken a new address needs the time).
  void HoldNextExchange(int ms);

private:
  void NotifyPollingStarted();
  void NotifyPollingStopped();
  // The connection was lost and opened again while polling.
  void NotifyConnectionReopened();
  // Stops the masters after the exchange in flight; the query-finish handler completes it.
  void EndPolling();
  void AdvanceRoundRobin();
  // Some attached window still exists.
  bool HasDevices() const;
  bool ShowsTraffic() const;
  void ClearTraffic();

  void ModbusRtuQueryData(QObject *Sender, QByteArray &Text);
  void ModbusRtuSendData(QObject *Sender, const QByteArray &Data);
  void ModbusRtuRecvData(QObject *Sender, const QByteArray &Data);
  void ModbusRtuResponseError(QObject *Sender);
  void ModbusRtuF01Response(uint8_t Slave, uint16_t StartAddr, const QVector<bool> &Values);
  void ModbusRtuF02Response(uint8_t Slave, uint16_t StartAddr, const QVector<bool> &Values);
  void ModbusRtuF03Response(uint8_t Slave, uint16_t StartAddr, const QVector<uint16_t> &Values);
  void ModbusRtuF10Response(uint8_t Slave, uint16_t StartAddr, uint16_t DataCount);
  void ModbusRtuFExResponse(uint8_t Slave, uint8_t FuncCode, int ExceptionCode);
  void ModbusRtuAfterResponse(QObject *Sender);
  void ModbusRtuQueryFinish(QObject *Sender);

  // The request of the exchange in progress was the null query.
  bool nullTurn_ = false;
};

// Every port object, in the order of the Connection Manager, which creates,
// orders and deletes them. A port object leaves the list when destroyed.
extern QList<TFormPModbus *> Ports;
