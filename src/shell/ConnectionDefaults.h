#pragma once
// Defaults and limits of a connection's settings, shared by the Connection
// Manager (reading and writing "Pelora.ini") and the connection dialog.
constexpr int kDefaultComPort = 4;
constexpr int kDefaultBaudrate = 19200;
constexpr int kDefaultModbusPort = 502; // the registered Modbus TCP port
constexpr int kMaxModbusPort = 65535;
constexpr int kDefaultIntervalMs = 500;
constexpr int kMaxIntervalMs = 60000;
