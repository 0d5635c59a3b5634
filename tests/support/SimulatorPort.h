#pragma once
// Points a port object at the simulator the way the end-to-end fixtures do:
// Modbus TCP on 127.0.0.1 or a serial line whose COM number is mapped to one
// end of a pty pair.
#include <QString>

class TFormPModbus;

void PointAtSimulatorTcp(TFormPModbus &Port, quint16 TcpPort);
void PointAtSimulatorSerial(TFormPModbus &Port, int ComNumber, const QString &Device);
