#pragma once
#include "core/SimulatorConfig.h"

#include <QString>
#include <QThread>

#include <memory>

class MeterBank;
class Simulator;

// Runs a Simulator in a thread of its own with its own event loop, so a test
// can drive a Modbus master on its main thread's event loop against it. The
// simulator is serving when the constructor returns and is stopped and joined
// by the destructor. Tests reach the meters through bank(), which is
// thread-safe:
//   SimulatorThread sim({.tcpPort = 0, .demo = true});
//   sim.bank().write(1, Table::HoldingRegisters, 0x0100, {230, 231});
//   sim.bank().addFault(Fault::noReply());
class SimulatorThread {
public:
  explicit SimulatorThread(const SimulatorConfig &config);
  ~SimulatorThread();
  SimulatorThread(const SimulatorThread &) = delete;
  SimulatorThread &operator=(const SimulatorThread &) = delete;

  bool isServing() const { return serving_; }
  QString errorString() const { return error_; }
  quint16 tcpPort() const { return tcpPort_; }
  quint16 discoveryPort() const { return discoveryPort_; }
  QString description() const { return description_; }
  MeterBank &bank() const { return *bank_; }

private:
  std::shared_ptr<MeterBank> bank_;
  QThread thread_;
  bool serving_ = false;
  QString error_;
  quint16 tcpPort_ = 0;
  quint16 discoveryPort_ = 0;
  QString description_;
};
