/*
 * Sets a port object's connection fields for the simulator, without opening it.
 */
#include "support/SimulatorPort.h"

#include "comm/frmPModbus.h"
#include "platform/SerialPortMap.h"

void PointAtSimulatorTcp(TFormPModbus &Port, quint16 TcpPort) {
  Port.IsNetwork = true;
  Port.ConnectionName = QStringLiteral("LAN");
  Port.ModbusTcp.SetHost(QStringLiteral("127.0.0.1"));
  Port.ModbusTcp.SetPort(TcpPort);
  Port.ModbusTcp.SetConnectTimeout(2000);
}

void PointAtSimulatorSerial(TFormPModbus &Port, int ComNumber, const QString &Device) {
  // The map entry, connection name and RTU port number share ComNumber, so 9 gives COM9 and leads
  // to Device.
  SerialPortMap::SetDevice(ComNumber, Device);
  Port.IsNetwork = false;
  Port.ConnectionName = QStringLiteral("COM%1").arg(ComNumber);
  Port.ModbusRtu.SetPortNum(ComNumber);
}
