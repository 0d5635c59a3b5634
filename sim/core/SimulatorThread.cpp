#include "core/SimulatorThread.h"

#include "core/MeterBank.h"
#include "core/Simulator.h"

SimulatorThread::SimulatorThread(const SimulatorConfig &config) : bank_(std::make_shared<MeterBank>()) {
  if (!PopulateMeterBank(*bank_, config, &error_))
    return;
  // Created here without children and moved, so everything it creates while
  // serving (server, sockets, timers) belongs to the simulator's thread.
  auto *simulator = new Simulator(bank_);
  simulator->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, simulator, &QObject::deleteLater);
  thread_.setObjectName(QStringLiteral("pelora-sim"));
  thread_.start();
  QMetaObject::invokeMethod(
      simulator,
      [&] {
        serving_ = simulator->serve(config);
        error_ = simulator->errorString();
        tcpPort_ = simulator->tcpPort();
        discoveryPort_ = simulator->discoveryPort();
        description_ = simulator->description();
      },
      Qt::BlockingQueuedConnection);
}

SimulatorThread::~SimulatorThread() {
  thread_.quit();
  thread_.wait();
}
